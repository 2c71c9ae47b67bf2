// Sample records the record-list tests share: one order, conditional order,
// fill and held position each, with the fields a test varies as arguments.
#pragma once

#include "Window/Adapter/DealsMcAdapter.h"
#include "Window/Adapter/OrdersMcAdapter.h"
#include "Window/Adapter/SettlementAdapters.h"
#include "Window/Adapter/TjdAdapter.h"

// A limit buy opening 3 lots of cu2101 at 3560, 1 filled, accepted.
inline COrderRow Order(const wchar_t *id, const wchar_t *time) {
  COrderRow row;
  row.OrderId = id;
  row.CreateTime = time;
  row.CommodityNo = L"cu";
  row.ContractNo = L"2101";
  row.ContractName = L"沪铜2101";
  row.OrderSide = 'B';
  row.PositionEffect = 'O';
  row.OrderType = '2';
  row.OrderPrice = 3560;
  row.OrderQty = 3;
  row.MatchQty = 1;
  row.OrderState = '1';
  row.OrderOpType = '0';
  row.TradeCurrency = L"CNY";
  return row;
}

// Buy-open 2 lots of cu2101 at 52100 when the last price reaches 52000,
// not triggered yet.
inline CConditionOrderRow Condition(const wchar_t *no, const wchar_t *createAt) {
  CConditionOrderRow row;
  row.Id = 7;
  row.ConditionOrderNo = no;
  row.ExchangeNo = L"SHFE";
  row.CommodityNo = L"cu";
  row.ContractNo = L"2101";
  row.ContractName = L"沪铜2101全称";
  row.ContractShortName = L"沪铜2101";
  row.PriceType = 1;
  row.ConditionType = 1;
  row.ConditionPrice = 52000;
  row.OrderType = '2';
  row.TimeInForce = 1;
  row.OrderSide = 'B';
  row.PositionEffect = 'O';
  row.OrderPrice = 52100;
  row.OrderQty = 2;
  row.Status = 1;
  row.SubmitResultsMsg = L"ok";
  row.CreateAt = createAt;
  row.UpdateAt = L"2026-12-16 10:00:00";
  return row;
}

// A buy-open fill of 2 lots of cu2101.
inline CDealsRow Deal(const wchar_t *no, const wchar_t *time, double price) {
  CDealsRow row;
  row.MatchNo = no;
  row.MatchTime = time;
  row.Contract = L"cu2101";
  row.MatchSide = 'B';
  row.PositionEffect = 'O';
  row.MatchPrice = price;
  row.MatchQty = 2;
  row.ContractName = L"沪铜2101";
  row.OrderId = L"W1";
  row.FeeValue = 5.5f;
  return row;
}

// A long position in rb2105, margin 1000 a lot, tick 1.
inline CHoldDetailRow Held(double quantity, double price, int effect, double profit) {
  CHoldDetailRow row;
  row.ExchangeNo = L"SHFE";
  row.CommodityType = 'F';
  row.CommodityNo = L"rb";
  row.ContractNo = L"2105";
  row.MatchSide = 'B';
  row.PositionEffect = effect;
  row.PositionQty = quantity;
  row.PositionPrice = price;
  row.PositionProfit = profit;
  row.MarginValue = 1000;
  row.CommodityTickSize = 1;
  row.TradeCurrency = L"CNY";
  return row;
}
