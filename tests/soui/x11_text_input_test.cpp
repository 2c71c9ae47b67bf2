// Text typed on a real X server reaches the focused edit through the X
// input method. No input method server runs here: Xlib's own method is what
// a user without one gets, and what a program gets when XMODIFIERS names a
// server that is not running. Keys the server's keymap lacks are bound to
// spare key codes before the host connects.
#include "soui/controls/BasicControls.h"
#include "soui/controls/SRichEdit.h"

#include "x11_fixture.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace SOUI;

namespace {

// A host recording the characters its message map receives, as they come.
class CharLogHost : public XmlHost {
 public:
  CharLogHost()
      : XmlHost(L"<SOUI size=\"300,100\"><window pos=\"0,0,-0,-0\">"
                L"<edit name=\"edt\" pos=\"10,10,@280,@24\"/></window></SOUI>") {}
  std::vector<WPARAM> chars;
  BOOL ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT &lResult,
                            DWORD id) override {
    if (uMsg == WM_CHAR) chars.push_back(wParam);
    return XmlHost::ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult, id);
  }
};

struct Typed {
  const char *label;
  std::vector<KeySym> keys;     // struck in turn
  std::vector<WPARAM> units;    // the WM_CHAR code units the host receives
  std::wstring text;            // what the edit then shows
};

const Typed kTyped[] = {
    {"ASCII", {XK_a}, {0x61}, L"a"},
    {"a control character", {XK_BackSpace}, {0x08}, L""},
    {"Latin-1", {XK_eacute}, {0xE9}, L"é"},
    {"a Cyrillic keyboard's own symbol", {XK_Cyrillic_a}, {0x430}, L"а"},
    {"Chinese", {0x01004E2D, 0x01006587}, {0x4E2D, 0x6587}, L"中文"},
    {"beyond the Basic Multilingual Plane", {0x0101F600}, {0xD83D, 0xDE00}, L"\U0001F600"},
    {"a compose sequence", {XK_dead_acute, XK_e}, {0xE9}, L"é"},
};

// XMODIFIERS as the user's session sets it, for the test's life.
class X11TextInputTest : public X11Test, public ::testing::WithParamInterface<const char *> {
 protected:
  void SetUp() override {
    const char *saved = std::getenv("XMODIFIERS");
    m_hadModifiers = saved != nullptr;
    if (m_hadModifiers) m_savedModifiers = saved;
    if (*GetParam() != 0) setenv("XMODIFIERS", GetParam(), 1);
    else unsetenv("XMODIFIERS");
    X11Test::SetUp();
  }
  void TearDown() override {
    X11Test::TearDown();
    if (m_hadModifiers) setenv("XMODIFIERS", m_savedModifiers.c_str(), 1);
    else unsetenv("XMODIFIERS");
  }

  // Binds every symbol of the table that the keymap lacks to a key code
  // without symbols of its own.
  void BindMissingKeys() {
    int minCode = 0, maxCode = 0, perCode = 0;
    XDisplayKeycodes(m_peer, &minCode, &maxCode);
    KeySym *map = XGetKeyboardMapping(m_peer, static_cast<KeyCode>(minCode), maxCode - minCode + 1, &perCode);
    int code = maxCode;
    auto spare = [&](int c) {
      for (int i = 0; i < perCode; ++i)
        if (map[(c - minCode) * perCode + i] != NoSymbol) return false;
      return true;
    };
    for (const Typed &t : kTyped)
      for (KeySym sym : t.keys) {
        if (XKeysymToKeycode(m_peer, sym) != 0) continue;
        while (code >= minCode && !spare(code)) --code;
        ASSERT_GE(code, minCode) << "no spare key code";
        XChangeKeyboardMapping(m_peer, code, 1, &sym, 1);
        XSync(m_peer, False);
        --code;
      }
    XFree(map);
  }

  bool m_hadModifiers = false;
  std::string m_savedModifiers;
};

TEST_P(X11TextInputTest, TypedTextReachesTheFocusedEditAsUtf16Characters) {
  RegisterBasicControls(*m_app);
  BindMissingKeys();
  CharLogHost host;
  ASSERT_NE(host.Create(nullptr, 10, 10), nullptr);
  host.ShowWindow(SW_SHOW);
  auto *edit = host.FindChildByName2<SRichEdit>(L"edt");
  ASSERT_NE(edit, nullptr);
  edit->SetFocus();
  ASSERT_TRUE(Focus(host.GetNativeHandle()));
  for (const Typed &t : kTyped) {
    SCOPED_TRACE(t.label);
    host.chars.clear();
    edit->SetWindowText(L"");
    for (KeySym sym : t.keys) SendKey(host.GetNativeHandle(), sym, 0);
    EXPECT_TRUE(WaitFor([&] { return host.chars.size() >= t.units.size(); }));
    EXPECT_EQ(host.chars, t.units);
    EXPECT_EQ(std::wstring(edit->GetWindowText().c_str()), t.text);
  }
}

INSTANTIATE_TEST_SUITE_P(Modifiers, X11TextInputTest, ::testing::Values("", "@im=absent"),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                           return std::string(*info.param == 0 ? "XlibsOwnMethod" : "NamedServerNotRunning");
                         });

}  // namespace
