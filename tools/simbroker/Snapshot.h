// One contract's market at a moment, as the quote server pushes it and the
// CTP front answers a depth query: the trading day so far (its night
// session included), the day's limits and a book of five levels around the
// second's last price. Prices are on the
// commodity's tick grid.
#pragma once

#include <cstdint>
#include <ctime>

#include "Market.h"

namespace simbroker {

inline constexpr int kBookLevels = 5;

struct BookLevel {
  double price;
  int volume;
};

struct Snapshot {
  double last;
  double open, high, low;  // today's, the last price included
  double preSettle;        // the previous trading day's settlement
  double limitUp, limitDown;
  double average;
  int64_t volume;  // lots of the trading day so far
  double turnover;
  double preOpenInterest, openInterest;
  // Lots traded in the second (0 when none) and the change of the open
  // interest they made.
  int lastQty;
  int openInterestChange;
  BookLevel bids[kBookLevels];  // best first, a tick apart below the last price
  BookLevel asks[kBookLevels];  // best first, from the last price up
};

Snapshot SnapshotOf(const Market &market, const Contract &c, time_t now);

// The best levels of that book: what a seller gets (bid) and a buyer pays
// (ask) at `now`.
struct Touch {
  double bid;
  double ask;
};
Touch TouchOf(const Market &market, const Contract &c, time_t now);

}  // namespace simbroker
