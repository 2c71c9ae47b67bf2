// What every board's order goes through: the price rule's refusal of a
// typed price that is no number, the confirmation (its markup, its title,
// the user's answer, the setting that skips it) and the submission (the
// request, the log lines, the refusal of an order without side or effect).
#include "Utils/Encoding.h"
#include "Utils/HttpEntity.h"
#include "Utils/HttpRequestId.h"
#include "Utils/UserConfig.h"
#include "Utils/UserInfo.h"
#include "Window/OrderConfirmation.h"
#include "Window/SubmitOrderDlg.h"

#include "http/LogCapture.h"
#include "support/http_peer_test.h"
#include "support/main_window_fixture.h"
#include "support/market_contract.h"

#include <soui/SHostDialog.h>

#include <string>
#include <vector>

namespace {

// One confirmation row, as the dialog's body is written.
std::wstring Row(const std::wstring &label, const std::wstring &value) {
  // The value goes in as it is, so a caller expecting special characters has to pass them escaped,
  // as the tests do with &lt; and &gt;.
  return L"<text pos=\"0,[0,@80,@25\">" + label + L"</text><text pos=\"[20,{0\" height=\"25\">" + value + L"</text>";
}

// Gives the window one contract with a known quote and calls the order steps directly:
// TakeBoardPrice, ConfirmOrder and SubmitOrder. Requests and message boxes are recorded instead of
// sent or shown, and a modal hook answers the confirmation.
class OrderEntryTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    // Has to come before the contract is added, because loading the tree again would drop it.
    OpenMainWindow();  // loads the market tree afresh
    CContract &contract = AddMarketContract(L"SHFE", 'F', L"al", L"2502", 0.2);
    contract.m_info.m_contractCode = L"al2502";
    // The angle brackets are there to show that the name is escaped before it enters the dialog's
    // markup.
    contract.m_info.m_contractName = L"沪铝<2502>";
    contract.m_snapshot.set_qlastprice(3500);
    // There is a buy quote and no sell quote. Selling can therefore be priced from the book, while
    // buying at the other side's price cannot.
    contract.m_snapshot.add_applebuy()->set_price(3499.8);
    // Points into the market tree, which owns the contract.
    m_contract = &contract;
    CUserInfo::GetInstance()->SetToken(L"tok-9");
    m_requests.Take();
  }
  void TearDown() override {
    // The hook captures this fixture, so it has to go before the fixture does.
    SOUI::SHostDialog::SetModalHook(nullptr);
    MainWindowFixture::TearDown();
    CUserInfo::GetInstance()->SetToken(L"");
    CUserConfig::GetInstance()->SetDefaults();
  }

  // Answers the order confirmation with `result`, recording its caption.
  void AnswerConfirmation(int result) {
    // The hook stays in place until the next call or TearDown and closes any dialog that opens,
    // but it notes captions of the order confirmation alone.
    SOUI::SHostDialog::SetModalHook([this, result](SOUI::SHostDialog *dialog) {
      if (dynamic_cast<CSubmitOrderDlg *>(dialog) != nullptr) {
        SOUI::SWindow *caption = dialog->FindChildByName(L"txt_caption");
        m_captions.emplace_back(caption != nullptr ? caption->GetWindowText().c_str() : L"?");
      }
      dialog->EndDialog(result);
    });
  }

  CContract *m_contract = nullptr;
  std::vector<std::wstring> m_captions;
};

TEST_F(OrderEntryTest, ConfirmationMarkupListsTheOrder) {
  const std::wstring limit = OrderConfirmationContent(*m_contract, 'B', 'O', '2', 3, 3500.4);
  // Type '2' is a limit order and gets a price row, written with the one decimal of the 0.2 tick.
  EXPECT_EQ(limit, Row(L"合约代码:", L"al2502") + Row(L"合约名称:", L"沪铝&lt;2502&gt;") + Row(L"买      卖:", L"买入") +
                       Row(L"开      平:", L"开仓") + Row(L"下单类型:", L"限价") + Row(L"下单价格:", L"3500.4") +
                       Row(L"下单数量:", L"3"));
  const std::wstring market = OrderConfirmationContent(*m_contract, 'S', 'N', '1', 12, 0);
  // Type '1' is a market order: the price row is left out altogether, and 'N' is worded as
  // automatic.
  EXPECT_EQ(market, Row(L"合约代码:", L"al2502") + Row(L"合约名称:", L"沪铝&lt;2502&gt;") + Row(L"买      卖:", L"卖出") +
                        Row(L"开      平:", L"自动") + Row(L"下单类型:", L"市价") + Row(L"下单数量:", L"12"));
  // An unknown side or type is still shown, worded as unknown, and such a type gets no price row.
  const std::wstring unknown = OrderConfirmationContent(*m_contract, 0, 'C', '3', 1, 0);
  EXPECT_NE(unknown.find(Row(L"买      卖:", L"未知")), std::wstring::npos);
  EXPECT_NE(unknown.find(Row(L"开      平:", L"平仓")), std::wstring::npos);
  EXPECT_NE(unknown.find(Row(L"下单类型:", L"未知")), std::wstring::npos);
  EXPECT_EQ(unknown.find(L"下单价格:"), std::wstring::npos);
}

TEST_F(OrderEntryTest, ConfirmationAsksOnlyWhenTheSettingSaysSo) {
  CUserConfig::GetInstance()->SetOrderVerify(true);
  AnswerConfirmation(1);
  EXPECT_TRUE(m_window->ConfirmOrder(*m_contract, 'B', 'O', '2', 1, 3500));
  // A result of 1 confirms the order and 2 declines it.
  AnswerConfirmation(2);
  EXPECT_FALSE(m_window->ConfirmOrder(*m_contract, 'B', 'O', '2', 1, 3500));
  EXPECT_EQ(m_captions, (std::vector<std::wstring>{kProductTitle, kProductTitle}));

  CUserConfig::GetInstance()->SetOrderVerify(false);
  // The hook would still answer 2, so a result of true means that no dialog was opened. The
  // caption count staying at 2 says the same.
  EXPECT_TRUE(m_window->ConfirmOrder(*m_contract, 'B', 'O', '2', 1, 3500));
  EXPECT_EQ(m_captions.size(), 2u);
}

TEST_F(OrderEntryTest, TypedPriceThatIsNoNumberIsRefusedWithAMessage) {
  // Start values that no successful call here would leave behind.
  double price = -1;
  int orderType = 0;
  EXPECT_FALSE(m_window->TakeBoardPrice(*m_contract, 'B', L"abc", &price, &orderType));
  EXPECT_EQ(m_boxes.Take(), (std::vector<ShownMessageBox>{{kProductTitle, L"下单价格不正确", 0x30}}));
  // A missing quote stops without a word.
  EXPECT_FALSE(m_window->TakeBoardPrice(*m_contract, 'B', L"对手价", &price, &orderType));
  EXPECT_TRUE(m_boxes.Take().empty());
  EXPECT_TRUE(m_window->TakeBoardPrice(*m_contract, 'S', L"超价", &price, &orderType));
  // One tick below the best buy price: 3499.8 - 0.2. The result is a limit order, type '2'.
  EXPECT_DOUBLE_EQ(price, 3499.6);
  EXPECT_EQ(orderType, '2');
  // A number with more behind it is no price either: 3500 is not what was
  // typed.
  EXPECT_FALSE(m_window->TakeBoardPrice(*m_contract, 'B', L"3500abc", &price, &orderType));
  EXPECT_EQ(m_boxes.Take(), (std::vector<ShownMessageBox>{{kProductTitle, L"下单价格不正确", 0x30}}));
  // The price is still that of the successful call before, so a refused text leaves the caller's
  // value untouched.
  EXPECT_DOUBLE_EQ(price, 3499.6);
  EXPECT_TRUE(m_requests.Take().empty());
}

TEST_F(OrderEntryTest, SubmissionPostsTheOrderAndLogsIt) {
  // Has to exist before the submission to catch its log lines.
  LogCapture log;
  // The arguments differ from one another, so two swapped fields would be noticed. The negative
  // price has to pass through unchanged.
  m_window->SubmitOrder(*m_contract, 'S', 'C', '2', 4, -1.5);
  std::vector<PostedRequest> posted = m_requests.Take();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].requestId, OrderNew);
  EXPECT_EQ(posted[0].target, m_window->GetHwnd());
  auto *order = dynamic_cast<COrderHttpEntity *>(posted[0].entity.get());
  ASSERT_NE(order, nullptr);
  EXPECT_EQ(std::wstring(order->GetToken()), L"tok-9");
  EXPECT_EQ(std::wstring(order->GetExchangeNo()), L"SHFE");
  EXPECT_EQ(order->GetCommodityType(), 'F');
  EXPECT_EQ(std::wstring(order->GetCommodityNo()), L"al");
  EXPECT_EQ(std::wstring(order->GetContractNo()), L"2502");
  EXPECT_EQ(order->GetOrderType(), '2');
  EXPECT_EQ(order->GetOrderSide(), 'S');
  EXPECT_DOUBLE_EQ(order->GetOrderPrice(), -1.5);
  EXPECT_EQ(order->GetOrderQty(), 4);
  EXPECT_EQ(order->GetPositionEffect(), 'C');
  // The board passes no validity, expiry or stop price. The submission fills these in itself, with
  // '0', an empty text and 0.
  EXPECT_EQ(order->GetTimeInForce(), '0');
  EXPECT_EQ(std::wstring(order->GetExpireTime()), L"");
  EXPECT_EQ(order->GetStopPrice(), 0);

  std::vector<std::string> info;
  for (const LogCapture::Line &line : log.Lines()) {
    if (line.severity == google::GLOG_INFO) info.push_back(line.text);
  }
  ASSERT_GE(info.size(), 2u);
  EXPECT_EQ(AnsiToWide(info[0]), L"提交下单数据:");
  // Characters are logged as their codes: 83 is 'S', 50 is '2', 67 is 'C' and 48 is '0'. The log
  // sorts the fields by name, while the body that is sent keeps another order.
  EXPECT_EQ(info[1],
            "{\n\"CommodityNo\": \"al\",\n\"CommodityType\": 70,\n\"ContractNo\": \"2502\",\n\"ExchangeNo\": \"SHFE\",\n"
            "\"ExpireTime\": \"\",\n\"OrderPrice\": -1.5,\n\"OrderQty\": 4,\n\"OrderSide\": 83,\n\"OrderType\": 50,\n"
            "\"PositionEffect\": 67,\n\"StopPrice\": 0.0,\n\"TimeInForce\": 48\n}");
}

// The same order sent for real: what the back-end (a peer on 127.0.0.1)
// opens from the envelope is the order the board asked for, with the token.
TEST_F(OrderEntryTest, SubmittedOrderReachesTheBackEndAsTheBoardAskedForIt) {
  // The peer and the client are given the same name, so that the peer can open the envelope the
  // client makes.
  const char kApp[] = "NorvikOrderEntryApp";
  peers::HttpPeer backEnd(HttpPeerTest::EnvelopeOptions(kApp));
  backEnd.SetDefaultReply(peers::PeerReply{200, R"({"code":0,"msg":"","data":{}})", {}});
  HttpPeerTest::UseServices({"", backEnd.BaseUrl(), "", ""}, kApp);
  bool replied = false;
  // The answer comes back to the window as a message. The hook captures a local flag and has to be
  // removed before the test returns.
  SOUI::SHostWnd::SetMessageHook([&](SOUI::SHostWnd *host, UINT message, WPARAM, LPARAM) {
    if (host == m_window.get() && message == UM_HTTP_RESPONSE) replied = true;
  });
  SetHttpRequestRecorder(nullptr);  // sent, not kept
  EXPECT_EQ(StartHttpService(), 1);

  m_window->SubmitOrder(*m_contract, 'S', 'C', '2', 4, -1.5);
  // The message loop has to run here, or the response would not be delivered to the window.
  EXPECT_TRUE(SOUI::SMessageLoop::PumpUntil([&] { return replied; }, 20000));

  StopHttpService();
  SOUI::SHostWnd::SetMessageHook(nullptr);
  SetWebAddressSource(nullptr);
  SetTradeUrlSource(nullptr);
  const std::vector<peers::RecordedRequest> requests = backEnd.Requests();
  // Exactly one request: the order must not be sent twice.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].path, "/v1/order/new");
  // The token travels in the header and does not appear in the body compared below.
  EXPECT_EQ(requests[0].Header("Authorization"), "tok-9");
  ASSERT_TRUE(requests[0].envelope.ok) << requests[0].envelope.error;
  EXPECT_EQ(requests[0].envelope.body,
            R"({"ExchangeNo":"SHFE","CommodityType":70,"CommodityNo":"al","ContractNo":"2502","OrderType":50,)"
            R"("TimeInForce":48,"ExpireTime":"","OrderSide":83,"OrderPrice":-1.5,"StopPrice":0.0,"OrderQty":4,)"
            R"("PositionEffect":67})");
  EXPECT_TRUE(m_boxes.Take().empty());
}

TEST_F(OrderEntryTest, OrderWithoutSideOrEffectGoesNowhere) {
  LogCapture log;
  // Pairs of side and effect: no side, an unknown side, no effect, and 'N'. The confirmation can
  // word 'N' as automatic, but the submission accepts no such effect.
  const int refused[][2] = {{0, 'O'}, {'X', 'C'}, {'B', 0}, {'S', 'N'}};
  for (const auto &order : refused) m_window->SubmitOrder(*m_contract, order[0], order[1], '1', 1, 0);
  EXPECT_TRUE(m_requests.Take().empty());
  // One error per refused order. The check after it makes sure that none of them was logged as
  // submitted.
  EXPECT_EQ(log.CountErrors(WideToAnsi(L"下单方向或开平不正确")), 4);
  for (const LogCapture::Line &line : log.Lines())
    EXPECT_EQ(line.text.find(WideToAnsi(L"提交下单数据")), std::string::npos);
}

}  // namespace
