/*
 * Runs the two-step contract search by filling an adapter and telling the list view about it. A
 * press or typed text goes through Search, which loads commodities; a click on such a row comes
 * back from the adapter's row windows to OnRowClick, which calls ListContracts. Both fill in the
 * same order: clear the rows, set the mode, add the rows, notify, and only then drop down.
 */
#include "controls/ComboView2.h"

#include "Utils/DBManager.h"
#include "controls/ContractSearch.h"
#include "controls/ContractsCbvAdapter.h"
#include "soui/controls/SRichEdit.h"

#include <cwchar>
#include <vector>

namespace SOUI {

SComboView2::SComboView2() {
  auto *adapter = new CContractsCbvAdapter(this);
  GetListView()->SetAdapter(adapter);
  adapter->Release();  // the list view holds it
}

CContractsCbvAdapter *SComboView2::Adapter() const {
  return dynamic_cast<CContractsCbvAdapter *>(GetListView()->GetAdapter());
}

BOOL SComboView2::CreateChildren(pugi::xml_node xmlNode) {
  const BOOL created = SComboView::CreateChildren(xmlNode);
  if (SWindow *edit = GetEditWindow())
    edit->GetEventSet()->subscribeEvent(EventRENotify::EventID, Subscriber(&SComboView2::OnEditNotify, this));
  return created;
}

void SComboView2::OnLButtonDown(UINT, CPoint) { Search(std::wstring()); }

bool SComboView2::OnEditNotify(EventRENotify *evt) {
  if (evt->iNotify != EN_CHANGE) return false;
  Search(ContractSearchText(GetEditWindow()->GetWindowText().str()));
  return false;
}

bool SComboView2::OnRowClick(EventItemPanelClick *evt) {
  // The mode is read from the clicked row window, where getView stored it, so it describes what
  // that row was filled with.
  auto *panel = static_cast<SItemPanel *>(evt->sender);
  // A contract row is the kit's to choose.
  if (Adapter() == nullptr || panel->GetUserData() != CContractsCbvAdapter::kCommodities) return false;
  SWindow *id = panel->FindChildByName(L"txt_id");
  // The id is read back from the row's text: "42" lists the contracts of commodity 42. A template
  // without txt_id gives 0.
  ListContracts(id != nullptr ? std::wcstoll(id->GetWindowText().c_str(), nullptr, 10) : 0);
  return false;
}

void SComboView2::Search(const std::wstring &text) {
  CContractsCbvAdapter *adapter = Adapter();
  if (adapter == nullptr) return;
  adapter->Clear();
  // Has to precede the notification, because getView copies the mode into the row windows it
  // fills.
  adapter->SetMode(CContractsCbvAdapter::kCommodities);
  std::vector<CCategoryRecord> commodities;
  DBSearchCategories(text, commodities);
  for (const CCategoryRecord &c : commodities)
    adapter->AddRow({static_cast<int32_t>(c.m_id), c.m_commodityNo, c.m_commodityName});
  adapter->notifyDataSetChanged();
  // An empty list is not shown, nor left open from the text typed before.
  if (adapter->getCount() > 0) DropDown();
  else CloseUp();
}

void SComboView2::ListContracts(int64_t commodity) {
  CContractsCbvAdapter *adapter = Adapter();
  if (adapter == nullptr) return;
  CloseUp();
  adapter->Clear();
  // Tells the list that the commodity rows are gone before any contract is loaded, so the early
  // return below leaves it empty and closed.
  adapter->notifyDataSetChanged();
  // Needed before SetCurSel: getItemDesc returns a code only in contract mode and an empty text
  // otherwise.
  adapter->SetMode(CContractsCbvAdapter::kContracts);
  std::vector<CContractRecord> contracts;
  DBSelectContractsOfCommodity(commodity, contracts);
  for (const CContractRecord &c : contracts)
    adapter->AddRow({static_cast<int32_t>(c.m_id), c.m_contractCode, c.m_contractName});
  if (adapter->getCount() == 0) return;
  adapter->notifyDataSetChanged();
  SetCurSel(0);
  DropDown();
}

}  // namespace SOUI
