// The about box: "关于" and the product title in the caption, the title and
// the program's file version in the body. "确认" gives 1, the close button 2.
// UI thread only.
#pragma once

#include "soui/SHostDialog.h"
#include "soui/SMsgMap.h"

class CAboutDlg : public SOUI::SHostDialog {
 public:
  CAboutDlg() : SHostDialog(L"LAYOUT:XML_ABOUTWND") {}

 protected:
  BOOL OnInitDialog(HWND, LPARAM);

  BEGIN_MSG_MAP_EX(CAboutDlg)
    MSG_WM_INITDIALOG(OnInitDialog)
    CHAIN_MSG_MAP(SOUI::SHostDialog)
  END_MSG_MAP()
};
