/*
 * Keeps stop rules and conditional orders in two lists and turns them into order bodies when the
 * quoted price reaches them. Requests add, change and query entries by account; Check then ends
 * what has run out, tests what is still armed and returns the orders due. An entry is marked spent
 * or triggered before it is returned, so the next Check passes over it. The caller places the
 * orders and hands the outcome of a conditional one to Placed, which settles its status and
 * message.
 */
#include "Triggers.h"

#include <algorithm>
#include <cmath>

#include "Replies.h"

namespace simbroker {
namespace {

using nlohmann::json;
using peers::PeerReply;

constexpr int kActive = 1;
constexpr int kSpent = 0;
enum ConditionStatus { kWaiting = 1, kDeleted = 2, kExpired = 3, kTriggered = 4, kFailed = 5 };
constexpr int kRuleForTheDay = 'T';  // "CloseType"
constexpr int kOrderForTheDay = 1;     // "TimeInForce"
// "OrderOpType" of the orders the back-end places for the user.
constexpr int kStopSource = '8';       // 止盈止损
constexpr int kConditionSource = '5';  // 委托操作

// When a stop rule or conditional order set at `now` ends: its day's end,
// or never (0).
time_t ExpiryOf(bool forTheDay, time_t now) { return forTheDay ? TradingDayEnd(now) : 0; }

// The tolerance absorbs floating-point error: 0.3 / 0.1 comes out just under 3 and still counts as
// on the grid, while 0.35 / 0.1 is half a tick off.
bool OnGrid(double price, double tick) { return std::fabs(price / tick - std::round(price / tick)) < 1e-6; }

// A missing or non-integer id reads as 0, which matches no entry because ids start at 1.
int64_t RecordId(const json &body, const char *name) {
  auto it = body.find(name);
  return it != body.end() && it->is_number_integer() ? it->get<int64_t>() : 0;
}

}  // namespace

// The rule is built before it is checked, so a refused quantity or price still uses up an id. Its
// best price starts at the current quote, the first reference for the trailing distance.
PeerReply Triggers::SetStop(const std::string &account, const json &body, int held, time_t now) {
  const Contract *contract = m_market.Find(ContractKey(body));
  if (contract == nullptr) return JsonReply(kUnknownContract, "合约不存在");
  Stop stop{++m_serial, account, contract, IntMember(body, "MatchSide"), IntMember(body, "OrderQty"),
            IntMember(body, "CloseType"), NumberMember(body, "StopWin"), NumberMember(body, "StopLoss"),
            NumberMember(body, "FloatLoss"), kActive, now,
            ExpiryOf(IntMember(body, "CloseType") == kRuleForTheDay, now), m_market.QuotedPrice(*contract, now)};
  if (held <= 0 || stop.qty <= 0 || stop.qty > held) return JsonReply(kBadOrder, "止盈止损数量超过持仓");
  if (stop.stopWin <= 0 && stop.stopLoss <= 0 && stop.floatLoss <= 0) return JsonReply(kBadOrder, "未设置止盈止损价");
  m_stops.push_back(stop);
  return Success(json{{"Id", stop.id}});
}

// The pointer leads into the vector, so it holds only until a rule is added or removed. Another
// account's id counts as not found.
Triggers::Stop *Triggers::FindStop(const std::string &account, const json &body) {
  const int64_t id = RecordId(body, "RecordId");
  for (Stop &s : m_stops) {
    if (s.id == id && s.account == account) return &s;
  }
  return nullptr;
}

// Quantity, close type, prices and state are all replaced, so the body must carry the full set and
// not just the differences. A day rule's end is counted anew from `now`; the best price is kept.
PeerReply Triggers::ChangeStop(const std::string &account, const json &body, time_t now) {
  Stop *stop = FindStop(account, body);
  if (stop == nullptr) return JsonReply(kUnknownOrder, "止盈止损记录不存在");
  if (IntMember(body, "OrderQty") <= 0) return JsonReply(kBadOrder, "止盈止损数量错误");
  stop->qty = IntMember(body, "OrderQty");
  stop->closeType = IntMember(body, "CloseType");
  stop->expires = ExpiryOf(stop->closeType == kRuleForTheDay, now);
  stop->stopWin = NumberMember(body, "StopWin");
  stop->stopLoss = NumberMember(body, "StopLoss");
  stop->floatLoss = NumberMember(body, "FloatLoss");
  stop->state = IntMember(body, "State") == 0 ? kActive : kSpent;
  return Success(nullptr);
}

PeerReply Triggers::EnableStop(const std::string &account, const json &body) {
  Stop *stop = FindStop(account, body);
  if (stop == nullptr) return JsonReply(kUnknownOrder, "止盈止损记录不存在");
  auto enable = body.find("Enable");
  // Only a JSON true arms the rule; a missing or non-boolean value switches it off. A rule that
  // has fired can be armed again this way.
  stop->state = enable != body.end() && enable->is_boolean() && enable->get<bool>() ? kActive : kSpent;
  return Success(nullptr);
}

PeerReply Triggers::DeleteStop(const std::string &account, const json &body) {
  const Stop *stop = FindStop(account, body);
  if (stop == nullptr) return JsonReply(kUnknownOrder, "止盈止损记录不存在");
  m_stops.erase(m_stops.begin() + (stop - m_stops.data()));
  return Success(nullptr);
}

PeerReply Triggers::QueryStops(const std::string &account, const json &body) const {
  const Contract *contract = m_market.Find(ContractKey(body));
  const int side = IntMember(body, "MatchSide");
  json rows = json::array();
  for (const Stop &s : m_stops) {
    // Contracts are compared by address. An unknown one gives null, which no stored rule has, so
    // the reply is an empty list and not an error.
    if (s.account != account || s.contract != contract || s.side != side) continue;
    rows.push_back({{"Id", s.id},
                    {"CreateAt", TimeText(s.created)},
                    {"RealQty", s.qty},
                    {"StopWin", s.stopWin},
                    {"StopLoss", s.stopLoss},
                    {"FloatLoss", s.floatLoss},
                    {"CloseType", s.closeType},
                    {"State", s.state}});
  }
  return Success(rows);
}

// Writes into `c` before checking it, so callers pass a local copy and store it only on success.
// The contract fields come from the market's record, not from the request.
std::string Triggers::ReadCondition(const json &body, Condition *c) const {
  const Commodity &m = m_market.CommodityOf(*c->contract);
  c->order = {{"ExchangeNo", m.exchangeNo},
              {"CommodityType", static_cast<int>(m.type)},
              {"CommodityNo", m.no},
              {"ContractNo", c->contract->no}};
  for (const char *name : {"OrderType", "TimeInForce", "OrderSide", "PositionEffect", "OrderQty"}) {
    c->order[name] = IntMember(body, name);
  }
  c->order["OrderPrice"] = NumberMember(body, "OrderPrice");
  c->priceType = IntMember(body, "PriceType");
  c->conditionType = IntMember(body, "ConditionType");
  c->conditionPrice = NumberMember(body, "ConditionPrice");
  if (c->priceType < 1 || c->priceType > 3 || (c->conditionType != 1 && c->conditionType != 2) ||
      c->conditionPrice <= 0 || !OnGrid(c->conditionPrice, m.tickSize)) {
    return "触发条件错误";
  }
  // Sides, effects and types are character codes held as integers, so 'B' is 66. The price matters
  // for a limit order ('2') only; a market order's is not checked.
  const int side = c->order["OrderSide"], effect = c->order["PositionEffect"], type = c->order["OrderType"];
  const int qty = c->order["OrderQty"];
  const double price = c->order["OrderPrice"];
  if ((side != 'B' && side != 'S') || (effect != 'O' && effect != 'C') || (type != '1' && type != '2') || qty <= 0 ||
      qty > 1000 || (type == '2' && (price <= 0 || !OnGrid(price, m.tickSize)))) {
    return "委托参数错误";
  }
  return std::string();
}

PeerReply Triggers::AddCondition(const std::string &account, const json &body, time_t now) {
  Condition c{0, account, m_market.Find(ContractKey(body)), {}, 0, 0, 0, kWaiting, "", now, now, 0};
  // "0000" is refused even if the market finds a contract for it: the watch list uses that number
  // for main entries.
  if (c.contract == nullptr || TextMember(body, "ContractNo") == "0000") return JsonReply(kUnknownContract, "合约不存在");
  const std::string error = ReadCondition(body, &c);
  if (!error.empty()) return JsonReply(kBadOrder, error);
  c.expires = ExpiryOf(c.order["TimeInForce"] == kOrderForTheDay, now);
  c.id = ++m_serial;
  m_conditions.push_back(c);
  return Success(json{{"Id", c.id}});
}

// Finds waiting orders only: one that has triggered, failed, expired or been deleted can no longer
// be changed, though the query still lists it.
Triggers::Condition *Triggers::FindCondition(const std::string &account, const json &body) {
  const int64_t id = RecordId(body, "Id");
  for (Condition &c : m_conditions) {
    if (c.id == id && c.account == account && c.status == kWaiting) return &c;
  }
  return nullptr;
}

PeerReply Triggers::UpdateCondition(const std::string &account, const json &body, time_t now) {
  Condition *c = FindCondition(account, body);
  if (c == nullptr) return JsonReply(kUnknownOrder, "条件单不存在或已触发");
  // Edits a copy so that a refused change leaves the waiting order as it was.
  Condition changed = *c;
  const std::string error = ReadCondition(body, &changed);
  if (!error.empty()) return JsonReply(kBadOrder, error);
  changed.updated = now;
  changed.expires = ExpiryOf(changed.order["TimeInForce"] == kOrderForTheDay, now);
  *c = changed;
  return Success(nullptr);
}

PeerReply Triggers::DeleteCondition(const std::string &account, const json &body, time_t now) {
  Condition *c = FindCondition(account, body);
  if (c == nullptr) return JsonReply(kUnknownOrder, "条件单不存在或已触发");
  c->status = kDeleted;
  c->updated = now;
  return Success(nullptr);
}

PeerReply Triggers::QueryConditions(const std::string &account) const {
  json rows = json::array();
  for (const Condition &c : m_conditions) {
    if (c.account != account) continue;
    json row = c.order;
    row["Id"] = c.id;
    row["ConditionOrderNo"] = "T" + std::to_string(c.id);
    row["ContractName"] = c.contract->name;
    // The short name is the commodity's ("螺纹钢"): the list puts the code
    // after it.
    row["ContractShortName"] = m_market.CommodityOf(*c.contract).name;
    row["PriceType"] = c.priceType;
    row["ConditionType"] = c.conditionType;
    row["ConditionPrice"] = c.conditionPrice;
    row["Status"] = c.status;
    row["SubmitResultsMsg"] = c.message;
    row["CreateAt"] = TimeText(c.created) + ".000";
    row["UpdateAt"] = TimeText(c.updated) + ".000";
    rows.push_back(row);
  }
  return Success(rows);
}

// Types 1 and 3 both give the last price. With a last price of 3500 and a tick of 1, type 2 gives
// 3499.
double Triggers::Watched(const Contract &c, int priceType, time_t now) const {
  const double last = m_market.QuotedPrice(c, now);
  return priceType == 2 ? last - m_market.CommodityOf(c).tickSize : last;  // the book's bid is a tick below
}

void Triggers::Expire(time_t now) {
  auto over = [now](time_t expires) { return expires != 0 && expires <= now; };
  m_stops.erase(std::remove_if(m_stops.begin(), m_stops.end(), [&](const Stop &s) { return over(s.expires); }),
                m_stops.end());
  for (Condition &c : m_conditions) {
    if (c.status != kWaiting || !over(c.expires)) continue;
    c.status = kExpired;
    // Stamped with the moment the order ended, not with `now`, since Check may run later.
    c.updated = c.expires;
  }
}

std::vector<DueOrder> Triggers::Check(time_t now) {
  Expire(now);
  std::vector<DueOrder> due;
  for (Stop &s : m_stops) {
    if (s.state != kActive) continue;
    const double price = m_market.QuotedPrice(*s.contract, now);
    // The sign mirrors the tests for a short position. A long with a stop-profit of 110 fires at
    // 111, as (111 - 110) * 1 >= 0; a short with one of 90 fires at 89, as (89 - 90) * -1 >= 0.
    const double sign = s.side == 'B' ? 1 : -1;
    // The best price moves before the trailing test, so a new best counts as a fall of 0. A long
    // with a best of 108 and a distance of 5 fires at 103 or lower.
    if ((price - s.best) * sign > 0) s.best = price;
    const bool win = s.stopWin > 0 && (price - s.stopWin) * sign >= 0;
    const bool loss = s.stopLoss > 0 && (s.stopLoss - price) * sign >= 0;
    const bool trail = s.floatLoss > 0 && (s.best - price) * sign >= s.floatLoss;
    if (!win && !loss && !trail) continue;
    s.state = kSpent;
    const Commodity &m = m_market.CommodityOf(*s.contract);
    // A market order on the opposite side closes the lots, so no price is given; the condition id
    // stays 0.
    due.push_back({s.account,
                   {{"ExchangeNo", m.exchangeNo},
                    {"CommodityType", static_cast<int>(m.type)},
                    {"CommodityNo", m.no},
                    {"ContractNo", s.contract->no},
                    {"OrderType", static_cast<int>('1')},
                    {"OrderSide", s.side == 'B' ? 'S' : 'B'},
                    {"PositionEffect", static_cast<int>('C')},
                    {"OrderQty", s.qty}},
                   kStopSource});
  }
  for (Condition &c : m_conditions) {
    if (c.status != kWaiting) continue;
    const double price = Watched(*c.contract, c.priceType, now);
    // Skips an order whose price is not reached; a price equal to the condition price fires either
    // type.
    if (c.conditionType == 1 ? price < c.conditionPrice : price > c.conditionPrice) continue;
    c.status = kTriggered;
    c.updated = now;
    due.push_back({c.account, c.order, kConditionSource, c.id});
  }
  return due;
}

// Id 0, which stop orders carry, matches nothing. The query shows the text kept here as the submit
// result.
void Triggers::Placed(int64_t condition, const std::string &error, time_t now) {
  for (Condition &c : m_conditions) {
    if (c.id != condition) continue;
    c.status = error.empty() ? kTriggered : kFailed;
    c.message = error.empty() ? "触发成功" : error;
    c.updated = now;
  }
}

}  // namespace simbroker
