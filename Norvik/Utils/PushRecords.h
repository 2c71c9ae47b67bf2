// The payload records of the trade session's order, position and
// floating-profit push events: one pushed message each, its UTF-8 texts
// converted to wide text. Members carry the message's field names.
//
// Plain values: default-constructed with empty texts and zero numbers;
// copied member by member.
#pragma once

#include <soui/SString.h>

#include <cstdint>

// One order as pushed.
struct OrderPush {
  SOUI::SStringW OrderId;
  SOUI::SStringW ExchangeNo;
  int32_t CommodityType = 0;
  SOUI::SStringW CommodityNo;
  SOUI::SStringW ContractNo;
  SOUI::SStringW ContractName;
  int32_t OrderType = 0;
  int32_t OrderOpType = 0;
  int32_t TimeInForce = 0;
  SOUI::SStringW ExpireTime;
  int32_t OrderSide = 0;
  int32_t PositionEffect = 0;
  double OrderPrice = 0;
  double StopPrice = 0;
  int32_t OrderQty = 0;
  int32_t MatchQty = 0;
  SOUI::SStringW TradeCurrency;
  int32_t OrderState = 0;
  int32_t ErrorCode = 0;
  SOUI::SStringW ErrorText;
  SOUI::SStringW CreateTime;
  SOUI::SStringW OrderLocalID;
  SOUI::SStringW OrderRef;
  int32_t RequestID = 0;
  int32_t OrderSource = 0;
  double ContractSize = 0;
  double CommodityTickSize = 0;
  SOUI::SStringW UpdateTime;
};

// One position as pushed.
struct PositionPush {
  SOUI::SStringW PositionNo;
  SOUI::SStringW ExchangeNo;
  int32_t CommodityType = 0;
  SOUI::SStringW CommodityNo;
  SOUI::SStringW ContractNo;
  SOUI::SStringW ContractName;
  int32_t Side = 0;
  double PositionPrice = 0;
  int32_t PositionQty = 0;
  int32_t AvailableQty = 0;
  double CalculatePrice = 0;
  double PositionFloat = 0;
  SOUI::SStringW CreateTime;
  SOUI::SStringW TradeCurrency;
  double ContractSize = 0;
  double CommodityTickSize = 0;
  double Deposit = 0;
  double PreClose = 0;
  double MarkPositionFloat = 0;
};

// One position's floating profit as pushed.
struct PositionFloat {
  int64_t AccountId = 0;  // 64-bit, as the message carries it
  SOUI::SStringW AccountNo;
  SOUI::SStringW UserName;
  SOUI::SStringW PositionId;
  SOUI::SStringW PositionNo;
  double CalculatePrice = 0;
  double PositionProfit = 0;
  SOUI::SStringW UpdateTime;
  double PreClose = 0;
  double MarkPositionFloat = 0;
};
