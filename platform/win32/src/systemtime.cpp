/*
 * Reads the wall clock and the time since boot, and converts between FILETIME, SYSTEMTIME and Unix
 * time. Wall-clock readings all pass through WallClockMs, so a clock installed with SetWallClock
 * changes them together, while the tick counts ignore it. FILETIME values are converted by way of
 * Unix seconds plus a remainder, and that remainder is rounded toward the past so that times
 * before 1970 keep a valid fraction.
 */
#include "win32/systemtime.h"

#include <time.h>

#include <mutex>

#include "win32/error.h"

namespace {

// 100-ns intervals from 1601-01-01 to 1970-01-01.
constexpr int64_t kUnixEpochInFileTime = 116444736000000000LL;
constexpr int64_t kFileTimePerSecond = 10000000;

// A value with the top bit set comes out negative: FileTimeToSystemTime refuses it, and
// CompareFileTime casts it back to unsigned.
int64_t ToInt(const FILETIME &time) {
  return static_cast<int64_t>((static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

FILETIME FromInt(int64_t value) {
  FILETIME time;
  time.dwLowDateTime = static_cast<DWORD>(static_cast<uint64_t>(value));
  time.dwHighDateTime = static_cast<DWORD>(static_cast<uint64_t>(value) >> 32);
  return time;
}

ULONGLONG MillisecondsOf(clockid_t clock) {
  timespec now;
  clock_gettime(clock, &now);
  return static_cast<ULONGLONG>(now.tv_sec) * 1000 + static_cast<ULONGLONG>(now.tv_nsec) / 1000000;
}

// tm counts years from 1900 and months from 0, so tm_year 124 with tm_mon 0 becomes 2024, month 1.
// Nanoseconds are cut to whole milliseconds.
void Fill(const tm &fields, long nanoseconds, LPSYSTEMTIME time) {
  time->wYear = static_cast<WORD>(fields.tm_year + 1900);
  time->wMonth = static_cast<WORD>(fields.tm_mon + 1);
  time->wDayOfWeek = static_cast<WORD>(fields.tm_wday);
  time->wDay = static_cast<WORD>(fields.tm_mday);
  time->wHour = static_cast<WORD>(fields.tm_hour);
  time->wMinute = static_cast<WORD>(fields.tm_min);
  time->wSecond = static_cast<WORD>(fields.tm_sec);
  time->wMilliseconds = static_cast<WORD>(nanoseconds / 1000000);
}

std::mutex g_wallClockLock;  // guards g_wallClock
std::function<int64_t()> g_wallClock;

// Splits a millisecond count into whole seconds and the nanoseconds left,
// rounding toward the past so that the rest is never negative.
void SplitMs(int64_t ms, time_t *seconds, long *nanoseconds) {
  int64_t whole = ms / 1000;
  int64_t rest = ms % 1000;
  // C++ division truncates toward zero, so -1 ms first gives 0 s and -1 ms; this turns it into -1
  // s and 999 ms.
  if (rest < 0) {
    rest += 1000;
    --whole;
  }
  *seconds = static_cast<time_t>(whole);
  *nanoseconds = static_cast<long>(rest * 1000000);
}

void GetTime(bool local, LPSYSTEMTIME time) {
  time_t seconds;
  long nanoseconds;
  SplitMs(win32::WallClockMs(), &seconds, &nanoseconds);
  tm fields;
  if (local) {
    localtime_r(&seconds, &fields);
  } else {
    gmtime_r(&seconds, &fields);
  }
  Fill(fields, nanoseconds, time);
}

}  // namespace

// Keeps the low 32 bits, so the count wraps to 0 after about 49.7 days; unsigned differences stay
// right across one wrap.
DWORD GetTickCount() { return static_cast<DWORD>(GetTickCount64()); }

// CLOCK_BOOTTIME includes time spent suspended and does not jump when the wall clock is set.
ULONGLONG GetTickCount64() { return MillisecondsOf(CLOCK_BOOTTIME); }

void GetLocalTime(LPSYSTEMTIME time) { GetTime(true, time); }

void GetSystemTime(LPSYSTEMTIME time) { GetTime(false, time); }

void GetSystemTimeAsFileTime(LPFILETIME time) {
  time_t seconds;
  long nanoseconds;
  SplitMs(win32::WallClockMs(), &seconds, &nanoseconds);
  *time = win32::FileTimeFromUnixTime(seconds, nanoseconds);
}

BOOL FileTimeToSystemTime(const FILETIME *fileTime, LPSYSTEMTIME systemTime) {
  const int64_t value = ToInt(*fileTime);
  if (value < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const int64_t sinceEpoch = value - kUnixEpochInFileTime;
  int64_t seconds = sinceEpoch / kFileTimePerSecond;
  int64_t rest = sinceEpoch % kFileTimePerSecond;
  // One interval before 1970 gives 0 s and -1, corrected to -1 s and 9999999, which is
  // 23:59:59.999 on 1969-12-31.
  if (rest < 0) {
    rest += kFileTimePerSecond;
    --seconds;
  }
  const time_t unixTime = static_cast<time_t>(seconds);
  tm fields;
  if (gmtime_r(&unixTime, &fields) == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Fill(fields, static_cast<long>(rest * 100), systemTime);
  return TRUE;
}

BOOL SystemTimeToFileTime(const SYSTEMTIME *systemTime, LPFILETIME fileTime) {
  static const int kDaysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const SYSTEMTIME &t = *systemTime;
  const bool leap = (t.wYear % 4 == 0 && t.wYear % 100 != 0) || t.wYear % 400 == 0;
  // The month is checked before it indexes the table, so the order of these tests matters. The
  // year limits keep the result from 1601 on and inside a signed 64-bit FILETIME. wDayOfWeek is
  // not looked at.
  if (t.wYear < 1601 || t.wYear > 30827 || t.wMonth < 1 || t.wMonth > 12 || t.wDay < 1 ||
      t.wDay > kDaysInMonth[t.wMonth - 1] + (t.wMonth == 2 && leap ? 1 : 0) || t.wHour > 23 || t.wMinute > 59 ||
      t.wSecond > 59 || t.wMilliseconds > 999) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The fields are taken as UTC by timegm, so the local time zone plays no part.
  tm fields{};
  fields.tm_year = t.wYear - 1900;
  fields.tm_mon = t.wMonth - 1;
  fields.tm_mday = t.wDay;
  fields.tm_hour = t.wHour;
  fields.tm_min = t.wMinute;
  fields.tm_sec = t.wSecond;
  *fileTime = win32::FileTimeFromUnixTime(timegm(&fields), static_cast<long>(t.wMilliseconds) * 1000000);
  return TRUE;
}

LONG CompareFileTime(const FILETIME *first, const FILETIME *second) {
  // Compared as unsigned, so values with the top bit set sort last rather than first.
  const uint64_t a = static_cast<uint64_t>(ToInt(*first));
  const uint64_t b = static_cast<uint64_t>(ToInt(*second));
  return a < b ? -1 : (a > b ? 1 : 0);
}

namespace win32 {

// An empty function brings back the system clock.
void SetWallClock(std::function<int64_t()> unixTimeMs) {
  std::lock_guard<std::mutex> lock(g_wallClockLock);
  g_wallClock = std::move(unixTimeMs);
}

int64_t WallClockMs() {
  std::function<int64_t()> clock;
  {
    // Only the copy is made under the lock; the clock runs after its release, so it may call
    // SetWallClock itself without deadlock.
    std::lock_guard<std::mutex> lock(g_wallClockLock);
    clock = g_wallClock;
  }
  if (clock) return clock();
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

FILETIME FileTimeFromUnixTime(time_t seconds, long nanoseconds) {
  // One second and 500 ns become 10000000 + 5 intervals past the 1970 offset; anything under 100
  // ns is dropped.
  return FromInt(static_cast<int64_t>(seconds) * kFileTimePerSecond + nanoseconds / 100 + kUnixEpochInFileTime);
}

time_t UnixTimeFromFileTime(const FILETIME &fileTime) {
  const int64_t sinceEpoch = ToInt(fileTime) - kUnixEpochInFileTime;
  int64_t seconds = sinceEpoch / kFileTimePerSecond;
  // Rounds down, not toward zero: half a second before 1970 is -1, not 0.
  if (sinceEpoch % kFileTimePerSecond < 0) --seconds;
  return static_cast<time_t>(seconds);
}

}  // namespace win32
