// Clocks and calendar times: the monotonic tick count, SYSTEMTIME in local
// time and UTC, and FILETIME (100-ns intervals since 1601-01-01 UTC), the
// time stamps of files and directory entries. Local time follows TZ and the
// C library's daylight-saving rules. All calls may come from any thread.
//
// "Now" comes from one wall clock (the system's, unless a test sets another
// with win32::SetWallClock): GetLocalTime, GetSystemTime,
// GetSystemTimeAsFileTime and CTime::GetCurrentTime (atltime.h) all read it.
#pragma once

#include <ctime>
#include <functional>

#include "win32/types.h"

typedef struct _SYSTEMTIME {
  WORD wYear;
  WORD wMonth;      // 1-12
  WORD wDayOfWeek;  // 0 = Sunday
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
} SYSTEMTIME, *LPSYSTEMTIME;

typedef struct _FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
} FILETIME, *LPFILETIME;

// Milliseconds since the machine started, never going back (the time asleep
// counts, as on Windows). The 32-bit form wraps after 49.7 days.
DWORD GetTickCount();
ULONGLONG GetTickCount64();

void GetLocalTime(LPSYSTEMTIME time);
void GetSystemTime(LPSYSTEMTIME time);
void GetSystemTimeAsFileTime(LPFILETIME time);

// FALSE (ERROR_INVALID_PARAMETER) for a time outside 1601-30827 or a
// SYSTEMTIME with a field out of range. wDayOfWeek is ignored on input.
BOOL FileTimeToSystemTime(const FILETIME *fileTime, LPSYSTEMTIME systemTime);
BOOL SystemTimeToFileTime(const SYSTEMTIME *systemTime, LPFILETIME fileTime);

// -1, 0 or 1 as the first time is earlier, equal or later.
LONG CompareFileTime(const FILETIME *first, const FILETIME *second);

namespace win32 {

// Replaces the wall clock with `unixTimeMs` (milliseconds since 1970-01-01
// UTC); an empty function restores the system's clock. For tests; the
// function may be called from any thread.
void SetWallClock(std::function<int64_t()> unixTimeMs);
// The wall clock's time, milliseconds since 1970-01-01 UTC.
int64_t WallClockMs();

// Seconds since 1970-01-01 UTC (as time() counts them) and FILETIME, both ways.
// The sub-second part is `nanoseconds` going in and dropped coming out.
FILETIME FileTimeFromUnixTime(time_t seconds, long nanoseconds = 0);
time_t UnixTimeFromFileTime(const FILETIME &fileTime);

}  // namespace win32
