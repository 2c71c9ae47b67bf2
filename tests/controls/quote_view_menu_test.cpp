// The quote view's context menu off screen, answered by the menu hook: the
// items each sender's menu keeps, the marks, and what each item does.
#include "quote_view_fixture.h"

#include <algorithm>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "Utils/Configuration.h"
#include "Utils/UserInfo.h"
#include "Window/DrawDlg.h"
#include "chart/FsFormat.h"
#include "chart/Indicators.h"
#include "Window/DrawOrderDlg.h"
#include "controls/KAssistView.h"
#include "controls/KlMcAdapter.h"
#include "controls/KlView.h"
#include "soui/SHostDialog.h"

namespace {

using SOUI::CPoint;
using SOUI::SMenuEx;
using SOUI::SQuoteView;
using SOUI::SWindow;
using Log = std::vector<std::wstring>;

// The ids the first test looks up in each menu. They stay in ascending order because the ids found
// are collected in this order and compared with lists written the same way.
const int kKeyItems[] = {100, 200, 201, 301, 302, 303, 304, 400, 500, 600, 700, 1200, 1300, 1400};

// Tests open a menu through Menu or Choose, which run the whole exchange before returning, then
// read the host's log, the view's state or m_boxes. The log is cumulative until Take, so helpers
// that fire events of their own empty it first.
class QuoteViewMenuTest : public QuoteViewFixture {
 protected:
  void SetUp() override {
    QuoteViewFixture::SetUp();
    // The TRUE makes the board announce the selection, so cu2101 becomes the view's current
    // contract; tests that expect "SHFE,cu,70,2101" depend on this row. The event it logs is
    // dropped on the next line.
    Board()->SetSel(3, TRUE);  // 沪铜2101
    m_host->Take();
  }
  void TearDown() override {
    // The modal hook is static and its lambda holds this fixture, so it must be gone before the
    // fixture is. The base class clears the menu hook in the same way.
    SOUI::SHostDialog::SetModalHook(nullptr);
    QuoteViewFixture::TearDown();
  }

  // Opens the menu of `sender` at `pt`; `answer` sees it and returns the
  // item chosen. False when no menu showed.
  bool Menu(const wchar_t *sender, CPoint pt, const std::function<int(SMenuEx &)> &answer) {
    // Stays false if the hook never runs, which is how a sender that declines to open a menu is
    // told apart from a menu where nothing was chosen (answer 0).
    bool shown = false;
    SMenuEx::SetTrackHook([&](SMenuEx *menu) {
      shown = true;
      return answer(*menu);
    });
    Find<SWindow>(sender)->FireCtxMenu(pt);
    // The hook refers to locals of this call, so it is removed before they go out of scope. Settle
    // then delivers what the chosen item posted and repaints, so callers see the finished state.
    SMenuEx::SetTrackHook(nullptr);
    Settle();
    return shown;
  }
  // True means that a menu opened, not that it holds `item` or that the item did anything; the
  // caller has to check the effect.
  bool Choose(const wchar_t *sender, CPoint pt, int item) {
    return Menu(sender, pt, [item](SMenuEx &) { return item; });
  }
  CPoint Center(const wchar_t *name) const { return Find<SWindow>(name)->GetWindowRect().CenterPoint(); }
  CPoint PaneCenter(int i) const { return Kl()->GetPane(i)->GetWindowRect().CenterPoint(); }
  // The sub panes are numbered 1 to 4, and each has its own "ka_1" view, so the name is looked up
  // inside the pane and not in the whole chart.
  SOUI::CKAssistView *Sub(int i) const { return Kl()->GetPane(i)->FindChildByName2<SOUI::CKAssistView>(L"ka_1"); }
  // The K-line page of the current contract, laid out.
  void ShowKline() {
    // Showing the page fires events such as on_kcycle; they are taken here so that a test's first
    // Take holds just what its own choices fired.
    m_view->ShowView(SQuoteView::kModeKline);
    Settle();
    m_host->Take();
  }
  // Sets each of the four panes to shown or hidden, so the result doesn't depend on what an
  // earlier step left. The Settle at the end lays the panes out again, without which PaneCenter
  // would give stale points.
  void ShowSubPanes(std::initializer_list<int> visible) {
    for (int i = 1; i <= 4; ++i) {
      const bool show = std::find(visible.begin(), visible.end(), i) != visible.end();
      if (show) Kl()->ShowPane(i);
      else Kl()->HidePane(i);
    }
    Settle();
  }
  std::vector<int> VisibleSubPanes() const {
    std::vector<int> visible;
    for (int i = 1; i <= 4; ++i)
      if (Kl()->IsPaneVisible(i)) visible.push_back(i);
    return visible;
  }
  // Answers message boxes with "确认", keeping caption and text.
  void RecordMessageBoxes() {
    // Each box is kept as "caption|text", with "?" for a label that isn't found, and is ended with
    // 1 from inside the hook, so no box waits for a user.
    SOUI::SHostDialog::SetModalHook([this](SOUI::SHostDialog *box) {
      SWindow *caption = box->FindChildByName(L"txt_caption");
      SWindow *text = box->FindChildByName(L"txt_msg");
      m_boxes.push_back((caption ? caption->GetWindowText().str() : L"?") + L"|" +
                        (text ? text->GetWindowText().str() : L"?"));
      box->EndDialog(1);
    });
  }
  std::vector<std::wstring> m_boxes;
};

TEST_F(QuoteViewMenuTest, EachSendersMenuKeepsItsItems) {
  m_view->ShowView(SQuoteView::kModeKline);
  Settle();
  // Ids 302, 303 and 304 lead to the time-sharing, K-line and K-line list pages, and 301 back to
  // the board. Each sender's list lacks the item of its own page, and 304 is offered on the K-line
  // chart alone.
  const std::map<std::wstring, std::vector<int>> kept = {
      {L"mclv_quotation", {100, 200, 201, 302, 303}},
      {L"spr_fsview", {100, 200, 201, 301, 303, 400, 1300}},
      {L"spr_klview", {100, 200, 201, 301, 302, 304, 400, 500, 600, 700, 1200, 1300, 1400}},
      {L"mclv_kllist", {100, 200, 201, 301, 302, 303, 400, 700, 1400}},
  };
  for (const auto &[sender, items] : kept) {
    SCOPED_TRACE(std::string(sender.begin(), sender.end()));
    // The board opens its menu for a point on a row, and its centre may lie below the last of the
    // five rows, so a row's centre is used there.
    const CPoint pt = sender == L"mclv_quotation" ? Board()->GetItemRect(0).CenterPoint() : Center(sender.c_str());
    std::vector<int> present;
    ASSERT_TRUE(Menu(sender.c_str(), pt, [&](SMenuEx &menu) {
      for (int id : kKeyItems)
        if (menu.GetMenuItem(id) != nullptr) present.push_back(id);
      return 0;
    }));
    EXPECT_EQ(present, items);
  }
}

// The log is copied while the menu is up, which proves the order: the selection changes before the
// menu shows, and the trade event follows the choice. Both name rb2105, the row clicked, though
// cu2101 was selected before.
TEST_F(QuoteViewMenuTest, TheBoardsMenuSelectsTheRowUnderThePointFirst) {
  std::vector<std::wstring> seenWhenShown;
  ASSERT_TRUE(Menu(L"mclv_quotation", Board()->GetItemRect(1).CenterPoint(), [&](SMenuEx &) {
    seenWhenShown = m_host->log;
    return 100;
  }));
  EXPECT_EQ(seenWhenShown, (Log{L"on_view_select_change rb2105"}));
  EXPECT_EQ(m_host->Take(), (Log{L"on_view_select_change rb2105", L"on_view_trade rb2105"}));
  // Below the last row: no menu.
  const SOUI::CRect last = Board()->GetItemRect(4);
  // 30 pixels under row 4, the last one, is still on the board but on no row.
  EXPECT_FALSE(Choose(L"mclv_quotation", CPoint(last.CenterPoint().x, last.bottom + 30), 100));
  EXPECT_TRUE(m_host->Take().empty());
}

TEST_F(QuoteViewMenuTest, ContractItemsCarryTheMenusContract) {
  const CPoint alias = Board()->GetItemRect(0).CenterPoint();  // the alias row of rb2110
  ASSERT_TRUE(Choose(L"mclv_quotation", alias, 200));
  ASSERT_TRUE(Choose(L"mclv_quotation", alias, 201));
  // The second menu finds its row selected already.
  EXPECT_EQ(m_host->Take(), (Log{L"on_view_select_change rb2110", L"on_add_to_choice SHFE,rb,70,rb2110,1",
                                 L"on_del_to_choice SHFE,rb,70,rb2110,1"}));
  // The time-sharing chart's own contract.
  m_view->ShowView(SQuoteView::kModeTimeShare);
  // FALSE moves the board's selection to cu2103 without telling the view, so board and chart now
  // differ. The trade event below must name rb2110, the chart's contract, and not the selected
  // row's.
  Board()->SetSel(4, FALSE);
  ASSERT_TRUE(Choose(L"spr_fsview", Center(L"spr_fsview"), 100));
  EXPECT_EQ(m_host->Take(), (Log{L"on_view_trade rb2110"}));
  // The K-line data list carries none: nothing is fired.
  for (int item : {100, 200, 201}) ASSERT_TRUE(Choose(L"mclv_kllist", Center(L"mclv_kllist"), item));
  // The loop has asserted that the three menus did open, so the empty log means the items
  // themselves fired nothing.
  EXPECT_TRUE(m_host->Take().empty());
}

TEST_F(QuoteViewMenuTest, MarksShowTheIndicatorThePeriodAndTheSidePanel) {
  ShowKline();
  // Indicator 2 belongs to item 1212 and period 5 to item 712. Items 1211 (indicator 1) and 706
  // (period 0) serve as the unmarked neighbours.
  Kl()->GetKlView()->SetMainIndicator(2);
  m_view->SetPeriod(5);
  auto split = Find<SOUI::SSplitWnd>(L"chart_view_main");
  for (bool sidePanel : {true, false}) {
    SCOPED_TRACE(sidePanel);
    if (sidePanel) split->ShowPane(1);
    else split->HidePane(1);
    ASSERT_TRUE(Menu(L"spr_klview", Center(L"spr_klview"), [&](SMenuEx &menu) {
      for (int id : {1212, 712}) {
        EXPECT_TRUE(menu.GetMenuItem(id)->IsChecked()) << id;
        EXPECT_TRUE(menu.GetMenuItem(id)->IsRadio()) << id;
      }
      EXPECT_FALSE(menu.GetMenuItem(1211)->IsChecked());
      EXPECT_FALSE(menu.GetMenuItem(706)->IsChecked());
      // Compared with FALSE first because IsChecked returns a BOOL, while sidePanel is a bool.
      EXPECT_EQ(menu.GetMenuItem(400)->IsChecked() != FALSE, sidePanel);
      return 0;
    }));
  }
  // The K-line data list marks the period, not the indicator.
  ASSERT_TRUE(Menu(L"mclv_kllist", Center(L"mclv_kllist"), [&](SMenuEx &menu) {
    EXPECT_TRUE(menu.GetMenuItem(712)->IsChecked());
    // This menu has no indicator items (1200 isn't among those it keeps), so the lookup may give
    // null and is tested before use.
    EXPECT_FALSE(menu.GetMenuItem(1212) != nullptr && menu.GetMenuItem(1212)->IsChecked());
    return 0;
  }));
}

TEST_F(QuoteViewMenuTest, ModeAndSidePanelItems) {
  ShowKline();
  struct {
    int item;
    int viewTab;
    int chartTab;
  } const cases[] = {{302, 1, 0}, {303, 1, 1}, {304, 1, 3}, {301, 0, 3}};
  // The cases form a chain and their order matters: from tab 1, 302 leads to 0, 303 to 1, 304 to
  // 3, and 301 returns to the board while the chart tab stays at 3. The sender is picked from the
  // tab the previous case left.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.item);
    const wchar_t *sender = m_view->GetChartTab() == 0 ? L"spr_fsview" : m_view->GetChartTab() == 1 ? L"spr_klview" : L"mclv_kllist";
    ASSERT_TRUE(Choose(sender, Center(sender), c.item));
    EXPECT_EQ(m_view->GetViewTab(), c.viewTab);
    EXPECT_EQ(m_view->GetChartTab(), c.chartTab);
  }
  m_view->ShowView(SQuoteView::kModeTimeShare);
  auto split = Find<SOUI::SSplitWnd>(L"chart_view_main");
  // The starting state is read, not assumed: one choice must flip the panel and a second must
  // bring it back.
  const bool before = split->IsPaneVisible(1) != FALSE;
  ASSERT_TRUE(Choose(L"spr_fsview", Center(L"spr_fsview"), 400));
  EXPECT_NE(split->IsPaneVisible(1) != FALSE, before);
  ASSERT_TRUE(Choose(L"spr_fsview", Center(L"spr_fsview"), 400));
  EXPECT_EQ(split->IsPaneVisible(1) != FALSE, before);
}

TEST_F(QuoteViewMenuTest, PeriodItemsSetTheViewsPeriodOrAskTheMainWindow) {
  ShowKline();
  ASSERT_TRUE(Choose(L"spr_klview", Center(L"spr_klview"), 701));
  EXPECT_EQ(m_view->GetPeriod(), 6);
  EXPECT_EQ(m_view->GetChartTab(), 1);
  EXPECT_EQ(Kl()->GetPeriod(), 6);
  EXPECT_EQ(m_host->Take(), (Log{L"on_kcycle 6,0"}));

  // On the K-line data list page the list is refilled instead.
  m_view->ShowView(SQuoteView::kModeKlineList);
  m_host->Take();
  // Item 701 comes last on purpose for the tests below: it leaves the view at period 6, the value
  // the second loop expects to stay unchanged.
  const std::pair<int, int> direct[] = {{706, 0}, {708, 1}, {709, 2}, {710, 3}, {711, 4}, {712, 5}, {701, 6}};
  for (const auto &[item, period] : direct) {
    SCOPED_TRACE(item);
    ASSERT_TRUE(Choose(L"mclv_kllist", Center(L"mclv_kllist"), item));
    EXPECT_EQ(m_view->GetPeriod(), period);
    EXPECT_EQ(m_view->GetChartTab(), 3);
    const std::wstring p = std::to_wstring(period);
    // The request for bars comes before on_kcycle. It carries the contract number 2101, not the
    // code cu2101, and ends with the main flag, 0 for this contract.
    EXPECT_EQ(m_host->Take(), (Log{L"on_kl_getdata SHFE,cu,70,2101," + p + L",0", L"on_kcycle " + p + L",0"}));
  }

  // For these items the view just reports the period asked for and keeps its own, so on_any_period
  // is the one event and neither a refill nor on_kcycle follows.
  const std::pair<int, int> any[] = {{702, 10}, {703, 11}, {704, 12}, {705, 13}, {707, 7}, {713, 8}, {714, 9}};
  for (const auto &[item, period] : any) {
    SCOPED_TRACE(item);
    ASSERT_TRUE(Choose(L"mclv_kllist", Center(L"mclv_kllist"), item));
    EXPECT_EQ(m_host->Take(), (Log{L"on_any_period " + std::to_wstring(period)}));
    EXPECT_EQ(m_view->GetPeriod(), 6);
  }
}

TEST_F(QuoteViewMenuTest, AddingASubPane) {
  ShowKline();
  // Pane shares are percentages of this height, cut to whole pixels: for a height of 500, 15 % is
  // 75 and 30 % is 150.
  const int height = Kl()->GetClientRect().Height();
  RecordMessageBoxes();

  // With the four sub panes shown there is no room for another: the item answers with a message
  // box and leaves the panes as they are.
  ShowSubPanes({1, 2, 3, 4});
  ASSERT_TRUE(Choose(L"spr_klview", PaneCenter(1), 500));
  EXPECT_EQ(m_boxes, (std::vector<std::wstring>{std::wstring(CConfiguration::GetInstance()->GetDescription()) +
                                               L"|分析区域不能超过5个"}));
  EXPECT_EQ(VisibleSubPanes(), (std::vector<int>{1, 2, 3, 4}));

  ShowSubPanes({1});
  ASSERT_TRUE(Choose(L"spr_klview", PaneCenter(1), 500));
  EXPECT_EQ(VisibleSubPanes(), (std::vector<int>{1, 2}));
  EXPECT_EQ(Kl()->GetPane(1)->GetIdealSize(height), height * 15 / 100);
  EXPECT_EQ(Kl()->GetPane(2)->GetIdealSize(height), height * 30 / 100);

  // With no sub pane shown the click goes to the price area, and the first pane to appear takes 30
  // %.
  ShowSubPanes({});
  ASSERT_TRUE(Choose(L"spr_klview", Center(L"kl_view"), 500));
  EXPECT_EQ(VisibleSubPanes(), (std::vector<int>{1}));
  EXPECT_EQ(Kl()->GetPane(1)->GetIdealSize(height), height * 30 / 100);
  // Still the one box from the refused attempt, so the two successful additions raised none.
  EXPECT_EQ(m_boxes.size(), 1u);
}

TEST_F(QuoteViewMenuTest, RemovingTheSubPaneUnderThePoint) {
  ShowKline();
  ShowSubPanes({1, 2, 3});
  ASSERT_TRUE(Choose(L"spr_klview", PaneCenter(3), 600));
  EXPECT_EQ(VisibleSubPanes(), (std::vector<int>{1, 2}));
  ASSERT_TRUE(Choose(L"spr_klview", PaneCenter(2), 600));
  EXPECT_EQ(VisibleSubPanes(), (std::vector<int>{1}));
  // Not on a sub pane: nothing is hidden, nothing resized.
  const int height = Kl()->GetClientRect().Height();
  // 10 % is a share that neither adding nor removing a pane hands out (those give 15 or 30), so
  // any resizing would show up below.
  Kl()->GetPane(1)->SetAttribute(L"idealSize", L"%10", FALSE);
  ASSERT_TRUE(Choose(L"spr_klview", Center(L"kl_view"), 600));
  EXPECT_EQ(VisibleSubPanes(), (std::vector<int>{1}));
  EXPECT_EQ(Kl()->GetPane(1)->GetIdealSize(height), height * 10 / 100);
}

// The panes left take the shares their number gives them: one 30 %, two
// 15 % and 30 %, three 15 % each; the hidden ones keep theirs.
TEST_F(QuoteViewMenuTest, RemovingASubPaneSharesTheWindowAmongThoseLeft) {
  ShowKline();
  const int height = Kl()->GetClientRect().Height();
  // Where two panes are left, the lower-numbered one takes 15 % and the higher 30 %, whichever was
  // removed: {1, 2, 3} without 2 gives pane 1 15 % and pane 3 30 %.
  const struct {
    std::initializer_list<int> visible;
    int removed;
    std::vector<std::pair<int, int>> shares;  // pane, percent
  } cases[] = {
      {{1, 2}, 2, {{1, 30}}},
      {{1, 2}, 1, {{2, 30}}},
      {{1, 2, 3}, 3, {{1, 15}, {2, 30}}},
      {{1, 2, 3}, 2, {{1, 15}, {3, 30}}},
      {{1, 2, 3, 4}, 4, {{1, 15}, {2, 15}, {3, 15}}},
      {{2, 3}, 3, {{2, 30}}},
      {{1, 3}, 3, {{1, 30}}},
  };
  for (const auto &c : cases) {
    // The same 10 % marker on the four panes before each case, so that a pane still at 10 %
    // afterwards is known to have been left alone.
    for (int i = 1; i <= 4; ++i) Kl()->GetPane(i)->SetAttribute(L"idealSize", L"%10", FALSE);
    ShowSubPanes(c.visible);
    ASSERT_TRUE(Choose(L"spr_klview", PaneCenter(c.removed), 600));
    EXPECT_FALSE(Kl()->IsPaneVisible(c.removed)) << c.removed;
    for (int i = 1; i <= 4; ++i) {
      // Panes not listed in `shares`, the removed one among them, must still have the marker's 10
      // %.
      int percent = 10;
      for (const auto &[pane, share] : c.shares)
        if (pane == i) percent = share;
      EXPECT_EQ(Kl()->GetPane(i)->GetIdealSize(height), height * percent / 100)
          << "pane " << i << " after removing " << c.removed << " of " << c.visible.size();
    }
  }
}

TEST_F(QuoteViewMenuTest, IndicatorItemsActOnThePaneUnderThePoint) {
  ShowKline();
  ShowSubPanes({1, 2});
  ASSERT_TRUE(Choose(L"spr_klview", PaneCenter(2), 1236));  // WR
  EXPECT_EQ(Sub(2)->GetIndicator(), 8);
  // Pane 1 keeps indicator 0, so the choice reached just the pane under the point.
  EXPECT_EQ(Sub(1)->GetIndicator(), 0);
  ASSERT_TRUE(Choose(L"spr_klview", PaneCenter(1), 1223));  // OBV
  EXPECT_EQ(Sub(1)->GetIndicator(), 7);

  // Parameters: the main indicator over the price area, the sub indicator
  // of a pane.
  ASSERT_TRUE(Choose(L"spr_klview", Center(L"kl_view"), 1400));
  ASSERT_TRUE(Choose(L"spr_klview", PaneCenter(2), 1400));
  // "wr" follows from item 1236 chosen for pane 2 above. As the log wasn't taken since ShowKline,
  // this also shows that changing a pane's indicator fires no event.
  EXPECT_EQ(m_host->Take(), (Log{L"on_idx_update ma", L"on_idx_update wr"}));
}

TEST_F(QuoteViewMenuTest, MainIndicatorItemsRewriteTheReadoutsOfTheLastVisibleBar) {
  ShowKline();
  // Bar i has the four prices at 4000 + i and is one minute after the bar before, so expected
  // values can be worked out by hand; the last bar, index 29, closes at 4029.
  std::vector<CKlineBar> bars(30);
  for (int i = 0; i < 30; ++i) {
    CKlineBar &bar = bars[static_cast<size_t>(i)];
    bar.time = CTime(2026, 12, 16, 9, 0, 0) + CTimeSpan(0, 0, i, 0);
    bar.open = bar.close = bar.high = bar.low = 4000 + i;
  }
  auto *adapter = dynamic_cast<CKlMcAdapter *>(Kl()->GetKlView()->GetAdapter());
  ASSERT_NE(adapter, nullptr);
  adapter->SetBars(bars);
  adapter->notifyDataSetChanged();
  Kl()->GetKlView()->ScrollToBar(30);
  Settle();
  // The readouts follow the last visible bar, so the values expected below hold only if bar 29 is
  // at the right edge.
  ASSERT_EQ(Kl()->GetKlView()->GetFirstVisibleIndex() + Kl()->GetKlView()->GetVisibleCount(), 30);

  auto text = [this](const wchar_t *name) { return Kl()->FindChildByName(name)->GetWindowText().str(); };
  // FALSE asks for the label's own flag without looking at its parents, so this tests what the
  // readout code set on each label.
  auto shown = [this](const wchar_t *name) { return Kl()->FindChildByName(name)->IsVisible(FALSE) != FALSE; };
  auto price = [this](double v) { return FsFormat(Kl()->GetPriceFormat().c_str(), v); };
  // The values the curves of the chosen indicator show at the last bar.
  BollValue boll;
  // Index 29 is the last bar; the expected texts are built from the same calculation, not from
  // fixed numbers.
  CalcBoll(bars, 26, 26, 2, kMaSimple, kPriceClose, 29, boll);
  ASSERT_TRUE(Choose(L"spr_klview", Center(L"kl_view"), 1212));  // BOLL
  EXPECT_EQ(Kl()->GetKlView()->GetMainIndicator(), 2);
  EXPECT_EQ(text(L"txt_kl_name"), L"BOLL(26,2,2)");
  EXPECT_EQ(text(L"txt_kl_index1"), L"MID " + price(boll.mid));
  EXPECT_EQ(text(L"txt_kl_index3"), L"BOTTOM " + price(boll.bottom));
  EXPECT_TRUE(shown(L"txt_kl_index3"));
  EXPECT_FALSE(shown(L"txt_kl_index4"));

  ASSERT_TRUE(Choose(L"spr_klview", Center(L"kl_view"), 1215));  // DDHX
  EXPECT_EQ(text(L"txt_kl_name"), L"高低点划线");
  EXPECT_EQ(text(L"txt_kl_index2"), L"浪折线上:-");
  EXPECT_TRUE(shown(L"txt_kl_index4"));
  EXPECT_FALSE(shown(L"txt_kl_index1"));

  ASSERT_TRUE(Choose(L"spr_klview", Center(L"kl_view"), 1211));  // MA
  // The mean of the last five closes: (4025 + 4026 + 4027 + 4028 + 4029) / 5 = 4027.
  EXPECT_EQ(text(L"txt_kl_index1"), L"MA5 " + price(4027));
  EXPECT_EQ(text(L"txt_kl_index5"), L"MA60 --");  // not computed over 30 bars
  for (const wchar_t *label : {L"txt_kl_index1", L"txt_kl_index5"}) EXPECT_TRUE(shown(label));
  EXPECT_FALSE(shown(L"txt_kl_index6"));

  // Main indicator items are 1210 plus the code, here 1213 and 1214. The loop ends on code 4,
  // whose title is checked after it.
  for (int code : {3, 4}) {
    ASSERT_TRUE(Choose(L"spr_klview", Center(L"kl_view"), 1210 + code));
    EXPECT_EQ(Kl()->GetKlView()->GetMainIndicator(), code);
  }
  EXPECT_EQ(text(L"txt_kl_name"), L"全形量化");
}

TEST_F(QuoteViewMenuTest, TheDrawOrderItemNeedsALogin) {
  // The palettes are singletons that outlive the test, so they are created here under this host's
  // window and destroyed at the end, before the host goes.
  for (SOUI::SHostWnd *palette : std::vector<SOUI::SHostWnd *>{CDrawDlg::GetInstance(), CDrawOrderDlg::GetInstance()}) {
    palette->Create(m_host->GetHwnd(), 0, 0, 0, 0);
    palette->SendMessage(WM_INITDIALOG);
  }
  RecordMessageBoxes();
  m_view->ShowView(SQuoteView::kModeTimeShare);
  // Shown beforehand so that the check below means something: item 1300 hides this palette even
  // when the missing login stops the other from opening.
  CDrawDlg::GetInstance()->ShowWindow(SW_SHOW);
  CUserInfo::GetInstance()->SetLoginState(0);
  ASSERT_TRUE(Choose(L"spr_fsview", Center(L"spr_fsview"), 1300));
  EXPECT_FALSE(CDrawDlg::GetInstance()->IsWindowVisible());
  EXPECT_FALSE(CDrawOrderDlg::GetInstance()->IsWindowVisible());
  ASSERT_EQ(m_boxes.size(), 1u);
  // The caption comes from the configuration, so the comparison starts at the "|" in front of the
  // text.
  EXPECT_EQ(m_boxes[0].substr(m_boxes[0].find(L'|')), L"|当前用户未登录，请登录后重试");

  CUserInfo::GetInstance()->SetLoginState(2);
  ASSERT_TRUE(Choose(L"spr_fsview", Center(L"spr_fsview"), 1300));
  EXPECT_TRUE(CDrawOrderDlg::GetInstance()->IsWindowVisible());
  EXPECT_EQ(m_boxes.size(), 1u);
  // The login state is held by a singleton and would carry over into later tests.
  CUserInfo::GetInstance()->SetLoginState(0);
  for (SOUI::SHostWnd *palette : std::vector<SOUI::SHostWnd *>{CDrawDlg::GetInstance(), CDrawOrderDlg::GetInstance()})
    palette->DestroyWindow();
}

}  // namespace
