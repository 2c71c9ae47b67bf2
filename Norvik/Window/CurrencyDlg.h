// The display-currency choice: one radio button per currency of the
// logged-in account (none before a trade login), the current one checked.
// "确认" stores the checked currency's name and saves the settings file, then
// ends with 1 (also with nothing checked, storing nothing); while no trade
// account is logged in it does nothing. The close button stores nothing.
// UI thread only.
#pragma once

#include "Window/ConfirmDialog.h"

class CCurrencyDlg : public CConfirmDialog {
 public:
  CCurrencyDlg() : CConfirmDialog(L"LAYOUT:XML_CURRWD") {}

 protected:
  BOOL OnInitDialog(HWND, LPARAM) override;
  void OnBtnOk() override;
};
