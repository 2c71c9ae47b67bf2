// Conditional orders as the back-end's query (request 52) lists them, for
// the tests of the main window's list and of the edit dialog.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <utility>

// One element of "data"; the rest of its keys as a rebar order of SHFE.
inline nlohmann::json ConditionOrderJson(int64_t id, const char *number, int status, const char *createAt) {
  return {{"Id", id},
          {"ConditionOrderNo", number},
          {"ExchangeNo", "SHFE"},
          {"CommodityType", 'F'},
          {"CommodityNo", "rb"},
          {"ContractNo", "2410"},
          {"ContractName", "螺纹钢2410"},
          {"ContractShortName", "螺纹钢"},
          {"PriceType", 1},
          {"ConditionType", 1},
          {"ConditionPrice", 3500.0},
          {"OrderType", '2'},
          {"TimeInForce", 1},
          {"OrderSide", 'B'},
          {"PositionEffect", 'O'},
          {"OrderPrice", 3512.0},
          {"OrderQty", 3},
          {"Status", status},
          {"SubmitResultsMsg", ""},
          {"CreateAt", createAt},
          {"UpdateAt", ""}};
}

inline std::string ConditionReply(nlohmann::json data) {
  return nlohmann::json{{"code", 0}, {"msg", ""}, {"data", std::move(data)}}.dump();
}
