// The wall clock of the follower-log tests.
#pragma once

#include <win32/systemtime.h>

#include <atomic>
#include <cstdint>

// A wall clock that moves one millisecond at every reading, so that
// follower-log lines written one after another never share a time text.
class SteppingWallClock {
 public:
  // 2024-03-05 09:07:08.045 in Asia/Shanghai, milliseconds since 1970.
  static constexpr int64_t kMarch5At090708045 = 1709600828045;

  explicit SteppingWallClock(int64_t startMs = kMarch5At090708045) : m_next(startMs) {
    win32::SetWallClock([this] { return m_next.fetch_add(1); });
  }
  ~SteppingWallClock() { win32::SetWallClock({}); }
  SteppingWallClock(const SteppingWallClock &) = delete;
  SteppingWallClock &operator=(const SteppingWallClock &) = delete;

 private:
  std::atomic<int64_t> m_next;
};
