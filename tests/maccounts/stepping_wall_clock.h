// The wall clock of the follower-log tests, and what they read of the log.
#pragma once

#include <win32/systemtime.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "Window/MAccounts/FollowerLog.h"

// A wall clock that moves one millisecond at every reading, so that
// follower-log lines written one after another never share a time text. It
// goes on where the process's previous one stopped: the follower log lives
// as long as the process, and a line of a later test is always the newest.
class SteppingWallClock {
 public:
  // 2024-03-05 09:07:08.045 in Asia/Shanghai, milliseconds since 1970: the
  // first reading in the process.
  static constexpr int64_t kMarch5At090708045 = 1709600828045;

  SteppingWallClock() {
    win32::SetWallClock([] { return s_next.fetch_add(1); });
  }
  ~SteppingWallClock() { win32::SetWallClock({}); }
  SteppingWallClock(const SteppingWallClock &) = delete;
  SteppingWallClock &operator=(const SteppingWallClock &) = delete;

 private:
  static inline std::atomic<int64_t> s_next{kMarch5At090708045};
};

// The texts of the process's follower-log lines written since `before` was
// read, in writing order: the lines a test wrote, whatever earlier tests of
// the process wrote (the log only grows).
inline std::vector<std::wstring> FollowerLogTextsSince(const CFollowerLog::Lines &before) {
  const CFollowerLog::Lines lines = FollowerLog().GetLines();
  std::vector<std::wstring> texts;
  for (size_t i = before.size(); i < lines.size(); ++i) texts.emplace_back(lines[i].second.c_str());
  return texts;
}
