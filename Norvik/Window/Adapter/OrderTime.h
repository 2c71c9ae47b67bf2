// The order-time comparison every record list sorts by, and the main
// window's order and fill sorts too.
//
// An order's time travels as "year-month-day hour:minute:second", a
// conditional order's with ".milliseconds" after it; the milliseconds take
// no part in the order. A number the text does not supply counts as 0. The
// fields are a local calendar time (daylight saving left to the system),
// compared to whole seconds.
#pragma once

#include "soui/SString.h"
#include "soui/controls/SAdapterBase.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

// The key of a time text that does not read as a valid date and time (empty,
// a year before 1900, a month outside 1..12, a day outside 1..31, an hour,
// minute or second out of range): older than every valid time, so such rows
// sort last newest first and first oldest first.
constexpr int64_t kInvalidOrderTime = std::numeric_limits<int64_t>::min();

// Seconds since 1970-01-01 UTC of `text`, or kInvalidOrderTime.
int64_t OrderTimeKey(const SOUI::SStringW &text);

// The keys of the many texts of one reply or list fill, each equal to
// OrderTimeKey's: a day's start is converted once, when the day is first
// met, and a time of that day is its start plus the time of day, unless the
// day holds a clock change. Use one reader for one batch of rows and drop
// it: a later change of the process's time zone is seen by the next reader.
class OrderTimeKeyReader {
 public:
  int64_t Key(const SOUI::SStringW &text);

 private:
  int m_year = 0, m_month = 0, m_day = 0;  // the day met last (year 0: none yet)
  int64_t m_dayStart = 0;
  bool m_plainDay = false;  // the day is 86,400 seconds long
};

// A record with its time read once, when it was stored.
template <class Row>
struct TimedRow {
  Row row;
  int64_t time = kInvalidOrderTime;
};

// Sorts by time, newest first or oldest first; rows of the same second keep
// no defined order.
template <class Row>
void SortByOrderTime(std::vector<TimedRow<Row>> &rows, bool newestFirst) {
  if (newestFirst) {
    std::sort(rows.begin(), rows.end(), [](const TimedRow<Row> &a, const TimedRow<Row> &b) { return a.time > b.time; });
  } else {
    std::sort(rows.begin(), rows.end(), [](const TimedRow<Row> &a, const TimedRow<Row> &b) { return a.time < b.time; });
  }
}

// `rows` newest first by the time text `time(row)`, each with its time, read
// once; rows of the same second keep no defined order. The keys are sorted,
// not the rows, so that each row is moved once.
template <class Row, class Time>
std::vector<TimedRow<Row>> TimedNewestFirst(std::vector<Row> rows, Time time) {
  std::vector<TimedRow<size_t>> order;
  order.reserve(rows.size());
  OrderTimeKeyReader keys;
  for (size_t i = 0; i < rows.size(); ++i) order.push_back({i, keys.Key(time(rows[i]))});
  SortByOrderTime(order, /*newestFirst=*/true);
  std::vector<TimedRow<Row>> sorted;
  sorted.reserve(rows.size());
  for (const TimedRow<size_t> &key : order) sorted.push_back({std::move(rows[key.row]), key.time});
  return sorted;
}

// Reorders `rows` newest first as TimedNewestFirst does, dropping the times.
template <class Row, class Time>
void SortRowsNewestFirst(std::vector<Row> &rows, Time time) {
  std::vector<TimedRow<Row>> sorted = TimedNewestFirst(std::move(rows), time);
  rows.clear();
  for (TimedRow<Row> &timed : sorted) rows.push_back(std::move(timed.row));
}

// Adds `added` and leaves the rows newest first. Rows that already are
// newest first (the usual case: pushes into a sorted list) take the new row
// at its place without a whole sort; the result is the same.
template <class Row>
void InsertNewestFirst(std::vector<TimedRow<Row>> &rows, TimedRow<Row> added) {
  const auto newer = [](const TimedRow<Row> &a, const TimedRow<Row> &b) { return a.time > b.time; };
  if (std::is_sorted(rows.begin(), rows.end(), newer)) {
    rows.insert(std::upper_bound(rows.begin(), rows.end(), added, newer), std::move(added));
    return;
  }
  rows.push_back(std::move(added));
  SortByOrderTime(rows, true);
}

// A click on header `clicked` of a list whose time column is `timeColumn`:
// the time column's flag steps 0 -> 1, 1 -> 2, 2 -> 1 (1 newest first, 2
// oldest first), every other flag is cleared and the rows are sorted. A
// click on another header changes nothing.
template <class Row>
void SortByTimeHeader(std::vector<TimedRow<Row>> &rows, int timeColumn, int clicked, SOUI::SHDSORTFLAG *flags,
                      int count) {
  if (clicked != timeColumn || timeColumn >= count) return;
  SOUI::SHDSORTFLAG flag = flags[timeColumn];
  if (flag == SOUI::ST_NULL || flag == SOUI::ST_DOWN) {
    flag = SOUI::ST_UP;
  } else if (flag == SOUI::ST_UP) {
    flag = SOUI::ST_DOWN;
  }
  for (int i = 0; i < count; ++i) flags[i] = SOUI::ST_NULL;
  flags[timeColumn] = flag;
  if (flag == SOUI::ST_UP) SortByOrderTime(rows, true);
  if (flag == SOUI::ST_DOWN) SortByOrderTime(rows, false);
}
