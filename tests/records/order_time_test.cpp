// The order-time key: both written forms, whole seconds, and texts that do
// not read as a date and time, which sort as older than every valid one.
#include "Window/Adapter/OrderTime.h"

#include <gtest/gtest.h>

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
