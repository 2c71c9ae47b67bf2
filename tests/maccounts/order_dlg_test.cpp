// The follower orders window: its account list, the queries of the chosen
// account every second against the CTP-protocol test front, and the three
// lists' order and cell texts; PriceDecimals on its own.
#include <gtest/gtest.h>
#include <soui/controls/STabCtrl.h>
#include <soui/render/color.h>

#include <memory>
#include <string>
#include <vector>

#include "Utils/Encoding.h"
#include "Window/MAccounts/FollowRowAdapters.h"
#include "Window/MAccounts/OrderDlg.h"
#include "Window/MAccounts/AccountRows.h"
#include "maccounts/follow_window_fixture.h"

namespace {

// A whole or zero tick gives no digits; 0.005 gives 3 although a double can't hold it exactly, so
// the count has to tolerate rounding.
TEST(PriceDecimalsTest, CountsTheTicksFractionDigits) {
  const std::vector<std::pair<double, int>> cases = {{1, 0}, {0, 0}, {10, 0}, {0.2, 1}, {2.5, 1}, {0.005, 3},
                                                     {0.01, 2}, {0.0001, 4}};
  for (const auto &[tick, decimals] : cases) EXPECT_EQ(PriceDecimals(tick), decimals) << tick;
}

// Local seconds of 2024-03-05 at `time` ("09:01:05"), as the rows carry them.
int64_t At(const char *time) { return FollowLocalTime("20240305", time); }

// Adds a front to the follow-window fixture. Tests about connections log a follower in on it;
// tests about sorting and cell texts build events themselves and pass them to Deliver, so the
// exact row values are known and no connection is needed.
class OrderDlgTest : public FollowWindowTest {
 protected:
  void SetUp() override {
    FollowWindowTest::SetUp();
    front.AddTwoMarkets();
  }

  std::unique_ptr<COrderDlg> Open() { return FollowWindowTest::Open<COrderDlg>(); }
  // Shows the page of `list` (0 positions, 1 orders, 2 fills) and returns it.
  static SOUI::SMCListView *Page(COrderDlg &dlg, const wchar_t *list, int page) {
    auto *view = SOUI::sobj_cast<SOUI::SMCListView>(dlg.FindChildByName(list));
    // The list doesn't know its tab, so the loop climbs its parents and selects the page in the
    // tab control that holds it.
    for (SOUI::SWindow *w = view; w != nullptr; w = w->GetParent())
      if (auto *tabs = SOUI::sobj_cast<SOUI::STabCtrl>(w)) tabs->SetCurSel(page);
    dlg.UpdateWindow();
    return view;
  }
  // Gives 0 when the row has no panel or the cell isn't found. The colours the tests expect have
  // alpha 0xFF, so 0 can't pass for one of them.
  static COLORREF CellColor(COrderDlg &dlg, SOUI::SMCListView *list, int row, const wchar_t *name) {
    dlg.UpdateWindow();
    SOUI::SItemPanel *panel = list->GetItemPanel(row);
    SOUI::SWindow *cell = panel != nullptr ? panel->FindChildByName(name) : nullptr;
    return cell != nullptr ? cell->GetTextColor() : 0;
  }
  // Fires `e` as a follower connection does and lets it arrive.
  void Deliver(SOUI::EventArgs *e) {
    // The event is fired before Release gives up the reference that came with `new`; released
    // first, it could be gone before it was queued. A test must not touch the event after Deliver.
    center.FireEventAsync(e);
    e->Release();
    SOUI::SMessageLoop::PumpMessages();
  }
  // Leaves average, tick, profit and margin at the row's defaults; a test sets those it checks.
  static CMPositionRow Position(const wchar_t *account, const wchar_t *contract, int direction, int quantity) {
    CMPositionRow row;
    row.account = account;
    row.contract = contract;
    row.direction = direction;
    row.quantity = quantity;
    return row;
  }
  // Starts as a buy to open of two hands; tests change single fields afterwards. A null time
  // leaves insertTime at 0.
  static CMOrderRow Order(const wchar_t *account, const char *time, double price, double tick, int status) {
    CMOrderRow row;
    row.account = account;
    row.contract = L"rb2305";
    row.direction = '0';
    row.offsetFlags = L"0";
    row.quantity = 2;
    row.price = price;
    row.priceTick = tick;
    row.status = status;
    row.orderSysId = L"OS1";
    row.insertTime = time != nullptr ? At(time) : 0;
    return row;
  }
  // Row by row, the texts of `cells` in `list`.
  static void ExpectCells(COrderDlg &dlg, SOUI::SMCListView *list, const std::vector<const wchar_t *> &cells,
                          const std::vector<std::vector<std::wstring>> &expected) {
    // A fatal assertion in a helper leaves only the helper: with a wrong row count no cell is
    // read, but the calling test goes on.
    ASSERT_EQ(Rows(list), static_cast<int>(expected.size()));
    for (size_t row = 0; row < expected.size(); ++row)
      for (size_t c = 0; c < cells.size(); ++c)
        EXPECT_EQ(Cell(dlg, list, static_cast<int>(row), cells[c]), expected[row][c]) << "row " << row << " " << c;
  }
  // Counts what has arrived so far without waiting, so a test must first wait for a request sent
  // later than those it counts.
  size_t Sent(int command) const { return front.Requests(command).size(); }

  FollowFront front;
};

TEST_F(OrderDlgTest, IsMadeHiddenOwnedAndListsTheStoredAccounts) {
  Store(L"S001", front.Port());
  Store(L"S002", front.Port());
  EXPECT_EQ(COrderDlg::GetInstance(), nullptr);
  // Constructed directly rather than through Open, so that the window's hidden state and its owner
  // can be checked before anything shows it.
  auto dlg = std::make_unique<COrderDlg>(owner.GetHwnd());
  EXPECT_EQ(COrderDlg::GetInstance(), dlg.get());
  EXPECT_FALSE(dlg->IsWindowVisible());
  EXPECT_EQ(dlg->GetOwnerHwnd(), owner.GetHwnd());
  // While the window exists, the centre has to know the four events that feed its lists; each id
  // is checked by itself so that a failure names it.
  for (int id : {int(EventPosition::EventID), int(EventOrder::EventID), int(EventTrade::EventID),
                 int(EventAccountST::EventID)})
    EXPECT_TRUE(center.isEventPresent(id)) << id;

  dlg->ShowWindow(SW_SHOW);
  auto *accounts = SOUI::sobj_cast<SOUI::SMCListView>(dlg->FindChildByName(L"mc_account"));
  ASSERT_EQ(Rows(accounts), 2);
  // The number column counts from 1, so row index 1 reads 2.
  EXPECT_EQ(Cell(*dlg, accounts, 1, L"txt_number"), L"2");
  EXPECT_EQ(Cell(*dlg, accounts, 1, L"txt_account"), L"S002");
  EXPECT_EQ(Cell(*dlg, accounts, 1, L"txt_nickname"), L"备注S002");
  EXPECT_TRUE(front.AllRequests().empty());

  // The accounts are only stored, not connected, so the row the picture needs is delivered by
  // hand.
  auto *positions = new EventPosition(nullptr);
  positions->m_rows = {Position(L"S001", L"rb2305", '2', 3)};
  positions->m_rows[0].openAverage = 3512.5;
  positions->m_rows[0].priceTick = 1;
  positions->m_rows[0].profit = 150;
  positions->m_rows[0].margin = 10537.5;
  Deliver(positions);
  ExpectLooksLikeReference(*dlg, "order_window");

  // Destroying the window has to clear the instance pointer, or later callers would reach a
  // deleted window.
  dlg.reset();
  EXPECT_EQ(COrderDlg::GetInstance(), nullptr);
}

// The account list shows each connection's state as it changes: a follower
// whose front went down reads 连接服务器失败 here as in the account window,
// not the 登陆成功 it had when the list was filled.
TEST_F(OrderDlgTest, TheAccountListFollowsTheConnectionsState) {
  // The follower logs in before the window opens, so the first text comes from filling the list
  // and only the second from a change of state.
  const CAccountRecord account = Store(L"S001", front.Port());
  Connect(account);
  ASSERT_TRUE(PumpUntil([&] { return AccountNodifyFind(account.m_id)->IsLoggedIn(); }));
  auto dlg = Open();
  auto *accounts = SOUI::sobj_cast<SOUI::SMCListView>(dlg->FindChildByName(L"mc_account"));
  ASSERT_TRUE(PumpUntil([&] { return Cell(*dlg, accounts, 0, L"txt_status") == L"登陆成功"; }));

  // Connections are indexed from 0, so the newest is the accepted count less one: with one
  // accepted, index 0. Nothing else connects after the follower, which makes it the follower's.
  front.peer().CloseConnection(front.peer().Accepted() - 1);
  EXPECT_TRUE(PumpUntil([&] { return Cell(*dlg, accounts, 0, L"txt_status") == L"连接服务器失败"; }))
      << "shows " << std::string(WideToUtf8(Cell(*dlg, accounts, 0, L"txt_status")));
}

// Counts the query rounds: one at the click and one at each of two ticks, three in all. After the
// choice is cleared the counts must stay there.
TEST_F(OrderDlgTest, TheChosenAccountIsAskedEverySecondUntilNoneIsChosen) {
  const CAccountRecord account = Store(L"S001", front.Port());
  Connect(account);
  // The follower's own start-up requests are let through and its login awaited first, since the
  // window's queries need a logged-in connection.
  ASSERT_TRUE(front.WaitRequests(kCtpReqQryInstrument, 2));
  ASSERT_TRUE(PumpUntil([&] { return AccountNodifyFind(account.m_id)->IsLoggedIn(); }));
  auto dlg = Open();
  KitDriver drive(dlg.get());
  auto *accounts = drive.Find<SOUI::SMCListView>(L"mc_account");
  SOUI::SMCListView *positions = Page(*dlg, L"mc_position", 0);
  // A row of another account is put in the list first; without it, the empty list after the click
  // would prove nothing.
  auto *stale = new EventPosition(nullptr);
  stale->m_rows = {Position(L"OLD", L"m2309", '2', 1)};
  Deliver(stale);
  ASSERT_EQ(Rows(positions), 1);

  // Choosing an account clears the old rows before any answer comes and sends the first round of
  // queries without waiting for a tick.
  ClickRow(drive, *dlg, accounts, 0);
  EXPECT_EQ(Rows(positions), 0);
  for (int query : {kCtpReqQryInvestorPosition, kCtpReqQryOrder, kCtpReqQryTrade})
    EXPECT_TRUE(front.WaitRequests(query, 1)) << query;

  // The answer fills the list.
  echoStruct::CThostFtdcInvestorPositionField answered;
  answered.set_investorid("S001");
  answered.set_instrumentid("rb2305");
  answered.set_posidirection('2');
  answered.set_position(2);
  // The answer goes out with request id 0, not an id read from the query, and still has to fill
  // the list.
  front.Send(kCtpRspQryInvestorPositionLast, 0, answered);
  ASSERT_TRUE(PumpUntil([&] { return Rows(positions) == 1; }));
  EXPECT_EQ(Cell(*dlg, positions, 0, L"txt_account"), L"S001");

  // One full period brings one tick, and with it the second round of all three queries.
  Elapse(COrderDlg::kRefreshMs);
  for (int query : {kCtpReqQryInvestorPosition, kCtpReqQryOrder, kCtpReqQryTrade})
    EXPECT_TRUE(front.WaitRequests(query, 2)) << query;
  Elapse(COrderDlg::kRefreshMs);
  EXPECT_TRUE(front.WaitRequests(kCtpReqQryTrade, 3));

  // None chosen: the lists empty at once, the refresh ends at its next tick.
  accounts->SetSel(-1, TRUE);
  // The first period holds the tick at which the refresh ends; the second would show a further
  // round if the timer were still running.
  Elapse(COrderDlg::kRefreshMs);
  Elapse(COrderDlg::kRefreshMs);
  // A query of our own reaches the front behind anything the window sent.
  AccountNodifyQueryTrades(account.m_id);
  // Three trade queries are the window's and the fourth is the test's own. Requests arrive in the
  // order they were sent, so once it is here the counts below are final.
  ASSERT_TRUE(front.WaitRequests(kCtpReqQryTrade, 4));
  EXPECT_EQ(Sent(kCtpReqQryInvestorPosition), 3u);
  EXPECT_EQ(Sent(kCtpReqQryOrder), 3u);
}

// The four rows separate the sort keys. A2 comes first although m2309 is below rb2305, so account
// outranks contract; among the A1 rows direction '3' precedes '2', and of the two '3' rows
// quantity 5 precedes 1.
TEST_F(OrderDlgTest, PositionsSortDescendingAndShowTheirFigures) {
  auto dlg = Open();
  auto *e = new EventPosition(nullptr);
  e->m_rows = {Position(L"A1", L"rb2305", '2', 1), Position(L"A2", L"m2309", '2', 1),
               Position(L"A1", L"rb2305", '3', 1), Position(L"A1", L"rb2305", '3', 5)};
  // The average shows two digits more than the tick has: 0.2 has one, so 3512.34567 reads
  // 3512.346. The rows without figures read 0.00.
  e->m_rows[0].openAverage = 3512.34567;
  e->m_rows[0].priceTick = 0.2;
  e->m_rows[0].profit = 0;
  e->m_rows[0].margin = 1234.5;
  e->m_rows[1].profit = -12.5;
  Deliver(e);
  SOUI::SMCListView *list = Page(*dlg, L"mc_position", 0);
  const std::vector<std::vector<std::wstring>> expected = {
      {L"1", L"A2", L"m2309", L"买入", L"0.00", L"1", L"-12.50", L"0.00"},
      {L"2", L"A1", L"rb2305", L"卖出", L"0.00", L"5", L"0.00", L"0.00"},
      {L"3", L"A1", L"rb2305", L"卖出", L"0.00", L"1", L"0.00", L"0.00"},
      {L"4", L"A1", L"rb2305", L"买入", L"3512.346", L"1", L"0.00", L"1234.50"},
  };
  ExpectCells(*dlg, list, {L"txt_number", L"txt_account", L"txt_contract", L"txt_side",
                            L"txt_price",  L"txt_qty",     L"txt_profit",   L"txt_margin"}, expected);
  // The loss of -12.50 is green. Row 3, whose profit is exactly 0, is red, so zero counts with the
  // gains.
  EXPECT_EQ(CellColor(*dlg, list, 0, L"txt_profit"), RGBA(0x56, 0x96, 0x3A, 0xFF));
  EXPECT_EQ(CellColor(*dlg, list, 3, L"txt_profit"), RGBA(0xFF, 0x20, 0x4A, 0xFF));
}

// The later order is delivered first, so the expected order can only come from sorting by time.
// Prices here take just the tick's digits: 12.345 at tick 0.005, 3500 at tick 1.
TEST_F(OrderDlgTest, OrdersListEarliestFirstWithTheirTexts) {
  auto dlg = Open();
  auto *e = new EventOrder(nullptr);
  e->m_rows = {Order(L"A1", "09:01:05", 3500, 1, '3'), Order(L"A1", "09:00:30", 12.345, 0.005, '0')};
  e->m_rows[0].direction = '1';
  e->m_rows[0].offsetFlags = L"1";
  Deliver(e);
  SOUI::SMCListView *list = Page(*dlg, L"mc_order", 1);
  const std::vector<std::vector<std::wstring>> expected = {
      {L"1", L"买入", L"开仓", L"12.345", L"2", L"全部成交", L"OS1", L"2024-03-05 09:00:30"},
      {L"2", L"卖出", L"平仓", L"3500", L"2", L"排队中", L"OS1", L"2024-03-05 09:01:05"},
  };
  ExpectCells(*dlg, list, {L"txt_number", L"txt_side", L"txt_offsetflag", L"txt_price",
                            L"txt_qty",    L"txt_status", L"txt_orderid",  L"txt_time"}, expected);
}

TEST_F(OrderDlgTest, OrderStatusAndUnknownCodesTable) {
  auto dlg = Open();
  struct Case {
    int status;
    const wchar_t *text;
  };
  // Codes '1' and '2' share one text, and a code outside the table, here 'x', shows an empty cell.
  const std::vector<Case> cases = {{'0', L"全部成交"}, {'1', L"部分成交"}, {'2', L"部分成交"}, {'3', L"排队中"},
                                   {'4', L"已提交"},   {'5', L"撤单"},     {'a', L"未知"},     {'b', L"尚未触发"},
                                   {'c', L"已触发"},   {'x', L""}};
  auto *e = new EventOrder(nullptr);
  for (size_t i = 0; i < cases.size(); ++i) {
    char time[32];  // room for any size_t, or GCC warns of truncation
    // The index becomes the seconds, 09:00:00 for the first case and 09:00:08 for the ninth, so
    // sorting by time keeps the table's order. More than 60 cases would not make valid times.
    std::snprintf(time, sizeof(time), "09:00:%02zu", i);
    e->m_rows.push_back(Order(L"A1", time, 1, 1, cases[i].status));
  }
  // The last row, which already has the unknown status, also gets a direction and an offset
  // without a text, so that one row covers the blank cells.
  e->m_rows.back().direction = 'x';
  e->m_rows.back().offsetFlags = L"";
  e->m_rows.back().insertTime = 0;  // a time that could not be built
  Deliver(e);
  SOUI::SMCListView *list = Page(*dlg, L"mc_order", 1);
  ASSERT_EQ(Rows(list), static_cast<int>(cases.size()));
  // The row of time 0 sorts first; the others keep their order behind it.
  EXPECT_EQ(Cell(*dlg, list, 0, L"txt_status"), L"");
  // Time 0 has to read as blank, not as a date in 1970.
  EXPECT_EQ(Cell(*dlg, list, 0, L"txt_time"), L"");
  EXPECT_EQ(Cell(*dlg, list, 0, L"txt_side"), L"");
  EXPECT_EQ(Cell(*dlg, list, 0, L"txt_offsetflag"), L"");
  // Row 0 is the last case, moved to the front by its time, so case i is found at row i + 1 and
  // the loop stops before the last case.
  for (size_t i = 0; i + 1 < cases.size(); ++i)
    EXPECT_EQ(Cell(*dlg, list, static_cast<int>(i) + 1, L"txt_status"), cases[i].text) << i;
}

TEST_F(OrderDlgTest, FillsListEarliestFirstWithTheirTexts) {
  auto dlg = Open();
  auto *e = new EventTrade(nullptr);
  for (const char *time : {"10:15:00", "09:30:00"}) {
    CMTradeRow row;
    row.account = L"A1";
    row.contract = L"m2309";
    // The time starting with '1' is 10:15:00 and gets T2. Ids thus follow the times, while the
    // rows are delivered the other way round.
    row.tradeId = time[0] == '1' ? L"T2" : L"T1";
    row.orderSysId = L"OS7";
    row.direction = '1';
    row.offsetFlag = L"1";
    row.quantity = 4;
    row.price = 3012.005;
    row.priceTick = 0.005;
    row.tradeTime = At(time);
    e->m_rows.push_back(row);
  }
  // This is the 10:15:00 fill, which sorting moves to row 1: its price at tick 1 shows no
  // decimals, while the other keeps the three of 0.005.
  e->m_rows[0].price = 3100;
  e->m_rows[0].priceTick = 1;
  Deliver(e);
  SOUI::SMCListView *list = Page(*dlg, L"mc_trade", 2);
  const std::vector<std::vector<std::wstring>> expected = {
      {L"T1", L"OS7", L"卖出", L"平仓", L"3012.005", L"4", L"2024-03-05 09:30:00"},
      {L"T2", L"OS7", L"卖出", L"平仓", L"3100", L"4", L"2024-03-05 10:15:00"},
  };
  ExpectCells(*dlg, list, {L"txt_tradeid", L"txt_orderid", L"txt_side", L"txt_offsetflag",
                            L"txt_price",   L"txt_qty",     L"txt_time"}, expected);
}

// Two accounts answer in turn with two orders each. The second answer replaces the first, so two
// rows of B2 remain, not four rows of both.
TEST_F(OrderDlgTest, EachListShowsTheLastAnswerOfAnyFollower) {
  auto dlg = Open();
  for (const wchar_t *account : {L"A1", L"B2"}) {
    auto *e = new EventOrder(nullptr);
    e->m_rows = {Order(account, "09:00:00", 1, 1, '3'), Order(account, "09:00:01", 1, 1, '3')};
    Deliver(e);
  }
  SOUI::SMCListView *list = Page(*dlg, L"mc_order", 1);
  ASSERT_EQ(Rows(list), 2);
  EXPECT_EQ(Cell(*dlg, list, 0, L"txt_account"), L"B2");
  EXPECT_EQ(Cell(*dlg, list, 1, L"txt_account"), L"B2");
}

// Each page's columns fit the window at its own size: no sideways bar,
// neither empty nor with more rows than the page shows (its upright bar
// then takes its width from the columns' room).
TEST_F(OrderDlgTest, EachPageFitsItsColumnsWithoutASidewaysBar) {
  auto dlg = Open();
  struct Case {
    const wchar_t *list;
    int page;
  };
  for (const Case &c : {Case{L"mc_position", 0}, Case{L"mc_order", 1}, Case{L"mc_trade", 2}}) {
    SCOPED_TRACE(WideToAnsi(c.list));
    SOUI::SMCListView *list = Page(*dlg, c.list, c.page);
    EXPECT_FALSE(list->HasScrollBar(FALSE)) << "empty";
  }
  // Must be more rows than a page can show; the check for an upright bar below fails if a taller
  // window ever makes 40 too few.
  constexpr int kRows = 40;
  auto *positions = new EventPosition(nullptr);
  auto *orders = new EventOrder(nullptr);
  auto *fills = new EventTrade(nullptr);
  for (int i = 0; i < kRows; ++i) {
    positions->m_rows.push_back(Position(L"A1", L"rb2305", '2', i + 1));
    orders->m_rows.push_back(Order(L"A1", "09:00:00", 3500, 1, '3'));
    CMTradeRow fill;
    fill.account = L"A1";
    fill.contract = L"rb2305";
    fill.tradeTime = At("09:00:00");
    fills->m_rows.push_back(fill);
  }
  // All three lists are filled before their pages are visited again, so a list has to take its
  // rows while another page is in front.
  Deliver(positions);
  Deliver(orders);
  Deliver(fills);
  for (const Case &c : {Case{L"mc_position", 0}, Case{L"mc_order", 1}, Case{L"mc_trade", 2}}) {
    SCOPED_TRACE(WideToAnsi(c.list));
    SOUI::SMCListView *list = Page(*dlg, c.list, c.page);
    ASSERT_EQ(Rows(list), kRows);
    // TRUE asks for the upright bar and FALSE for the sideways one. The upright bar has to be
    // there, or the second check would only repeat the empty case.
    EXPECT_TRUE(list->HasScrollBar(TRUE));
    EXPECT_FALSE(list->HasScrollBar(FALSE)) << "full";
  }
}

}  // namespace
