// The simulated broker's market: a fixed catalogue of exchanges, commodities
// and contracts, and prices that follow a deterministic path of the seed, so
// that the same seed gives the same history, bars and quotes.
//
// Immutable after construction; every method may be called from any thread.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace simbroker {

struct Exchange {
  int id;
  std::string no;    // "SHFE"
  std::string name;  // UTF-8
};

// A trading session, as minutes after midnight; one that ends at or before
// its start runs past midnight (a night session).
struct Session {
  int start;
  int end;
};

struct Commodity {
  int id;
  std::string exchangeNo;
  char type;  // 'F'
  std::string no;  // "cu"
  std::string name;     // UTF-8
  std::string engName;
  double tickSize;
  int contractSize;
  double basePrice;  // the centre of the price path
  std::vector<Session> sessions;
};

struct Contract {
  int id;
  int commodity;  // index into Commodities()
  std::string no;    // "2705"
  std::string code;  // "cu2705"
  std::string name;  // UTF-8, "沪铜2705"
  bool main;
};

// One bar of a K-line or one minute of the time-sharing chart. Prices are on
// the commodity's tick grid.
struct Bar {
  time_t start;  // seconds since 1970, UTC
  double open, high, low, close;
  int64_t volume;
  int64_t amount;
};

// The unit of a bar period.
enum class PeriodUnit { kMinute, kDay, kWeek, kMonth, kYear };

struct Period {
  PeriodUnit unit;
  int count;
};

class Market {
 public:
  // `listed` is the day the catalogue was made (contract numbers follow it).
  Market(uint64_t seed, time_t listed);

  const std::vector<Exchange> &Exchanges() const { return m_exchanges; }
  const std::vector<Commodity> &Commodities() const { return m_commodities; }
  const std::vector<Contract> &Contracts() const { return m_contracts; }
  const Commodity &CommodityOf(const Contract &c) const { return m_commodities[c.commodity]; }

  // The contract named by the key "EXCH,T,COMM,CONTRACT"; contract "0000"
  // names the commodity's main contract. Null when there is none.
  const Contract *Find(const std::string &key) const;
  // "EXCH,T,COMM,CONTRACT" of a contract.
  std::string KeyOf(const Contract &c) const;

  // Whether the commodity trades in the minute that begins at `t`.
  bool IsTrading(const Commodity &commodity, time_t t) const;
  // The price of the path at `t` (on the tick grid); it moves once a minute.
  double PriceAt(const Contract &c, time_t t) const;
  // The last price of the second `t`: the path's price give or take two
  // ticks, so that quotes move between the path's minutes.
  double LastPrice(const Contract &c, time_t t) const;
  // A number in [0, 1) fixed by the seed, the contract, `stream` and `step`:
  // the market's volumes and book sizes.
  double Draw(const Contract &c, uint64_t stream, int64_t step) const;
  // The previous trading day's settlement and the day's limits (+-7 %).
  double PreClose(const Contract &c, time_t now) const;

  // Up to `count` bars of `period`, newest last, of bars that begin before
  // `before` (0: before `now`) and no later than `now`.
  std::vector<Bar> Bars(const Contract &c, Period period, time_t before, time_t now, int count) const;
  // The minutes of the trading day that holds `now`, up to `now`.
  std::vector<Bar> TimeSharing(const Contract &c, time_t now) const;

 private:
  Bar MinuteBar(const Contract &c, time_t start, int minutes) const;
  Bar DayBar(const Contract &c, time_t dayStart) const;
  double Noise(const Contract &c, int64_t step) const;

  uint64_t m_seed;
  std::vector<Exchange> m_exchanges;
  std::vector<Commodity> m_commodities;
  std::vector<Contract> m_contracts;
};

// The local midnight that begins the day holding `t`.
time_t LocalMidnight(time_t t);
// Whether the day holding `t` is a trading day (Monday to Friday).
bool IsTradingDay(time_t t);
// The end of the trading day that holds `t`: the first close of the day
// sessions (15:00 local) on a trading day after `t`. A night session and a
// weekend belong to the next trading day.
time_t TradingDayEnd(time_t t);

// Period of a K-line request: the "KType" codes 0 to 7, or a custom length
// and its "Flag" unit (1 minutes, 2 hours, 3 days, 4 weeks, 5 months, 6
// years). False for codes it does not know.
bool PeriodOfKType(int kType, Period *period);
bool PeriodOfCustom(int length, int flag, Period *period);

}  // namespace simbroker
