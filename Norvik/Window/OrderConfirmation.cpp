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

// One row of the confirmation: a label and its value, as the dialog's body
// builds them.
void AppendRow(std::wstring &content, const wchar_t *label, const std::wstring &value) {
  content += L"<text pos=\"0,[0,@80,@25\">";
  content += label;
  content += L"</text><text pos=\"[20,{0\" height=\"25\">";
  content += XmlEscaped(value);
  content += L"</text>";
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
    shown.Format(PriceFormatFromTick(info.m_commodity.m_tickSize).c_str(), price);
    AppendRow(content, L"下单价格:", shown.c_str());
  }
  AppendRow(content, L"下单数量:", std::to_wstring(quantity));
  return content;
}

