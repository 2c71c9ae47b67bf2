// The page commands of the tool bar on the active quote view: time-sharing
// chart, home, back, the K-line zoom, and the reset of the period buttons.
#include "Common/AppEvents.h"
#include "Common/MarketModel.h"
#include "Utils/HttpEntity.h"
#include "Utils/HttpRequestId.h"
#include "Window/AnyPeriodDlg.h"
#include "Window/IdxDlg.h"
#include "chart/ActiveQuoteView.h"
#include "chart/CurrentPeriod.h"
#include "chart/QuoteView.h"
#include "controls/FSViewWnd.h"
#include "controls/KlView.h"
#include "controls/KlViewItemLocator.h"
#include "controls/KlViewWnd.h"
#include "soui/controls/STabCtrl.h"

#include "support/main_window_fixture.h"

#include <soui/controls/SListView.h>

#include <string>
#include <vector>

namespace {

// Every test starts from an open main window. The two pointers are borrowed from it: m_view is
// taken from the global ActiveQuoteView, which can only be read after OpenMainWindow, and m_board
// is looked up inside that view.
class ViewCommandsTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    OpenMainWindow();
    ASSERT_NE(ActiveQuoteView, nullptr);
    m_view = ActiveQuoteView;
    m_board = m_view->FindChildByName2<SOUI::SMCListView>(L"mclv_quotation");
    ASSERT_NE(m_board, nullptr);
  }
  // Selects the fixture's contract on the board, as a click would.
  void SelectFixtureRow() {
    // Row 0 has to be the fixture's contract. The assert confirms that the selection travelled
    // from the list to the view's contract info, which is what makes a contract count as chosen
    // for the commands pressed afterwards.
    m_board->SetSel(0, TRUE);
    ASSERT_EQ(m_view->GetContractInfo().m_contractNo, SOUI::SStringW(kFixtureContract));
  }
  void Click(const wchar_t *name) { KitDriver(m_window.get()).Click(name); }
  bool Checked(const wchar_t *name) { return Find(name)->IsChecked() != FALSE; }

  SOUI::SQuoteView *m_view = nullptr;
  SOUI::SMCListView *m_board = nullptr;
};

TEST_F(ViewCommandsTest, TimeSharingCommandShowsTheSelectedContractAndResetsThePeriods) {
  // Without a selected row nothing changes.
  Click(L"btn_fsview");
  // Taking the texts also empties the recorder; the check after the second press, that no box was
  // shown, relies on it.
  EXPECT_EQ(m_boxes.TakeTexts(), std::vector<std::wstring>{L"请选择一个合约"});
  EXPECT_EQ(m_view->GetViewTab(), 0);

  SelectFixtureRow();
  // One toolbar button and one hidden radio are checked by hand, without running their commands,
  // so both groups hold a stale mark for the time-sharing command to clear.
  Find(L"btn_k_5")->SetCheck(TRUE);
  Find(L"rdo_kl_5")->SetCheck(TRUE);
  Click(L"btn_fsview");
  EXPECT_TRUE(m_boxes.Take().empty());
  // View tab 1 is the chart side and chart tab 0 its time-sharing page; view tab 0 is the board.
  EXPECT_EQ(m_view->GetViewTab(), 1);
  EXPECT_EQ(m_view->GetChartTab(), 0);
  const CContractInfo &shown = m_view->GetContractInfo();
  EXPECT_EQ(SOUI::SStringW(Find(L"txt_contractdesc")->GetWindowText()),
            shown.m_contractName + L"(" + shown.m_contractCode + L")");
  auto *fs = m_view->FindChildByName2<SOUI::SFSViewWnd>(L"spr_fsview");
  EXPECT_EQ(fs->GetContractInfo().m_contractNo, SOUI::SStringW(kFixtureContract));
  EXPECT_FALSE(Checked(L"rdo_kl_5"));
  EXPECT_FALSE(Checked(L"btn_k_5"));  // the reset the command fires
}

TEST_F(ViewCommandsTest, HomeShowsTheBoardAndUnchecksEveryPeriodButton) {
  SelectFixtureRow();
  // Leaves the board first, so that view tab 0 after the press is a real change and not the state
  // the window opened in.
  m_view->ShowView(SOUI::SQuoteView::kModeKline);
  for (const wchar_t *name : {L"btn_k_day", L"btn_k_anymin", L"rdo_kl_day"}) Find(name)->SetCheck(TRUE);
  Click(L"btn_home");
  EXPECT_EQ(m_view->GetViewTab(), 0);
  for (const wchar_t *name : {L"btn_k_day", L"btn_k_anymin", L"rdo_kl_day"}) EXPECT_FALSE(Checked(name)) << name;
}

TEST_F(ViewCommandsTest, PeriodResetFromAQuoteViewUnchecksThePeriodButtons) {
  Find(L"btn_k_week")->SetCheck(TRUE);
  // Fired on the view itself with no button pressed, so the week button can only lose its mark
  // through the window's handling of the event.
  EventKPeriodReset reset(m_view);
  m_view->FireEvent(reset);
  EXPECT_FALSE(Checked(L"btn_k_week"));
}

TEST_F(ViewCommandsTest, BackStepsOnePageBack) {
  SelectFixtureRow();
  struct Case {
    int viewTab;   // -1: the board
    int chartTab;  // the page shown
    int viewTabAfter;
    int chartTabAfter;
  };
  const Case cases[] = {
      {0, 0, 0, 0},  // the board: nothing
      {1, 0, 0, 0},  // time-sharing chart: the board
      {1, 1, 1, 0},  // K-line chart: the time-sharing chart
      {1, 3, 1, 1},  // K-line data list: the K-line chart
      {1, 2, 1, 2},  // time-sharing list: nothing
  };
  for (const Case &c : cases) {
    // A chart row is reached in two steps: the time-sharing page opens the chart side, then
    // SetChartTab moves on to the page wanted. For {1, 3, 1, 1} that is the data list, and one
    // press of back must leave view tab 1 on chart tab 1.
    m_view->ShowView(c.viewTab == 0 ? SOUI::SQuoteView::kModeBoard : SOUI::SQuoteView::kModeTimeShare);
    if (c.viewTab == 1) m_view->SetChartTab(c.chartTab);
    ASSERT_EQ(m_view->GetChartTab(), c.chartTab);
    Find(L"rdo_kl_30")->SetCheck(TRUE);
    Click(L"btn_back");
    EXPECT_EQ(m_view->GetViewTab(), c.viewTabAfter) << c.chartTab;
    // The chart tab is compared only where a chart page should be left showing; once back leads to
    // the board, the page behind it is not pinned down.
    if (c.viewTabAfter == 1) {
      EXPECT_EQ(m_view->GetChartTab(), c.chartTabAfter) << c.chartTab;
    }
    // Holds in every row, including the two where back moves nowhere: the press clears the radio
    // even when the page stays.
    EXPECT_FALSE(Checked(L"rdo_kl_30"));
  }
}

TEST_F(ViewCommandsTest, ZoomWidensAndNarrowsTheShownKlineChartByTwentyPixels) {
  SelectFixtureRow();
  m_view->ShowView(SOUI::SQuoteView::kModeKline);
  auto *kl = m_view->FindChildByName2<SOUI::SKlViewWnd>(L"spr_klview");
  SOUI::SKlViewItemLocator *locator = kl->GetKlView()->GetItemLocator();
  ASSERT_NE(locator, nullptr);
  // The starting scale is read and not assumed. From a scale s, one press of enlarge gives s + 20
  // and two of narrow give s - 20, so the result ends below the start and cannot be mistaken for a
  // mere undo.
  const int scale = locator->GetScale();
  Click(L"btn_enlarge");
  EXPECT_EQ(locator->GetScale(), scale + 20);
  Click(L"btn_narrow");
  Click(L"btn_narrow");
  EXPECT_EQ(locator->GetScale(), scale - 20);
  // Not on the K-line chart: nothing.
  m_view->SetChartTab(0);
  // The scale must still be s - 20 after this press, because the time-sharing page is now the one
  // shown.
  Click(L"btn_enlarge");
  EXPECT_EQ(locator->GetScale(), scale - 20);
}

}  // namespace

namespace {

// The period commands, answering the N-day and N-minute dialogs with
// m_typedCount (0: cancelled).
class PeriodCommandsTest : public ViewCommandsTest {
 protected:
  // The current period and count live outside the window and would carry over from one test to the
  // next, so they are set to 0 here and again in TearDown.
  void SetUp() override {
    ViewCommandsTest::SetUp();
    CurrentKlinePeriod = 0;
    CurrentPeriodCount = 0;
    // Plays the user at every dialog. The hook reads m_typedCount when a dialog opens, so a test
    // may change the answer between two presses. Dialogs of another type are cancelled and not
    // counted.
    m_boxes.AnswerDialogs([this](SOUI::SHostDialog *dialog) {
      auto *period = dynamic_cast<CAnyPeriodDlg *>(dialog);
      if (period == nullptr) return IDCANCEL;
      ++m_dialogsShown;
      if (m_typedCount == 0) return IDCANCEL;
      // The number has to be in the edit before the OK command is fired, so that the dialog's own
      // handling of OK finds it there.
      period->FindChildByName(L"edt_number")->SetWindowText(std::to_wstring(m_typedCount).c_str());
      period->FindChildByID(IDOK)->FireCommand();  // "确认"
      return IDOK;
    });
  }
  void TearDown() override {
    ViewCommandsTest::TearDown();
    CurrentKlinePeriod = 0;
    CurrentPeriodCount = 0;
  }
  // Gives the names in the order of kPeriodButtonNames. Comparing the whole list with a single
  // name therefore proves two things at once: that button is checked and the other thirteen are
  // not.
  std::vector<std::wstring> CheckedButtons() {
    std::vector<std::wstring> checked;
    for (const wchar_t *name : kPeriodButtonNames)
      if (Checked(name)) checked.emplace_back(name);
    return checked;
  }

  static constexpr const wchar_t *kPeriodButtonNames[] = {
      L"btn_k_day", L"btn_k_week", L"btn_k_month", L"btn_k_year", L"btn_k_anyday", L"btn_k_1",   L"btn_k_3",
      L"btn_k_5",   L"btn_k_10",   L"btn_k_15",    L"btn_k_30",   L"btn_k_60",     L"btn_k_120", L"btn_k_anymin"};
  int m_typedCount = 0;
  // Counts the period dialogs opened, cancelled ones included.
  int m_dialogsShown = 0;
};

TEST_F(PeriodCommandsTest, EachButtonSetsItsPeriodAndCountAndShowsTheKlineChart) {
  SelectFixtureRow();
  struct Case {
    const wchar_t *button;
    int period;
    int count;  // after the press, from a count of 42 before
  };
  // The period codes do not follow the length of the period: 1 minute is 0, 5 minutes 1, the day
  // 6, but 3 minutes 7 and 120 minutes 8. The count is left alone by most buttons; week, month and
  // year write 1, the 120-minute button writes 120, and the two N buttons write the typed 9.
  const Case cases[] = {
      {L"btn_k_day", 6, 42},    {L"btn_k_week", 10, 1},  {L"btn_k_month", 11, 1}, {L"btn_k_year", 12, 1},
      {L"btn_k_anyday", 13, 9}, {L"btn_k_1", 0, 42},     {L"btn_k_3", 7, 42},     {L"btn_k_5", 1, 42},
      {L"btn_k_10", 2, 42},     {L"btn_k_15", 3, 42},    {L"btn_k_30", 4, 42},    {L"btn_k_60", 5, 42},
      {L"btn_k_120", 8, 120},   {L"btn_k_anymin", 9, 9},
  };
  m_typedCount = 9;
  for (const Case &c : cases) {
    // Set again in every round because some rows overwrite it. 42 is a count no button writes, so
    // finding it afterwards means the button left the count alone. Going back to the board makes
    // the K-line page a visible change too.
    CurrentPeriodCount = 42;
    m_view->ShowView(SOUI::SQuoteView::kModeBoard);
    Click(c.button);
    EXPECT_EQ(CurrentKlinePeriod, c.period) << c.button;
    EXPECT_EQ(CurrentPeriodCount, c.count) << c.button;
    EXPECT_EQ(m_view->GetPeriod(), c.period) << c.button;
    EXPECT_EQ(m_view->GetCustomPeriodCount(), c.count) << c.button;
    EXPECT_EQ(m_view->GetViewTab(), 1) << c.button;
    EXPECT_EQ(m_view->GetChartTab(), 1) << c.button;
    EXPECT_EQ(CheckedButtons(), std::vector<std::wstring>{c.button});
  }
  EXPECT_TRUE(m_boxes.Take().empty());
}

TEST_F(PeriodCommandsTest, PressingACheckedButtonDoesNothingButTheNButtonsAskAgain) {
  SelectFixtureRow();
  Click(L"btn_k_5");
  // Period 3 is a marker put on the view behind the button's back. Had the second press of the
  // checked button done its work, the view would be at period 1 again.
  m_view->SetPeriod(3);
  Click(L"btn_k_5");
  EXPECT_EQ(m_view->GetPeriod(), 3);

  // The second press finds the N-minute button already checked and must still open a dialog, hence
  // two dialogs. They leave period 9 with count 7, the values the cancelled presses below must not
  // disturb.
  m_typedCount = 7;
  Click(L"btn_k_anymin");
  Click(L"btn_k_anymin");
  EXPECT_EQ(m_dialogsShown, 2);
  // Cancelled, or 0: nothing changes, and the one button checked is still
  // the one of the period in force.
  m_typedCount = 0;
  Click(L"btn_k_anyday");
  EXPECT_EQ(m_dialogsShown, 3);
  EXPECT_EQ(CurrentKlinePeriod, 9);
  EXPECT_EQ(CurrentPeriodCount, 7);
  // The press on the N-day button has to be undone in the buttons as well: it loses its mark and
  // the N-minute button keeps or regains its own.
  EXPECT_EQ(CheckedButtons(), std::vector<std::wstring>{L"btn_k_anymin"});
  // The N-minute button itself, pressed again and cancelled, stays checked.
  Click(L"btn_k_anymin");
  EXPECT_EQ(m_dialogsShown, 4);
  EXPECT_EQ(CheckedButtons(), std::vector<std::wstring>{L"btn_k_anymin"});
}

TEST_F(PeriodCommandsTest, TheKlineDataListIsReloadedInTheNewPeriod) {
  SelectFixtureRow();
  Click(L"btn_k_5");
  m_view->SetChartTab(3);
  // Throws away what the first press and the change of page requested, so the next Take holds only
  // what the week button causes.
  m_requests.Take();
  Click(L"btn_k_week");
  // The data list stays on screen, whereas the same buttons pressed from the board open the K-line
  // chart, tab 1.
  EXPECT_EQ(m_view->GetChartTab(), 3);
  // After a 3-minute period, the week asks with N 1.
  const std::vector<PostedRequest> posted = m_requests.Take();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].requestId, KlineCustom);
  // A cast to a reference throws when the entity is of another type, so the test fails here and
  // does not go on to read wrong parameters.
  const auto &entity = dynamic_cast<const CTemplateHttpEntity &>(*posted[0].entity);
  EXPECT_EQ(std::wstring(entity.GetParam2()), L"1");
  EXPECT_EQ(std::wstring(entity.GetParam5()), L"4");
}

TEST_F(PeriodCommandsTest, WithoutASelectedContractNothingChanges) {
  Click(L"btn_k_day");
  EXPECT_EQ(m_boxes.TakeTexts(), std::vector<std::wstring>{L"请选择一个合约"});
  // A refused press may not leave its button checked, and the period stays 0 where the day button
  // would have written 6.
  EXPECT_TRUE(CheckedButtons().empty());
  EXPECT_EQ(CurrentKlinePeriod, 0);
  Find(L"rdo_kl_day")->FireCommand();  // hidden: no click reaches it
  EXPECT_EQ(m_boxes.TakeTexts(), std::vector<std::wstring>{L"请选择一个合约"});
  EXPECT_EQ(m_view->GetViewTab(), 0);
}

TEST_F(PeriodCommandsTest, TheChartMenusPeriodActsOnItsViewAlone) {
  struct Case {
    int code;
    int typed;
    int period;  // afterwards (0: unchanged)
    int count;
  };
  // The rows build on each other, so their order matters. The last two change neither value and
  // repeat the 13 and 4 left by {13, 4, 13, 4}: one is a cancelled dialog, the other a code that
  // is not taken up. Code 7 writes a count of 3 here, while the toolbar's 3-minute button leaves
  // the count as it was.
  const Case cases[] = {{7, 0, 7, 3},   {8, 0, 8, 120}, {10, 0, 10, 1}, {11, 0, 11, 1}, {12, 0, 12, 1},
                        {9, 25, 9, 25}, {13, 4, 13, 4}, {9, 0, 13, 4},  {2, 0, 13, 4}};
  for (const Case &c : cases) {
    m_typedCount = c.typed;
    m_view->ShowView(SOUI::SQuoteView::kModeBoard);
    // No contract is selected in this test, yet the event changes the period; the toolbar buttons
    // refuse in that state.
    EventAnyPeriod any(m_view);
    any.m_period = c.code;
    m_view->FireEvent(any);
    EXPECT_EQ(CurrentKlinePeriod, c.period) << c.code;
    EXPECT_EQ(CurrentPeriodCount, c.count) << c.code;
    EXPECT_EQ(m_view->GetPeriod(), c.period) << c.code;
    // A cancelled dialog leaves the view on its page.
    EXPECT_EQ(m_view->GetViewTab(), c.code == 9 && c.typed == 0 ? 0 : 1) << c.code;
  }
  // The toolbar shows nothing of a period chosen through this event.
  EXPECT_TRUE(CheckedButtons().empty());
}

TEST_F(PeriodCommandsTest, TheHiddenRadiosFollowTheChartMenuAndTheLastCheckedOneWins) {
  const wchar_t *radios[] = {L"rdo_kl_1",  L"rdo_kl_5",  L"rdo_kl_10", L"rdo_kl_15",
                             L"rdo_kl_30", L"rdo_kl_60", L"rdo_kl_day"};
  // Codes -1 and 7 lie outside the seven radios, indexes 0 to 6, so no radio may be checked for
  // them. Code 2 expects rdo_kl_10 and no other.
  for (int code = -1; code <= 7; ++code) {
    m_window->CheckKlPeriodRadio(L"");
    EventKCycle cycle(m_view);
    cycle.m_period = code;
    m_view->FireEvent(cycle);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(Checked(radios[i]), i == code) << code << " " << i;
  }

  SelectFixtureRow();
  // A marker: the 30-minute radio must set period 4 and leave this count of 11 untouched.
  CurrentPeriodCount = 11;
  Find(L"rdo_kl_day")->SetCheck(TRUE);
  Find(L"rdo_kl_30")->SetCheck(TRUE);
  Find(L"rdo_kl_30")->FireCommand();
  EXPECT_EQ(CurrentKlinePeriod, 4);
  EXPECT_EQ(CurrentPeriodCount, 11);
  EXPECT_EQ(m_view->GetPeriod(), 4);
  EXPECT_EQ(m_view->GetChartTab(), 1);
}

}  // namespace

namespace {

// One position of the positions reply (request 16).
std::string PositionJson(const char *contractNo) {
  // The contract number is spliced in as it stands, without escaping, so it has to be plain text
  // such as 2501.
  return std::string(R"({"PositionNo":"P1","ExchangeNo":"SHFE","CommodityType":70,"CommodityNo":"cu","ContractNo":")") +
         contractNo +
         R"(","MatchSide":66,"CommodityTickSize":10.0,"ContractSize":5,"ContractName":"沪铜","ContractCode":"cu",)"
         R"("PositionPrice":70000.0,"PositionQty":1,"AvailableQty":1,"PositionEffect":79,"PreClose":70000.0,)"
         R"("TradeCurrency":"CNY","MarginValue":100.0,"FeeValue":1.0,"PositionProfit":0.0,)"
         R"("TradeTime":"2026-12-16 9:00:00","CreateTime":"2026-12-16 9:00:00"})";
}

// The quote view's contract events and the positions list, with a second
// contract of the fixture's commodity.
class ContractEventsTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    // Stored before the window opens, so that the second contract is already in the database by
    // then; the tests look it up through Info.
    ASSERT_TRUE(DBInsertContract(ContractRow(102, 10, L"2502", L"沪铜2502")));
    OpenMainWindow();
    m_view = ActiveQuoteView;
    ASSERT_NE(m_view, nullptr);
  }
  // The lookup is dereferenced at once, so the contract must be one the fixture has stored. The
  // result is a copy, which a test can alter without touching the market's own entry.
  CContractInfo Info(const wchar_t *contractNo) { return FindContract(L"SHFE", L"cu", contractNo)->m_info; }
  std::wstring BoardContract() { return Find(L"edt_quick_contract")->GetWindowText().c_str(); }
  SOUI::SMCListView *Positions() { return m_window->FindChildByName2<SOUI::SMCListView>(L"mclv_hold"); }

  SOUI::SQuoteView *m_view = nullptr;
};

TEST_F(ContractEventsTest, AContractShownGoesToTheBoardsAndAnotherOneClearsThePositionSelection) {
  PostReply(UserPosition, (R"({"code":0,"msg":"","data":[)" + PositionJson("2501") + "]}").c_str());
  ASSERT_EQ(Positions()->GetMcAdapter()->getCount(), 1);
  Positions()->SetSel(0, TRUE);
  // The selected position's contract is on the quote view's board.
  EXPECT_EQ(m_view->GetContractInfo().m_contractNo, SOUI::SStringW(L"2501"));

  // The event names the contract already selected in the positions list, so row 0 has to stay
  // selected; only a different contract, as in the next event, drops the selection to -1.
  EventViewWndGetData same(m_view);
  same.m_contract = Info(L"2501");
  m_view->FireEvent(same);
  EXPECT_EQ(BoardContract(), std::wstring(Info(L"2501").m_contractCode.c_str()));
  EXPECT_EQ(Positions()->GetSel(), 0);

  EventViewWndGetData other(m_view);
  other.m_contract = Info(L"2502");
  m_view->FireEvent(other);
  EXPECT_EQ(BoardContract(), std::wstring(Info(L"2502").m_contractCode.c_str()));
  EXPECT_EQ(Positions()->GetSel(), -1);

  // A contract the market tree lacks goes nowhere.
  EventViewWndGetData unknown(m_view);
  // Starts from a known contract and changes the number alone, so exchange and commodity still
  // match and the number is what makes the lookup fail. The board then keeps 2502.
  unknown.m_contract = Info(L"2501");
  unknown.m_contract.m_contractNo = L"2912";
  m_view->FireEvent(unknown);
  EXPECT_EQ(BoardContract(), std::wstring(Info(L"2502").m_contractCode.c_str()));
}

TEST_F(ContractEventsTest, TradingFromTheQuoteViewPressesTheTradeButtonThenLoadsTheBoards) {
  int loginDialogs = 0;
  // The check inside the hook pins the order: while the login dialog is up the board is still
  // empty, so the contract is loaded after the trade button's work. Cancelling the login does not
  // prevent the loading.
  m_boxes.AnswerDialogs([&](SOUI::SHostDialog *) {
    // The trade button without a login asks for one first.
    EXPECT_EQ(BoardContract(), L"");
    ++loginDialogs;
    return IDCANCEL;
  });
  EventViewWndTrade trade(m_view);
  trade.m_contract = Info(L"2502");
  m_view->FireEvent(trade);
  EXPECT_EQ(loginDialogs, 1);
  EXPECT_EQ(BoardContract(), std::wstring(Info(L"2502").m_contractCode.c_str()));
}

TEST_F(ContractEventsTest, APressOnABoardOrChartMakesItsQuoteViewActive) {
  for (const wchar_t *name : {L"mclv_quotation", L"spr_fsview", L"spr_klview"}) {
    // Cleared before each press, so a correct value afterwards can only come from that press and
    // not from the one before.
    ActiveQuoteView = nullptr;
    SOUI::EventLButtonDown press(m_view->FindChildByName(name));
    m_view->FindChildByName(name)->FireEvent(press);
    EXPECT_EQ(ActiveQuoteView, m_view) << name;
  }
  ActiveQuoteView = nullptr;
  SOUI::EventLButtonDown elsewhere(Find(L"txt_title"));
  // A press outside the three chart controls is handed straight to the handler, which reports TRUE
  // but must leave the active view as it was, here null.
  EXPECT_TRUE(m_window->OnChartLButtonDown(&elsewhere));
  EXPECT_EQ(ActiveQuoteView, nullptr);
  // Puts the global back to the opened view, so the window is closed in the state it started with.
  ActiveQuoteView = m_view;
}

TEST_F(ContractEventsTest, TheIndicatorDialogOpensForTheNamedIndicator) {
  std::vector<std::wstring> shown;
  m_boxes.AnswerDialogs([&](SOUI::SHostDialog *dialog) {
    // Recording a word for each dialog lets one comparison check both that a single dialog opened
    // and that it was of the indicator type.
    shown.push_back(dynamic_cast<CIdxDlg *>(dialog) != nullptr ? L"indicator" : L"other");
    return 1;
  });
  EventIdxUpdate update(m_view);
  update.m_idxName = L"macd";
  m_view->FireEvent(update);
  EXPECT_EQ(shown, std::vector<std::wstring>{L"indicator"});
}

// BOLL's N of 1000 beside the dialog's 最大值 300 was taken and the bands
// vanished: a value outside its row's range is refused with a message
// naming the row, the dialog stays and nothing is stored.
TEST_F(ContractEventsTest, TheIndicatorDialogRefusesAValueOutsideItsRowsRange) {
  struct Case {
    const wchar_t *typed;
    const wchar_t *refusal;  // null: stored, the dialog ends with 1
    int storedN;
  };
  // The values try both sides of the range 5 to 300: 1000 is above it, 4 is one below the minimum,
  // and 300 is the maximum itself and accepted. The accepted row comes last because it changes the
  // stored N; the refused ones expect the 26 that was there before.
  const Case cases[] = {{L"1000", L"N的当前值须在最小值5与最大值300之间", 26},
                        {L"4", L"N的当前值须在最小值5与最大值300之间", 26},
                        {L"300", nullptr, 300}};
  for (const Case &c : cases) {
    SCOPED_TRACE(WideToUtf8(c.typed));
    m_boxes.AnswerDialogs([&](SOUI::SHostDialog *dialog) {
      KitDriver drive(dialog);
      dialog->UpdateWindow();  // laid out, as shown
      auto *tab = drive.Find<SOUI::STabCtrl>(L"tab_index");
      // The controls are looked up within the selected page, so the typing goes to the page the
      // dialog opened on.
      SOUI::SWindow *page = tab->GetPage(tab->GetCurSel());
      SOUI::SWindow *value = page->FindChildByName(L"edt_value1");
      // The click gives the edit the focus, so the characters reach it. Emptying it next makes the
      // typed digits replace the old value; otherwise they would be added to the 26.
      drive.ClickAt(value->GetWindowRect().CenterPoint());
      value->SetWindowText(L"");
      for (const wchar_t *ch = c.typed; *ch != L'\0'; ++ch) drive.Char(*ch);
      drive.ClickAt(page->FindChildByName(L"btn_boll_ok")->GetWindowRect().CenterPoint());
      // After a refusal the dialog is still waiting, so the hook ends it as a cancel; for the
      // accepted value it reports OK.
      return c.refusal != nullptr ? IDCANCEL : IDOK;
    });
    EventIdxUpdate update(m_view);
    update.m_idxName = L"boll";
    m_view->FireEvent(update);
    const std::vector<ShownMessageBox> shown = m_boxes.Take();
    if (c.refusal != nullptr) {
      // Compares the whole list, so a second box, another title or another icon would fail as well
      // as a wrong text.
      EXPECT_EQ(shown, (std::vector<ShownMessageBox>{{L"指标参数修改", c.refusal, MB_ICONWARNING}}));
    } else {
      EXPECT_TRUE(shown.empty());
    }
    // Read from the indicator store after the dialog has gone, not from the edit, so it shows what
    // was really kept.
    EXPECT_EQ(m_indicators.GetBoll()[0].m_value, c.storedN);
  }
}

}  // namespace
