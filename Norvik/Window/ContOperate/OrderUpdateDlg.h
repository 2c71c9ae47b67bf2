// COrderUpdateDlg: the modal dialog that changes the price of one working
// order. It shows the order's contract and quantity and its price in the
// tick's price format; the spin moves the price by one tick (never below 0);
// "修改" sends the price as typed, in the tick's format, and waits for the
// back-end; a text that is no number or no whole number of ticks sends
// nothing and says why in the message layer ("价格须为最小变动价位1的整数倍").
// The answer shows in the message layer over the dialog for
// kLayerShowMs (a click hides it sooner); an accepted change ends the
// dialog with 1 kSuccessWaitMs later, a refused or failed one leaves it
// open for another try. "取消" and the close button end it with 2.
//
// Before DoModal: the REST service runs and the session record holds the
// token. UI thread only: the reply comes as UM_HTTP_RESPONSE.
#pragma once

#include "Utils/HttpService.h"

#include <soui/EventMap.h>
#include <soui/SHostDialog.h>
#include <soui/SMsgMap.h>

#include <string>

class COrderUpdateDlg : public SOUI::SHostDialog {
 public:
  // The window layer keeps no timer 0, so the layer's timer is 2.
  static constexpr UINT_PTR kLayerTimerId = 2;
  static constexpr UINT kLayerShowMs = 3000;
  static constexpr UINT_PTR kSuccessTimerId = 1;
  static constexpr UINT kSuccessWaitMs = 2000;

  COrderUpdateDlg(const std::wstring &orderId, const std::wstring &contract, int quantity, double price,
                  double tickSize);
  // Destroys the window when it is still open, freeing the replies queued
  // for it.
  ~COrderUpdateDlg() override;

 protected:
  BOOL OnInitDialog(HWND focus, LPARAM param);
  // wParam: the HttpRequestId; lParam: the HttpResult, owned from here on.
  LRESULT OnHttpResponse(UINT message, WPARAM wParam, LPARAM lParam);
  void OnTimer(UINT_PTR id);
  void OnDestroy();

  BEGIN_MSG_MAP_EX(COrderUpdateDlg)
    MSG_WM_INITDIALOG(OnInitDialog)
    MESSAGE_HANDLER_EX(UM_HTTP_RESPONSE, OnHttpResponse)
    MSG_WM_TIMER(OnTimer)
    MSG_WM_DESTROY(OnDestroy)
    CHAIN_MSG_MAP(SOUI::SHostDialog)
  END_MSG_MAP()

  void OnCancel();
  void OnSubmit();

  EVENT_MAP_BEGIN()
    EVENT_NAME_COMMAND(L"btn_close", OnCancel)
    EVENT_NAME_COMMAND(L"btn_cancel", OnCancel)
    EVENT_NAME_COMMAND(L"btn_ok", OnSubmit)
    CHAIN_EVENT_MAP(SOUI::SHostDialog)
  EVENT_MAP_END()

  bool OnPriceUp(SOUI::EventArgs *e);
  bool OnPriceDown(SOUI::EventArgs *e);
  bool OnLayerClick(SOUI::EventArgs *e);

  // Shows `text` in the message layer and (re)starts the timer that hides it.
  void ShowError(const wchar_t *text);

 private:
  void OnUpdateReply(const char *body);
  // The number `edt_price` starts with, for the spin; 0 when it holds none.
  double PriceInEdit() const;
  void SetPrice(double price);
  std::wstring FormatPrice(double price) const;
  void EnableOk(bool enable);
  SOUI::SWindow *Layer() const;

  std::wstring m_orderId;
  std::wstring m_contract;
  int m_quantity;
  double m_price;
  double m_tickSize;
  bool m_changed = false;  // accepted: the dialog only waits to end with 1
};
