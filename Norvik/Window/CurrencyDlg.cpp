/*
 * Has CCurrencyRates fill the dialog with radio buttons and, on confirmation, saves the name of
 * the checked one.
 */
#include "Window/CurrencyDlg.h"

#include "Utils/CurrencyRates.h"
#include "Utils/UserConfig.h"
#include "Utils/UserInfo.h"

BOOL CCurrencyDlg::OnInitDialog(HWND, LPARAM) {
  CCurrencyRates::GetInstance()->CreateRadios(FindChildByName(L"src_currency"));
  return TRUE;
}

void CCurrencyDlg::OnBtnOk() {
  if (CUserInfo::GetInstance()->GetLoginState() == 0) return;
  SOUI::SWindow *currencies = FindChildByName(L"src_currency");
  // A missing container starts the loop at null, so nothing is stored and the dialog still closes
  // through OnOK.
  for (SOUI::SWindow *radio = currencies != nullptr ? currencies->GetWindow(SOUI::GSW_FIRSTCHILD) : nullptr;
       radio != nullptr; radio = radio->GetWindow(SOUI::GSW_NEXTSIBLING)) {
    if (radio->IsChecked()) {
      CUserConfig::GetInstance()->SetCurrency(radio->GetName());
      CUserConfig::GetInstance()->Save();
      break;
    }
  }
  OnOK();
}
