#include "Snapshot.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace simbroker {

// The book is quoted around the second's last price: the asks from it up,
// the bids from a tick below it down.
Touch TouchOf(const Market &market, const Contract &c, time_t now) {
  const double last = market.QuotedPrice(c, now);
  return {last - market.CommodityOf(c).tickSize, last};
}

// Outside the sessions the book is the one the last session ended with.
Snapshot SnapshotOf(const Market &market, const Contract &c, time_t now) {
  const Commodity &m = market.CommodityOf(c);
  const double tick = m.tickSize;
  now = market.LastTradedSecond(m, now);
  Snapshot s{};
  s.last = market.LastPrice(c, now);
  Bar day = market.DayBar(c, now);
  if (day.open == 0) day = Bar{now, s.last, s.last, s.last, s.last, 0, 0, 0};
  s.open = day.open;
  s.high = std::max(day.high, s.last);
  s.low = std::min(day.low, s.last);
  s.preSettle = market.PreClose(c, now);
  s.limitUp = std::floor(s.preSettle * 1.07 / tick) * tick;
  s.limitDown = std::ceil(s.preSettle * 0.93 / tick) * tick;
  s.average = (s.open + s.high + s.low + s.last) / 4;
  s.volume = day.volume;
  s.turnover = static_cast<double>(day.amount) * m.contractSize;
  s.preOpenInterest = static_cast<double>(market.PreOpenInterest(c, now));
  s.openInterest = static_cast<double>(day.openInterest);
  // The second before, when it was of the same trading day's sessions.
  const time_t before = now - 1;
  if (market.IsTrading(m, before) && TradingDate(before) == TradingDate(now)) {
    const Bar previous = market.DayBar(c, before);
    s.lastQty = static_cast<int>(day.volume - previous.volume);
    s.openInterestChange = static_cast<int>(day.openInterest - previous.openInterest);
  } else {
    s.lastQty = static_cast<int>(day.volume);
    s.openInterestChange = static_cast<int>(day.openInterest - market.PreOpenInterest(c, now));
  }
  for (int level = 0; level < kBookLevels; ++level) {
    s.bids[level] = {s.last - tick * (level + 1), 1 + static_cast<int>(market.Draw(c, 10 + level, now) * 80)};
    s.asks[level] = {s.last + tick * level, 1 + static_cast<int>(market.Draw(c, 20 + level, now) * 80)};
  }
  return s;
}

}  // namespace simbroker
