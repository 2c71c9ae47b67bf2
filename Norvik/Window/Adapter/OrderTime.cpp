#include "Window/Adapter/OrderTime.h"

#include <atltime.h>

#include <cwchar>

int64_t OrderTimeKey(const SOUI::SStringW &text) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  swscanf(text.c_str(), L"%d-%d-%d %d:%d:%d", &year, &month, &day, &hour, &minute, &second);
  const bool valid = year >= 1900 && month >= 1 && month <= 12 && day >= 1 && day <= 31 && hour >= 0 &&
                     hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 60;
  if (!valid) return kInvalidOrderTime;
  return CTime(year, month, day, hour, minute, second).GetTime();
}
