#include "soui/SMessageLoop.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace SOUI {
namespace {

// The UI thread's filters, oldest first.
std::vector<IMessageFilter *> &Filters() {
  static std::vector<IMessageFilter *> filters;
  return filters;
}

// Gives the message to the filters (over a copy: a filter may remove itself),
// then to its window unless one kept it.
void FilterAndDispatch(MSG *msg) {
  const std::vector<IMessageFilter *> filters = Filters();
  for (auto it = filters.rbegin(); it != filters.rend(); ++it) {
    const auto &live = Filters();
    if (std::find(live.begin(), live.end(), *it) == live.end()) continue;
    if ((*it)->PreTranslateMessage(msg)) return;
  }
  DispatchMessageW(msg);
}

}  // namespace

void SMessageLoop::AddMessageFilter(IMessageFilter *pFilter) {
  auto &filters = Filters();
  if (std::find(filters.begin(), filters.end(), pFilter) == filters.end()) filters.push_back(pFilter);
}

void SMessageLoop::RemoveMessageFilter(IMessageFilter *pFilter) {
  auto &filters = Filters();
  filters.erase(std::remove(filters.begin(), filters.end(), pFilter), filters.end());
}

int SMessageLoop::Run(HWND hMainWnd) {
  MSG msg;
  for (;;) {
    if (hMainWnd != nullptr && !IsWindow(hMainWnd)) return 0;
    if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) return static_cast<int>(msg.wParam);
      FilterAndDispatch(&msg);
    } else if (hMainWnd == nullptr || IsWindow(hMainWnd)) {
      // A message sent from another thread or process was handled inside
      // the peek and may have destroyed the main window: looked at above,
      // before waiting for a message that may never come.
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
    FilterAndDispatch(&msg);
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
      FilterAndDispatch(&msg);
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
