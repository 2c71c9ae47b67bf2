/*
 * Offers commodities and then contracts in one drop-down. A press or a text change runs Search,
 * which fills the combo with commodities; picking one makes OnSelChange call ListContracts, which
 * replaces them with its contracts. m_level records which kind the present items are, so it has to
 * change together with them: it alone tells whether an item's data is a commodity id.
 */
#include "controls/ComboBox2.h"

#include "Utils/DBManager.h"
#include "controls/ContractSearch.h"

#include <vector>

namespace SOUI {

SComboBox2::SComboBox2() {
  GetEventSet()->subscribeEvent(EventCBSelChange::EventID, Subscriber(&SComboBox2::OnSelChange, this));
}

BOOL SComboBox2::CreateChildren(pugi::xml_node xmlNode) {
  const BOOL created = SComboBox::CreateChildren(xmlNode);
  if (SWindow *edit = GetEditCtrl())
    edit->GetEventSet()->subscribeEvent(EventRENotify::EventID, Subscriber(&SComboBox2::OnEditNotify, this));
  return created;
}

void SComboBox2::OnLButtonDown(UINT, CPoint) { Search(std::wstring()); }

bool SComboBox2::OnEditNotify(EventRENotify *evt) {
  if (evt->iNotify != EN_CHANGE) return false;
  Search(ContractSearchText(GetEditCtrl()->GetWindowText().str()));
  return false;
}

bool SComboBox2::OnSelChange(EventCBSelChange *evt) {
  // At kContracts the selection is left alone and so remains the combo's choice. A negative index
  // means nothing is selected, and then there is no item data to read.
  if (m_level == kCommodities && evt->nCurSel >= 0) ListContracts(static_cast<int64_t>(GetItemData(evt->nCurSel)));
  return false;
}

void SComboBox2::Search(const std::wstring &text) {
  ResetContent();
  std::vector<CCategoryRecord> commodities;
  DBSearchCategories(text, commodities);
  for (const CCategoryRecord &c : commodities) {
    SStringW item;
    item.Format(L"%s  %s", c.m_commodityNo.c_str(), c.m_commodityName.c_str());
    InsertItem(-1, item, 0, static_cast<LPARAM>(c.m_id));
  }
  m_level = kCommodities;
  DropDown();
}

void SComboBox2::ListContracts(int64_t commodity) {
  CloseUp();
  // The commodity id arrives by value, so emptying the list it was read from does no harm.
  ResetContent();
  std::vector<CContractRecord> contracts;
  DBSelectContractsOfCommodity(commodity, contracts);
  for (const CContractRecord &c : contracts)
    InsertItem(-1, c.m_contractCode.c_str(), 0, static_cast<LPARAM>(c.m_id));
  m_level = kContracts;
  DropDown();
}

}  // namespace SOUI
