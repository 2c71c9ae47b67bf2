// Window messages a host and its windows receive: creation, showing and
// destruction through the message-map macros, the dialog code that decides
// who takes Tab and Alt combinations, the key state, and the cursor asked
// of the window under the pointer.
#include "soui/SScreen.h"

#include "probe_window.h"
#include "support/kit_driver.h"
#include "support/timer_clock.h"
#include "support/ui_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace SOUI;

namespace {

// A host as the program writes them, recording what its map sees.
class MessageHost : public SHostWnd {
 public:
  MessageHost() : SHostWnd(L"LAYOUT:XML_INPUT") {}

  std::vector<std::wstring> log;
  CREATESTRUCTW created{};
  int createResult = 0;

  BEGIN_MSG_MAP_EX(MessageHost)
    MSG_WM_CREATE(OnCreate)
    MSG_WM_SHOWWINDOW(OnShowWindow)
    MSG_WM_SYSKEYDOWN(OnSysKeyDown)
    MSG_WM_DESTROY(OnDestroy)
    CHAIN_MSG_MAP(SHostWnd)
  END_MSG_MAP()

 protected:
  int OnCreate(LPCREATESTRUCT cs) {
    created = *cs;
    // The tree is built before WM_CREATE arrives.
    log.push_back(FindChildByName(L"upper") != nullptr ? L"create with tree" : L"create");
    return createResult;
  }
  void OnShowWindow(BOOL show, UINT) { log.push_back(show ? L"show" : L"hide"); }
  void OnSysKeyDown(UINT vk, UINT, UINT flags) {
    log.push_back(L"syskey " + std::to_wstring(vk) + ((flags & KF_ALTDOWN) ? L" alt" : L""));
    SetMsgHandled(FALSE);  // the focused window may want it too
  }
  // Takes the message without passing it on, as many windows do.
  void OnDestroy() { log.push_back(L"destroy"); }
};

// A window that takes the keys its "wants" says and sets its cursor in code.
class KeenProbe : public SProbe {
  SOUI_CLASS_NAME(KeenProbe, L"keenprobe")

 public:
  UINT wants = 0;
  std::vector<std::wstring> keys;

 protected:
  UINT OnGetDlgCode() override { return wants; }
  BOOL OnSetCursor(const CPoint &pt) override {
    ::SetCursor(LoadCursorW(nullptr, pt.x < GetWindowRect().CenterPoint().x ? IDC_SIZEWE : IDC_SIZENS));
    return TRUE;
  }
  void OnKeyDown(UINT nChar, UINT, UINT) override { keys.push_back(L"key " + std::to_wstring(nChar)); }
  BOOL ProcessSwndMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT &lResult) override {
    if (uMsg == WM_SYSKEYDOWN) keys.push_back(L"syskey " + std::to_wstring(wParam));
    return SProbe::ProcessSwndMessage(uMsg, wParam, lParam, lResult);
  }
};

// A window that logs, into a log outside it, when it is shown or hidden and
// when it changes container, and keeps a timeline registration as a spin
// repeat does.
class ShowProbe : public SWindow, public ITimelineHandler {
  SOUI_CLASS_NAME(ShowProbe, L"showprobe")

 public:
  static std::vector<std::wstring> *log;  // null: nothing logged
  bool registered = false;

 protected:
  void OnShowWindow(BOOL bShow, UINT nStatus) override {
    Log(std::wstring(GetName()) + (bShow ? L" show" : L" hide") + (nStatus ? L" by parent" : L""));
    SWindow::OnShowWindow(bShow, nStatus);
  }
  void OnContainerChanged(ISwndContainer *pOld, ISwndContainer *pNew) override {
    Log(std::wstring(GetName()) + (pNew ? L" enters" : L" leaves"));
    if (registered) pOld->UnregisterTimelineHandler(this);
    registered = false;
  }
  void OnNextFrame() override { Log(std::wstring(GetName()) + L" frame"); }

 private:
  static void Log(const std::wstring &entry) {
    if (log != nullptr) log->push_back(entry);
  }
};
std::vector<std::wstring> *ShowProbe::log = nullptr;

class MessagesTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    m_app->RegisterFactory(TplSObjectFactory<SProbe>());
    m_app->RegisterFactory(TplSObjectFactory<KeenProbe>());
    m_app->RegisterFactory(TplSObjectFactory<ShowProbe>());
  }
};

TEST_F(MessagesTest, CreateShowAndDestroyReachTheMessageMap) {
  SHostWnd owner(L"LAYOUT:XML_INPUT");
  ASSERT_NE(owner.Create(nullptr), nullptr);
  MessageHost host;
  const HWND hwnd = host.Create(owner.GetHwnd(), 40, 30, 320, 240);
  ASSERT_NE(hwnd, nullptr);
  EXPECT_EQ(host.created.x, 40);
  EXPECT_EQ(host.created.y, 30);
  EXPECT_EQ(host.created.cx, 320);
  EXPECT_EQ(host.created.cy, 240);
  EXPECT_EQ(host.created.hwndParent, owner.GetHwnd());
  EXPECT_EQ(std::wstring(host.created.lpszName), L"输入");

  host.ShowWindow(SW_SHOW);
  host.ShowWindow(SW_SHOW);  // already shown: no second message
  host.ShowWindow(SW_HIDE);
  host.ShowWindow(SW_SHOWNOACTIVATE);
  // The map takes WM_DESTROY without passing it on; the host goes all the same.
  host.DestroyWindow();
  EXPECT_EQ(host.log,
            (std::vector<std::wstring>{L"create with tree", L"show", L"hide", L"show", L"destroy"}));
  EXPECT_EQ(host.GetHwnd(), nullptr);
  EXPECT_EQ(SHostWnd::FromHwnd(hwnd), nullptr);
  EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(MessagesTest, MinusOneFromCreateMakesCreateFail) {
  MessageHost host;
  host.createResult = -1;
  EXPECT_EQ(host.Create(nullptr), nullptr);
  EXPECT_EQ(host.GetHwnd(), nullptr);
  EXPECT_EQ(host.log, (std::vector<std::wstring>{L"create with tree", L"destroy"}));
}

TEST_F(MessagesTest, TheDialogCodeDecidesWhoTakesTabAndAltCombinations) {
  MessageHost host;
  ASSERT_NE(host.Create(nullptr), nullptr);
  host.ShowWindow(SW_SHOW);
  KitDriver drive(&host);
  SWindow *base = drive.Find(L"base");
  ASSERT_TRUE(base->CreateChildren(L"<keenprobe name=\"keen\" pos=\"200,150,@50,@30\" focusable=\"1\"/>"));
  host.UpdateWindow();
  auto *keen = drive.Find<KeenProbe>(L"keen");
  ASSERT_NE(keen, nullptr);
  auto focusName = [&] { return std::wstring(host.GetFocus() ? host.GetFocus()->GetName() : L""); };

  struct Case {
    const char *what;
    UINT wants;
    UINT msg;
    WPARAM vk;
    std::wstring focusAfter;
    std::vector<std::wstring> keenGot;
  };
  const LPARAM alt = (static_cast<LPARAM>(KF_ALTDOWN) << 16) | 1;
  const std::vector<Case> cases = {
      {"Tab not wanted moves the focus on", 0, WM_KEYDOWN, VK_TAB, L"lower", {}},
      {"Tab wanted stays with the window", SC_WANTTAB, WM_KEYDOWN, VK_TAB, L"keen", {L"key 9"}},
      {"all keys include Tab", SC_WANTALLKEYS, WM_KEYDOWN, VK_TAB, L"keen", {L"key 9"}},
      {"arrows reach it whatever it says", 0, WM_KEYDOWN, VK_DOWN, L"keen", {L"key 40"}},
      {"Alt combinations go to the host only", SC_WANTALLKEYS, WM_SYSKEYDOWN, 'X', L"keen", {}},
      {"unless it wants system keys", SC_WANTSYSKEY, WM_SYSKEYDOWN, 'X', L"keen", {L"syskey 88"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    keen->SetFocus();
    keen->wants = c.wants;
    keen->keys.clear();
    host.log.clear();
    drive.Post(c.msg, c.vk, c.msg == WM_SYSKEYDOWN ? alt : 1);
    EXPECT_EQ(focusName(), c.focusAfter);
    EXPECT_EQ(keen->keys, c.keenGot);
    if (c.msg == WM_SYSKEYDOWN) {
      EXPECT_EQ(host.log, (std::vector<std::wstring>{L"syskey 88 alt"}));
    }
  }
}

TEST_F(MessagesTest, TheKeyStateFollowsTheKeysTakenFromTheQueue) {
  SHostWnd host(L"LAYOUT:XML_INPUT");
  ASSERT_NE(host.Create(nullptr), nullptr);
  KitDriver drive(&host);
  const SHORT before = GetKeyState(VK_MENU);
  EXPECT_GE(before, 0);
  drive.Post(WM_SYSKEYDOWN, VK_MENU, (static_cast<LPARAM>(KF_ALTDOWN) << 16) | 1);
  EXPECT_LT(GetKeyState(VK_MENU), 0);
  drive.Post(WM_SYSKEYDOWN, VK_MENU, (static_cast<LPARAM>(KF_ALTDOWN) << 16) | 1);  // auto-repeat
  drive.Post(WM_KEYDOWN, VK_CONTROL, 1);
  EXPECT_LT(GetKeyState(VK_CONTROL), 0);
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
  drive.Post(WM_SYSKEYUP, VK_MENU, 1);
  drive.Post(WM_KEYUP, VK_CONTROL, 1);
  EXPECT_GE(GetKeyState(VK_MENU), 0);
  EXPECT_EQ(GetKeyState(VK_MENU) & 1, (before & 1) ^ 1);  // one press toggles once
  drive.Post(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_LT(GetKeyState(VK_LBUTTON), 0);
  drive.Post(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_GE(GetKeyState(VK_LBUTTON), 0);
  // A key sent straight to the window is not taken from the queue.
  host.SendMessage(WM_KEYDOWN, VK_SHIFT, 1);
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
}

TEST_F(MessagesTest, TheWindowUnderThePointerSetsTheCursorFromCode) {
  SHostWnd host(L"LAYOUT:XML_INPUT");
  ASSERT_NE(host.Create(nullptr), nullptr);
  host.ShowWindow(SW_SHOW);
  KitDriver drive(&host);
  ASSERT_TRUE(drive.Find(L"base")->CreateChildren(L"<keenprobe name=\"keen\" pos=\"200,150,@50,@30\"/>"));
  host.UpdateWindow();
  drive.MoveTo(205, 160);  // left half
  EXPECT_EQ(host.GetCurrentCursor(), L"sizewe");
  drive.MoveTo(245, 160);
  EXPECT_EQ(host.GetCurrentCursor(), L"sizens");
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_SIZENS));
  // From code, outside any message: the host the pointer is in.
  EXPECT_EQ(::SetCursor(LoadCursorW(nullptr, L"hand")), LoadCursorW(nullptr, IDC_SIZENS));
  EXPECT_EQ(host.GetCurrentCursor(), L"hand");
  drive.MoveTo(20, 20);  // no window there names one: the arrow
  EXPECT_EQ(host.GetCurrentCursor(), L"arrow");
  EXPECT_EQ(LoadCursorW(nullptr, L"no-such-cursor"), nullptr);
  EXPECT_EQ(LoadCursorW(nullptr, IDC_HAND), LoadCursorW(nullptr, L"HAND"));
}

// SetVisible tells a window and its shown descendants that they went on
// or off screen, and nothing under a hidden ancestor.
TEST_F(MessagesTest, ShowingAndHidingReachTheWindowAndItsShownDescendants) {
  std::vector<std::wstring> log;
  ShowProbe::log = &log;
  SHostWnd host(L"LAYOUT:XML_INPUT");
  ASSERT_NE(host.Create(nullptr), nullptr);
  ASSERT_TRUE(host.FindChildByName(L"base")->CreateChildren(
      L"<showprobe name=\"outer\" pos=\"0,0,100,100\">"
      L"<showprobe name=\"inner\" pos=\"0,0,50,50\"/>"
      L"<showprobe name=\"hidden\" pos=\"50,50,100,100\" visible=\"0\"/></showprobe>"));
  log.clear();
  SWindow *outer = host.FindChildByName(L"outer");
  SWindow *inner = host.FindChildByName(L"inner");
  outer->SetVisible(FALSE);
  outer->SetVisible(FALSE);  // no change: no message
  inner->SetVisible(FALSE);  // under a hidden ancestor: off screen already
  inner->SetVisible(TRUE);
  outer->SetVisible(TRUE);
  EXPECT_EQ(log, (std::vector<std::wstring>{L"outer hide", L"inner hide by parent", L"outer show",
                                            L"inner show by parent"}));
  ShowProbe::log = nullptr;
}

// A window leaving the tree hears of it while its old container still
// takes an unregistration: no frame reaches it once it is destroyed.
TEST_F(MessagesTest, AWindowLeavingTheTreeUnregistersFromTheOldContainer) {
  FakeTimerClock clock;
  std::vector<std::wstring> log;
  ShowProbe::log = &log;
  SHostWnd host(L"LAYOUT:XML_INPUT");
  ASSERT_NE(host.Create(nullptr), nullptr);
  SWindow *base = host.FindChildByName(L"base");
  ASSERT_TRUE(base->CreateChildren(L"<showprobe name=\"ticker\" pos=\"0,0,10,10\"/>"));
  EXPECT_EQ(log.size(), 1u);  // entered the host's tree (before its name was read)
  auto *ticker = sobj_cast<ShowProbe>(host.FindChildByName(L"ticker"));
  ASSERT_TRUE(host.RegisterTimelineHandler(ticker));
  ticker->registered = true;
  clock.Advance(10);
  SMessageLoop::PumpMessages();
  EXPECT_EQ(log.back(), L"ticker frame");
  log.clear();
  base->DestroyChild(ticker);
  for (int frame = 0; frame < 5; ++frame) {
    clock.Advance(10);
    SMessageLoop::PumpMessages();
  }
  EXPECT_EQ(log, std::vector<std::wstring>{L"ticker leaves"});
  ShowProbe::log = nullptr;
}

}  // namespace
