// The main window's event map: the caption buttons and, as the windows'
// handlers join it, the notify centre's events. A row per event id and
// sender; the first row that matches handles the event.
#include "Common/AppEvents.h"
#include "Window/MainDlg.h"

#include <soui/EventMap.h>

#include <cwchar>

std::span<const CMainDlg::EventRoute> CMainDlg::EventRoutes() {
  static const EventRoute kRoutes[] = {
      {SOUI::EVT_CMD, L"btn_close", &CMainDlg::OnClose, nullptr},
      {SOUI::EVT_CMD, L"btn_quit", &CMainDlg::OnClose, nullptr},
      {SOUI::EVT_CMD, L"btn_min", &CMainDlg::SendMinimize, nullptr},
      {SOUI::EVT_CMD, L"btn_max", &CMainDlg::SendMaximize, nullptr},
      {SOUI::EVT_CMD, L"btn_restore", &CMainDlg::SendRestore, nullptr},
      {EventFsWndGetData::EventID, L"spr_fsview", nullptr, &CMainDlg::OnFsGetData},
      {EventFsWndGetData::EventID, L"spr_klview", nullptr, &CMainDlg::OnKlGetData},
      {EventKlWndGetData::EventID, L"quote_view", nullptr, &CMainDlg::OnQuoteViewKlGetData},
      {EventFSView::EventID, L"spr_fsview", nullptr, &CMainDlg::OnShowFs},
      {EventKLView::EventID, L"spr_klview", nullptr, &CMainDlg::OnShowKl},
      // The K-line windows of the views a split made, whose relays reached
      // no view bound here (a view split from a split one, the survivor of
      // a closed first view).
      {EventHorScrollBegin::EventID, L"spr_klview", nullptr, nullptr, &CMainDlg::OnHorScrollBegin},
      {EventViewWndGetData::EventID, L"quote_view", nullptr, &CMainDlg::OnViewSelectChange},
      {EventViewWndTrade::EventID, L"quote_view", nullptr, &CMainDlg::OnViewTrade},
      {EventKCycle::EventID, L"quote_view", nullptr, &CMainDlg::OnKCycle},
      {EventAnyPeriod::EventID, nullptr, nullptr, &CMainDlg::OnAnyPeriod},
      {EventAddToChoice::EventID, L"quote_view", nullptr, &CMainDlg::OnAddFavourite},
      {EventDelToChoice::EventID, L"quote_view", nullptr, &CMainDlg::OnDelFavourite},
      {EventKPeriodReset::EventID, nullptr, &CMainDlg::OnKPeriodReset, nullptr},
      {EventIdxUpdate::EventID, nullptr, nullptr, &CMainDlg::OnIdxUpdate},
      // The trade and quote sessions' pushes, from any sender.
      {EventLogout::EventID, nullptr, nullptr, &CMainDlg::OnLogout},
      {EventFundUpdate::EventID, nullptr, &CMainDlg::OnFundUpdate, nullptr},
      {EventOrderUpdate::EventID, nullptr, nullptr, &CMainDlg::OnOrderUpdate},
      {EventTradeUpdate::EventID, nullptr, &CMainDlg::OnTradeUpdate, nullptr},
      {EventPositionUpdate::EventID, nullptr, nullptr, &CMainDlg::OnPositionUpdate},
      {EventPositionFloat::EventID, nullptr, nullptr, &CMainDlg::OnPositionFloat},
      {EventDelay::EventID, nullptr, nullptr, &CMainDlg::OnTradeDelay},
      {EventQuoteFrontConnected::EventID, nullptr, &CMainDlg::OnQuoteConnected, nullptr},
      {EventQuotFrontDisconnected::EventID, nullptr, &CMainDlg::OnQuoteDisconnected, nullptr},
      {EventQuote::EventID, nullptr, nullptr, &CMainDlg::OnQuote},
      {EventQuoteKline::EventID, nullptr, nullptr, &CMainDlg::OnQuoteKline},
      {EventQuoteDetail::EventID, nullptr, nullptr, &CMainDlg::OnQuoteDetail},
      {EventQuoteDelay::EventID, nullptr, nullptr, &CMainDlg::OnQuoteDelay},
      // The draw-order overlays of every quote view, the first one's and
      // those the split screen makes.
      {EventDrawOrder::EventID, L"test_qxline", nullptr, nullptr, &CMainDlg::OnDrawOrderCreate},
      {EventDrawOrderUpdate::EventID, L"test_qxline", nullptr, nullptr, &CMainDlg::OnDrawOrderUpdate},
      {EventDrawOrderAtt::EventID, L"test_qxline", nullptr, nullptr, &CMainDlg::OnDrawOrderAtt},
      {EventDrawOrderFail::EventID, L"test_qxline", nullptr, nullptr, &CMainDlg::OnDrawOrderFail},
      {EventDrawOrderDelete::EventID, L"test_qxline", nullptr, nullptr, &CMainDlg::OnDrawOrderDelete},
      {EventDrawOrderDeleteAll::EventID, L"test_qxline", nullptr, nullptr, &CMainDlg::OnDrawOrderDeleteAll},
      // A double-clicked row of either order list.
      {EventOrderDbClick::EventID, nullptr, nullptr, &CMainDlg::OnOrderDbClick},
  };
  return kRoutes;
}

BOOL CMainDlg::_HandleEvent(SOUI::EventArgs *pEvt) {
  const DWORD id = static_cast<DWORD>(pEvt->GetID());
  for (const EventRoute &route : EventRoutes()) {
    if (route.id != id) continue;
    if (route.sender != nullptr && (pEvt->nameFrom == nullptr || std::wcscmp(pEvt->nameFrom, route.sender) != 0))
      continue;
    if (route.answer != nullptr) return (this->*route.answer)(pEvt) ? TRUE : FALSE;
    if (route.command != nullptr)
      (this->*route.command)();
    else
      (this->*route.handler)(pEvt);
    return TRUE;
  }
  return SHostWnd::_HandleEvent(pEvt);
}
