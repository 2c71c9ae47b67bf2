/*
 * Lists stored draw orders and deletes them from both the list and the local database. A row's
 * delete link carries the record id as user data, which ties the click handler to a record without
 * relying on its position. The records lie in a linked list, so drawing walks to the wanted
 * position and deleting leaves the other records where they are.
 */
#include "Window/Adapter/DrawOrderConfirmAdapter.h"

#include "Common/MarketModel.h"
#include "Utils/DBManager.h"
#include "Utils/SysUtils.h"
#include "Utils/UserInfo.h"

#include <iterator>
#include <string>
#include <utility>

using SOUI::SStringW;
using SOUI::SWindow;

namespace {

// "当 最新价>=3500时以 对手价 买开": the trigger and the order it sends.
SStringW ConditionText(const CDrawOrderRecord &record, double tickSize) {
  SStringW price;
  price.Format(OrderPriceFormat(tickSize).c_str(), record.m_price);
  SStringW text = L"当 最新价";
  text += DrawOrderComparisonText(record.m_direction);
  text += price;
  text += L"时以 ";
  // Method 1 sends the order at the trigger price itself, so the same price text appears twice;
  // other methods show their wording instead.
  text += record.m_method == 1 ? price : SStringW(DrawOrderMethodText(record.m_method));
  text += L" ";
  text += DrawOrderTypeText(record.m_type);
  return text;
}

}  // namespace

int CDrawOrderConfirmAdapter::getCount() { return static_cast<int>(m_rows.size()); }

void CDrawOrderConfirmAdapter::getView(int position, SWindow *pItem, pugi::xml_node xmlTemplate) {
  BuildRow(pItem, xmlTemplate);
  if (position < 0 || position >= getCount()) return;
  const CDrawOrderRecord &record = *std::next(m_rows.begin(), position);
  SWindow *link = FindColumn(pItem, L"lk_delete");
  if (link != nullptr) {
    link->GetEventSet()->subscribeEvent(SOUI::EventCmd::EventID, &CDrawOrderConfirmAdapter::OnDeleteClick, this);
    link->SetUserData(0);  // armed below only for a known contract
  }
  CContract *contract = FindContractOfKey(record.m_contractKey);
  // Returning here leaves the link's user data at 0, which OnDeleteClick ignores.
  if (contract == nullptr) {
    for (LPCWSTR name : {L"txt_type", L"txt_contract", L"txt_qty", L"txt_condition"}) SetColumnText(pItem, name, L"");
    return;
  }
  SetColumnText(pItem, L"txt_type", L"画线下单");
  SetColumnText(pItem, L"txt_contract", record.m_contractKey.c_str());
  SStringW hands;
  hands.Format(L"%d", record.m_hands);
  SetColumnText(pItem, L"txt_qty", hands);
  SetColumnText(pItem, L"txt_condition", ConditionText(record, contract->m_info.m_commodity.m_tickSize));
  if (link != nullptr) link->SetUserData(static_cast<ULONG_PTR>(record.m_id));
}

void CDrawOrderConfirmAdapter::AddRow(CDrawOrderRecord record) { m_rows.push_back(std::move(record)); }

void CDrawOrderConfirmAdapter::DeleteAll() {
  // The id is read before pop_front destroys the record that holds it.
  while (!m_rows.empty()) {
    DBDeleteDrawOrder(m_rows.front().m_id);
    m_rows.pop_front();
  }
  DBDeleteDrawOrdersOfAccount(CUserInfo::GetInstance()->GetUserId());
  notifyDataSetChanged();
}

// The link's user data is its row's id; 0 for a row that shows nothing.
bool CDrawOrderConfirmAdapter::OnDeleteClick(SOUI::EventCmd *e) {
  auto *link = SOUI::sobj_cast<SWindow>(e->sender);
  const int64_t id = link != nullptr ? static_cast<int64_t>(link->GetUserData()) : 0;
  if (id == 0) return false;
  // Looks the row up by id because positions shift as rows are deleted. The loop must end after
  // erase, which invalidates the iterator.
  for (auto it = m_rows.begin(); it != m_rows.end(); ++it) {
    if (it->m_id == id) {
      m_rows.erase(it);
      break;
    }
  }
  DBDeleteDrawOrder(id);  // also when the row is no longer listed
  notifyDataSetChanged();
  return true;
}
