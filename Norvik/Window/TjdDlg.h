// CTjdDlg: the modal dialog "条件单修改" that changes a conditional order the
// trading back-end keeps. It lists the account's orders that have not
// triggered yet (request 52), loads the selected one into its editors and
// sends the edited trigger and order as request 50; the contract cannot be
// changed and nothing is deleted here. Replies come to the dialog itself;
// their errors show in its line txt_error for kErrorShowMs.
//
// Every refill selects the order the dialog was opened for, or the newest
// one when that order is no longer listed (it triggered, or the id is 0),
// and loads the editors from it; edits not sent are lost then.
//
// Before DoModal: the notify centre exists (the dialog's event map is
// registered with it for the object's life, so the sessions' events reach
// it too, unhandled) and the REST service runs. The caller destroys the
// object after DoModal. UI thread only.
#pragma once

#include "Utils/HttpService.h"

#include <rapidjson/fwd.h>
#include <soui/SHostDialog.h>
#include <soui/SMsgMap.h>
#include <soui/TAutoEventMapReg.h>

#include <cstdint>
#include <string>

class CTjdAdapter;
struct CConditionOrderRow;
namespace SOUI {
class SMCListView;
}

class CTjdDlg : public SOUI::SHostDialog, public SOUI::TAutoEventMapReg<CTjdDlg> {
 public:
  static constexpr UINT_PTR kErrorTimerId = 4;
  static constexpr UINT kErrorShowMs = 5000;

  // `conditionOrderId`: the order to show first (0 for the newest).
  explicit CTjdDlg(int64_t conditionOrderId);
  // Destroys the window when it is still open, freeing the replies queued
  // for it.
  ~CTjdDlg() override;

  // btn_update and btn_reset; every other event goes to the host dialog,
  // where the close button (id 2) ends the dialog with 2.
  BOOL _HandleEvent(SOUI::EventArgs *event) override;

 protected:
  // Sets the list's adapter and selection slot, queries the orders and
  // subscribes the price spins. Returns 1.
  BOOL OnInitDialog(HWND focus, LPARAM param);
  // Timer 4 empties txt_error; others go on to the host.
  void OnTimer(UINT_PTR id);
  // wParam: the request id; lParam: the HttpResult, deleted on every path.
  // Returns 0.
  LRESULT OnHttpResponse(UINT message, WPARAM wParam, LPARAM lParam);
  void OnDestroy();

  BEGIN_MSG_MAP_EX(CTjdDlg)
    MSG_WM_INITDIALOG(OnInitDialog)
    MSG_WM_TIMER(OnTimer)
    MESSAGE_HANDLER_EX(UM_HTTP_RESPONSE, OnHttpResponse)
    MSG_WM_DESTROY(OnDestroy)
    CHAIN_MSG_MAP(SOUI::SHostDialog)
  END_MSG_MAP()

 private:
  // Posts request 52 with the session token, to this dialog.
  void QueryConditionOrders();
  // The success of 52: the untriggered orders, newest first, with the
  // opened-for order (else the newest) selected and scrolled to.
  void FillList(const rapidjson::Value &reply);
  // Loads the editors from the selected row; nothing without one.
  void FillEditors();
  // btn_reset: the selected row's values as the last query returned them.
  void Reset();
  // btn_update: posts request 50 with the editors' values for the selected
  // row; nothing without one, or when a price editor holds no number (then
  // the error line says which).
  void SubmitUpdate();
  // Shows `text` in txt_error and (re)starts timer 4.
  void ShowError(const std::wstring &text);
  bool OnListSelect(SOUI::EventArgs *event);
  bool OnPriceSpinUp(SOUI::EventArgs *event);
  bool OnPriceSpinDown(SOUI::EventArgs *event);
  void StepPrice(SOUI::EventArgs *event, int direction);
  // The list's adapter and, through `row`, its selected row; null when the
  // list, its adapter or a selection is missing.
  CTjdAdapter *SelectedRow(CConditionOrderRow *row) const;

  int64_t m_conditionOrderId;
};
