// Shows the main window's trade pane on its trading page, as after a trade
// login, with one of its order boards; shared by the keyboard tests and the
// hot-key benchmark.
#pragma once

#include <soui/SHostWnd.h>
#include <soui/controls/SSplitWnd.h>
#include <soui/controls/STabCtrl.h>

// `board`: 0 quick, 1 three-key, 2 traditional.
inline void ShowTradingBoard(SOUI::SHostWnd &window, int board) {
  window.FindChildByName2<SOUI::SSplitWnd>(L"spr_main")->ShowPane(1);
  window.FindChildByName2<SOUI::STabCtrl>(L"tab_login")->SetCurSel(1);
  window.FindChildByName2<SOUI::STabCtrl>(L"tab_ordertype")->SetCurSel(board);
  window.UpdateWindow();
}
