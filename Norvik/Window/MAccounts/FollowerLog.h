// The follower log: the time-stamped lines the follower connections write
// at every change of their sign-in state ("A001 登陆成功"), shown newest
// first by the follower-account window. It only grows during the run.
//
// Each line carries its time text "%d-%d-%d %02d:%02d:%02d.%03d" (local
// time, to the millisecond). Lines are kept in the order they were written,
// every one of them: lines of the same millisecond (a quick sign-in, two
// accounts signing in together) share a time text.
//
// Threads: AddLog is called by the connections on their library threads
// and by anyone else; Lines on any thread. One mutex guards the lines.
#pragma once

#include <port/mutex.h>
#include <soui/SString.h>

#include <utility>
#include <vector>

class CFollowerLog {
 public:
  // (time text, line), oldest first.
  using Lines = std::vector<std::pair<SOUI::SStringW, SOUI::SStringW>>;

  // Stamps `text` with the wall clock's local time (win32::SetWallClock)
  // and keeps it after every line written before.
  void AddLog(const SOUI::SStringW &text);
  // A copy of every line kept.
  Lines GetLines() const;

 private:
  mutable port::Mutex m_mutex;  // guards m_lines
  Lines m_lines GUARDED_BY(m_mutex);
};

// The process's follower log, written by every follower connection; it
// lives until the process ends, so a connection may write to it at any
// time, whether or not a window shows it.
CFollowerLog &FollowerLog();
