// One order on its whole road through the process's REST service: posted by
// a window, sent as an envelope to the trading back-end, answered, and
// handed back to the window as UM_HTTP_RESPONSE. The service is process-wide,
// so this test has a process of its own.
#include "Utils/Encoding.h"
#include "Utils/HttpEntity.h"
#include "Utils/HttpRequestId.h"
#include "Utils/HttpService.h"
#include "Utils/HttpSettings.h"

#include "http/ReplyWindow.h"
#include "support/http_peer_test.h"
#include "support/private_runtime_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

namespace {

PrivateRuntimeFolder g_runtimeFolder;

std::atomic<int> g_ordersDestroyed{0};

class CountedOrder final : public COrderHttpEntity {
 public:
  ~CountedOrder() override { ++g_ordersDestroyed; }
};

using HttpServiceRoadTest = HttpPeerTest;

TEST_F(HttpServiceRoadTest, AnOrderTravelsToTheBackEndAndItsReplyToTheWindow) {
  peers::HttpPeer backEnd(EnvelopeOptions("NorvikRoadApp"));
  const std::string answer = R"({"code":0,"msg":"ok","data":{"OrderId":"A-1"}})";
  backEnd.Script("/v1/order/new", peers::PeerReply{200, answer, {}});
  UseServices({"", backEnd.BaseUrl(), "", ""}, "NorvikRoadApp");

  ASSERT_EQ(StartHttpService(), 1);
  ReplyWindow mainWindow;

  auto *order = new CountedOrder();
  order->SetExchangeNo(L"SHFE");
  order->SetCommodityType('F');
  order->SetCommodityNo(L"cu");
  order->SetContractNo(L"2101");
  order->SetOrderType('2');
  order->SetOrderSide('B');
  order->SetOrderPrice(45210);
  order->SetOrderQty(2);
  order->SetPositionEffect('O');
  order->SetToken(L"tok-road");
  const int serial = order->GetId();
  PostHttpRequest(OrderNew, mainWindow.Handle(), order);

  ASSERT_TRUE(PumpUntil([&] { return mainWindow.replies.size() == 1; }));
  const ReceivedReply &r = mainWindow.replies[0];
  EXPECT_EQ(r.requestId, OrderNew);
  ASSERT_NE(r.reply, nullptr);
  EXPECT_EQ(std::string(r.reply->Body), answer);
  EXPECT_EQ(std::wstring(r.reply->Text[0]),
            L"HTTP 请求id:" + std::to_wstring(serial) +
                L" SHFE.F.cu.2101 OrderType:50 OrderSide:66 OrderPrice:45210.0000000000 OrderQty:2 PositionEffect:79");
  EXPECT_EQ(std::wstring(r.reply->Text[1]), L"0");

  const std::vector<peers::RecordedRequest> requests = backEnd.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].path, "/v1/order/new");
  EXPECT_EQ(requests[0].Header("Authorization"), "tok-road");
  ASSERT_TRUE(requests[0].envelope.ok) << requests[0].envelope.error;
  EXPECT_EQ(requests[0].envelope.body,
            R"({"ExchangeNo":"SHFE","CommodityType":70,"CommodityNo":"cu","ContractNo":"2101","OrderType":50,)"
            R"("TimeInForce":48,"ExpireTime":"","OrderSide":66,"OrderPrice":45210.0,"StopPrice":0.0,"OrderQty":2,)"
            R"("PositionEffect":79})");

  // The worker destroys the entity after posting the reply; the stop waits
  // for the worker, so the entity is gone by then.
  EXPECT_EQ(StopHttpService(), 1);
  EXPECT_EQ(g_ordersDestroyed, 1);
  SetTradeUrlSource(nullptr);
}

}  // namespace
