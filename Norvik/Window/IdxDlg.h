// The indicator parameter dialog: one page per indicator (the tab control
// "tab_index", its strip hidden), opened on the page whose title it is
// given, or on the first page ("ma") when no page has that title. Each row
// of a page shows one parameter's minimum, maximum and value from the
// indicator configuration (CIdxConfig); the page's "确认" stores the rows as
// typed and ends with 1, unless a row holds a text that is no whole number
// or a value outside its minimum and maximum: then a message box titled as
// the dialog names the row by its label ("N的当前值须在最小值5与最大值300之间")
// and the dialog stays open with nothing stored. "取消" and the close
// button end with 2 and store nothing.
//
// Needs the CIdxConfig instance. UI thread only.
#pragma once

#include "soui/SHostDialog.h"
#include "soui/SMsgMap.h"

#include <string>

namespace SOUI {
class SWindow;
}

class CIdxDlg : public SOUI::SHostDialog {
 public:
  explicit CIdxDlg(const wchar_t *title);

 protected:
  BOOL OnInitDialog(HWND, LPARAM);
  // The "确认" of every page: its name says which.
  BOOL _HandleEvent(SOUI::EventArgs *pEvt) override;

  BEGIN_MSG_MAP_EX(CIdxDlg)
    MSG_WM_INITDIALOG(OnInitDialog)
    CHAIN_MSG_MAP(SOUI::SHostDialog)
  END_MSG_MAP()

 private:
  std::wstring m_title;
};
