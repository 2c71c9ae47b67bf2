// The simulated market on its own: catalogue, keys, and the bars it makes.
#include "Market.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using simbroker::Bar;
using simbroker::Market;
using simbroker::Period;
using simbroker::PeriodUnit;

constexpr time_t kListed = 1781000000;  // a Tuesday in June 2026
constexpr time_t kNow = kListed + 5 * 86400;

TEST(SimMarketTest, CatalogueHasMainContractsNightSessionsAndChineseNames) {
  const Market market(1, kListed);
  EXPECT_GE(market.Contracts().size(), 10u);
  std::set<std::string> exchanges;
  bool night = false;
  for (const auto &c : market.Commodities()) {
    exchanges.insert(c.exchangeNo);
    for (const auto &s : c.sessions) night = night || s.start >= 21 * 60;
    EXPECT_GT(c.tickSize, 0);
    EXPECT_NE(c.name.find_first_of("\xe4\xe5\xe6\xe7\xe8\xe9"), std::string::npos) << c.no;  // CJK in UTF-8
  }
  EXPECT_GE(exchanges.size(), 3u);
  EXPECT_TRUE(night);
  for (const auto &m : market.Commodities()) {
    int mains = 0;
    for (const auto &c : market.Contracts()) mains += &market.CommodityOf(c) == &m && c.main ? 1 : 0;
    EXPECT_EQ(mains, 1) << m.no;
  }
}

TEST(SimMarketTest, KeysFindContractsAndFourZerosFindTheMainOne) {
  const Market market(1, kListed);
  const auto &cu = market.Contracts()[0];
  EXPECT_EQ(market.Find(market.KeyOf(cu)), &cu);
  const auto *main = market.Find("SHFE,F,cu,0000");
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(main->main);
  for (const char *bad : {"", "SHFE,F,cu", "SHFE,F,cu,9999", "SHFE,FF,cu,0000", "DCE,F,cu,0000", ",,,"}) {
    EXPECT_EQ(market.Find(bad), nullptr) << bad;
  }
}

TEST(SimMarketTest, TheSameSeedGivesTheSamePricesAndAnotherSeedOthers) {
  const Market a(7, kListed), b(7, kListed), c(8, kListed);
  int differ = 0;
  for (time_t t = kNow; t < kNow + 3600; t += 60) {
    EXPECT_EQ(a.PriceAt(a.Contracts()[0], t), b.PriceAt(b.Contracts()[0], t));
    differ += a.PriceAt(a.Contracts()[0], t) != c.PriceAt(c.Contracts()[0], t) ? 1 : 0;
  }
  EXPECT_GT(differ, 0);
}

TEST(SimMarketTest, BarsOfEveryPeriodAreOrderedOnTheTickGridAndConsistent) {
  const Market market(3, kListed);
  const Period periods[] = {{PeriodUnit::kMinute, 1}, {PeriodUnit::kMinute, 3},  {PeriodUnit::kMinute, 60},
                            {PeriodUnit::kMinute, 1440}, {PeriodUnit::kDay, 1}, {PeriodUnit::kDay, 5},
                            {PeriodUnit::kWeek, 1},    {PeriodUnit::kMonth, 1}, {PeriodUnit::kYear, 1}};
  for (const auto &contract : {market.Contracts()[0], market.Contracts().back()}) {
    const double tick = market.CommodityOf(contract).tickSize;
    for (const Period &p : periods) {
      SCOPED_TRACE(std::to_string(static_cast<int>(p.unit)) + "x" + std::to_string(p.count));
      const std::vector<Bar> bars = market.Bars(contract, p, 0, kNow, 50);
      ASSERT_FALSE(bars.empty());
      EXPECT_LE(bars.size(), 50u);
      for (size_t i = 0; i < bars.size(); ++i) {
        const Bar &b = bars[i];
        if (i > 0) {
          EXPECT_LT(bars[i - 1].start, b.start);
        }
        EXPECT_LE(b.start, kNow);
        EXPECT_LE(b.low, std::min(b.open, b.close));
        EXPECT_GE(b.high, std::max(b.open, b.close));
        EXPECT_NEAR(b.close / tick, std::round(b.close / tick), 1e-6);
        EXPECT_GT(b.volume, 0);
      }
      // Paging back: the bars before the oldest one continue the series.
      const std::vector<Bar> older = market.Bars(contract, p, bars.front().start, kNow, 10);
      if (!older.empty()) {
        EXPECT_LT(older.back().start, bars.front().start);
      }
    }
  }
}

TEST(SimMarketTest, KTypeAndCustomPeriodCodes) {
  Period p;
  ASSERT_TRUE(simbroker::PeriodOfKType(6, &p));
  EXPECT_EQ(p.unit, PeriodUnit::kDay);
  ASSERT_TRUE(simbroker::PeriodOfKType(7, &p));
  EXPECT_EQ(p.count, 3);
  EXPECT_FALSE(simbroker::PeriodOfKType(8, &p));
  EXPECT_FALSE(simbroker::PeriodOfKType(-1, &p));
  ASSERT_TRUE(simbroker::PeriodOfCustom(2, 2, &p));
  EXPECT_EQ(p.count, 120);
  ASSERT_TRUE(simbroker::PeriodOfCustom(1, 4, &p));
  EXPECT_EQ(p.unit, PeriodUnit::kWeek);
  EXPECT_FALSE(simbroker::PeriodOfCustom(0, 1, &p));
  EXPECT_FALSE(simbroker::PeriodOfCustom(5, 7, &p));
}

}  // namespace

namespace {

// Local time on a day of March 2026 (the 6th is a Friday).
time_t At(int day, int hour, int minute) {
  tm t{};
  t.tm_year = 2026 - 1900;
  t.tm_mon = 2;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_isdst = -1;
  return mktime(&t);
}

TEST(SimMarketTest, TradingDayEndsAtTheDaySessionsCloseOfATradingDay) {
  struct Case {
    const char *name;
    time_t t;
    time_t end;
  } cases[] = {
      {"before the day session", At(6, 8, 55), At(6, 15, 0)},
      {"a second before the close", At(6, 15, 0) - 1, At(6, 15, 0)},
      {"at the close", At(6, 15, 0), At(9, 15, 0)},
      {"Friday's night session", At(6, 21, 30), At(9, 15, 0)},
      {"the weekend", At(7, 10, 0), At(9, 15, 0)},
      {"Monday's small hours", At(9, 1, 0), At(9, 15, 0)},
      {"Tuesday's night session", At(10, 22, 0), At(11, 15, 0)},
      {"month end", At(31, 16, 0), At(32, 15, 0)},  // 1 April
  };
  for (const Case &c : cases) EXPECT_EQ(simbroker::TradingDayEnd(c.t), c.end) << c.name;
}

}  // namespace
