// The one driver of kit and window tests, as a user drives a window: it
// finds windows by name, posts input to the host's message queue and runs
// the message loop until the queue is empty, then paints, so a test sees
// what the user would see after each step. Events that reach the host's
// event map are reported by the event's name and the sender's name, e.g.
// "on_command btn_ok".
//
// Use: a fixture derives from UiFixture (support/ui_fixture.h), creates a
// RecordingHost from its layout and drives it with a KitDriver. UI thread
// only, like the windows it drives.
#pragma once

#include "soui/EventArgs.h"
#include "soui/SHostWnd.h"
#include "soui/SMessageLoop.h"
#include "soui/SWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

// The event's name and its sender's name, as the driver reports events.
inline std::wstring EventText(const SOUI::EventArgs &e) {
  return std::wstring(e.GetObjectClass()) + L" " + (e.nameFrom ? e.nameFrom : L"");
}

// A host that records the events reaching its event map.
class RecordingHost : public SOUI::SHostWnd {
 public:
  explicit RecordingHost(LPCWSTR layout) : SHostWnd(layout) {}
  BOOL _HandleEvent(SOUI::EventArgs *e) override {
    events.push_back(EventText(*e));
    return FALSE;
  }
  std::vector<std::wstring> events;  // EventText of each, in order
};

class KitDriver {
 public:
  // Drives `host`; events are reported when it is a RecordingHost.
  explicit KitDriver(SOUI::SHostWnd *host) : m_host(host), m_recorder(dynamic_cast<RecordingHost *>(host)) {}

  // The window of that name below the host; the test fails without one.
  SOUI::SWindow *Find(const wchar_t *name) const {
    SOUI::SWindow *w = m_host->FindChildByName(name);
    EXPECT_NE(w, nullptr) << "no window " << std::string(name, name + std::wcslen(name));
    return w;
  }
  template <class T>
  T *Find(const wchar_t *name) const {
    T *w = SOUI::sobj_cast<T>(Find(name));
    EXPECT_NE(w, nullptr) << "not of the class asked for: " << std::string(name, name + std::wcslen(name));
    return w;
  }
  SOUI::CPoint CenterOf(const wchar_t *name) const {
    SOUI::SWindow *w = Find(name);
    return w != nullptr ? w->GetWindowRect().CenterPoint() : SOUI::CPoint(-1, -1);
  }

  // ---- input, each step posted and run through the message loop.
  void Post(UINT msg, WPARAM wp = 0, LPARAM lp = 0) {
    m_host->PostMessage(msg, wp, lp);
    Settle();
  }
  void MoveTo(int x, int y, WPARAM keys = 0) { Post(WM_MOUSEMOVE, keys, MAKELPARAM(x, y)); }
  void ClickAt(int x, int y) {
    MoveTo(x, y);
    Post(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    Post(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  }
  void ClickAt(POINT pt) { ClickAt(pt.x, pt.y); }
  void Click(const wchar_t *name) {
    const SOUI::CPoint pt = CenterOf(name);
    ClickAt(pt.x, pt.y);
  }
  void DoubleClickAt(int x, int y) {
    ClickAt(x, y);
    Post(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(x, y));
    Post(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  }
  void RightClickAt(int x, int y) {
    Post(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(x, y));
    Post(WM_RBUTTONUP, 0, MAKELPARAM(x, y));
  }
  void Drag(int x0, int y0, int x1, int y1) {
    MoveTo(x0, y0);
    Post(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x0, y0));
    MoveTo(x1, y1, MK_LBUTTON);
    Post(WM_LBUTTONUP, 0, MAKELPARAM(x1, y1));
  }
  void Wheel(int x, int y, int delta) {
    Post(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(delta))), MAKELPARAM(x, y));
  }
  void Key(UINT vk) {
    Post(WM_KEYDOWN, vk, 1);
    Post(WM_KEYUP, vk, 1);
  }
  void Char(wchar_t c) { Post(WM_CHAR, c, 1); }

  // ---- what happened
  // The events reported since the last call.
  std::vector<std::wstring> TakeEvents() {
    std::vector<std::wstring> out;
    if (m_recorder != nullptr) out.swap(m_recorder->events);
    return out;
  }
  // The names of the events `sender` raised since the last TakeEvents,
  // among `followed` (all when empty).
  std::vector<std::wstring> EventsOf(const wchar_t *sender, const std::vector<std::wstring> &followed = {}) const {
    std::vector<std::wstring> names;
    if (m_recorder == nullptr) return names;
    for (const std::wstring &e : m_recorder->events) {
      const size_t space = e.find(L' ');
      const std::wstring name = e.substr(0, space);
      if (e.substr(space + 1) != sender) continue;
      if (followed.empty() || std::find(followed.begin(), followed.end(), name) != followed.end()) names.push_back(name);
    }
    return names;
  }
  COLORREF Pixel(int x, int y) const { return m_host->GetRenderTarget()->GetPixel(x, y) & 0x00FFFFFF; }

 private:
  void Settle() {
    SOUI::SMessageLoop::PumpMessages();
    m_host->UpdateWindow();
  }

  SOUI::SHostWnd *m_host;
  RecordingHost *m_recorder;  // null: no events reported
};
