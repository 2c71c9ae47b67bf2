// Positions as the trading back-end sends them, for the position tests: one
// element of the positions reply's "data" with every mandatory key, the
// reply, and a position push.
#pragma once

#include "Utils/PushRecords.h"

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

// A push of a short SHFE copper 2102 position (tick 0.5).
inline PositionPush Push(const wchar_t *number, int quantity) {
  PositionPush push;
  push.PositionNo = number;
  push.ExchangeNo = L"SHFE";
  push.CommodityType = 'F';
  push.CommodityNo = L"cu";
  push.ContractNo = L"2102";
  push.ContractName = L"沪铜2102";
  push.Side = 'S';
  push.PositionPrice = 3520;
  push.PositionQty = quantity;
  push.AvailableQty = quantity;
  push.CalculatePrice = 3525;
  push.PositionFloat = -25;
  push.CreateTime = L"2026-12-16 10:00:00";
  push.TradeCurrency = L"USD";
  push.ContractSize = 10.9;
  push.CommodityTickSize = 0.5;
  push.Deposit = 1250.5;
  push.PreClose = 3515;
  push.MarkPositionFloat = -12.5;
  return push;
}
