/*
 * Fills the row windows of the search list from m_rows and routes their clicks to the owning combo
 * view. The current mode is stored in each window as it is filled, and it also decides whether a
 * row has a description.
 */
#include "controls/ContractsCbvAdapter.h"

#include "controls/ComboView2.h"
#include "soui/controls/SItemPanel.h"

using namespace SOUI;

const CContractsCbvAdapter::Row *CContractsCbvAdapter::GetRow(int position) const {
  return position >= 0 && position < static_cast<int>(m_rows.size()) ? &m_rows[static_cast<size_t>(position)] : nullptr;
}

void CContractsCbvAdapter::getView(int position, SWindow *pItem, pugi::xml_node xmlTemplate) {
  // A window that already has children is refilled, not built again from the template.
  if (pItem->GetChildrenCount() == 0) pItem->InitFromXml(xmlTemplate);
  // The kit keeps one subscription of a handler however often it is made.
  pItem->GetEventSet()->subscribeEvent(EventItemPanelClick::EventID, Subscriber(&SComboView2::OnRowClick, m_owner));
  pItem->SetUserData(static_cast<ULONG_PTR>(m_mode));
  const Row *row = GetRow(position);
  if (row == nullptr) return;
  if (SWindow *id = pItem->FindChildByName(L"txt_id")) {
    SStringW text;
    // The cast matches %d, which takes a 32-bit argument.
    text.Format(L"%d", static_cast<int32_t>(row->id));
    id->SetWindowText(text);
  }
  if (SWindow *code = pItem->FindChildByName(L"txt_code")) code->SetWindowText(row->code.c_str());
  if (SWindow *name = pItem->FindChildByName(L"txt_name")) name->SetWindowText(row->name.c_str());
}

SStringW CContractsCbvAdapter::getItemDesc(int position) {
  const Row *row = GetRow(position);
  // A commodity row, like a position outside the rows, gives an empty text.
  return row != nullptr && m_mode == kContracts ? SStringW(row->code.c_str()) : SStringW();
}
