// SComboView2 ("comboview2"): the contract search of ComboBox2.h in a
// combo view, whose drop-down is a list view of rows with three texts
// ("txt_id", "txt_code", "txt_name" in the row template). Its adapter is a
// CContractsCbvAdapter (ContractsCbvAdapter.h) made by the control.
//
// A press on the combo (outside its edit part) lists every commodity,
// typing the commodities whose code contains the text; the drop-down
// shows only while something matched. A click on a commodity row lists that
// commodity's contracts with the first one chosen (its code in the edit
// part) and opens them, unless there are none; a click on a contract row
// chooses it and stays with the contracts. A list view given another
// adapter makes the control ignore clicks and typing.
//
// Typing is heard through the edit part's EN_CHANGE (notifyChange="1" in
// its "editstyle"). No shipped layout uses the control. The local database
// must be open. UI thread only; the window tree owns the control.
#pragma once

#include "soui/controls/BasicEvents.h"
#include "soui/controls/SComboView.h"
#include "soui/controls/SItemPanel.h"

#include <cstdint>
#include <string>

class CContractsCbvAdapter;

namespace SOUI {

class SComboView2 : public SComboView {
  SOUI_CLASS_NAME(SComboView2, L"comboview2")

 public:
  SComboView2();

  BOOL CreateChildren(pugi::xml_node xmlNode) override;
  // A row of the list was clicked (the adapter subscribes every row).
  bool OnRowClick(EventItemPanelClick *evt);

 protected:
  void OnLButtonDown(UINT nFlags, CPoint pt) override;

 private:
  // The list view's adapter when it is the control's own kind, else null.
  CContractsCbvAdapter *Adapter() const;
  bool OnEditNotify(EventRENotify *evt);
  // Lists the commodities whose code contains `text`.
  void Search(const std::wstring &text);
  // Lists the contracts of the commodity row `commodity`.
  void ListContracts(int64_t commodity);
};

}  // namespace SOUI
