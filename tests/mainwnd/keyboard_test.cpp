// The main window's keyboard, driven with key and mouse messages through
// its message loop: the intelligent keyboard after a click in the charts,
// the order hot keys on the shown board after a click in the trade pane,
// Enter in the board edits, the navigation keys, the clicks that take the
// focus from the board edits, the search panel and the quantity filter. A
// control's "push" is seen as its click event.
#include "Common/MarketModel.h"
#include "Utils/UserConfig.h"
#include "chart/ActiveQuoteView.h"
#include "chart/QuoteView.h"
#include "controls/KDrawView.h"
#include "controls/KlViewWnd.h"

#include "mainwnd/key_presses.h"
#include "mainwnd/trading_board.h"
#include "support/main_window_fixture.h"

#include <soui/controls/BasicEvents.h>
#include <soui/controls/SButtonCtrls.h>
#include <soui/controls/SComboBase.h>
#include <soui/controls/SHotKeyCtrl.h>
#include <soui/controls/SListCtrl.h>
#include <soui/controls/SListView.h>
#include <soui/controls/SRichEdit.h>
#include <soui/controls/SSplitWnd.h>
#include <soui/controls/STabCtrl.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A control that takes system keys, as the K-line view and the hot-key edit
// do, and keeps the ones that reach it.
class SystemKeyTaker : public SOUI::SWindow {
 public:
  std::vector<UINT> keys;  // WM_SYSKEYDOWN's keys, Alt itself left out

 protected:
  UINT OnGetDlgCode() override { return SOUI::SC_WANTSYSKEY; }
  BOOL ProcessSwndMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT &result) override {
    if (msg == WM_SYSKEYDOWN && wParam != VK_MENU) keys.push_back(static_cast<UINT>(wParam));
    return SWindow::ProcessSwndMessage(msg, wParam, lParam, result);
  }
};

constexpr int64_t kCopperId = 102;  // "CU2405" of SHFE cu2, beside the fixture's cu 2501

class KeyboardTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    ASSERT_TRUE(DBInsertCategory(CategoryRow(20, L"SHFE", L"cu2", 0, 2, L"沪铜2")));
    ASSERT_TRUE(DBInsertContract(ContractRow(kCopperId, 20, L"2405", L"沪铜2405", L"CU2405")));
    OpenMainWindow();
    ShowTradingBoard(*m_window, 0);
    m_drive = std::make_unique<KitDriver>(m_window.get());
    // Every control a key may push reports it here.
    for (const wchar_t *name :
         {L"chk_quick_cpauto", L"lay_quick_mairu", L"lay_quick_maichu", L"lay_three_mairu", L"lay_three_maichu",
          L"rdo_tradition_buy", L"rdo_tradition_sell", L"rdo_tradition_open", L"btn_tradition_order",
          L"btn_cancel_allcancelorder", L"btn_cancel_cancelorder", L"btn_enlarge", L"btn_narrow", L"btn_back",
          L"SHFE"}) {
      SOUI::SWindow *control = Find(name);
      ASSERT_NE(control, nullptr) << std::string(name, name + wcslen(name));
      control->GetEventSet()->subscribeEvent(SOUI::EventCmd::EventID, SOUI::Subscriber(&KeyboardTest::OnPushed, this));
    }
  }
  void TearDown() override {
    m_drive.reset();
    CUserConfig::GetInstance()->SetDefaults();
    MainWindowFixture::TearDown();
  }

  void Press(UINT vk, wchar_t typed = 0, const std::vector<UINT> &modifiers = {}) {
    PressKey(*m_drive, vk, typed, modifiers);
  }
  void ClickCharts() {
    SOUI::SWindow *charts = SOUI::sobj_cast<SOUI::SSplitWnd>(Find(L"spr_main"))->GetPane(0);
    // The bare right end of the quote-board tabs' strip.
    m_drive->ClickAt(charts->GetWindowRect().right - 5, charts->GetWindowRect().top + 5);
  }
  void ClickTradePane() { ::ClickTradePane(*m_drive); }
  void ShowBoard(int page) { ShowTradingBoard(*m_window, page); }
  bool KeyboardShown() { return Find(L"lay_intel_keyboard")->IsVisible(TRUE) != FALSE; }
  std::wstring Text(const wchar_t *name) { return Find(name)->GetWindowText().c_str(); }
  std::wstring PriceMode(const wchar_t *combo) {
    auto *box = SOUI::sobj_cast<SOUI::SComboBase>(Find(combo));
    return box->GetLBText(box->GetCurSel()).c_str();
  }
  std::vector<std::wstring> TakePushed() {
    std::vector<std::wstring> pushed;
    pushed.swap(m_pushed);
    return pushed;
  }

  bool OnPushed(SOUI::EventArgs *e) {
    m_pushed.emplace_back(SOUI::sobj_cast<SOUI::SWindow>(e->sender)->GetName());
    return false;  // the window's own handling goes on
  }

  std::unique_ptr<KitDriver> m_drive;
  std::vector<std::wstring> m_pushed;
};

// ---- charts

TEST_F(KeyboardTest, TypingInTheChartsOpensTheIntelligentKeyboard) {
  struct Case {
    const char *name;
    UINT vk;
    wchar_t typed;
    std::vector<UINT> modifiers;
    bool opens;
  };
  const Case cases[] = {
      {"a digit, typed into the search", '1', L'1', {}, true},
      {"F5", 0x74, 0, {}, true},
      {"the keypad's 1", 0x61, L'1', {}, true},
      {"Shift with a letter", 'A', L'A', {VK_SHIFT}, false},
      {"Ctrl with a digit", '1', 0, {VK_CONTROL}, false},
      {"Alt with a digit", '1', 0, {VK_MENU}, false},
      {"an arrow", VK_LEFT, 0, {}, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Find(L"lay_intel_keyboard")->SetVisible(FALSE, TRUE);
    Find(L"edt_contract")->SetWindowText(L"");
    ClickCharts();
    Press(c.vk, c.typed, c.modifiers);
    EXPECT_EQ(KeyboardShown(), c.opens);
    if (c.opens && c.typed != 0) {
      EXPECT_EQ(Text(L"edt_contract"), std::wstring(1, c.typed));
    }
  }
  EXPECT_TRUE(TakePushed().empty()) << "a chart key acted on the boards";
}

// Every opening searches for what is typed from then on, not for what was
// typed the times before, however the keyboard was closed.
TEST_F(KeyboardTest, EachOpeningStartsWithAnEmptySearch) {
  struct Case {
    const char *name;
    std::function<void()> close;
  };
  const Case cases[] = {
      {"Esc", [this] { Press(VK_ESCAPE); }},
      {"its close button", [this] { m_drive->Click(L"btn_keyboard_close"); }},
      {"a press beside its panel",
       [this] {
         const SOUI::CRect panel = Find(L"fmw_keyboard")->GetWindowRect();
         m_drive->ClickAt(panel.left - 100, panel.top + 50);
       }},
      {"a contract chosen", [this] { Press(VK_RETURN); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ClickCharts();
    Press('C', L'c');
    Press('U', L'u');
    Press('2', L'2');
    Press('4', L'4');
    ASSERT_TRUE(KeyboardShown());
    ASSERT_EQ(Text(L"edt_contract"), L"cu24");
    m_window->UpdateWindow();
    c.close();
    ASSERT_FALSE(KeyboardShown());
    ClickCharts();
    Press('R', L'r');
    EXPECT_TRUE(KeyboardShown());
    EXPECT_EQ(Text(L"edt_contract"), L"r");
    Press(VK_ESCAPE);
  }
}

// The last click decides where a key goes: after a click in the
// time-sharing chart a letter opens the intelligent keyboard, whatever
// control of the trade pane had the focus before, and that control keeps
// its text.
TEST_F(KeyboardTest, AfterAClickInTheChartALetterOpensTheKeyboardWhateverHadTheFocus) {
  ActiveQuoteView->ShowView(SOUI::SQuoteView::kModeTimeShare);
  SOUI::SWindow *chart = ActiveQuoteView->FindChildByName(L"spr_fsview");
  ASSERT_TRUE(chart != nullptr && chart->IsVisible(TRUE));
  struct Case {
    const char *name;
    std::function<void()> focus;
    const wchar_t *control;
  };
  const Case cases[] = {
      {"the price combo",
       [this] {
         auto *combo = SOUI::sobj_cast<SOUI::SComboBase>(Find(L"cbv_quick_price"));
         m_drive->ClickAt(combo->GetDropBtnRect().CenterPoint());
         Press(VK_ESCAPE);
       },
       L"cbv_quick_price"},
      {"the price field",
       [this] {
         SOUI::SWindow *price = Find(L"edt_quick_price");
         m_drive->ClickAt(price->GetWindowRect().left + 10, price->GetWindowRect().CenterPoint().y);
       },
       L"edt_quick_price"},
      {"the quantity field", [this] { m_drive->Click(L"edt_quick_quantity"); }, L"edt_quick_quantity"},
      {"a date picker",
       [this] {
         m_drive->Click(L"rdo_chax");
         m_window->UpdateWindow();
         SOUI::SWindow *picker = Find(L"date_search_fund_begin");
         m_drive->ClickAt(picker->GetWindowRect().left + 8, picker->GetWindowRect().CenterPoint().y);
       },
       L"date_search_fund_begin"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    c.focus();
    SOUI::SWindow *focused = m_window->GetFocus();
    ASSERT_NE(focused, nullptr);
    ASSERT_NE(focused, static_cast<SOUI::SWindow *>(m_window.get())) << "nothing took the focus";
    const std::wstring before = Text(c.control);
    m_drive->ClickAt(chart->GetWindowRect().CenterPoint());
    Press('A', L'a');
    Press('U', L'u');
    EXPECT_TRUE(KeyboardShown());
    EXPECT_EQ(Text(L"edt_contract"), L"au");
    EXPECT_EQ(Text(c.control), before);
    Press(VK_ESCAPE);
    ASSERT_FALSE(KeyboardShown());
  }
  EXPECT_TRUE(TakePushed().empty()) << "a letter typed after a click in the chart acted on the boards";
}

TEST_F(KeyboardTest, NavigationKeysPushTheirButtonsWhereverTheLastClickWas) {
  for (bool charts : {true, false}) {
    SCOPED_TRACE(charts ? "charts" : "trade pane");
    charts ? ClickCharts() : ClickTradePane();
    TakePushed();
    Press(VK_UP);
    Press(VK_DOWN);
    Press(VK_ESCAPE);
    EXPECT_EQ(TakePushed(), (std::vector<std::wstring>{L"btn_enlarge", L"btn_narrow", L"btn_back"}));
  }
}

// Left and Right step the shown K-line chart's crosshair (switched on at
// the rightmost bar by the first press); after a click in the charts not
// even a hot key stored on Left acts on the boards.
TEST_F(KeyboardTest, LeftAndRightStepTheKlineCrosshairOneBar) {
  ASSERT_NE(ActiveQuoteView, nullptr);
  ActiveQuoteView->FindChildByName2<SOUI::SMCListView>(L"mclv_quotation")->SetSel(0, TRUE);
  ActiveQuoteView->ShowView(SOUI::SQuoteView::kModeKline);
  auto *kl = ActiveQuoteView->FindChildByName2<SOUI::SKlViewWnd>(L"spr_klview");
  ASSERT_NE(kl, nullptr);
  std::vector<CKlineBar> bars(60);
  for (size_t i = 0; i < bars.size(); ++i) {
    bars[i].time = CTime(2026, 12, 16, 9, 0, 0) + CTimeSpan(0, 0, static_cast<int>(i), 0);
    bars[i].open = bars[i].close = 4000 + static_cast<double>(i);
    bars[i].high = bars[i].open + 5;
    bars[i].low = bars[i].open - 5;
  }
  kl->SetBars(bars);
  m_window->UpdateWindow();
  auto detailTime = [kl] { return std::wstring(kl->GetDrawView()->FindChildByName(L"txt_dtime")->GetWindowText()); };

  CUserConfig::GetInstance()->SetSellKey(VK_LEFT, 0);
  ClickCharts();
  kl->GetDrawView()->HideCrosshair();
  TakePushed();
  Press(VK_LEFT);
  ASSERT_TRUE(kl->GetDrawView()->IsCrosshairOn());
  const int rightmost = kl->GetCursorIndex();
  ASSERT_GT(rightmost, 1);
  const std::wstring shown = detailTime();
  Press(VK_LEFT);
  EXPECT_EQ(kl->GetCursorIndex(), rightmost - 1);
  EXPECT_NE(detailTime(), shown);
  Press(VK_RIGHT);
  EXPECT_EQ(kl->GetCursorIndex(), rightmost);
  EXPECT_EQ(detailTime(), shown);
  EXPECT_TRUE(TakePushed().empty()) << "an arrow in the charts acted on the boards";

  // In the trade pane the arrows still step the crosshair; with the
  // default hot keys no board control is pushed.
  CUserConfig::GetInstance()->SetDefaults();
  ClickTradePane();
  TakePushed();
  Press(VK_LEFT);
  EXPECT_EQ(kl->GetCursorIndex(), rightmost - 1);
  Press(VK_RIGHT);
  EXPECT_EQ(kl->GetCursorIndex(), rightmost);
  EXPECT_TRUE(TakePushed().empty());
}

TEST_F(KeyboardTest, EnterOnTheQuoteListOpensTheSelectedRowsTimeShareChart) {
  ASSERT_NE(ActiveQuoteView, nullptr);
  ASSERT_EQ(ActiveQuoteView->GetViewTab(), 0);
  auto *board = ActiveQuoteView->FindChildByName2<SOUI::SMCListView>(L"mclv_quotation");
  ASSERT_NE(board, nullptr);
  board->SetFocus();
  board->SetSel(-1);
  Press(VK_RETURN);
  EXPECT_EQ(ActiveQuoteView->GetViewTab(), 0) << "no row selected";
  board->SetSel(0);
  board->SetFocus();
  Press(VK_RETURN);
  EXPECT_EQ(ActiveQuoteView->GetViewTab(), 1);
  EXPECT_EQ(ActiveQuoteView->GetChartTab(), 0);
}

// ---- the intelligent keyboard

TEST_F(KeyboardTest, TheSearchListsMatchesAndChoosingOneShowsIt) {
  ClickCharts();
  Press('C', L'c');
  ASSERT_TRUE(KeyboardShown());
  auto *results = SOUI::sobj_cast<SOUI::SListCtrl>(Find(L"lc_contracts"));
  auto *search = Find(L"edt_contract");
  search->SetWindowText(L" cu24 ");
  ASSERT_EQ(results->GetItemCount(), 1);
  EXPECT_EQ(results->GetItemData(0), static_cast<DWORD_PTR>(kCopperId));
  EXPECT_EQ(results->GetSubItemText(0, 1), L"CU2405");
  EXPECT_EQ(results->GetSubItemText(0, 2), L"沪铜2405");

  // Only spaces, or a notification other than a change: the rows stay.
  search->SetWindowText(L"   ");
  EXPECT_EQ(results->GetItemCount(), 1);
  search->SetWindowText(L"zz");
  EXPECT_EQ(results->GetItemCount(), 0);
  SOUI::EventRENotify other(search);
  other.iNotify = 0x200;
  search->SetWindowText(L"CU");
  results->DeleteAllItems();
  m_window->OnContractSearchChange(&other);
  EXPECT_EQ(results->GetItemCount(), 0);
  search->SetWindowText(L"cu");
  ASSERT_EQ(results->GetItemCount(), 1);

  // Enter on the focused list chooses its selected row.
  results->SetSelectedItem(0);
  results->SetFocus();
  Press(VK_RETURN);
  EXPECT_FALSE(KeyboardShown());
  EXPECT_EQ(ActiveQuoteView->GetContractInfo().m_contractId, kCopperId);

  // A double-click does the same.
  ActiveQuoteView->SelectContract(FindContract(L"SHFE", L"cu", kFixtureContract));
  Find(L"lay_intel_keyboard")->SetVisible(TRUE, TRUE);
  SOUI::EventLCDbClick twice(results);
  twice.nCurSel = 0;
  results->FireEvent(twice);
  EXPECT_FALSE(KeyboardShown());
  EXPECT_EQ(ActiveQuoteView->GetContractInfo().m_contractId, kCopperId);
}

// Typing in the intelligent keyboard, the arrows move in its results,
// Enter takes the selected match (or the only one) and Esc closes it; none
// of them reaches the charts' buttons.
TEST_F(KeyboardTest, TheKeyboardTakesTheArrowsEnterAndEscWhileTypedIn) {
  auto *results = SOUI::sobj_cast<SOUI::SListCtrl>(Find(L"lc_contracts"));
  ClickCharts();
  Press('2', L'2');
  ASSERT_TRUE(KeyboardShown());
  ASSERT_EQ(results->GetItemCount(), 2);
  TakePushed();
  Press(VK_DOWN);
  Press(VK_DOWN);
  EXPECT_EQ(results->GetSelectedItem(), 1);
  Press(VK_DOWN);
  EXPECT_EQ(results->GetSelectedItem(), 1);
  Press(VK_UP);
  EXPECT_EQ(results->GetSelectedItem(), 0);
  const auto chosen = static_cast<int64_t>(results->GetItemData(0));
  Press(VK_RETURN);
  EXPECT_FALSE(KeyboardShown());
  EXPECT_EQ(ActiveQuoteView->GetContractInfo().m_contractId, chosen);

  // The only match, taken without choosing it first.
  ActiveQuoteView->SelectContract(FindContract(L"SHFE", L"cu", kFixtureContract));
  Find(L"edt_contract")->SetWindowText(L"");
  ClickCharts();
  Press('2', L'2');
  Press('4', L'4');
  ASSERT_EQ(results->GetItemCount(), 1);
  Press(VK_RETURN);
  EXPECT_FALSE(KeyboardShown());
  EXPECT_EQ(ActiveQuoteView->GetContractInfo().m_contractId, kCopperId);

  ClickCharts();
  Press('C', L'c');
  ASSERT_TRUE(KeyboardShown());
  Press(VK_ESCAPE);
  EXPECT_FALSE(KeyboardShown());
  EXPECT_TRUE(TakePushed().empty()) << "a key of the keyboard reached the charts' buttons";
}

TEST_F(KeyboardTest, TheKeyboardClosesByItsButtonAndByAPressBesideItsPanel) {
  SOUI::SWindow *layer = Find(L"lay_intel_keyboard");
  layer->SetVisible(TRUE, TRUE);
  m_window->UpdateWindow();
  m_drive->Click(L"btn_keyboard_close");
  EXPECT_FALSE(KeyboardShown());

  const SOUI::CRect panel = Find(L"fmw_keyboard")->GetClientRect();
  struct Case {
    const char *name;
    SOUI::CPoint pt;
    bool hides;
  };
  const Case cases[] = {
      {"right edge", {panel.right, panel.top + 5}, false},
      {"bottom edge", {panel.left + 5, panel.bottom}, false},
      {"beside it", {panel.right + 1, panel.top + 5}, true},
      {"above it", {panel.left + 5, panel.top - 1}, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    layer->SetVisible(TRUE, TRUE);
    SOUI::EventLButtonDown press(layer);
    press.pt = c.pt;
    layer->FireEvent(press);
    EXPECT_EQ(KeyboardShown(), !c.hides);
  }
  // A real press outside the panel.
  layer->SetVisible(TRUE, TRUE);
  m_drive->ClickAt(panel.left - 100, panel.top + 50);
  EXPECT_FALSE(KeyboardShown());
}

// ---- the board edits

TEST_F(KeyboardTest, EnterInTheContractEditShowsTheTypedContract) {
  SOUI::SWindow *edit = Find(L"edt_quick_contract");
  edit->SetWindowText(L" cu2405 ");
  edit->SetFocus();
  ClickTradePane();  // elsewhere in the trade pane: the edit loses the focus
  EXPECT_FALSE(edit->IsFocused());
  m_drive->Click(L"edt_quick_contract");
  ASSERT_TRUE(edit->IsFocused());
  TakePushed();
  Press(VK_RETURN);
  EXPECT_EQ(ActiveQuoteView->GetContractInfo().m_contractId, kCopperId);
  EXPECT_EQ(TakePushed(), std::vector<std::wstring>{L"SHFE"}) << "the exchange's tab, pushed";
  EXPECT_TRUE(Find(L"SHFE")->IsChecked());

  // Unknown: nothing moves.
  edit->SetWindowText(L"ag9999");
  Press(VK_RETURN);
  EXPECT_EQ(ActiveQuoteView->GetContractInfo().m_contractId, kCopperId);
  EXPECT_TRUE(TakePushed().empty());
}

TEST_F(KeyboardTest, KeysInTheQuantityEditReachItAndFireNoHotKey) {
  SOUI::SWindow *quantity = Find(L"edt_quick_quantity");
  ClickTradePane();
  m_drive->Click(L"edt_quick_quantity");
  ASSERT_TRUE(quantity->IsFocused());
  quantity->SetWindowText(L"");
  Press('1', L'1');
  Press('3', L'3');
  Press(VK_RETURN);
  EXPECT_EQ(Text(L"edt_quick_quantity"), L"13");
  EXPECT_TRUE(TakePushed().empty()) << "a hot key fired from inside a board edit";
}

TEST_F(KeyboardTest, QuantityEditsDropATrailingNonDigit) {
  struct Case {
    const wchar_t *typed;
    const wchar_t *kept;
  };
  const Case cases[] = {{L"12a", L"12"}, {L"12", L"12"}, {L"", L""}, {L" 7x ", L"7"}};
  for (const wchar_t *name : {L"edt_quick_quantity", L"edt_three_quantity", L"edt_tradition_quantity"}) {
    auto *edit = SOUI::sobj_cast<SOUI::SRichEdit>(Find(name));
    for (const Case &c : cases) {
      edit->SetWindowText(c.typed);
      EXPECT_EQ(Text(name), c.kept);
      long start = -1;
      long end = -1;
      edit->GetSel(&start, &end);
      if (std::wstring(c.typed) != c.kept) {
        EXPECT_EQ(start, static_cast<long>(std::wcslen(c.kept)));
      }
    }
  }
}

// The quantity quick-pick that shows while a quantity is typed lies over
// no other control of its board, so a click aimed at the price arrow or
// the auto-close box reaches it and leaves the typed quantity; the click
// takes the focus from the quantity field and the quick-pick goes.
TEST_F(KeyboardTest, TheQuantityQuickPickCoversNoOtherControl) {
  struct Case {
    int board;
    const wchar_t *quantity;
    const wchar_t *pick;
    const wchar_t *price;
  };
  const Case cases[] = {
      {0, L"edt_quick_quantity", L"lay_quick_hotkey", L"cbv_quick_price"},
      {1, L"edt_three_quantity", L"lay_three_hotkey", L"cbv_three_price"},
      {2, L"edt_tradition_quantity", L"lay_tradition_hotkey", L"cbv_tradition_price"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.board);
    ShowBoard(c.board);
    ClickTradePane();
    m_drive->Click(c.quantity);
    ASSERT_TRUE(Find(c.quantity)->IsFocused());
    Find(c.quantity)->SetWindowText(L"");
    Press('2', L'2');
    SOUI::SWindow *pick = Find(c.pick);
    ASSERT_TRUE(pick->IsVisible(TRUE));
    // Every other control of the board that shows lies clear of it.
    SOUI::SWindow *board = pick->GetParent();
    for (SOUI::SWindow *w = board->GetWindow(SOUI::GSW_FIRSTCHILD); w != nullptr;
         w = w->GetWindow(SOUI::GSW_NEXTSIBLING)) {
      if (w == pick || !w->IsVisible(TRUE)) continue;
      const SOUI::CRect control = w->GetWindowRect(), panel = pick->GetWindowRect();
      SOUI::CRect overlap;
      EXPECT_FALSE(overlap.IntersectRect(&control, &panel))
          << "the quick-pick covers " << (w->GetName() != nullptr ? std::string(w->GetName(), w->GetName() + wcslen(w->GetName())) : "a control");
    }
    auto *combo = SOUI::sobj_cast<SOUI::SComboBase>(Find(c.price));
    m_drive->ClickAt(combo->GetDropBtnRect().CenterPoint());
    EXPECT_TRUE(combo->IsDropdown()) << "the click reached the price arrow";
    EXPECT_EQ(Text(c.quantity), L"2");
    EXPECT_FALSE(pick->IsVisible(TRUE));
    Press(VK_ESCAPE);
    EXPECT_FALSE(combo->IsDropdown());
  }
  // The auto-close box under the quick board's price.
  ShowBoard(0);
  m_drive->Click(L"edt_quick_quantity");
  Find(L"edt_quick_quantity")->SetWindowText(L"");
  Press('1', L'1');
  Press('5', L'5');
  SOUI::SWindow *automatic = Find(L"chk_quick_cpauto");
  const bool checked = automatic->IsChecked() != FALSE;
  m_drive->Click(L"chk_quick_cpauto");
  EXPECT_NE(automatic->IsChecked() != FALSE, checked);
  EXPECT_EQ(Text(L"edt_quick_quantity"), L"15");
  EXPECT_FALSE(Find(L"lay_quick_hotkey")->IsVisible(TRUE));
}

// ---- hot keys

TEST_F(KeyboardTest, BuyAndSellHotKeysPushTheShownBoardsControls) {
  struct Case {
    const char *name;
    int board;
    UINT vk;
    std::vector<std::wstring> pushed;
    const wchar_t *priceMode;
  };
  const Case cases[] = {
      {"quick buy", 0, '1', {L"chk_quick_cpauto", L"lay_quick_mairu"}, L"cbv_quick_price"},
      {"quick sell", 0, '3', {L"chk_quick_cpauto", L"lay_quick_maichu"}, L"cbv_quick_price"},
      {"three-key buy", 1, '1', {L"lay_three_mairu"}, L"cbv_three_price"},
      {"traditional sell", 2, '3', {L"rdo_tradition_sell", L"rdo_tradition_open", L"btn_tradition_order"},
       L"cbv_tradition_price"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ShowBoard(c.board);
    ClickTradePane();
    TakePushed();
    Press(c.vk);
    EXPECT_EQ(TakePushed(), c.pushed);
    EXPECT_EQ(PriceMode(c.priceMode), L"市价");
  }
  EXPECT_TRUE(Find(L"chk_quick_cpauto")->IsChecked());
  EXPECT_TRUE(Find(L"rdo_tradition_open")->IsChecked());

  // With the boards hidden no hot key acts.
  SOUI::sobj_cast<SOUI::SSplitWnd>(Find(L"spr_main"))->HidePane(1);
  Press('1');
  EXPECT_TRUE(TakePushed().empty());
}

TEST_F(KeyboardTest, HotKeysMatchTheirModifiersExactly) {
  ShowBoard(1);
  ClickTradePane();
  TakePushed();
  Press('1', 0, {VK_SHIFT});
  EXPECT_TRUE(TakePushed().empty()) << "Shift+1 fired the plain 1";

  CUserConfig::GetInstance()->SetBuyKey('B', HOTKEYF_ALT);
  Press('B', 0, {VK_MENU});
  EXPECT_EQ(TakePushed(), std::vector<std::wstring>{L"lay_three_mairu"});
  Press('B');
  EXPECT_TRUE(TakePushed().empty());

  // Two hot keys on one key both act.
  CUserConfig::GetInstance()->SetSellKey('B', HOTKEYF_ALT);
  Press('B', 0, {VK_MENU});
  EXPECT_EQ(TakePushed(), (std::vector<std::wstring>{L"lay_three_mairu", L"lay_three_maichu"}));
}

// A key pressed with Alt that the window keeps (a super hot key whose
// contract the database lacks) does not reach the focused control; one the
// window lets go on (a hot key that acted, a key of no hot key) does, as
// ordinary keys do.
TEST_F(KeyboardTest, AnAltKeyTheWindowKeepsDoesNotReachTheFocusedControl) {
  ShowBoard(0);
  Find(L"edt_quick_contract")->SetUserData(999);  // no such contract
  SOUI::SWindow *pane = SOUI::sobj_cast<SOUI::SSplitWnd>(Find(L"spr_main"))->GetPane(1);
  auto *taker = new SystemKeyTaker;  // the pane's from here on
  pane->InsertChild(taker);
  taker->SetAttribute(L"focusable", L"1");
  taker->SetAttribute(L"pos", L"-30,-30,@20,@20");
  m_window->UpdateWindow();
  m_drive->ClickAt(taker->GetWindowRect().CenterPoint());  // in the trade pane, focusing the control
  ASSERT_TRUE(taker->IsFocused());
  TakePushed();

  CUserConfig::GetInstance()->SetBuySuperKey('S', HOTKEYF_ALT);
  Press('S', 0, {VK_MENU});
  EXPECT_TRUE(TakePushed().empty());
  EXPECT_TRUE(taker->keys.empty()) << "the kept key reached the focused control";

  CUserConfig::GetInstance()->SetBuyKey('B', HOTKEYF_ALT);
  Press('B', 0, {VK_MENU});
  EXPECT_EQ(TakePushed(), (std::vector<std::wstring>{L"chk_quick_cpauto", L"lay_quick_mairu"}));
  Press('Q', 0, {VK_MENU});
  EXPECT_EQ(taker->keys, (std::vector<UINT>{'B', 'Q'}));
}

TEST_F(KeyboardTest, SuperKeysPriceFromTheBestQuoteAndTheUsersTicks) {
  CContract *copper = FindContract(L"SHFE", L"cu2", L"2405");
  ASSERT_NE(copper, nullptr);
  copper->m_snapshot.add_applesell()->set_price(68000);
  CUserConfig::GetInstance()->SetBuySuperPoint(2);
  CUserConfig::GetInstance()->SetSellSuperPoint(-1);
  ShowBoard(0);
  Find(L"edt_quick_contract")->SetUserData(kCopperId);
  SOUI::sobj_cast<SOUI::SComboBase>(Find(L"cbv_quick_price"))->SetCurSel(0);
  ClickTradePane();
  TakePushed();

  Press('4');
  EXPECT_EQ(TakePushed(), (std::vector<std::wstring>{L"chk_quick_cpauto", L"lay_quick_mairu"}));
  EXPECT_EQ(Text(L"edt_quick_price"), L"68020");
  EXPECT_NE(PriceMode(L"cbv_quick_price"), L"市价");

  // No bid: the super sell does nothing.
  Press('6');
  EXPECT_TRUE(TakePushed().empty());
  copper->m_snapshot.add_applebuy()->set_price(67990);
  Press('6');
  EXPECT_EQ(TakePushed(), (std::vector<std::wstring>{L"chk_quick_cpauto", L"lay_quick_maichu"}));
  EXPECT_EQ(Text(L"edt_quick_price"), L"67980");

  // A contract id the database lacks.
  Find(L"edt_quick_contract")->SetUserData(999);
  Press('4');
  EXPECT_TRUE(TakePushed().empty());

  // The traditional board pushes its side, open and order buttons.
  ShowBoard(2);
  Find(L"edt_tradition_contract")->SetUserData(kCopperId);
  ClickTradePane();
  Press('4');
  EXPECT_EQ(TakePushed(), (std::vector<std::wstring>{L"rdo_tradition_buy", L"rdo_tradition_open",
                                                      L"btn_tradition_order"}));
  EXPECT_EQ(Text(L"edt_tradition_price"), L"68020");
}

TEST_F(KeyboardTest, CancelKeysPushTheCancelButtons) {
  ClickTradePane();
  TakePushed();
  Press(0x6E);
  EXPECT_EQ(TakePushed(), std::vector<std::wstring>{L"btn_cancel_allcancelorder"});
  Press(VK_RETURN);  // an empty list: the button still gets it
  EXPECT_EQ(TakePushed(), std::vector<std::wstring>{L"btn_cancel_cancelorder"});
}

}  // namespace
