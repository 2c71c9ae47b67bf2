// The order code tables: the codes that order, fill, position,
// conditional-order and stop-profit/stop-loss records carry, and the texts
// and colours under which every list of the program shows them.
//
// Character codes are the number of an ASCII character ('B' travels as 66).
// A code outside a table is never an error: each function returns the text
// its table gives for other values. The returned texts are static.
#pragma once

#include <windows.h>

// The lists whose texts for one code differ.
enum class OrderCodeList {
  kOrders,          // the orders lists (all orders, cancellable orders)
  kConditionOrders, // the conditional-order list
  kPositionDetail,  // the position-detail list
  kPositions,       // the grouped positions list
};

// Order state ('0'..'9', 'A'..'I'); other values: empty.
LPCWSTR OrderStateText(int code);
// Order source (field OrderOpType, '0'..'8'); other values: empty.
LPCWSTR OrderSourceText(int code);
// Order side ('B' buy, 'S' sell): the orders lists show every code but 'B'
// as a sale, the conditional and grouped positions lists "未知" and the
// position detail nothing.
LPCWSTR OrderSideText(int code, OrderCodeList list);
// The side's text colour on the orders lists.
COLORREF OrderSideColor(int code);
// Position effect ('O' open, 'C' close, 'N' automatic).
LPCWSTR PositionEffectText(int code, OrderCodeList list);
// Order type ('1' market, '2' limit); other values "未知" (the orders lists
// show the price instead of this text for every code but '1').
LPCWSTR OrderTypeText(int code);
// Time in force of conditional orders (1 day, 2 until removed).
LPCWSTR TimeInForceText(int code);
// Close type of stop-profit/stop-loss settings ('T' day, 'A' until removed).
LPCWSTR CloseTypeText(int code);
// Conditional-order status (1..5) and its text colour.
LPCWSTR ConditionOrderStatusText(int code);
COLORREF ConditionOrderStatusColor(int code);
// The price a conditional order watches (1 last, 2 bid, 3 ask).
LPCWSTR PriceTypeText(int code);
// The comparison of a conditional order (1 ">=", 2 "<=").
LPCWSTR ConditionTypeText(int code);
