#include "X11Activation.h"

#include <map>
#include <mutex>

namespace SOUI {
namespace {

struct Activation {
  std::mutex mutex;  // guards everything below
  std::map<::Window, HWND> hosts;
  HWND focused = nullptr;  // the host the focus last entered, while it lives
  bool active = false;     // the focus is in the program
};

Activation &State() {
  static Activation state;
  return state;
}

// The host holding the server's focus now, or null when the focus is
// outside the program (another client's window, the root, none).
HWND FocusedHostLocked(Activation &s, Display *display) {
  ::Window focus = None;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  auto it = s.hosts.find(focus);
  return it == s.hosts.end() ? nullptr : it->second;
}

void PostToEveryHostLocked(Activation &s, UINT msg, WPARAM wParam) {
  for (const auto &host : s.hosts) PostMessageW(host.second, msg, wParam, 0);
}

// The focus left the program.
void DeactivateLocked(Activation &s) {
  s.focused = nullptr;
  if (!s.active) return;  // another host's loss said so already
  s.active = false;
  PostToEveryHostLocked(s, WM_ACTIVATEAPP, FALSE);
}

}  // namespace

void RegisterX11Host(::Window window, HWND hwnd) {
  Activation &s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.hosts[window] = hwnd;
}

void UnregisterX11Host(Display *display, ::Window window) {
  Activation &s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  auto it = s.hosts.find(window);
  if (it == s.hosts.end()) return;
  const bool hadFocus = it->second == s.focused;
  s.hosts.erase(it);
  if (hadFocus) {
    s.focused = nullptr;
    if (FocusedHostLocked(s, display) == nullptr) DeactivateLocked(s);
  }
}

void TranslateX11Focus(Display *reader, HWND hwnd, const XFocusChangeEvent &ev) {
  if (ev.mode == NotifyGrab || ev.mode == NotifyUngrab) return;
  if (ev.detail == NotifyPointer || ev.detail == NotifyInferior) return;
  Activation &s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (ev.type == FocusIn) {
    const HWND previous = s.focused;
    if (!s.active) {
      s.active = true;
      PostToEveryHostLocked(s, WM_ACTIVATEAPP, TRUE);
    }
    s.focused = hwnd;
    PostMessageW(hwnd, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(previous == hwnd ? nullptr : previous));
    return;
  }
  const HWND now = FocusedHostLocked(s, reader);
  PostMessageW(hwnd, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(now));
  if (now == nullptr) DeactivateLocked(s);
}

}  // namespace SOUI
