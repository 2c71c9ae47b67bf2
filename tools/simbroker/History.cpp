/*
 * Rebuilds an account's past from the market's repeatable draws and prices and turns it into the
 * JSON of the history queries. DaysOf walks the trading days and carries each day's position into
 * the next; the queries and EndEquity run it afresh and keep nothing between calls, so they agree
 * because the same account yields the same days each time. A day is matched by its local midnight,
 * so `from` has to be a midnight too, as ParseDay returns; a later hour would leave its day out.
 */
#include "History.h"

#include <cstdio>

#include "AccountTerms.h"
#include "Replies.h"

namespace simbroker {
namespace {

using nlohmann::json;

constexpr int kOpenHour = 9;
constexpr int kSettleHour = 15;

// Profit of a sold lot grows as the price falls; whatever is not 'B' counts as sold.
double Sign(int side) { return side == 'B' ? 1 : -1; }

}  // namespace

// Reads the leading date and ignores what follows it; `*day` is left alone on failure.
bool ParseDay(const std::string &text, time_t *day) {
  int year = 0, month = 0, date = 0;
  // The day is checked against 31 whatever the month, and mktime carries the excess over:
  // 2026-02-31 becomes 3 March 2026.
  if (std::sscanf(text.c_str(), "%d-%d-%d", &year, &month, &date) != 3 || year < 1970 || year > 9999 || month < 1 ||
      month > 12 || date < 1 || date > 31) {
    return false;
  }
  tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = date;
  local.tm_hour = 12;  // midday: a change of summer time cannot move it to another day
  local.tm_isdst = -1;
  *day = LocalMidnight(mktime(&local));
  return true;
}

// The end follows the 15:00 close, not the calendar: a start on Friday at 16:00 belongs to
// Monday's trading day, so Friday is still history. The market is kept by reference and has to
// outlive this object.
History::History(const Market &market, time_t start, int days)
    : m_market(market), m_first(LocalMidnight(start - static_cast<time_t>(days) * 86400)),
      m_end(TradingDate(start)) {}

// Each draw is keyed by account and day, so changing a stream number here rewrites the past of the
// accounts.
std::vector<History::Day> History::DaysOf(int64_t accountId) const {
  std::vector<Day> days;
  const std::vector<Contract> &contracts = m_market.Contracts();
  Lot held;
  // Midnight plus 36 hours falls near noon of the next day, so a day of 23 or 25 hours still leads
  // to the next midnight.
  for (time_t date = m_first; date < m_end; date = LocalMidnight(date + 36 * 3600)) {
    if (!IsTradingDay(date)) continue;
    Day day;
    day.date = date;
    const time_t open = date + kOpenHour * 3600;
    // Here `held` is still the previous trading day's lot (Friday's on a Monday) and has to be
    // booked before the new one overwrites it. On the first day it is empty.
    if (held.qty > 0) {
      const Commodity &m = m_market.CommodityOf(*held.contract);
      day.closed = held;
      day.closePrice = m_market.PriceAt(*held.contract, open);
      // Two lots bought at 3600 and closed at 3590 with a contract size of 10 give -200; sold,
      // they give 200.
      day.closeProfit = (day.closePrice - held.price) * m.contractSize * held.qty * Sign(held.side);
      day.fee += kFeePerLot * held.qty;
    }
    // No contract is chosen yet, so the first one lends its id to the draw. A draw is below 1,
    // which keeps the index in range: of 16 contracts, 0.99 picks index 15.
    const Contract &c = contracts[static_cast<size_t>(m_market.Draw(contracts[0], 40 + accountId, date / 86400) *
                                                      static_cast<double>(contracts.size()))];
    // The quantity's draw times 3 is cut to 0, 1 or 2, so 0.5 gives two lots.
    held = {&c, m_market.Draw(c, 60 + accountId, date / 86400) < 0.5 ? 'B' : 'S',
            1 + static_cast<int>(m_market.Draw(c, 80 + accountId, date / 86400) * 3), m_market.PriceAt(c, open), open};
    day.opened = held;
    day.fee += kFeePerLot * held.qty;
    // Sessions end before 15:00, so 14:59 is the last traded minute, and PriceAt returns its
    // close.
    day.settle = m_market.PriceAt(c, date + kSettleHour * 3600 - 60);
    days.push_back(day);
  }
  if (!days.empty()) {
    // A last day that closes two lots and opens three pays for eight, as those three are closed
    // too.
    Day &last = days.back();
    last.closedAtSettle = true;
    last.fee += kFeePerLot * last.opened.qty;
  }
  return days;
}

// Funds, closed profits and fees: every day ends marked to its settlement,
// and the last day flat.
double History::EndEquity(int64_t accountId) const {
  double equity = 0;
  const std::vector<Day> days = DaysOf(accountId);
  for (const Day &day : days) {
    // Earlier floating profits stay out, because the next day's closeProfit counts from the lot's
    // opening price and contains them. The first day is told by its address, so the loop must go
    // by reference.
    equity += (&day == &days.front() ? kInitialFunds : 0) + day.closeProfit - day.fee;
    if (day.closedAtSettle) equity += FloatOf(day);
  }
  return days.empty() ? kInitialFunds : equity;
}

double History::FloatOf(const Day &day) const {
  const Lot &lot = day.opened;
  return (day.settle - lot.price) * m_market.CommodityOf(*lot.contract).contractSize * lot.qty * Sign(lot.side);
}

json History::Fills(int64_t accountId, time_t from, time_t to) const {
  json rows = json::array();
  int serial = 0;
  // The fees of a day's fills add up to Day::fee.
  auto fill = [&](const Lot &lot, int side, int effect, double price, time_t when) {
    const std::string no = "H" + std::to_string(accountId) + "-" + std::to_string(++serial);
    rows.push_back({{"MatchTime", TimeText(when)},
                    {"ContractNo", lot.contract->no},
                    {"CommodityNo", m_market.CommodityOf(*lot.contract).no},
                    {"MatchSide", side},
                    {"PositionEffect", effect},
                    {"MatchPrice", price},
                    {"MatchQty", lot.qty},
                    {"ContractName", lot.contract->name},
                    {"MatchNo", no},
                    {"OrderId", no},
                    {"FeeValue", kFeePerLot * lot.qty}});
  };
  for (const Day &day : DaysOf(accountId)) {
    if (day.date < from || day.date > to) continue;
    const time_t open = day.date + kOpenHour * 3600;
    if (day.closed.qty > 0) fill(day.closed, day.closed.side == 'B' ? 'S' : 'B', 'C', day.closePrice, open);
    // Stamped 9:01 to follow the 9:00 close, though both take the 9:00 price.
    fill(day.opened, day.opened.side, 'O', day.opened.price, open + 60);
    if (day.closedAtSettle) {
      fill(day.opened, day.opened.side == 'B' ? 'S' : 'B', 'C', day.settle, day.date + kSettleHour * 3600 - 60);
    }
  }
  return rows;
}

// A close counts for the day it happened, so the first row may be a lot opened before `from`. Its
// profit is before fees.
json History::Closes(int64_t accountId, time_t from, time_t to) const {
  json rows = json::array();
  auto close = [&](const Lot &lot, double price, double profit, time_t when) {
    const Commodity &m = m_market.CommodityOf(*lot.contract);
    rows.push_back({{"ExchangeNo", m.exchangeNo},
                    {"CommodityType", static_cast<int>(m.type)},
                    {"CommodityNo", m.no},
                    {"ContractNo", lot.contract->no},
                    {"ContractName", lot.contract->name},
                    {"PositionAvgPrice", lot.price},
                    {"ClosePrice", price},
                    {"CloseQty", lot.qty},
                    {"CloseSide", lot.side == 'B' ? 'S' : 'B'},
                    {"TradeCurrency", "CNY"},
                    {"CloseProfit", profit},
                    {"PositionEffect", static_cast<int>('C')},
                    {"CloseMatchTime", TimeText(when)},
                    {"CreateTime", TimeText(lot.opened)},
                    {"OperationText", "平仓"}});
  };
  for (const Day &day : DaysOf(accountId)) {
    if (day.date < from || day.date > to) continue;
    if (day.closed.qty > 0) close(day.closed, day.closePrice, day.closeProfit, day.date + kOpenHour * 3600);
    if (day.closedAtSettle) close(day.opened, day.settle, FloatOf(day), day.date + kSettleHour * 3600 - 60);
  }
  return rows;
}

json History::Positions(int64_t accountId, time_t from, time_t to) const {
  json rows = json::array();
  for (const Day &day : DaysOf(accountId)) {
    if (day.date < from || day.date > to || day.closedAtSettle) continue;
    const Lot &lot = day.opened;
    const Commodity &m = m_market.CommodityOf(*lot.contract);
    // An account opens one position a day, so code and date tell its positions apart.
    rows.push_back({{"PositionNo", lot.contract->code + "-" + TimeText(day.date, "%Y%m%d")},
                    {"ExchangeNo", m.exchangeNo},
                    {"CommodityType", static_cast<int>(m.type)},
                    {"CommodityNo", m.no},
                    {"ContractNo", lot.contract->no},
                    {"ContractName", lot.contract->name},
                    {"PositionPrice", lot.price},
                    {"PositionQty", lot.qty},
                    {"MatchSide", lot.side},
                    {"PositionEffect", static_cast<int>('O')},
                    {"TradeCurrency", "CNY"},
                    {"MarginValue", lot.price * m.contractSize * kMarginRate},
                    {"ContractSize", m.contractSize},
                    {"ContractCode", lot.contract->code},
                    {"CommodityTickSize", m.tickSize},
                    {"TradeTime", TimeText(lot.opened)},
                    {"CreateTime", TimeText(lot.opened)},
                    {"PositionProfit", FloatOf(day)}});
  }
  return rows;
}

// Equity is marked to the day's settlement: cash, closed profits less fees,
// and the floating profit of the position the day ends with.
json History::Statement(int64_t accountId, time_t from, time_t to) const {
  double initial = 0, closeProfit = 0, fee = 0, cashIn = 0, floating = 0, occupied = 0;
  double realised = 0;  // cash plus closed profits less fees, up to the day
  bool begun = false;
  const std::vector<Day> days = DaysOf(accountId);
  // Starts at the first day even for a later range, since the initial equity rests on all days
  // before it.
  for (const Day &day : days) {
    if (day.date > to) break;
    const double funding = &day == &days.front() ? kInitialFunds : 0;
    if (day.date >= from && !begun) {
      initial = realised + floating;  // the equity the day before the range
      begun = true;
    }
    const double settled = day.closedAtSettle ? FloatOf(day) : 0;
    realised += funding + day.closeProfit + settled - day.fee;
    // Replaced, not added: if yesterday's lot floated at 300 and closes at 500, equity gains only
    // 200 from it.
    floating = day.closedAtSettle ? 0 : FloatOf(day);
    if (day.date < from) continue;
    cashIn += funding;
    closeProfit += day.closeProfit + settled;
    fee += day.fee;
    const Lot &lot = day.opened;
    occupied = day.closedAtSettle
                   ? 0
                   : lot.price * m_market.CommodityOf(*lot.contract).contractSize * lot.qty * kMarginRate;
  }
  // A range without a trading day, such as a weekend, starts and ends with the equity reached
  // before it. Both are taken before `floating` is cleared.
  if (!begun) initial = realised + floating;
  const double equity = begun ? realised + floating : initial;
  if (!begun) occupied = floating = 0;
  return {{"TermInitial", initial},   {"TermEnd", equity},          {"Equity", equity},
          {"Available", equity - occupied}, {"OccupyDeposit", occupied}, {"CashInValue", cashIn},
          {"CashOutValue", 0.0},      {"CloseProfit", closeProfit}, {"FloatProfit", floating},
          {"Fee", fee}};
}

json History::Cash(int64_t accountId, time_t from, time_t to) const {
  json params = json::array();
  const std::vector<Day> days = DaysOf(accountId);
  // The funding is the only cash movement; other ranges get an empty list.
  if (!days.empty() && days.front().date >= from && days.front().date <= to) {
    params.push_back({{"CashInValue", kInitialFunds},
                      {"CashOutValue", 0.0},
                      {"Currency", "CNY"},
                      {"CreateTime", TimeText(days.front().date + 8 * 3600)}});
  }
  return {{"Params", params}};
}

}  // namespace simbroker
