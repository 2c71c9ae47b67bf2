// The trade settings page: one radio group per setting of the account's
// settings file, saved at once; the streamlined layout, which only resizes
// the window and is never saved; and the fill sound.
#include "Utils/UserConfig.h"
#include "Window/MainDlg.h"

#include <soui/controls/SCommonDialogs.h>
#include <soui/controls/SSplitWnd.h>
#include <win32/sound.h>

#include <cwchar>
#include <filesystem>
#include <system_error>

namespace {

constexpr int kChartPane = 0;
// The fill sound where no WAV file of the user's is there to play.
constexpr const wchar_t *kSystemSound = L"SystemStart";

bool SenderIs(const SOUI::EventArgs *event, const wchar_t *name) {
  return event->nameFrom != nullptr && std::wcscmp(event->nameFrom, name) == 0;
}

// Sets the flag that the "yes" radio `yes` stands for from the firing
// radio, then saves the settings.
void SaveFlag(const SOUI::EventArgs *event, const wchar_t *yes, void (CUserConfig::*set)(bool)) {
  CUserConfig *config = CUserConfig::GetInstance();
  (config->*set)(SenderIs(event, yes));
  config->Save();
}

bool FileExists(const std::wstring &path) {
  std::error_code error;
  return std::filesystem::is_regular_file(std::filesystem::path(path), error);
}

}  // namespace

bool CMainDlg::OnOrderConfirmRadio(SOUI::EventArgs *event) {
  SaveFlag(event, L"rdo_orderconfirm_yes", &CUserConfig::SetOrderVerify);
  return true;
}

bool CMainDlg::OnCustomContractRadio(SOUI::EventArgs *event) {
  SaveFlag(event, L"rdo_customcontract_yes", &CUserConfig::SetCustomize);
  return true;
}

bool CMainDlg::OnOrderTipRadio(SOUI::EventArgs *event) {
  SaveFlag(event, L"rdo_ordertip_yes", &CUserConfig::SetOrderTip);
  return true;
}

bool CMainDlg::OnFixedPriceRadio(SOUI::EventArgs *event) {
  SaveFlag(event, L"rdo_fixedprice", &CUserConfig::SetLimitPrice);
  return true;
}

bool CMainDlg::OnBoardTypeRadio(SOUI::EventArgs *event) {
  int board = 2;  // the traditional board, also for any other radio
  if (SenderIs(event, L"rdo_quick"))
    board = 0;
  else if (SenderIs(event, L"rdo_three"))
    board = 1;
  CUserConfig *config = CUserConfig::GetInstance();
  config->SetOrderType(board);
  config->Save();
  return true;
}

bool CMainDlg::OnStreamlineRadio(SOUI::EventArgs *event) {
  if (SenderIs(event, L"rdo_streamline_yes")) {
    CUserConfig::GetInstance()->SetStreamline(true);
    auto *split = FindChildByName2<SOUI::SSplitWnd>(L"spr_main");
    // A maximised window is restored first, so that the move below sizes it.
    SendRestore();
    int chartHeight = 0;
    if (split != nullptr && split->GetPane(kChartPane) != nullptr) {
      chartHeight = split->GetPane(kChartPane)->GetWindowRect().Height();
      split->HidePane(kChartPane);
    }
    MoveWindow(m_initRect.left, m_initRect.top, m_initRect.Width(), m_initRect.Height() - chartHeight, TRUE);
    return true;
  }
  LeaveStreamlinedLayout();
  return true;
}

void CMainDlg::LeaveStreamlinedLayout() {
  CUserConfig::GetInstance()->SetStreamline(false);
  if (auto *split = FindChildByName2<SOUI::SSplitWnd>(L"spr_main")) split->ShowPane(kChartPane);
  // A maximised window stays maximised, over the whole layout; what a
  // restore brings back is the whole window, not the streamlined strip.
  const bool maximised = IsZoomed() != FALSE;
  if (maximised) SendRestore();
  MoveWindow(m_initRect.left, m_initRect.top, m_initRect.Width(), m_initRect.Height(), TRUE);
  if (maximised) SendMaximize();
}

bool CMainDlg::OnChangeVoice(SOUI::EventArgs *) {
  wchar_t path[MAX_PATH] = L"";
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = GetHwnd();
  dialog.lpstrFilter = L"WAV文件(*.wav)\0*.wav\0";
  dialog.lpstrFile = path;
  dialog.nMaxFile = MAX_PATH;
  dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
  CUserConfig *config = CUserConfig::GetInstance();
  if (GetOpenFileNameW(&dialog)) config->SetDealVoice(path);
  config->Save();
  return true;
}

bool CMainDlg::OnPlayVoice(SOUI::EventArgs *) {
  const std::wstring sound = CUserConfig::GetInstance()->GetDealVoice();
  if (!sound.empty() && FileExists(sound))
    PlaySoundW(sound.c_str(), nullptr, SND_FILENAME | SND_ASYNC);
  else
    PlaySoundW(kSystemSound, nullptr, SND_ALIAS | SND_ASYNC);
  return true;
}
