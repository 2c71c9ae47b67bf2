// The X server's input focus as the hosts' activation: two hosts and a
// window of another client (plain Xlib) take the focus in turn, as a window
// manager would give it, and the hosts hear WM_ACTIVATE and WM_ACTIVATEAPP;
// drop-downs and menus close when the focus leaves the program.
#include "soui/SHostDialog.h"
#include "soui/SScreen.h"
#include "soui/controls/BasicControls.h"
#include "soui/controls/SComboBox.h"
#include "soui/controls/SDateTimePicker.h"
#include "soui/controls/SMenuEx.h"

#include "x11_fixture.h"

#include <X11/Xlib.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace SOUI;

namespace {

// A host recording the activation messages its map receives, naming the
// other window of a WM_ACTIVATE from the test's table.
class ActivationHost : public XmlHost {
 public:
  explicit ActivationHost(const std::map<HWND, std::string> &names)
      : XmlHost(L"<SOUI size=\"200,100\"/>"), m_names(names) {}
  std::vector<std::string> log;  // "active b", "inactive none", "app on", "app off"

  BOOL ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT &lResult,
                            DWORD id) override {
    if (uMsg == WM_ACTIVATE) {
      auto other = m_names.find(reinterpret_cast<HWND>(lParam));
      log.push_back((LOWORD(wParam) == WA_INACTIVE ? "inactive " : "active ") +
                    (other == m_names.end() ? std::string("none") : other->second));
    }
    if (uMsg == WM_ACTIVATEAPP) log.push_back(wParam ? "app on" : "app off");
    return XmlHost::ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult, id);
  }

 private:
  const std::map<HWND, std::string> &m_names;
};

class X11ActivationTest : public X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    if (IsSkipped()) return;
    // Another client's window, which the focus can go to.
    m_foreign = XCreateSimpleWindow(m_peer, DefaultRootWindow(m_peer), 600, 450, 100, 100, 0, 0, 0);
    XMapWindow(m_peer, m_foreign);
    XFlush(m_peer);
  }

  // Focus events the activation ignores: grabs, the pointer's focus and
  // moves inside the window, sent as the server would send them.
  void SendIgnoredFocusEvents(::Window w) {
    const int kinds[][3] = {{FocusOut, NotifyGrab, NotifyNonlinear},   {FocusIn, NotifyUngrab, NotifyNonlinear},
                            {FocusOut, NotifyNormal, NotifyPointer},   {FocusIn, NotifyNormal, NotifyPointer},
                            {FocusOut, NotifyNormal, NotifyInferior},  {FocusIn, NotifyNormal, NotifyInferior}};
    for (const auto &kind : kinds) {
      XEvent ev{};
      ev.xfocus.type = kind[0];
      ev.xfocus.window = w;
      ev.xfocus.mode = kind[1];
      ev.xfocus.detail = kind[2];
      XSendEvent(m_peer, w, False, FocusChangeMask, &ev);
    }
    XFlush(m_peer);
  }

  ::Window m_foreign = 0;
};

TEST_F(X11ActivationTest, TheServersFocusMovesTheActivationBetweenHostsAndOutOfTheProgram) {
  std::map<HWND, std::string> names;
  ActivationHost a(names), b(names);
  ASSERT_NE(a.Create(nullptr, 10, 10), nullptr);
  ASSERT_NE(b.Create(nullptr, 300, 10), nullptr);
  names[a.GetHwnd()] = "a";
  names[b.GetHwnd()] = "b";
  a.ShowWindow(SW_SHOW);
  b.ShowWindow(SW_SHOW);
  struct Step {
    const char *label;
    ::Window focus;
    std::vector<std::string> a, b;
    HWND active;
  } steps[] = {
      {"into a", a.GetNativeHandle(), {"app on", "active none"}, {"app on"}, a.GetHwnd()},
      {"from a to b", b.GetNativeHandle(), {"inactive b"}, {"active a"}, b.GetHwnd()},
      {"back to a", a.GetNativeHandle(), {"active b"}, {"inactive a"}, a.GetHwnd()},
      {"out to another client", m_foreign, {"inactive none", "app off"}, {"app off"}, nullptr},
      {"back into b", b.GetNativeHandle(), {"app on"}, {"app on", "active none"}, b.GetHwnd()},
  };
  for (const Step &step : steps) {
    SCOPED_TRACE(step.label);
    a.log.clear();
    b.log.clear();
    // Sent first on the same connection: seen and dropped before the move.
    SendIgnoredFocusEvents(a.GetNativeHandle());
    SendIgnoredFocusEvents(b.GetNativeHandle());
    ASSERT_TRUE(Focus(step.focus));
    EXPECT_TRUE(WaitFor([&] {
      return a.log.size() >= step.a.size() && b.log.size() >= step.b.size() && GetActiveWindow() == step.active;
    }));
    EXPECT_EQ(a.log, step.a);
    EXPECT_EQ(b.log, step.b);
  }

  // The focused host destroyed: the server's focus reverts out of the
  // program, which the other host hears as the program's deactivation.
  a.log.clear();
  b.DestroyWindow();
  EXPECT_TRUE(WaitFor([&] { return !a.log.empty(); }));
  EXPECT_EQ(a.log, std::vector<std::string>{"app off"});
  EXPECT_EQ(GetActiveWindow(), nullptr);
}

TEST_F(X11ActivationTest, DropDownsAndMenusCloseWhenTheFocusLeavesTheProgram) {
  RegisterBasicControls(*m_app);
  XmlHost host(
      L"<SOUI size=\"300,200\"><window pos=\"0,0,-0,-0\">"
      L"<combobox name=\"cb\" pos=\"10,10,@120,@24\" dropDown=\"1\"><items><item text=\"一\"/><item text=\"二\"/>"
      L"</items></combobox><dateTimePicker name=\"dtp\" pos=\"10,50,@100,@24\"/></window></SOUI>");
  ASSERT_NE(host.Create(nullptr, 10, 10), nullptr);
  host.ShowWindow(SW_SHOW);
  auto *combo = host.FindChildByName2<SComboBox>(L"cb");
  auto *picker = host.FindChildByName2<SDateTimePicker>(L"dtp");
  ASSERT_TRUE(combo != nullptr && picker != nullptr);
  const HWND hHost = host.GetHwnd();
  struct DropDown {
    const char *label;
    std::function<void()> open;
    std::function<bool()> isOpen;
    std::function<SHostWnd *()> window;
  } dropDowns[] = {
      {"combo list", [&] { combo->DropDown(); }, [&] { return combo->IsDropdown() != FALSE; },
       [&] { return combo->GetDropDownWnd(); }},
      {"date picker calendar", [&] { picker->DropDown(); }, [&] { return picker->IsDropdown() != FALSE; },
       [&] { return picker->GetDropDownWnd(); }},
  };
  for (const DropDown &d : dropDowns) {
    SCOPED_TRACE(d.label);
    ASSERT_TRUE(Focus(host.GetNativeHandle()));
    ASSERT_TRUE(WaitFor([&] { return GetActiveWindow() == hHost; }));
    d.open();
    ASSERT_TRUE(d.isOpen());
    // Shown without the activation: the window manager is asked not to
    // focus it as it maps; the host it belongs to was not asked so.
    EXPECT_EQ(Property(d.window()->GetNativeHandle(), "_NET_WM_USER_TIME"), std::vector<unsigned long>{0});
    EXPECT_TRUE(Property(host.GetNativeHandle(), "_NET_WM_USER_TIME").empty());
    // The focus going into the drop-down's own window keeps it open.
    ASSERT_TRUE(Focus(d.window()->GetNativeHandle()));
    EXPECT_TRUE(WaitFor([&] { return GetActiveWindow() == d.window()->GetHwnd(); }));
    EXPECT_TRUE(d.isOpen());
    ASSERT_TRUE(Focus(m_foreign));
    EXPECT_TRUE(WaitFor([&] { return !d.isOpen(); }));
  }

  ASSERT_TRUE(Focus(host.GetNativeHandle()));
  ASSERT_TRUE(WaitFor([&] { return GetActiveWindow() == hHost; }));
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string("<menuRoot><menuItem id=\"1\">买入</menuItem><menuItem id=\"2\">卖出</menuItem></menuRoot>"));
  SMenuEx menu;
  ASSERT_TRUE(menu.LoadMenu(doc.first_child()));
  bool shown = false;
  SHostDialog::SetModalHook([&](SHostDialog *) { shown = Focus(m_foreign); });
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 40, 40, hHost), static_cast<UINT>(-1));
  SHostDialog::SetModalHook(nullptr);
  EXPECT_TRUE(shown);
}

}  // namespace
