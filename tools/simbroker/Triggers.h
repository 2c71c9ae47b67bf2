// The orders the trading back-end keeps until the price reaches them:
// stop-profit/stop-loss rules on a position ("/v1/order/set/stopWinLoss" and
// its query, change, enable and delete paths) and conditional orders
// ("/v1/order/condition/add", "/update", "/del", "/qry"). Check compares
// them with the market and hands back the orders that are due; the back-end
// places them and reports back with Placed.
//
// A rule closes its lots at the market when the price reaches the stop-
// profit or stop-loss price, or falls back by the trailing distance
// ("FloatLoss") from the best price since the rule was set; it is then
// spent (state 0). The change path reads "State" the other way round from
// the query's: 0 switches the rule on, anything else off, which is what
// the terminal sends. A conditional order is placed when its watched price
// (1 last, 2 bid, 3 ask) is at or above (1) or at or below (2) its condition
// price; its status becomes 4 (triggered), or 5 with the reason when the
// order is refused.
//
// A rule valid for the day (close type 'T') and a conditional order valid
// for the day (time in force 1) end with the trading day they were set or
// last changed in (TradingDayEnd): the rule is removed, the order's status
// becomes 3 (deleted on expiry). Check ends them before it looks at the
// price, so one the price reaches only after its day fires no more.
//
// Not thread-safe: the back-end calls it under its lock.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Market.h"
#include "peers/http/HttpPeer.h"

namespace simbroker {

// An order a trigger asks for: the body of "/v1/order/new", and where it came from.
struct DueOrder {
  std::string account;
  nlohmann::json body;
  int source;            // "OrderOpType" of the order
  int64_t condition = 0;  // the conditional order's id, 0 for a stop rule
};

class Triggers {
 public:
  explicit Triggers(const Market &market) : m_market(market) {}

  // `held` is the lots the account holds in the rule's contract and side.
  peers::PeerReply SetStop(const std::string &account, const nlohmann::json &body, int held, time_t now);
  peers::PeerReply ChangeStop(const std::string &account, const nlohmann::json &body, time_t now);
  peers::PeerReply EnableStop(const std::string &account, const nlohmann::json &body);
  peers::PeerReply DeleteStop(const std::string &account, const nlohmann::json &body);
  peers::PeerReply QueryStops(const std::string &account, const nlohmann::json &body) const;

  peers::PeerReply AddCondition(const std::string &account, const nlohmann::json &body, time_t now);
  peers::PeerReply UpdateCondition(const std::string &account, const nlohmann::json &body, time_t now);
  peers::PeerReply DeleteCondition(const std::string &account, const nlohmann::json &body, time_t now);
  peers::PeerReply QueryConditions(const std::string &account) const;

  // The orders due at `now`; their rules and conditions are spent. Ends the
  // day-valid ones whose day is over first.
  std::vector<DueOrder> Check(time_t now);
  // The back-end's answer to a conditional order it placed: `error` empty
  // when it was taken.
  void Placed(int64_t condition, const std::string &error, time_t now);

 private:
  struct Stop {
    int64_t id;
    std::string account;
    const Contract *contract;
    int side;  // the position's
    int qty;
    int closeType;
    double stopWin, stopLoss, floatLoss;
    int state;  // 1 active, 0 disabled or spent
    time_t created;
    time_t expires;  // the end of its day when valid for the day, else 0
    double best;  // best price since the rule was set or enabled
  };
  struct Condition {
    int64_t id;
    std::string account;
    const Contract *contract;
    nlohmann::json order;  // the order's fields as the request gave them
    int priceType, conditionType;
    double conditionPrice;
    int status;
    std::string message;
    time_t created, updated;
    time_t expires;  // the end of its day when valid for the day, else 0
  };

  // Reads the order and condition fields of `body` into `c` (the contract
  // stays); an empty text when they are valid, else the reason.
  std::string ReadCondition(const nlohmann::json &body, Condition *c) const;
  Stop *FindStop(const std::string &account, const nlohmann::json &body);
  Condition *FindCondition(const std::string &account, const nlohmann::json &body);
  double Watched(const Contract &c, int priceType, time_t now) const;
  // Removes the rules and ends the orders whose day ended by `now`.
  void Expire(time_t now);

  const Market &m_market;
  std::vector<Stop> m_stops;
  std::vector<Condition> m_conditions;
  int64_t m_serial = 0;
};

}  // namespace simbroker
