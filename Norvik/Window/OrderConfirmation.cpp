#include "Window/OrderConfirmation.h"

#include "Common/MarketModel.h"
#include "Utils/SysUtils.h"
#include "Utils/XmlText.h"

#include <string>

namespace {

const wchar_t *SideText(int side) {
  if (side == 'B') return L"买入";
  if (side == 'S') return L"卖出";
  return L"未知";
}

// 'N' (close the opposite positions first, then open) is shown, never sent.
const wchar_t *EffectText(int effect) {
  if (effect == 'O') return L"开仓";
  if (effect == 'C') return L"平仓";
  return L"自动";
}

const wchar_t *OrderTypeText(int orderType) {
  if (orderType == '1') return L"市价";
  if (orderType == '2') return L"限价";
  return L"未知";
}

// A label starting a row, and a value 20 pixels right of the element
// before it, as the dialog's body builds them.
void AppendLabel(std::wstring &content, const wchar_t *label) {
  content += L"<text pos=\"0,[0,@80,@25\">";
  content += label;
  content += L"</text>";
}

void AppendValueMarkup(std::wstring &content, const std::wstring &markup) {
  content += L"<text pos=\"[20,{0\" height=\"25\">";
  content += markup;
  content += L"</text>";
}

// A value that starts the line below the row, under the row's first value
// (the label's 80 pixels and the 20 between).
void AppendValueBelow(std::wstring &content, const std::wstring &markup) {
  content += L"<text pos=\"100,[0\" height=\"25\">";
  content += markup;
  content += L"</text>";
}

// One row of the confirmation: a label and its value.
void AppendRow(std::wstring &content, const wchar_t *label, const std::wstring &value) {
  AppendLabel(content, label);
  AppendValueMarkup(content, XmlEscaped(value));
}

std::wstring Printed(const std::wstring &format, double value) {
  SOUI::SStringW text;
  text.Format(format.c_str(), value);
  return text.c_str();
}

const wchar_t *PriceSourceText(int priceType) {
  switch (priceType) {
    case 1: return L"最新价";
    case 2: return L"买价";
    case 3: return L"卖价";
  }
  return L"";
}

const wchar_t *ComparisonMarkup(int conditionType) {
  switch (conditionType) {
    case 1: return L"&gt;=";
    case 2: return L"&lt;=";
  }
  return L"";
}

}  // namespace

std::wstring OrderConfirmationContent(const CContract &contract, int side, int effect, int orderType, int quantity,
                                 double price) {
  const CContractInfo &info = contract.m_info;
  std::wstring content;
  AppendRow(content, L"合约代码:", info.m_contractCode.c_str());
  AppendRow(content, L"合约名称:", info.m_contractName.c_str());
  AppendRow(content, L"买      卖:", SideText(side));
  AppendRow(content, L"开      平:", EffectText(effect));
  AppendRow(content, L"下单类型:", OrderTypeText(orderType));
  if (orderType == '2') {
    SOUI::SStringW shown;
    shown.Format(OrderPriceFormat(info.m_commodity.m_tickSize).c_str(), price);
    AppendRow(content, L"下单价格:", shown.c_str());
  }
  AppendRow(content, L"下单数量:", std::to_wstring(quantity));
  return content;
}

std::wstring ConditionOrderConfirmationContent(const ConditionOrderDraft &draft, const std::wstring &priceFormat) {
  std::wstring content;
  AppendRow(content, L"合约代码:", draft.contractCode);
  AppendRow(content, L"合约名称:", draft.contractName);
  const bool market = draft.orderType == '1';
  AppendRow(content, L"下单价格:", market ? L"市价" : L"限价");
  // A market order's typed price is sent but never used: it is not shown.
  AppendRow(content, L"委托价格:", market ? L"市价" : Printed(priceFormat, draft.orderPrice));
  AppendRow(content, L"有效日期:", draft.timeInForce == 1 ? L"当日有效" : L"永久有效");
  AppendLabel(content, L"触发价格:");
  AppendValueMarkup(content, std::wstring(L"当") + PriceSourceText(draft.priceType) +
                                 ComparisonMarkup(draft.conditionType) + Printed(priceFormat, draft.conditionPrice));
  // The order the trigger sends goes on the next line: on the trigger's line
  // a long price pushed side and quantity out of the dialog.
  AppendValueBelow(content, draft.positionEffect == 'C' ? L"平仓" : L"开仓");
  AppendValueMarkup(content, draft.side == 'S' ? L"卖出" : L"买入");
  SOUI::SStringW quantity;
  quantity.Format(L" %d手", draft.quantity);
  AppendValueMarkup(content, quantity.c_str());
  return content;
}
