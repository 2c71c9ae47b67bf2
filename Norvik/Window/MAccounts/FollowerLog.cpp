/*
 * Stamps each line with the local time and appends it to one list in memory; readers get a copy,
 * so they can walk it without holding the lock while other threads write.
 */
#include "Window/MAccounts/FollowerLog.h"

#include <windows.h>

void CFollowerLog::AddLog(const SOUI::SStringW &text) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  SOUI::SStringW time;
  time.Format(L"%d-%d-%d %02d:%02d:%02d.%03d", now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond,
              now.wMilliseconds);
  port::MutexLock lock(m_mutex);
  m_lines.emplace_back(time, text);
}

CFollowerLog::Lines CFollowerLog::GetLines() const {
  port::MutexLock lock(m_mutex);
  return m_lines;
}

CFollowerLog &FollowerLog() {
  static CFollowerLog *log = new CFollowerLog;  // never destroyed: connection threads may outlive static destruction
  return *log;
}
