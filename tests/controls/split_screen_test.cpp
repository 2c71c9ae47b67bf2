// Split-screen quote views off screen: a view splitting its place, the
// placeholder's menu, maximising and closing panes, which view is active,
// the relays between them and that nothing outlives its window.
#include "quote_view_fixture.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "DrawBox/QXLine.h"
#include "chart/ActiveQuoteView.h"
#include "chart/NewSplitWind.h"
#include "soui/STrace.h"
#include "soui/controls/SButtonCtrls.h"
#include "soui/controls/SPanel.h"
#include "soui/controls/SSplitWnd.h"
#include "soui/controls/STabCtrl.h"
#include "support/host_picture.h"

namespace {

using SOUI::CPoint;
using SOUI::EventArgs;
using SOUI::SMenuEx;
using SOUI::SQuoteView;
using SOUI::SSplitPane;
using SOUI::SSplitWnd;
using SOUI::SWindow;

// Each test builds a host window around one quote view, splits it, and works on the resulting tree
// of splits and panes through menus, presses and direct calls. Split() leaves a placeholder in
// pane 1, Fill() turns it into a second view by answering its menu, and ClosePane() or menu item
// 200 takes a pane away again. The global ActiveQuoteView is shared state: the fixture sets it to
// the first view, and filling, pressing and closing move it. The helpers call Settle() after each
// split or menu choice, and the tests do the same after ClosePane(), before they look at the tree.
constexpr wchar_t kPlaceholderText[] = L"点击鼠标右键，在弹出的菜单中指定窗口内容。";

// Who heard a relayed event, and from which sender.
struct Ear {
  // Several ears may write to one vector; the tag tells them apart, so one comparison shows both
  // who heard an event and how often.
  explicit Ear(std::vector<std::wstring> *heard, std::wstring tag) : m_heard(heard), m_tag(std::move(tag)) {}
  bool On(EventArgs *e) {
    // The cast gives null when the sender is no window, and the entry then reads "view<?>"; a
    // K-line window's event at the tag "view" reads "view<spr_klview>".
    auto *sender = SOUI::sobj_cast<SWindow>(e->sender);
    m_heard->push_back(m_tag + L"<" + (sender != nullptr ? sender->GetName() : L"?") + L">");
    // False reports the event as not handled, so an ear only listens and the event still travels
    // on to the view and the host.
    return false;
  }
  std::vector<std::wstring> *m_heard;
  std::wstring m_tag;
};

// The registrations of every contract in the tree: its quote, K-line and
// detail observers.
std::vector<const void *> Observers(CContract &c) {
  // The result keeps list order and duplicates. Two equal results therefore mean that the same
  // observers are registered in the same order, which a plain count would not show.
  std::vector<const void *> all(c.m_quoteObservers.begin(), c.m_quoteObservers.end());
  for (auto &[period, list] : c.m_klineObservers) all.insert(all.end(), list.begin(), list.end());
  all.insert(all.end(), c.m_detailObservers.begin(), c.m_detailObservers.end());
  return all;
}

// Fixture for the split tests: navigation through splits, menus answered without a popup, and
// presses without a mouse. The helpers return null when the shape they look for is not there, but
// Fill() and ChooseOnView() use the windows they are given or look up without a check.
class SplitScreenTest : public QuoteViewFixture {
 protected:
  void SetUp() override {
    QuoteViewFixture::SetUp();
    ActiveQuoteView = m_view;  // as the main window does when it starts
  }
  void TearDown() override {
    // The sink can capture a test's local vector, so it goes before the windows are torn down and
    // could trace again.
    SOUI::SetTraceSink(nullptr);
    QuoteViewFixture::TearDown();
    // Checked after the base class has taken the host down, so it proves that destroying the
    // windows cleared the pointer. The assignment below keeps one failure from spoiling the next
    // test.
    EXPECT_EQ(ActiveQuoteView, nullptr) << "the active view outlived its window";
    ActiveQuoteView = nullptr;
  }

  // The host again, `width` by `height`, the view filling it.
  void Resize(int width, int height) {
    // The view is a new window after this, so ActiveQuoteView has to be pointed at it again, and
    // window pointers taken earlier must be fetched anew.
    Build(width, height);
    ActiveQuoteView = m_view;
  }

  // The split a window sits in, and the window in the other pane.
  static SSplitWnd *SplitOf(SWindow *w) {
    // Two steps up: window, pane, split. A window directly under the host has no split there and
    // gives null, which is how the tests tell "inside a split" from "outside".
    SWindow *pane = w != nullptr ? w->GetParent() : nullptr;
    return pane != nullptr ? SOUI::sobj_cast<SSplitWnd>(pane->GetParent()) : nullptr;
  }
  // The shown placeholder of a split's pane 1.
  static CNewSplitWind *Placeholder(SSplitWnd *split) {
    SSplitPane *pane = split != nullptr ? split->GetPane(1) : nullptr;
    if (pane == nullptr) return nullptr;
    // A filled pane keeps its old placeholder as a hidden child, so the search skips hidden ones.
    // FALSE asks for the window's own flag only, so a placeholder is still found while its pane is
    // hidden.
    for (SWindow *w = pane->GetWindow(SOUI::GSW_FIRSTCHILD); w != nullptr; w = w->GetWindow(SOUI::GSW_NEXTSIBLING))
      if (auto *p = SOUI::sobj_cast<CNewSplitWind>(w); p != nullptr && p->IsVisible(FALSE)) return p;
    return nullptr;
  }
  static SQuoteView *ViewIn(SSplitPane *pane) {
    return pane != nullptr ? pane->FindChildByName2<SQuoteView>(L"quote_view", 1) : nullptr;
  }

  // Splits `view` and returns the placeholder it made.
  CNewSplitWind *Split(SQuoteView *view, bool columns) {
    // SplitOf() runs after the split, when the view already sits in the new, innermost split; the
    // placeholder returned is the new one even if the view was in a split before.
    view->SplitPane(columns);
    Settle();
    return Placeholder(SplitOf(view));
  }
  // Chooses `item` in the menu of `window` (a placeholder, or a view's
  // time-sharing window); false when no menu showed.
  bool Choose(SWindow *window, int item) {
    bool shown = false;
    // The hook answers in place of the popup menu, so no real menu waits for input; its return
    // value counts as the chosen item.
    SMenuEx::SetTrackHook([&](SMenuEx *) {
      shown = true;
      return item;
    });
    window->FireCtxMenu(window->GetWindowRect().CenterPoint());
    // The hook refers to locals of this call and is shared by all menus, so it is removed at once,
    // before Settle() runs what the choice has queued.
    SMenuEx::SetTrackHook(nullptr);
    Settle();
    return shown;
  }
  // The view's menu is opened from its time-sharing window, whichever page the view shows.
  bool ChooseOnView(SQuoteView *view, int item) { return Choose(view->FindChildByName(L"spr_fsview"), item); }
  // Fills a placeholder with a quote view through its menu.
  SQuoteView *Fill(CNewSplitWind *placeholder, int item = 1001) {
    // The pane is remembered before the menu runs because the new view is looked up in it
    // afterwards. The view is added behind the hidden placeholder, as the last child; if the item
    // added none, the last child is the placeholder, the cast fails and the result is null.
    SWindow *pane = placeholder->GetParent();
    if (!Choose(placeholder, item)) return nullptr;
    return SOUI::sobj_cast<SQuoteView>(pane->GetWindow(SOUI::GSW_LASTCHILD));
  }
  // Fires the event directly at the window without hit testing, so it also reaches a chart whose
  // page is not shown.
  static void Press(SWindow *w) {
    SOUI::EventLButtonDown press(w);
    w->FireEvent(press);
  }
  // Only the first view needs this. Views made by Fill() answer presses without it, as the tests
  // of the active view show.
  static void BindLikeTheMainWindow(SQuoteView *view) {
    for (const wchar_t *name : {L"mclv_quotation", L"spr_fsview", L"spr_klview"})
      view->FindChildByName(name)->GetEventSet()->subscribeEvent(SOUI::EventLButtonDown::EventID,
                                                                 SOUI::Subscriber(&MakeQuoteViewActive));
  }
  static std::wstring Code(const CContractInfo &c) { return c.m_contractCode.str(); }
  size_t ObserversOf(const wchar_t *exchange, const wchar_t *commodity, const wchar_t *contract) {
    return Observers(*ContractOf(exchange, commodity, contract)).size();
  }
};

// ---- splitting

TEST_F(SplitScreenTest, SplittingIntoColumnsKeepsTheViewInPaneZeroAndPutsThePlaceholderBesideIt) {
  // The width is 800 and the separator takes 5, which leaves the 795 passed to GetIdealSize()
  // below; each pane asks for half of the full width, 800 / 2 = 400.
  Resize(800, 601);
  CContract *soybean = ContractOf(L"DCE", L"m", L"2109");
  m_view->SelectContract(soybean);
  m_view->SetPeriod(5);
  m_view->ShowView(SQuoteView::kModeTimeShare);
  Settle();
  // Taken after Settle(), when the view has registered for what it shows, so that the comparison
  // below sees only what the split changes.
  const std::vector<const void *> before = Observers(*soybean);
  ASSERT_FALSE(before.empty());

  CNewSplitWind *placeholder = Split(m_view, true);
  // Depth 1 looks at direct children of the host only: the split must have taken the view's own
  // place under the name spr_main.
  SSplitWnd *split = m_host->FindChildByName2<SSplitWnd>(L"spr_main", 1);
  ASSERT_NE(split, nullptr);
  EXPECT_TRUE(split->IsClass(L"splitcol"));
  EXPECT_EQ(SplitOf(m_view), split);
  ASSERT_EQ(split->GetPaneCount(), 2);
  EXPECT_EQ(split->GetSeparatorRect(0).Width(), 5);
  for (int i : {0, 1}) {
    EXPECT_EQ(split->GetPane(i)->GetIdealSize(795), 400) << i;
    EXPECT_EQ(split->GetPane(i)->GetMinSize(), 0) << i;
    // Pane 0, which holds the old view, gets priority 2 and the placeholder's pane gets 1.
    EXPECT_EQ(split->GetPane(i)->GetPriority(), 2 - i) << i;
  }
  EXPECT_EQ(m_view->GetParent(), split->GetPane(0));
  EXPECT_EQ(Code(m_view->GetContractInfo()), L"m2109");
  EXPECT_EQ(m_view->GetPeriod(), 5);
  EXPECT_EQ(Code(m_view->FindChildByName2<SOUI::SFSViewWnd>(L"spr_fsview")->GetContractInfo()), L"m2109");
  // Moving the view into a pane must not unregister and register its observers again; even a
  // changed order would fail here.
  EXPECT_EQ(Observers(*soybean), before);

  ASSERT_NE(placeholder, nullptr);
  EXPECT_EQ(placeholder->GetName(), SOUI::SStringW(L"new_split_wind"));
  SWindow *text = placeholder->GetWindow(SOUI::GSW_FIRSTCHILD);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetWindowText().str(), kPlaceholderText);
  EXPECT_EQ(text->GetWindowRect().Size(), SOUI::CSize(172, 44));
  EXPECT_EQ(placeholder->GetWindowRect(), split->GetPane(1)->GetWindowRect());
}

TEST_F(SplitScreenTest, SplittingIntoRowsHalvesTheHeight) {
  // The odd height shows the rounding: 601 / 2 gives 300 for each pane, and 601 - 5 leaves 596 to
  // share.
  Resize(800, 601);
  Split(m_view, false);
  SSplitWnd *split = SplitOf(m_view);
  ASSERT_NE(split, nullptr);
  EXPECT_TRUE(split->IsClass(L"splitrow"));
  EXPECT_EQ(split->GetPane(0)->GetIdealSize(596), 300);
  EXPECT_EQ(split->GetPane(1)->GetIdealSize(596), 300);
  EXPECT_EQ(split->GetSeparatorRect(0).Height(), 5);
}

TEST_F(SplitScreenTest, TheViewFiresThePlaceholdersScrollAgainWithTheSameSender) {
  CNewSplitWind *placeholder = Split(m_view, true);
  ASSERT_NE(placeholder, nullptr);
  std::vector<std::wstring> heard;
  Ear view(&heard, L"view");
  m_view->GetEventSet()->subscribeEvent(EventHorScrollBegin::EventID, &Ear::On, &view);
  SWindow *kl = m_view->FindChildByName(L"spr_klview");
  // The sender is the K-line window although the placeholder fires the event, so the test can tell
  // an event passed on unchanged from one with the view as new sender.
  EventHorScrollBegin scroll(kl);
  placeholder->FireEvent(scroll);
  EXPECT_EQ(heard, (std::vector<std::wstring>{L"view<spr_klview>"}));
  // Exactly one: the relay and the normal way up to the host must not both deliver it.
  EXPECT_EQ(std::count(m_host->events.begin(), m_host->events.end(), L"on_hor_scroll_begin spr_klview"), 1);
}

// ---- the quote view's menu: 800, 900, 1000, 1100

TEST_F(SplitScreenTest, TheViewMenuSplitsMaximisesRestoresAndCloses) {
  // Item 1000 splits into columns, 900 into rows, 800 toggles maximising and 1100 closes. The
  // second split happens inside pane 0 of the first, so the view ends up two splits deep.
  ASSERT_TRUE(ChooseOnView(m_view, 1000));
  SSplitWnd *outer = SplitOf(m_view);
  ASSERT_NE(outer, nullptr);
  EXPECT_TRUE(outer->IsClass(L"splitcol"));
  ASSERT_TRUE(ChooseOnView(m_view, 900));
  SSplitWnd *inner = SplitOf(m_view);
  ASSERT_NE(inner, nullptr);
  EXPECT_TRUE(inner->IsClass(L"splitrow"));
  // The inner split replaced the view in the outer split's pane 0, so two steps up from it lead to
  // the outer one.
  EXPECT_EQ(SplitOf(inner), outer);

  ASSERT_TRUE(ChooseOnView(m_view, 800));
  EXPECT_TRUE(m_view->IsMaximized());
  // Maximising has to hide the other pane at both levels; hiding only the inner one would leave
  // the outer placeholder on screen.
  EXPECT_FALSE(inner->IsPaneVisible(1));
  EXPECT_FALSE(outer->IsPaneVisible(1));
  EXPECT_TRUE(inner->IsPaneVisible(0));
  ASSERT_TRUE(ChooseOnView(m_view, 800));
  EXPECT_FALSE(m_view->IsMaximized());
  EXPECT_TRUE(inner->IsPaneVisible(1));
  EXPECT_TRUE(outer->IsPaneVisible(1));

  // Closing: the inner placeholder takes the inner split's place.
  CNewSplitWind *innerPlaceholder = Placeholder(inner);
  // The inner placeholder was looked up before this because the close removes the inner split, and
  // its panes can't be asked afterwards.
  ASSERT_TRUE(ChooseOnView(m_view, 1100));
  EXPECT_EQ(outer->GetPane(0)->GetWindow(SOUI::GSW_FIRSTCHILD), innerPlaceholder);
  EXPECT_EQ(m_host->FindChildByName2<SQuoteView>(L"quote_view"), nullptr);
  EXPECT_EQ(ActiveQuoteView, nullptr);  // no view is left
}

TEST_F(SplitScreenTest, AViewOutsideASplitCannotBeMaximisedOrClosed) {
  // Without a split there is no other pane to hide or to move up, so all three calls must leave
  // the view, its visibility and the active pointer as they were.
  m_view->Maximize();
  EXPECT_FALSE(m_view->IsMaximized());
  m_view->Restore();
  m_view->ClosePane();
  Settle();
  EXPECT_EQ(m_host->FindChildByName2<SQuoteView>(L"quote_view"), m_view);
  EXPECT_TRUE(m_view->IsVisible(TRUE));
  EXPECT_EQ(ActiveQuoteView, m_view);
}

// ---- closing panes

TEST_F(SplitScreenTest, ClosingAMaximisedViewRestoresThePanesFirst) {
  Split(m_view, true);
  SSplitWnd *outer = SplitOf(m_view);
  CNewSplitWind *innerPlaceholder = Split(m_view, false);
  m_view->Maximize();
  // Maximising hid the outer pane although the close below only removes the inner split. If the
  // close did not restore first, the outer pane would stay hidden with no maximised view left to
  // bring it back.
  ASSERT_FALSE(outer->IsPaneVisible(1));
  m_view->ClosePane();
  Settle();
  EXPECT_TRUE(outer->IsPaneVisible(0));
  EXPECT_TRUE(outer->IsPaneVisible(1));
  EXPECT_EQ(innerPlaceholder->GetParent(), outer->GetPane(0));
}

// The outer split holds the inner split (first view and its placeholder) in pane 0 and the second
// view in pane 1. Closing the second view must lift the whole inner split to the host and not just
// the view in it.
TEST_F(SplitScreenTest, ClosingTheSecondPaneMovesTheFirstPanesInnerSplitUpWhole) {
  CNewSplitWind *placeholder = Split(m_view, true);
  SSplitWnd *outer = SplitOf(m_view);
  SQuoteView *second = Fill(placeholder);
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(ActiveQuoteView, second);
  Split(m_view, false);
  SSplitWnd *inner = SplitOf(m_view);
  ASSERT_NE(inner, outer);

  // The second view follows a contract no other view shows.
  second->SelectContract(ContractOf(L"CZCE", L"SR", L"2201"));
  second->ShowView(SQuoteView::kModeKline);
  Settle();
  // Makes the zero after the close mean something: the second view really was registered for this
  // contract.
  ASSERT_GT(ObserversOf(L"CZCE", L"SR", L"2201"), 0u);

  second->ClosePane();
  Settle();
  // The inner split must take over the place and the name spr_main, by which the host's split is
  // looked up.
  EXPECT_EQ(m_host->FindChildByName2<SSplitWnd>(L"spr_main", 1), inner);
  EXPECT_EQ(inner->GetParent(), m_host.get());
  EXPECT_EQ(SplitOf(m_view), inner);
  EXPECT_EQ(Placeholder(inner) != nullptr, true);
  // The contract outlives the view, so a registration left behind would point at a destroyed
  // window.
  EXPECT_EQ(ObserversOf(L"CZCE", L"SR", L"2201"), 0u);
  EXPECT_EQ(ActiveQuoteView, m_view);  // the first view of what took the split's place
  EXPECT_EQ(inner->GetWindowRect(), m_host->GetClientRect());
}

TEST_F(SplitScreenTest, ClosingBesideAPaneWithNothingToMoveHidesThePaneAndKeepsTheSplit) {
  CNewSplitWind *placeholder = Split(m_view, true);
  SSplitWnd *split = SplitOf(m_view);
  SQuoteView *second = Fill(placeholder);
  ASSERT_NE(second, nullptr);
  // The close finds what to move up by name. With no match it can't dissolve the split, so it only
  // hides its own pane; the second view stays alive in it and gives up being the active one.
  m_view->SetName(L"renamed");  // nothing the close looks for is left in pane 0
  placeholder->SetName(L"retired");
  second->ClosePane();
  Settle();
  EXPECT_EQ(SplitOf(second), split);
  EXPECT_FALSE(split->IsPaneVisible(1));
  EXPECT_TRUE(split->IsPaneVisible(0));
  EXPECT_EQ(ActiveQuoteView, m_view);  // the only view still shown
}

TEST_F(SplitScreenTest, AReplacedPlaceholderNeverTakesASplitsPlace) {
  // The placeholder filled here stays hidden in the outer split's pane 1, next to whatever later
  // stands there.
  SQuoteView *second = Fill(Split(m_view, true));
  ASSERT_NE(second, nullptr);
  CNewSplitWind *inner = Split(second, false);
  // The inner placeholder now moves up into the outer pane 1, so that pane holds two placeholders:
  // the hidden, replaced one first and the visible one behind it.
  second->ClosePane();
  Settle();
  ASSERT_EQ(SplitOf(inner), SplitOf(m_view));
  // This close has to pick the visible placeholder from that pane. Taking the first one by order
  // would fill the host with a hidden window and lose the other.
  m_view->ClosePane();
  Settle();
  EXPECT_EQ(inner->GetParent(), m_host.get());
  EXPECT_TRUE(inner->IsVisible(TRUE));
  EXPECT_EQ(inner->GetWindowRect(), m_host->GetClientRect());
}

// ---- the placeholder's menu

TEST_F(SplitScreenTest, QuoteBoardItemReplacesThePlaceholderByAnActiveViewOnTheFirstExchange) {
  CNewSplitWind *placeholder = Split(m_view, true);
  ASSERT_NE(placeholder, nullptr);
  // Empties the host's log, so the on_kperiod_reset found below can only come from filling the
  // pane.
  m_host->Take();
  SQuoteView *second = Fill(placeholder, 1001);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, m_view);
  EXPECT_EQ(ActiveQuoteView, second);
  // The placeholder is hidden and not destroyed, because the new view still reports through it to
  // the view that split.
  EXPECT_FALSE(placeholder->IsVisible(FALSE));
  EXPECT_EQ(second->GetViewTab(), 0);
  CContractInfo row;
  auto *board = dynamic_cast<CContractsMcAdapter *>(
      second->FindChildByName2<SOUI::SMCListView>(L"mclv_quotation")->GetMcAdapter());
  // A row must be there already and belong to SHFE, the first exchange, so the board was filled
  // without a click on a tab; the checked first tab below has to agree with it.
  ASSERT_TRUE(board->GetRow(0, row));
  EXPECT_EQ(row.m_commodity.m_exchange.m_exchangeNo.str(), L"SHFE");
  auto *firstTab = SOUI::sobj_cast<SOUI::SCheckableBase>(
      second->FindChildByName2<SOUI::SScrollView>(L"scr_exchange")->GetWindow(SOUI::GSW_FIRSTCHILD));
  ASSERT_NE(firstTab, nullptr);
  EXPECT_TRUE(firstTab->IsChecked());
  const auto log = m_host->Take();
  EXPECT_NE(std::find(log.begin(), log.end(), L"on_kperiod_reset"), log.end());
  EXPECT_EQ(second->GetWindowRect(), SplitOf(m_view)->GetPane(1)->GetWindowRect());
}

TEST_F(SplitScreenTest, ChartItemsShowThePreviouslyActiveViewsContract) {
  // The K-line item opens with this global period; the check at the end of the loop expects the
  // new view to report 5.
  CurrentKlinePeriod = 5;
  CurrentPeriodCount = 0;
  struct Case {
    int item;
    bool previousHasContract;
    int viewTab, chartTab;
    const wchar_t *chartCode;
  } cases[] = {
      {1002, true, 1, 0, L"m2109"},
      {1003, true, 1, 1, L"m2109"},
      {1002, false, 0, 0, L""},
      {1003, false, 0, 0, L""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.item);
    SCOPED_TRACE(c.previousHasContract);
    // Each case starts from a fresh tree, because the contract to show comes from the view that is
    // active when the placeholder is filled.
    Build();
    ActiveQuoteView = m_view;
    if (c.previousHasContract) m_view->SelectContract(ContractOf(L"DCE", L"m", L"2109"));
    SQuoteView *second = Fill(Split(m_view, true), c.item);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(ActiveQuoteView, second);
    EXPECT_EQ(second->GetViewTab(), c.viewTab);
    // Without a contract to show, both chart items leave the new view on its board (tab 0), so
    // there is no chart to check.
    if (c.viewTab == 0) continue;
    EXPECT_EQ(second->GetChartTab(), c.chartTab);
    // Items 1002 and 1003 open different charts, so the contract is read from the one that the
    // item opened.
    const CContractInfo shown = c.item == 1002
                                    ? second->FindChildByName2<SOUI::SFSViewWnd>(L"spr_fsview")->GetContractInfo()
                                    : second->FindChildByName2<SOUI::SKlViewWnd>(L"spr_klview")->GetContractInfo();
    EXPECT_EQ(Code(shown), c.chartCode);
    // The side panel holds its own contract pointer and must follow the same contract as the
    // chart.
    CContract *panel = second->FindChildByName2<SOUI::SChartInfoView>(L"chart_view_info")->GetContract();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Code(panel->m_info), c.chartCode);
    if (c.item == 1003) {
      EXPECT_EQ(second->GetPeriod(), 5);
    }
  }
}

TEST_F(SplitScreenTest, ThePlaceholdersCloseMovesTheOtherPaneUpAndKeepsTheActiveView) {
  CNewSplitWind *placeholder = Split(m_view, true);
  // Item 200 closes the placeholder: the split goes and the view returns to the host, again at its
  // full size.
  ASSERT_TRUE(Choose(placeholder, 200));
  EXPECT_EQ(m_view->GetParent(), m_host.get());
  EXPECT_EQ(m_host->FindChildByName(L"spr_main"), nullptr);
  EXPECT_EQ(ActiveQuoteView, m_view);
  EXPECT_EQ(m_view->GetWindowRect(), m_host->GetClientRect());

  // Also when another view is the active one.
  CNewSplitWind *first = Split(m_view, true);
  SQuoteView *second = Fill(first);
  CNewSplitWind *inner = Split(second, false);
  // The close below moves the second view, not the active one. The active pointer must stay on the
  // first view and not jump to the view that moved.
  ActiveQuoteView = m_view;
  ASSERT_TRUE(Choose(inner, 200));
  EXPECT_EQ(ActiveQuoteView, m_view);
  // The second view has taken the inner split's place, so both views are now panes of the one
  // split left.
  EXPECT_EQ(SplitOf(second), SplitOf(m_view));
}

TEST_F(SplitScreenTest, ANewViewReportsItsScrollThroughThePlaceholderToTheViewThatSplit) {
  CNewSplitWind *placeholder = Split(m_view, true);
  SQuoteView *second = Fill(placeholder);
  ASSERT_NE(second, nullptr);
  std::vector<std::wstring> heard;
  Ear atPlaceholder(&heard, L"placeholder"), atView(&heard, L"view");
  placeholder->GetEventSet()->subscribeEvent(EventHorScrollBegin::EventID, &Ear::On, &atPlaceholder);
  m_view->GetEventSet()->subscribeEvent(EventHorScrollBegin::EventID, &Ear::On, &atView);
  m_host->events.clear();

  SWindow *kl = second->FindChildByName(L"spr_klview");
  EventHorScrollBegin scroll(kl);
  // The event goes from the K-line window to its view, then to the placeholder, then to the view
  // that split, and from there to the host.
  kl->FireEvent(scroll);
  // The order in which the two ears hear it is not part of the contract, so it is sorted away.
  std::sort(heard.begin(), heard.end());
  EXPECT_EQ(heard, (std::vector<std::wstring>{L"placeholder<spr_klview>", L"view<spr_klview>"}));
  // One entry only: the new view's events take the relay instead of also going up through the
  // panes, else the host would handle each scroll twice.
  EXPECT_EQ(m_host->events, (std::vector<std::wstring>{L"on_hor_scroll_begin spr_klview"}));

  // With the view that split gone (and the placeholder with its split), the
  // K-line window's scroll goes straight up to the host like any view's.
  m_view->ClosePane();
  Settle();
  ASSERT_EQ(second->GetParent(), m_host.get());
  heard.clear();
  m_host->events.clear();
  EventHorScrollBegin again(kl);
  kl->FireEvent(again);
  EXPECT_EQ(m_host->events, (std::vector<std::wstring>{L"on_hor_scroll_begin spr_klview"}));
  EXPECT_TRUE(heard.empty());
}

TEST_F(SplitScreenTest, TheNewViewsDrawOrdersReachTheHostOnce) {
  SQuoteView *second = Fill(Split(m_view, true));
  ASSERT_NE(second, nullptr);
  auto *overlay = second->FindChildByName2<CQXLine>(L"test_qxline");
  ASSERT_NE(overlay, nullptr);
  m_host->events.clear();
  EventDrawOrder create(overlay);
  EventDrawOrderUpdate update(overlay);
  EventDrawOrderAtt att(overlay);
  EventDrawOrderFail fail(overlay);
  EventDrawOrderDelete remove(overlay);
  EventDrawOrderDeleteAll removeAll(overlay);
  // Fired in the order of the expected list. The comparison below covers order and count, so an
  // order that arrives twice, or not at all, fails.
  for (EventArgs *e : std::initializer_list<EventArgs *>{&create, &update, &att, &fail, &remove, &removeAll})
    overlay->FireEvent(*e);
  EXPECT_EQ(m_host->events, (std::vector<std::wstring>{
                                L"on_draw_order test_qxline", L"on_draw_order_update test_qxline",
                                L"on_draw_order_att test_qxline", L"on_draw_order_fail test_qxline",
                                L"on_draw_order_delete test_qxline", L"on_draw_order_delete_all test_qxline"}));
}

// ---- the active view

TEST_F(SplitScreenTest, APressOnABoardOrChartMakesItsViewActive) {
  BindLikeTheMainWindow(m_view);
  SQuoteView *second = Fill(Split(m_view, true));
  ASSERT_NE(second, nullptr);
  std::vector<std::wstring> traces;
  SOUI::SetTraceSink([&](const wchar_t *line) { traces.push_back(line); });

  for (const wchar_t *name : {L"mclv_quotation", L"spr_fsview", L"spr_klview"}) {
    SCOPED_TRACE(std::wstring(name));
    // The two views take turns, so each press has to change the pointer; a press that did nothing
    // would show at once.
    Press(m_view->FindChildByName(name));
    EXPECT_EQ(ActiveQuoteView, m_view);
    Press(second->FindChildByName(name));
    EXPECT_EQ(ActiveQuoteView, second);
  }
  // Real clicks: the first view's board, the second view's charts.
  m_drive->ClickAt(m_view->FindChildByName(L"mclv_quotation")->GetWindowRect().CenterPoint());
  Settle();
  EXPECT_EQ(ActiveQuoteView, m_view);
  // The charts need a contract, and a real click needs the chart to be the visible page, so each
  // mode is shown and settled before its click.
  second->SelectContract(ContractOf(L"SHFE", L"rb", L"2105"));
  for (uint32_t mode : {SQuoteView::kModeTimeShare, SQuoteView::kModeKline}) {
    second->ShowView(mode);
    Settle();
    // Reset just before the click, so the click itself must bring the second view back.
    ActiveQuoteView = m_view;
    SWindow *chart = second->FindChildByName(mode == SQuoteView::kModeKline ? L"spr_klview" : L"spr_fsview");
    m_drive->ClickAt(chart->GetWindowRect().CenterPoint());
    Settle();
    EXPECT_EQ(ActiveQuoteView, second) << mode;
  }

  char address[40];
  // Capital hex digits without padding or prefix: a view at 0x1F00 is expected as 4--[1F00] in the
  // trace. The digits are ASCII, so they can be widened one by one.
  std::snprintf(address, sizeof address, "%llX", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(m_view)));
  const std::wstring after = L"4--[" + std::wstring(address, address + std::strlen(address)) + L"]";
  EXPECT_NE(std::find(traces.begin(), traces.end(), after), traces.end());
}

TEST_F(SplitScreenTest, OtherSendersAndShortParentChainsChangeNothing) {
  // A board and a chart with no quote view among their parents: the search upwards runs out and
  // must end without a result.
  ASSERT_TRUE(m_host->CreateChildren(
      L"<window name=\"lone\" pos=\"0,0,10,10\"><quotesmclistview name=\"lone_board\" pos=\"0,0,-0,-0\"/>"
      L"<klviewwnd name=\"lone_chart\" pos=\"0,0,-0,-0\"/></window>"));
  SQuoteView *second = Fill(Split(m_view, true));
  ASSERT_NE(second, nullptr);
  for (const wchar_t *name : {L"mclv_kllist", L"btn_exchange_left", L"tab_quote_view", L"lone_board", L"lone_chart"}) {
    SCOPED_TRACE(std::wstring(name));
    SWindow *sender = m_host->FindChildByName(name);
    ASSERT_NE(sender, nullptr);
    SOUI::EventLButtonDown press(sender);
    // Called directly, so the senders need no subscription. The first three sit in a quote view
    // but are neither its board nor one of its charts, and must be ignored.
    MakeQuoteViewActive(&press);
    EXPECT_EQ(ActiveQuoteView, second);
  }
}

// Presses are followed to the nearest quote view above, however deep the
// board or chart sits in it.
TEST_F(SplitScreenTest, APressFindsItsQuoteViewAtAnyDepth) {
  // One more window lies between the view and its layout, so a handler that climbs a fixed number
  // of parents would stop short of the view.
  ASSERT_TRUE(m_host->CreateChildren(
      L"<quoteview name=\"deep_view\" pos=\"0,0,200,200\"><window pos=\"0,0,-0,-0\">"
      L"<include src=\"LAYOUT:LAYOUT_QUOTE_VIEW\"/></window></quoteview>"));
  auto *deep = m_host->FindChildByName2<SQuoteView>(L"deep_view");
  ASSERT_NE(deep, nullptr);
  for (const wchar_t *name : {L"mclv_quotation", L"spr_klview", L"spr_fsview"}) {
    SCOPED_TRACE(std::wstring(name));
    // Another view is made active before each press, so every sender has to prove the switch on
    // its own.
    ActiveQuoteView = m_view;
    SWindow *sender = deep->FindChildByName(name);
    ASSERT_NE(sender, nullptr);
    SOUI::EventLButtonDown press(sender);
    MakeQuoteViewActive(&press);
    EXPECT_EQ(ActiveQuoteView, deep);
  }
}

// ---- the look

// Four panes: two boards above, a time-sharing and a K-line chart below;
// NORVIK_RENEW_PICTURES=1 renews the reference.
TEST_F(SplitScreenTest, FourPanesLookLikeTheirReference) {
  Resize(960, 560);
  m_view->SelectContract(ContractOf(L"SHFE", L"rb", L"2105"));
  SQuoteView *right = Fill(Split(m_view, true), 1001);
  ASSERT_NE(right, nullptr);
  // Filling the right pane made that view active. The chart items show the active view's contract,
  // and it is the first view that was given rb 2105.
  ActiveQuoteView = m_view;
  SQuoteView *lowerLeft = Fill(Split(m_view, false), 1002);
  ASSERT_NE(lowerLeft, nullptr);
  // The lower left view is active now and shows rb 2105, so the K-line item takes the same
  // contract from it.
  SQuoteView *lowerRight = Fill(Split(right, false), 1003);
  ASSERT_NE(lowerRight, nullptr);
  EXPECT_EQ(lowerLeft->GetChartTab(), 0);
  EXPECT_EQ(lowerRight->GetChartTab(), 1);
  Settle();
  ExpectHostLooksLike(*m_host, m_app->GetRenderFactory(), std::string(QUOTE_VIEW_FIXTURES) + "/split_four_panes.png");
}

// ---- lifetimes

TEST_F(SplitScreenTest, SplitsFilledAndClosedInEveryOrderLeaveNothingBehind) {
  // Three closing orders over one arrangement: A | (B over C), D beside A.
  const std::vector<std::vector<int>> orders = {{0, 1, 2, 3}, {3, 2, 1, 0}, {1, 3, 0, 2}, {2, 0, 3, 1}};
  // The numbers index the vector windows: 0 to 2 are the views a, b and c, and 3 is the
  // placeholder d, which has no charts and is therefore left out of the loop over the views.
  for (const std::vector<int> &order : orders) {
    Build();
    ActiveQuoteView = m_view;
    BindLikeTheMainWindow(m_view);
    SQuoteView *a = m_view;
    SQuoteView *b = Fill(Split(a, true));
    SQuoteView *c = Fill(Split(b, false));
    CNewSplitWind *d = Split(a, false);
    ASSERT_TRUE(b != nullptr && c != nullptr && d != nullptr);
    std::vector<SWindow *> windows = {a, b, c, d};
    std::vector<bool> alive = {true, true, true, true};
    for (int i : order) {
      SWindow *gone = windows[i];
      // Every pane here holds a view, a placeholder or a split, so a close
      // inside a split always destroys the window; outside one it does
      // nothing.
      if (SplitOf(gone) != nullptr) alive[i] = false;
      if (auto *view = SOUI::sobj_cast<SQuoteView>(gone)) view->ClosePane();
      else Choose(gone, 200);
      Settle();
      // The relays and presses of every chart left.
      for (int v = 0; v < 3; ++v) {
        if (!alive[v]) continue;
        SWindow *kl = windows[v]->FindChildByName(L"spr_klview");
        // A relay that still pointed at a closed view or placeholder would be used here, so each
        // close is followed by a scroll from every view left.
        EventHorScrollBegin scroll(kl);
        kl->FireEvent(scroll);
        Press(kl);
        EXPECT_EQ(ActiveQuoteView, windows[v]);
      }
      if (!alive[0] && !alive[1] && !alive[2]) {
        EXPECT_EQ(ActiveQuoteView, nullptr);
        // No view is left to be active, and the checks below would follow a null pointer.
        continue;
      }
      ASSERT_NE(ActiveQuoteView, nullptr);
      // The active view must belong to the current host and be visible with all its parents, so a
      // view in a hidden pane doesn't qualify.
      EXPECT_EQ(ActiveQuoteView->GetRoot(), m_host.get());
      EXPECT_TRUE(ActiveQuoteView->IsVisible(TRUE));
    }
  }
}

}  // namespace
