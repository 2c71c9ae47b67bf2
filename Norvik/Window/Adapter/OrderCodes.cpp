/*
 * Maps numeric order codes to display texts and colours. The text functions scan small constant
 * tables through Lookup, except for the side on the orders lists, which is a plain two-way choice.
 * What an unmatched code shows is decided by the caller of Lookup: an empty text or kUnknown,
 * depending on the function and, for side and position effect, on the list asking.
 */
#include "Window/Adapter/OrderCodes.h"

#include "soui/render/color.h"

namespace {

struct CodeText {
  int code;
  LPCWSTR text;
};

// The table's length is deduced from the array reference, so entries can be added without keeping
// a count. The first match wins.
template <size_t N>
LPCWSTR Lookup(const CodeText (&table)[N], int code, LPCWSTR other) {
  for (const CodeText &entry : table) {
    if (entry.code == code) return entry.text;
  }
  return other;
}

const CodeText kOrderStates[] = {
    {'0', L"指令失败"}, {'1', L"已受理"},   {'2', L"部分成交"},     {'3', L"完全成交"},
    {'4', L"部分撤单"}, {'5', L"完全撤单"}, {'6', L"已到期"},       {'7', L"已挂起"},
    {'8', L"已撤余单"}, {'9', L"系统上报"}, {'A', L"策略待触发"},   {'B', L"交易所待触发"},
    {'C', L"已排队"},   {'D', L"待撤消"},   {'E', L"待修改"},       {'F', L"策略删除"},
    {'G', L"已生效——询价成功"},           {'H', L"已申请——行权、弃权、套利等申请成功"},
    {'I', L"用户提交"},
};

const CodeText kOrderSources[] = {
    {'0', L"正常操作"}, {'1', L"系统强平"}, {'2', L"反手"},     {'3', L"锁仓"},     {'4', L"撤单"},
    {'5', L"委托操作"}, {'6', L"持仓修正"}, {'7', L"人工强平"}, {'8', L"止盈止损"},
};

const CodeText kSides[] = {{'B', L"买入"}, {'S', L"卖出"}};
const CodeText kPositionEffects[] = {{'O', L"开仓"}, {'C', L"平仓"}, {'N', L"自动"}};
const CodeText kOrderTypes[] = {{'1', L"市价"}, {'2', L"限价"}};
// The keys are the plain numbers 1 and 2, not characters: '1' is 49 and would find nothing here,
// unlike in kOrderTypes.
const CodeText kTimesInForce[] = {{1, L"当日有效"}, {2, L"永久有效"}};
const CodeText kCloseTypes[] = {{'T', L"当日有效"}, {'A', L"永久有效"}};
const CodeText kConditionStatuses[] = {
    {1, L"未触发"}, {2, L"已删除"}, {3, L"到期删除"}, {4, L"已触发"}, {5, L"指令失败"},
};
const CodeText kPriceTypes[] = {{1, L"最新价"}, {2, L"买价"}, {3, L"卖价"}};
const CodeText kConditionTypes[] = {{1, L">="}, {2, L"<="}};

const wchar_t kUnknown[] = L"未知";

}  // namespace

LPCWSTR OrderStateText(int code) { return Lookup(kOrderStates, code, L""); }

LPCWSTR OrderSourceText(int code) { return Lookup(kOrderSources, code, L""); }

LPCWSTR OrderSideText(int code, OrderCodeList list) {
  switch (list) {
    case OrderCodeList::kOrders:
      // Code 0 also reads as a sale, in step with OrderSideColor, which splits the codes the same
      // way.
      return code == 'B' ? L"买入" : L"卖出";
    case OrderCodeList::kConditionOrders:
    case OrderCodeList::kPositions:
      return Lookup(kSides, code, kUnknown);
    case OrderCodeList::kPositionDetail:
      // Leaves for the lookup after the switch, whose fallback is empty.
      break;
  }
  return Lookup(kSides, code, L"");
}

COLORREF OrderSideColor(int code) {
  return code == 'B' ? RGBA(0xFF, 0x20, 0x4A, 0xFF) : RGBA(0x4A, 0x90, 0x2A, 0xFF);
}

LPCWSTR PositionEffectText(int code, OrderCodeList list) {
  // The shared table does hold 'N', so without this test the conditional-order list would show
  // that entry's text.
  if (list == OrderCodeList::kConditionOrders && code == 'N') return kUnknown;
  return Lookup(kPositionEffects, code, list == OrderCodeList::kConditionOrders ? kUnknown : L"");
}

LPCWSTR OrderTypeText(int code) { return Lookup(kOrderTypes, code, kUnknown); }

LPCWSTR TimeInForceText(int code) { return Lookup(kTimesInForce, code, kUnknown); }

LPCWSTR CloseTypeText(int code) { return Lookup(kCloseTypes, code, L""); }

LPCWSTR ConditionOrderStatusText(int code) { return Lookup(kConditionStatuses, code, kUnknown); }

COLORREF ConditionOrderStatusColor(int code) {
  switch (code) {
    case 2:
    case 3:
      return RGBA(0xee, 0x79, 0x07, 0xFF);
    case 4:
      return RGBA(0x4a, 0x90, 0x2a, 0xFF);
    case 5:
      return RGBA(0xee, 0x07, 0x07, 0xFF);
  }
  // Status 1 and every code outside 2 to 5 end here.
  return RGBA(0x18, 0x18, 0x18, 0xFF);
}

LPCWSTR PriceTypeText(int code) { return Lookup(kPriceTypes, code, kUnknown); }

LPCWSTR ConditionTypeText(int code) { return Lookup(kConditionTypes, code, kUnknown); }
