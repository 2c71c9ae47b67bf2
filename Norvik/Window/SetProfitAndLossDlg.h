// CSetProfitAndLossDlg: the modal dialog in which the user sees and edits
// the stop-profit/stop-loss rules of one position (one contract on one
// side). The rules live on the trading back-end: the dialog queries them
// when it gets its position and lists them with a blank row for the part of
// the position no rule covers. Every message goes to the message layer,
// which covers the dialog until kMessageShowMs after the last text or a
// click on it. The dialog ends only with IDCANCEL.
//
// Saving sends every row that passes its price check: a new row as a set
// request, a stored one as a change; deleting sends a delete request for
// each stored row and drops the unsaved ones at once. The list's context
// menu adds a row or deletes the one under the pointer. Each request is
// logged with its fields (never the token), each success at information
// level and each failure at error level. A row whose typed price was no
// number or no whole number of ticks is not sent: the message says why.
//
// The constructor creates the window (owned by the active window) and runs
// OnInitDialog, so SetPosition fills the controls before DoModal shows the
// existing window; DoModal does not initialise it again.
//
// Before use: the REST service runs and the session record holds the
// token. UI thread only: replies come as UM_HTTP_RESPONSE.
#pragma once

#include "Utils/HttpService.h"
#include "Window/Adapter/PLPositionInfo.h"

#include <soui/EventMap.h>
#include <soui/SHostDialog.h>
#include <soui/SMsgMap.h>

#include <cstdint>
#include <string>

class CHttpHttpEntity;
class CProAndLossMcAdapter;
class HttpResult;

class CSetProfitAndLossDlg : public SOUI::SHostDialog, public IPLPositionOwner {
 public:
  static constexpr UINT_PTR kMessageTimerId = 1;
  static constexpr UINT kMessageShowMs = 3000;
  // The commands of the list's context menu "SMENUEX:menu_pl".
  static constexpr int kMenuAdd = 100;
  static constexpr int kMenuDelete = 101;

  CSetProfitAndLossDlg();
  // Destroys the window when it is still open, freeing the replies queued
  // for it.
  ~CSetProfitAndLossDlg() override;

  // Takes the position: the title, a new rule list, the query of its rules.
  void SetPosition(const CPLPositionInfo &position);
  CPLPositionInfo GetPositionInfo() const override { return m_position; }

 protected:
  BOOL OnInitDialog(HWND focus, LPARAM param);
  // wParam: the HttpRequestId; lParam: the HttpResult, owned from here on.
  LRESULT OnHttpResponse(UINT message, WPARAM wParam, LPARAM lParam);
  void OnTimer(UINT_PTR id);
  void OnDestroy();

  BEGIN_MSG_MAP_EX(CSetProfitAndLossDlg)
    MSG_WM_INITDIALOG(OnInitDialog)
    MESSAGE_HANDLER_EX(UM_HTTP_RESPONSE, OnHttpResponse)
    MSG_WM_TIMER(OnTimer)
    MSG_WM_DESTROY(OnDestroy)
    CHAIN_MSG_MAP(SOUI::SHostDialog)
  END_MSG_MAP()

  void OnClose();
  void OnSave();
  void OnDeleteAll();

  EVENT_MAP_BEGIN()
    EVENT_NAME_COMMAND(L"btn_close", OnClose)
    EVENT_NAME_COMMAND(L"btn_cancel", OnClose)
    EVENT_NAME_COMMAND(L"btn_ok", OnSave)
    EVENT_NAME_COMMAND(L"btn_delete", OnDeleteAll)
    CHAIN_EVENT_MAP(SOUI::SHostDialog)
  EVENT_MAP_END()

  bool OnMessageLayerClick(SOUI::EventArgs *e);
  bool OnListContextMenu(SOUI::EventArgs *e);

 private:
  // Posts the query of the position's rules; save and delete wait for it.
  void QuerySettings();
  void OnQueryReply(const char *body);
  void OnSetReply(const HttpResult &reply);
  void OnChangeReply(const HttpResult &reply);
  void OnDeleteReply(const HttpResult &reply);
  // Logs the outcome of a set or change request, `action` naming it, and
  // shows why it failed or `done`; true when it succeeded.
  bool ReportRuleReply(const HttpResult &result, const wchar_t *action, const wchar_t *done);
  // Logs `line`, posts `entity` as `requestId` and counts it as pending.
  void PostRule(int requestId, CHttpHttpEntity *entity, const std::wstring &line);
  void PostDelete(int64_t recordId);
  // Shows `text` on the message layer and (re)starts its time.
  void ShowMessage(const std::wstring &text);
  void HideMessage();
  void EnableButton(const wchar_t *name, bool enable);

  CPLPositionInfo m_position;
  CProAndLossMcAdapter *m_adapter = nullptr;  // held by the list
  // Sum of the ids of the set, change and delete requests posted and not
  // yet answered; 0 when nothing the user started is outstanding.
  int m_pendingTotal = 0;
};
