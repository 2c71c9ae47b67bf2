/*
 * Converts between local calendar fields and a stored time through the C library; mktime
 * normalises fields out of range, so January 32 becomes February 1.
 */
#include "chart/atltime.h"

CTime::CTime(int year, int month, int day, int hour, int minute, int second, int dst) {
  std::tm fields{};
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  fields.tm_sec = second;
  fields.tm_isdst = dst;
  m_time = static_cast<int64_t>(std::mktime(&fields));
}

std::tm CTime::LocalFields() const {
  std::tm fields{};
  const std::time_t t = static_cast<std::time_t>(m_time);
  localtime_r(&t, &fields);
  return fields;
}
