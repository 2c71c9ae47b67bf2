// The simulated broker's market: a fixed catalogue of exchanges, commodities
// and contracts, and prices that follow a seeded random walk, so that the
// same seed gives the same history, bars and quotes.
//
// The walk is one per commodity, a minute at a time through its sessions:
// geometric steps of the commodity's volatility, now and then a jump, and a
// weak pull back to its centre price so that years of history stay in a
// believable range; outside the sessions it stands still. A contract trades
// at its commodity's level times a small premium of its own. Each minute has
// its open, high, low, close and volume (more lots for larger moves and near
// a session's open and close); every bar of every period, the time-sharing
// minutes and the quotes are read from those minutes, so they agree.
//
// Immutable after construction (the minutes of a day are worked out again
// on demand, kept per thread); every method may be called from any thread.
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
  double basePrice;   // the centre of the price path
  double volatility;  // yearly, of the log price
  double lotsPerMinute;  // a typical minute's volume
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
  // Seconds since 1970, UTC, as the charts place the bar: a bar of minutes
  // by its end (the end of its last minute inside the sessions: the minute
  // from 09:00 is 09:01, an hour cut short by a close ends there), also
  // while it is under way; a bar of days by its trading day.
  time_t time;
  double open, high, low, close;
  int64_t volume;
  int64_t amount;
  // The contracts held open at the bar's last traded second, as the quote
  // board shows them then; the feed sends it as the bar's "amount".
  int64_t openInterest;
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
  // `t` inside the commodity's sessions; outside them the last second of
  // the session before, where its market stands still (`t` itself when
  // there was none in the week before).
  time_t LastTradedSecond(const Commodity &commodity, time_t t) const;
  // The price of the path at `t` (on the tick grid): the close of its minute.
  double PriceAt(const Contract &c, time_t t) const;
  // The last price of the second `t`. Within a minute the price goes from
  // the minute's open (its first second) through its high and its low (two
  // seconds inside it) to its close (its last second), a tick either way
  // between them, never outside the minute's range: the quotes of a minute
  // show every price its bar holds.
  double LastPrice(const Contract &c, time_t t) const;
  // The last price quoted at `t`: LastPrice of the last traded second, so
  // it stands still outside the sessions.
  double QuotedPrice(const Contract &c, time_t t) const { return LastPrice(c, LastTradedSecond(CommodityOf(c), t)); }
  // A number in [0, 1) fixed by the seed, the contract, `stream` and `step`:
  // the market's volumes and book sizes.
  double Draw(const Contract &c, uint64_t stream, int64_t step) const;
  // The contracts held open at the start of the trading day of `t` and at
  // `t`, a traded second (LastTradedSecond). The count moves with the day's
  // lots, from the day's start to the next day's start.
  int64_t PreOpenInterest(const Contract &c, time_t t) const;
  int64_t OpenInterest(const Contract &c, time_t t) const;
  // The previous trading day's close, for the trading day that holds the
  // traded second `t`: the basis of the day's change and limits.
  double PreClose(const Contract &c, time_t t) const;
  // The trading day that holds the traded second `t` up to `t`: from the
  // day's first session (its night session, the evening before) on, the
  // minute of `t` up to that second; dated the trading day (local midnight).
  Bar DayBar(const Contract &c, time_t t) const;

  // Up to `count` bars of `period`, newest last, of bars that begin no
  // later than `now` and are stamped before `before` (0: any). A day's bar
  // is its trading day's, dated that day, its night session included, so
  // the newest one may be dated after `now` (when `before` is 0); the bar of
  // minutes under way carries the end it will have.
  std::vector<Bar> Bars(const Contract &c, Period period, time_t before, time_t now, int count) const;
  // The minutes of the trading day that holds `now` (its night session
  // first), up to `now`, each stamped by its end and with the open interest
  // there.
  std::vector<Bar> TimeSharing(const Contract &c, time_t now) const;

 private:
  struct Minute {
    double open, high, low, close;  // log prices
    double volume;
    bool trading;  // inside a session
  };
  // The minutes of one calendar day of a commodity's walk, from local
  // midnight; a minute outside the sessions has no volume and its price
  // stands at the last close.
  struct DayMinutes {
    uint64_t market = 0;  // the Market's serial
    int commodity = -1;
    int64_t day = -1;
    std::vector<Minute> minutes;
  };
  // Day `day` (counted from m_firstDay) of `commodity`, made from the day's
  // opening level; the minutes are those of the calendar day.
  void WalkDay(int commodity, int64_t day, double level, std::vector<Minute> *minutes, double *closeLevel) const;
  const DayMinutes &MinutesOf(int commodity, int64_t day) const;
  // The day (from m_firstDay, clamped to the walk) and the minute of `t`.
  int64_t DayIndex(time_t t, int *minute) const;
  // Whether the minute of day `day` is inside the commodity's sessions.
  std::vector<bool> TradingMinutes(const Commodity &commodity, int64_t day) const;
  double Premium(const Contract &c) const;
  double Price(const Contract &c, double logLevel) const;
  // The bar of `minutes` minutes from `start`, of those inside the
  // sessions, up to the second `last` (the minute that holds it in part),
  // stamped by the end of the last of them; a bar without any has no prices
  // (open 0). `*lots` (when given) gets the walk's lots of the commodity in
  // it, before the contract's share.
  Bar MinuteBar(const Contract &c, time_t start, int minutes, time_t last, double *lots = nullptr) const;
  // The end of the last minute of [start, start + length) inside the
  // commodity's sessions: where a bar of those minutes ends.
  time_t LastMinuteEnd(const Commodity &commodity, time_t start, time_t length) const;
  // The second `second` (0 to 59) of a minute of the walk that began at `t`.
  double SecondPrice(const Contract &c, const Minute &m, time_t t, int second) const;
  // The walk's lots of the trading day `date` (local midnight), all of it.
  double DayLots(const Contract &c, time_t date) const;
  // The trading day's open interest at its start.
  int64_t OpenInterestAtStart(const Contract &c, time_t date) const;
  // How the open interest of a trading day moves with its lots.
  struct DayInterest {
    double start = 0, end = 0;  // at the day's start and the next day's
    double lots = 0;            // the walk's lots of the whole day
    double phase = 0;
    // The count once `traded` of the day's lots have traded.
    int64_t At(double traded) const;
  };
  DayInterest InterestOf(const Contract &c, time_t date) const;

  uint64_t m_seed;
  uint64_t m_serial;     // tells this market's cached days from another's
  time_t m_firstDay;     // local midnight of the walk's first day
  std::vector<bool> m_weekday;  // per day of the walk
  std::vector<std::vector<double>> m_opening;  // per commodity and day: the log level at midnight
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
// The trading day that ends at TradingDayEnd(t): its local midnight.
time_t TradingDate(time_t t);
// Where the trading day `date` (local midnight) begins: 21:00 of the
// trading day before it, when its night sessions open.
time_t TradingDayBegin(time_t date);

// Period of a K-line request: the "KType" codes 0 to 7, or a custom length
// and its "Flag" unit (1 minutes, 2 hours, 3 days, 4 weeks, 5 months, 6
// years). False for codes it does not know.
bool PeriodOfKType(int kType, Period *period);
bool PeriodOfCustom(int length, int flag, Period *period);

}  // namespace simbroker
