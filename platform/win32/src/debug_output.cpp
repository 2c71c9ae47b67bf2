/*
 * Passes debug text to a single replaceable listener, or drops it when none is set.
 */
#include "win32/debug_output.h"

#include <mutex>

namespace {

std::mutex g_listenerMutex;
DebugOutputListener g_listener;  // guarded by g_listenerMutex

}  // namespace

void OutputDebugStringW(LPCWSTR text) {
  if (text == nullptr) return;
  std::lock_guard<std::mutex> lock(g_listenerMutex);
  // Runs under the lock, so a listener must not call either function here.
  if (g_listener) g_listener(text);
}

void SetDebugOutputListener(DebugOutputListener listener) {
  std::lock_guard<std::mutex> lock(g_listenerMutex);
  g_listener = std::move(listener);
}
