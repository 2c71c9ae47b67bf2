// SComboBox2 ("combobox2"): a combo box that finds a contract by its
// commodity code. A press on the combo (outside its edit part) lists every
// commodity; typing lists the commodities whose code contains the text
// (upper case, without the blanks around it); choosing a commodity lists
// its contracts, and choosing a contract keeps it as the combo's choice.
// Commodity items read "<code>  <name>" with the commodity row's id as
// their data, contract items the contract's code with its id. Each list
// drops down when it is made, even when nothing matched.
//
// Typing is heard through the edit part's EN_CHANGE: the layout gives the
// combo notifyChange="1". The shipped layouts use the plain "combobox";
// this serves layouts that opt into it. The local database must be open.
// UI thread only; the window tree owns the control.
#pragma once

#include "soui/controls/BasicEvents.h"
#include "soui/controls/SComboBox.h"

#include <cstdint>
#include <string>

namespace SOUI {

class SComboBox2 : public SComboBox {
  SOUI_CLASS_NAME(SComboBox2, L"combobox2")

 public:
  enum Level { kCommodities = 0, kContracts = 1 };

  SComboBox2();
  int GetLevel() const { return m_level; }

  BOOL CreateChildren(pugi::xml_node xmlNode) override;

 protected:
  void OnLButtonDown(UINT nFlags, CPoint pt) override;

 private:
  bool OnEditNotify(EventRENotify *evt);
  bool OnSelChange(EventCBSelChange *evt);
  // Lists the commodities whose code contains `text` and drops down.
  void Search(const std::wstring &text);
  // Lists the contracts of the commodity row `commodity` and drops down.
  void ListContracts(int64_t commodity);

  int m_level = kCommodities;
};

}  // namespace SOUI
