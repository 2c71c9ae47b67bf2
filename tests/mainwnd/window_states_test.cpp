// The main window's layouts in combination, driven as a trader drives them
// (clicks and keys through the message loop): the streamlined layout, the
// lock screen, leaving the trade login, hiding and showing the trade pane,
// maximising and restoring. After each step the trader must still reach
// what the layout promises: the lock screen while locked, the trade pane
// while trading, the charts and their exchange tabs.
#include "Utils/HttpEntity.h"
#include "Utils/HttpRequestId.h"
#include "Utils/HttpResult.h"
#include "Utils/UserConfig.h"
#include "Utils/UserInfo.h"
#include "chart/ActiveQuoteView.h"
#include "chart/QuoteView.h"
#include "controls/ChartWindowRegistry.h"
#include "controls/KlViewWnd.h"
#include "controls/KlView.h"

#include "mainwnd/key_presses.h"
#include "mainwnd/trade_session_fixture.h"
#include "mainwnd/trading_board.h"
#include "support/timer_clock.h"

#include <soui/controls/SButtonCtrls.h>
#include <soui/controls/SComboBase.h>
#include <soui/controls/SDateTimePicker.h>
#include <soui/controls/SListView.h>
#include <soui/controls/SMenuEx.h>
#include <soui/controls/SSplitWnd.h>
#include <soui/controls/STabCtrl.h>

#include <cwchar>
#include <memory>
#include <string>

namespace {

constexpr wchar_t kAccount[] = L"10086";
constexpr wchar_t kPassword[] = L"pa55";

// The controls of one order board that the pop-up rounds use.
struct OrderBoardNames {
  const wchar_t *priceCombo;
  const wchar_t *priceSpin;
  const wchar_t *quantity;
};
constexpr OrderBoardNames kBoardNames[] = {
    {L"cbv_quick_price", L"spn_quick_price", L"edt_quick_quantity"},
    {L"cbv_three_price", L"spn_three_price", L"edt_three_quantity"},
    {L"cbv_tradition_price", L"spn_tradition_price", L"edt_tradition_quantity"},
};

class WindowStatesTest : public TradeSessionFixture {
 protected:
  void SetUp() override {
    TradeSessionFixture::SetUp();
    OpenMainWindowForAGoodTradeLogin(kAccount, kPassword);
    m_drive = std::make_unique<KitDriver>(m_window.get());
  }
  void TearDown() override {
    m_drive.reset();
    TradeSessionFixture::TearDown();
  }

  SOUI::SSplitWnd *MainSplit() { return static_cast<SOUI::SSplitWnd *>(Find(L"spr_main")); }
  bool ChartsShown() { return MainSplit()->IsPaneVisible(0) != FALSE; }
  bool TradePaneShown() { return MainSplit()->IsPaneVisible(1) != FALSE; }
  int LoginPage() { return static_cast<SOUI::STabCtrl *>(Find(L"tab_login"))->GetCurSel(); }

  // Whether a press on the middle of `widget` reaches it: shown, of some
  // size, and nothing drawn over it.
  bool Reachable(SOUI::SWindow *widget) {
    if (widget == nullptr || !widget->IsVisible(TRUE)) return false;
    const SOUI::CRect rect = widget->GetWindowRect();
    if (rect.IsRectEmpty()) return false;
    const SOUI::CRect client = m_window->GetClientRect();
    if (!client.PtInRect(rect.CenterPoint())) return false;
    for (SOUI::SWindow *hit = m_window->SwndFromPoint(rect.CenterPoint()); hit != nullptr; hit = hit->GetParent())
      if (hit == widget) return true;
    return false;
  }
  bool Reachable(const wchar_t *within, const wchar_t *name) { return Reachable(FindIn(within, name)); }
  // Where `widget` is and what a press on its middle meets, for failures.
  std::string Describe(SOUI::SWindow *widget) {
    if (widget == nullptr) return "missing";
    const SOUI::CRect rect = widget->GetWindowRect();
    SOUI::SWindow *hit = m_window->SwndFromPoint(rect.CenterPoint());
    const std::wstring hitName = hit != nullptr && hit->GetName() != nullptr ? hit->GetName() : L"-";
    return "visible " + std::to_string(widget->IsVisible(TRUE)) + " at " + std::to_string(rect.left) + "," +
           std::to_string(rect.top) + "," + std::to_string(rect.right) + "," + std::to_string(rect.bottom) +
           ", pressed: " + std::string(hitName.begin(), hitName.end());
  }
  // The first tab of the quote view's exchange strip.
  SOUI::SWindow *FirstExchangeTab() {
    SOUI::SWindow *strip = Find(L"scr_exchange");
    return strip != nullptr ? strip->GetWindow(SOUI::GSW_FIRSTCHILD) : nullptr;
  }

  void Click(SOUI::SWindow *widget) {
    ASSERT_TRUE(Reachable(widget)) << std::string(widget != nullptr ? "hidden or covered" : "missing");
    m_drive->ClickAt(widget->GetWindowRect().CenterPoint());
  }
  void Click(const wchar_t *within, const wchar_t *name) { Click(FindIn(within, name)); }
  void Click(const wchar_t *name) { Click(Find(name)); }

  // The trade button's login, answered as a good one.
  void LogIn() {
    CUserConfig::GetInstance()->SetRiskDisclosureTime(1);  // a logout forgets it
    Click(L"btn_trade");
    ASSERT_EQ(CUserInfo::GetInstance()->GetLoginState(), 2);
  }
  // The streamlined-layout radios of the trade settings page.
  void ChooseStreamlined(bool on) {
    Click(L"lay_operator", L"rdo_jysz");
    Click(on ? L"rdo_streamline_yes" : L"rdo_streamline_no");
  }
  void Unlock() {
    Click(L"edt_password");
    for (const wchar_t *c = kPassword; *c != 0; ++c) m_drive->Char(*c);
    Click(L"btn_unlock");
  }
  bool Checked(const wchar_t *name) { return Find(name)->IsChecked() != FALSE; }

  // Splits the first quote view into rows from its board's context menu.
  void SplitTheView() {
    auto *board = Find(L"quote_view")->FindChildByName2<SOUI::SMCListView>(L"mclv_quotation");
    ASSERT_NE(board, nullptr);
    const SOUI::CRect rows = board->GetWindowRect();
    SOUI::CPoint onRow(-1, -1);
    for (int y = rows.top; y < rows.bottom && onRow.y < 0; ++y)
      if (board->HitTestItem(SOUI::CPoint(rows.CenterPoint().x, y)) == 0) onRow = SOUI::CPoint(rows.CenterPoint().x, y + 4);
    ASSERT_GE(onRow.y, 0) << "no row on the board";
    ChooseInContextMenu(onRow, kSplitRows);
    ASSERT_NE(Find(L"new_split_wind"), nullptr);
  }
  // Closes the pane of the split's placeholder from its own menu, opened
  // on the hint that asks for the right click.
  void CloseTheSplit() {
    SOUI::SWindow *placeholder = Find(L"new_split_wind");
    ASSERT_TRUE(Reachable(placeholder)) << Describe(placeholder);
    SOUI::SWindow *hint = placeholder->GetWindow(SOUI::GSW_FIRSTCHILD);
    ASSERT_NE(hint, nullptr);
    ChooseInContextMenu(hint->GetWindowRect().CenterPoint(), kClosePlaceholder);
    ASSERT_EQ(Find(L"new_split_wind"), nullptr);
  }
  void ChooseInContextMenu(SOUI::CPoint at, int item) {
    SOUI::SMenuEx::SetTrackHook([item](SOUI::SMenuEx *) { return item; });
    m_drive->RightClickAt(at.x, at.y);
    SOUI::SMenuEx::SetTrackHook(nullptr);
  }

  static SOUI::SKlViewWnd *KlineOf(SOUI::SQuoteView *view) {
    return view->FindChildByName2<SOUI::SKlViewWnd>(L"spr_klview");
  }
  // The first view's day K-line of the board's first row, from the toolbar.
  void ShowDayKline() {
    auto *board = Find(L"quote_view")->FindChildByName2<SOUI::SMCListView>(L"mclv_quotation");
    ASSERT_NE(board, nullptr);
    board->SetSel(0, TRUE);
    Click(L"btn_k_day");
    ASSERT_TRUE(Reachable(KlineOf(ActiveQuoteView)));
  }
  // Splits `view` into rows from its K-line price chart's menu and makes the
  // new pane a K-line chart from its placeholder's menu.
  void SplitFromTheChart(SOUI::SQuoteView *view) {
    ChooseInContextMenu(KlineOf(view)->GetKlView()->GetWindowRect().CenterPoint(), kSplitRows);
    SOUI::SWindow *placeholder = Find(L"new_split_wind");
    ASSERT_TRUE(Reachable(placeholder)) << Describe(placeholder);
    ChooseInContextMenu(placeholder->GetWindow(SOUI::GSW_FIRSTCHILD)->GetWindowRect().CenterPoint(), kKlineHere);
    ASSERT_TRUE(Reachable(KlineOf(ActiveQuoteView))) << Describe(KlineOf(ActiveQuoteView));
  }
  // The chart of `view` gets a first page of two bars, then the trader drags
  // them to the right: the main window asks for the bars before them, for
  // that chart.
  void ExpectPagingBack(SOUI::SQuoteView *view, const char *which) {
    SCOPED_TRACE(which);
    SOUI::SKlViewWnd *chart = KlineOf(view);
    ASSERT_TRUE(Reachable(chart)) << Describe(chart);
    const int id = ChartWindowIdOf(chart);
    auto *reply = new HttpResult(
        R"({"code":0,"msg":"","data":[)"
        R"({"date":"2026-12-16","time":"09:01:00","open":"1","high":"2","low":"1","close":"2","volume":"5","amount":"7"},)"
        R"({"date":"2026-12-16","time":"09:00:00","open":"1","high":"2","low":"1","close":"1","volume":"5","amount":"7"}]})");
    reply->Value = id;
    PostMessageW(m_window->GetHwnd(), UM_HTTP_RESPONSE, static_cast<WPARAM>(KlineData), reinterpret_cast<LPARAM>(reply));
    SOUI::SMessageLoop::PumpMessages();
    ASSERT_EQ(chart->GetBarSeries().Bars().size(), 2u);
    m_requests.Take();
    // On the price pane, or where a short pane that has none left shows its
    // lower panes.
    const SOUI::CRect price = chart->GetKlView()->GetWindowRect();
    const SOUI::CPoint from = price.Height() > 0 ? price.CenterPoint() : chart->GetWindowRect().CenterPoint();
    m_drive->Drag(from.x, from.y, from.x + 120, from.y);
    std::vector<int> asked;
    for (const PostedRequest &request : m_requests.Take())
      if (request.requestId == KlineDataMore && dynamic_cast<const CTemplateHttpEntity &>(*request.entity).Tag == id)
        asked.push_back(request.requestId);
    EXPECT_EQ(asked.size(), 1u) << "no request for the older bars of this chart";
  }

  static constexpr int kSplitRows = 900;          // the chart menu's "split into rows"
  static constexpr int kClosePane = 1100;         // the chart menu's "close the pane"
  static constexpr int kClosePlaceholder = 200;  // the placeholder's "close"
  static constexpr int kKlineHere = 1003;        // the placeholder's "K-line chart"

  std::unique_ptr<KitDriver> m_drive;
};

TEST_F(WindowStatesTest, LockInTheStreamlinedLayoutCanBeUnlocked) {
  ASSERT_NO_FATAL_FAILURE(LogIn());
  ASSERT_NO_FATAL_FAILURE(ChooseStreamlined(true));
  ASSERT_FALSE(ChartsShown());
  const SOUI::CRect streamlined = m_window->GetWindowRect();

  ASSERT_NO_FATAL_FAILURE(Click(L"lay_status", L"btn_lock_jy"));
  EXPECT_EQ(LoginPage(), 0);
  EXPECT_TRUE(Reachable(Find(L"edt_password")));
  EXPECT_TRUE(Reachable(Find(L"btn_unlock")));

  ASSERT_NO_FATAL_FAILURE(Unlock());
  // Back to the layout the trader had: the trade pane alone, trading.
  EXPECT_EQ(LoginPage(), 1);
  EXPECT_FALSE(ChartsShown());
  EXPECT_TRUE(TradePaneShown());
  EXPECT_EQ(m_window->GetWindowRect(), streamlined);
  EXPECT_TRUE(Reachable(L"lay_status", L"btn_lock_jy"));
  EXPECT_TRUE(Checked(L"rdo_streamline_yes"));
}

TEST_F(WindowStatesTest, LockInTheNormalLayoutIsLeftFromTheChartsStatusBar) {
  ASSERT_NO_FATAL_FAILURE(LogIn());
  ASSERT_NO_FATAL_FAILURE(Click(L"lay_status", L"btn_lock_jy"));
  EXPECT_FALSE(TradePaneShown());
  // Either the chart bar's button or the trade button brings the lock
  // screen back.
  for (const wchar_t *opener : {L"btn_max_jy", L"btn_trade"}) {
    SCOPED_TRACE(std::string(opener, opener + std::wcslen(opener)));
    if (TradePaneShown()) {
      ASSERT_NO_FATAL_FAILURE(Click(L"btn_trade"));
    }
    ASSERT_NO_FATAL_FAILURE(Click(opener));
    EXPECT_TRUE(Reachable(Find(L"btn_unlock")));
  }
  ASSERT_NO_FATAL_FAILURE(Unlock());
  EXPECT_EQ(LoginPage(), 1);
  EXPECT_TRUE(ChartsShown());
  EXPECT_TRUE(Reachable(L"lay_status", L"btn_lock_jy"));
  // Locked again, the password typed before is gone: 解锁 alone opens
  // nothing.
  ASSERT_NO_FATAL_FAILURE(Click(L"lay_status", L"btn_lock_jy"));
  ASSERT_NO_FATAL_FAILURE(Click(L"btn_trade"));
  ASSERT_NO_FATAL_FAILURE(Click(L"btn_unlock"));
  EXPECT_EQ(LoginPage(), 0);
  EXPECT_EQ(std::wstring(Find(L"txt_error")->GetWindowText().c_str()), L"解锁密码不能为空");
}

// The two fund bars hold the same figures: the trade pane's while it is
// open, the chart area's while it is hidden. Whatever way leads back to
// the open pane, one of them shows.
TEST_F(WindowStatesTest, TheOpenTradePaneShowsOneFundBar) {
  auto shownBars = [&] {
    int shown = 0;
    for (const wchar_t *bar : {L"lay_status", L"lay_status_chart"}) {
      SOUI::SWindow *w = Find(bar);
      if (w != nullptr && w->IsVisible(TRUE) && !w->GetWindowRect().IsRectEmpty()) ++shown;
    }
    return shown;
  };
  auto expectTrading = [&](const char *route) {
    SCOPED_TRACE(route);
    EXPECT_TRUE(TradePaneShown());
    EXPECT_EQ(LoginPage(), 1);
    EXPECT_EQ(shownBars(), 1);
    EXPECT_TRUE(Reachable(L"lay_status", L"btn_lock_jy"));
  };
  ASSERT_NO_FATAL_FAILURE(LogIn());
  expectTrading("logged in");
  ASSERT_NO_FATAL_FAILURE(Click(L"lay_status", L"btn_min_jy"));
  EXPECT_EQ(shownBars(), 1);
  ASSERT_NO_FATAL_FAILURE(Click(L"lay_status_chart", L"btn_max_jy"));
  expectTrading("hidden with its button, shown from the chart bar");
  ASSERT_NO_FATAL_FAILURE(Click(L"btn_trade"));
  ASSERT_NO_FATAL_FAILURE(Click(L"btn_trade"));
  expectTrading("hidden and shown with the trade button");
  ASSERT_NO_FATAL_FAILURE(Click(L"lay_status", L"btn_lock_jy"));
  EXPECT_EQ(shownBars(), 1);
  ASSERT_NO_FATAL_FAILURE(Click(L"btn_trade"));
  ASSERT_NO_FATAL_FAILURE(Unlock());
  expectTrading("locked and unlocked");
  ASSERT_NO_FATAL_FAILURE(ChooseStreamlined(true));
  ASSERT_NO_FATAL_FAILURE(Click(L"lay_status", L"btn_lock_jy"));
  ASSERT_NO_FATAL_FAILURE(Unlock());
  ASSERT_NO_FATAL_FAILURE(ChooseStreamlined(false));
  expectTrading("locked and unlocked in the streamlined layout, then back to the charts");
}

TEST_F(WindowStatesTest, LoggingOutOfTheStreamlinedLayoutRestoresTheCharts) {
  const SOUI::CRect initial = m_window->GetWindowRect();
  ASSERT_NO_FATAL_FAILURE(LogIn());
  ASSERT_NO_FATAL_FAILURE(ChooseStreamlined(true));
  ASSERT_NO_FATAL_FAILURE(Click(L"lay_status", L"btn_close_jy"));
  EXPECT_EQ(CUserInfo::GetInstance()->GetLoginState(), 0);
  EXPECT_TRUE(ChartsShown());
  EXPECT_EQ(m_window->GetWindowRect(), initial);
  EXPECT_TRUE(Reachable(FirstExchangeTab()));

  // The next login shows the settings the layout on screen has.
  ASSERT_NO_FATAL_FAILURE(LogIn());
  EXPECT_TRUE(ChartsShown());
  EXPECT_TRUE(TradePaneShown());
  EXPECT_TRUE(Checked(L"rdo_streamline_no"));
  EXPECT_FALSE(Checked(L"rdo_streamline_yes"));
  EXPECT_FALSE(CUserConfig::GetInstance()->GetStreamline());
}

// Logged out while maximised in the streamlined layout: the window stays
// maximised over the whole screen with the charts, and its restore button
// brings back the whole window, not the streamlined strip.
TEST_F(WindowStatesTest, LoggingOutOfAMaximisedStreamlinedWindowLeavesItMaximisedAndWhole) {
  const SOUI::CRect initial = m_window->GetWindowRect();
  ASSERT_NO_FATAL_FAILURE(LogIn());
  ASSERT_NO_FATAL_FAILURE(ChooseStreamlined(true));
  ASSERT_NO_FATAL_FAILURE(Click(L"btn_max"));
  ASSERT_TRUE(m_window->IsZoomed());
  const SOUI::CRect screen = m_window->GetWindowRect();
  ASSERT_NO_FATAL_FAILURE(Click(L"lay_status", L"btn_close_jy"));
  EXPECT_TRUE(m_window->IsZoomed());
  EXPECT_EQ(m_window->GetWindowRect(), screen);
  EXPECT_TRUE(ChartsShown());
  EXPECT_TRUE(Reachable(FirstExchangeTab()));
  ASSERT_NO_FATAL_FAILURE(Click(L"btn_restore"));
  EXPECT_FALSE(m_window->IsZoomed());
  EXPECT_EQ(m_window->GetWindowRect(), initial);
}

TEST_F(WindowStatesTest, TheExchangeTabsStayWhateverThePaneDoes) {
  ASSERT_TRUE(Reachable(FirstExchangeTab()));
  ASSERT_NO_FATAL_FAILURE(LogIn());
  EXPECT_TRUE(Reachable(FirstExchangeTab()));

  // Hidden with "-", shown again with the chart bar's button.
  ASSERT_NO_FATAL_FAILURE(Click(L"lay_status", L"btn_min_jy"));
  EXPECT_TRUE(Reachable(FirstExchangeTab()));
  ASSERT_NO_FATAL_FAILURE(Click(L"lay_status_chart", L"btn_max_jy"));
  EXPECT_TRUE(Reachable(FirstExchangeTab()));

  // Locked, opened on the lock screen and unlocked.
  ASSERT_NO_FATAL_FAILURE(Click(L"lay_status", L"btn_lock_jy"));
  EXPECT_TRUE(Reachable(FirstExchangeTab()));
  ASSERT_NO_FATAL_FAILURE(Click(L"lay_status_chart", L"btn_max_jy"));
  ASSERT_NO_FATAL_FAILURE(Unlock());
  EXPECT_TRUE(Reachable(FirstExchangeTab()));

  // Hidden and shown with the trade button.
  ASSERT_NO_FATAL_FAILURE(Click(L"btn_trade"));
  EXPECT_TRUE(Reachable(FirstExchangeTab()));
  ASSERT_NO_FATAL_FAILURE(Click(L"btn_trade"));
  EXPECT_TRUE(Reachable(FirstExchangeTab()));

  // Logged out.
  ASSERT_NO_FATAL_FAILURE(Click(L"lay_status", L"btn_close_jy"));
  EXPECT_TRUE(Reachable(FirstExchangeTab()));
}

TEST_F(WindowStatesTest, TheCaptionsRestoreButtonRestoresAMaximisedWindow) {
  const SOUI::CRect initial = m_window->GetWindowRect();
  // The content's rectangle in the host: inside the shadow's margin.
  auto content = [this] { return m_window->GetWindow(SOUI::GSW_FIRSTCHILD)->GetWindowRect(); };
  const SOUI::CRect shadowed = content();
  ASSERT_EQ(shadowed.left, 10);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_NO_FATAL_FAILURE(Click(L"btn_max"));
    ASSERT_TRUE(m_window->IsZoomed());
    // Maximised, the content fills the work area: no shadow margin.
    const SOUI::CRect screen = m_window->GetWindowRect();
    EXPECT_EQ(content(), SOUI::CRect(0, 0, screen.Width(), screen.Height()));
    // The X server then reports the new size, calling it restored.
    m_drive->Post(WM_SIZE, SIZE_RESTORED, MAKELPARAM(screen.Width(), screen.Height()));
    EXPECT_TRUE(Reachable(Find(L"btn_restore")));
    ASSERT_NO_FATAL_FAILURE(Click(L"btn_restore"));
    EXPECT_FALSE(m_window->IsZoomed());
    EXPECT_EQ(m_window->GetWindowRect(), initial);
    EXPECT_EQ(content(), shadowed);
    EXPECT_TRUE(Reachable(Find(L"btn_max")));
  }
}

TEST_F(WindowStatesTest, TheFundMenuOpensOnARightClickAnywhereOnAFundBar) {
  ASSERT_NO_FATAL_FAILURE(LogIn());
  int menus = 0;
  SOUI::SMenuEx::SetTrackHook([&](SOUI::SMenuEx *) {
    ++menus;
    return 0;
  });
  // The trade pane's bar while it is shown, the chart's once it is hidden.
  for (const wchar_t *bar : {L"lay_status", L"lay_status_chart"}) {
    SCOPED_TRACE(std::string(bar, bar + std::wcslen(bar)));
    if (std::wcscmp(bar, L"lay_status_chart") == 0) {
      ASSERT_NO_FATAL_FAILURE(Click(L"lay_status", L"btn_min_jy"));
    }
    SOUI::SWindow *figure = FindIn(bar, L"txt_kyzj");
    SOUI::SWindow *label = figure->GetParent()->GetWindow(SOUI::GSW_FIRSTCHILD);
    const SOUI::CRect whole = Find(bar)->GetWindowRect();
    const SOUI::CPoint places[] = {FindIn(bar, L"txt_name")->GetWindowRect().CenterPoint(),
                                   label->GetWindowRect().CenterPoint(), figure->GetWindowRect().CenterPoint(),
                                   SOUI::CPoint(whole.right - 220, whole.CenterPoint().y)};
    for (const SOUI::CPoint &at : places) {
      ASSERT_TRUE(Reachable(Find(bar))) << "bar hidden";
      menus = 0;
      m_drive->RightClickAt(at.x, at.y);
      EXPECT_EQ(menus, 1) << at.x << "," << at.y;
    }
  }
  SOUI::SMenuEx::SetTrackHook(nullptr);
}

TEST_F(WindowStatesTest, TheQuoteBoardTabsStayAfterASplit) {
  ASSERT_NO_FATAL_FAILURE(SplitTheView());
  EXPECT_TRUE(Reachable(Find(L"rdo_custom")));
  EXPECT_TRUE(Reachable(Find(L"rdo_international")));
  EXPECT_TRUE(Reachable(FirstExchangeTab()));
  ASSERT_NO_FATAL_FAILURE(CloseTheSplit());
  EXPECT_TRUE(Reachable(Find(L"rdo_custom")));
  EXPECT_TRUE(Reachable(FirstExchangeTab()));
}

// A split view fills its pane: no band above it, however often it is
// split; closing the splits puts it back under the quote-board tabs.
TEST_F(WindowStatesTest, ASplitViewFillsItsPaneAndReturnsUnderTheTabs) {
  SOUI::SWindow *view = Find(L"quote_view");
  const SOUI::CRect before = view->GetWindowRect();
  for (int split = 1; split <= 2; ++split) {
    SCOPED_TRACE(split);
    ASSERT_NO_FATAL_FAILURE(SplitTheView());
    m_window->UpdateWindow();
    EXPECT_EQ(view->GetWindowRect().top, view->GetParent()->GetWindowRect().top);
    EXPECT_EQ(view->GetWindowRect().left, view->GetParent()->GetWindowRect().left);
  }
  for (int left = 2; left > 0; --left) {
    SOUI::SWindow *placeholder = Find(L"new_split_wind");
    ASSERT_TRUE(Reachable(placeholder)) << Describe(placeholder);
    ChooseInContextMenu(placeholder->GetWindow(SOUI::GSW_FIRSTCHILD)->GetWindowRect().CenterPoint(),
                        kClosePlaceholder);
  }
  ASSERT_EQ(Find(L"new_split_wind"), nullptr);
  m_window->UpdateWindow();
  EXPECT_EQ(view->GetWindowRect(), before);
  EXPECT_TRUE(Reachable(FirstExchangeTab()));
}

// Every K-line chart of a split screen pages back to older bars when the
// trader drags its oldest bar into view: the first view's, the one split
// from it, one split from that, and the survivor once the first view closed.
TEST_F(WindowStatesTest, EveryKlineViewOfASplitScreenPagesBack) {
  SOUI::SQuoteView *first = ActiveQuoteView;
  ASSERT_NE(first, nullptr);
  ASSERT_NO_FATAL_FAILURE(ShowDayKline());
  EXPECT_NO_FATAL_FAILURE(ExpectPagingBack(first, "the first view"));

  ASSERT_NO_FATAL_FAILURE(SplitFromTheChart(first));
  SOUI::SQuoteView *second = ActiveQuoteView;
  ASSERT_NE(second, first);
  EXPECT_NO_FATAL_FAILURE(ExpectPagingBack(second, "the view split from the first"));
  EXPECT_NO_FATAL_FAILURE(ExpectPagingBack(first, "the first view, split"));

  ASSERT_NO_FATAL_FAILURE(SplitFromTheChart(second));
  SOUI::SQuoteView *third = ActiveQuoteView;
  ASSERT_NE(third, second);
  EXPECT_NO_FATAL_FAILURE(ExpectPagingBack(third, "the view split from the second"));
  EXPECT_NO_FATAL_FAILURE(ExpectPagingBack(second, "the second view, split again"));

  ASSERT_NO_FATAL_FAILURE(ChooseInContextMenu(KlineOf(first)->GetKlView()->GetWindowRect().CenterPoint(), kClosePane));
  for (SOUI::SQuoteView *survivor : {second, third})
    EXPECT_NO_FATAL_FAILURE(ExpectPagingBack(survivor, "a survivor of the first view"));
}

// Every layout state the trader can reach: logged in or out, normal or
// streamlined, locked or not, split or not. After each step what is on
// screen leads to trading, to unlocking and to the charts.
TEST_F(WindowStatesTest, EveryLayoutStateLeadsToTradingUnlockingAndTheCharts) {
  struct State {
    bool in = false, streamlined = false, locked = false, split = false;
  } now;
  auto check = [&](const char *step) {
    SCOPED_TRACE(step);
    EXPECT_EQ(Find(L"new_split_wind") != nullptr, now.split);
    EXPECT_EQ(!ChartsShown(), now.streamlined);
    if (!now.in) {
      EXPECT_TRUE(Reachable(Find(L"btn_trade"))) << "no way to log in";
    } else if (now.locked) {
      EXPECT_EQ(std::wstring(Find(L"edt_password")->GetWindowText().c_str()), L"") << "the last password stayed";
      EXPECT_TRUE(Reachable(Find(L"btn_unlock")) || Reachable(L"lay_status_chart", L"btn_max_jy"))
          << "no way to unlock";
    } else {
      EXPECT_TRUE(Reachable(L"lay_status", L"btn_lock_jy") || Reachable(L"lay_status_chart", L"btn_max_jy"))
          << "no way to trade";
    }
    if (!now.streamlined) {
      EXPECT_TRUE(Reachable(FirstExchangeTab())) << "no exchange tabs";
      EXPECT_TRUE(Reachable(Find(L"rdo_custom"))) << "no quote board tabs";
    } else {
      // The way back to the charts: the settings page, after unlocking.
      EXPECT_TRUE(now.locked ? Reachable(Find(L"btn_unlock")) : Reachable(L"lay_operator", L"rdo_jysz"))
          << "no way back to the charts";
    }
  };
  auto lock = [&] {
    Click(Reachable(L"lay_status", L"btn_lock_jy") ? FindIn(L"lay_status", L"btn_lock_jy")
                                                   : FindIn(L"lay_status_chart", L"btn_lock_jy"));
    now.locked = true;
  };
  auto unlock = [&] {
    if (!Reachable(Find(L"btn_unlock"))) {
      Click(L"lay_status_chart", L"btn_max_jy");
    }
    Unlock();
    now.locked = false;
  };
  auto streamline = [&](bool on) {
    ChooseStreamlined(on);
    now.streamlined = on;
  };
  // Done with the trade pane out of the way: beside it the chart pane is
  // too low for the second view (its pane collapses to its minimum, 0).
  auto split = [&](bool on) {
    const bool paneShown = TradePaneShown();
    if (paneShown) Click(L"btn_trade");
    if (on) {
      SplitTheView();
    } else {
      CloseTheSplit();
    }
    if (paneShown) Click(L"btn_trade");
    now.split = on;
  };

  check("start");
  split(true);
  check("split, logged out");
  ASSERT_NO_FATAL_FAILURE(LogIn());
  now.in = true;
  check("logged in, split");
  lock();
  check("locked, split");
  unlock();
  split(false);
  check("unlocked, whole");
  lock();
  check("locked, whole");
  unlock();
  streamline(true);
  check("streamlined");
  lock();
  check("streamlined, locked");
  unlock();
  streamline(false);
  split(true);
  streamline(true);
  check("streamlined, split");
  lock();
  check("streamlined, split, locked");
  unlock();
  check("streamlined, split, unlocked");
  Click(L"lay_status", L"btn_close_jy");
  now.in = false;
  now.streamlined = false;
  check("logged out of the streamlined layout");
  split(false);
  check("logged out, whole");
}

// The windows that tick on the frame timer (flashing quote cells, a held
// price spin) and the pop-ups and drop-downs that come and go over them,
// round after round, while split panes with their own flashing boards are
// made and destroyed: no frame ever reaches a window that is gone (run
// under the address sanitizer, a frame that did would be reported).
TEST_F(WindowStatesTest, PopUpsOverFlashingRowsAndDestroyedPanesTickNoWindowThatIsGone) {
  FakeTimerClock clock;
  auto frames = [&](int count) {
    for (int i = 0; i < count; ++i) {
      clock.Advance(10);
      SOUI::SMessageLoop::PumpMessages();
    }
  };
  auto quote = [&](double last) {
    auto push = new EventQuote(nullptr);
    quote::CommodityInfo *commodity = push->m_quote.mutable_contract()->mutable_commodity();
    commodity->set_exchangeno("SHFE");
    commodity->set_commoditytype("F");
    commodity->set_commodityno("cu");
    push->m_quote.mutable_contract()->set_contractno1("2501");
    push->m_quote.set_qlastprice(last);
    FireEvent(push);
  };
  auto dropAndClose = [&](const wchar_t *name) {
    SOUI::SWindow *control = Find(name);
    ASSERT_NE(control, nullptr);
    SOUI::CRect arrow;
    if (auto *combo = SOUI::sobj_cast<SOUI::SComboBase>(control)) arrow = combo->GetDropBtnRect();
    else if (auto *picker = SOUI::sobj_cast<SOUI::SDateTimePicker>(control)) arrow = picker->GetDropBtnRect();
    m_drive->ClickAt(arrow.CenterPoint());
    frames(3);
    PressKey(*m_drive, VK_ESCAPE);
  };
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    ASSERT_NO_FATAL_FAILURE(SplitTheView());
    quote(100 + round);  // every board's row flashes
    ShowTradingBoard(*m_window, round % 3);
    const OrderBoardNames names = kBoardNames[round % 3];
    dropAndClose(names.priceCombo);
    m_drive->Click(names.quantity);  // the quick-pick shows
    quote(200 + round);
    // The price spin held over a few frames, then let go.
    const SOUI::CRect spin = Find(names.priceSpin)->GetWindowRect();
    m_drive->MoveTo(spin.CenterPoint().x, spin.top + 2);
    m_drive->Post(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(spin.CenterPoint().x, spin.top + 2));
    frames(60);
    m_drive->Post(WM_LBUTTONUP, 0, MAKELPARAM(spin.CenterPoint().x, spin.top + 2));
    ClickTradePane(*m_drive);  // the quick-pick goes
    // The intelligent keyboard over the charts.
    SOUI::SWindow *charts = MainSplit()->GetPane(0);
    m_drive->ClickAt(charts->GetWindowRect().right - 5, charts->GetWindowRect().top + 5);
    PressKey(*m_drive, 'C', L'c');
    frames(2);
    PressKey(*m_drive, VK_ESCAPE);
    // A date picker of the searches.
    Find(L"rdo_chax")->FireCommand();
    dropAndClose(L"date_search_fund_begin");
    quote(300 + round);
    MainSplit()->HidePane(1);  // the charts get their room back
    m_window->UpdateWindow();
    ASSERT_NO_FATAL_FAILURE(CloseTheSplit());  // its board goes while its row flashes
    frames(40);
  }
}

}  // namespace
