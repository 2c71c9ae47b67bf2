// Every code of every order code table, with the text of each list and the
// colours, including the texts for codes outside the tables.
#include "Window/Adapter/OrderCodes.h"
#include "soui/render/color.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using List = OrderCodeList;

// Runs tables of codes through the text and colour functions for orders and compares each result
// with the expected one. A case carries the function to call, so one loop serves tables with
// different functions, and its table name only labels a failure. Codes are either characters or
// small integers: '1' is 49 and not 1, so the form used in a case must match the function's own.
struct Case {
  const char *table;
  int code;
  LPCWSTR (*text)(int);
  const wchar_t *expected;
};

TEST(OrderCodesTest, EveryCodeShowsItsTextAndOtherCodesTheTablesFallback) {
  // Codes outside a table take that table's fallback, which is not the same everywhere: state 'J',
  // source '9' and close 'X' give an empty text, while type '3' and price 0 give 未知.
  const Case cases[] = {
      {"state", '0', OrderStateText, L"指令失败"},   {"state", '1', OrderStateText, L"已受理"},
      {"state", '2', OrderStateText, L"部分成交"},   {"state", '3', OrderStateText, L"完全成交"},
      {"state", '4', OrderStateText, L"部分撤单"},   {"state", '5', OrderStateText, L"完全撤单"},
      {"state", '6', OrderStateText, L"已到期"},     {"state", '7', OrderStateText, L"已挂起"},
      {"state", '8', OrderStateText, L"已撤余单"},   {"state", '9', OrderStateText, L"系统上报"},
      {"state", 'A', OrderStateText, L"策略待触发"}, {"state", 'B', OrderStateText, L"交易所待触发"},
      {"state", 'C', OrderStateText, L"已排队"},     {"state", 'D', OrderStateText, L"待撤消"},
      {"state", 'E', OrderStateText, L"待修改"},     {"state", 'F', OrderStateText, L"策略删除"},
      {"state", 'G', OrderStateText, L"已生效——询价成功"},
      {"state", 'H', OrderStateText, L"已申请——行权、弃权、套利等申请成功"},
      {"state", 'I', OrderStateText, L"用户提交"},   {"state", 'J', OrderStateText, L""},
      {"state", 0, OrderStateText, L""},
      {"source", '0', OrderSourceText, L"正常操作"}, {"source", '1', OrderSourceText, L"系统强平"},
      {"source", '2', OrderSourceText, L"反手"},     {"source", '3', OrderSourceText, L"锁仓"},
      {"source", '4', OrderSourceText, L"撤单"},     {"source", '5', OrderSourceText, L"委托操作"},
      {"source", '6', OrderSourceText, L"持仓修正"}, {"source", '7', OrderSourceText, L"人工强平"},
      {"source", '8', OrderSourceText, L"止盈止损"}, {"source", '9', OrderSourceText, L""},
      {"type", '1', OrderTypeText, L"市价"},         {"type", '2', OrderTypeText, L"限价"},
      {"type", '3', OrderTypeText, L"未知"},
      {"tif", 1, TimeInForceText, L"当日有效"},      {"tif", 2, TimeInForceText, L"永久有效"},
      {"tif", 0, TimeInForceText, L"未知"},
      {"close", 'T', CloseTypeText, L"当日有效"},    {"close", 'A', CloseTypeText, L"永久有效"},
      {"close", 'X', CloseTypeText, L""},
      {"status", 1, ConditionOrderStatusText, L"未触发"}, {"status", 2, ConditionOrderStatusText, L"已删除"},
      {"status", 3, ConditionOrderStatusText, L"到期删除"}, {"status", 4, ConditionOrderStatusText, L"已触发"},
      {"status", 5, ConditionOrderStatusText, L"指令失败"}, {"status", 9, ConditionOrderStatusText, L"未知"},
      {"price", 1, PriceTypeText, L"最新价"},        {"price", 2, PriceTypeText, L"买价"},
      {"price", 3, PriceTypeText, L"卖价"},          {"price", 0, PriceTypeText, L"未知"},
      {"condition", 1, ConditionTypeText, L">="},   {"condition", 2, ConditionTypeText, L"<="},
      {"condition", 3, ConditionTypeText, L"未知"},
  };
  for (const Case &c : cases) {
    // The conversion to std::wstring makes this compare characters, not pointers; it also needs a
    // non-null result, even for an unlisted code. The failure text prints the code as a number, 74
    // for 'J'.
    EXPECT_EQ(std::wstring(c.text(c.code)), c.expected) << c.table << " " << c.code;
  }
}

TEST(OrderCodesTest, SidesAndPositionEffectsDifferByList) {
  // One code with the text expected in each of three lists. A null detail means that list is not
  // checked for the code.
  struct ListCase {
    int code;
    const wchar_t *orders, *condition, *detail;
  };
  // Codes other than 'B' and 'S' separate the lists: '0' reads as a sale among orders, as 未知 among
  // conditional orders and as an empty text in the position detail.
  const ListCase sides[] = {
      {'B', L"买入", L"买入", L"买入"}, {'S', L"卖出", L"卖出", L"卖出"}, {'0', L"卖出", L"未知", L""}, {0, L"卖出", L"未知", L""}};
  for (const ListCase &c : sides) {
    EXPECT_EQ(std::wstring(OrderSideText(c.code, List::kOrders)), c.orders) << c.code;
    EXPECT_EQ(std::wstring(OrderSideText(c.code, List::kConditionOrders)), c.condition) << c.code;
    EXPECT_EQ(std::wstring(OrderSideText(c.code, List::kPositionDetail)), c.detail) << c.code;
  }
  // 'N' has a text of its own only in the orders list; conditional orders treat it like the
  // unlisted 'X'.
  const ListCase effects[] = {
      {'O', L"开仓", L"开仓", nullptr}, {'C', L"平仓", L"平仓", nullptr}, {'N', L"自动", L"未知", nullptr}, {'X', L"", L"未知", nullptr}};
  for (const ListCase &c : effects) {
    EXPECT_EQ(std::wstring(PositionEffectText(c.code, List::kOrders)), c.orders) << c.code;
    EXPECT_EQ(std::wstring(PositionEffectText(c.code, List::kConditionOrders)), c.condition) << c.code;
  }
}

TEST(OrderCodesTest, Colours) {
  EXPECT_EQ(OrderSideColor('B'), RGBA(0xFF, 0x20, 0x4A, 0xFF));
  EXPECT_EQ(OrderSideColor('S'), RGBA(0x4A, 0x90, 0x2A, 0xFF));
  // A side that is not 'B' takes the sell colour, in step with the sell text the orders list gives
  // '0'.
  EXPECT_EQ(OrderSideColor('0'), RGBA(0x4A, 0x90, 0x2A, 0xFF));
  const struct {
    int code;
    // Status 9 is outside the table and takes the same colour as status 1; 2 and 3 share one.
    COLORREF color;
  } statuses[] = {{1, RGBA(0x18, 0x18, 0x18, 0xFF)}, {2, RGBA(0xee, 0x79, 0x07, 0xFF)}, {3, RGBA(0xee, 0x79, 0x07, 0xFF)},
                  {4, RGBA(0x4a, 0x90, 0x2a, 0xFF)}, {5, RGBA(0xee, 0x07, 0x07, 0xFF)}, {9, RGBA(0x18, 0x18, 0x18, 0xFF)}};
  for (const auto &s : statuses) EXPECT_EQ(ConditionOrderStatusColor(s.code), s.color) << s.code;
}

}  // namespace
