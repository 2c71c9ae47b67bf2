// The trade and quote sessions' pushes as the notify centre delivers them to
// the main window: the link indicators, quotes, bars and ticks into the
// market model and the draw orders, and the account's order, position,
// floating-profit, fill and logout pushes.
#include "Common/MarketModel.h"
#include "Common/QuoteNotify.h"
#include "Utils/DrawOrderManager.h"
#include "Utils/HttpEntity.h"
#include "Utils/HttpRequestId.h"
#include "Window/Adapter/DealsMcAdapter.h"
#include "Window/Adapter/HoldsMcAdapter.h"
#include "Window/Adapter/OrdersMcAdapter.h"
#include "Window/Adapter/PositionDetailAdapter.h"
#include "Window/Adapter/PositionList.h"
#include "Window/ContOperate/OrderTipsDlg.h"
#include "chart/ActiveQuoteView.h"
#include "chart/QuoteView.h"
#include "controls/FSViewWnd.h"
#include "controls/KlViewWnd.h"
#include "controls/PositionLine.h"

#include "mainwnd/trade_session_fixture.h"
#include "mainwnd/trading_back_end.h"
#include "support/timer_clock.h"

#include <soui/SMessageLoop.h>
#include <soui/SToolTipWnd.h>
#include <soui/controls/SButtonCtrls.h>
#include <soui/controls/SListView.h>
#include <win32/process.h>

#include <string>
#include <vector>

namespace {

// Drives the main window from the push side: a test builds one event, often with a helper that
// fixes the SHFE cu 2501 contract and leaves a field or two to vary, and hands it to FireEvent.
// The outcome is then read back from the window's controls, the list adapters, the market model,
// or the recorders m_requests and m_boxes. PositionList and DrawOrderManager are shared by the
// whole process, so they are emptied around the tests. Taking from a recorder empties it, so a
// Take just before a push limits the later check to what that push caused.
class PushesTest : public TradeSessionFixture {
 protected:
  // PositionList is global and outlives any one window, so it is emptied before the window opens.
  // Tests count its rows and read index 0, which a row left by an earlier test would upset.
  void SetUp() override {
    TradeSessionFixture::SetUp();
    PositionList.clear();
    OpenMainWindow();
  }
  // The draw-order manager is a singleton: an order still held here could answer a later test's
  // quote with a request of its own. The shared state goes first, and the base fixture is taken
  // down last.
  void TearDown() override {
    DrawOrderManager::GetInstance()->Clear();
    PositionList.clear();
    TradeSessionFixture::TearDown();
  }
  // The cast is unchecked, so `name` must belong to an existing SImageWnd.
  int Icon(const wchar_t *name) { return static_cast<SOUI::SImageWnd *>(Find(name))->GetIcon(); }
  std::wstring Tip(const wchar_t *name) { return Find(name)->GetToolTipText().c_str(); }
  // The list itself is cast unchecked and must be an SMCListView. Its adapter is cast dynamically,
  // so a list holding another adapter type yields nullptr, which callers must expect before they
  // dereference.
  template <class Adapter>
  Adapter *AdapterOf(const wchar_t *list) {
    return dynamic_cast<Adapter *>(static_cast<SOUI::SMCListView *>(Find(list))->GetMcAdapter());
  }
  // Rows are read by rising index until GetRow reports there is none, so the ids keep the
  // adapter's order. The list must hold a COrdersMcAdapter, as the pointer is used without a
  // check.
  std::vector<std::wstring> OrderIds(const wchar_t *list) {
    std::vector<std::wstring> ids;
    COrdersMcAdapter *adapter = AdapterOf<COrdersMcAdapter>(list);
    COrderRow row;
    for (int i = 0; adapter->GetRow(i, row); ++i) ids.emplace_back(row.OrderId.c_str());
    return ids;
  }
};

// ---- link indicators

TEST_F(PushesTest, TheLinkIndicatorsFollowTheSessionsEvents) {
  struct Step {
    SOUI::EventArgs *event;
    const wchar_t *indicator;
    int icon;
    const wchar_t *tip;
  };
  auto quoteDelay = new EventQuoteDelay(nullptr);
  quoteDelay->m_text = L"127.0.0.1:PING 12ms";
  auto tradeDelay = new EventDelay(nullptr);
  tradeDelay->m_text = L"127.0.0.1:PING 30ms";
  auto initiative = new EventLogout(nullptr);
  // Type 1 is the logout that leaves the window open and shows no box; the tests at the end cover
  // type 2, which shows a box and restarts, and other values, which close the window.
  initiative->m_logoutType = 1;
  const Step steps[] = {
      {new EventQuotFrontDisconnected(nullptr), L"img_quote", 0, L"行情已断开"},
      {new EventQuoteFrontConnected(nullptr), L"img_quote", 2, L"行情已连接"},
      {quoteDelay, L"img_quote", 2, L"127.0.0.1:PING 12ms"},
      {tradeDelay, L"img_user", 0, L"127.0.0.1:PING 30ms"},
      {initiative, L"img_user", 1, L"交易已退出"},
  };
  // The steps run on one window, so each sees the state the earlier ones left. The quote delay
  // expects icon 2, the same as after the connect before it, while the tip changes to the delay's
  // text.
  for (const Step &step : steps) {
    FireEvent(step.event);
    EXPECT_EQ(Icon(step.indicator), step.icon);
    EXPECT_EQ(Tip(step.indicator), step.tip);
  }
  EXPECT_TRUE(m_window->GetHwnd() != nullptr);
  EXPECT_TRUE(m_boxes.Take().empty());
}

TEST_F(PushesTest, ARestingPointerShowsTheRoundTripText) {
  FakeTimerClock clock;
  auto quoteDelay = new EventQuoteDelay(nullptr);
  quoteDelay->m_text = L"q:PING 8ms";
  FireEvent(quoteDelay);
  auto tradeDelay = new EventDelay(nullptr);
  tradeDelay->m_text = L"t:PING 21ms";
  FireEvent(tradeDelay);
  m_window->ShowWindow(SW_SHOW);
  KitDriver drive(m_window.get());
  for (const auto &[indicator, text] :
       {std::pair{L"img_quote", L"q:PING 8ms"}, std::pair{L"img_user", L"t:PING 21ms"}}) {
    const SOUI::CPoint pt = Find(indicator)->GetWindowRect().CenterPoint();
    drive.MoveTo(pt.x, pt.y);
    SOUI::SMessageLoop::PumpMessages();
    // The tip needs the pointer to rest for a while, and the fake clock supplies that time without
    // a real wait. The pump before it handles the mouse move, so the wait has begun when the clock
    // advances; the pump after it handles what came due.
    clock.Advance(500);
    SOUI::SMessageLoop::PumpMessages();
    ASSERT_NE(m_window->GetToolTip(), nullptr);
    EXPECT_EQ(m_window->GetToolTip()->GetTipText(), text);
  }
}

// ---- quotes, bars and ticks

class RecordingView : public CQuoteNotify {
 public:
  // The contracts belong to the market model and outlive this view, so it detaches from all three
  // kinds of push before it is destroyed. Otherwise a later push could reach a dead observer.
  ~RecordingView() {
    ClearQuoteContract();
    ClearKlineContract();
    ClearDetailContract();
  }
  void OnQuote(const quote::StkDataRq &quote, const quote::StkDataRq &previous) override {
    // (new, previous, what the contract held while this observer ran)
    quotes.push_back({quote.qlastprice(), previous.qlastprice(), m_pQuoteContract->m_snapshot.qlastprice()});
  }
  void OnKline(const KlinePush &kline) override { bars.push_back(kline.m_close); }
  void OnDetail(const quote::QuoteFilledData &detail) override { ticks.push_back(detail.lastprice()); }

  std::vector<std::vector<double>> quotes;
  std::vector<double> bars;
  std::vector<double> ticks;
};

// Only the contract's identity and the last price are set; the other fields keep protobuf's
// defaults, so an untouched price reads 0.
quote::StkDataRq Snapshot(const char *contract, double last, const char *type = "F") {
  quote::StkDataRq snapshot;
  quote::CommodityInfo *commodity = snapshot.mutable_contract()->mutable_commodity();
  commodity->set_exchangeno("SHFE");
  commodity->set_commoditytype(type);
  commodity->set_commodityno("cu");
  snapshot.mutable_contract()->set_contractno1(contract);
  snapshot.set_qlastprice(last);
  return snapshot;
}

// kFixtureContract has to name the same contract as the literal "2501" in the pushes, because the
// tests push to one and check the other.
CContract *FixtureContract() { return FindContract(L"SHFE", L"cu", kFixtureContract); }

TEST_F(PushesTest, AQuoteReachesEveryObserverBeforeItIsStored) {
  RecordingView first, second;
  first.SetQuoteContract(FixtureContract());
  second.SetQuoteContract(FixtureContract());
  // Attaching to a contract may itself deliver a quote, so both records are emptied to leave only
  // what the two pushes below cause.
  first.quotes.clear();
  second.quotes.clear();
  for (double last : {100.0, 101.0}) {
    auto push = new EventQuote(nullptr);
    push->m_quote = Snapshot("2501", last, "Z");  // the commodity type takes no part
    FireEvent(push);
  }
  // At the push of 100 the previous price and the stored one are both 0; at 101 both are 100. The
  // second view sees the same numbers as the first, so the contract is overwritten only after both
  // have run. Storing between observers would give the second view {100, 0, 100}.
  const std::vector<std::vector<double>> expected = {{100, 0, 0}, {101, 100, 100}};
  EXPECT_EQ(first.quotes, expected);
  EXPECT_EQ(second.quotes, expected);
  EXPECT_EQ(FixtureContract()->m_snapshot.qlastprice(), 101);
}

TEST_F(PushesTest, AnUnknownContractsQuoteChangesNoContract) {
  RecordingView view;
  view.SetQuoteContract(FixtureContract());
  view.quotes.clear();
  auto push = new EventQuote(nullptr);
  push->m_quote = Snapshot("2599", 100);
  FireEvent(push);
  EXPECT_TRUE(view.quotes.empty());
  EXPECT_EQ(FixtureContract()->m_snapshot.qlastprice(), 0);
  // The lookup still fails after the push, so a quote does not create the contract it names.
  EXPECT_EQ(FindContract(L"SHFE", L"cu", L"2599"), nullptr);
}

TEST_F(PushesTest, AQuoteNoViewWatchesStillReachesTheDrawOrders) {
  CDrawOrderRecord order;
  order.m_id = 5;
  order.m_contractKey = L"SHFE.F.cu.2501";
  order.m_hands = 1;
  order.m_type = 1;
  order.m_method = 1;
  // The order's price is 100 and the quote below is 101, which is enough to make this order fire
  // and post its DrawOrderNew request.
  order.m_price = 100;
  order.m_direction = 1;
  DrawOrderManager::GetInstance()->AddOrder(order);
  m_requests.Take();
  auto push = new EventQuote(nullptr);
  push->m_quote = Snapshot("2501", 101);
  FireEvent(push);
  EXPECT_EQ(m_requests.TakeIds(), std::vector<int>{DrawOrderNew});
}

TEST_F(PushesTest, BarsAndTicksReachTheirContractsObserversAndUnknownOnesAreDropped) {
  RecordingView view;
  view.SetKlineContract(FixtureContract(), 1);
  view.SetDetailContract(FixtureContract());
  // Both contracts get the same bar and tick, but the view follows only 2501. One 7 and one 9 at
  // the end therefore show that the 2599 pushes went nowhere; a leak would add a second entry.
  for (const wchar_t *contract : {L"2501", L"2599"}) {
    auto bar = new EventQuoteKline(nullptr);
    bar->m_kline.m_exchangeNo = L"SHFE";
    bar->m_kline.m_commodityType = L"Z";
    bar->m_kline.m_commodityNo = L"cu";
    bar->m_kline.m_contractNo = contract;
    // The period has to equal the 1 given to SetKlineContract for the bar to belong to what the
    // view follows.
    bar->m_kline.m_period = 1;
    bar->m_kline.m_close = 7;
    FireEvent(bar);
    auto tick = new EventQuoteDetail(nullptr);
    tick->m_detail.set_exchangeno("SHFE");
    tick->m_detail.set_commoditytype("Z");
    tick->m_detail.set_commodityno("cu");
    tick->m_detail.set_contractno(WideToAnsi(contract));
    tick->m_detail.set_lastprice(9);
    FireEvent(tick);
  }
  EXPECT_EQ(view.bars, std::vector<double>{7});
  EXPECT_EQ(view.ticks, std::vector<double>{9});
}

// ---- order pushes

OrderPush Order(const wchar_t *id, int state) {
  // The tip's texts can be traced to these values: side 'S' with effect 'C' and quantity 2 gives
  // "卖平2手", commodity and contract number join to "cu2501", and only the time part of CreateTime
  // is shown.
  OrderPush order;
  order.OrderId = id;
  order.ExchangeNo = L"SHFE";
  order.CommodityType = 'F';
  order.CommodityNo = L"cu";
  order.ContractNo = L"2501";
  order.OrderType = '2';
  order.OrderSide = 'S';
  order.PositionEffect = 'C';
  order.OrderPrice = 71230;
  order.OrderQty = 2;
  order.OrderState = state;
  order.CreateTime = L"2026-12-16 10:01:02";
  return order;
}

TEST_F(PushesTest, AnOrderPushUpdatesBothListsAndAddsTheTip) {
  struct Case {
    int state;
    std::vector<std::wstring> today, cancellable;
  };
  // One order id passes through all five states, so today's list must update its single row rather
  // than append. States '3' and '5' take the order off the cancellable list, and the '1' between
  // them puts it back, so removal is not final.
  const Case cases[] = {
      {'C', {L"O-1"}, {L"O-1"}}, {'2', {L"O-1"}, {L"O-1"}}, {'3', {L"O-1"}, {}},
      {'1', {L"O-1"}, {L"O-1"}}, {'5', {L"O-1"}, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.state);
    auto push = new EventOrderUpdate(nullptr);
    push->m_order = Order(L"O-1", c.state);
    FireEvent(push);
    EXPECT_EQ(OrderIds(L"mclv_myorder"), c.today);
    EXPECT_EQ(OrderIds(L"mclv_mycancelorder"), c.cancellable);
  }
  COrderRow row;
  ASSERT_TRUE(AdapterOf<COrdersMcAdapter>(L"mclv_myorder")->GetRow(0, row));
  EXPECT_EQ(row.OrderState, '5');
  SOUI::SHostWnd *tips = COrderTipsDlg::GetInstance();
  EXPECT_EQ(tips->FindChildByName(L"txt_title")->GetWindowText(), L"完全撤单");
  EXPECT_EQ(tips->FindChildByName(L"txt_qty")->GetWindowText(), L"卖平2手");
  EXPECT_EQ(tips->FindChildByName(L"txt_contractno")->GetWindowText(), L"cu2501");
  EXPECT_EQ(tips->FindChildByName(L"txt_price")->GetWindowText(), L"71230");
  EXPECT_EQ(tips->FindChildByName(L"txt_time")->GetWindowText(), L"10:01:02");
  // Five pushes of the same order make five tips, although the lists hold one row. The texts
  // checked above belong to the last push, state '5'.
  EXPECT_EQ(tips->FindChildByName(L"txt_tottalpage")->GetWindowText(), L"5");
}

TEST_F(PushesTest, AListWithAnotherAdapterIsSkippedAndTheTipStillAdded) {
  auto *foreign = new CDealsMcAdapter();
  static_cast<SOUI::SMCListView *>(Find(L"mclv_myorder"))->SetAdapter(foreign);
  // This gives up the reference from creation; the list's own reference keeps the adapter alive
  // for the getCount check below.
  foreign->Release();
  auto push = new EventOrderUpdate(nullptr);
  push->m_order = Order(L"O-9", '1');
  FireEvent(push);
  EXPECT_EQ(foreign->getCount(), 0);
  EXPECT_EQ(OrderIds(L"mclv_mycancelorder"), std::vector<std::wstring>{L"O-9"});
  EXPECT_EQ(COrderTipsDlg::GetInstance()->FindChildByName(L"txt_title")->GetWindowText(), L"已受理");
}

// ---- positions and floating profit

PositionPush Position(int quantity) {
  // The position number is fixed, so a later push with another quantity concerns the same
  // position, and quantity 0 means it has been closed.
  PositionPush position;
  position.PositionNo = L"P-1";
  position.ExchangeNo = L"SHFE";
  position.CommodityType = 'F';
  position.CommodityNo = L"cu";
  position.ContractNo = L"2501";
  position.Side = 'S';
  position.PositionPrice = 71000;
  position.PositionQty = quantity;
  position.AvailableQty = quantity;
  position.CreateTime = L"2026-12-16 10:00:00";
  return position;
}

TEST_F(PushesTest, APositionPushFillsBothListsAndAsksForItsStopRulesAlsoWhenItIsGone) {
  // The order matters: the push of 2 creates the row that the push of 0 must remove. Taking the
  // requests in each round shows that each push asks exactly once.
  for (int quantity : {2, 0}) {
    SCOPED_TRACE(quantity);
    auto push = new EventPositionUpdate(nullptr);
    push->m_position = Position(quantity);
    FireEvent(push);
    const int rows = quantity > 0 ? 1 : 0;
    EXPECT_EQ(AdapterOf<CHoldsMcAdapter>(L"mclv_hold")->getCount(), rows);
    EXPECT_EQ(AdapterOf<CPositionDetailAdapter>(L"mclv_hold_detail")->getCount(), rows);
    std::vector<PostedRequest> requests = m_requests.Take();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].requestId, StopWinLossQuery);
    auto *query = dynamic_cast<CPLHttpEntity *>(requests[0].entity.get());
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(std::wstring(query->GetExchangeNo()), L"SHFE");
    EXPECT_EQ(query->GetCommodityType(), 'F');
    EXPECT_EQ(std::wstring(query->GetCommodityNo()), L"cu");
    EXPECT_EQ(std::wstring(query->GetContractNo()), L"2501");
    EXPECT_EQ(query->GetMatchSide(), 'S');
  }
}

// With the trading back-end down, what a position push asks for is the
// trade lists' own business, like the refresh: after a reconnect (the
// refresh and the push's stop-rule query) there is one box, and alone, the
// push's query says what happened, once.
TEST_F(PushesTest, APositionPushesStopRulesFailingWithTheBackEndDownShareOneBox) {
  TradingBackEnd backEnd(m_window.get(), "NorvikPushesApp");
  ASSERT_TRUE(backEnd.Started());
  for (const char *path : {"/v1/order/user/position", "/v1/order/today/order", "/v1/order/today/cancel",
                           "/v1/order/today/fill", "/v1/fee/fund/query", "/v1/order/condition/qry",
                           "/v1/order/query/stopWinLoss"})
    backEnd.Fail(path);
  const std::vector<std::wstring> unreachable = {L"无法连接交易服务，请检查网络是否正常"};

  auto pushPosition = [this] {
    auto push = new EventPositionUpdate(nullptr);
    push->m_position = Position(2);
    FireEvent(push);
  };
  pushPosition();
  pushPosition();
  ASSERT_TRUE(backEnd.WaitForReplies(2)) << backEnd.Replies() << " replies";
  EXPECT_EQ(m_boxes.TakeTexts(), unreachable);

  // The session's good login after a reconnect; the trade login subscribes
  // the window to it.
  SOUI::SNotifyCenter::getSingleton().subscribeEvent(EventLogin::EventID, &CMainDlg::OnTradeLoginResult,
                                                     m_window.get());
  auto login = new EventLogin(nullptr);
  login->m_success = true;
  FireEvent(login);
  pushPosition();
  // Replies are counted from the start of the test: 2 from the first pushes, then 7 for the
  // failing paths, six asked by the refresh and one stop-rule query by the push. The earlier box
  // was already taken, so the next check sees only the new one.
  ASSERT_TRUE(backEnd.WaitForReplies(2 + 7)) << backEnd.Replies() << " replies";
  EXPECT_EQ(m_boxes.TakeTexts(), unreachable);
}

// Both charts show the pushed contract: its short line takes the position
// and is hidden when the position goes. (Without quotes the charts have no
// price axis to place a line on, so the shown line is made visible here.)
TEST_F(PushesTest, APositionPushRecomputesBothChartsLines) {
  ASSERT_NE(ActiveQuoteView, nullptr);
  auto *minutes = ActiveQuoteView->FindChildByName2<SOUI::SFSViewWnd>(L"spr_fsview");
  auto *bars = ActiveQuoteView->FindChildByName2<SOUI::SKlViewWnd>(L"spr_klview");
  ASSERT_NE(minutes, nullptr);
  ASSERT_NE(bars, nullptr);
  CContract *shown = FindExchange(L"SHFE")->FindCommodity(L"cu")->FindContract(kFixtureContract);
  ASSERT_NE(shown, nullptr);
  minutes->SetContract(shown->m_info);
  bars->SetContract(shown->m_info, 1);
  // The pushed position has side 'S', so it is the sell line of each chart that must carry it.
  SOUI::SPositionLine *const lines[] = {minutes->FindChildByName2<SOUI::SPositionLine>(L"pl_sell"),
                                        bars->FindChildByName2<SOUI::SPositionLine>(L"pl_sell")};
  ASSERT_NE(lines[0], nullptr);
  ASSERT_NE(lines[1], nullptr);

  auto opened = new EventPositionUpdate(nullptr);
  opened->m_position = Position(2);
  FireEvent(opened);
  for (SOUI::SPositionLine *line : lines) {
    EXPECT_DOUBLE_EQ(line->GetPosPrice(), 71000);
    EXPECT_EQ(line->GetSize(), 2);
    line->SetVisible(TRUE, TRUE);
  }

  auto closed = new EventPositionUpdate(nullptr);
  closed->m_position = Position(0);
  FireEvent(closed);
  // FALSE asks for the line's own flag, leaving its parents out. As both lines were made visible
  // above, a hidden line here can only come from the closing push.
  EXPECT_FALSE(lines[0]->IsVisible(FALSE));
  EXPECT_FALSE(lines[1]->IsVisible(FALSE));
}

TEST_F(PushesTest, AFloatingProfitPushReachesBothAdapters) {
  auto position = new EventPositionUpdate(nullptr);
  position->m_position = Position(3);
  FireEvent(position);
  // This push names its position by PositionNo alone, so P-1 must have been opened first. The list
  // still holding one entry afterwards shows the profit went into that row and added none.
  auto profit = new EventPositionFloat(nullptr);
  profit->m_positionFloat.PositionNo = L"P-1";
  profit->m_positionFloat.PositionProfit = -450;
  profit->m_positionFloat.CalculatePrice = 71150;
  FireEvent(profit);
  CPositionRecord row;
  AdapterOf<CHoldsMcAdapter>(L"mclv_hold")->GetRow(0, row);
  EXPECT_EQ(row.PositionProfit, -450);
  ASSERT_EQ(PositionList.size(), 1u);
  EXPECT_EQ(PositionList[0].PositionProfit, -450);
}

// ---- fills and logout

// The push only sounds: today's fills are what the fills query returned,
// and the next query (the page radio or the refresh) brings the new fill.
TEST_F(PushesTest, AFillPushClicksTheVoiceButtonAndLeavesTheFillsToTheirQuery) {
  // The layout of the trade settings brings btn_playvoice; here it is added.
  ASSERT_TRUE(Find(L"lay_status")->CreateChildren(L"<button name=\"btn_playvoice\" pos=\"0,0,@1,@1\"/>"));
  ClickCounter voice;
  Find(L"btn_playvoice")->GetEventSet()->subscribeEvent(SOUI::EventCmd::EventID, &ClickCounter::OnClick, &voice);
  auto *fills = AdapterOf<CDealsMcAdapter>(L"mclv_deal");
  ASSERT_NE(fills, nullptr);
  // The seeded row stands for an earlier query's result. With it, a count of 1 rules out both a
  // fill added by the push and a list cleared by it.
  CDealsRow queried;
  queried.MatchTime = L"2024-05-06 09:01:00";
  queried.MatchNo = L"M1";
  fills->AddRow(queried);
  m_requests.Take();
  FireEvent(new EventTradeUpdate(nullptr));
  EXPECT_EQ(voice.clicks, 1);
  EXPECT_EQ(fills->getCount(), 1);
  EXPECT_TRUE(m_requests.TakeIds().empty());
}

TEST_F(PushesTest, APassiveLogoutShowsTheServersTextAndRestarts) {
  std::vector<win32::LaunchRequest> launches;
  win32::SetLaunchRecorder([&](const win32::LaunchRequest &request) { launches.push_back(request); });
  auto logout = new EventLogout(nullptr);
  logout->m_logoutType = 2;
  logout->m_message = L"账号在别处登录";
  FireEvent(logout);
  // The recorder captures the local `launches` by reference, so it is removed before that vector
  // goes out of scope.
  win32::SetLaunchRecorder(nullptr);
  EXPECT_EQ(m_boxes.Take(), (std::vector<ShownMessageBox>{{L"登出提示", L"账号在别处登录", 0x30}}));
  EXPECT_EQ(m_window->GetHwnd(), nullptr);
  ASSERT_EQ(launches.size(), 1u);
  EXPECT_EQ(launches[0].function, L"CreateProcessW");
}

TEST_F(PushesTest, AnyOtherLogoutEndsTheProgram) {
  // 0 and 7 stand for the kinds other than 1 and 2. Each logout destroys the window, so each round
  // opens a fresh one; the first round closes the one from SetUp.
  for (int kind : {0, 7}) {
    CloseMainWindow();
    OpenMainWindow();
    auto logout = new EventLogout(nullptr);
    logout->m_logoutType = kind;
    FireEvent(logout);
    EXPECT_EQ(m_window->GetHwnd(), nullptr);
  }
  EXPECT_TRUE(m_boxes.Take().empty());
}

}  // namespace
