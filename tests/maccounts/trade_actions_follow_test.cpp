// The main window's position and order actions hand their orders to the
// follow manager: each reaches a logged-in follower's front as its own
// order (or, for a cancel, as the follower's order query).
#include <gtest/gtest.h>

#include "Utils/HttpRequestId.h"
#include "Window/Adapter/OrdersMcAdapter.h"
#include "Window/Adapter/PositionList.h"
#include "maccounts/main_window_follower.h"
#include "positions/position_replies.h"

#include <soui/controls/SListView.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A position of SHFE rb 2305, which the follower's front lists.
nlohmann::json RebarPosition(const std::string &number, int side, int quantity, double price) {
  nlohmann::json element = PositionElement(number, side, quantity, price);
  element["CommodityNo"] = "rb";
  element["ContractNo"] = "2305";
  element["ContractCode"] = "rb2305";
  return element;
}

class TradeActionsFollowTest : public MainWindowFollowerFixture {
 protected:
  void SetUp() override {
    PositionList.clear();
    MainWindowFollowerFixture::SetUp();
    OpenMainWindow();
    AccountNodifySetFollow(true);
  }
  void TearDown() override {
    MainWindowFollowerFixture::TearDown();
    PositionList.clear();
  }

  void LoadPositions(const std::vector<nlohmann::json> &elements) {
    PostReply(UserPosition, Reply(elements).dump().c_str());
  }
  SOUI::SMCListView *List(const wchar_t *name) { return static_cast<SOUI::SMCListView *>(Find(name)); }
};

TEST_F(TradeActionsFollowTest, CloseAllHandsEveryCloseToTheFollower) {
  LoadPositions({RebarPosition("P1", 'B', 3, 3500), RebarPosition("P2", 'S', 2, 3510)});
  m_boxes.AnswerNext({1});
  Find(L"btn_allclose_order")->FireCommand();
  const auto sell = Order(0);
  EXPECT_EQ(sell.instrumentid(), "rb2305");
  EXPECT_EQ(sell.orderpricetype(), '1');
  EXPECT_EQ(sell.direction(), '1');
  EXPECT_EQ(sell.comboffsetflag(), "1");
  EXPECT_EQ(sell.volumetotaloriginal(), 3);
  const auto buy = Order(1);
  EXPECT_EQ(buy.direction(), '0');
  EXPECT_EQ(buy.comboffsetflag(), "1");
  EXPECT_EQ(buy.volumetotaloriginal(), 2);
}

TEST_F(TradeActionsFollowTest, ReverseAndLockReachTheFollowerAsTheirOrders) {
  LoadPositions({RebarPosition("P1", 'B', 2, 3500), RebarPosition("P2", 'S', 4, 3520)});
  // The reverse of the long: the follower first closes it at the market.
  List(L"mclv_hold")->SetSel(0);
  Find(L"btn_quickbackhand_order")->FireCommand();
  const auto reverse = Order(0);
  EXPECT_EQ(reverse.orderpricetype(), '1');
  EXPECT_EQ(reverse.direction(), '1');
  EXPECT_EQ(reverse.comboffsetflag(), "1");
  EXPECT_EQ(reverse.volumetotaloriginal(), 2);
  // The lock of the short: a market buy to open.
  const size_t before = m_front.Requests(kCtpReqOrderInsert).size();
  List(L"mclv_hold")->SetSel(1);
  Find(L"btn_quicklock_order")->FireCommand();
  const auto lock = Order(before);
  EXPECT_EQ(lock.orderpricetype(), '1');
  EXPECT_EQ(lock.direction(), '0');
  EXPECT_EQ(lock.comboffsetflag(), "0");
  EXPECT_EQ(lock.limitprice(), 0);
  EXPECT_EQ(lock.volumetotaloriginal(), 4);
}

// A working order of one lot of SHFE rb 2305, a buy to open at 3500.
COrderRow RebarOrder(const wchar_t *id) {
  COrderRow order;
  order.ExchangeNo = L"SHFE";
  order.CommodityType = 'F';
  order.CommodityNo = L"rb";
  order.ContractNo = L"2305";
  order.OrderType = '2';
  order.OrderSide = 'B';
  order.OrderPrice = 3500;
  order.OrderQty = 1;
  order.PositionEffect = 'O';
  order.OrderState = '1';
  order.CreateTime = L"2026-12-16 09:00:00";
  order.OrderId = id;
  return order;
}

TEST_F(TradeActionsFollowTest, CancelHandsTheCancelToTheFollower) {
  auto *orders = dynamic_cast<COrdersMcAdapter *>(List(L"mclv_mycancelorder")->GetMcAdapter());
  ASSERT_NE(orders, nullptr);
  orders->AddRow({RebarOrder(L"C-1")});
  orders->notifyDataSetChanged();
  List(L"mclv_mycancelorder")->SetSel(0);
  m_boxes.AnswerNext({1});
  Find(L"btn_cancel_cancelorder")->FireCommand();
  // A follower's cancel starts with its order query.
  EXPECT_TRUE(m_front.WaitRequests(kCtpReqQryOrder, 1));
}

// 全部撤单 of three identical orders: the follower's three cancels are all
// answered before the first takes effect, each answer listing the
// follower's three copies working, and each cancels a copy of its own.
TEST_F(TradeActionsFollowTest, CancelAllOfIdenticalOrdersCancelsEachFollowerCopyOnce) {
  auto *orders = dynamic_cast<COrdersMcAdapter *>(List(L"mclv_mycancelorder")->GetMcAdapter());
  ASSERT_NE(orders, nullptr);
  orders->AddRow({RebarOrder(L"C-1"), RebarOrder(L"C-2"), RebarOrder(L"C-3")});
  orders->notifyDataSetChanged();
  m_boxes.AnswerNext({1});
  Find(L"btn_cancel_allcancelorder")->FireCommand();
  ASSERT_TRUE(m_front.WaitRequests(kCtpReqQryOrder, 3));

  const std::vector<std::string> copies = {"F-1", "F-2", "F-3"};
  for (const auto &query : m_front.Requests(kCtpReqQryOrder)) {
    for (size_t i = 0; i < copies.size(); ++i) {
      echoStruct::CThostFtdcOrderField copy;
      copy.set_instrumentid("rb2305");
      copy.set_orderpricetype('2');
      copy.set_direction('0');
      copy.set_comboffsetflag("0");
      copy.set_volumetotaloriginal(1);
      copy.set_limitprice(3500);
      copy.set_orderstatus('3');
      copy.set_ordersysid(copies[i]);
      m_front.Send(i + 1 == copies.size() ? kCtpRspQryOrderLast : kCtpRspQryOrder, query.header.requestId, copy);
    }
  }
  ASSERT_TRUE(m_front.WaitRequests(kCtpReqOrderAction, 3));
  std::vector<std::string> cancelled;
  for (const auto &action : m_front.Requests(kCtpReqOrderAction))
    cancelled.push_back(FollowFront::Body<echoStruct::CThostFtdcInputOrderActionField>(action).ordersysid());
  std::sort(cancelled.begin(), cancelled.end());
  EXPECT_EQ(cancelled, copies);
}

}  // namespace
