// The main window's trade lists: their adapters and who holds them, the six
// queries, and the replies of today's fills, today's and cancellable
// orders, the positions and the stop-profit/stop-loss rules as they reach
// the lists through the reply dispatcher.
#include "Common/AppEvents.h"
#include "Utils/HttpEntity.h"
#include "Utils/HttpRequestId.h"
#include "Utils/UserInfo.h"
#include "Window/Adapter/DealsMcAdapter.h"
#include "Window/Adapter/FundMcAdapter.h"
#include "Window/Adapter/HoldsMcAdapter.h"
#include "Window/Adapter/OrdersMcAdapter.h"
#include "Window/Adapter/PositionDetailAdapter.h"
#include "Window/Adapter/PositionList.h"
#include "Window/Adapter/SettlementAdapters.h"
#include "Window/Adapter/TjdAdapter.h"

#include "Utils/HttpService.h"
#include "support/http_peer_test.h"
#include "mainwnd/trading_back_end.h"
#include "support/main_window_fixture.h"

#include <soui/controls/SItemPanel.h>
#include <soui/controls/SListView.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using SOUI::SMCListView;

// Counts the data-set-changed notifications of one adapter.
class ChangeCounter : public SOUI::TObjRefImpl<SOUI::ILvDataSetObserver> {
 public:
  // One call is one notification, however many rows changed, which lets the tests tell a single
  // refresh from one per row.
  void onChanged() override { ++changes; }
  void onInvalidated() override {}
  int changes = 0;
};

// Each instantiation is an ordinary function, so its address can sit in the table below. A null
// adapter gives false, as dynamic_cast of null is null.
template <class Adapter>
bool Is(SOUI::IMcAdapter *adapter) {
  return dynamic_cast<Adapter *>(adapter) != nullptr;
}

// The fourteen lists and the class of adapter each must hold.
struct ListRow {
  const wchar_t *list;
  bool (*holds)(SOUI::IMcAdapter *);
  // True where the window holds a reference of its own beside the list's, which makes the expected
  // count 2 instead of 1.
  bool keptByWindow;
};

// Several lists use the same adapter class, so the class check alone cannot show that they do not
// share one object; the reference counts and the last check of the first test cover that.
const ListRow kLists[] = {
    {L"mclv_hold", Is<CHoldsMcAdapter>, true},
    {L"mclv_hold_detail", Is<CPositionDetailAdapter>, true},
    {L"mclv_myorder", Is<COrdersMcAdapter>, true},
    {L"mclv_mycancelorder", Is<COrdersMcAdapter>, true},
    {L"mclv_tjd", Is<CTjdAdapter>, false},
    {L"mclv_deal", Is<CDealsMcAdapter>, false},
    {L"mclv_fund", Is<CFundMcAdapter>, false},
    {L"mclv_hisdeal", Is<CDealsMcAdapter>, false},
    {L"mclv_crj", Is<CFundMcAdapter>, false},
    {L"mclv_jsd_fund", Is<CFundMcAdapter>, false},
    {L"mclv_jsd_hisdeal", Is<CDealsMcAdapter>, false},
    {L"mclv_jsd_close", Is<CCloseDetailMcAdapter>, false},
    {L"mclv_jsd_hold", Is<CHoldDetailMcAdapter>, false},
    {L"mclv_jsd_holdcount", Is<CHoldCounterMcAdapter>, false},
};

// The count is only visible as the return value of AddRef, so one reference is taken for a moment
// and subtracted again: with two holders AddRef returns 3 and the result is 2.
long References(SOUI::IObjRef *object) {
  const long count = object->AddRef();
  object->Release();
  return count - 1;
}

// Written as text, the way a body arrives. JSON has no character type, so the side and the effect
// are character codes: 66 is 'B' and 79 is 'O'.
std::string Fill(const char *time, const char *matchNo) {
  return std::string(R"({"MatchTime":")") + time +
         R"(","ContractNo":"2501","CommodityNo":"cu","MatchSide":66,"PositionEffect":79,"MatchPrice":71230.0,)"
         R"("MatchQty":1,"ContractName":"沪铜2501","MatchNo":")" +
         matchNo + R"(","OrderId":"O-1","FeeValue":2.5})";
}

// Character codes again: 70 is 'F', 66 is 'B', and 48 to 50 are the digits '0' to '2'.
std::string Order(const char *time, const char *orderId) {
  return std::string(R"({"OrderId":")") + orderId +
         R"(","ExchangeNo":"SHFE","CommodityType":70,"CommodityNo":"cu","ContractNo":"2501","ContractName":"沪铜2501",)"
         R"("OrderType":50,"TimeInForce":48,"ExpireTime":"","OrderSide":66,"PositionEffect":79,"OrderPrice":71000.0,)"
         R"("StopPrice":0,"OrderQty":2,"MatchQty":0,"OrderState":49,"ErrorCode":0,"OrderOpType":49,"ErrorText":"",)"
         R"("CreateTime":")" +
         time + R"(","TradeCurrency":"CNY","CommodityTickSize":10.0})";
}

// The side is an int, so that a caller's 'B' is printed by std::to_string as 66 and not as a
// letter. The price comes out with six decimals, 71000.000000, which is still a valid JSON number.
std::string Position(const char *positionNo, const char *contractNo, int side, int qty, double price) {
  return std::string(R"({"PositionNo":")") + positionNo + R"(","ExchangeNo":"SHFE","CommodityType":70,)"
         R"("CommodityNo":"cu","ContractNo":")" + contractNo + R"(","MatchSide":)" + std::to_string(side) +
         R"(,"CommodityTickSize":10.0,"ContractSize":5,"ContractName":"沪铜","ContractCode":"cu",)"
         R"("PositionPrice":)" + std::to_string(price) + R"(,"PositionQty":)" + std::to_string(qty) +
         R"(,"PositionEffect":79,"PreClose":70000.0,"TradeCurrency":"CNY","MarginValue":100.0,"FeeValue":1.0,)"
         R"("PositionProfit":0.0,"TradeTime":"2026-12-16 9:00:00","CreateTime":"2026-12-16 9:00:00"})";
}

// Only the id is filled in; it is what the tests look for to see whether a row added by hand
// survived a reply.
COrderRow OrderWithId(const wchar_t *orderId) {
  COrderRow row;
  row.OrderId = orderId;
  return row;
}

// The elements arrive already joined, so a caller with several puts the commas between them
// itself.
std::string Reply(const std::string &elements) { return R"({"code":0,"msg":"","data":[)" + elements + "]}"; }

class TradeListsTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    // PositionList is global and outlives a test, so it is cleared both here and in TearDown; rows
    // left by one test would otherwise be counted in the next.
    PositionList.clear();
    CUserInfo::GetInstance()->SetToken(L"tok-1");
    OpenMainWindow();
  }
  void TearDown() override {
    // The observers go before the base TearDown, while the adapters still exist. All are
    // unregistered first and released afterwards, so no adapter is left with a pointer to a freed
    // counter.
    for (auto &[adapter, counter] : m_counters) adapter->unregisterDataSetObserver(counter);
    for (auto &[adapter, counter] : m_counters) counter->Release();
    MainWindowFixture::TearDown();
    PositionList.clear();
    CUserInfo::GetInstance()->SetToken(L"");
  }

  // Gives null for a list that is not in the layout, which the tests with a destroyed list rely
  // on.
  SMCListView *List(const wchar_t *name) { return m_window->FindChildByName2<SMCListView>(name); }
  // Null when the list holds an adapter of another class. The list itself must exist, as its
  // pointer is used unchecked.
  template <class Adapter>
  Adapter *AdapterOf(const wchar_t *name) {
    return dynamic_cast<Adapter *>(List(name)->GetMcAdapter());
  }
  // The notifications the adapter of `list` sends from now on.
  ChangeCounter *Watch(const wchar_t *list) {
    // The reference from `new` belongs to the fixture and is dropped in TearDown, so the returned
    // pointer stays valid for the whole test and the caller must not release it.
    auto *counter = new ChangeCounter();
    SOUI::IMcAdapter *adapter = List(list)->GetMcAdapter();
    adapter->registerDataSetObserver(counter);
    m_counters.emplace_back(adapter, counter);
    return counter;
  }
  // GetRow returning false marks the end, so the ids are read in the adapter's own order without
  // asking for a count. The list must hold a COrdersMcAdapter.
  std::vector<std::wstring> OrderIds(const wchar_t *list) {
    std::vector<std::wstring> ids;
    auto *adapter = AdapterOf<COrdersMcAdapter>(list);
    COrderRow row;
    for (int i = 0; adapter->GetRow(i, row); ++i) ids.push_back(row.OrderId.str());
    return ids;
  }

  // The adapters are kept as plain pointers without a reference, so a watched list has to keep its
  // adapter until TearDown has unregistered the counter.
  std::vector<std::pair<SOUI::IMcAdapter *, ChangeCounter *>> m_counters;
};

TEST_F(TradeListsTest, EveryListHoldsItsAdapterAndOnlyTheKeptFourAreSharedWithTheWindow) {
  for (const ListRow &row : kLists) {
    SCOPED_TRACE(std::wstring(row.list));
    SMCListView *list = List(row.list);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(row.holds(list->GetMcAdapter()));
    // The list accounts for one reference and the window for the second of the kept ones. A higher
    // count would mean that setup did not give back the reference it created the adapter with.
    EXPECT_EQ(References(list->GetMcAdapter()), row.keptByWindow ? 2 : 1);
  }
  // The two order lists have an adapter each.
  EXPECT_NE(List(L"mclv_myorder")->GetMcAdapter(), List(L"mclv_mycancelorder")->GetMcAdapter());
}

TEST_F(TradeListsTest, ThePagesCarryTheirRadiosAndButtons) {
  struct Control {
    const wchar_t *name;
    const wchar_t *text;
    ULONG_PTR data;
  };
  // The line breaks in the radio texts stack the characters vertically. The user data tells the
  // radios of a pair apart: 0 for the first and 1 for the second.
  const Control controls[] = {
      {L"rdo_hold_all", L"合\n计", 0},
      {L"rdo_hold_detail", L"明\n细", 1},
      {L"btn_allclose_order", L"全部平仓", 0},
      {L"btn_quickclose_order", L"快捷平仓", 0},
      {L"btn_quickbackhand_order", L"快捷反手", 0},
      {L"btn_quicklock_order", L"快捷锁仓", 0},
      {L"btn_stoploss_order", L"止盈止损", 0},
      {L"rdo_all", L"全\n部", 0},
      {L"rdo_cancel", L"可\n撤", 1},
      {L"btn_all_allcancelorder", L"全部撤单", 0},
      {L"btn_all_cancelorder", L"撤单", 0},
      {L"btn_cancel_allcancelorder", L"全部撤单", 0},
      {L"btn_cancel_cancelorder", L"撤单", 0},
  };
  for (const Control &control : controls) {
    SCOPED_TRACE(std::wstring(control.name));
    SOUI::SWindow *widget = Find(control.name);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->GetWindowText().str(), control.text);
    EXPECT_EQ(widget->GetUserData(), control.data);
  }
}

TEST_F(TradeListsTest, ThePositionsListDeclaresThePanelEventWithoutHandlingIt) {
  SMCListView *list = List(L"mclv_hold");
  // The event has to be in the list's event set for a handler to be subscribed to it at all.
  ASSERT_TRUE(list->GetEventSet()->isEventPresent(SOUI::EventOfPanel::EventID));
  SOUI::EventOfPanel event(list);
  list->GetEventSet()->FireEvent(event);
  // `handled` still being zero after firing shows that nobody claimed the event.
  EXPECT_EQ(event.handled, 0u);
}

TEST_F(TradeListsTest, AListMissingFromTheLayoutLeavesItsAdapterReleased) {
  // Without mclv_crj its adapter has no owner; the sanitizer run shows it freed.
  SMCListView *cash = List(L"mclv_crj");
  // The window has already been set up once, so the list is removed and the setup run again to
  // meet the gap.
  ASSERT_TRUE(cash->GetParent()->DestroyChild(cash));
  m_window->SetupTradeLists();
  EXPECT_EQ(List(L"mclv_crj"), nullptr);
  // The lists that remain get the same counts as after a single setup: 2 where the window keeps
  // the adapter, 1 where the list alone holds it.
  EXPECT_EQ(References(List(L"mclv_hold")->GetMcAdapter()), 2);
  EXPECT_EQ(References(List(L"mclv_fund")->GetMcAdapter()), 1);
}

TEST_F(TradeListsTest, TheRefreshPostsItsSixQueriesWithTheTokenAlone) {
  // std::function takes a pointer to member and calls it on the CMainDlg passed in, so the six
  // queries can be run in one loop in a fixed order.
  const std::vector<std::function<void(CMainDlg &)>> refresh = {
      &CMainDlg::QueryPositions, &CMainDlg::QueryTodayOrders, &CMainDlg::QueryCancellableOrders,
      &CMainDlg::QueryTodayFills, &CMainDlg::QueryFund, &CMainDlg::QueryConditionOrders};
  // The second round shows that an empty token does not hold a query back: the same six requests
  // are posted.
  for (const wchar_t *token : {L"tok-1", L""}) {
    SCOPED_TRACE(std::wstring(L"token ") + token);
    CUserInfo::GetInstance()->SetToken(token);
    for (const auto &query : refresh) query(*m_window);
    std::vector<int> ids;
    // Take also empties the recorder, so the second round does not see the requests of the first.
    for (const PostedRequest &request : m_requests.Take()) {
      ids.push_back(request.requestId);
      EXPECT_EQ(request.target, m_window->GetHwnd());
      auto *entity = dynamic_cast<CTemplateHttpEntity *>(request.entity.get());
      ASSERT_NE(entity, nullptr);
      EXPECT_STREQ(entity->GetToken(), token);
      for (const wchar_t *param : {entity->GetParam1(), entity->GetParam2(), entity->GetParam3(), entity->GetParam4(),
                                   entity->GetParam5(), entity->GetParam6()})
        EXPECT_STREQ(param, L"");
    }
    // In the order of `refresh`, so 16 belongs to the positions and 52 to the condition orders.
    // They are written as numbers, so renumbering a request id fails here instead of passing
    // unnoticed.
    EXPECT_EQ(ids, (std::vector<int>{16, 14, 15, 28, 21, 52}));
  }
}

// Without a session the token is empty: the request carries
// "Authorization:" with nothing after it, a line libcurl leaves out, so the
// back-end (a peer on 127.0.0.1) receives no such line at all.
TEST_F(TradeListsTest, WithoutASessionTheQueriesReachTheBackEndWithNoAuthorizationLine) {
  const char kApp[] = "NorvikTradeListsApp";
  // The peer and the services are given the same application name; the envelope check on each
  // recorded request below depends on the two agreeing.
  peers::HttpPeer backEnd(HttpPeerTest::EnvelopeOptions(kApp));
  // Every path gets the same successful, empty reply, so none of the six queries has a reason to
  // show a message box.
  backEnd.SetDefaultReply(peers::PeerReply{200, R"({"code":0,"msg":"","data":[]})", {}});
  HttpPeerTest::UseServices({"", backEnd.BaseUrl(), "", ""}, kApp);
  int replies = 0;
  // Counts the replies addressed to this window only. The lambda refers to the local `replies`, so
  // the hook has to be removed before the test returns.
  SOUI::SHostWnd::SetMessageHook([&](SOUI::SHostWnd *host, UINT message, WPARAM, LPARAM) {
    if (host == m_window.get() && message == UM_HTTP_RESPONSE) ++replies;
  });
  SetHttpRequestRecorder(nullptr);  // sent, not kept
  EXPECT_EQ(StartHttpService(), 1);

  CUserInfo::GetInstance()->SetToken(L"");
  for (void (CMainDlg::*query)() : {&CMainDlg::QueryPositions, &CMainDlg::QueryTodayOrders,
                                    &CMainDlg::QueryCancellableOrders, &CMainDlg::QueryTodayFills,
                                    &CMainDlg::QueryFund, &CMainDlg::QueryConditionOrders})
    (m_window.get()->*query)();
  // The replies arrive as window messages, so the wait has to run the message loop; a plain sleep
  // would never see them. It ends early once all six are in.
  EXPECT_TRUE(SOUI::SMessageLoop::PumpUntil([&] { return replies == 6; }, 20000)) << replies << " replies";

  // The service is stopped before the hook and the address sources are taken away, so it does not
  // run on without them.
  StopHttpService();
  SOUI::SHostWnd::SetMessageHook(nullptr);
  SetWebAddressSource(nullptr);
  SetTradeUrlSource(nullptr);
  std::vector<std::string> paths;
  for (const peers::RecordedRequest &request : backEnd.Requests()) {
    paths.push_back(request.path);
    bool found = true;
    // `found` separates a header that is absent from one that is present but empty, which the
    // returned value could not show.
    request.Header("Authorization", &found);
    EXPECT_FALSE(found) << request.path;
    EXPECT_TRUE(request.envelope.ok) << request.path << ": " << request.envelope.error;
  }
  // The comparison is ordered: the requests must reach the back-end in the order in which the
  // queries were called.
  EXPECT_EQ(paths, (std::vector<std::string>{"/v1/order/user/position", "/v1/order/today/order",
                                             "/v1/order/today/cancel", "/v1/order/today/fill", "/v1/fee/fund/query",
                                             "/v1/order/condition/qry"}));
  EXPECT_TRUE(m_boxes.Take().empty());
}

TEST_F(TradeListsTest, AFillsReplyReplacesTheRowsAndAnEmptyOneEmptiesThem) {
  ChangeCounter *changes = Watch(L"mclv_deal");
  auto *fills = AdapterOf<CDealsMcAdapter>(L"mclv_deal");
  // This row is what separates replacing from appending: after the reply of two fills the count
  // has to be 2, not 3.
  fills->AddRow(CDealsRow{});  // as a push would have added it
  PostReply(TodayFill, Reply(Fill("2026-12-16 9:00:00", "M1") + "," + Fill("2026-12-16 9:01:00", "M2")).c_str());
  EXPECT_EQ(fills->getCount(), 2);
  // The counter was registered before AddRow, so this total covers the added row and the reply
  // together: two new rows and the removal of the old one cause a single notification.
  EXPECT_EQ(changes->changes, 1);
  for (const char *empty : {R"({"code":0,"msg":"","data":[]})", R"({"code":0,"msg":"","data":null})",
                            R"({"code":0,"msg":""})"}) {
    // Filled again for each body, so that the zero below comes from this reply and is not left
    // over from the one before.
    PostReply(TodayFill, Reply(Fill("2026-12-16 9:00:00", "M1")).c_str());
    ASSERT_EQ(fills->getCount(), 1);
    PostReply(TodayFill, empty);
    EXPECT_EQ(fills->getCount(), 0) << empty;
  }
  EXPECT_TRUE(m_boxes.Take().empty());
}

// The dispatcher parses each body once for its handler: a body that is no
// reply, or a refusal, never reaches the list.
TEST_F(TradeListsTest, AFillsBodyThatIsNoReplyOrARefusalLeavesTheRows) {
  PostReply(TodayFill, Reply(Fill("2026-12-16 9:00:00", "M1")).c_str());
  auto *fills = AdapterOf<CDealsMcAdapter>(L"mclv_deal");
  ASSERT_EQ(fills->getCount(), 1);
  // Watched only after the first reply, so any change counted here would come from one of the bad
  // bodies.
  ChangeCounter *changes = Watch(L"mclv_deal");
  // A fill that reads whole, placed inside the bad bodies: if one of them were read anyway, M2
  // would show up in the list.
  const std::string elements = Fill("2026-12-16 9:01:00", "M2");
  // Four bodies are no reply and give the same time-out text: a lone brace, a body cut after 40
  // bytes, a bare array, and a "code" sent as text. The fifth is a well-formed refusal, and there
  // the back-end's own "msg" is shown.
  const struct {
    std::string body;
    std::wstring shown;
  } cases[] = {
      {"{", L"获取我的成交超时，请检查网络是否正常"},
      {Reply(elements).substr(0, 40), L"获取我的成交超时，请检查网络是否正常"},
      {"[" + elements + "]", L"获取我的成交超时，请检查网络是否正常"},
      {R"({"code":"0","data":[)" + elements + "]}", L"获取我的成交超时，请检查网络是否正常"},
      {R"({"code":1,"msg":"拒绝","data":[)" + elements + "]}", L"拒绝"},
  };
  for (const auto &c : cases) {
    PostReply(TodayFill, c.body.c_str());
    const std::vector<ShownMessageBox> boxes = m_boxes.Take();
    // Asserted rather than expected, because the next line indexes the first box.
    ASSERT_EQ(boxes.size(), 1u) << c.body;
    EXPECT_EQ(boxes[0].text, c.shown);
    EXPECT_EQ(fills->getCount(), 1) << c.body;
  }
  EXPECT_EQ(changes->changes, 0);
}

TEST_F(TradeListsTest, EachOrdersReplyFillsItsOwnListNewestFirst) {
  const std::pair<int, const wchar_t *> lists[] = {{TodayOrder, L"mclv_myorder"}, {TodayCancel, L"mclv_mycancelorder"}};
  for (const auto &[requestId, list] : lists) {
    SCOPED_TRACE(std::wstring(list));
    ChangeCounter *changes = Watch(list);
    // A row from before the reply; its id must be gone from the list afterwards.
    AdapterOf<COrdersMcAdapter>(list)->AddRow({OrderWithId(L"pushed")});
    PostReply(requestId, Reply(Order("2026-12-16 9:00:00", "A") + "," + Order("2026-12-16 9:05:00", "B")).c_str());
    // The reply sends A at 9:00 before B at 9:05, so the list has the two turned round.
    EXPECT_EQ(OrderIds(list), (std::vector<std::wstring>{L"B", L"A"}));
    // As with the fills, the counter was already registered when the row was added, and the whole
    // reply counts once.
    EXPECT_EQ(changes->changes, 1);
    PostReply(requestId, R"({"code":0,"msg":"","data":null})");
    EXPECT_TRUE(OrderIds(list).empty());
  }
  // Neither reply touched the other list's rows.
  EXPECT_EQ(OrderIds(L"mclv_myorder"), std::vector<std::wstring>{});
}

TEST_F(TradeListsTest, AReplyWhoseListIsMissingOrHoldsAnotherAdapterIsDropped) {
  // mclv_deal with an orders adapter: the fills reply leaves it alone.
  auto *stranger = new COrdersMcAdapter(nullptr);
  stranger->AddRow({OrderWithId(L"kept")});
  List(L"mclv_deal")->SetAdapter(stranger);
  // The list took its own reference in SetAdapter, so giving up the test's leaves the adapter
  // alive for the count below.
  stranger->Release();
  PostReply(TodayFill, Reply(Fill("2026-12-16 9:00:00", "M1")).c_str());
  // Still the one row added by hand: the handler checks the class of the adapter before it writes
  // rows into it.
  EXPECT_EQ(stranger->getCount(), 1);

  SMCListView *orders = List(L"mclv_myorder");
  // With the list destroyed, the reply has nowhere to go; it must neither crash nor be reported to
  // the user.
  ASSERT_TRUE(orders->GetParent()->DestroyChild(orders));
  PostReply(TodayOrder, Reply(Order("2026-12-16 9:00:00", "A")).c_str());
  EXPECT_TRUE(m_boxes.Take().empty());
}

TEST_F(TradeListsTest, APositionsReplyFillsBothListsAndAsksForTheRulesOfEachGroupedRow) {
  ChangeCounter *grouped = Watch(L"mclv_hold");
  ChangeCounter *detail = Watch(L"mclv_hold_detail");
  // P1 and P3 share contract 2501 and side 'B', so they fall into one grouped row. P2 differs by
  // side and P4 by contract, which makes three grouped rows out of four positions.
  PostReply(UserPosition, Reply(Position("P1", "2501", 'B', 2, 71000) + "," + Position("P2", "2501", 'S', 1, 71100) +
                                "," + Position("P3", "2501", 'B', 3, 71010) + "," +
                                Position("P4", "2503", 'B', 1, 72000))
                              .c_str());
  EXPECT_EQ(PositionList.size(), 4u);
  EXPECT_EQ(AdapterOf<CHoldsMcAdapter>(L"mclv_hold")->getCount(), 3);
  EXPECT_EQ(AdapterOf<CPositionDetailAdapter>(L"mclv_hold_detail")->getCount(), 4);
  EXPECT_EQ(grouped->changes, 1);
  EXPECT_EQ(detail->changes, 1);

  struct Asked {
    std::wstring contractNo;
    int side;
  };
  // The groups are asked for in the order in which they first appear, and P3 adds no request
  // because its group already exists.
  const Asked expected[] = {{L"2501", 'B'}, {L"2501", 'S'}, {L"2503", 'B'}};
  std::vector<PostedRequest> requests = m_requests.Take();
  // Has to stop the test on a mismatch, since the loop indexes `expected`, which has three
  // entries.
  ASSERT_EQ(requests.size(), 3u);
  for (size_t i = 0; i < requests.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(requests[i].requestId, StopWinLossQuery);
    EXPECT_EQ(requests[i].target, m_window->GetHwnd());
    auto *entity = dynamic_cast<CPLHttpEntity *>(requests[i].entity.get());
    ASSERT_NE(entity, nullptr);
    EXPECT_STREQ(entity->GetToken(), L"tok-1");
    EXPECT_STREQ(entity->GetExchangeNo(), L"SHFE");
    EXPECT_EQ(entity->GetCommodityType(), 'F');
    EXPECT_STREQ(entity->GetCommodityNo(), L"cu");
    EXPECT_EQ(entity->GetContractNo(), expected[i].contractNo);
    EXPECT_EQ(entity->GetMatchSide(), expected[i].side);
  }

  // An empty reply clears the shared PositionList as well as both adapters, and with no grouped
  // row left there are no rules to ask for.
  PostReply(UserPosition, R"({"code":0,"msg":"","data":[]})");
  EXPECT_TRUE(PositionList.empty());
  EXPECT_EQ(AdapterOf<CHoldsMcAdapter>(L"mclv_hold")->getCount(), 0);
  EXPECT_EQ(AdapterOf<CPositionDetailAdapter>(L"mclv_hold_detail")->getCount(), 0);
  EXPECT_TRUE(m_requests.Take().empty());
}

// The stop rules a refresh's positions ask for belong to the refresh: with
// the back-end answering only the positions, the whole refresh is reported
// once, as a service that could not be reached.
TEST_F(TradeListsTest, ARefreshWhoseStopRulesQueryFailsReportsOnce) {
  TradingBackEnd backEnd(m_window.get(), "NorvikTradeListsApp");
  ASSERT_TRUE(backEnd.Started());
  // One position makes one grouped row, so exactly one stop-rules query follows the six of the
  // refresh.
  backEnd.Script("/v1/order/user/position", Reply(Position("P1", "2501", 'B', 2, 71000)));
  for (const char *path : {"/v1/order/today/order", "/v1/order/today/cancel", "/v1/order/today/fill",
                           "/v1/fee/fund/query", "/v1/order/condition/qry", "/v1/order/query/stopWinLoss"})
    backEnd.Fail(path);
  m_window->FindChildByName(L"btn_refresh_jy")->FireCommand();
  // Seven replies: six from the refresh and one from the stop rules that the positions reply
  // triggers. Waiting for six only could read the boxes before the last failure is in.
  ASSERT_TRUE(backEnd.WaitForReplies(7)) << backEnd.Replies() << " replies";
  // Six of the seven requests failed, yet a single text is shown. The vector comparison also
  // rejects a second box with the same text.
  EXPECT_EQ(m_boxes.TakeTexts(), std::vector<std::wstring>{L"无法连接交易服务，请检查网络是否正常"});
}

TEST_F(TradeListsTest, AStopRulesReplyReachesThePositionsAdapter) {
  PostReply(UserPosition, Reply(Position("P1", "2501", 'B', 2, 71000)).c_str());
  // Drops the stop-rules request that the positions reply has just posted; this test supplies the
  // answer itself.
  m_requests.Take();
  ChangeCounter *grouped = Watch(L"mclv_hold");
  // The elements of "data" name no contract. Only "src" says which one they belong to, and its
  // codes 70 and 66 match the 'F' and 'B' of the position posted above.
  PostReply(StopWinLossQuery,
            R"({"code":0,"msg":"","src":{"ExchangeNo":"SHFE","CommodityType":70,"CommodityNo":"cu","ContractNo":"2501",)"
            R"("MatchSide":66},"data":[{"Id":1,"CreateAt":"2026-12-16 9:00:00","RealQty":2,"StopWin":72000.0,)"
            R"("StopLoss":0,"FloatLoss":0,"CloseType":1,"State":1}]})");
  const auto rules = AdapterOf<CHoldsMcAdapter>(L"mclv_hold")->GetStopSettingsOfContract(L"SHFE", 'F', L"cu", L"2501");
  ASSERT_EQ(rules.size(), 1u);
  EXPECT_EQ(rules[0].StopWin, 72000.0);
  // Watched after the positions were in, so this one change comes from the rules reply.
  EXPECT_EQ(grouped->changes, 1);
}

TEST_F(TradeListsTest, AChartEventOfAnotherClassOrWithoutAChartDoesNothing) {
  // The handlers accept any event object, so they have to find out its class themselves before
  // reading chart fields from it.
  SOUI::EventCmd other(nullptr);
  m_window->OnShowKl(&other);
  m_window->OnShowFs(&other);
  // The right class and a complete contract but a null sender, so the handler must check for the
  // chart before using it.
  EventKLView kl(nullptr);
  kl.m_exchangeNo = L"SHFE";
  kl.m_commodityNo = L"cu";
  kl.m_contractNo = kFixtureContract;
  m_window->OnShowKl(&kl);
  EventFSView fs(nullptr);
  m_window->OnShowFs(&fs);
  EXPECT_TRUE(m_boxes.Take().empty());
}

}  // namespace
