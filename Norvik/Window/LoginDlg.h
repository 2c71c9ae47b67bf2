// CLoginDlg: the start-up screen. Shown modally between the update check and
// the main window, it loads the indicator parameters, brings the local code
// tables (EXCHANGE, CATEGORY, CONTRACT) up to date with the market-data
// service when the service's update time changed, asks the environment
// service for the quote servers and connects the quote session to one of
// them. DoModal returns 1 once the quote session reports that it is
// connected and 2 when the user closes the screen.
//
// Every progress and failure text goes to `txt_error`. After a failed
// request (no answer, a refusal, a reply that does not read, an empty list
// of quote servers) the screen keeps its text and asks again kRetryMs later,
// for as long as it is open, so that it goes on by itself once the services
// answer. A code table that cannot be stored is fetched again from the
// exchange list, at most kMaxStoreRestarts times in a row (a table stored
// in full starts the count again); after that the screen waits for the
// close button.
//
// Before DoModal: the database is open, the notify centre, the indicator
// configuration and the quote session (its client created) exist, and the
// REST service runs. UI thread only: replies come as UM_HTTP_RESPONSE, the
// quote session's events through the notify centre.
#pragma once

#include "Common/AppEvents.h"
#include "Utils/HttpService.h"

#include <soui/EventMap.h>
#include <soui/SHostDialog.h>
#include <soui/SMsgMap.h>
#include <soui/TAutoEventMapReg.h>

#include <rapidjson/fwd.h>

#include <deque>
#include <string>

class CLoginDlg : public SOUI::SHostDialog, public SOUI::TAutoEventMapReg<CLoginDlg> {
 public:
  // How many times one screen starts the code tables over after a failed
  // insert before it gives up.
  static constexpr int kMaxStoreRestarts = 3;
  // How long after a failed request the screen asks again.
  static constexpr UINT kRetryMs = 5000;
  static constexpr UINT_PTR kRetryTimerId = 1;

  // Declares the events the screen takes from the notify centre.
  CLoginDlg();
  // Destroys the window when it is still open, freeing the replies queued
  // for it.
  ~CLoginDlg() override;

  // Replaces the text of `txt_error`. Virtual so that a test can see every
  // text in turn.
  virtual void SetStatus(const wchar_t *text);

 protected:
  BOOL OnInitDialog(HWND focus, LPARAM param);
  // wParam: the HttpRequestId; lParam: the HttpResult, owned from here on.
  LRESULT OnHttpResponse(UINT message, WPARAM wParam, LPARAM lParam);
  // The retry timer: posts the request that failed again.
  void OnTimer(UINT_PTR id);
  void OnDestroy();
  void OnQuoteConnected(SOUI::EventArgs *e);
  void OnQuoteDisconnected(SOUI::EventArgs *e);

  BEGIN_MSG_MAP_EX(CLoginDlg)
    MSG_WM_INITDIALOG(OnInitDialog)
    MESSAGE_HANDLER_EX(UM_HTTP_RESPONSE, OnHttpResponse)
    MSG_WM_TIMER(OnTimer)
    MSG_WM_DESTROY(OnDestroy)
    CHAIN_MSG_MAP(SOUI::SHostDialog)
  END_MSG_MAP()

  // The ids are compared without looking at the sender; commands from the
  // controls with ids 1 and 2 end the screen with 1 and 2 through the dialog
  // base's default handling.
  EVENT_MAP_BEGIN()
    EVENT_HANDLER(EventQuoteFrontConnected::EventID, OnQuoteConnected)
    EVENT_HANDLER(EventQuotFrontDisconnected::EventID, OnQuoteDisconnected)
    CHAIN_EVENT_MAP(SOUI::SHostDialog)
  EVENT_MAP_END()

 private:
  // The steps on an accepted reply, one per request, given its "data";
  // false when that cannot be read (nothing was changed then).
  bool OnUpdateTime(const rapidjson::Value &data);
  bool OnExchanges(const rapidjson::Value &data);
  bool OnContracts(const rapidjson::Value &data);
  bool OnQuoteServers(const rapidjson::Value &data);

  void RequestUpdateTime();
  void RequestQuoteServers();
  // Posts request 8 for the first pending exchange; nothing when none is left.
  void RequestNextExchange();
  void RequestContracts(const std::wstring &exchangeNo);
  // Asks again for `requestId` kRetryMs from now.
  void RetryLater(int requestId);
  // A failed insert (its transaction committed): starts the code tables
  // over, or gives up after kMaxStoreRestarts restarts in a row.
  void RestartAfterFailedStore();
  // Writes the update time and moves on to the quote servers.
  void FinishSynchronisation();

  std::wstring m_serverUpdateTime;
  std::deque<std::wstring> m_pendingExchanges;
  // The exchange of the last request 8, asked for again when it fails.
  std::wstring m_requestedExchange;
  int m_storeRestarts = 0;
  // The request the retry timer posts again; -1 while none failed.
  int m_retryRequest = -1;
};
