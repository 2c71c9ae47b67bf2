// The main window's binding table: every widget event the main window
// handles through a slot of its own, one row per widget and event. The
// issue that builds a handler adds its rows here; rows may come in any
// order, and no widget gets two handlers for one event.
#include "Window/ControlBinder.h"
#include "Window/MainDlg.h"

#include <soui/controls/BasicEvents.h>
#include <soui/controls/SListCtrl.h>

#include <vector>

std::span<const ControlBinding<CMainDlg>> CMainDlg::ControlBindings() {
  static const std::vector<ControlBinding<CMainDlg>> kBindings = {
      // The fund menu of both status bars; the trade button and the lock
      // page's quit button.
      {BindPlace::kWholeTree, L"lay_status_chart", SOUI::EventCtxMenu::EventID, &CMainDlg::OnFundMenu},
      {BindPlace::kWholeTree, L"lay_status", SOUI::EventCtxMenu::EventID, &CMainDlg::OnFundMenu},
      {BindPlace::kWholeTree, L"btn_trade", SOUI::EventCmd::EventID, &CMainDlg::OnTradeButton},
      {BindPlace::kWholeTree, L"btn_login_quit", SOUI::EventCmd::EventID, &CMainDlg::OnTradeButton},
      {BindPlace::kWholeTree, L"btn_unlock_quit", SOUI::EventCmd::EventID, &CMainDlg::OnTradeButton},
      // The intelligent keyboard and the boards' quantity edits.
      {BindPlace::kWholeTree, L"btn_keyboard_close", SOUI::EventCmd::EventID, &CMainDlg::OnKeyboardClose},
      {BindPlace::kWholeTree, L"edt_contract", SOUI::EventRENotify::EventID, &CMainDlg::OnContractSearchChange},
      {BindPlace::kWholeTree, L"edt_quick_quantity", SOUI::EventRENotify::EventID, &CMainDlg::OnBoardQuantityChange},
      {BindPlace::kWholeTree, L"edt_three_quantity", SOUI::EventRENotify::EventID, &CMainDlg::OnBoardQuantityChange},
      {BindPlace::kWholeTree, L"edt_tradition_quantity", SOUI::EventRENotify::EventID,
       &CMainDlg::OnBoardQuantityChange},
      {BindPlace::kWholeTree, L"lc_contracts", SOUI::EventLCDbClick::EventID, &CMainDlg::OnContractListItem},
      {BindPlace::kWholeTree, L"lay_intel_keyboard", SOUI::EventLButtonDown::EventID, &CMainDlg::OnIntelKeyboard},
  };
  return kBindings;
}

void CMainDlg::BindControls() { BindControlTable<CMainDlg>(this, ControlBindings(), this); }
