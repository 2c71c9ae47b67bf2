// The order-time key: both written forms, whole seconds, and texts that do
// not read as a date and time, which sort as older than every valid one.
#include "Window/Adapter/OrderTime.h"

#include <atltime.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cwchar>
#include <ctime>
#include <string>
#include <vector>

namespace {

TEST(OrderTimeTest, ReadsBothFormsToTheSecond) {
  const int64_t key = OrderTimeKey(L"2026-12-16 09:30:05");
  ASSERT_NE(key, kInvalidOrderTime);
  EXPECT_EQ(OrderTimeKey(L"2026-12-16 09:30:06") - key, 1);
  EXPECT_EQ(OrderTimeKey(L"2026-12-16 09:30:05.999"), key);  // milliseconds ignored
  EXPECT_EQ(OrderTimeKey(L"2026-12-16"), OrderTimeKey(L"2026-12-16 00:00:00"));  // missing numbers count 0
}

TEST(OrderTimeTest, InvalidTextsAreOlderThanAnyValidTime) {
  for (const wchar_t *text : {L"", L"2026-13-01 10:00:00", L"1899-12-31 10:00:00", L"abc", L"2026-12-00 10:00:00"}) {
    EXPECT_EQ(OrderTimeKey(text), kInvalidOrderTime) << SOUI::SStringW(text).c_str();
  }
  std::vector<TimedRow<int>> rows = {{1, OrderTimeKey(L"")}, {2, OrderTimeKey(L"2020-01-01 00:00:00")},
                                     {3, OrderTimeKey(L"2026-13-01 00:00:00")}, {4, OrderTimeKey(L"2021-01-01 00:00:00")}};
  SortByOrderTime(rows, true);
  EXPECT_EQ(rows[0].row, 4);
  EXPECT_EQ(rows[1].row, 2);
  SortByOrderTime(rows, false);
  EXPECT_EQ(rows[2].row, 2);
  EXPECT_EQ(rows[3].row, 4);
}

// A row joins a newest-first list at its place; a list in any other order
// (oldest first after a header click, or as a query gave it) is sorted whole.
TEST(OrderTimeTest, InsertingLeavesTheRowsNewestFirstFromAnyOrder) {
  const auto times = [](const std::vector<TimedRow<int>> &rows) {
    std::vector<int> out;
    for (const TimedRow<int> &r : rows) out.push_back(r.row);
    return out;
  };
  std::vector<TimedRow<int>> sorted = {{30, 30}, {20, 20}, {10, 10}};
  InsertNewestFirst(sorted, {25, 25});
  InsertNewestFirst(sorted, {40, 40});
  InsertNewestFirst(sorted, {0, kInvalidOrderTime});
  EXPECT_EQ(times(sorted), (std::vector<int>{40, 30, 25, 20, 10, 0}));

  std::vector<TimedRow<int>> oldestFirst = {{10, 10}, {20, 20}, {30, 30}};
  InsertNewestFirst(oldestFirst, {15, 15});
  EXPECT_EQ(times(oldestFirst), (std::vector<int>{30, 20, 15, 10}));
}

}  // namespace

namespace {

// The key as the C library computes it: swscanf's reading and mktime's
// conversion, text by text. The hand-made reading and the day-by-day
// conversion must give exactly this.
int64_t LibraryKey(const wchar_t *text) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  swscanf(text, L"%d-%d-%d %d:%d:%d", &year, &month, &day, &hour, &minute, &second);
  const bool valid = year >= 1900 && month >= 1 && month <= 12 && day >= 1 && day <= 31 && hour >= 0 &&
                     hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 60;
  if (!valid) return kInvalidOrderTime;
  return CTime(year, month, day, hour, minute, second).GetTime();
}

// Sets TZ for the test and puts the process's zone back afterwards.
class TimeZoneScope {
 public:
  explicit TimeZoneScope(const char *zone) {
    const char *old = getenv("TZ");
    m_hadZone = old != nullptr;
    if (m_hadZone) m_old = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~TimeZoneScope() {
    if (m_hadZone) {
      setenv("TZ", m_old.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  bool m_hadZone = false;
  std::string m_old;
};

// China; none; a half-hour offset; daylight saving changed at 2:00 (New
// York's rules of 2026: 8 March and 1 November), and at 0:01 (a clock change
// just after midnight).
const char *const kZones[] = {"CST-8", "UTC0", "<+0530>-5:30", "EST5EDT,M3.2.0,M11.1.0",
                              "NST3:30NDT,M3.2.0/0:01,M11.1.0/0:01"};

// Texts of every shape the reading meets: the two written forms, missing and
// surplus parts, signs, blanks, other digits and separators, numbers out of
// range or beyond int and long, and the days of the clock changes.
const wchar_t *const kTexts[] = {
    L"2026-12-16 09:30:05", L"2026-12-16 09:30:05.123", L"2026-12-16 9:3:5", L"2026-12-16", L"2026-12-16 ",
    L"2026-12-16 9", L"2026-12-16 9:30", L"2026-12-16 9:30:", L"2026-12-16T09:30:05", L" 2026-12-16 09:30:05",
    L"2026-12-16\t\t09:30:05", L"2026-12-1609:30:05", L"2026- 12- 16  09: 30: 05", L"2026 -12-16", L"2026-12-16 09 :30:05",
    L"+2026-+12-+16 +9:+30:+5", L"-2026-12-16 09:30:05", L"2026--12-16", L"2026-12-16 -0:00:00", L"2026-12-16 09:30:-1",
    L"00002026-0012-016 009:030:005", L"2026-12-16\u300009:30:05", L"\uff12\uff10\uff12\uff16-12-16",
    L"\u0662\u0660\u0662\u0666-12-16", L"0x7EA-12-16", L"2026/12/16 09:30:05", L"", L"-", L"+", L"2026", L"2026-",
    L"x2026-12-16", L"1900-01-01 00:00:00", L"1899-12-31 23:59:59", L"2026-02-31 10:00:00", L"2024-02-29 10:00:00",
    L"2026-12-31 23:59:60", L"2026-12-16 24:00:00", L"2026-12-16 09:60:00", L"2026-12-16 09:59:61",
    L"2026-12-32 00:00:00", L"2026-00-16 00:00:00", L"4294969196-01-01 00:00:00", L"2147483647-12-31 23:59:59",
    L"99999999999999999999999-01-01", L"-99999999999999999999999-01-01", L"2026-4294967308-16",
    L"2026-03-08 00:00:00", L"2026-03-08 01:59:59", L"2026-03-08 02:00:00", L"2026-03-08 02:30:00",
    L"2026-03-08 03:00:00", L"2026-03-08 23:59:60", L"2026-03-07 23:59:60", L"2026-03-08 00:00:30",
    L"2026-03-08 00:01:00", L"2026-11-01 00:30:00", L"2026-11-01 02:30:00", L"2026-11-01 23:59:59",
    L"2026-11-02 00:00:00", L"1970-01-01 00:00:00", L"1969-12-31 23:59:59",
};

TEST(OrderTimeTest, KeysEqualTheLibrarysReadingInEveryZone) {
  for (const char *zone : kZones) {
    TimeZoneScope scope(zone);
    OrderTimeKeyReader forwards;
    for (const wchar_t *text : kTexts) {
      const int64_t expected = LibraryKey(text);
      EXPECT_EQ(OrderTimeKey(text), expected) << zone << " " << SOUI::SStringW(text).c_str();
      EXPECT_EQ(forwards.Key(text), expected) << zone << " " << SOUI::SStringW(text).c_str();
    }
    OrderTimeKeyReader backwards;
    for (size_t i = std::size(kTexts); i-- > 0;)
      EXPECT_EQ(backwards.Key(kTexts[i]), LibraryKey(kTexts[i])) << zone << " " << SOUI::SStringW(kTexts[i]).c_str();
  }
}

// Every 7 minutes and 3 seconds of the days around both clock changes, one
// day met again after others: one reader for all.
TEST(OrderTimeTest, AReaderFollowsEveryTimeAcrossClockChanges) {
  TimeZoneScope scope("EST5EDT,M3.2.0,M11.1.0");
  OrderTimeKeyReader keys;
  for (const wchar_t *day : {L"2026-03-07", L"2026-03-08", L"2026-03-09", L"2026-10-31", L"2026-11-01", L"2026-11-02",
                             L"2026-03-08"}) {
    for (int seconds = 0; seconds < 24 * 3600; seconds += 7 * 60 + 3) {
      // The repeated hour of 1 November reads either way; the library's
      // choice there depends on its earlier calls, so it is left out.
      if (std::wstring(day) == L"2026-11-01" && seconds / 3600 == 1) continue;
      wchar_t text[40];
      swprintf(text, std::size(text), L"%ls %02d:%02d:%02d", day, seconds / 3600, seconds / 60 % 60, seconds % 60);
      ASSERT_EQ(keys.Key(text), LibraryKey(text)) << SOUI::SStringW(text).c_str();
    }
  }
}

}  // namespace
