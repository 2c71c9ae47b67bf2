// The ATL calendar-time values: CTime (a point in time) and CTimeSpan (a
// distance between two).
//
// A CTime is a signed 64-bit count of seconds since 1970-01-01 00:00:00 UTC.
// It is built from and broken down into local calendar fields with the C
// library (mktime with the daylight-saving flag -1, localtime_r), so the
// process's time zone (TZ) decides the fields. Out-of-range fields are
// normalised by that conversion: 24:00 becomes 00:00 of the next day, day 0
// the last day of the previous month. All members may be used from any
// thread.
#pragma once

#include <compare>
#include <cstdint>
#include <ctime>
#include <string>

class CTimeSpan {
public:
  CTimeSpan() = default;
  explicit CTimeSpan(int64_t seconds) : m_span(seconds) {}
  CTimeSpan(int64_t days, int hours, int minutes, int seconds)
      : m_span(((days * 24 + hours) * 60 + minutes) * 60 + seconds) {}

  int64_t GetTimeSpan() const { return m_span; }
  int64_t GetTotalSeconds() const { return m_span; }
  // Whole minutes, truncated toward zero.
  int64_t GetTotalMinutes() const { return m_span / 60; }

  auto operator<=>(const CTimeSpan &) const = default;

private:
  int64_t m_span = 0;
};

class CTime {
public:
  CTime() = default;
  explicit CTime(int64_t time) : m_time(time) {}
  // Local calendar fields; dst -1 lets the C library decide daylight saving.
  CTime(int year, int month, int day, int hour, int minute, int second, int dst = -1);

  // The wall clock's time (see win32::SetWallClock), whole seconds.
  static CTime GetCurrentTime();

  int64_t GetTime() const { return m_time; }

  int GetYear() const { return LocalFields().tm_year + 1900; }
  int GetMonth() const { return LocalFields().tm_mon + 1; }
  int GetDay() const { return LocalFields().tm_mday; }
  int GetHour() const { return LocalFields().tm_hour; }
  int GetMinute() const { return LocalFields().tm_min; }
  int GetSecond() const { return LocalFields().tm_sec; }
  // 1 = Sunday, 2 = Monday, ... 7 = Saturday.
  int GetDayOfWeek() const { return LocalFields().tm_wday + 1; }

  // The local time written with strftime's conversions ("%Y-%m-%d %H:%M:%S");
  // empty when the text would exceed 255 characters.
  std::wstring Format(const wchar_t *format) const;
  std::string Format(const char *format) const;

  CTime operator+(CTimeSpan span) const { return CTime(m_time + span.GetTimeSpan()); }
  CTime operator-(CTimeSpan span) const { return CTime(m_time - span.GetTimeSpan()); }
  CTimeSpan operator-(CTime other) const { return CTimeSpan(m_time - other.m_time); }
  CTime &operator+=(CTimeSpan span) { m_time += span.GetTimeSpan(); return *this; }
  CTime &operator-=(CTimeSpan span) { m_time -= span.GetTimeSpan(); return *this; }

  auto operator<=>(const CTime &) const = default;

private:
  std::tm LocalFields() const;

  int64_t m_time = 0;
};
