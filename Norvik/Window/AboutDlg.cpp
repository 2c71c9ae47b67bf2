/*
 * Fills the about box from the configuration singleton when the dialog opens. Each text window is
 * looked up by name and skipped when the layout lacks it.
 */
#include "Window/AboutDlg.h"

#include "Utils/Configuration.h"

#include <string>

BOOL CAboutDlg::OnInitDialog(HWND, LPARAM) {
  const CConfiguration *config = CConfiguration::GetInstance();
  const std::wstring description = config->GetDescription();
  if (SOUI::SWindow *title = FindChildByName(L"txt_title")) title->SetWindowText((L"关于" + description).c_str());
  if (SOUI::SWindow *name = FindChildByName(L"txt_name")) name->SetWindowText(description.c_str());
  if (SOUI::SWindow *version = FindChildByName(L"txt_version")) version->SetWindowText(config->GetFileVersion());
  return TRUE;
}
