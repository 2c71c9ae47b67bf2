// The custom K-line period dialogs: the user types a number of days
// (CAnyDayDlg) or minutes (CAnyMinuteDlg) into "edt_number" and confirms.
// The two differ only in their layout and its texts.
//
// DoModal gives 1 after "确认" or Enter and 2 after "取消" or the close
// button.
// GetNumber is the typed number read as a decimal integer after "确认" (an
// empty or non-numeric text gives 0; the value is not checked, the caller
// drops 0) and 0 otherwise. UI thread only.
#pragma once

#include "Window/ConfirmDialog.h"

class CAnyPeriodDlg : public CConfirmDialog {
 public:
  int GetNumber() const { return m_number; }

 protected:
  explicit CAnyPeriodDlg(LPCWSTR layout) : CConfirmDialog(layout) {}
  void OnBtnOk() override;
  // Enter confirms as "确认" does; other keys go on to the focused control.
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);

  BEGIN_MSG_MAP_EX(CAnyPeriodDlg)
    MSG_WM_KEYDOWN(OnKeyDown)
    CHAIN_MSG_MAP(CConfirmDialog)
  END_MSG_MAP()

 private:
  int m_number = 0;
};

class CAnyDayDlg : public CAnyPeriodDlg {
 public:
  CAnyDayDlg() : CAnyPeriodDlg(L"LAYOUT:XML_ANYDAYWND") {}
};

class CAnyMinuteDlg : public CAnyPeriodDlg {
 public:
  CAnyMinuteDlg() : CAnyPeriodDlg(L"LAYOUT:XML_ANYMINWND") {}
};
