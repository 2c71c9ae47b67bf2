/*
 * Shows a list of fills and lets the fill-time header order them. A fill is stored next to a
 * numeric time key, which is worked out here when fills arrive singly and comes with the rows when
 * they arrive as a batch. Adding and clearing change the stored rows without telling the list, so
 * the caller notifies once it has finished.
 */
#include "Window/Adapter/DealsMcAdapter.h"

#include "Window/Adapter/OrderCodes.h"

#include <utility>

using SOUI::SStringW;
using SOUI::SWindow;

int CDealsMcAdapter::getCount() { return static_cast<int>(m_rows.size()); }

void CDealsMcAdapter::getView(int position, SWindow *pItem, pugi::xml_node xmlTemplate) {
  BuildRow(pItem, xmlTemplate);
  if (position < 0 || position >= getCount()) return;
  const CDealsRow &row = m_rows[static_cast<size_t>(position)].row;
  SStringW text;
  text.Format(L"%d", position + 1);
  SetColumnText(pItem, L"txt_xh", text);
  SetColumnText(pItem, L"txt_cjsj", row.MatchTime);
  SetColumnText(pItem, L"txt_hy", row.Contract);
  // Any side code other than 'S' shows as a buy, the default 0 included.
  SetColumnText(pItem, L"txt_mmai", row.MatchSide == 'S' ? L"卖" : L"买");
  SetColumnText(pItem, L"txt_kping", PositionEffectText(row.PositionEffect, OrderCodeList::kOrders));
  text.Format(L"%.10g", row.MatchPrice);  // 0.1 + 0.2 shows as 0.3
  SetColumnText(pItem, L"txt_jge", text);
  text.Format(L"%d", row.MatchQty);
  SetColumnText(pItem, L"txt_sl", text);
  SetColumnText(pItem, L"txt_hymc", row.ContractName);
  SetColumnText(pItem, L"txt_cjbh", row.MatchNo);
  text.Format(L"%.2f", static_cast<double>(row.FeeValue));
  SetColumnText(pItem, L"txt_sxf", text);
  SetColumnText(pItem, L"txt_wtbh", row.OrderId);
}

BOOL CDealsMcAdapter::OnSort(int iCol, SOUI::SHDSORTFLAG *stFlags, int nCols) {
  SortByTimeHeader(m_rows, 1, iCol, stFlags, nCols);
  return TRUE;
}

void CDealsMcAdapter::Clear() { m_rows.clear(); }

void CDealsMcAdapter::AddRow(CDealsRow row) {
  // The key is worked out before the move below, which may leave MatchTime empty.
  const int64_t time = OrderTimeKey(row.MatchTime);
  m_rows.push_back({std::move(row), time});
}

void CDealsMcAdapter::AddRows(std::vector<TimedRow<CDealsRow>> rows) {
  // An empty adapter takes over the batch's storage.
  if (m_rows.empty()) {
    m_rows = std::move(rows);
    return;
  }
  m_rows.reserve(m_rows.size() + rows.size());
  for (TimedRow<CDealsRow> &row : rows) m_rows.push_back(std::move(row));
}
