// The simulated market on its own: catalogue, keys, and the bars it makes.
#include "BrokerOptions.h"
#include "Market.h"
#include "SimClock.h"
#include "Snapshot.h"

#include <gtest/gtest.h>

#include <algorithm>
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
          EXPECT_LT(bars[i - 1].time, b.time);
        }
        // A day's bar is dated its trading day, which a night session opens
        // the evening before; a bar of minutes under way by its coming end.
        EXPECT_LE(b.time, p.unit == PeriodUnit::kMinute ? kNow + p.count * 60 : simbroker::TradingDate(kNow));
        EXPECT_LE(b.low, std::min(b.open, b.close));
        EXPECT_GE(b.high, std::max(b.open, b.close));
        EXPECT_NEAR(b.close / tick, std::round(b.close / tick), 1e-6);
        EXPECT_GT(b.volume, 0);
      }
      // Paging back: the bars before the oldest one continue the series.
      const std::vector<Bar> older = market.Bars(contract, p, bars.front().time, kNow, 10);
      if (!older.empty()) {
        EXPECT_LT(older.back().time, bars.front().time);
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

namespace {

// Outside its sessions a contract's quotes stand where its last session
// left them; inside they move.
TEST(SimMarketTest, QuotesStandStillOutsideTheSessions) {
  const Market market(2, At(2, 8, 0));
  const simbroker::Contract &index = *market.Find("CFFEX,F,IF,0000");  // 09:30 to 11:30, 13:00 to 15:00
  const simbroker::Commodity &m = market.CommodityOf(index);
  struct Case {
    const char *name;
    time_t from, to;
    time_t standsAt;
  } still[] = {
      {"Monday's pre-open", At(2, 8, 55), At(2, 9, 29) + 59, At(2, 15, 0) - 1 - 3 * 86400},  // Friday's close
      {"the lunch break", At(2, 11, 30), At(2, 12, 59) + 59, At(2, 11, 30) - 1},
      {"the evening", At(2, 15, 0), At(2, 23, 59), At(2, 15, 0) - 1},
  };
  for (const Case &c : still) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(market.IsTrading(m, c.from));
    EXPECT_EQ(market.LastTradedSecond(m, c.from), c.standsAt);
    EXPECT_EQ(market.LastTradedSecond(m, c.to), c.standsAt);
    const simbroker::Snapshot a = simbroker::SnapshotOf(market, index, c.from);
    const simbroker::Snapshot b = simbroker::SnapshotOf(market, index, c.to);
    EXPECT_EQ(a.last, b.last);
    EXPECT_EQ(a.bids[0].price, b.bids[0].price);
    EXPECT_EQ(a.volume, b.volume);
    EXPECT_EQ(market.QuotedPrice(index, c.to), market.LastPrice(index, c.standsAt));
  }
  std::set<double> moving;
  for (time_t t = At(2, 9, 30); t < At(2, 10, 30); t += 60) moving.insert(simbroker::SnapshotOf(market, index, t).last);
  EXPECT_GT(moving.size(), 5u);
  EXPECT_EQ(market.LastTradedSecond(m, At(2, 9, 45) + 7), At(2, 9, 45) + 7);
}

TEST(SimBrokerOptionsTest, StartTimeIsHoursAndMinutes) {
  struct Case {
    const char *text;
    bool ok;
    int minute;
  } cases[] = {{"09:35", true, 9 * 60 + 35}, {"08:55", true, 8 * 60 + 55}, {"00:00", true, 0},
               {"23:59", true, 23 * 60 + 59}, {"24:00", false, 0},        {"9:35", false, 0},
               {"09:60", false, 0},           {"0935", false, 0},         {"09:35x", false, 0}};
  for (const Case &c : cases) {
    simbroker::BrokerOptions options;
    bool help = false;
    std::string error;
    const char *argv[] = {"--start-time", c.text};
    EXPECT_EQ(simbroker::ParseOptions(2, argv, &options, &help, &error), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(options.startMinute, c.minute) << c.text;
    }
  }
  EXPECT_EQ(simbroker::BrokerOptions().startMinute, 9 * 60 + 35);
  // The default start is a weekday morning with every session open.
  const Market market(3, simbroker::ClockStart(3));
  for (const auto &c : market.Commodities()) EXPECT_TRUE(market.IsTrading(c, simbroker::ClockStart(3))) << c.no;
}

}  // namespace

namespace {

// The day's bar is the aggregate of its minutes, whatever period reads them.
TEST(SimMarketTest, ADaysBarIsTheAggregateOfItsMinutes) {
  const time_t now = At(6, 16, 0);  // Friday, after the day session
  const Market market(9, At(2, 9, 35));
  for (const char *key : {"SHFE,F,cu,0000", "CFFEX,F,IF,0000", "DCE,F,m,0000"}) {
    SCOPED_TRACE(key);
    const simbroker::Contract &c = *market.Find(key);
    const std::vector<Bar> days = market.Bars(c, {PeriodUnit::kDay, 1}, 0, now, 1);
    ASSERT_EQ(days.size(), 1u);
    const Bar &day = days[0];
    EXPECT_EQ(day.time, At(6, 0, 0));
    // Its minutes begin with the night session of the evening before.
    const time_t begin = simbroker::TradingDayBegin(day.time);
    std::vector<Bar> minutes = market.Bars(c, {PeriodUnit::kMinute, 1}, 0, now, 1440);
    minutes.erase(std::remove_if(minutes.begin(), minutes.end(), [&](const Bar &b) { return b.time <= begin; }),
                  minutes.end());
    ASSERT_FALSE(minutes.empty());
    double high = minutes[0].high, low = minutes[0].low;
    int64_t volume = 0;
    for (const Bar &m : minutes) {
      high = std::max(high, m.high);
      low = std::min(low, m.low);
      volume += m.volume;
    }
    EXPECT_EQ(day.open, minutes.front().open);
    EXPECT_EQ(day.close, minutes.back().close);
    EXPECT_EQ(day.high, high);
    EXPECT_EQ(day.low, low);
    EXPECT_NEAR(static_cast<double>(day.volume), static_cast<double>(volume), static_cast<double>(minutes.size()));
    // The time-sharing minutes are the same minutes.
    const std::vector<Bar> points = market.TimeSharing(c, now);
    ASSERT_EQ(points.size(), minutes.size());
    EXPECT_EQ(points.back().close, day.close);
    // And the quote that stands after the close is the day's close.
    EXPECT_EQ(market.QuotedPrice(c, now), day.close);
  }
}

// A bar's open interest (what the feed sends as its "amount") is the count
// the quote board shows at the bar's end: the newest bar of every period at
// the moment, an older one at its close.
TEST(SimMarketTest, ABarsOpenInterestIsTheBoardsAtItsEnd) {
  const time_t now = At(6, 10, 17) + 23;  // Friday, in the morning session
  const Market market(9, At(2, 9, 35));
  const simbroker::Contract &c = *market.Find("SHFE,F,cu,0000");
  const double board = simbroker::SnapshotOf(market, c, now).openInterest;
  for (const Period period : {Period{PeriodUnit::kMinute, 1}, Period{PeriodUnit::kMinute, 5},
                              Period{PeriodUnit::kDay, 1}, Period{PeriodUnit::kWeek, 1}}) {
    const std::vector<Bar> bars = market.Bars(c, period, 0, now, 2);
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(static_cast<double>(bars.back().openInterest), board);
  }
  // Thursday's bar ends at Thursday's close, the count Friday begins with.
  const std::vector<Bar> days = market.Bars(c, {PeriodUnit::kDay, 1}, 0, now, 2);
  EXPECT_EQ(static_cast<double>(days.front().openInterest),
            simbroker::SnapshotOf(market, c, At(5, 20, 0)).openInterest);
  EXPECT_EQ(days.front().openInterest, market.PreOpenInterest(c, now));
}

// Three years of daily closes look like a market: they wander without
// repeating, their daily moves have a believable size and no pattern, and
// they stay in a believable range.
TEST(SimMarketTest, TheDailyPathIsAWalkNotAWave) {
  const time_t now = At(6, 16, 0);
  const Market market(1, At(2, 9, 35));
  for (const auto &c : market.Contracts()) {
    if (!c.main) continue;
    SCOPED_TRACE(c.code);
    const std::vector<Bar> days = market.Bars(c, {PeriodUnit::kDay, 1}, 0, now, 700);
    ASSERT_GE(days.size(), 650u);
    std::vector<double> moves;
    for (size_t i = 1; i < days.size(); ++i) moves.push_back(std::log(days[i].close / days[i - 1].close));
    double mean = 0, var = 0;
    for (double m : moves) mean += m / moves.size();
    for (double m : moves) var += (m - mean) * (m - mean) / moves.size();
    const double sd = std::sqrt(var);
    EXPECT_GT(sd, 0.004);
    EXPECT_LT(sd, 0.04);
    // No lag up to three months repeats the moves (a wave would).
    for (size_t lag = 1; lag <= 60; ++lag) {
      double cov = 0;
      for (size_t i = lag; i < moves.size(); ++i) cov += (moves[i] - mean) * (moves[i - lag] - mean);
      EXPECT_LT(std::fabs(cov / (moves.size() - lag) / var), 0.2) << "lag " << lag;
    }
    const double centre = market.CommodityOf(c).basePrice;
    for (const Bar &d : days) {
      EXPECT_GT(d.low, centre * 0.4);
      EXPECT_LT(d.high, centre * 2.5);
    }
  }
}

// Volume follows the size of the move and gathers at the open and the close
// of a session.
TEST(SimMarketTest, VolumeRisesWithTheMoveAndAtTheOpenAndClose) {
  const Market market(4, At(2, 9, 35));
  const simbroker::Contract &c = *market.Find("CZCE,F,SR,0000");
  double edge = 0, middle = 0, bigMoves = 0, smallMoves = 0;
  int edges = 0, middles = 0, bigs = 0, smalls = 0;
  for (int day = 2; day <= 6; ++day) {
    // The afternoon session, 13:30 to 15:00.
    const std::vector<Bar> minutes = market.Bars(c, {PeriodUnit::kMinute, 1}, 0, At(day, 15, 0), 90);
    ASSERT_EQ(minutes.size(), 90u);
    std::vector<double> sizes;
    for (const Bar &m : minutes) sizes.push_back(std::fabs(m.close - m.open));
    std::vector<double> sorted = sizes;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    for (size_t i = 0; i < minutes.size(); ++i) {
      const double v = static_cast<double>(minutes[i].volume);
      if (i < 3 || i + 3 >= minutes.size()) {
        edge += v;
        ++edges;
      } else if (i > 20 && i < 70) {
        middle += v;
        ++middles;
        if (sizes[i] > median) {
          bigMoves += v;
          ++bigs;
        } else {
          smallMoves += v;
          ++smalls;
        }
      }
    }
  }
  EXPECT_GT(edge / edges, 1.5 * middle / middles);
  EXPECT_GT(bigMoves / bigs, smallMoves / smalls);
}

// The market is the seed's: where the clock starts that day changes nothing.
TEST(SimMarketTest, TheSeedAloneFixesTheMarket) {
  const Market early(6, simbroker::ClockStart(6, 8 * 60 + 55)), late(6, simbroker::ClockStart(6, 13 * 60));
  const simbroker::Contract &a = early.Contracts()[4], &b = late.Contracts()[4];
  for (time_t t = At(3, 9, 0); t < At(3, 15, 0); t += 7 * 60 + 13) {
    EXPECT_EQ(early.LastPrice(a, t), late.LastPrice(b, t));
  }
  EXPECT_EQ(early.Bars(a, {PeriodUnit::kDay, 1}, 0, At(3, 15, 0), 300).back().volume,
            late.Bars(b, {PeriodUnit::kDay, 1}, 0, At(3, 15, 0), 300).back().volume);
}

}  // namespace

namespace {

// The night session belongs to the trading day that follows it: from 21:00
// on the board counts that day's lots, open interest, open, high and low,
// and keeps them through the day session; the previous close stays the day
// session's close before the night.
TEST(SimMarketTest, TheNightSessionOpensTheNextTradingDay) {
  const Market market(5, At(2, 9, 35));
  const simbroker::Contract &rebar = *market.Find("SHFE,F,rb,0000");  // night 21:00 to 23:00
  const simbroker::Snapshot evening = simbroker::SnapshotOf(market, rebar, At(3, 20, 0));  // Tuesday, after the close
  const simbroker::Snapshot night = simbroker::SnapshotOf(market, rebar, At(3, 22, 59) + 59);
  const simbroker::Snapshot morning = simbroker::SnapshotOf(market, rebar, At(4, 9, 5));  // Wednesday
  EXPECT_EQ(night.preSettle, evening.last) << "the night's basis is the day session's close";
  EXPECT_EQ(morning.preSettle, night.preSettle);
  EXPECT_GT(morning.volume, night.volume);
  EXPECT_EQ(morning.open, night.open);
  EXPECT_GE(morning.high, night.high);
  EXPECT_LE(morning.low, night.low);
  EXPECT_EQ(morning.preOpenInterest, night.preOpenInterest);
  EXPECT_EQ(evening.openInterest, night.preOpenInterest) << "the day ends where the next begins";

  // The day's bar and its minutes begin with the night; the bar is dated
  // the trading day, its open the night's first trade.
  const std::vector<Bar> days = market.Bars(rebar, {PeriodUnit::kDay, 1}, 0, At(4, 9, 5), 2);
  ASSERT_EQ(days.size(), 2u);
  EXPECT_EQ(days.back().time, At(4, 0, 0));
  EXPECT_EQ(days.back().volume, morning.volume);
  const std::vector<Bar> minutes = market.TimeSharing(rebar, At(4, 9, 5));
  ASSERT_EQ(minutes.size(), 120u + 6u);
  EXPECT_EQ(minutes.front().time, At(3, 21, 1));
  EXPECT_EQ(minutes.front().open, morning.open);
  EXPECT_EQ(minutes.back().openInterest, static_cast<int64_t>(morning.openInterest));
  // Before its night the coming day has no bar yet; during it, it has.
  EXPECT_EQ(market.Bars(rebar, {PeriodUnit::kDay, 1}, 0, At(3, 20, 0), 1).back().time, At(3, 0, 0));
  EXPECT_EQ(market.Bars(rebar, {PeriodUnit::kDay, 1}, 0, At(3, 21, 30), 1).back().time, At(4, 0, 0));
  // Friday's night opens Monday's day.
  EXPECT_EQ(market.Bars(rebar, {PeriodUnit::kDay, 1}, 0, At(6, 21, 30), 1).back().time, At(9, 0, 0));
}

// A minute bar is stamped as the charts place it, by its end: the minute
// from 09:00 is the day's 09:01, the one under way carries the end it will
// have, and a bar cut short by a session's close ends there.
TEST(SimMarketTest, MinuteBarsAreStampedByTheirEnd) {
  const Market market(5, At(2, 9, 35));
  const simbroker::Contract &rebar = *market.Find("SHFE,F,rb,0000");  // night 21:00 to 23:00
  const time_t now = At(4, 9, 5) + 30;
  const std::vector<Bar> points = market.TimeSharing(rebar, now);
  ASSERT_EQ(points.size(), 120u + 6u);
  EXPECT_EQ(points.front().time, At(3, 21, 1));
  EXPECT_EQ(points[119].time, At(3, 23, 0));
  EXPECT_EQ(points[120].time, At(4, 9, 1));
  EXPECT_EQ(points[120].open, market.LastPrice(rebar, At(4, 9, 0)));
  EXPECT_EQ(points.back().time, At(4, 9, 6));

  const simbroker::Contract &copper = *market.Find("SHFE,F,cu,0000");  // 10:30 to 11:30 in the morning
  struct Case {
    const char *name;
    const simbroker::Contract &contract;
    Period period;
    time_t now;
    std::vector<time_t> newest;  // oldest first
  } cases[] = {
      {"minutes", rebar, {PeriodUnit::kMinute, 1}, now, {At(4, 9, 4), At(4, 9, 5), At(4, 9, 6)}},
      {"five minutes", rebar, {PeriodUnit::kMinute, 5}, now, {At(3, 23, 0), At(4, 9, 5), At(4, 9, 10)}},
      {"an hour to the morning's close", copper, {PeriodUnit::kMinute, 60}, At(4, 11, 10),
       {At(4, 10, 0), At(4, 11, 0), At(4, 11, 30)}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Bar> bars = market.Bars(c.contract, c.period, 0, c.now, 3);
    std::vector<time_t> stamps;
    for (const Bar &b : bars) stamps.push_back(b.time);
    EXPECT_EQ(stamps, c.newest);
    // Paging back from the oldest stamp continues before it.
    const std::vector<Bar> older = market.Bars(c.contract, c.period, c.newest.front(), c.now, 1);
    ASSERT_EQ(older.size(), 1u);
    EXPECT_LT(older.back().time, c.newest.front());
    EXPECT_EQ(market.Bars(c.contract, c.period, c.newest.back(), c.now, 2).back().time, c.newest[1]);
  }
}

// A trading day opens with a gap: its first trade is seldom the previous
// close exactly.
TEST(SimMarketTest, ADayOpensAwayFromThePreviousClose) {
  const Market market(7, At(2, 9, 35));
  for (const char *key : {"SHFE,F,cu,0000", "CFFEX,F,IF,0000"}) {
    SCOPED_TRACE(key);
    const simbroker::Contract &c = *market.Find(key);
    const std::vector<Bar> days = market.Bars(c, {PeriodUnit::kDay, 1}, 0, At(6, 16, 0), 60);
    ASSERT_EQ(days.size(), 60u);
    int gaps = 0;
    for (size_t i = 1; i < days.size(); ++i) gaps += days[i].open != days[i - 1].close;
    EXPECT_GT(gaps, 45);
  }
}

// Lots and open interest move with the seconds, as the last price does: the
// board's volume grows by the second's lots, which the tick detail reports.
TEST(SimMarketTest, VolumeAndOpenInterestMoveWithTheTicks) {
  const Market market(3, At(2, 9, 35));
  const simbroker::Contract &c = *market.Find("SHFE,F,cu,0000");
  int volumeMoves = 0, interestMoves = 0;
  simbroker::Snapshot before = simbroker::SnapshotOf(market, c, At(4, 10, 0));
  for (time_t t = At(4, 10, 0) + 1; t < At(4, 10, 2); ++t) {
    const simbroker::Snapshot s = simbroker::SnapshotOf(market, c, t);
    EXPECT_EQ(s.volume - before.volume, s.lastQty);
    EXPECT_EQ(static_cast<int>(s.openInterest - before.openInterest), s.openInterestChange);
    volumeMoves += s.volume != before.volume;
    interestMoves += s.openInterest != before.openInterest;
    before = s;
  }
  EXPECT_GT(volumeMoves, 40);
  EXPECT_GT(interestMoves, 20);
}

}  // namespace
