#include "Window/HotKeyDlg.h"

#include "Utils/UserConfig.h"
#include "Utils/UserInfo.h"
#include "Utils/WideNumber.h"
#include "soui/controls/SHotKeyCtrl.h"

#include <cstdint>
#include <string>

namespace {

// One order hot key: its control and its per-user setting.
struct HotKeyRow {
  const wchar_t *control;
  void (CUserConfig::*get)(uint16_t &, uint16_t &) const;
  void (CUserConfig::*set)(uint16_t, uint16_t);
  uint16_t (CUserConfig::*getDefault)() const;
};

// In the order every step visits them.
const HotKeyRow kRows[] = {
    {L"ky_buy", &CUserConfig::GetBuyKey, &CUserConfig::SetBuyKey, &CUserConfig::GetBuyKeyDefault},
    {L"ky_sell", &CUserConfig::GetSellKey, &CUserConfig::SetSellKey, &CUserConfig::GetSellKeyDefault},
    {L"ky_buy_super", &CUserConfig::GetBuySuperKey, &CUserConfig::SetBuySuperKey,
     &CUserConfig::GetBuySuperKeyDefault},
    {L"ky_sell_super", &CUserConfig::GetSellSuperKey, &CUserConfig::SetSellSuperKey,
     &CUserConfig::GetSellSuperKeyDefault},
    {L"ky_cancel_all", &CUserConfig::GetCancelAllKey, &CUserConfig::SetCancelAllKey,
     &CUserConfig::GetCancelAllKeyDefault},
    {L"ky_cancel_last", &CUserConfig::GetCancelLastKey, &CUserConfig::SetCancelLastKey,
     &CUserConfig::GetCancelLastKeyDefault},
};

}  // namespace

BOOL CHotKeyDlg::OnInitDialog(HWND, LPARAM) {
  CUserConfig *config = CUserConfig::GetInstance();
  for (const HotKeyRow &row : kRows) {
    uint16_t key = 0, modifiers = 0;
    (config->*row.get)(key, modifiers);
    if (auto *control = FindChildByName2<SOUI::SHotKeyCtrl>(row.control)) control->SetHotKey(key, modifiers);
  }
  if (SOUI::SWindow *edit = FindChildByName(L"edt_buy_super"))
    edit->SetWindowText(std::to_wstring(config->GetBuySuperPoint()).c_str());
  if (SOUI::SWindow *edit = FindChildByName(L"edt_sell_super"))
    edit->SetWindowText(std::to_wstring(config->GetSellSuperPoint()).c_str());
  return TRUE;
}

void CHotKeyDlg::OnBtnDefault() {
  CUserConfig *config = CUserConfig::GetInstance();
  for (const HotKeyRow &row : kRows) {
    if (auto *control = FindChildByName2<SOUI::SHotKeyCtrl>(row.control)) control->SetHotKey((config->*row.getDefault)(), 0);
  }
}

void CHotKeyDlg::OnBtnOk() {
  if (CUserInfo::GetInstance()->GetLoginState() == 0) return;
  CUserConfig *config = CUserConfig::GetInstance();
  for (const HotKeyRow &row : kRows) {
    WORD key = 0, modifiers = 0;
    if (auto *control = FindChildByName2<SOUI::SHotKeyCtrl>(row.control)) control->GetHotKey(key, modifiers);
    (config->*row.set)(key, modifiers);
  }
  auto number = [this](const wchar_t *name) {
    SOUI::SWindow *edit = FindChildByName(name);
    return edit != nullptr ? WideToInt(edit->GetWindowText().c_str()) : 0;
  };
  config->SetBuySuperPoint(number(L"edt_buy_super"));
  config->SetSellSuperPoint(number(L"edt_sell_super"));
  config->Save();
  OnOK();
}
