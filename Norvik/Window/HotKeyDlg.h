// The hot-key settings: the six order hot keys (a key with its modifiers
// each) and the ticks added by super-price buys and sells, from and into
// the logged-in account's settings. "恢复默认热键" puts the default keys
// into the controls without storing them; "确认" stores the controls and
// the two numbers as shown and saves the settings file, or does nothing
// while no trade account is logged in, or while a point field holds
// anything but a whole number from -10 to 10 (the spins' range; a message
// says so); the close button stores nothing.
// UI thread only.
#pragma once

#include "Window/ConfirmDialog.h"

class CHotKeyDlg : public CConfirmDialog {
 public:
  CHotKeyDlg() : CConfirmDialog(L"LAYOUT:XML_HOTKEYWND") {}

 protected:
  BOOL OnInitDialog(HWND, LPARAM) override;
  void OnBtnOk() override;
  void OnBtnDefault();

  EVENT_MAP_BEGIN()
    EVENT_NAME_COMMAND(L"btn_default", OnBtnDefault)
    CHAIN_EVENT_MAP(CConfirmDialog)
  EVENT_MAP_END()
};
