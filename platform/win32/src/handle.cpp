/*
 * Closes a handle by deleting the kernel object behind it, and counts each CloseHandle call,
 * failed ones included.
 */
#include "win32/handle.h"

#include <atomic>

namespace {
std::atomic<uint64_t> g_closeCalls{0};
}  // namespace

uint64_t win32::CloseHandleCount() { return g_closeCalls.load(); }

BOOL CloseHandle(HANDLE handle) {
  ++g_closeCalls;
  win32::KernelObject *object = win32::FromHandle(handle);
  if (object == nullptr) return FALSE;
  delete object;
  return TRUE;
}
