// The chart history without a window: which request each K-line period
// asks with, the contract key, and the reading of the replies' rows.
#include "Utils/MarketInfo.h"
#include "Window/ChartHistory.h"

#include "support/fixed_time_zone.h"
#include "support/reply_document.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace {

using nlohmann::json;

// One row of the two tables below: the period and count passed in, then the request id, type and
// flag expected back. Where requestId is 0 the planner must return false, and the loop moves on
// before it reads the plan, so the zeros for type and flag in such a row are never compared.
struct PlanCase {
  int period;
  int count;
  int requestId;  // 0: nothing is sent
  int type;
  int flag;
};

// For period 9 the count decides the request. Count 5 gives the ordinary request 30 with a period
// code as type (1), while count 7 gives the custom request 32 with the count itself as type and
// flag 1. So type 7 can mean two things: {9, 3} and {9, 7} both yield it, and only the request id
// and flag tell them apart.
TEST(ChartHistoryPlanTest, FirstPageAsksByPeriodAndCount) {
  const PlanCase cases[] = {
      // N minutes: the ordinary counts become the ordinary periods.
      {9, 1, 30, 0, 0},
      {9, 3, 30, 7, 0},
      {9, 5, 30, 1, 0},
      {9, 10, 30, 2, 0},
      {9, 15, 30, 3, 0},
      {9, 30, 30, 4, 0},
      {9, 60, 30, 5, 0},
      {9, 7, 32, 7, 1},
      {8, 120, 32, 2, 2},
      {8, 0, 32, 2, 2},  // 120 minutes: always two hours
      {13, 1, 30, 6, 0},
      {13, 4, 32, 4, 3},  // N days
      {10, 1, 32, 1, 4},
      {11, 1, 32, 1, 5},
      {12, 1, 32, 1, 6},
      {10, 7, 32, 7, 4},  // the week asks with the count it
                          // is given
      {0, 7, 30, 0, 0},
      {3, 0, 30, 3, 0},
      {6, 0, 30, 6, 0},
      {7, 3, 30, 7, 0},
      {-1, 1, 0, 0, 0},
      {14, 1, 0, 0, 0},
  };
  for (const PlanCase &c : cases) {
    // A new plan for each row, so values left by the previous row cannot satisfy this one.
    KlineRequestPlan plan;
    const bool sent = PlanFirstPage(c.period, c.count, &plan);
    EXPECT_EQ(sent, c.requestId != 0) << c.period << " N " << c.count;
    if (!sent) continue;
    EXPECT_EQ(plan.requestId, c.requestId) << c.period << " N " << c.count;
    EXPECT_EQ(plan.type, c.type) << c.period << " N " << c.count;
    EXPECT_EQ(plan.flag, c.flag) << c.period << " N " << c.count;
  }
}

// Here periods 9 to 13 put the count itself in type, even where the first page used a code: {9, 5}
// asks 33 with type 5 and flag 1, against 30 with type 1 on the first page. Likewise {13, 1} asks
// 33 with flag 3 instead of 30 with type 6.
TEST(ChartHistoryPlanTest, OlderBarsKeepTheCustomRequestOfTheWindowsPeriod) {
  const PlanCase cases[] =
      {
          {0, 0, 31, 0, 0},  {5, 0, 31, 5, 0},  {7, 3, 31, 7, 0},   {6, 0, 31, 6, 0},
          {9, 5, 33, 5, 1},  // an ordinary count still asks the custom way
          {9, 7, 33, 7, 1},  {13, 1, 33, 1, 3}, {13, 4, 33, 4, 3},  {10, 1, 33, 1, 4},
          {11, 1, 33, 1, 5}, {12, 1, 33, 1, 6}, {8, 120, 33, 2, 2}, {14, 0, 0, 0, 0},
      };
  for (const PlanCase &c : cases) {
    KlineRequestPlan plan;
    const bool sent = PlanOlderBars(c.period, c.count, &plan);
    EXPECT_EQ(sent, c.requestId != 0) << c.period;
    if (!sent) continue;
    EXPECT_EQ(plan.requestId, c.requestId) << c.period;
    EXPECT_EQ(plan.type, c.type) << c.period;
    EXPECT_EQ(plan.flag, c.flag) << c.period;
  }
}

// The key joins exchange, commodity type, commodity and contract number with commas. Setting
// m_isMain changes the last part alone, and the contract number 2501 no longer appears.
TEST(ChartHistoryPlanTest, KeyNamesTheMainContractWithFourZeros) {
  CContractInfo contract;
  contract.m_commodity.m_exchange.m_exchangeNo = L"SHFE";
  contract.m_commodity.m_commodityType = 'F';
  contract.m_commodity.m_commodityNo = L"cu";
  contract.m_contractNo = L"2501";
  EXPECT_EQ(ContractKey(contract), SOUI::SStringW(L"SHFE,F,cu,2501"));
  contract.m_isMain = true;
  EXPECT_EQ(ContractKey(contract), SOUI::SStringW(L"SHFE,F,cu,0000"));
}

// The rows are read in a fixed zone (China, no daylight saving).
class ChartHistoryRowsTest : public testing::Test {
 protected:
  // Seconds since 1970 of a time in the zone.
  static int64_t At(int year, int month, int day, int hour, int minute) {
    // CTime takes its parts as local time, so the result depends on the zone in force at the call.
    return CTime(year, month, day, hour, minute, 0).GetTime();
  }

  // In this POSIX notation the sign is reversed: CST-8 is eight hours ahead of UTC.
  FixedTimeZone m_zone{"CST-8"};
};

// Two of the six elements survive. In this zone the 1969 row falls before the epoch, at -28860
// seconds; 30 February and hour 25 do not exist; and 17 is not an object. The last row of the
// reply becomes bars[0].
TEST_F(ChartHistoryRowsTest, KlineRowsAreReadLastFirstAndUnreadableRowsSkipped) {
  const json data = json::parse(R"([
    {"date":"2026-12-16","time":"09:00:00","open":"1.5","high":"2","low":"1","close":"1.75","volume":"12","amount":"30000000000"},
    {"date":"1969-12-31","time":"23:59:00","open":"1","high":"1","low":"1","close":"1","volume":"1","amount":"1"},
    {"date":"2026-02-30","time":"09:00:00","close":"1"},
    {"date":"2026-12-16","time":"25:00:00","close":"1"},
    17,
    {"date":"2026-12-16","time":"09:01:00","close":"1.8","volume":"-30000000000"}
  ])");
  const std::vector<CKlineBar> bars = ReadKlineBars(ReplyDocument(data));
  ASSERT_EQ(bars.size(), 2u);
  EXPECT_EQ(bars[0].time.GetTime(), At(2026, 12, 16, 9, 1));
  EXPECT_EQ(bars[0].close, 1.8);
  EXPECT_EQ(bars[0].open, 0);  // a missing value reads 0
  // -30000000000 does not fit in 32 bits and is held at the lowest value instead of wrapping
  // round; the amount below is held at the highest in the same way.
  EXPECT_EQ(bars[0].volume, INT32_MIN);
  EXPECT_EQ(bars[1].time.GetTime(), At(2026, 12, 16, 9, 0));
  EXPECT_EQ(bars[1].open, 1.5);
  EXPECT_EQ(bars[1].high, 2);
  EXPECT_EQ(bars[1].low, 1);
  EXPECT_EQ(bars[1].close, 1.75);
  EXPECT_EQ(bars[1].volume, 12);
  EXPECT_EQ(bars[1].amount, 2147483647);

  // Data that is an object or null, not an array, gives no bars.
  EXPECT_TRUE(ReadKlineBars(ReplyDocument(json::object())).empty());
  EXPECT_TRUE(ReadKlineBars(ReplyDocument(json())).empty());
}

TEST_F(ChartHistoryRowsTest, ADaylightSavingChangeIsTakenIntoAccount) {
  // Replaces the fixture's zone, and must come before the rows are read and the expected times are
  // built, since both use the local zone. Under these rules clocks change on the last Sundays of
  // March and October, which in 2026 are the 29th and the 25th.
  FixedTimeZone::Set("CET-1CEST,M3.5.0,M10.5.0/3");
  const json data = json::parse(R"([
    {"date":"2026-03-28","time":"23:00:00","close":"1"},
    {"date":"2026-03-29","time":"01:00:00","close":"1"},
    {"date":"2026-03-29","time":"04:00:00","close":"1"},
    {"date":"2026-10-25","time":"04:00:00","close":"1"}
  ])");
  const std::vector<CKlineBar> bars = ReadKlineBars(ReplyDocument(data));
  ASSERT_EQ(bars.size(), 4u);
  EXPECT_EQ(bars[0].time.GetTime(), CTime(2026, 10, 25, 4, 0, 0).GetTime());
  EXPECT_EQ(bars[1].time.GetTime(), CTime(2026, 3, 29, 4, 0, 0).GetTime());
  // From 01:00 to 04:00 the clock shows three hours, but 02:00 jumps to 03:00, so two have passed.
  // The next check, 23:00 to 01:00, spans no change and is a plain two hours.
  EXPECT_EQ(bars[1].time.GetTime() - bars[2].time.GetTime(), 2 * 3600);  // the clock went forward an hour
  EXPECT_EQ(bars[2].time.GetTime() - bars[3].time.GetTime(), 2 * 3600);
}

TEST_F(ChartHistoryRowsTest, TimeSharingKeepsTheLaterRowOfATimeAndReadsAMissingCloseAsZero) {
  const json data = json::parse(R"([
    {"date":"2026-12-16","time":"09:00:00","close":"100","volume":"3.5","amount":"1"},
    {"date":"2026-12-16","time":"09:00:00","close":"101","volume":"4"},
    {"date":"2026-12-16","time":"09:01:00","volume":"2"},
    {"date":"2026-12-16","time":"09:02:00","close":5},
    "row",
    {"date":"bad","time":"09:03:00","close":"1"}
  ])");
  const CFsPointSet points = ReadTimeSharePoints(ReplyDocument(data));
  // Six elements leave three points: the two 09:00 rows share one, and the bare string and the row
  // with the bad date are skipped.
  ASSERT_EQ(points.size(), 3u);
  // The set runs in time order, so the steps below visit 09:00, 09:01 and 09:02.
  auto point = points.begin();
  EXPECT_EQ(point->time.GetTime(), At(2026, 12, 16, 9, 0));
  EXPECT_EQ(point->price, 101);
  EXPECT_EQ(point->volume, 4);
  ++point;
  EXPECT_EQ(point->price, 0);
  EXPECT_EQ(point->volume, 2);
  ++point;
  EXPECT_EQ(point->price, 0);  // a value that is no text reads empty
}

}  // namespace
