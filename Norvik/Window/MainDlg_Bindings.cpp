// The main window's binding table: every widget event the main window
// handles through a slot of its own, one row per widget and event. The
// issue that builds a handler adds its rows here; rows may come in any
// order, and no widget gets two handlers for one event.
#include "Common/AppEvents.h"
#include "Window/ControlBinder.h"
#include "Window/MainDlg.h"

#include <soui/controls/BasicEvents.h>
#include <soui/controls/SListBox.h>

#include <vector>

// Lists, as plain data, which member function answers which event of which named widget, and has
// one call connect the whole list. A row holds a search scope, a widget name, an event id and a
// handler, but no window object; BindControls supplies that. Many rows share a handler: the 27
// digit buttons of three boards lead to OnQuantityButton, so it must work out from the event which
// board and digit it serves. The reset rows also carry program flow, because SelectBoardContract
// fires the reset buttons itself and relies on OnThreeReset and OnTjdReset answering.
std::span<const ControlBinding<CMainDlg>> CMainDlg::ControlBindings() {
  // Built on the first call and kept until the program ends, so later calls reuse the same rows.
  // It has to stay static: the function returns a span, which would point at freed memory if the
  // vector were an ordinary local. It is const because adding a row later could move the storage
  // under spans already handed out. The names are wide strings, so a misspelt one still compiles;
  // a widget renamed in the layout must be renamed here too. A widget needing two events takes two
  // rows, as spn_quick_price does for up and down.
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
      {BindPlace::kWholeTree, L"edt_quick_contract", SOUI::EventKillFocus::EventID,
       &CMainDlg::OnBoardContractKillFocus},
      {BindPlace::kWholeTree, L"lstb_quick_category", SOUI::EventLBSelChanged::EventID,
       &CMainDlg::OnBoardCategorySelect},
      {BindPlace::kWholeTree, L"lstb_quick_contract", SOUI::EventLBSelChanged::EventID,
       &CMainDlg::OnBoardContractSelect},
      {BindPlace::kWholeTree, L"btn_quick_dropdown", SOUI::EventCmd::EventID, &CMainDlg::OnBoardDropDown},
      {BindPlace::kWholeTree, L"edt_three_contract", SOUI::EventRENotify::EventID, &CMainDlg::OnBoardContractChange},
      {BindPlace::kWholeTree, L"edt_three_contract", SOUI::EventKillFocus::EventID,
       &CMainDlg::OnBoardContractKillFocus},
      {BindPlace::kWholeTree, L"lstb_three_category", SOUI::EventLBSelChanged::EventID,
       &CMainDlg::OnBoardCategorySelect},
      {BindPlace::kWholeTree, L"lstb_three_contract", SOUI::EventLBSelChanged::EventID,
       &CMainDlg::OnBoardContractSelect},
      {BindPlace::kWholeTree, L"btn_three_dropdown", SOUI::EventCmd::EventID, &CMainDlg::OnBoardDropDown},
      {BindPlace::kWholeTree, L"edt_tradition_contract", SOUI::EventRENotify::EventID,
       &CMainDlg::OnBoardContractChange},
      {BindPlace::kWholeTree, L"edt_tradition_contract", SOUI::EventKillFocus::EventID,
       &CMainDlg::OnBoardContractKillFocus},
      {BindPlace::kWholeTree, L"lstb_tradition_category", SOUI::EventLBSelChanged::EventID,
       &CMainDlg::OnBoardCategorySelect},
      {BindPlace::kWholeTree, L"lstb_tradition_contract", SOUI::EventLBSelChanged::EventID,
       &CMainDlg::OnBoardContractSelect},
      {BindPlace::kWholeTree, L"btn_tradition_dropdown", SOUI::EventCmd::EventID, &CMainDlg::OnBoardDropDown},
      {BindPlace::kWholeTree, L"edt_tjd_contract", SOUI::EventRENotify::EventID, &CMainDlg::OnBoardContractChange},
      {BindPlace::kWholeTree, L"edt_tjd_contract", SOUI::EventKillFocus::EventID, &CMainDlg::OnBoardContractKillFocus},
      {BindPlace::kWholeTree, L"lstb_tjd_category", SOUI::EventLBSelChanged::EventID, &CMainDlg::OnBoardCategorySelect},
      {BindPlace::kWholeTree, L"lstb_tjd_contract", SOUI::EventLBSelChanged::EventID, &CMainDlg::OnBoardContractSelect},
      {BindPlace::kWholeTree, L"btn_tjd_dropdown", SOUI::EventCmd::EventID, &CMainDlg::OnBoardDropDown},
      // The order boards' quantity and price controls. The price combos' typed
      // prices are reported by their edit parts, which carry names of their own.
      {BindPlace::kWholeTree, L"edt_quick_quantity", SOUI::EventSetFocus::EventID, &CMainDlg::OnBoardQuantitySetFocus},
      {BindPlace::kWholeTree, L"edt_quick_quantity", SOUI::EventKillFocus::EventID,
       &CMainDlg::OnBoardQuantityKillFocus},
      {BindPlace::kWholeTree, L"edt_three_quantity", SOUI::EventSetFocus::EventID, &CMainDlg::OnBoardQuantitySetFocus},
      {BindPlace::kWholeTree, L"edt_three_quantity", SOUI::EventKillFocus::EventID,
       &CMainDlg::OnBoardQuantityKillFocus},
      {BindPlace::kWholeTree, L"edt_tradition_quantity", SOUI::EventSetFocus::EventID,
       &CMainDlg::OnBoardQuantitySetFocus},
      {BindPlace::kWholeTree, L"edt_tradition_quantity", SOUI::EventKillFocus::EventID,
       &CMainDlg::OnBoardQuantityKillFocus},
      {BindPlace::kWholeTree, L"edt_quick_price", SOUI::EventRENotify::EventID, &CMainDlg::OnBoardPriceEdit},
      {BindPlace::kWholeTree, L"cbv_quick_price", SOUI::EventCBSelChange::EventID, &CMainDlg::OnBoardPriceMode},
      {BindPlace::kWholeTree, L"edt_three_price", SOUI::EventRENotify::EventID, &CMainDlg::OnBoardPriceEdit},
      {BindPlace::kWholeTree, L"cbv_three_price", SOUI::EventCBSelChange::EventID, &CMainDlg::OnBoardPriceMode},
      {BindPlace::kWholeTree, L"btn_quick_1", SOUI::EventCmd::EventID, &CMainDlg::OnQuantityButton},
      {BindPlace::kWholeTree, L"btn_quick_2", SOUI::EventCmd::EventID, &CMainDlg::OnQuantityButton},
      {BindPlace::kWholeTree, L"btn_quick_3", SOUI::EventCmd::EventID, &CMainDlg::OnQuantityButton},
      {BindPlace::kWholeTree, L"btn_quick_4", SOUI::EventCmd::EventID, &CMainDlg::OnQuantityButton},
      {BindPlace::kWholeTree, L"btn_quick_5", SOUI::EventCmd::EventID, &CMainDlg::OnQuantityButton},
      {BindPlace::kWholeTree, L"btn_quick_6", SOUI::EventCmd::EventID, &CMainDlg::OnQuantityButton},
      {BindPlace::kWholeTree, L"btn_quick_7", SOUI::EventCmd::EventID, &CMainDlg::OnQuantityButton},
      {BindPlace::kWholeTree, L"btn_quick_8", SOUI::EventCmd::EventID, &CMainDlg::OnQuantityButton},
      {BindPlace::kWholeTree, L"btn_quick_9", SOUI::EventCmd::EventID, &CMainDlg::OnQuantityButton},
      {BindPlace::kWholeTree, L"btn_three_1", SOUI::EventCmd::EventID, &CMainDlg::OnQuantityButton},
      {BindPlace::kWholeTree, L"btn_three_2", SOUI::EventCmd::EventID, &CMainDlg::OnQuantityButton},
      {BindPlace::kWholeTree, L"btn_three_3", SOUI::EventCmd::EventID, &CMainDlg::OnQuantityButton},
      {BindPlace::kWholeTree, L"btn_three_4", SOUI::EventCmd::EventID, &CMainDlg::OnQuantityButton},
      {BindPlace::kWholeTree, L"btn_three_5", SOUI::EventCmd::EventID, &CMainDlg::OnQuantityButton},
      {BindPlace::kWholeTree, L"btn_three_6", SOUI::EventCmd::EventID, &CMainDlg::OnQuantityButton},
      {BindPlace::kWholeTree, L"btn_three_7", SOUI::EventCmd::EventID, &CMainDlg::OnQuantityButton},
      {BindPlace::kWholeTree, L"btn_three_8", SOUI::EventCmd::EventID, &CMainDlg::OnQuantityButton},
      {BindPlace::kWholeTree, L"btn_three_9", SOUI::EventCmd::EventID, &CMainDlg::OnQuantityButton},
      {BindPlace::kWholeTree, L"btn_tradition_1", SOUI::EventCmd::EventID, &CMainDlg::OnQuantityButton},
      {BindPlace::kWholeTree, L"btn_tradition_2", SOUI::EventCmd::EventID, &CMainDlg::OnQuantityButton},
      {BindPlace::kWholeTree, L"btn_tradition_3", SOUI::EventCmd::EventID, &CMainDlg::OnQuantityButton},
      {BindPlace::kWholeTree, L"btn_tradition_4", SOUI::EventCmd::EventID, &CMainDlg::OnQuantityButton},
      {BindPlace::kWholeTree, L"btn_tradition_5", SOUI::EventCmd::EventID, &CMainDlg::OnQuantityButton},
      {BindPlace::kWholeTree, L"btn_tradition_6", SOUI::EventCmd::EventID, &CMainDlg::OnQuantityButton},
      {BindPlace::kWholeTree, L"btn_tradition_7", SOUI::EventCmd::EventID, &CMainDlg::OnQuantityButton},
      {BindPlace::kWholeTree, L"btn_tradition_8", SOUI::EventCmd::EventID, &CMainDlg::OnQuantityButton},
      {BindPlace::kWholeTree, L"btn_tradition_9", SOUI::EventCmd::EventID, &CMainDlg::OnQuantityButton},
      {BindPlace::kWholeTree, L"spn_quick_price", EventSpinButtonUp::EventID, &CMainDlg::OnPriceSpinUp},
      {BindPlace::kWholeTree, L"spn_quick_price", EventSpinButtonDown::EventID, &CMainDlg::OnPriceSpinDown},
      {BindPlace::kWholeTree, L"spn_three_price", EventSpinButtonUp::EventID, &CMainDlg::OnPriceSpinUp},
      {BindPlace::kWholeTree, L"spn_three_price", EventSpinButtonDown::EventID, &CMainDlg::OnPriceSpinDown},
      {BindPlace::kWholeTree, L"spn_tradition_price", EventSpinButtonUp::EventID, &CMainDlg::OnPriceSpinUp},
      {BindPlace::kWholeTree, L"spn_tradition_price", EventSpinButtonDown::EventID, &CMainDlg::OnPriceSpinDown},
  };
  // The vector converts to a span, a pointer and a length, so no row is copied and the caller owns
  // nothing. The length follows the initializer list, so a new row needs no count changed
  // elsewhere.
  return kBindings;
}

// The table connects nothing until this call passes it on, with this window given as both the
// first and the last argument. It belongs before the first SelectBoardContract: that method resets
// the boards by firing the commands of btn_quick_reset, btn_three_reset, btn_tradition_reset and
// btn_tjd_reset, and these reach their handlers through the rows bound here. The contract edits'
// change rows work the other way round: WriteContractEdit clears the edit's event mask while it
// sets the text, so that loading a contract does not run OnBoardContractChange as typing would.
void CMainDlg::BindControls() { BindControlTable<CMainDlg>(this, ControlBindings(), this); }
