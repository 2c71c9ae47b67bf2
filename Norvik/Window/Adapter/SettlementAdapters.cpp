/*
 * Turns settlement rows held in memory into the cell texts of three lists. Each adapter keeps its
 * own vector, which is emptied and refilled row by row, and getView formats one row of it on
 * demand. Both held-position lists draw through the same getView; they differ in whether a new row
 * is appended or folded into an existing one.
 */
#include "Window/Adapter/SettlementAdapters.h"

#include "Utils/SysUtils.h"

#include <utility>

using SOUI::SStringW;
using SOUI::SWindow;

namespace {

// `format` must hold exactly one floating-point conversion, as `value` goes through a variadic
// call: L"%.2f" prints 12.5 as 12.50.
SStringW Number(const wchar_t *format, double value) {
  SStringW text;
  text.Format(format, value);
  return text;
}

// Sides are character codes; anything but 'B' reads as a sale, the default 0 included.
LPCWSTR SideText(int side) { return side == 'B' ? L"买入" : L"卖出"; }

}  // namespace

int CCloseDetailMcAdapter::getCount() { return static_cast<int>(m_rows.size()); }

void CCloseDetailMcAdapter::getView(int position, SWindow *pItem, pugi::xml_node xmlTemplate) {
  BuildRow(pItem, xmlTemplate);
  // BuildRow has already run, so a position out of range still gets its item, with the cells left
  // unfilled.
  if (position < 0 || position >= getCount()) return;
  const CCloseDetailRow &row = m_rows[static_cast<size_t>(position)];
  SetColumnText(pItem, L"txt_pcsj", row.CreateTime);
  SetColumnText(pItem, L"txt_hy", row.CommodityNo + row.ContractNo);
  SetColumnText(pItem, L"txt_mmai", SideText(row.CloseSide));
  SetColumnText(pItem, L"txt_cjj", Number(L"%.2f", row.ClosePrice));
  SetColumnText(pItem, L"txt_sl", Number(L"%.0f", row.CloseQty));
  SetColumnText(pItem, L"txt_kcjj", Number(L"%.2f", row.PositionAvgPrice));
  SetColumnText(pItem, L"txt_pcyk", Number(L"%.2f", row.CloseProfit));
  SetColumnText(pItem, L"txt_bz", row.TradeCurrency);
}

BOOL CCloseDetailMcAdapter::OnSort(int, SOUI::SHDSORTFLAG *, int) { return TRUE; }

void CCloseDetailMcAdapter::Clear() { m_rows.clear(); }

void CCloseDetailMcAdapter::AddRow(CCloseDetailRow row) { m_rows.push_back(std::move(row)); }

int CHoldRowsAdapter::getCount() { return static_cast<int>(m_rows.size()); }

void CHoldRowsAdapter::getView(int position, SWindow *pItem, pugi::xml_node xmlTemplate) {
  BuildRow(pItem, xmlTemplate);
  if (position < 0 || position >= getCount()) return;
  const CHoldDetailRow &row = m_rows[static_cast<size_t>(position)];
  SetColumnText(pItem, L"txt_hy", row.CommodityNo + row.ContractNo);
  SetColumnText(pItem, L"txt_mmai", SideText(row.MatchSide));
  SStringW quantity;
  quantity.Format(L"%d", static_cast<int>(row.PositionQty));
  SetColumnText(pItem, L"txt_sl", quantity);
  SetColumnText(pItem, L"txt_kcjj", Number(PriceFormatFromTick(row.CommodityTickSize).c_str(), row.PositionPrice));
  SetColumnText(pItem, L"txt_ccyk", Number(L"%.2f", row.PositionProfit));
  // MarginValue counts one lot, so 3 lots at 1500.5 show 4501.50.
  SetColumnText(pItem, L"txt_bzjzy", Number(L"%.2f", row.PositionQty * row.MarginValue));
  SetColumnText(pItem, L"txt_bz", row.TradeCurrency);
}

BOOL CHoldRowsAdapter::OnSort(int, SOUI::SHDSORTFLAG *, int) { return TRUE; }

void CHoldRowsAdapter::Clear() { m_rows.clear(); }

void CHoldDetailMcAdapter::AddRow(CHoldDetailRow row) { m_rows.push_back(std::move(row)); }

void CHoldCounterMcAdapter::AddOrMerge(CHoldCounterRow row) {
  // Rows enter this list only here, so no two share these six fields and the first match is the
  // only one.
  for (CHoldDetailRow &held : m_rows) {
    if (held.ExchangeNo == row.ExchangeNo && held.CommodityType == row.CommodityType &&
        held.CommodityNo == row.CommodityNo && held.ContractNo == row.ContractNo && held.MatchSide == row.MatchSide &&
        held.PositionEffect == row.PositionEffect) {
      // The mean price needs the old held quantity, so PositionQty is overwritten after it: 2 lots
      // held at 100 and 1 added at 103 give (103 * 1 + 100 * 2) / 3 = 101, then a quantity of 3.
      const double quantity = held.PositionQty + row.PositionQty;
      // Two empty positions have no mean price: the first row's stays.
      if (quantity != 0) held.PositionPrice = (row.PositionPrice * row.PositionQty + held.PositionPrice * held.PositionQty) / quantity;
      held.PositionQty = quantity;
      held.PositionProfit += row.PositionProfit;
      return;
    }
  }
  m_rows.push_back(std::move(row));
}
