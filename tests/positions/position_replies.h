// Positions replies as the trading back-end sends them, for the position
// tests: one element of "data" with every mandatory key, and the reply.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

// A position of SHFE copper 2101 (commodity type 'F', tick 1) with every
// key a reply carries.
inline nlohmann::json PositionElement(const std::string &number, int side, int quantity, double price) {
  return {{"PositionNo", number},  {"ExchangeNo", "SHFE"},      {"CommodityType", 'F'},
          {"CommodityNo", "cu"},   {"ContractNo", "2101"},      {"MatchSide", side},
          {"CommodityTickSize", 1}, {"ContractSize", 5},        {"ContractName", "沪铜2101"},
          {"ContractCode", "cu2101"}, {"PositionPrice", price}, {"PositionQty", quantity},
          {"AvailableQty", quantity}, {"PositionEffect", 'O'},  {"PreClose", 3490.0},
          {"MarkFloat", 0.0},      {"CalculatePrice", 3495.0},  {"TradeCurrency", "CNY"},
          {"MarginValue", 1000.0}, {"FeeValue", 2.0},           {"PositionProfit", 0.0},
          {"TradeTime", "2026-12-16 09:30:05"}, {"CreateTime", "2026-12-16 09:30:05"}};
}

inline nlohmann::json Reply(const std::vector<nlohmann::json> &elements) {
  return {{"code", 0}, {"msg", "ok"}, {"data", elements}};
}
