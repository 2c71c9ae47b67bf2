// Stop-profit/stop-loss rules and conditional orders valid for the day end
// with their trading day; those valid until removed stay.
#include "Triggers.h"

#include <gtest/gtest.h>

#include <string>

#include "Replies.h"
#include "SimClock.h"

namespace {

using nlohmann::json;

class TriggersExpiryTest : public ::testing::Test {
 protected:
  // The clock of seed 4 starts on a Friday morning.
  TriggersExpiryTest() : m_start(simbroker::ClockStart(4)), m_market(4, m_start), m_triggers(m_market) {}

  const simbroker::Contract &AContract() const { return m_market.Contracts().front(); }
  double Tick() const { return m_market.CommodityOf(AContract()).tickSize; }
  json ContractOf() const {
    const simbroker::Commodity &m = m_market.CommodityOf(AContract());
    return {{"ExchangeNo", m.exchangeNo},
            {"CommodityType", static_cast<int>(m.type)},
            {"CommodityNo", m.no},
            {"ContractNo", AContract().no}};
  }
  // A rule on a long position whose stop-profit price is far out of reach.
  int64_t SetStop(char closeType, time_t now) {
    json body = ContractOf();
    body.update({{"MatchSide", 'B'}, {"OrderQty", 1}, {"CloseType", closeType}, {"StopWin", Tick() * 1e7}});
    const json reply = json::parse(m_triggers.SetStop("sim001", body, 1, now).body);
    EXPECT_EQ(reply.value("code", -1), simbroker::kOk) << reply;
    return reply["data"]["Id"];
  }
  // A market order that waits for the last price to be at or below `price`.
  int64_t AddCondition(int timeInForce, double price, time_t now) {
    json body = ContractOf();
    body.update({{"OrderType", '1'}, {"TimeInForce", timeInForce}, {"OrderSide", 'B'}, {"OrderPrice", 0},
                 {"OrderQty", 1}, {"PositionEffect", 'O'}, {"PriceType", 1}, {"ConditionType", 2},
                 {"ConditionPrice", price}});
    const json reply = json::parse(m_triggers.AddCondition("sim001", body, now).body);
    EXPECT_EQ(reply.value("code", -1), simbroker::kOk) << reply;
    return reply["data"]["Id"];
  }
  // The close types of the account's rules on the contract.
  std::string StopTypes() const {
    json query = ContractOf();
    query["MatchSide"] = 'B';
    const json reply = json::parse(m_triggers.QueryStops("sim001", query).body);
    std::string types;
    for (const json &rule : reply["data"]) {
      types += static_cast<char>(rule["CloseType"].get<int>());
    }
    return types;
  }
  int StatusOf(int64_t id) const {
    const json reply = json::parse(m_triggers.QueryConditions("sim001").body);
    for (const json &c : reply["data"]) {
      if (c["Id"] == id) return c["Status"];
    }
    return 0;
  }

  const time_t m_start;
  const simbroker::Market m_market;
  simbroker::Triggers m_triggers;
};

TEST_F(TriggersExpiryTest, DayValidRulesAndOrdersEndWithTheirTradingDay) {
  const time_t end = simbroker::TradingDayEnd(m_start);
  SetStop('T', m_start);
  SetStop('A', m_start);
  const int64_t forTheDay = AddCondition(1, Tick(), m_start);
  const int64_t untilRemoved = AddCondition(2, Tick(), m_start);

  EXPECT_TRUE(m_triggers.Check(end - 1).empty());
  EXPECT_EQ(StopTypes(), "TA");
  EXPECT_EQ(StatusOf(forTheDay), 1);

  EXPECT_TRUE(m_triggers.Check(end).empty());
  EXPECT_EQ(StopTypes(), "A");
  EXPECT_EQ(StatusOf(forTheDay), 3);  // deleted on expiry
  EXPECT_EQ(StatusOf(untilRemoved), 1);
  // An ended order can be neither changed nor deleted.
  EXPECT_EQ(json::parse(m_triggers.DeleteCondition("sim001", {{"Id", forTheDay}}, end).body).value("code", -1),
            simbroker::kUnknownOrder);

  // Set in the evening, they belong to the next trading day (Monday).
  const time_t evening = end + 6 * 3600;
  SetStop('T', evening);
  const int64_t nextDay = AddCondition(1, Tick(), evening);
  EXPECT_TRUE(m_triggers.Check(evening + 24 * 3600).empty());
  EXPECT_EQ(StopTypes(), "AT");
  EXPECT_EQ(StatusOf(nextDay), 1);
  m_triggers.Check(simbroker::TradingDayEnd(evening));
  EXPECT_EQ(StopTypes(), "A");
  EXPECT_EQ(StatusOf(nextDay), 3);
}

// An order is listed under its contract's name, its commodity's short name
// (the list adds the code) and its code.
TEST_F(TriggersExpiryTest, AnOrderIsListedUnderItsCommoditysShortName) {
  AddCondition(2, Tick(), m_start);
  const json reply = json::parse(m_triggers.QueryConditions("sim001").body);
  ASSERT_EQ(reply["data"].size(), 1u);
  const json &order = reply["data"][0];
  EXPECT_EQ(order["ContractShortName"], m_market.CommodityOf(AContract()).name);
  EXPECT_EQ(order["ContractName"], AContract().name);
  EXPECT_EQ(order["CommodityNo"].get<std::string>() + order["ContractNo"].get<std::string>(), AContract().code);
}

// The price reaches the order only after its day: it ends instead of firing.
TEST_F(TriggersExpiryTest, AnOrderFirstCheckedAfterItsDayEndsWithoutFiring) {
  const time_t end = simbroker::TradingDayEnd(m_start);
  const int64_t forTheDay = AddCondition(1, Tick() * 1e7, m_start);  // at or below: met at once
  const int64_t untilRemoved = AddCondition(2, Tick() * 1e7, m_start);
  const std::vector<simbroker::DueOrder> due = m_triggers.Check(end + 60);
  ASSERT_EQ(due.size(), 1u);
  EXPECT_EQ(due[0].condition, untilRemoved);
  EXPECT_EQ(StatusOf(forTheDay), 3);
  EXPECT_EQ(StatusOf(untilRemoved), 4);
}

// A rule changed to valid-for-the-day ends with the day of the change.
TEST_F(TriggersExpiryTest, ARuleChangedToDayValidEndsWithTheDayOfTheChange) {
  const int64_t id = SetStop('A', m_start);
  const time_t monday = simbroker::TradingDayEnd(simbroker::TradingDayEnd(m_start)) - 3600;
  const json change = {{"RecordId", id}, {"OrderQty", 1}, {"CloseType", 'T'}, {"StopWin", Tick() * 1e7},
                       {"State", 0}};
  ASSERT_EQ(json::parse(m_triggers.ChangeStop("sim001", change, monday).body).value("code", -1), simbroker::kOk);
  m_triggers.Check(monday + 3600 - 1);
  EXPECT_EQ(StopTypes(), "T");
  m_triggers.Check(monday + 3600);
  EXPECT_EQ(StopTypes(), "");
}

// A change reads "State" inverted, as the terminal sends it: 0 switches the
// rule on, 1 off; the query answers the rule's own state.
TEST_F(TriggersExpiryTest, AChangeReadsItsStateInverted) {
  const int64_t id = SetStop('A', m_start);
  json query = ContractOf();
  query["MatchSide"] = 'B';
  for (const int sent : {1, 0, 1}) {
    const json change = {{"RecordId", id}, {"OrderQty", 1}, {"CloseType", 'A'}, {"StopWin", Tick() * 1e7},
                         {"State", sent}};
    ASSERT_EQ(json::parse(m_triggers.ChangeStop("sim001", change, m_start).body).value("code", -1), simbroker::kOk);
    EXPECT_EQ(json::parse(m_triggers.QueryStops("sim001", query).body)["data"][0]["State"], sent == 0 ? 1 : 0);
  }
}

}  // namespace
