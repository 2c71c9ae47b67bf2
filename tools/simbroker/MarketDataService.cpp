/*
 * Answers the HTTP queries for the catalogue and for price history by turning a Market's data into
 * JSON. Each path's handler is wrapped by Enveloped, which unpacks the request envelope first and
 * returns the error reply itself when that fails, so a handler sees only a decoded body. The
 * handlers find the exchange or contract named there, read the Market at the simulated clock's
 * time and shape the result through CommoditiesOf or Row. Nothing is kept between requests, so
 * equal questions at the same simulated second get equal answers.
 */
#include "MarketDataService.h"

#include <algorithm>
#include <cmath>

#include "Replies.h"

namespace simbroker {
namespace {

using nlohmann::json;
using peers::PeerReply;
using peers::RecordedRequest;

// Upper limit of bars in one reply; a larger "Count" is cut to it without an error.
constexpr int kMaxBars = 2000;

// The back-end's own number of a commodity ("CommodityId"), which differs
// from the row id ("ID") that its contracts' "Commodity" refers to, as a
// real back end's does.
int CommodityNumber(const Commodity &c) { return 9000 + c.id; }

// Digits after the point that the tick size needs.
int Decimals(double tick) {
  // Tries 0, 1, 2 and so on until the tick times that power of ten is whole: 0.05 gives 0.05, 0.5,
  // then 5, so 2 digits. The 1e-9 allows for ticks that a double cannot hold exactly, and the
  // limit of 6 ends the loop for a tick that never comes out whole.
  int digits = 0;
  while (digits < 6 && std::fabs(tick * std::pow(10, digits) - std::round(tick * std::pow(10, digits))) > 1e-9) ++digits;
  return digits;
}

// Trailing zeros are kept, so all prices of a contract show the same number of places: 71.5 with 2
// digits is "71.50".
std::string Decimal(double value, int digits) {
  char text[64];
  snprintf(text, sizeof text, "%.*f", digits, value);
  return text;
}

// Uses the process's time zone. localtime_r fills a local struct, so calls on several threads
// share no buffer. The 32 characters suffice for the date and time formats used here; strftime
// leaves the buffer unspecified when the text does not fit, so a longer format needs a larger one.
std::string LocalText(time_t t, const char *format) {
  tm local{};
  localtime_r(&t, &local);
  char text[32];
  strftime(text, sizeof text, format, &local);
  return text;
}

// Returns the array as text, so "TradeTime" is a string that holds JSON and the client has to
// parse it a second time. A night session of 1260 to 150 becomes "21:00" and "02:30"; only the
// smaller end tells that it runs past midnight.
std::string SessionsJson(const Commodity &c) {
  json sessions = json::array();
  for (const Session &s : c.sessions) {
    char start[24], end[24];
    snprintf(start, sizeof start, "%02d:%02d", s.start / 60, s.start % 60);
    snprintf(end, sizeof end, "%02d:%02d", s.end / 60, s.end % 60);
    sessions.push_back(json{{"Start", start}, {"End", end}});
  }
  return sessions.dump();
}

json ExchangeList(const Market &market) {
  json data = json::array();
  int order = 0;
  for (const Exchange &e : market.Exchanges()) {
    data.push_back(json{{"Id", e.id},
                    {"ExchangeNo", e.no},
                    {"ExchangeName", e.name},
                    {"UpdateTime", std::string(kCatalogueTime)},
                    {"UpdataStatus", 0},
                    {"OrderNum", ++order}});
  }
  return data;
}

// Nests each commodity's contracts in its row. A contract refers to its commodity by index, not by
// id, so the match below is made on `i`, while the "Commodity" sent out is the row id.
// "MfContract" stays 0 when no contract of the commodity is marked main.
json CommoditiesOf(const Market &market, const std::string &exchange, time_t now) {
  json data = json::array();
  const auto &commodities = market.Commodities();
  for (size_t i = 0; i < commodities.size(); ++i) {
    const Commodity &m = commodities[i];
    if (m.exchangeNo != exchange) continue;
    json contracts = json::array();
    int mainId = 0;
    for (const Contract &c : market.Contracts()) {
      if (c.commodity != static_cast<int>(i)) continue;
      if (c.main) mainId = c.id;
      // The dates are put together from the contract number, which must be year and month in four
      // digits: "2705" gives the expiry "20270515" and the first notice day "20270501".
      contracts.push_back(json{{"Id", c.id},
                           {"Commodity", m.id},
                           {"ContractCode", c.code},
                           {"ContractExpDate", "20" + c.no + "15"},
                           {"ContractName", c.name},
                           {"ShortName", c.name},
                           {"ContractNo", c.no},
                           {"ContractType", 1},
                           {"FirstNoticeDate", "20" + c.no + "01"},
                           {"LastTradeDate", "20" + c.no + "15"},
                           {"PreClose", static_cast<int>(market.PreClose(c, now))},
                           {"TrCount", 0},
                           {"UpdataStatus", 0},
                           {"UpdateTime", std::string(kCatalogueTime)}});
    }
    data.push_back(json{{"ID", m.id},
                    {"CommodityId", CommodityNumber(m)},
                    {"ExchangeNo", m.exchangeNo},
                    {"CommodityType", static_cast<int>(m.type)},
                    {"CommodityNo", m.no},
                    {"ShortName", m.name},
                    {"CommodityEngName", m.engName},
                    {"TradeCurrency", "CNY"},
                    {"ContractSize", m.contractSize},
                    {"OpenCloseMode", 0},
                    {"StrikePriceTimes", 1},
                    {"CommodityTickSize", m.tickSize},
                    {"TradeTime", SessionsJson(m)},
                    {"MfContract", mainId},
                    {"UpdateTime", std::string(kCatalogueTime)},
                    {"UpdataStatus", 0},
                    {"OrderNum", static_cast<int>(i) + 1},
                    {"Contracts", contracts}});
  }
  return data;
}

// One row of a K-line or time-sharing reply: every value a string; the
// terminal shows a bar's "amount" as its open interest.
json Row(const Bar &bar, int digits) {
  // nlohmann::json makes an object of this list because each inner list is a pair that starts with
  // a string. For a bar of minutes the date and time are those of its end, so the minute from
  // 09:00 reads "09:01:00".
  return {{"date", LocalText(bar.time, "%Y-%m-%d")},
          {"time", LocalText(bar.time, "%H:%M:%S")},
          {"open", Decimal(bar.open, digits)},
          {"high", Decimal(bar.high, digits)},
          {"low", Decimal(bar.low, digits)},
          {"close", Decimal(bar.close, digits)},
          {"volume", std::to_string(bar.volume)},
          {"amount", std::to_string(bar.openInterest)}};
}

// The contract of the body's "Key", or an error reply.
const Contract *ContractOf(const Market &market, const json &body, PeerReply *error) {
  // `*error` is written only when the result is null, so callers test the pointer before they
  // return the error.
  const Contract *contract = market.Find(TextMember(body, "Key"));
  if (contract == nullptr) *error = JsonReply(kUnknownContract, "合约不存在");
  return contract;
}

// Shared by the standard and the custom periods. A negative "Count" becomes 0 and yields an empty
// list. "UnixTime" passes through uint32_t so that a value that wrapped negative in 32 bits
// becomes a late time again: -1 is read as 4294967295, not as a second before 1970.
PeerReply BarsReply(const Market &market, const Contract &contract, Period period, const json &body, time_t now) {
  const int count = std::clamp(IntMember(body, "Count"), 0, kMaxBars);
  // "UnixTime" 0 asks for the newest bars, otherwise for those before it.
  const time_t before = static_cast<time_t>(static_cast<uint32_t>(IntMember(body, "UnixTime")));
  const std::vector<Bar> bars = market.Bars(contract, period, before, now, count);
  const int digits = Decimals(market.CommodityOf(contract).tickSize);
  json data = json::array();
  for (auto it = bars.rbegin(); it != bars.rend(); ++it) data.push_back(Row(*it, digits));  // newest first
  return Success(data);
}

// Wraps a handler of the envelope's JSON body.
template <typename Handler>
peers::Responder Enveloped(Handler handler) {
  // The handler is copied into the responder, which outlives this call; whatever the handler
  // captured by reference must live as long as the server uses it. `body` and `error` are local to
  // each request.
  return [handler](const RecordedRequest &request) {
    json body;
    PeerReply error;
    if (!RequestBody(request, true, &body, &error)) return error;
    return handler(body);
  };
}

}  // namespace

// The header's extern declaration gives this constant external linkage; without it a const at
// namespace scope would be visible in this source file only.
const char kCatalogueTime[] = "2026-01-01 00:00:00";

void ServeMarketData(peers::HttpPeer &server, const Market &market, const SimClock &clock) {
  server.Respond("/v1/user/all/exchange", Enveloped([&market](const json &) { return Success(ExchangeList(market)); }));
  server.Respond("/v1/user/exchange/contract", Enveloped([&market, &clock](const json &body) {
                   const std::string exchange = TextMember(body, "ExchangeCode");
                   const auto &all = market.Exchanges();
                   // Checked first so that an unknown exchange gets an error, while a known one
                   // without commodities gets an empty list.
                   if (std::none_of(all.begin(), all.end(), [&](const Exchange &e) { return e.no == exchange; })) {
                     return JsonReply(kUnknownContract, "交易所不存在");
                   }
                   return Success(CommoditiesOf(market, exchange, clock.Now()));
                 }));
  server.Respond("/v1/user/updatetime", Enveloped([](const json &) { return Success(std::string(kCatalogueTime)); }));
  server.Respond("/v1/kline/time", Enveloped([&market, &clock](const json &body) {
                   PeerReply error;
                   const Contract *contract = ContractOf(market, body, &error);
                   if (contract == nullptr) return error;
                   const int digits = Decimals(market.CommodityOf(*contract).tickSize);
                   json data = json::array();
                   for (const Bar &minute : market.TimeSharing(*contract, clock.Now())) {
                     // Row formats all the fields, and this reply passes on five of them: a
                     // time-sharing point has no open, high or low.
                     json row = Row(minute, digits);
                     data.push_back(json{{"date", row["date"]},
                                     {"time", row["time"]},
                                     {"close", row["close"]},
                                     {"volume", row["volume"]},
                                     {"amount", row["amount"]}});
                   }
                   return Success(data);
                 }));
  server.Respond("/v1/kline/data", Enveloped([&market, &clock](const json &body) {
                   PeerReply error;
                   const Contract *contract = ContractOf(market, body, &error);
                   if (contract == nullptr) return error;
                   Period period;
                   // `period` is set only when the code is known, so it must not be read before
                   // this test.
                   if (!PeriodOfKType(IntMember(body, "KType"), &period)) return JsonReply(kBadRequest, "周期错误");
                   return BarsReply(market, *contract, period, body, clock.Now());
                 }));
  server.Respond("/v1/kline/custom", Enveloped([&market, &clock](const json &body) {
                   PeerReply error;
                   const Contract *contract = ContractOf(market, body, &error);
                   if (contract == nullptr) return error;
                   Period period;
                   // "Period" is the length and "Flag" its unit: 3 with flag 2 asks for bars of
                   // three hours.
                   if (!PeriodOfCustom(IntMember(body, "Period"), IntMember(body, "Flag"), &period)) {
                     return JsonReply(kBadRequest, "周期错误");
                   }
                   return BarsReply(market, *contract, period, body, clock.Now());
                 }));
}

}  // namespace simbroker
