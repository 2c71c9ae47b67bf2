/*
 * Opening, toggling and confirming all work on the layout's named controls, and one test of the
 * check box decides both whether the button is enabled and whether consent is stored.
 */
#include "Window/ContOperate/PactDlg.h"

#include "Utils/Configuration.h"
#include "Utils/UserConfig.h"

#include <soui/SWkeWebkit.h>
#include <win32/systemtime.h>

CPactDlg::CPactDlg() : CConfirmDialog(L"LAYOUT:XML_PACTWND") {}

CPactDlg::~CPactDlg() = default;

BOOL CPactDlg::OnInitDialog(HWND, LPARAM) {
  if (auto *page = FindChildByName2<SOUI::SWkeWebkit>(L"wke_test"))
    page->SetAttribute(L"url", CConfiguration::GetInstance()->GetRiskUrl().c_str());
  return TRUE;
}

void CPactDlg::OnBtnOk() {
  // The confirm button is disabled without consent, but the dialog's
  // default command reaches this handler as well.
  if (!Agreed()) return;
  CUserConfig *settings = CUserConfig::GetInstance();
  // Whole seconds are stored: a clock of 1700000000999 ms gives 1700000000.
  settings->SetRiskDisclosureTime(win32::WallClockMs() / 1000);
  settings->Save();
  EndDialog(IDOK);
}

void CPactDlg::OnAgreeClick() {
  if (SOUI::SWindow *ok = FindChildByName(L"btn_ok")) ok->EnableWindow(Agreed() ? TRUE : FALSE, TRUE);
}

bool CPactDlg::Agreed() const {
  SOUI::SWindow *agree = FindChildByName(L"ck_agree");
  // A layout without the box counts as no consent.
  return agree != nullptr && agree->IsChecked();
}
