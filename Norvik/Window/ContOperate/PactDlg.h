// CPactDlg: the risk-disclosure agreement shown after a good trade login.
// "确认" (usable only while "我已阅读并同意" is checked) stores the consent
// time, the wall clock's now, in the logged-in account's settings and ends
// the dialog with 1; the close button ends it with 2 and stores nothing.
//
// The agreement page is the environment's risk-disclosure address
// (CConfiguration::GetRiskUrl), given to the web view `wke_test` when there
// is one; without a web-view engine the page is not shown and consent still
// needs the check box. UI thread only.
#pragma once

#include "Window/ConfirmDialog.h"

#include <soui/EventMap.h>

class CPactDlg : public CConfirmDialog {
 public:
  CPactDlg();
  ~CPactDlg() override;

 protected:
  BOOL OnInitDialog(HWND focus, LPARAM param) override;
  void OnBtnOk() override;
  // The consent box toggled: "确认" follows its check.
  void OnAgreeClick();

  EVENT_MAP_BEGIN()
    EVENT_NAME_COMMAND(L"ck_agree", OnAgreeClick)
    CHAIN_EVENT_MAP(CConfirmDialog)
  EVENT_MAP_END()

 private:
  bool Agreed() const;
};
