// The follower log: the time-stamped lines the follower connections write
// at every change of their sign-in state ("A001 登陆成功"), shown newest
// first by the follower-account window. It only grows during the run.
//
// Lines are keyed by their time text "%d-%d-%d %02d:%02d:%02d.%03d" (local
// time, to the millisecond) and kept in the order of those texts compared
// as texts, which is the order of writing within one day (month and day
// carry no leading zero, so the order across days is not promised). A line
// whose time text is already present is dropped: of two lines written in
// the same millisecond only the first stays.
//
// Threads: AddLog is called by the connections on their library threads
// and by anyone else; Lines on any thread. One mutex guards the lines.
#pragma once

#include <port/mutex.h>
#include <soui/SString.h>

#include <map>

class CFollowerLog {
 public:
  // Time text -> line, in time-text order.
  using Lines = std::map<SOUI::SStringW, SOUI::SStringW>;

  // Stamps `text` with the wall clock's local time (win32::SetWallClock)
  // and keeps it, unless a line with the same time text is kept already.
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
