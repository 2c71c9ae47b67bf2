/*
 * Turns an order push from the server into what the program shows of it. OrderTipOf builds the
 * texts of a tip, taking title and success flag from the state table and the other parts from
 * small formatting helpers. OrderRowOf copies the push into a list row without interpreting it,
 * and IsCancellableState sorts states by their code alone. The functions share no changing state.
 */
#include "Window/OrderPushTip.h"

#include <soui/SString.h>

#include <cstdio>

namespace {

// One order state code with its tip title; final becomes the tip's success flag and is 1 only for
// completely filled ('3') and completely cancelled ('5').
struct OrderStateText {
  int state;
  const wchar_t *text;
  int final;
};

constexpr OrderStateText kStates[] = {
    {'0', L"指令失败", 0}, {'1', L"已受理", 0},   {'2', L"部分成交", 0},   {'3', L"完全成交", 1},
    {'4', L"部分撤单", 0}, {'5', L"完全撤单", 1}, {'6', L"已到期", 0},     {'7', L"已挂起", 0},
    {'8', L"已撤余单", 0}, {'9', L"系统上报", 0}, {'A', L"策略待触发", 0}, {'B', L"交易所待触发", 0},
    {'C', L"已排队", 0},   {'D', L"待撤消", 0},   {'E', L"待修改", 0},     {'F', L"策略删除", 0},
    {'G', L"询价成功", 0}, {'H', L"已申请", 0},   {'I', L"用户提交", 0},
};

// Longer server texts are cut to this many characters and "...".
constexpr size_t kErrorTextLimit = 47;

// "hh:mm:ss" of a "year-month-day hour:minute:second" text; the parts it
// lacks count as 0.
std::wstring TimeOfDay(const SOUI::SStringW &createTime) {
  // The zeros matter because swscanf leaves unmatched fields untouched: "2024-3-5 9:5:7" gives
  // "09:05:07", a date alone "00:00:00".
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  std::swscanf(createTime.c_str(), L"%d-%d-%d %d:%d:%d", &year, &month, &day, &hour, &minute, &second);
  SOUI::SStringW text;
  text.Format(L"%02d:%02d:%02d", hour, minute, second);
  return text.c_str();
}

// Side 'B', effect 'O' and quantity 2 give "买开2手"; an unknown side or effect adds nothing.
std::wstring OrderText(const OrderPush &push) {
  std::wstring text;
  if (push.OrderSide == 'B') text += L"买";
  if (push.OrderSide == 'S') text += L"卖";
  if (push.PositionEffect == 'O') text += L"开";
  if (push.PositionEffect == 'C') text += L"平";
  if (push.PositionEffect == 'N') text += L"自动";
  SOUI::SStringW quantity;
  quantity.Format(L"%d手", push.OrderQty);
  return text + quantity.c_str();
}

std::wstring PriceText(const OrderPush &push) {
  if (push.OrderType == '1') return L"市价";
  SOUI::SStringW price;
  // %g drops trailing zeros, so 3500.50 is shown as 3500.5.
  price.Format(L"%g", push.OrderPrice);
  return price.c_str();
}

}  // namespace

COrderTip OrderTipOf(const OrderPush &push) {
  COrderTip tip;
  // Stays 1 for a state the table does not list, which also sets no title.
  tip.success = 1;
  for (const OrderStateText &state : kStates) {
    if (state.state != push.OrderState) continue;
    tip.title = state.text;
    tip.success = state.final;
    break;
  }
  if (push.ErrorCode != 0) {
    tip.errorReason = push.ErrorText.c_str();
    // A text of 48 characters becomes 47 plus the dots, 50 in all; one of exactly 47 stays whole.
    if (tip.errorReason.size() > kErrorTextLimit) tip.errorReason = tip.errorReason.substr(0, kErrorTextLimit) + L"...";
  }
  tip.time = TimeOfDay(push.CreateTime);
  tip.quantity = OrderText(push);
  tip.contract = std::wstring(push.CommodityNo.c_str()) + push.ContractNo.c_str();
  tip.price = PriceText(push);
  return tip;
}

COrderRow OrderRowOf(const OrderPush &push) {
  COrderRow row;
  row.OrderId = push.OrderId;
  row.CommodityNo = push.CommodityNo;
  row.CommodityType = push.CommodityType;
  row.ContractName = push.ContractName;
  row.ContractNo = push.ContractNo;
  row.CreateTime = push.CreateTime;
  row.ErrorCode = push.ErrorCode;
  row.ErrorText = push.ErrorText;
  row.ExchangeNo = push.ExchangeNo;
  row.ExpireTime = push.ExpireTime;
  row.MatchQty = push.MatchQty;
  row.OrderPrice = push.OrderPrice;
  row.StopPrice = push.StopPrice;
  row.CommodityTickSize = push.CommodityTickSize;
  row.OrderQty = push.OrderQty;
  row.OrderSide = push.OrderSide;
  row.OrderState = push.OrderState;
  row.OrderType = push.OrderType;
  row.PositionEffect = push.PositionEffect;
  row.TimeInForce = push.TimeInForce;
  row.OrderOpType = push.OrderOpType;
  row.TradeCurrency = push.TradeCurrency;
  return row;
}

// Accepted, partly filled, reported, waiting at the exchange and queued orders can be cancelled;
// other codes, unknown ones included, give false.
bool IsCancellableState(int state) {
  switch (state) {
    case '1':
    case '2':
    case '9':
    case 'B':
    case 'C':
      return true;
    default:
      return false;
  }
}
