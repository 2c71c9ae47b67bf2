// A clock for window timers that only moves when the test says: timers
// (kit hosts' own included) fall due as it is advanced and fire when the
// queue is next drained. One per test, on the UI thread.
#pragma once

#include <windows.h>

#include <atomic>

class FakeTimerClock {
 public:
  FakeTimerClock() {
    win32::SetTimerClock([this] { return m_now.load(); });
  }
  ~FakeTimerClock() { win32::SetTimerClock(nullptr); }
  FakeTimerClock(const FakeTimerClock &) = delete;
  FakeTimerClock &operator=(const FakeTimerClock &) = delete;
  void Advance(ULONGLONG ms) { m_now += ms; }

 private:
  std::atomic<ULONGLONG> m_now{1000000};
};
