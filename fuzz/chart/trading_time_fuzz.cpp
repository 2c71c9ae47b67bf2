// TRADETIME texts come from the market-data service's contract lists: any
// text, at any moment, must give sessions and bar times without a crash or
// an endless walk.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <win32/codepage_string.h>
#include <windows.h>

#include "chart/TradingTime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const bool zoneSet = [] {
    setenv("TZ", "CST-8", 1);
    tzset();
    return true;
  }();
  (void)zoneSet;
  if (size < 6) return 0;
  // Moment: seconds within a few years of 2020; then a bar step; the rest is the text.
  uint32_t offset = 0;
  std::memcpy(&offset, data, 4);
  const int step = static_cast<int8_t>(data[4]);
  const int breakMinute = data[5];
  data += 6;
  size -= 6;

  const std::wstring text = MultiByteToWide(CP_UTF8, std::string_view(reinterpret_cast<const char *>(data), size));

  CTradingTime sessions;
  sessions.LoadTemplates(text);
  const CTime now(int64_t{1577836800} + offset % (6u * 366 * 86400));
  if (!sessions.BuildDaySessions(now)) return 0;
  std::vector<CTime> closes;
  sessions.GetBarCloseTimes(step, closes);
  CTime start, end;
  sessions.IsInBreak(now + CTimeSpan(0, 0, breakMinute, 0), start, end);
  sessions.GetBarTime(now, step);
  sessions.GetDayRange(start, end);
  return 0;
}
