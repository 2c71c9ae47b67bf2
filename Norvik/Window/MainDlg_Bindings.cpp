// The main window's binding table: every widget event the main window
// handles through a slot of its own, one row per widget and event. The
// issue that builds a handler adds its rows here; rows may come in any
// order, and no widget gets two handlers for one event.
#include "Common/AppEvents.h"
#include "Window/ControlBinder.h"
#include "Window/MainDlg.h"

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
      // The conditional board and the conditional-order list.
      {BindPlace::kWholeTree, L"btn_tjd_update", SOUI::EventCmd::EventID, &CMainDlg::OnTjdUpdate},
      {BindPlace::kWholeTree, L"btn_tjd_del", SOUI::EventCmd::EventID, &CMainDlg::OnTjdDelete},
      {BindPlace::kWholeTree, L"lay_tjd_mairu", SOUI::EventCmd::EventID, &CMainDlg::OnTjdBuy},
      {BindPlace::kWholeTree, L"lay_tjd_maichu", SOUI::EventCmd::EventID, &CMainDlg::OnTjdSell},
      {BindPlace::kWholeTree, L"btn_tjd_reset", SOUI::EventCmd::EventID, &CMainDlg::OnTjdReset},
      {BindPlace::kWholeTree, L"spn_tjd_orderprice", EventSpinButtonUp::EventID, &CMainDlg::OnTjdPriceSpinUp},
      {BindPlace::kWholeTree, L"spn_tjd_conditionPrice", EventSpinButtonUp::EventID, &CMainDlg::OnTjdPriceSpinUp},
      {BindPlace::kWholeTree, L"spn_tjd_orderprice", EventSpinButtonDown::EventID, &CMainDlg::OnTjdPriceSpinDown},
      {BindPlace::kWholeTree, L"spn_tjd_conditionPrice", EventSpinButtonDown::EventID,
       &CMainDlg::OnTjdPriceSpinDown},
  };
  return kBindings;
}

void CMainDlg::BindControls() { BindControlTable<CMainDlg>(this, ControlBindings(), this); }
