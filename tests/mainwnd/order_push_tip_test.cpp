// What one order push becomes: the order-result tip, the order lists' row,
// and whether the order stays cancellable.
#include "Window/OrderPushTip.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A push with each field the tip reads filled in, so that a test changes just the fields it is
// about. ErrorCode is not set here, and the tests count on its starting value meaning no error.
OrderPush Push() {
  OrderPush push;
  push.OrderId = L"O-7";
  push.ExchangeNo = L"SHFE";
  push.CommodityType = 'F';
  push.CommodityNo = L"cu";
  push.ContractNo = L"2501";
  push.ContractName = L"沪铜2501";
  push.OrderType = '2';
  push.OrderSide = 'B';
  push.PositionEffect = 'O';
  push.OrderPrice = 3512.5;
  push.OrderQty = 5;
  push.OrderState = '1';
  // The hour has one digit on purpose: the tip must pad it to 09:05:07, while the row must keep
  // the text as it came.
  push.CreateTime = L"2026-12-16 9:05:07";
  return push;
}

// `final` is compared with the tip's `success`, which is therefore 1 for a fully cancelled order
// ('5') as well as for a filled one ('3').
struct StateCase {
  int state;
  const wchar_t *text;
  int final;
  bool cancellable;
};

// 'Z' and 0 stand for states outside the known set: they get an empty title and cannot be
// cancelled, yet still count as final.
const StateCase kStates[] = {
    {'0', L"指令失败", 0, false}, {'1', L"已受理", 0, true},      {'2', L"部分成交", 0, true},
    {'3', L"完全成交", 1, false}, {'4', L"部分撤单", 0, false},   {'5', L"完全撤单", 1, false},
    {'6', L"已到期", 0, false},   {'7', L"已挂起", 0, false},     {'8', L"已撤余单", 0, false},
    {'9', L"系统上报", 0, true},  {'A', L"策略待触发", 0, false}, {'B', L"交易所待触发", 0, true},
    {'C', L"已排队", 0, true},    {'D', L"待撤消", 0, false},     {'E', L"待修改", 0, false},
    {'F', L"策略删除", 0, false}, {'G', L"询价成功", 0, false},   {'H', L"已申请", 0, false},
    {'I', L"用户提交", 0, false}, {'Z', L"", 1, false},           {0, L"", 1, false},
};

TEST(OrderPushTipTest, EachStateHasItsTextFinalFlagAndListPlace) {
  for (const StateCase &c : kStates) {
    SCOPED_TRACE(c.state);
    OrderPush push = Push();
    push.OrderState = c.state;
    const COrderTip tip = OrderTipOf(push);
    EXPECT_EQ(tip.title, c.text);
    EXPECT_EQ(tip.success, c.final);
    EXPECT_EQ(IsCancellableState(c.state), c.cancellable);
  }
}

TEST(OrderPushTipTest, TheTipDescribesTheOrder) {
  const COrderTip tip = OrderTipOf(Push());
  EXPECT_EQ(tip.time, L"09:05:07");
  EXPECT_EQ(tip.quantity, L"买开5手");
  // The contract is the commodity number joined to the contract number, "cu" + "2501", not the
  // ContractName.
  EXPECT_EQ(tip.contract, L"cu2501");
  EXPECT_EQ(tip.price, L"3512.5");
  EXPECT_EQ(tip.errorReason, L"");
}

TEST(OrderPushTipTest, SidesEffectsPricesAndTimesAsTheyCome) {
  struct Case {
    int side, effect, type;
    double price;
    const wchar_t *createTime;
    const wchar_t *quantity, *priceText, *time;
  };
  // Order type '1' shows 市价 whatever price came with it. An unknown side 'X' or effect 'Q' drops
  // its word and keeps the rest, as in 开5手. A time without seconds gets ":00", and an empty or
  // date-only one becomes 00:00:00. Prices keep no trailing zeros, and 1e7 turns to exponent form.
  const Case cases[] = {
      {'S', 'C', '2', 3512.0, L"2026-12-16 23:59:01", L"卖平5手", L"3512", L"23:59:01"},
      {'B', 'N', '1', 3512.5, L"2026-12-16 10:30", L"买自动5手", L"市价", L"10:30:00"},
      {'X', 'O', '2', 0.25, L"", L"开5手", L"0.25", L"00:00:00"},
      {'S', 'Q', '2', 1e7, L"2026-1-2", L"卖5手", L"1e+07", L"00:00:00"},
  };
  for (const Case &c : cases) {
    OrderPush push = Push();
    push.OrderSide = c.side;
    push.PositionEffect = c.effect;
    push.OrderType = c.type;
    push.OrderPrice = c.price;
    push.CreateTime = c.createTime;
    const COrderTip tip = OrderTipOf(push);
    EXPECT_EQ(tip.quantity, c.quantity);
    EXPECT_EQ(tip.price, c.priceText);
    EXPECT_EQ(tip.time, c.time);
  }
}

TEST(OrderPushTipTest, TheErrorTextShowsOnlyWithAnErrorCodeAndIsCut) {
  OrderPush push = Push();
  push.ErrorText = L"资金不足";
  // The text alone is not enough: without an error code it stays hidden.
  EXPECT_EQ(OrderTipOf(push).errorReason, L"");
  push.ErrorCode = 17;
  EXPECT_EQ(OrderTipOf(push).errorReason, L"资金不足");
  const std::wstring sixty(60, L'错');
  push.ErrorText = sixty.c_str();
  // A cut text has 47 characters and three dots, 50 in all; one of exactly 47 characters stays
  // whole.
  EXPECT_EQ(OrderTipOf(push).errorReason, std::wstring(47, L'错') + L"...");
  push.ErrorText = std::wstring(47, L'x').c_str();
  EXPECT_EQ(OrderTipOf(push).errorReason, std::wstring(47, L'x'));
}

// The row takes the values raw, without the tip's formatting. Similar fields get different values,
// such as OrderQty 5 with MatchQty 2 and OrderPrice 3512.5 with StopPrice 3400, so that a mix-up
// between them fails.
TEST(OrderPushTipTest, TheRowCarriesThePushsFields) {
  OrderPush push = Push();
  push.ErrorCode = 3;
  push.ErrorText = L"e";
  push.ExpireTime = L"2026-12-31";
  push.MatchQty = 2;
  push.StopPrice = 3400;
  push.CommodityTickSize = 10;
  push.TimeInForce = '0';
  push.OrderOpType = 4;
  push.TradeCurrency = L"CNY";
  const COrderRow row = OrderRowOf(push);
  EXPECT_EQ(row.OrderId, L"O-7");
  EXPECT_EQ(row.ExchangeNo, L"SHFE");
  EXPECT_EQ(row.CommodityType, 'F');
  EXPECT_EQ(row.CommodityNo, L"cu");
  EXPECT_EQ(row.ContractNo, L"2501");
  EXPECT_EQ(row.ContractName, L"沪铜2501");
  EXPECT_EQ(row.CreateTime, L"2026-12-16 9:05:07");
  EXPECT_EQ(row.ErrorCode, 3);
  EXPECT_EQ(row.ErrorText, L"e");
  EXPECT_EQ(row.ExpireTime, L"2026-12-31");
  EXPECT_EQ(row.MatchQty, 2);
  EXPECT_EQ(row.OrderPrice, 3512.5);
  EXPECT_EQ(row.StopPrice, 3400);
  EXPECT_EQ(row.CommodityTickSize, 10);
  EXPECT_EQ(row.OrderQty, 5);
  EXPECT_EQ(row.OrderSide, 'B');
  EXPECT_EQ(row.OrderState, '1');
  EXPECT_EQ(row.OrderType, '2');
  EXPECT_EQ(row.PositionEffect, 'O');
  EXPECT_EQ(row.TimeInForce, '0');
  EXPECT_EQ(row.OrderOpType, 4);
  EXPECT_EQ(row.TradeCurrency, L"CNY");
}

}  // namespace
