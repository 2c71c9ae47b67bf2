// The bodies of the CTP front's answers and pushes: the back-end's rows and
// the market's catalogue as messages of ZELTradeApi's schema (package
// echoStruct), serialised, with the trader interface's character codes.
// Texts are UTF-8, as the library expects of a front.
//
// Immutable after construction; may be used from any thread.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include <nlohmann/json.hpp>

#include "Market.h"

namespace simbroker {

// The front's id in every login answer and order of a session.
inline constexpr int32_t kCtpFrontId = 1;

// What a client sent with an order it placed through the front, which the
// order's answers and pushes echo: the session's ids, its reference, its
// time condition and, for a market order, the limit price it carried.
struct OrderOrigin {
  int32_t frontId = kCtpFrontId;
  int32_t sessionId = 0;
  std::string orderRef;
  int timeCondition = '3';  // good for the day
  double limitPrice = 0;
};

class CtpMessages {
 public:
  // `market` must outlive the messages.
  CtpMessages(const Market &market, std::string brokerId);

  // The back-end's rows of `account` (Rows, HeldFills). `origin` is what the
  // client sent with the order; null for an order placed elsewhere (no
  // session, reference or time condition of a client).
  std::string Order(const std::string &account, const nlohmann::json &row, const OrderOrigin *origin) const;
  std::string Trade(const std::string &account, const nlohmann::json &row, const std::string &orderRef) const;
  std::string Position(const std::string &account, const nlohmann::json &row, time_t now) const;
  std::string PositionDetail(const std::string &account, const nlohmann::json &heldFill, time_t now) const;
  std::string TradingAccount(const std::string &account, const nlohmann::json &funds, time_t now) const;

  // The catalogue: products are the commodities, instruments the contracts.
  std::string Exchange(const simbroker::Exchange &exchange) const;
  std::string Product(const Commodity &commodity) const;
  std::string Instrument(const Contract &contract) const;
  // Every account trades on the same terms (AccountTerms.h).
  std::string MarginRate(const std::string &account, const Contract &contract) const;
  std::string CommissionRate(const std::string &account, const Contract &contract) const;
  std::string DepthMarketData(const Contract &contract, time_t now) const;

  // The contract of an instrument id ("cu2705"); null when there is none.
  const Contract *ContractOf(const std::string &instrumentId) const;

 private:
  // The exchange of a commodity number; empty when there is none.
  std::string ExchangeOf(const std::string &commodityNo) const;

  const Market &m_market;
  const std::string m_brokerId;
};

}  // namespace simbroker
