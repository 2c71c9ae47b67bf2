// Waitable kernel objects: events, threads, and whatever else a handle can be
// waited on. Every waitable object keeps its signalled state in a
// win32::Signal held by shared_ptr, so that whoever sets it (a thread that is
// ending, say) stays safe after the handle has been closed.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>

#include "win32/handle.h"
#include "win32/types.h"

#define INFINITE 0xFFFFFFFFu
#define WAIT_OBJECT_0 0x00000000u
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu

namespace win32 {

// A signalled/non-signalled state with waiters. Manual reset: stays signalled
// until Reset and releases every waiter. Auto reset: a successful wait
// consumes the signal, so one Set releases exactly one waiter.
// Thread-safe; any thread may Set, Reset and Wait.
class Signal {
 public:
  Signal(bool manualReset, bool initialState);
  Signal(const Signal &) = delete;
  Signal &operator=(const Signal &) = delete;

  void Set();
  void Reset();
  // Waits up to `milliseconds` (INFINITE: no limit, 0: just tests). True when
  // the signal was seen (and, for auto reset, consumed); false on time-out.
  bool Wait(DWORD milliseconds);

 private:
  const bool m_manualReset;
  std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_signalled;
};

// Base of every kernel object that WaitForSingleObject accepts.
class Waitable : public KernelObject {
 public:
  explicit Waitable(std::shared_ptr<Signal> signal) : m_signal(std::move(signal)) {}
  const std::shared_ptr<Signal> &GetSignal() const { return m_signal; }

 private:
  std::shared_ptr<Signal> m_signal;
};

// The waitable object behind a handle, or null (with ERROR_INVALID_HANDLE set)
// when the handle is null, invalid or not waitable.
Waitable *WaitableFromHandle(HANDLE handle);

}  // namespace win32

// WAIT_OBJECT_0 when the object is (or becomes) signalled within the time,
// WAIT_TIMEOUT when not, WAIT_FAILED (GetLastError: ERROR_INVALID_HANDLE) for a
// handle that cannot be waited on. The handle must stay open during the wait.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
