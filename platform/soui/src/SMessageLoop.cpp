#include "soui/SMessageLoop.h"

#include <chrono>

namespace SOUI {

int SMessageLoop::Run(HWND hMainWnd) {
  MSG msg;
  for (;;) {
    if (hMainWnd != nullptr && !IsWindow(hMainWnd)) return 0;
    if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) return static_cast<int>(msg.wParam);
      DispatchMessageW(&msg);
    } else {
      // Also wakes for a sent message, which may destroy the main window.
      win32::WaitForMessage(0xFFFFFFFFu);
    }
  }
}

int SMessageLoop::PumpMessages() {
  int count = 0;
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    DispatchMessageW(&msg);
    ++count;
  }
  return count;
}

bool SMessageLoop::PumpUntil(const std::function<bool()> &done, DWORD timeoutMs) {
  using Clock = std::chrono::steady_clock;
  const bool forever = timeoutMs == 0xFFFFFFFFu;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(forever ? 0 : timeoutMs);
  MSG msg;
  for (;;) {
    if (done()) return true;
    if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(msg.wParam));
        return false;
      }
      DispatchMessageW(&msg);
      continue;
    }
    if (forever) {
      win32::WaitForMessage(0xFFFFFFFFu);
      continue;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return done();
    win32::WaitForMessage(static_cast<DWORD>(left));
  }
}

}  // namespace SOUI
