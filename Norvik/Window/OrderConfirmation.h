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
