// The main window's binding table: every widget event the main window
// handles through a slot of its own, one row per widget and event. The
// issue that builds a handler adds its rows here; rows may come in any
// order, and no widget gets two handlers for one event.
#include "Window/ControlBinder.h"
#include "Window/MainDlg.h"

#include <soui/controls/BasicEvents.h>
#include <soui/controls/SListCtrl.h>
#include <soui/controls/SListBox.h>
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
      // The intelligent keyboard and the boards' quantity edits.
      {BindPlace::kWholeTree, L"btn_keyboard_close", SOUI::EventCmd::EventID, &CMainDlg::OnKeyboardClose},
      {BindPlace::kWholeTree, L"edt_contract", SOUI::EventRENotify::EventID, &CMainDlg::OnContractSearchChange},
      {BindPlace::kWholeTree, L"edt_quick_quantity", SOUI::EventRENotify::EventID, &CMainDlg::OnBoardQuantityChange},
      {BindPlace::kWholeTree, L"edt_three_quantity", SOUI::EventRENotify::EventID, &CMainDlg::OnBoardQuantityChange},
      {BindPlace::kWholeTree, L"edt_tradition_quantity", SOUI::EventRENotify::EventID,
       &CMainDlg::OnBoardQuantityChange},
      {BindPlace::kWholeTree, L"lc_contracts", SOUI::EventLCDbClick::EventID, &CMainDlg::OnContractListItem},
      {BindPlace::kWholeTree, L"lay_intel_keyboard", SOUI::EventLButtonDown::EventID, &CMainDlg::OnIntelKeyboard},
      // The page commands of the tool bar.
      {BindPlace::kWholeTree, L"btn_back", SOUI::EventCmd::EventID, &CMainDlg::OnBack},
      {BindPlace::kWholeTree, L"btn_home", SOUI::EventCmd::EventID, &CMainDlg::OnHome},
      {BindPlace::kWholeTree, L"btn_enlarge", SOUI::EventCmd::EventID, &CMainDlg::OnEnlarge},
      {BindPlace::kWholeTree, L"btn_narrow", SOUI::EventCmd::EventID, &CMainDlg::OnNarrow},
      {BindPlace::kWholeTree, L"btn_fsview", SOUI::EventCmd::EventID, &CMainDlg::OnShowTimeShare},
      {BindPlace::kWholeTree, L"mclv_quotation", SOUI::EventScroll::EventID, &CMainDlg::OnQuotationListEvent},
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
      // The order boards' actions.
      {BindPlace::kWholeTree, L"lay_quick_mairu", SOUI::EventCmd::EventID, &CMainDlg::OnQuickBuy},
      {BindPlace::kWholeTree, L"lay_quick_maichu", SOUI::EventCmd::EventID, &CMainDlg::OnQuickSell},
      {BindPlace::kWholeTree, L"lay_three_mairu", SOUI::EventCmd::EventID, &CMainDlg::OnThreeBuy},
      {BindPlace::kWholeTree, L"lay_three_maichu", SOUI::EventCmd::EventID, &CMainDlg::OnThreeSell},
      {BindPlace::kWholeTree, L"lay_three_pingcang", SOUI::EventCmd::EventID, &CMainDlg::OnThreeClose},
      {BindPlace::kWholeTree, L"btn_tradition_order", SOUI::EventCmd::EventID, &CMainDlg::OnTraditionOrder},
      // The order boards' switches.
      {BindPlace::kWholeTree, L"chk_quick_cpauto", SOUI::EventCmd::EventID, &CMainDlg::OnQuickAutoClose},
      {BindPlace::kWholeTree, L"rdo_quick_open", SOUI::EventCmd::EventID, &CMainDlg::OnBoardEffectRadio},
      {BindPlace::kWholeTree, L"rdo_quick_close", SOUI::EventCmd::EventID, &CMainDlg::OnBoardEffectRadio},
      {BindPlace::kWholeTree, L"rdo_tradition_open", SOUI::EventCmd::EventID, &CMainDlg::OnBoardEffectRadio},
      {BindPlace::kWholeTree, L"rdo_tradition_close", SOUI::EventCmd::EventID, &CMainDlg::OnBoardEffectRadio},
      {BindPlace::kWholeTree, L"btn_quick_reset", SOUI::EventCmd::EventID, &CMainDlg::OnThreeReset},
      {BindPlace::kWholeTree, L"btn_three_reset", SOUI::EventCmd::EventID, &CMainDlg::OnThreeReset},
      {BindPlace::kWholeTree, L"btn_tradition_reset", SOUI::EventCmd::EventID, &CMainDlg::OnThreeReset},
      {BindPlace::kWholeTree, L"tab_ordertype", SOUI::EventCmd::EventID, &CMainDlg::OnOrderTypeTab},
      // The order boards' contract controls.
      {BindPlace::kWholeTree, L"edt_quick_contract", SOUI::EventRENotify::EventID, &CMainDlg::OnBoardContractChange},
      {BindPlace::kWholeTree, L"edt_quick_contract", SOUI::EventKillFocus::EventID, &CMainDlg::OnBoardContractKillFocus},
      {BindPlace::kWholeTree, L"lstb_quick_category", SOUI::EventLBSelChanged::EventID, &CMainDlg::OnBoardCategorySelect},
      {BindPlace::kWholeTree, L"lstb_quick_contract", SOUI::EventLBSelChanged::EventID, &CMainDlg::OnBoardContractSelect},
      {BindPlace::kWholeTree, L"btn_quick_dropdown", SOUI::EventCmd::EventID, &CMainDlg::OnBoardDropDown},
      {BindPlace::kWholeTree, L"edt_three_contract", SOUI::EventRENotify::EventID, &CMainDlg::OnBoardContractChange},
      {BindPlace::kWholeTree, L"edt_three_contract", SOUI::EventKillFocus::EventID, &CMainDlg::OnBoardContractKillFocus},
      {BindPlace::kWholeTree, L"lstb_three_category", SOUI::EventLBSelChanged::EventID, &CMainDlg::OnBoardCategorySelect},
      {BindPlace::kWholeTree, L"lstb_three_contract", SOUI::EventLBSelChanged::EventID, &CMainDlg::OnBoardContractSelect},
      {BindPlace::kWholeTree, L"btn_three_dropdown", SOUI::EventCmd::EventID, &CMainDlg::OnBoardDropDown},
      {BindPlace::kWholeTree, L"edt_tradition_contract", SOUI::EventRENotify::EventID, &CMainDlg::OnBoardContractChange},
      {BindPlace::kWholeTree, L"edt_tradition_contract", SOUI::EventKillFocus::EventID, &CMainDlg::OnBoardContractKillFocus},
      {BindPlace::kWholeTree, L"lstb_tradition_category", SOUI::EventLBSelChanged::EventID, &CMainDlg::OnBoardCategorySelect},
      {BindPlace::kWholeTree, L"lstb_tradition_contract", SOUI::EventLBSelChanged::EventID, &CMainDlg::OnBoardContractSelect},
      {BindPlace::kWholeTree, L"btn_tradition_dropdown", SOUI::EventCmd::EventID, &CMainDlg::OnBoardDropDown},
      {BindPlace::kWholeTree, L"edt_tjd_contract", SOUI::EventRENotify::EventID, &CMainDlg::OnBoardContractChange},
      {BindPlace::kWholeTree, L"edt_tjd_contract", SOUI::EventKillFocus::EventID, &CMainDlg::OnBoardContractKillFocus},
      {BindPlace::kWholeTree, L"lstb_tjd_category", SOUI::EventLBSelChanged::EventID, &CMainDlg::OnBoardCategorySelect},
      {BindPlace::kWholeTree, L"lstb_tjd_contract", SOUI::EventLBSelChanged::EventID, &CMainDlg::OnBoardContractSelect},
      {BindPlace::kWholeTree, L"btn_tjd_dropdown", SOUI::EventCmd::EventID, &CMainDlg::OnBoardDropDown},
      // The trade pane's frame: both bars' refresh, lock and close, the
      // unlock, the page radios (on release of the left button) and the
      // query page's tab.
      {BindPlace::kInStatusChart, L"btn_refresh_jy", SOUI::EventCmd::EventID, &CMainDlg::OnTradeRefresh},
      {BindPlace::kInStatus, L"btn_refresh_jy", SOUI::EventCmd::EventID, &CMainDlg::OnTradeRefresh},
      {BindPlace::kInStatusChart, L"btn_lock_jy", SOUI::EventCmd::EventID, &CMainDlg::OnLock},
      {BindPlace::kInStatus, L"btn_lock_jy", SOUI::EventCmd::EventID, &CMainDlg::OnLock},
      {BindPlace::kInStatusChart, L"btn_close_jy", SOUI::EventCmd::EventID, &CMainDlg::OnTradeClose},
      {BindPlace::kInStatus, L"btn_close_jy", SOUI::EventCmd::EventID, &CMainDlg::OnTradeClose},
      {BindPlace::kWholeTree, L"btn_unlock", SOUI::EventCmd::EventID, &CMainDlg::OnUnlock},
      {BindPlace::kWholeTree, L"rdo_jy", SOUI::EventLButtonUp::EventID, &CMainDlg::OnTradeTab},
      {BindPlace::kWholeTree, L"rdo_drwt", SOUI::EventLButtonUp::EventID, &CMainDlg::OnTradeTab},
      {BindPlace::kWholeTree, L"rdo_drcj", SOUI::EventLButtonUp::EventID, &CMainDlg::OnTradeTab},
      {BindPlace::kWholeTree, L"rdo_chic", SOUI::EventLButtonUp::EventID, &CMainDlg::OnTradeTab},
      {BindPlace::kWholeTree, L"rdo_tjd", SOUI::EventLButtonUp::EventID, &CMainDlg::OnTradeTab},
      {BindPlace::kWholeTree, L"rdo_chax", SOUI::EventLButtonUp::EventID, &CMainDlg::OnTradeTab},
      {BindPlace::kWholeTree, L"rdo_jysz", SOUI::EventLButtonUp::EventID, &CMainDlg::OnTradeTab},
      {BindPlace::kWholeTree, L"rdo_bz", SOUI::EventLButtonUp::EventID, &CMainDlg::OnTradeTab},
      {BindPlace::kWholeTree, L"tab_search", SOUI::EventTabSelChanged::EventID, &CMainDlg::OnSearchListTab},
      // The trade settings page.
      {BindPlace::kWholeTree, L"rdo_orderconfirm_yes", SOUI::EventCmd::EventID, &CMainDlg::OnOrderConfirmRadio},
      {BindPlace::kWholeTree, L"rdo_orderconfirm_no", SOUI::EventCmd::EventID, &CMainDlg::OnOrderConfirmRadio},
      {BindPlace::kWholeTree, L"rdo_customcontract_yes", SOUI::EventCmd::EventID, &CMainDlg::OnCustomContractRadio},
      {BindPlace::kWholeTree, L"rdo_customcontract_no", SOUI::EventCmd::EventID, &CMainDlg::OnCustomContractRadio},
      {BindPlace::kWholeTree, L"rdo_streamline_yes", SOUI::EventCmd::EventID, &CMainDlg::OnStreamlineRadio},
      {BindPlace::kWholeTree, L"rdo_streamline_no", SOUI::EventCmd::EventID, &CMainDlg::OnStreamlineRadio},
      {BindPlace::kWholeTree, L"rdo_ordertip_yes", SOUI::EventCmd::EventID, &CMainDlg::OnOrderTipRadio},
      {BindPlace::kWholeTree, L"rdo_ordertip_no", SOUI::EventCmd::EventID, &CMainDlg::OnOrderTipRadio},
      {BindPlace::kWholeTree, L"rdo_fixedprice", SOUI::EventCmd::EventID, &CMainDlg::OnFixedPriceRadio},
      {BindPlace::kWholeTree, L"rdo_marketprice", SOUI::EventCmd::EventID, &CMainDlg::OnFixedPriceRadio},
      {BindPlace::kWholeTree, L"rdo_quick", SOUI::EventCmd::EventID, &CMainDlg::OnBoardTypeRadio},
      {BindPlace::kWholeTree, L"rdo_three", SOUI::EventCmd::EventID, &CMainDlg::OnBoardTypeRadio},
      {BindPlace::kWholeTree, L"rdo_tradition", SOUI::EventCmd::EventID, &CMainDlg::OnBoardTypeRadio},
      {BindPlace::kWholeTree, L"btn_changevoice", SOUI::EventCmd::EventID, &CMainDlg::OnChangeVoice},
      {BindPlace::kWholeTree, L"btn_playvoice", SOUI::EventCmd::EventID, &CMainDlg::OnPlayVoice},
      // The position and order actions, on the trade lists' page.
      {BindPlace::kTradeListsPage, L"btn_allclose_order", SOUI::EventCmd::EventID, &CMainDlg::OnCloseAll},
      {BindPlace::kTradeListsPage, L"btn_quickclose_order", SOUI::EventCmd::EventID, &CMainDlg::OnQuickClose},
      {BindPlace::kTradeListsPage, L"btn_quickbackhand_order", SOUI::EventCmd::EventID, &CMainDlg::OnQuickReverse},
      {BindPlace::kTradeListsPage, L"btn_quicklock_order", SOUI::EventCmd::EventID, &CMainDlg::OnQuickLock},
      {BindPlace::kTradeListsPage, L"btn_stoploss_order", SOUI::EventCmd::EventID, &CMainDlg::OnStopProfitLoss},
      {BindPlace::kTradeListsPage, L"rdo_hold_all", SOUI::EventCmd::EventID, &CMainDlg::OnHoldAll},
      {BindPlace::kTradeListsPage, L"rdo_hold_detail", SOUI::EventCmd::EventID, &CMainDlg::OnHoldDetail},
      {BindPlace::kTradeListsPage, L"btn_all_allcancelorder", SOUI::EventCmd::EventID, &CMainDlg::OnCancelAll},
      {BindPlace::kTradeListsPage, L"btn_cancel_allcancelorder", SOUI::EventCmd::EventID, &CMainDlg::OnCancelAll},
      {BindPlace::kTradeListsPage, L"btn_all_cancelorder", SOUI::EventCmd::EventID, &CMainDlg::OnCancelOrder},
      {BindPlace::kTradeListsPage, L"btn_cancel_cancelorder", SOUI::EventCmd::EventID, &CMainDlg::OnCancelOrder},
      {BindPlace::kTradeListsPage, L"rdo_all", SOUI::EventCmd::EventID, &CMainDlg::OnOrderFilterRadio},
      {BindPlace::kTradeListsPage, L"rdo_cancel", SOUI::EventCmd::EventID, &CMainDlg::OnOrderFilterRadio},
  };
  return kBindings;
}

void CMainDlg::BindControls() { BindControlTable<CMainDlg>(this, ControlBindings(), this); }
