// The same host on a real X server (x11_fixture.h): painting, input, the
// window manager's properties, the screen.
#include "soui/SHostDialog.h"
#include "soui/SMessageBox.h"
#include "soui/SMessageLoop.h"
#include "soui/SScreen.h"

#include "support/kit_driver.h"
#include "x11_fixture.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

using namespace SOUI;

namespace {

bool Has(const std::vector<std::wstring> &log, const std::wstring &entry) {
  return std::find(log.begin(), log.end(), entry) != log.end();
}

TEST_F(X11Test, OpensPaintsTakesInputAndCloses) {
  RecordingHost host(L"LAYOUT:XML_INPUT");
  ASSERT_NE(host.Create(nullptr, 10, 10), nullptr);
  const ::Window w = host.GetNativeHandle();
  ASSERT_NE(w, 0u) << "the host did not open an X window";
  host.ShowWindow(SW_SHOW);
  // Painted: the red window of the layout shows on the server.
  EXPECT_TRUE(WaitFor([&] { return ScreenPixel(w, 210, 15) == 0xFF0000; }));
  EXPECT_EQ(ScreenPixel(w, 150, 150), 0xFFFFFF);

  // The root element's title, opacity, tool-window type and icon.
  const std::vector<unsigned long> title = Property(w, "_NET_WM_NAME");
  EXPECT_EQ(std::string(title.begin(), title.end()), "输入");
  EXPECT_EQ(Property(w, "_NET_WM_WINDOW_OPACITY"), std::vector<unsigned long>{200UL * 0x01010101UL});
  EXPECT_EQ(Property(w, "_NET_WM_WINDOW_TYPE"),
            std::vector<unsigned long>{XInternAtom(m_peer, "_NET_WM_WINDOW_TYPE_UTILITY", False)});
  const std::vector<unsigned long> icon = Property(w, "_NET_WM_ICON");
  ASSERT_EQ(icon.size(), 2u + 24 * 8);
  EXPECT_EQ(icon[0], 24u);
  EXPECT_EQ(icon[1], 8u);
  EXPECT_EQ(icon[2], 0xFF00FF00u);  // the picture's first pixel, opaque green

  SendButton(w, ButtonPress, 80, 80);
  SendButton(w, ButtonRelease, 80, 80);
  auto *upper = host.FindChildByName2<SProbe>(L"upper");
  ASSERT_NE(upper, nullptr);
  EXPECT_TRUE(WaitFor([&] { return Has(upper->log, L"up"); }));
  EXPECT_TRUE(Has(upper->log, L"down 80,80"));
  EXPECT_TRUE(Has(host.events, L"on_command upper"));

  // A key pressed on the server reaches the focused window as a character.
  SendKey(w, XK_a, 0);
  EXPECT_TRUE(WaitFor([&] { return Has(upper->log, L"char a"); }));

  // The window manager's close request.
  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = w;
  close.xclient.message_type = XInternAtom(m_peer, "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = static_cast<long>(XInternAtom(m_peer, "WM_DELETE_WINDOW", False));
  close.xclient.data.l[1] = CurrentTime;
  XSendEvent(m_peer, w, False, NoEventMask, &close);
  XFlush(m_peer);
  EXPECT_TRUE(WaitFor([&] { return host.GetHwnd() == nullptr; }));
}

// A host recording the key messages its map receives.
class KeyLogHost : public SHostWnd {
 public:
  KeyLogHost() : SHostWnd(L"LAYOUT:XML_INPUT") {}
  std::vector<std::wstring> keys;  // "down 188", "sysdown 88 alt", "syschar x"
  bool logChars = false;           // also "char 1"
  BOOL ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT &lResult,
                            DWORD id) override {
    const std::wstring alt = (HIWORD(lParam) & KF_ALTDOWN) ? L" alt" : L"";
    if (uMsg == WM_KEYDOWN) keys.push_back(L"down " + std::to_wstring(wParam) + alt);
    if (uMsg == WM_SYSKEYDOWN) keys.push_back(L"sysdown " + std::to_wstring(wParam) + alt);
    if (uMsg == WM_SYSCHAR) keys.push_back(L"syschar " + std::wstring(1, static_cast<wchar_t>(wParam)));
    if (uMsg == WM_CHAR && logChars) keys.push_back(L"char " + std::wstring(1, static_cast<wchar_t>(wParam)));
    return SHostWnd::ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult, id);
  }
};

// Keys struck on the server arrive with the codes a Windows keyboard gives:
// punctuation as its OEM key, a shifted digit as the digit, the keypad's
// operators, and Alt combinations as system keys.
TEST_F(X11Test, KeysArriveWithTheirVirtualKeyCodes) {
  KeyLogHost host;
  ASSERT_NE(host.Create(nullptr, 10, 10), nullptr);
  const ::Window w = host.GetNativeHandle();
  host.ShowWindow(SW_SHOW);
  SendKey(w, XK_comma, 0);
  SendKey(w, XK_1, ShiftMask);
  SendKey(w, XK_KP_Multiply, 0);
  SendKey(w, XK_x, Mod1Mask);
  SendKey(w, XK_F10, 0);
  const std::vector<std::wstring> expected = {L"down 188", L"down 49", L"down 106", L"sysdown 88 alt",
                                              L"syschar x", L"sysdown 121"};
  EXPECT_TRUE(WaitFor([&] { return host.keys.size() >= expected.size(); }));
  EXPECT_EQ(host.keys, expected);
}

// The modifier bit that Num Lock sets on this server (0 when it has none).
unsigned NumLockMask(Display *display) {
  const KeyCode numLock = XKeysymToKeycode(display, XK_Num_Lock);
  XModifierKeymap *map = XGetModifierMapping(display);
  unsigned mask = 0;
  for (int mod = 0; mod < 8 && mask == 0; ++mod)
    for (int k = 0; k < map->max_keypermod; ++k)
      if (numLock != 0 && map->modifiermap[mod * map->max_keypermod + k] == numLock) mask = 1u << mod;
  XFreeModifiermap(map);
  return mask;
}

// The keys of the order hot keys and the chart keyboard: letters whatever
// their case, digits, the keypad with Num Lock (its digits and its decimal
// point), the function keys, the arrows, Esc and Enter. Each key's down
// reaches the host's map before its character.
TEST_F(X11Test, TradingKeysArriveWithTheirCodesBeforeTheirCharacters) {
  KeyLogHost host;
  ASSERT_NE(host.Create(nullptr, 10, 10), nullptr);
  const ::Window w = host.GetNativeHandle();
  host.ShowWindow(SW_SHOW);
  const unsigned numLock = NumLockMask(m_peer);
  ASSERT_NE(numLock, 0u) << "the server has no Num Lock modifier";
  const struct {
    KeySym sym;
    unsigned state;
    const wchar_t *down;
  } cases[] = {
      {XK_a, 0, L"down 65"},           {XK_Z, ShiftMask, L"down 90"},  {XK_0, 0, L"down 48"},
      {XK_9, 0, L"down 57"},           {XK_KP_1, numLock, L"down 97"}, {XK_KP_Decimal, numLock, L"down 110"},
      {XK_F1, 0, L"down 112"},         {XK_F5, 0, L"down 116"},        {XK_F11, 0, L"down 122"},
      {XK_Left, 0, L"down 37"},        {XK_Up, 0, L"down 38"},         {XK_Right, 0, L"down 39"},
      {XK_Down, 0, L"down 40"},        {XK_Escape, 0, L"down 27"},     {XK_Return, 0, L"down 13"},
  };
  std::vector<std::wstring> expected;
  for (const auto &c : cases) {
    SendKey(w, c.sym, c.state);
    expected.push_back(c.down);
  }
  EXPECT_TRUE(WaitFor([&] { return host.keys.size() >= expected.size(); }));
  EXPECT_EQ(host.keys, expected);

  host.logChars = true;
  host.keys.clear();
  SendKey(w, XK_1, 0);
  std::vector<std::wstring> one;  // the characters of the keys above may still come
  EXPECT_TRUE(WaitFor([&] {
    one.clear();
    for (const std::wstring &k : host.keys)
      if (k == L"down 49" || k == L"char 1") one.push_back(k);
    return one.size() >= 2;
  }));
  EXPECT_EQ(one, (std::vector<std::wstring>{L"down 49", L"char 1"}));
}

int Depth(Display *display, ::Window w) {
  XWindowAttributes attrs;
  return XGetWindowAttributes(display, w, &attrs) ? attrs.depth : -1;
}

TEST_F(X11Test, TranslucentHostsKeepAlphaAndOwnedWindowsStayAboveTheirOwner) {
  XmlHost owner(L"<SOUI title=\"owner\" size=\"200,100\"/>");
  XmlHost owned(L"<SOUI title=\"tips\" size=\"120,80\" translucent=\"1\" alpha=\"255\"/>");
  ASSERT_NE(owner.Create(nullptr, 10, 10), nullptr);
  ASSERT_NE(owned.Create(owner.GetHwnd(), 30, 30), nullptr);
  EXPECT_EQ(Depth(m_peer, owner.GetNativeHandle()), DefaultDepth(m_peer, DefaultScreen(m_peer)));
  XVisualInfo argb;
  const bool offered = XMatchVisualInfo(m_peer, DefaultScreen(m_peer), 32, TrueColor, &argb) != 0;
  EXPECT_EQ(Depth(m_peer, owned.GetNativeHandle()), offered ? 32 : DefaultDepth(m_peer, DefaultScreen(m_peer)));
  ::Window transientFor = 0;
  ASSERT_TRUE(XGetTransientForHint(m_peer, owned.GetNativeHandle(), &transientFor));
  EXPECT_EQ(transientFor, owner.GetNativeHandle());
  EXPECT_FALSE(XGetTransientForHint(m_peer, owner.GetNativeHandle(), &transientFor));
}

TEST_F(X11Test, WorkAreaScreenAndPointerAreTheServers) {
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);
  RECT work{};
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_EQ(CRect(work), CRect(0, 0, 800, 600));  // no window manager: the whole screen
  // What a desktop with a 32-pixel panel at the top publishes.
  const long area[4] = {0, 32, 800, 568};
  XChangeProperty(m_peer, DefaultRootWindow(m_peer), XInternAtom(m_peer, "_NET_WORKAREA", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char *>(area), 4);
  XSync(m_peer, False);
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_EQ(CRect(work), CRect(0, 32, 800, 600));

  ASSERT_TRUE(SetCursorPos(123, 45));
  POINT pt{};
  ASSERT_TRUE(GetCursorPos(&pt));
  EXPECT_EQ(pt.x, 123);
  EXPECT_EQ(pt.y, 45);
}

TEST_F(X11Test, MessageBoxBeforeTheApplicationIsAPlainKitDialog) {
  m_app.reset();
  unsigned long shown = 0;
  SHostDialog::SetModalHook([&](SHostDialog *dlg) {
    shown = dlg->GetNativeHandle();
    dlg->EndDialog(IDOK);
  });
  EXPECT_EQ(MessageBoxW(nullptr, L"配置文件加载失败，请检查程序是否完整", L"系统提示", MB_OK), IDOK);
  SHostDialog::SetModalHook(nullptr);
  EXPECT_NE(shown, 0u);
}

}  // namespace
