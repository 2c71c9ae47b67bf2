#include "win32/waitable.h"

#include <chrono>

#include "win32/error.h"

namespace win32 {

Signal::Signal(bool manualReset, bool initialState) : m_manualReset(manualReset), m_signalled(initialState) {}

void Signal::Set() {
  // Notified under the lock: a waiter that wakes may close the last handle
  // and free this object at once, so nothing here may touch it after unlocking.
  std::lock_guard<std::mutex> lock(m_mutex);
  m_signalled = true;
  if (m_manualReset) {
    m_changed.notify_all();
  } else {
    m_changed.notify_one();
  }
}

void Signal::Reset() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_signalled = false;
}

bool Signal::Wait(DWORD milliseconds) {
  std::unique_lock<std::mutex> lock(m_mutex);
  auto signalled = [this] { return m_signalled; };
  if (milliseconds == INFINITE) {
    m_changed.wait(lock, signalled);
  } else if (!m_changed.wait_for(lock, std::chrono::milliseconds(milliseconds), signalled)) {
    return false;
  }
  if (!m_manualReset) m_signalled = false;
  return true;
}

Waitable *WaitableFromHandle(HANDLE handle) {
  auto *waitable = dynamic_cast<Waitable *>(FromHandle(handle));
  if (waitable == nullptr) SetLastError(ERROR_INVALID_HANDLE);
  return waitable;
}

}  // namespace win32

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  win32::Waitable *waitable = win32::WaitableFromHandle(handle);
  if (waitable == nullptr) return WAIT_FAILED;
  return waitable->GetSignal()->Wait(milliseconds) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}
