/*
 * Holds orders together with a time key read once from their time text, and paints them into row
 * windows. AddRow swaps the whole content and leaves order and notification to the caller, whereas
 * UpsertOrder and RemoveByOrderId change a single order and notify the list themselves. A row
 * position is an index into the current order of m_rows, so it may mean another order after any of
 * these calls or a header sort.
 */
#include "Window/Adapter/OrdersMcAdapter.h"

#include "Common/AppEvents.h"
#include "Window/Adapter/OrderCodes.h"
#include "soui/SNotifyCenter.h"
#include "soui/controls/SItemPanel.h"

#include <utility>

using SOUI::SStringW;
using SOUI::SWindow;

COrdersMcAdapter::COrdersMcAdapter(void *owner) : m_owner(owner) {}

int COrdersMcAdapter::getCount() { return static_cast<int>(m_rows.size()); }

void COrdersMcAdapter::getView(int position, SWindow *pItem, pugi::xml_node xmlTemplate) {
  BuildRow(pItem, xmlTemplate);
  pItem->GetEventSet()->subscribeEvent(SOUI::EventItemPanelDbclick::EventID, &COrdersMcAdapter::OnItemDbClick, this);
  if (position < 0 || position >= getCount()) return;
  const COrderRow &row = m_rows[static_cast<size_t>(position)].row;

  SetColumnText(pItem, L"txt_wtsj", row.CreateTime);
  SetColumnText(pItem, L"txt_hydm", row.CommodityNo + row.ContractNo);
  SetColumnText(pItem, L"txt_mmai", OrderSideText(row.OrderSide, OrderCodeList::kOrders));
  SetColumnColor(pItem, L"txt_mmai", OrderSideColor(row.OrderSide));
  SetColumnText(pItem, L"txt_kping", PositionEffectText(row.PositionEffect, OrderCodeList::kOrders));
  SStringW price;
  if (row.OrderType == '1') {
    price = OrderTypeText(row.OrderType);
  } else {
    // "%g" drops trailing zeros: a price of 78.50 shows as 78.5.
    price.Format(L"%g", row.OrderPrice);
  }
  SetColumnText(pItem, L"txt_jge", price);
  SStringW number;
  number.Format(L"%d", row.OrderQty);
  SetColumnText(pItem, L"txt_wtsl", number);
  number.Format(L"%d", row.MatchQty);
  SetColumnText(pItem, L"txt_cjsl", number);
  SetColumnText(pItem, L"txt_bzhong", row.TradeCurrency);
  SetColumnText(pItem, L"txt_ddly", OrderSourceText(row.OrderOpType));
  SetColumnText(pItem, L"txt_ztai", OrderStateText(row.OrderState));
  SStringW error;
  // Code 0 with an empty text leaves the cell blank; code 12 with text "abc" gives "12:abc". The
  // cell is set either way, so a reused row window loses an earlier order's error.
  if (row.ErrorCode != 0 || !row.ErrorText.IsEmpty()) error.Format(L"%d:%s", row.ErrorCode, row.ErrorText.c_str());
  SetColumnText(pItem, L"txt_error", error);
  SetColumnText(pItem, L"txt_wth", row.OrderId);
  SetColumnText(pItem, L"txt_hymc", row.ContractName);
}

BOOL COrdersMcAdapter::OnSort(int iCol, SOUI::SHDSORTFLAG *stFlags, int nCols) {
  SortByTimeHeader(m_rows, 0, iCol, stFlags, nCols);
  return TRUE;
}

bool COrdersMcAdapter::GetRow(int i, COrderRow &row) const {
  if (i < 0 || i >= static_cast<int>(m_rows.size())) return false;
  row = m_rows[static_cast<size_t>(i)].row;
  return true;
}

void COrdersMcAdapter::AddRow(std::vector<COrderRow> rows) {
  m_rows.clear();
  m_rows.reserve(rows.size());
  OrderTimeKeyReader keys;
  for (COrderRow &row : rows) {
    // The key has to be read before the row is moved from on the next line.
    const int64_t time = keys.Key(row.CreateTime);
    m_rows.push_back({std::move(row), time});
  }
}

void COrdersMcAdapter::UpsertOrder(COrderRow row) {
  bool replaced = false;
  for (auto it = m_rows.begin(); it != m_rows.end(); ++it) {
    if (it->row.OrderId == row.OrderId) {
      // Erasing the old row lets the new one take the place its own time calls for. The loop must
      // stop here, as erase invalidates the iterator.
      m_rows.erase(it);
      replaced = true;
      break;
    }
  }
  const int64_t time = OrderTimeKey(row.CreateTime);
  // Rows a header click had turned oldest first are sorted back to newest first by this call.
  InsertNewestFirst(m_rows, {std::move(row), time});
  // A replacement leaves the row count as it was; an added order raises it by one.
  if (replaced) {
    notifyDataSetInvalidated();
  } else {
    notifyDataSetChanged();
  }
}

void COrdersMcAdapter::RemoveByOrderId(const SStringW &orderId) {
  for (auto it = m_rows.begin(); it != m_rows.end(); ++it) {
    if (it->row.OrderId == orderId) {
      m_rows.erase(it);
      notifyDataSetChanged();
      return;
    }
  }
}

bool COrdersMcAdapter::OnItemDbClick(SOUI::EventArgs *e) {
  // The panel's owner is the list view that shows the row.
  auto *panel = dynamic_cast<SWindow *>(e->sender);
  // The event lives on the stack, which works because the synchronous call returns only after its
  // handlers have run.
  EventOrderDbClick event(panel != nullptr ? panel->GetOwner() : nullptr);
  SOUI::SNotifyCenter::getSingleton().FireEventSync(&event);
  return true;
}
