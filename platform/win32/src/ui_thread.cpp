#include "win32/ui_thread.h"

#include "win32/thread.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace win32 {
namespace {
// The default id (no thread) until the first claim; set once.
std::atomic<std::thread::id> g_uiThread;
// Its GetCurrentThreadId, stored by the claiming thread right after the claim.
std::atomic<DWORD> g_uiThreadId{0};
}  // namespace

bool ClaimUiThread() {
  const std::thread::id self = std::this_thread::get_id();
  std::thread::id current;  // the default id: claim only when there is none
  if (g_uiThread.compare_exchange_strong(current, self)) {
    g_uiThreadId.store(GetCurrentThreadId());
    return true;
  }
  return current == self;
}

DWORD UiThreadId() { return g_uiThreadId.load(); }

bool IsUiThread() { return g_uiThread.load() == std::this_thread::get_id(); }

void CheckUiThread(const char *function) {
  // The UI thread's own calls, nearly all of them, take the plain load.
  if (IsUiThread() || ClaimUiThread()) return;
  std::fprintf(stderr, "%s: called off the UI thread\n", function);
  std::abort();
}

}  // namespace win32
