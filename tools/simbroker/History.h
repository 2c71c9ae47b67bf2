// The accounts' past on the trading back-end: a trading history generated
// for the days before the broker started, the same for the same seed, behind
// the history and settlement queries (fills, closes, positions, the fund
// statement and the cash movements of a range of days).
//
// Each account is funded on the first day of the history; on every trading
// day after it closes at the opening price what it opened the day before and
// opens one to three lots of one contract anew, so a day holds two fills, a
// close and the position it ends with. The last day closes those lots at its
// settlement too, so the account starts the broker's first day flat with the
// equity the statement of its last day shows (EndEquity).
//
// Immutable after construction; any thread.
#pragma once

#include <ctime>
#include <vector>

#include <nlohmann/json.hpp>

#include "Market.h"

namespace simbroker {

class History {
 public:
  // The history covers the trading days of the `days` calendar days before
  // the trading day of `start`.
  History(const Market &market, time_t start, int days);

  // The account's equity at the end of the history, its last settlement.
  double EndEquity(int64_t accountId) const;

  // Rows of the days from `from` to `to` (both days included) for the
  // account numbered `accountId` (1, 2, ...), as the queries reply them.
  nlohmann::json Fills(int64_t accountId, time_t from, time_t to) const;
  nlohmann::json Closes(int64_t accountId, time_t from, time_t to) const;
  nlohmann::json Positions(int64_t accountId, time_t from, time_t to) const;
  nlohmann::json Statement(int64_t accountId, time_t from, time_t to) const;
  nlohmann::json Cash(int64_t accountId, time_t from, time_t to) const;

 private:
  // One lot position opened at a day's open.
  struct Lot {
    const Contract *contract = nullptr;
    int side = 0;
    int qty = 0;
    double price = 0;
    time_t opened = 0;
  };
  struct Day {
    time_t date;      // local midnight
    Lot closed;       // yesterday's position, closed at today's open (none on the first day)
    double closePrice = 0;
    double closeProfit = 0;
    double fee = 0;
    Lot opened;       // held at the day's end, unless closed at the settlement
    double settle = 0;  // the opened contract's price at the day's end
    bool closedAtSettle = false;  // the history's last day
  };
  std::vector<Day> DaysOf(int64_t accountId) const;
  // The profit of the opened lots at the day's settlement: floating, or
  // closed on the last day.
  double FloatOf(const Day &day) const;

  const Market &m_market;
  time_t m_first;  // the history's first day
  time_t m_end;    // the trading day the broker started in (not part of the history)
};

// The day of a query's "StartTime" or "EndTime" ("2026-12-01", a time may
// follow); false when it does not begin with a date.
bool ParseDay(const std::string &text, time_t *day);

}  // namespace simbroker
