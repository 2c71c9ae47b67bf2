/*
 * Edits the order hot keys and the super-price points of the user settings. The table kRows ties
 * each hot-key control to its getter, setter and default, and opening, resetting and confirming
 * all loop over it, so a further hot key needs only a row there and its control in the layout.
 * Confirming checks both point fields before the first setter runs, then stores everything and
 * saves once.
 */
#include "Window/HotKeyDlg.h"

#include "Utils/UserConfig.h"
#include "Utils/UserInfo.h"
#include "Utils/TypedNumber.h"
#include "Window/NMessageBox.h"
#include "soui/controls/SHotKeyCtrl.h"

#include <cstdint>
#include <string>

namespace {

// The range of the point edits' spins.
constexpr int kMinSuperPoints = -10;
// The refusal text in OnBtnOk spells out -10 and 10, so it has to change together with these two
// constants.
constexpr int kMaxSuperPoints = 10;

// One order hot key: its control and its per-user setting.
struct HotKeyRow {
  const wchar_t *control;
  void (CUserConfig::*get)(uint16_t &, uint16_t &) const;
  void (CUserConfig::*set)(uint16_t, uint16_t);
  // Returns a key only; OnBtnDefault pairs it with modifiers 0.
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

// Changes the controls alone, not the settings or the two point fields; the defaults take effect
// once OnBtnOk reads the controls back.
void CHotKeyDlg::OnBtnDefault() {
  CUserConfig *config = CUserConfig::GetInstance();
  for (const HotKeyRow &row : kRows) {
    if (auto *control = FindChildByName2<SOUI::SHotKeyCtrl>(row.control)) control->SetHotKey((config->*row.getDefault)(), 0);
  }
}

void CHotKeyDlg::OnBtnOk() {
  if (CUserInfo::GetInstance()->GetLoginState() == 0) return;
  // The points price every super-price order: only a number the spins can
  // reach is stored, and nothing while a field holds another.
  int points[2] = {};
  // The order fixes the meaning of points: "3" and "-2" typed here give points[0] = 3 for buys and
  // points[1] = -2 for sells.
  const wchar_t *edits[2] = {L"edt_buy_super", L"edt_sell_super"};
  for (int i = 0; i < 2; ++i) {
    SOUI::SWindow *edit = FindChildByName(edits[i]);
    // A field absent from the layout counts as "0", which lies in the range and is stored as 0
    // points.
    const SOUI::SStringW text = edit != nullptr ? edit->GetWindowText() : SOUI::SStringW(L"0");
    if (ReadTypedInt(text.c_str(), kMinSuperPoints, kMaxSuperPoints, &points[i]) != TypedInt::kInside) {
      ShowMessageBox(GetHwnd(), L"快捷键设置", L"超价点数须为-10到10之间的整数", MB_ICONWARNING);
      return;
    }
  }
  // Nothing has been written up to here, so a refusal above leaves the settings untouched.
  CUserConfig *config = CUserConfig::GetInstance();
  for (const HotKeyRow &row : kRows) {
    WORD key = 0, modifiers = 0;
    if (auto *control = FindChildByName2<SOUI::SHotKeyCtrl>(row.control)) control->GetHotKey(key, modifiers);
    (config->*row.set)(key, modifiers);
  }
  config->SetBuySuperPoint(points[0]);
  config->SetSellSuperPoint(points[1]);
  // The setters come first so that one save covers them all, and the dialog closes only
  // afterwards.
  config->Save();
  OnOK();
}
