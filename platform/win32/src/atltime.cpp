/*
 * Holds a moment as seconds since 1970 and converts it to and from local calendar fields through
 * the C library.
 */
#include "atltime.h"

#include <cwchar>

#include "win32/systemtime.h"

namespace {
// ATL's Format gives up beyond this many characters, as do we.
constexpr size_t kMaxFormatted = 256;
}  // namespace

CTime::CTime(int year, int month, int day, int hour, int minute, int second, int dst) {
  std::tm fields{};
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  fields.tm_sec = second;
  fields.tm_isdst = dst;
  // mktime carries fields that are out of range, so month 13 becomes January of the next year.
  m_time = static_cast<int64_t>(std::mktime(&fields));
}

CTime CTime::GetCurrentTime() {
  int64_t ms = win32::WallClockMs();
  // Rounds down on both sides of 1970: -1 ms gives second -1, where plain division would give 0.
  return CTime(ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000));
}

std::tm CTime::LocalFields() const {
  std::tm fields{};
  const std::time_t t = static_cast<std::time_t>(m_time);
  localtime_r(&t, &fields);
  return fields;
}

std::wstring CTime::Format(const wchar_t *format) const {
  const std::tm fields = LocalFields();
  wchar_t text[kMaxFormatted];
  // wcsftime returns 0 when the text does not fit, which makes the result empty.
  size_t n = std::wcsftime(text, kMaxFormatted, format, &fields);
  return std::wstring(text, n);
}

std::string CTime::Format(const char *format) const {
  const std::tm fields = LocalFields();
  char text[kMaxFormatted];
  size_t n = std::strftime(text, kMaxFormatted, format, &fields);
  return std::string(text, n);
}
