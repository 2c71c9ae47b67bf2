// The base of the program's small modal dialogs that end with a confirm
// button and a cancel or close button: "btn_ok" (or the control with id 1)
// runs OnBtnOk, which ends the dialog with 1 unless a dialog overrides it;
// "btn_cancel", "btn_close" (or id 2) end it with 2. A dialog adds its own
// work in OnInitDialog (WM_INITDIALOG) and OnBtnOk.
//
// UI thread only. The opener constructs the dialog, runs DoModal with its
// own window as parent and reads 1 (confirmed) or 2 (cancelled or closed).
#pragma once

#include "soui/SHostDialog.h"
#include "soui/SMsgMap.h"

class CConfirmDialog : public SOUI::SHostDialog {
 public:
  explicit CConfirmDialog(LPCWSTR layout) : SHostDialog(layout) {}

 protected:
  // Fills the dialog once its window exists; TRUE.
  virtual BOOL OnInitDialog(HWND, LPARAM) { return TRUE; }
  // The confirm button; a dialog that stores something does it here and
  // then calls OnOK, or returns without ending to stay open.
  virtual void OnBtnOk() { OnOK(); }

  EVENT_MAP_BEGIN()
    EVENT_NAME_COMMAND(L"btn_ok", OnBtnOk)
    EVENT_ID_COMMAND(IDOK, OnBtnOk)
    EVENT_NAME_COMMAND(L"btn_cancel", OnCancel)
    EVENT_NAME_COMMAND(L"btn_close", OnCancel)
  EVENT_MAP_END()

  BEGIN_MSG_MAP_EX(CConfirmDialog)
    MSG_WM_INITDIALOG(OnInitDialog)
    CHAIN_MSG_MAP(SOUI::SHostDialog)
  END_MSG_MAP()
};
