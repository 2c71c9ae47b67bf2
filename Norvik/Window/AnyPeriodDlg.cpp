/*
 * Stores the typed number in m_number before OnOK ends the dialog; Enter takes the same path.
 */
#include "Window/AnyPeriodDlg.h"

#include "Utils/WideNumber.h"

void CAnyPeriodDlg::OnBtnOk() {
  if (SOUI::SWindow *edit = FindChildByName(L"edt_number")) m_number = WideToInt(edit->GetWindowText().c_str());
  OnOK();
}

void CAnyPeriodDlg::OnKeyDown(UINT nChar, UINT, UINT) {
  if (nChar == VK_RETURN) {
    OnBtnOk();
    return;
  }
  SetMsgHandled(FALSE);
}
