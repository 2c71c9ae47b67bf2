// The order boards' switches: the quick board's automatic close box, the
// open/close radios, the reset buttons, the board tab and the price mode the
// account's settings prefer.
#include "Utils/UserConfig.h"
#include "Window/MainDlg.h"

#include <soui/controls/SComboBox.h>
#include <soui/controls/STabCtrl.h>

#include <cwchar>

namespace {

// The handlers answer the switches of the three order boards and act on widgets found by name, so
// a board's state lives in its controls. Events whose handler serves several widgets are told
// apart by the sender's name. Price modes are chosen by their text in the combo lists, through one
// helper that leaves a combo alone when it is missing or lacks the text.
constexpr wchar_t kMarketMode[] = L"市价";
constexpr wchar_t kCounterMode[] = L"对手价";
constexpr const wchar_t *kPriceCombos[] = {L"cbv_quick_price", L"cbv_three_price", L"cbv_tradition_price"};

// The mode of the "limitprice" setting: the counter price when on.
const wchar_t *PreferredMode(bool limitPrice) { return limitPrice ? kCounterMode : kMarketMode; }

// The null test comes first because wcscmp may not be given a null string; an unnamed sender
// matches nothing.
bool IsSender(const SOUI::EventArgs *event, const wchar_t *name) {
  return event->nameFrom != nullptr && std::wcscmp(event->nameFrom, name) == 0;
}

void SelectMode(SOUI::SComboBox *combo, const wchar_t *mode) {
  // A missing combo and an unlisted mode both end as a negative index, so the current selection
  // survives either case.
  const int item = combo != nullptr ? combo->FindString(mode) : -1;
  if (item >= 0) combo->SetCurSel(item);
}

void SetEnabled(SOUI::SWindow *root, const wchar_t *name, bool enabled) {
  if (SOUI::SWindow *control = root->FindChildByName(name)) control->SetAttribute(L"enable", enabled ? L"1" : L"0");
}

// One board's reset: its quantity back to 1, and a typed price replaced by
// the mode the account's settings prefer; a chosen mode stays.
void ResetQuantityAndPrice(SOUI::SWindow *root, const wchar_t *quantityEdit, const wchar_t *priceCombo) {
  if (SOUI::SWindow *quantity = root->FindChildByName(quantityEdit)) quantity->SetWindowText(L"1");
  auto *combo = root->FindChildByName2<SOUI::SComboBox>(priceCombo);
  // A selection of 0 or more is a chosen mode and stays; only a negative one, a typed price, goes
  // on to be replaced.
  if (combo == nullptr || combo->GetCurSel() >= 0) return;
  SelectMode(combo, PreferredMode(CUserConfig::GetInstance()->GetLimitPrice()));
}

}  // namespace

bool CMainDlg::OnQuickAutoClose(SOUI::EventArgs *) {
  SOUI::SWindow *edit = FindChildByName(L"edt_quick_contract");
  if (edit == nullptr || m_holdList == nullptr) return true;
  CContract *contract = BoardContract(edit);
  if (contract == nullptr) return true;
  SOUI::SWindow *automatic = FindChildByName(L"chk_quick_cpauto");
  // Without the check box the board counts as manual, so the radios stay usable; only a checked
  // box disables them.
  const bool manual = automatic == nullptr || !automatic->IsChecked();
  SetEnabled(this, L"rdo_quick_open", manual);
  SetEnabled(this, L"rdo_quick_close", manual);
  SelectBoardContract(contract);
  return true;
}

bool CMainDlg::OnBoardEffectRadio(SOUI::EventArgs *event) {
  // Only the close radios change a price mode; an open radio matches neither test and leaves the
  // price as it is.
  if (IsSender(event, L"rdo_quick_close"))
    SelectMode(FindChildByName2<SOUI::SComboBox>(L"cbv_quick_price"), kMarketMode);
  if (IsSender(event, L"rdo_tradition_close"))
    SelectMode(FindChildByName2<SOUI::SComboBox>(L"cbv_tradition_price"), kMarketMode);
  return true;
}

bool CMainDlg::OnThreeReset(SOUI::EventArgs *event) {
  if (IsSender(event, L"btn_quick_reset")) {
    ResetQuantityAndPrice(this, L"edt_quick_quantity", L"cbv_quick_price");
  } else if (IsSender(event, L"btn_three_reset")) {
    ResetQuantityAndPrice(this, L"edt_three_quantity", L"cbv_three_price");
  } else if (IsSender(event, L"btn_tradition_reset")) {
    // This board's reset also puts the side and effect radios back to buy and open; the other two
    // branches touch no radio.
    CheckRadio(L"rdo_tradition_buy");
    CheckRadio(L"rdo_tradition_open");
    ResetQuantityAndPrice(this, L"edt_tradition_quantity", L"cbv_tradition_price");
  }
  return true;
}

void CMainDlg::SelectBoardPriceModes(bool counterPrice) {
  for (const wchar_t *name : kPriceCombos)
    SelectMode(FindChildByName2<SOUI::SComboBox>(name), PreferredMode(counterPrice));
}

bool CMainDlg::OnOrderTypeTab(SOUI::EventArgs *) {
  if (auto *lists = FindChildByName2<SOUI::STabCtrl>(L"tab_transaction_list")) lists->SetCurSel(0);
  return true;
}
