// The position actions as the main window runs them on its positions list:
// their refusals, close all with its question, the quick close, reverse and
// lock requests, the log lines of each, the stop-profit/stop-loss dialog
// and the totals/detail pages.
#include "Utils/HttpRequestId.h"
#include "Utils/HttpResult.h"
#include "Utils/HttpService.h"
#include "Window/Adapter/ContractsMcAdapter.h"
#include "Window/Adapter/HoldsMcAdapter.h"
#include "Window/Adapter/ProAndLossMcAdapter.h"
#include "Window/SetProfitAndLossDlg.h"

#include "Utils/HttpEntity.h"
#include "Utils/HttpRequestDispatch.h"

#include "http/LogCapture.h"
#include "mainwnd/trade_session_fixture.h"
#include "positions/position_replies.h"
#include "simbroker/start_broker.h"
#include "support/http_peer_test.h"

#include <soui/controls/SListView.h>
#include <soui/controls/STabCtrl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr wchar_t kAccountNo[] = L"10086";
constexpr wchar_t kStars[] = L"****************************************";

// A position of the fixture's contract SHFE cu 2501 (code "code2501").
nlohmann::json Position(const std::string &number, int side, int quantity, double price) {
  nlohmann::json element = PositionElement(number, side, quantity, price);
  element["ContractNo"] = "2501";
  element["ContractCode"] = "code2501";
  element["ContractName"] = "沪铜2501";
  return element;
}

class PositionActionsTest : public TradeSessionFixture {
 protected:
  void SetUp() override {
    TradeSessionFixture::SetUp();
    PositionList.clear();
    CUserInfo::GetInstance()->SetAccount(kAccountNo);
    CUserInfo::GetInstance()->SetToken(L"tok");
    OpenMainWindow();
  }
  void TearDown() override {
    PositionList.clear();
    TradeSessionFixture::TearDown();
  }

  void LoadPositions(const std::vector<nlohmann::json> &elements) {
    PostReply(UserPosition, Reply(elements).dump().c_str());
    m_requests.Take();  // the stop-rule queries of the reply
  }
  SOUI::SMCListView *Holds() { return static_cast<SOUI::SMCListView *>(Find(L"mclv_hold")); }
  void Press(const wchar_t *button) { Find(button)->FireCommand(); }
  // The INFO lines logged since `log` began, as wide text.
  static std::vector<std::wstring> InfoLines(const LogCapture &log) {
    std::vector<std::wstring> lines;
    for (const LogCapture::Line &line : log.Lines())
      if (line.severity == google::GLOG_INFO) lines.push_back(AnsiToWide(line.text));
    return lines;
  }
  // The order entities posted since the last look, with their ids.
  std::vector<std::pair<int, const COrderHttpEntity *>> TakeOrders() {
    m_taken = m_requests.Take();
    std::vector<std::pair<int, const COrderHttpEntity *>> orders;
    for (const PostedRequest &request : m_taken) {
      EXPECT_STREQ(request.entity->GetToken(), L"tok");
      orders.emplace_back(request.requestId, dynamic_cast<const COrderHttpEntity *>(request.entity.get()));
    }
    return orders;
  }

  std::vector<PostedRequest> m_taken;
};

TEST_F(PositionActionsTest, EachActionSaysWhyItCannotAct) {
  struct Row {
    const wchar_t *button;
    const wchar_t *noPosition;
    const wchar_t *noSelection;  // null: the action does not need one
  };
  const Row rows[] = {
      {L"btn_allclose_order", L"当前没有持仓单子", nullptr},
      {L"btn_quickclose_order", L"当前没有持仓单子", L"请选择一笔订单"},
      {L"btn_quickbackhand_order", L"当前没有持仓单子", L"请选择一笔订单"},
      {L"btn_quicklock_order", L"当前没有可锁仓单子", L"请选择一笔订单"},
      {L"btn_stoploss_order", L"当前没有可设置止盈止损单子", L"请选择您要设置止盈止损的持仓"},
  };
  for (const Row &row : rows) {
    Press(row.button);
    EXPECT_EQ(m_boxes.Take(), (std::vector<ShownMessageBox>{{kProductTitle, row.noPosition, 0x30}}));
  }
  LoadPositions({Position("P1", 'B', 3, 3500)});
  for (const Row &row : rows) {
    if (row.noSelection == nullptr) continue;
    Press(row.button);
    EXPECT_EQ(m_boxes.Take(), (std::vector<ShownMessageBox>{{kProductTitle, row.noSelection, 0x30}}));
  }
  EXPECT_TRUE(m_requests.Take().empty());
  EXPECT_TRUE(m_boxes.OtherDialogs().empty());
}

TEST_F(PositionActionsTest, CloseAllAsksThenClosesEveryRowAtTheMarket) {
  LoadPositions({Position("P1", 'B', 3, 3500), Position("P2", 'S', 2, 3510)});
  m_boxes.AnswerNext({2});
  Press(L"btn_allclose_order");
  EXPECT_EQ(m_boxes.Take(), (std::vector<ShownMessageBox>{{L"全部平仓确认", L"您确认要全部平仓吗？", 0x30}}));
  EXPECT_TRUE(m_requests.Take().empty());

  LogCapture log;
  m_boxes.AnswerNext({1});
  Press(L"btn_allclose_order");
  const auto orders = TakeOrders();
  ASSERT_EQ(orders.size(), 2u);
  const int sides[] = {'S', 'B'};
  const int quantities[] = {3, 2};
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(orders[i].first, CloseAll);
    const COrderHttpEntity *order = orders[i].second;
    ASSERT_NE(order, nullptr);
    EXPECT_STREQ(order->GetExchangeNo(), L"SHFE");
    EXPECT_EQ(order->GetCommodityType(), 'F');
    EXPECT_STREQ(order->GetCommodityNo(), L"cu");
    EXPECT_STREQ(order->GetContractNo(), L"2501");
    EXPECT_EQ(order->GetOrderType(), '1');
    EXPECT_EQ(order->GetOrderSide(), sides[i]);
    EXPECT_EQ(order->GetOrderQty(), quantities[i]);
    EXPECT_EQ(order->GetPositionEffect(), 'C');
    EXPECT_EQ(order->GetOrderPrice(), 0);
  }
  EXPECT_EQ(InfoLines(log), (std::vector<std::wstring>{
                                std::wstring(L"全部平仓操作") + kStars,
                                L"操作账号:10086 执行全部平仓操作",
                                L"SHFE.F.cu.2501 卖平 3手 订单类型:1",
                                L"SHFE.F.cu.2501 买平 2手 订单类型:1",
                                std::wstring(L"全部平仓操作end") + kStars,
                            }));
}

TEST_F(PositionActionsTest, QuickActionsPostTheirRequestForTheSelectedRow) {
  LoadPositions({Position("P1", 'B', 2, 3500), Position("P2", 'S', 4, 3520.5)});
  struct Row {
    const wchar_t *button;
    int selected;
    int requestId;
    int side, quantity, orderType, effect;
    double price;
    std::vector<std::wstring> lines;
  };
  const Row rows[] = {
      {L"btn_quickclose_order", 1, QuickClose, 'B', 4, '1', 'C', 0,
       {std::wstring(L"快捷平仓操作") + kStars, L"操作账号:10086 执行快捷平仓操作",
        L"SHFE.F.cu.2501 买平 4手 订单类型:1", std::wstring(L"快捷平仓操作end") + kStars}},
      {L"btn_quickbackhand_order", 0, OrderReverse, 'S', 2, 0, 0, 3500,
       {std::wstring(L"快捷反手操作") + kStars, L"SHFE.F.cu.2501 卖出 2手 价格:3500",
        std::wstring(L"快捷反手操作end") + kStars}},
      {L"btn_quicklock_order", 1, OrderLock, 'B', 4, 0, 0, 3520.5,
       {std::wstring(L"快捷锁仓操作") + kStars, L"操作账号:10086 执行快捷锁仓操作",
        L"SHFE.F.cu.2501 买入 4手 价格:3520.5", std::wstring(L"快捷锁仓操作end") + kStars}},
  };
  // None of them depends on the trade link's login or asks for a confirmation.
  CUserConfig::GetInstance()->SetOrderVerify(true);
  for (const Row &row : rows) {
    SCOPED_TRACE(row.requestId);
    Holds()->SetSel(row.selected);
    LogCapture log;
    Press(row.button);
    EXPECT_TRUE(m_boxes.Take().empty());
    const auto orders = TakeOrders();
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].first, row.requestId);
    const COrderHttpEntity *order = orders[0].second;
    ASSERT_NE(order, nullptr);
    EXPECT_STREQ(order->GetContractNo(), L"2501");
    EXPECT_EQ(order->GetOrderSide(), row.side);
    EXPECT_EQ(order->GetOrderQty(), row.quantity);
    EXPECT_EQ(order->GetOrderType(), row.orderType);
    EXPECT_EQ(order->GetPositionEffect(), row.effect);
    EXPECT_EQ(order->GetOrderPrice(), row.price);
    EXPECT_EQ(InfoLines(log), row.lines);
  }
}

TEST_F(PositionActionsTest, StopProfitLossOpensTheDialogForAListedContractThenQueriesItsRules) {
  LoadPositions({Position("P1", 'S', 3, 3500)});
  Holds()->SetSel(0);
  CPLPositionInfo shown;
  int dialogs = 0;
  m_boxes.AnswerDialogs([&](SOUI::SHostDialog *dialog) {
    if (auto *pl = dynamic_cast<CSetProfitAndLossDlg *>(dialog)) shown = pl->GetPositionInfo();
    ++dialogs;
    return static_cast<int>(IDCANCEL);
  });
  // Not on the quote board: nothing at all.
  auto *board = dynamic_cast<CContractsMcAdapter *>(
      static_cast<SOUI::SMCListView *>(Find(L"mclv_quotation"))->GetMcAdapter());
  ASSERT_NE(board, nullptr);
  board->Clear();
  Press(L"btn_stoploss_order");
  EXPECT_EQ(dialogs, 0);
  EXPECT_TRUE(m_requests.Take().empty());

  CContract *contract = FindContract(L"SHFE", L"cu", kFixtureContract);
  ASSERT_NE(contract, nullptr);
  contract->m_snapshot.set_qlastprice(3555);
  board->AddRow(contract->m_info);
  Press(L"btn_stoploss_order");
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(shown.ContractName, L"沪铜2501");
  EXPECT_EQ(shown.ContractCode, L"code2501");
  EXPECT_EQ(shown.Side, 'S');
  EXPECT_EQ(shown.Quantity, 3);
  EXPECT_EQ(shown.LatestPrice, 3555);
  EXPECT_EQ(shown.ExchangeNo, L"SHFE");
  EXPECT_EQ(shown.CommodityType, 'F');
  EXPECT_EQ(shown.CommodityNo, L"cu");
  EXPECT_EQ(shown.ContractNo, L"2501");
  EXPECT_EQ(shown.TickSize, 10);
  // After the dialog, whatever its answer: the row's rules.
  std::vector<PostedRequest> posted = m_requests.Take();
  ASSERT_FALSE(posted.empty());
  EXPECT_EQ(posted.back().requestId, StopWinLossQuery);
  auto *query = dynamic_cast<CPLHttpEntity *>(posted.back().entity.get());
  ASSERT_NE(query, nullptr);
  EXPECT_EQ(query->GetMatchSide(), 'S');
  EXPECT_EQ(std::wstring(query->GetContractNo()), L"2501");
}

// A 2-lot position with a 1-lot close order resting: the dialog proposes a
// rule for the one lot that can still be closed, which is all a rule may
// cover.
TEST_F(PositionActionsTest, StopProfitLossProposesNoMoreThanTheClosableLots) {
  nlohmann::json held = Position("P1", 'B', 2, 3500);
  held["AvailableQty"] = 1;
  LoadPositions({held});
  Holds()->SetSel(0);
  CContract *contract = FindContract(L"SHFE", L"cu", kFixtureContract);
  ASSERT_NE(contract, nullptr);
  contract->m_snapshot.set_qlastprice(3555);
  std::vector<int> proposed;
  m_boxes.AnswerDialogs([&](SOUI::SHostDialog *dialog) {
    auto *pl = dynamic_cast<CSetProfitAndLossDlg *>(dialog);
    if (pl == nullptr) return static_cast<int>(IDCANCEL);
    // The rules the position has: none yet.
    auto *reply = new HttpResult(R"({"code":0,"msg":"","data":[]})");
    PostMessageW(pl->GetHwnd(), UM_HTTP_RESPONSE, StopWinLossQuery, reinterpret_cast<LPARAM>(reply));
    SOUI::SMessageLoop::PumpMessages();
    auto *list = pl->FindChildByName2<SOUI::SMCListView>(L"mclv_pal");
    auto *rows = list != nullptr ? dynamic_cast<CProAndLossMcAdapter *>(list->GetMcAdapter()) : nullptr;
    for (int i = 0; rows != nullptr && i < rows->getCount(); ++i) proposed.push_back(rows->GetRow(i)->RealQty);
    return static_cast<int>(IDCANCEL);
  });
  Press(L"btn_stoploss_order");
  EXPECT_EQ(proposed, std::vector<int>{1});
}

TEST_F(PositionActionsTest, HoldRadiosChooseTheTotalsOrTheDetailPage) {
  auto *pages = static_cast<SOUI::STabCtrl *>(Find(L"tab_hold"));
  Press(L"rdo_hold_detail");
  EXPECT_EQ(pages->GetCurSel(), 1);
  Press(L"rdo_hold_all");
  EXPECT_EQ(pages->GetCurSel(), 0);
}

}  // namespace

namespace {

// The simulated broker in process, the window's REST requests really sent to
// it and the replies that reach the window counted.
class PositionActionsAtTheBrokerTest : public PositionActionsTest {
 protected:
  void SetUp() override {
    PositionActionsTest::SetUp();
    // A simulated minute a second from 13:30, when every contract trades.
    m_broker.reset(StartBroker(m_state.Path() + "keys", 11, 60, 13 * 60 + 30));
    ASSERT_NE(m_broker, nullptr);
    HttpPeerTest::UseServices({m_broker->EnvironmentUrl(), m_broker->TradeUrl(), m_broker->MarketDataUrl(), ""},
                              m_broker->Keys().appId, m_broker->Keys().publicPem);
    SOUI::SHostWnd::SetMessageHook([this](SOUI::SHostWnd *host, UINT message, WPARAM, LPARAM) {
      if (host == m_window.get() && message == UM_HTTP_RESPONSE) ++m_replies;
    });
    SetHttpRequestRecorder(nullptr);
    ASSERT_EQ(StartHttpService(), 1);
  }
  void TearDown() override {
    StopHttpService();
    SOUI::SHostWnd::SetMessageHook(nullptr);
    SetWebAddressSource(nullptr);
    SetTradeUrlSource(nullptr);
    PositionActionsTest::TearDown();
    m_broker.reset();
  }

  // One request through the program's request builders, answered at once.
  static nlohmann::json Call(int id, CHttpHttpEntity &entity) {
    std::unique_ptr<HttpResult> result(CallRequest(id, &entity));
    return result != nullptr && result->Body != nullptr ? nlohmann::json::parse(result->Body, nullptr, false)
                                                         : nlohmann::json();
  }
  // Logs sim001 in with what the captcha picture shows; the token.
  std::wstring LogIn() {
    CTemplateHttpEntity captcha;
    const std::string id = Call(VerifyCodeNew, captcha).value("data", "");
    CTemplateHttpEntity login;
    login.SetParam1(L"sim001");
    login.SetParam2(L"123456");
    login.SetParam3(Utf8ToWide(id).c_str());
    login.SetParam4(Utf8ToWide(m_broker->CaptchaCode(id)).c_str());
    login.SetParam5(L"00-11-22-33-44-55");
    const nlohmann::json reply = Call(UserLogin, login);
    return Utf8ToWide(reply.contains("data") ? reply["data"].value("Token", "") : "");
  }
  nlohmann::json Positions(const std::wstring &token) {
    CTemplateHttpEntity query;
    query.SetToken(token.c_str());
    return Call(UserPosition, query);
  }
  void BuyAtTheMarket(const std::wstring &token, const simbroker::Contract &contract) {
    const simbroker::Commodity &m = m_broker->GetMarket().CommodityOf(contract);
    COrderHttpEntity order;
    order.SetExchangeNo(Utf8ToWide(m.exchangeNo).c_str());
    order.SetCommodityType(m.type);
    order.SetCommodityNo(Utf8ToWide(m.no).c_str());
    order.SetContractNo(Utf8ToWide(contract.no).c_str());
    order.SetOrderType('1');
    order.SetOrderSide('B');
    order.SetOrderQty(1);
    order.SetPositionEffect('O');
    order.SetToken(token.c_str());
    ASSERT_EQ(Call(OrderNew, order).value("code", -1), 0);
  }

  ScratchFolder m_state{"norvik-broker-actions"};
  std::unique_ptr<simbroker::Broker> m_broker;
  int m_replies = 0;
};

// The lots of a positions reply on `side` and their average opening price:
// the broker reports each opening fill held as a position of its own.
struct Held {
  int lots = 0;
  double average = 0;
};
Held HeldOn(const nlohmann::json &reply, int side) {
  Held held;
  double value = 0;
  for (const nlohmann::json &p : reply["data"]) {
    if (p["MatchSide"] != side) continue;
    held.lots += p["PositionQty"].get<int>();
    value += p["PositionQty"].get<int>() * p["PositionPrice"].get<double>();
  }
  if (held.lots > 0) held.average = value / held.lots;
  return held;
}

// The program sends a quick reverse with the position's average price,
// which after two fills at different prices is off the tick grid; the
// broker turns the position at the market all the same.
TEST_F(PositionActionsAtTheBrokerTest, AQuickReverseOfATwoFillPositionTurnsItAtTheMarket) {
  const std::wstring token = LogIn();
  ASSERT_FALSE(token.empty());
  CUserInfo::GetInstance()->SetToken(token.c_str());
  const simbroker::Market &market = m_broker->GetMarket();
  const simbroker::Contract &gold = *market.Find("SHFE,F,au,0000");
  const double tick = market.CommodityOf(gold).tickSize;
  // Bought a lot at a time, each once the price has moved, until the
  // average is off the grid.
  nlohmann::json held;
  for (int lots = 1; lots <= 10; ++lots) {
    const double quoted = market.QuotedPrice(gold, m_broker->Now());
    BuyAtTheMarket(token, gold);
    held = Positions(token);
    ASSERT_EQ(HeldOn(held, 'B').lots, lots) << held;
    const double average = HeldOn(held, 'B').average;
    if (lots >= 2 && std::fabs(average / tick - std::round(average / tick)) > 1e-6) break;
    const auto moved = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (market.QuotedPrice(gold, m_broker->Now()) == quoted && std::chrono::steady_clock::now() < moved)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const int lots = HeldOn(held, 'B').lots;
  const double average = HeldOn(held, 'B').average;
  ASSERT_GT(std::fabs(average / tick - std::round(average / tick)), 1e-6) << held;

  // The broker's reply fills the list, one row for the fills; the row is
  // selected and reversed.
  PostReply(UserPosition, held.dump().c_str());
  ASSERT_EQ(Holds()->GetAdapter()->getCount(), 1);
  Holds()->SetSel(0);
  const int replies = m_replies;
  Press(L"btn_quickbackhand_order");
  ASSERT_TRUE(SOUI::SMessageLoop::PumpUntil([&] { return m_replies > replies; }, 20000));
  EXPECT_TRUE(m_boxes.Take().empty());

  // Closed and opened the other way; the list shows the short position.
  nlohmann::json turned;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  do {
    turned = Positions(token);
  } while (!(HeldOn(turned, 'B').lots == 0 && HeldOn(turned, 'S').lots == lots) &&
           std::chrono::steady_clock::now() < deadline);
  EXPECT_EQ(HeldOn(turned, 'B').lots, 0) << turned;
  EXPECT_EQ(HeldOn(turned, 'S').lots, lots) << turned;
  PostReply(UserPosition, turned.dump().c_str());
  ASSERT_EQ(Holds()->GetAdapter()->getCount(), 1);
  CPositionRecord row;
  static_cast<CHoldsMcAdapter *>(Holds()->GetAdapter())->GetRow(0, row);
  EXPECT_EQ(row.Key.MatchSide, 'S');
  EXPECT_EQ(row.PositionQty, lots);
}

}  // namespace
