// The main window's binding table: every widget event the main window
// handles through a slot of its own, one row per widget and event. The
// issue that builds a handler adds its rows here; rows may come in any
// order, and no widget gets two handlers for one event.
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
      // The page commands of the tool bar.
      {BindPlace::kWholeTree, L"btn_back", SOUI::EventCmd::EventID, &CMainDlg::OnBack},
      {BindPlace::kWholeTree, L"btn_home", SOUI::EventCmd::EventID, &CMainDlg::OnHome},
      {BindPlace::kWholeTree, L"btn_enlarge", SOUI::EventCmd::EventID, &CMainDlg::OnEnlarge},
      {BindPlace::kWholeTree, L"btn_narrow", SOUI::EventCmd::EventID, &CMainDlg::OnNarrow},
      {BindPlace::kWholeTree, L"btn_fsview", SOUI::EventCmd::EventID, &CMainDlg::OnShowTimeShare},
      {BindPlace::kWholeTree, L"mclv_quotation", SOUI::EventScroll::EventID, &CMainDlg::OnQuotationListEvent},
      {BindPlace::kWholeTree, L"btn_refresh", SOUI::EventCmd::EventID, &CMainDlg::OnRefresh},
      {BindPlace::kWholeTree, L"btn_draw", SOUI::EventCmd::EventID, &CMainDlg::OnDrawTools},
      {BindPlace::kWholeTree, L"btn_draworder", SOUI::EventCmd::EventID, &CMainDlg::OnDrawOrder},
      {BindPlace::kWholeTree, L"btn_draw_close", SOUI::EventCmd::EventID, &CMainDlg::OnDrawToolsClose},
      {BindPlace::kWholeTree, L"btn_sys", SOUI::EventCmd::EventID, &CMainDlg::OnSysMenu},
      {BindPlace::kWholeTree, L"btn_page", SOUI::EventCmd::EventID, &CMainDlg::OnSplitScreenMenu},
      {BindPlace::kWholeTree, L"btn_help", SOUI::EventCmd::EventID, &CMainDlg::OnHelpMenu},
      {BindPlace::kInStatusChart, L"btn_max_jy", SOUI::EventCmd::EventID, &CMainDlg::OnTradePaneMax},
      {BindPlace::kInStatus, L"btn_min_jy", SOUI::EventCmd::EventID, &CMainDlg::OnTradePaneMin},
      // The period buttons and the hidden period radios.
      {BindPlace::kWholeTree, L"rdo_kl_day", SOUI::EventCmd::EventID, &CMainDlg::OnKlPeriodRadio},
      {BindPlace::kWholeTree, L"rdo_kl_1", SOUI::EventCmd::EventID, &CMainDlg::OnKlPeriodRadio},
      {BindPlace::kWholeTree, L"rdo_kl_5", SOUI::EventCmd::EventID, &CMainDlg::OnKlPeriodRadio},
      {BindPlace::kWholeTree, L"rdo_kl_10", SOUI::EventCmd::EventID, &CMainDlg::OnKlPeriodRadio},
      {BindPlace::kWholeTree, L"rdo_kl_15", SOUI::EventCmd::EventID, &CMainDlg::OnKlPeriodRadio},
      {BindPlace::kWholeTree, L"rdo_kl_30", SOUI::EventCmd::EventID, &CMainDlg::OnKlPeriodRadio},
      {BindPlace::kWholeTree, L"rdo_kl_60", SOUI::EventCmd::EventID, &CMainDlg::OnKlPeriodRadio},
      {BindPlace::kWholeTree, L"btn_k_day", SOUI::EventCmd::EventID, &CMainDlg::OnKPeriodButton},
      {BindPlace::kWholeTree, L"btn_k_week", SOUI::EventCmd::EventID, &CMainDlg::OnKPeriodButton},
      {BindPlace::kWholeTree, L"btn_k_month", SOUI::EventCmd::EventID, &CMainDlg::OnKPeriodButton},
      {BindPlace::kWholeTree, L"btn_k_year", SOUI::EventCmd::EventID, &CMainDlg::OnKPeriodButton},
      {BindPlace::kWholeTree, L"btn_k_anyday", SOUI::EventCmd::EventID, &CMainDlg::OnKPeriodButton},
      {BindPlace::kWholeTree, L"btn_k_1", SOUI::EventCmd::EventID, &CMainDlg::OnKPeriodButton},
      {BindPlace::kWholeTree, L"btn_k_3", SOUI::EventCmd::EventID, &CMainDlg::OnKPeriodButton},
      {BindPlace::kWholeTree, L"btn_k_5", SOUI::EventCmd::EventID, &CMainDlg::OnKPeriodButton},
      {BindPlace::kWholeTree, L"btn_k_10", SOUI::EventCmd::EventID, &CMainDlg::OnKPeriodButton},
      {BindPlace::kWholeTree, L"btn_k_15", SOUI::EventCmd::EventID, &CMainDlg::OnKPeriodButton},
      {BindPlace::kWholeTree, L"btn_k_30", SOUI::EventCmd::EventID, &CMainDlg::OnKPeriodButton},
      {BindPlace::kWholeTree, L"btn_k_60", SOUI::EventCmd::EventID, &CMainDlg::OnKPeriodButton},
      {BindPlace::kWholeTree, L"btn_k_120", SOUI::EventCmd::EventID, &CMainDlg::OnKPeriodButton},
      {BindPlace::kWholeTree, L"btn_k_anymin", SOUI::EventCmd::EventID, &CMainDlg::OnKPeriodButton},
  };
  return kBindings;
}

void CMainDlg::BindControls() { BindControlTable<CMainDlg>(this, ControlBindings(), this); }
