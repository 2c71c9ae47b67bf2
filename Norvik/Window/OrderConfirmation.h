// What the order confirmation shows of an order of the boards: the body
// markup of CSubmitOrderDlg, one row per detail, each row a label text
// 80 pixels wide and its value 20 pixels to the right of it:
//   合约代码:  contract code        下单类型:  市价 / 限价 / 未知
//   合约名称:  contract name        下单价格:  price in the tick's decimals
//   买      卖:  买入 / 卖出 / 未知        (limit orders only)
//   开      平:  开仓 / 平仓 / 自动    下单数量:  quantity
// Values are escaped for the markup.
#pragma once

#include <string>

class CContract;

// side 'B'/'S', effect 'O'/'C' ('N' or anything else shows 自动), order
// type '1' market / '2' limit.
std::wstring OrderConfirmationContent(const CContract &contract, int side, int effect, int orderType, int quantity,
                                      double price);

// A conditional order as the conditional board composes it; codes as the
// board's combo boxes carry them (order type 49/50, time in force 1/2, price
// source 1..3, comparison 1/2, effect 'O'/'C', side 'B'/'S').
struct ConditionOrderDraft {
  std::wstring contractCode;
  std::wstring contractName;
  int orderType = 0;
  int timeInForce = 0;
  double orderPrice = 0;
  int quantity = 0;
  int positionEffect = 0;
  int side = 0;
  int priceType = 0;
  int conditionType = 0;
  double conditionPrice = 0;
};

// The conditional order's confirmation, prices printed with `priceFormat`:
//   合约代码:  contract code            有效日期:  当日有效 / 永久有效
//   合约名称:  contract name            触发价格:  当<source><comparison><price>
//   下单价格:  市价 / 限价                         开仓 / 平仓   买入 / 卖出   " %d手"
//   委托价格:  order price, 市价 for a market order
// The comparison is markup (&gt;= or &lt;=); a price source or comparison
// outside the board's codes adds nothing to its value.
std::wstring ConditionOrderConfirmationContent(const ConditionOrderDraft &draft, const std::wstring &priceFormat);
