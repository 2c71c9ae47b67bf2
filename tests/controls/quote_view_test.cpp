// The quote view off screen: creation, the board of an exchange, the
// exchange tabs and their buttons, selection, double click and putting a
// contract on the board and the chart.
#include "quote_view_fixture.h"

#include "Window/Adapter/KlineListMcAdapter.h"
#include "soui/controls/SButtonCtrls.h"
#include "soui/controls/SPanel.h"
#include "support/host_picture.h"
#include "support/scratch_database.h"

namespace {

using SOUI::SWindow;
using Log = std::vector<std::wstring>;

// Drives a real quote view in an off-screen host and checks it from three sides: the rows on the
// board, the tabs in the exchange strip and the events the host has logged. The helpers find tabs
// and row positions in the live window tree, so they stay right after a rebuild or refill. Taking
// the log also empties it, so tests drain it after their set-up steps to judge the next action
// alone. Row numbers used throughout refer to the SHFE board, where row 0 is a main-contract alias
// and row 3 is cu2101.
class QuoteViewTest : public QuoteViewFixture {
 protected:
  SOUI::SScrollView *Strip() const { return Find<SOUI::SScrollView>(L"scr_exchange"); }
  std::vector<SWindow *> Tabs() const {
    std::vector<SWindow *> tabs;
    // Sibling order is the order in which the tabs were created, which is what the order test
    // relies on.
    for (SWindow *w = Strip()->GetWindow(SOUI::GSW_FIRSTCHILD); w != nullptr; w = w->GetWindow(SOUI::GSW_NEXTSIBLING))
      tabs.push_back(w);
    return tabs;
  }
  // Depth 1 keeps the search to the strip's own children, the tabs, and out of their contents.
  SWindow *Tab(const wchar_t *exchange) const { return Strip()->FindChildByName(exchange, 1); }
  // The centre of board row `row`.
  SOUI::CPoint RowPoint(int row) const { return Board()->GetItemRect(row).CenterPoint(); }
};

TEST_F(QuoteViewTest, CreationDeclaresTheEventsAndGivesBothListsTheirAdapters) {
  for (DWORD id : {10000009u, 10000010u, 10000003u, 10000004u, 10000005u, 10000008u, 10000012u, 10000013u, 10000025u})
    EXPECT_TRUE(m_view->GetEventSet()->isEventPresent(id)) << id;
  EXPECT_NE(BoardRows(), nullptr);
  auto *klineList = Find<SOUI::SMCListView>(L"mclv_kllist");
  ASSERT_NE(klineList, nullptr);
  // The cast gives null both for a missing adapter and for one of another type, so one check
  // covers both.
  EXPECT_NE(dynamic_cast<CKlineListMcAdapter *>(klineList->GetMcAdapter()), nullptr);
  EXPECT_EQ(m_view->GetViewTab(), 0);
}

TEST_F(QuoteViewTest, TabsFollowTheExchangeOrderAndTheFirstIsCheckedAndFilled) {
  const std::vector<SWindow *> tabs = Tabs();
  ASSERT_EQ(tabs.size(), 3u);
  const wchar_t *const names[] = {L"SHFE", L"DCE", L"CZCE"};  // DCE and CZCE share order number 5
  const wchar_t *const texts[] = {L"上期所", L"大商所", L"郑商所"};
  const SOUI::CRect strip = Strip()->GetClientRect();
  for (size_t i = 0; i < tabs.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(tabs[i]->IsClass(L"radio2"));
    EXPECT_EQ(std::wstring(tabs[i]->GetName()), names[i]);
    // The user data counts from 1: SHFE carries 1, DCE 2 and CZCE 3.
    EXPECT_EQ(tabs[i]->GetUserData(), static_cast<ULONG_PTR>(i + 1));
    const SOUI::CRect rc = tabs[i]->GetWindowRect();
    EXPECT_EQ(rc.Width(), 102);
    EXPECT_EQ(rc.Height(), 21);
    // Tabs stand edge to edge: with 102 pixels each, the third starts 204 pixels into the strip.
    EXPECT_EQ(rc.left, strip.left + 102 * static_cast<int>(i));
    EXPECT_EQ(rc.top, strip.top + 2);
    SWindow *text = tabs[i]->GetWindow(SOUI::GSW_FIRSTCHILD);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetWindowText().str(), texts[i]);
    // Exactly one tab, the first, may be checked after creation.
    EXPECT_EQ(tabs[i]->IsChecked() != FALSE, i == 0);
  }
  EXPECT_EQ(BoardNames(), (std::vector<std::wstring>{L"螺纹主", L"螺纹2105", L"螺纹2110", L"沪铜2101", L"沪铜2103"}));

  // A rebuild drops the old tabs.
  MarketTree.erase(L"DCE");
  // The tabs do not follow the tree by themselves here; the rebuild reads it again, and CZCE moves
  // up to index 1.
  m_view->BuildExchangeTabs();
  ASSERT_EQ(Tabs().size(), 2u);
  EXPECT_EQ(std::wstring(Tabs()[1]->GetName()), L"CZCE");
}

TEST_F(QuoteViewTest, ATabClickFillsItsExchangeReturnsToTheBoardAndResetsThePeriodButtons) {
  // Leave the board page first, otherwise the return to tab 0 below would prove nothing.
  m_view->ShowView(SOUI::SQuoteView::kModeTimeShare);
  ASSERT_EQ(m_view->GetViewTab(), 1);
  m_host->Take();
  m_drive->Click(L"DCE");
  EXPECT_EQ(BoardNames(), (std::vector<std::wstring>{L"豆粕2109"}));
  EXPECT_EQ(m_view->GetViewTab(), 0);
  // The whole log is compared, so this also shows that filling by a tab click announces no
  // selected contract.
  EXPECT_EQ(m_host->Take(), (Log{L"on_kperiod_reset"}));
  EXPECT_TRUE(Tab(L"DCE")->IsChecked());
  EXPECT_FALSE(Tab(L"SHFE")->IsChecked());
}

TEST_F(QuoteViewTest, ExchangeButtonsScrollTheTabsByOneTab) {
  // Twelve exchanges in the tree (1,224 pixels of tabs for a 960-pixel
  // strip), ten in the database: the right button counts the database's.
  for (int i = 0; i < 9; ++i) {
    const std::wstring no = L"X" + std::to_wstring(i);
    AddTreeExchange(no.c_str(), L"交易所", 0, 10 + i);
  }
  ScratchDatabase db;
  ASSERT_TRUE(db.Opened());
  // These names match no tab on purpose: the count of ten records is all that the scroll limit
  // takes from them.
  for (int i = 0; i < 10; ++i) {
    CExchangeRecord record;
    record.m_id = i + 1;
    record.m_exchangeNo = L"E" + std::to_wstring(i);
    ASSERT_TRUE(DBInsertExchange(record));
  }
  // The fixture's tabs predate the added exchanges, so they are rebuilt and laid out before any
  // scrolling.
  m_view->BuildExchangeTabs();
  Settle();
  // The scroll figures below hold for this strip width alone.
  ASSERT_EQ(Strip()->GetClientRect().Width(), 960);

  m_drive->Click(L"btn_exchange_left");
  EXPECT_EQ(Strip()->GetViewOrigin().x, 0);
  // 10 x 102 - 0 >= 960 moves; 10 x 102 - 102 < 960 stops.
  for (int expected : {102, 102, 102}) {
    // The second click tells the two counts apart: with the tree's twelve, 1224 - 102 = 1122 would
    // still reach 960 and the strip would move on to 204.
    m_drive->Click(L"btn_exchange_right");
    EXPECT_EQ(Strip()->GetViewOrigin().x, expected);
  }
  m_drive->Click(L"btn_exchange_left");
  EXPECT_EQ(Strip()->GetViewOrigin().x, 0);
  Strip()->SetViewOrigin(SOUI::CPoint(101, 0));
  // An origin of 101 is less than one whole tab, so the left button leaves it alone instead of
  // going back to 0.
  m_drive->Click(L"btn_exchange_left");
  EXPECT_EQ(Strip()->GetViewOrigin().x, 101);
}

TEST_F(QuoteViewTest, FillingAnExchangeClearsTheSelectionQuietlyAndSelectsTheCodesRow) {
  // TRUE makes the selection announce itself; later tests pass FALSE to select without an event.
  Board()->SetSel(3, TRUE);
  EXPECT_EQ(m_host->Take(), (Log{L"on_view_select_change cu2101"}));
  m_view->FillExchange(L"SHFE", L"");
  EXPECT_EQ(Board()->GetSel(), -1);
  EXPECT_TRUE(m_host->Take().empty());

  struct {
    const wchar_t *code;
    int row;
    const wchar_t *fired;
  } const cases[] = {
      {L"CU2103", 4, L"on_view_select_change cu2103"},  // ignoring case
      {L"rb2110", 0, L"on_view_select_change rb2110"},  // a main contract lands on its alias row
      {L"zz9999", 0, L"on_view_select_change rb2110"},  // not on the board: row 0
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::wstring(c.code).size());
    // The last two cases both end on row 0, yet each logs an event, because a refill drops the old
    // selection before choosing a row.
    m_view->FillExchange(L"SHFE", c.code);
    EXPECT_EQ(Board()->GetSel(), c.row);
    EXPECT_EQ(m_host->Take(), (Log{c.fired}));
    // The prefix "on_view_select_change " is 22 characters long, so the rest is the contract code.
    EXPECT_EQ(m_view->GetContractInfo().m_contractCode.str(), std::wstring(c.fired).substr(22));
  }

  // With no rows there is no fallback to row 0, so neither a selection nor an event follows.
  m_view->FillExchange(L"NOPE", L"rb2105");
  EXPECT_TRUE(BoardNames().empty());
  EXPECT_TRUE(m_host->Take().empty());
}

TEST_F(QuoteViewTest, AClickedRowBecomesTheCurrentContract) {
  m_drive->ClickAt(RowPoint(1));
  EXPECT_EQ(Board()->GetSel(), 1);
  EXPECT_EQ(m_host->Take(), (Log{L"on_view_select_change rb2105"}));
  EXPECT_EQ(m_view->GetContractInfo().m_contractName.str(), L"螺纹2105");
}

TEST_F(QuoteViewTest, ADoubleClickedRowOpensItsTimeSharingChart) {
  const SOUI::CPoint pt = RowPoint(3);
  // The first click of the pair selects the row, and the double click then opens the selected
  // contract.
  m_drive->DoubleClickAt(pt.x, pt.y);
  EXPECT_EQ(m_view->GetViewTab(), 1);
  EXPECT_EQ(m_view->GetChartTab(), 0);
  EXPECT_EQ(Fs()->GetContractInfo().m_contractCode.str(), L"cu2101");
  EXPECT_EQ(SidePanel()->GetContractInfo().m_contractCode.str(), L"cu2101");
  EXPECT_EQ(Title(), L"沪铜2101(cu2101)");
  EXPECT_EQ(m_host->Take(), (Log{L"on_view_select_change cu2101"}));  // the click's selection only
}

// The board was refilled between the click and the double click: no row is
// selected, and the double click opens nothing.
TEST_F(QuoteViewTest, ADoubleClickWithNoRowSelectedOpensNothing) {
  const SOUI::CPoint pt = RowPoint(3);
  m_drive->ClickAt(pt);
  m_view->FillExchange(L"SHFE", L"");
  ASSERT_EQ(Board()->GetSel(), -1);
  m_host->Take();
  const std::wstring title = Title();
  // The message is posted raw because DoubleClickAt would begin with a click and select the row
  // again.
  m_drive->Post(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
  m_drive->Post(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
  EXPECT_EQ(m_view->GetViewTab(), 0);
  EXPECT_TRUE(Fs()->GetContractInfo().m_contractCode.IsEmpty());
  EXPECT_TRUE(SidePanel()->GetContractInfo().m_contractCode.IsEmpty());
  EXPECT_EQ(Title(), title);
  EXPECT_TRUE(m_host->Take().empty());

  // The same double click on a selected row opens it.
  Board()->SetSel(3, FALSE);
  m_drive->Post(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
  EXPECT_EQ(m_view->GetViewTab(), 1);
  EXPECT_EQ(Fs()->GetContractInfo().m_contractCode.str(), L"cu2101");
}

TEST_F(QuoteViewTest, SelectContractPutsTheContractOnTheBoardAndOnTheChartShown) {
  // A null contract is ignored and logs nothing.
  m_view->SelectContract(nullptr);
  EXPECT_TRUE(m_host->Take().empty());

  // The board page: the board and the current contract only.
  m_view->SelectContract(ContractOf(L"DCE", L"m", L"2109"));
  EXPECT_TRUE(Tab(L"DCE")->IsChecked());
  EXPECT_EQ(BoardNames(), (std::vector<std::wstring>{L"豆粕2109"}));
  EXPECT_EQ(m_host->Take(), (Log{L"on_view_select_change m2109"}));
  // The chart stays empty, since a selection made on the board page does not load it.
  EXPECT_EQ(Fs()->GetContractInfo().m_contractCode.str(), L"");
  EXPECT_EQ(Title(), L"");

  // The time-sharing page.
  m_view->ShowView(SOUI::SQuoteView::kModeTimeShare);
  m_host->Take();
  m_view->SelectContract(ContractOf(L"SHFE", L"cu", L"2103"));
  EXPECT_TRUE(Tab(L"SHFE")->IsChecked());
  EXPECT_EQ(Fs()->GetContractInfo().m_contractCode.str(), L"cu2103");
  EXPECT_EQ(SidePanel()->GetContractInfo().m_contractCode.str(), L"cu2103");
  EXPECT_EQ(Title(), L"沪铜2103(cu2103)");
  // With a chart page showing, the same contract is announced twice, against once on the board
  // page.
  EXPECT_EQ(m_host->Take(), (Log{L"on_view_select_change cu2103", L"on_view_select_change cu2103"}));

  // The K-line page, in the main window's current period.
  CurrentKlinePeriod = 13;
  CurrentPeriodCount = 3;
  m_view->SetChartTab(1);
  m_view->SelectContract(ContractOf(L"SHFE", L"rb", L"2105"));
  EXPECT_EQ(Kl()->GetContractInfo().m_contractCode.str(), L"rb2105");
  EXPECT_EQ(Kl()->GetPeriod(), 13);
  EXPECT_EQ(SidePanel()->GetContractInfo().m_contractCode.str(), L"rb2105");
  // The 3 in the title comes from CurrentPeriodCount, set above.
  EXPECT_EQ(Title(), L"螺纹2105(rb2105)<3天>");
  EXPECT_EQ(m_host->Take(), (Log{L"on_view_select_change rb2105", L"on_view_select_change rb2105"}));

  // The empty page and the K-line data list: nothing more.
  for (int page : {2, 3}) {
    SCOPED_TRACE(page);
    m_view->SetChartTab(page);
    // cu2101 differs from what either chart holds, so an unwanted update of one would show in the
    // checks below.
    m_view->SelectContract(ContractOf(L"SHFE", L"cu", L"2101"));
    EXPECT_EQ(Kl()->GetContractInfo().m_contractCode.str(), L"rb2105");
    EXPECT_EQ(Fs()->GetContractInfo().m_contractCode.str(), L"cu2103");
    EXPECT_EQ(Title(), L"螺纹2105(rb2105)<3天>");
    EXPECT_EQ(m_host->Take(), (Log{L"on_view_select_change cu2101"}));
  }
}

// The board of SHFE over the exchange tabs; NORVIK_RENEW_PICTURES=1 renews
// the reference.
TEST_F(QuoteViewTest, TheBoardLooksLikeItsReference) {
  // A fixed size keeps the painted picture comparable with the stored one.
  m_host->MoveWindow(0, 0, 640, 240);
  // Row 1 is selected so that the reference also covers the look of a selected row.
  Board()->SetSel(1, FALSE);
  ExpectHostLooksLike(*m_host, m_app->GetRenderFactory(), std::string(QUOTE_VIEW_FIXTURES) + "/quote_view_board.png");
}

}  // namespace
