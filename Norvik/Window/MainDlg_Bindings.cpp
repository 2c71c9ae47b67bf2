// The main window's binding table: every widget event the main window
// handles through a slot of its own, one row per widget and event. The
// issue that builds a handler adds its rows here; rows may come in any
// order, and no widget gets two handlers for one event.
#include "Window/ControlBinder.h"
#include "Window/MainDlg.h"

#include <soui/controls/STabCtrl.h>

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
      // The quote board's two tabs; the query page's tabs and searches.
      {BindPlace::kWholeTree, L"rdo_custom", SOUI::EventCmd::EventID, &CMainDlg::OnQuoteListTab},
      {BindPlace::kWholeTree, L"rdo_international", SOUI::EventCmd::EventID, &CMainDlg::OnQuoteListTab},
      {BindPlace::kWholeTree, L"tab_search_opt", SOUI::EventTabSelChanged::EventID, &CMainDlg::OnSearchTabChanged},
      {BindPlace::kWholeTree, L"btn_search_fund", SOUI::EventCmd::EventID, &CMainDlg::OnSearchHistoryFund},
      {BindPlace::kWholeTree, L"btn_search_deal", SOUI::EventCmd::EventID, &CMainDlg::OnSearchHistoryFills},
      {BindPlace::kWholeTree, L"btn_search_settle", SOUI::EventCmd::EventID, &CMainDlg::OnSearchSettlement},
      {BindPlace::kWholeTree, L"btn_search_churujin", SOUI::EventCmd::EventID, &CMainDlg::OnSearchCashFlow},
      // The page commands of the tool bar.
      {BindPlace::kWholeTree, L"btn_back", SOUI::EventCmd::EventID, &CMainDlg::OnBack},
      {BindPlace::kWholeTree, L"btn_home", SOUI::EventCmd::EventID, &CMainDlg::OnHome},
      {BindPlace::kWholeTree, L"btn_enlarge", SOUI::EventCmd::EventID, &CMainDlg::OnEnlarge},
      {BindPlace::kWholeTree, L"btn_narrow", SOUI::EventCmd::EventID, &CMainDlg::OnNarrow},
      {BindPlace::kWholeTree, L"btn_fsview", SOUI::EventCmd::EventID, &CMainDlg::OnShowTimeShare},
  };
  return kBindings;
}

void CMainDlg::BindControls() { BindControlTable<CMainDlg>(this, ControlBindings(), this); }
