// The main window's frame: construction and destruction, the window
// messages it handles itself, initialisation, closing, the caption buttons'
// event rows and the period radios.
#include "Common/AppEvents.h"
#include "Utils/HttpRequestId.h"

#include "Window/ControlBinder.h"
#include "chart/ActiveQuoteView.h"
#include "chart/QuoteView.h"

#include "support/main_window_fixture.h"
#include "win32/peer_process.h"

#include <soui/controls/BasicEvents.h>
#include <soui/controls/SButtonCtrls.h>
#include <soui/controls/SSplitWnd.h>
#include <win32/handle.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// The main window with the commands its map left to the host's default
// handling (a click also raises focus and button events, not counted).
class DefaultEventsMainDlg : public CMainDlg {
 public:
  // Kept in order of arrival and never cleared here, duplicates included, so a comparison covers
  // every command left over since the window was made.
  std::vector<std::wstring> defaults;

 protected:
  // The text is noted first and the event then still goes to the base class, so the window behaves
  // as a plain CMainDlg while being watched.
  void OnDefaultEvent(SOUI::EventArgs &evt) override {
    if (evt.GetID() == SOUI::EVT_CMD) defaults.push_back(EventText(evt));
    CMainDlg::OnDefaultEvent(evt);
  }
};

// Tests that need the finished window call OpenMainWindow. Those that need a subclass, or a step
// between creation and initialisation, call Create and send WM_INITDIALOG themselves, in that
// order.
class MainWindowTest : public MainWindowFixture {
 protected:
  // TRUE asks for the parents as well, so a widget inside a hidden pane counts as hidden. A name
  // that is not found also gives false, so a false result alone does not prove that the widget
  // exists.
  bool Visible(const wchar_t *name) { return Find(name) != nullptr && Find(name)->IsVisible(TRUE); }
  ShownMessageBox ExitQuestion() { return {L"退出提示", L"确认要退出诺维克期货吗？", 0x20}; }
};

TEST_F(MainWindowTest, ConstructionDeclaresTheOrderDoubleClickAndLoadsTheMarketTree) {
  // Checked before the window exists: were the event already declared, the check after
  // construction would prove nothing.
  EXPECT_FALSE(m_center.isEventPresent(EventOrderDbClick::EventID));
  // Constructed but never created, so both the event and the market tree below come from the
  // constructor alone.
  CMainDlg window;
  EXPECT_TRUE(m_center.isEventPresent(EventOrderDbClick::EventID));
  CExchangeNode *shfe = FindExchange(L"SHFE");
  // Fatal, as the next lookup goes through this pointer; the commodity below is guarded for the
  // same reason.
  ASSERT_NE(shfe, nullptr);
  CCommodityNode *copper = shfe->FindCommodity(L"cu");
  ASSERT_NE(copper, nullptr);
  EXPECT_NE(copper->FindContract(kFixtureContract), nullptr);
}

TEST_F(MainWindowTest, DestroyingWithoutATradeLoginClosesNoMutexAndFreesTheQueuedReplies) {
  OpenMainWindow();
  // Taken after opening, so handles closed while the window starts up do not count.
  const uint64_t closed = win32::CloseHandleCount();
  // Replies the REST worker posted that the loop has not reached yet: the
  // window's end frees them (the leak checker of the sanitizer run sees it).
  for (int id : {int(OrderNew), int(TodayOrder), 99})
    PostMessageW(m_window->GetHwnd(), UM_HTTP_RESPONSE, id, reinterpret_cast<LPARAM>(new HttpResult("")));
  // Nothing is pumped between the posts and this call, so the window ends with all three replies
  // still queued.
  CloseMainWindow();
  // Pumped after the end: a reply that still found its way to a handler could raise a box, which
  // the last check would show.
  SOUI::SMessageLoop::PumpMessages();
  EXPECT_EQ(win32::CloseHandleCount(), closed);
  EXPECT_TRUE(m_boxes.Take().empty());
}

TEST_F(MainWindowTest, SizeSwapsTheCaptionButtonsOnlyOnceInitialised) {
  m_window = std::make_unique<CMainDlg>();
  ASSERT_NE(m_window->Create(nullptr, 0, 0, 0, 0), nullptr);
  // Sent before WM_INITDIALOG on purpose: the window is told that it is maximised, yet the caption
  // must keep showing btn_max.
  m_window->SendMessage(WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(1366, 768));
  EXPECT_TRUE(Visible(L"btn_max"));
  EXPECT_FALSE(Visible(L"btn_restore"));

  m_window->SendMessage(WM_INITDIALOG, 0, 0);
  // The rows build on one another, so their order matters. Minimising appears twice because it
  // keeps whatever the size before it left: after maximised, btn_restore stays shown; after
  // restored, btn_max does.
  struct Case {
    UINT type;
    bool maxShown, restoreShown;
  } cases[] = {
      {SIZE_MAXIMIZED, false, true},
      {SIZE_MINIMIZED, false, true},
      {SIZE_RESTORED, true, false},
      {SIZE_MINIMIZED, true, false},
  };
  for (const Case &c : cases) {
    m_window->SendMessage(WM_SIZE, c.type, MAKELPARAM(1366, 768));
    // The size type is printed on failure; for the minimised rows, which share one type, the
    // expected values tell which of the two failed.
    EXPECT_EQ(Visible(L"btn_max"), c.maxShown) << c.type;
    EXPECT_EQ(Visible(L"btn_restore"), c.restoreShown) << c.type;
  }
}

TEST_F(MainWindowTest, CommandMessagesNeverReachTheHost) {
  auto *window = new DefaultEventsMainDlg;
  // m_window takes ownership. The raw pointer stays only to reach `defaults`, which CMainDlg does
  // not have, and must not be deleted here.
  m_window.reset(window);
  ASSERT_NE(window->Create(nullptr, 0, 0, 0, 0), nullptr);
  window->SendMessage(WM_INITDIALOG, 0, 0);
  // The host would route a WM_COMMAND as the command of the child with that
  // id; the main window keeps it.
  Find(L"btn_sys")->SetID(77);
  // The low word of wParam is the id just given to btn_sys and the high word is 0. Had the host
  // routed it, the button's command would end in `defaults` or in a handler.
  window->SendMessage(WM_COMMAND, 77, 0);
  // Runs whatever the message may have queued, so the two checks also cover delayed effects.
  SOUI::SMessageLoop::PumpMessages();
  EXPECT_TRUE(window->defaults.empty());
  EXPECT_TRUE(m_boxes.Take().empty());
}

TEST_F(MainWindowTest, KeysAndCharactersStillReachTheFocusedEdit) {
  OpenMainWindow();
  Find(L"lay_intel_keyboard")->SetVisible(TRUE);
  m_window->UpdateWindow();
  SOUI::SWindow *edit = Find(L"edt_contract");
  edit->SetFocus();
  KitDriver drive(m_window.get());
  drive.Char(L'c');
  drive.Char(L'u');
  // The text goes from "c" to "cu", back to "c", then to "c1". The deletion in the middle shows
  // that key messages arrive as well as characters.
  drive.Key(VK_BACK);
  drive.Char(L'1');
  EXPECT_EQ(std::wstring(edit->GetWindowText()), L"c1");
}

TEST_F(MainWindowTest, CloseAsksTheSameQuestionFromEachSourceAndOnlyConfirmDestroys) {
  // Three ways to ask for the exit: two buttons and the posted message. Each takes the driver as a
  // parameter, because every round of the loop has a new window and a new driver.
  const std::vector<std::function<void(KitDriver &)>> sources = {
      [](KitDriver &drive) { drive.Click(L"btn_close"); },
      [](KitDriver &drive) { drive.Click(L"btn_quit"); },
      [](KitDriver &drive) { drive.Post(WM_CLOSE); },
  };
  for (size_t i = 0; i < sources.size(); ++i) {
    SCOPED_TRACE(i);
    OpenMainWindow();
    m_window->ShowWindow(SW_SHOW);
    KitDriver drive(m_window.get());
    // The answer has to be in place before the source fires, since the box is shown and answered
    // while the driver is at work. Answer 2 keeps the window, answer 1 below destroys it.
    m_boxes.AnswerNext({2});
    sources[i](drive);
    EXPECT_EQ(m_boxes.Take(), std::vector<ShownMessageBox>{ExitQuestion()});
    ASSERT_NE(m_window->GetHwnd(), nullptr);
    EXPECT_TRUE(m_window->IsWindowVisible());

    // The same source is used again on the same window, so a refused exit must leave it able to
    // ask once more.
    m_boxes.AnswerNext({1});
    sources[i](drive);
    EXPECT_EQ(m_boxes.Take(), std::vector<ShownMessageBox>{ExitQuestion()});
    // Only the native window is gone at this point; the object in m_window is still there, which
    // is why its handle can be read.
    EXPECT_EQ(m_window->GetHwnd(), nullptr);
    // Ends this round's window before the next round opens another.
    CloseMainWindow();
  }
}

TEST_F(MainWindowTest, ConfirmingTheExitEndsTheMessageLoop) {
  OpenMainWindow();
  m_window->ShowWindow(SW_SHOW);
  m_boxes.AnswerNext({1});
  // Posted rather than sent, so the question is asked from inside Run and not before the loop has
  // started.
  m_window->PostMessage(WM_CLOSE);
  // The return of this call is the real check: if confirming did not end the loop, the test would
  // hang here instead of failing.
  m_app->Run(m_window->GetHwnd());
  EXPECT_EQ(m_window->GetHwnd(), nullptr);
}

TEST_F(MainWindowTest, EachCaptionButtonRowReachesItsHandler) {
  auto *window = new DefaultEventsMainDlg;
  m_window.reset(window);
  ASSERT_NE(window->Create(nullptr, 0, 0, 0, 0), nullptr);
  window->SendMessage(WM_INITDIALOG, 0, 0);
  window->ShowWindow(SW_SHOW);
  KitDriver drive(window);

  // The order follows the window's state: btn_restore is only shown once the window is maximised,
  // and btn_min comes last because the other clicks need a window that is not minimised.
  drive.Click(L"btn_max");
  EXPECT_TRUE(window->IsZoomed());
  EXPECT_TRUE(Visible(L"btn_restore"));
  drive.Click(L"btn_restore");
  EXPECT_FALSE(window->IsZoomed());
  EXPECT_TRUE(Visible(L"btn_max"));
  for (const wchar_t *button : {L"btn_close", L"btn_quit"}) {
    // Answer 2 declines the exit, so the window survives for the clicks that follow.
    m_boxes.AnswerNext({2});
    drive.Click(button);
    EXPECT_EQ(m_boxes.Take(), std::vector<ShownMessageBox>{ExitQuestion()}) << button;
  }
  drive.Click(L"btn_min");
  EXPECT_TRUE(window->IsIconic());
  // Checked once for all the clicks: a command that had found no row would have been recorded by
  // the subclass.
  EXPECT_TRUE(window->defaults.empty());
}

TEST_F(MainWindowTest, EventsWithoutARowGoToTheHostsDefaultHandling) {
  auto *window = new DefaultEventsMainDlg;
  m_window.reset(window);
  ASSERT_NE(window->Create(nullptr, 0, 0, 0, 0), nullptr);
  window->SendMessage(WM_INITDIALOG, 0, 0);

  // A command from a button without a row, and a row's sender raising
  // another event, return the host's answer (not handled).
  SOUI::EventCmd fromHelp(Find(L"btn_help"));
  // Calls the handler directly and looks at its answer; false means that no row took the event.
  EXPECT_FALSE(window->_HandleEvent(&fromHelp));
  SOUI::EventLButtonUp upOnClose(Find(L"btn_close"));
  EXPECT_FALSE(window->_HandleEvent(&upOnClose));
  SOUI::EventCmd fromMin(Find(L"btn_min"));
  // The counterpart to the two refusals: the same call with a command that has a row returns true.
  EXPECT_TRUE(window->_HandleEvent(&fromMin));

  // Through the host's routing, unmatched events land in its default
  // handling; the notify centre's events of ids without a row are dropped.
  // (txt_title is bound to nothing.)
  Find(L"txt_title")->FireCommand();
  // Exactly one entry, so the direct _HandleEvent calls above have left no record of their own.
  EXPECT_EQ(window->defaults, std::vector<std::wstring>{L"on_command txt_title"});
  // The event is declared before it is fired, so that its being dropped is due to the missing row
  // and not to an event the centre does not know.
  SOUI::SNotifyCenter::getSingleton().addEvent(EventDownLoadUpdate::EventID, EventDownLoadUpdate::GetClassName());
  FireEvent(new EventDownLoadUpdate(nullptr));
  // The same list as before the event was fired: nothing was added.
  EXPECT_EQ(window->defaults, std::vector<std::wstring>{L"on_command txt_title"});
  EXPECT_TRUE(m_boxes.Take().empty());
}

TEST_F(MainWindowTest, InitialisationShowsTheQuoteLinkTitlesTheWindowHidesTheTradePaneAndActivatesTheQuoteView) {
  OpenMainWindow();
  auto *quoteState = m_window->FindChildByName2<SOUI::SImageWnd>(L"img_quote");
  ASSERT_NE(quoteState, nullptr);
  EXPECT_EQ(quoteState->GetIcon(), 2);
  EXPECT_EQ(std::wstring(quoteState->GetToolTipText()), L"行情已连接");
  EXPECT_EQ(std::wstring(m_window->GetTitle()), kProductTitle);
  EXPECT_EQ(std::wstring(Find(L"txt_title")->GetWindowText()), kProductTitle);
  EXPECT_EQ(m_window->GetInitRect(), m_window->GetWindowRect());
  auto *split = m_window->FindChildByName2<SOUI::SSplitWnd>(L"spr_main");
  ASSERT_NE(split, nullptr);
  // Pane 0 stays shown while pane 1, the trade pane, starts hidden.
  EXPECT_TRUE(split->IsPaneVisible(0));
  EXPECT_FALSE(split->IsPaneVisible(1));
  ASSERT_NE(Find(L"quote_view"), nullptr);
  // The cast brings both sides to the same base class, so that the pointers can be compared.
  EXPECT_EQ(static_cast<SOUI::SWindow *>(ActiveQuoteView), Find(L"quote_view"));
  CloseMainWindow();
  // The global must not outlive the view it points to; closing the window has to reset it.
  EXPECT_EQ(ActiveQuoteView, nullptr);
}

TEST_F(MainWindowTest, InitialisationCreatesTheFourPopupsAndTargetsTheDrawOrderReplies) {
  // What each pop-up receives of its creation and initialisation, in order.
  const std::vector<SOUI::SHostWnd *> popups = Popups();
  std::vector<std::pair<SOUI::SHostWnd *, UINT>> received;
  // Set before the window opens, because the pop-ups are made during its initialisation. Messages
  // to other hosts, the main window among them, are filtered out.
  SOUI::SHostWnd::SetMessageHook([&](SOUI::SHostWnd *host, UINT message, WPARAM, LPARAM) {
    if ((message == WM_CREATE || message == WM_INITDIALOG) &&
        std::find(popups.begin(), popups.end(), host) != popups.end())
      received.emplace_back(host, message);
  });
  OpenMainWindow();
  // The hook refers to `popups` and `received`, which are locals of this test, so it has to be
  // removed before they go out of scope.
  SOUI::SHostWnd::SetMessageHook(nullptr);
  // Each pop-up adds two entries, so the expected run is create, initialise, create, initialise
  // and so on, in the order Popups() gives.
  std::vector<std::pair<SOUI::SHostWnd *, UINT>> expected;
  for (SOUI::SHostWnd *popup : popups) {
    expected.emplace_back(popup, WM_CREATE);
    expected.emplace_back(popup, WM_INITDIALOG);  // at once, before the next pop-up is made
  }
  EXPECT_EQ(received, expected);

  // Starts as null so that the first pop-up passes the comparison with any handle; each later one
  // must be above the one before it.
  HWND previous = nullptr;
  for (SOUI::SHostWnd *popup : Popups()) {
    ASSERT_NE(popup->GetHwnd(), nullptr);
    EXPECT_FALSE(popup->IsWindowVisible());
    EXPECT_EQ(popup->GetOwnerHwnd(), m_window->GetHwnd());
    // Handles count up in the order windows are made.
    EXPECT_GT(reinterpret_cast<uintptr_t>(popup->GetHwnd()), reinterpret_cast<uintptr_t>(previous));
    previous = popup->GetHwnd();
  }
  EXPECT_EQ(DrawOrderManager::GetInstance()->GetTarget(), m_window->GetHwnd());
}

TEST_F(MainWindowTest, ALayoutWithoutTheMainSplitterStillInitialises) {
  m_window = std::make_unique<CMainDlg>();
  ASSERT_NE(m_window->Create(nullptr, 0, 0, 0, 0), nullptr);
  SOUI::SWindow *split = Find(L"spr_main");
  // Removed after Create has built the layout and before WM_INITDIALOG, so initialisation itself
  // has to cope with the missing splitter.
  split->GetParent()->DestroyChild(split);
  m_window->SendMessage(WM_INITDIALOG, 0, 0);
  EXPECT_EQ(std::wstring(Find(L"txt_title")->GetWindowText()), kProductTitle);
  // The caption buttons react to WM_SIZE only after initialisation, so the swap shows that the
  // window counts as initialised despite the gap.
  m_window->SendMessage(WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(1366, 768));
  EXPECT_TRUE(Visible(L"btn_restore"));
}

TEST_F(MainWindowTest, CheckKlPeriodRadioSelectsOneRadioOrNoneAndLeavesTheAnyPeriodsAlone) {
  OpenMainWindow();
  const std::vector<std::wstring> kListed = {L"rdo_kl_day", L"rdo_kl_1",  L"rdo_kl_5", L"rdo_kl_10",
                                             L"rdo_kl_15",  L"rdo_kl_30", L"rdo_kl_60"};
  // Reads the radios anew at each call and returns names in the order of kListed, so one
  // comparison shows both what is set and what is not.
  auto checked = [&] {
    std::vector<std::wstring> names;
    for (const std::wstring &name : kListed)
      if (Find(name.c_str())->IsChecked()) names.push_back(name);
    return names;
  };
  // Set before the first selection, so that the checks at the end would notice if any call had
  // cleared them.
  Find(L"rdo_kl_anyday")->SetCheck(TRUE);
  Find(L"rdo_kl_anymin")->SetCheck(TRUE);
  // No reset between rounds: each selection also has to clear the radio that the round before it
  // left checked.
  for (const std::wstring &name : kListed) {
    m_window->CheckKlPeriodRadio(name.c_str());
    EXPECT_EQ(checked(), std::vector<std::wstring>{name});
  }
  // Checks a radio first; otherwise the empty result after the unknown name would prove nothing.
  m_window->CheckKlPeriodRadio(L"rdo_kl_5");
  m_window->CheckKlPeriodRadio(L"rdo_kl_month");  // not in the layout: clears the others
  EXPECT_TRUE(checked().empty());
  m_window->CheckKlPeriodRadio(L"rdo_kl_15");
  m_window->CheckKlPeriodRadio(L"");
  EXPECT_TRUE(checked().empty());
  EXPECT_TRUE(Find(L"rdo_kl_anyday")->IsChecked());
  EXPECT_TRUE(Find(L"rdo_kl_anymin")->IsChecked());
}

// Every row of the binding table names a widget of the main window's layouts
// (but the two no layout holds) and is bound once: the very slot cannot be
// subscribed again. The table grows as the handlers are built.
TEST_F(MainWindowTest, EveryRowOfTheBindingTableIsBoundToItsHandlerOnce) {
  OpenMainWindow();
  for (const ControlBinding<CMainDlg> &row : CMainDlg::ControlBindings()) {
    const std::wstring name = row.name;
    // The names are plain ASCII, so copying them character by character is enough to show the row
    // and its event id in a failure.
    SCOPED_TRACE(std::string(name.begin(), name.end()) + " " + std::to_string(row.eventId));
    SOUI::SWindow *widget = FindBoundWidget(m_window.get(), row.place, row.name);
    // The absence is asserted, not just tolerated: once a layout gains one of these two, this test
    // fails and the exception has to go.
    if (name == L"btn_unlock_quit" || name == L"btn_draw_close") {
      EXPECT_EQ(widget, nullptr);
      continue;
    }
    ASSERT_NE(widget, nullptr);
    // The slot is made from the row's handler and this window, as the binding's own would be. A
    // refusal therefore means that it is already subscribed; a row left unbound would be accepted
    // and fail here.
    EXPECT_FALSE(widget->GetEventSet()->subscribeEvent(
        row.eventId, SOUI::MemberFunctionSlot<CMainDlg, SOUI::EventArgs>(row.handler, m_window.get())));
  }
}

// The names the main window's layouts own; the list grows as the pages of
// the trade pane are filled.
TEST_F(MainWindowTest, EveryNameTheLayoutsOwnIsFoundAndTheAbsentOnesAreNot) {
  OpenMainWindow();
  const wchar_t *const kPresent[] = {
      L"main", L"txt_title", L"btn_quit", L"btn_sys", L"btn_page", L"btn_help", L"btn_trade", L"btn_min",
      L"btn_restore", L"btn_max", L"btn_close", L"btn_back", L"btn_home", L"btn_refresh", L"btn_enlarge",
      L"btn_narrow", L"btn_draw", L"btn_draworder", L"btn_fsview", L"btn_k_day", L"btn_k_week", L"btn_k_month",
      L"btn_k_year", L"btn_k_anyday", L"btn_k_1", L"btn_k_3", L"btn_k_5", L"btn_k_10", L"btn_k_15", L"btn_k_30",
      L"btn_k_60", L"btn_k_120", L"btn_k_anymin", L"rdo_kl_day", L"rdo_kl_anyday", L"rdo_kl_1", L"rdo_kl_5",
      L"rdo_kl_10", L"rdo_kl_15", L"rdo_kl_30", L"rdo_kl_60", L"rdo_kl_anymin", L"img_quote", L"img_user",
      L"spr_main", L"lay_quotation", L"lay_status_chart", L"lay_intel_keyboard", L"fmw_keyboard",
      L"btn_keyboard_close", L"edt_contract", L"lv_contracts", L"lc_contracts", L"rdo_custom",
      L"rdo_international", L"quote_view", L"mclv_quotation", L"scr_exchange", L"spr_fsview", L"spr_klview",
      L"tab_login", L"lay_login", L"edt_username", L"edt_password", L"txt_error",
      L"btn_unlock", L"btn_login_quit", L"lay_status", L"lay_operator", L"rdo_jy", L"rdo_tjd", L"rdo_drwt",
      L"rdo_drcj", L"rdo_chic", L"rdo_chax", L"rdo_jysz", L"rdo_bz", L"tab_transaction", L"tab_search",
      L"tab_ordertype", L"tab_transaction_list", L"spw_trade", L"txt_name", L"txt_kyzj", L"txt_yhqy",
      L"txt_dspcyk", L"txt_sxf", L"txt_fdyk", L"txt_dsccyk", L"txt_zybzj", L"txt_djbzj", L"txt_fxd",
      L"txt_currency", L"btn_refresh_jy", L"btn_lock_jy", L"btn_close_jy", L"btn_max_jy", L"btn_min_jy",
      // the pages already filled
      L"tab_hold", L"mclv_hold", L"mclv_hold_detail", L"tab_delegate", L"mclv_myorder", L"mclv_mycancelorder",
      L"mclv_deal", L"mclv_tjd", L"tab_search_list", L"mclv_fund", L"mclv_hisdeal", L"mclv_crj",
  };
  for (const wchar_t *name : kPresent) {
    // This is the name of the window itself, so it is compared directly instead of being looked up
    // among the children.
    if (std::wstring(name) == L"main") {
      EXPECT_EQ(std::wstring(m_window->GetName()), L"main");
      continue;
    }
    EXPECT_NE(Find(name), nullptr) << std::string(name, name + std::wcslen(name));
  }
  // Other tests lean on these gaps: the period test uses rdo_kl_month as a name without a radio,
  // and the binding test expects btn_unlock_quit and btn_draw_close to be missing.
  const wchar_t *const kAbsent[] = {L"btn_unlock_quit", L"btn_draw_close", L"spr_contract", L"spc_view1",
                                    L"spc_view2",       L"rdo_kl_month",   L"rdo_kl_week",  L"rdo_kl_season",
                                    L"lay_zijin",       L"lay_lscj",       L"lay_jsd",      L"lay_crj"};
  for (const wchar_t *name : kAbsent) EXPECT_EQ(Find(name), nullptr) << std::string(name, name + std::wcslen(name));
  // Both status bars carry their own fund texts and buttons.
  for (const wchar_t *bar : {L"lay_status", L"lay_status_chart"})
    for (const wchar_t *name : {L"txt_name", L"txt_kyzj", L"txt_currency", L"btn_refresh_jy", L"btn_lock_jy",
                                L"btn_close_jy"})
      EXPECT_NE(Find(bar)->FindChildByName(name), nullptr);
}

// A private message may carry a pointer (0x501 carries the reply's), so one
// from another process never reaches the window: no box, no exit question.
TEST_F(MainWindowTest, RepliesFromAnotherProcessAreRefused) {
  OpenMainWindow();
  // Passed as decimal text, because the other process receives it as a command argument.
  const std::string handle = std::to_string(reinterpret_cast<uintptr_t>(m_window->GetHwnd()));
  // The casts give the three constants one type, which the braced list needs.
  for (UINT message : {UINT(UM_HTTP_RESPONSE), UINT(WM_CLOSE), UINT(WM_USER)}) {
    for (const char *how : {"post", "send"}) {
      PeerProcess sender({"message", handle, how, std::to_string(message)});
      // Posting and sending must be refused alike, so all six combinations expect the same line
      // from the peer.
      EXPECT_EQ(sender.ReadLine(), "result 0 error 5") << how << " " << message;
    }
  }
  // Handles anything that had slipped into the queue after all, so that a box or a closed window
  // would show in the checks below.
  SOUI::SMessageLoop::PumpMessages();
  EXPECT_TRUE(m_boxes.Take().empty());
  EXPECT_NE(m_window->GetHwnd(), nullptr);
}

}  // namespace
