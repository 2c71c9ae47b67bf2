// CChangePwdDlg: the modal dialog that changes the logged-in account's
// password on the trading back-end. The inputs are checked in order (the
// current password exactly as logged in with, then the new password and its
// confirmation trimmed of blanks, non-empty and equal, and short enough to
// reach the back-end whole) and the change is sent; every message goes to
// `txt_error` and stays until the next. An accepted change shows
// "修改成功，请重新登录" and ends the dialog with 1 kSuccessWaitMs later, on a
// window timer so that the window keeps painting meanwhile; whatever closes
// it in that wait (its close button, the window manager) ends it with 1 too,
// and with 2 at any other time. An accepted change becomes the session's
// password and, where the account's saved login remembers one, the saved
// password.
//
// Before DoModal: the REST service runs. UI thread only: the reply comes as
// UM_HTTP_RESPONSE. No password is ever logged.
#pragma once

#include "Utils/HttpService.h"

#include <soui/EventMap.h>
#include <soui/SHostDialog.h>
#include <soui/SMsgMap.h>

#include <string>

class CChangePwdDlg : public SOUI::SHostDialog {
 public:
  static constexpr UINT_PTR kSuccessTimerId = 1;
  static constexpr UINT kSuccessWaitMs = 3000;

  CChangePwdDlg();
  // Destroys the window when it is still open, freeing the replies queued
  // for it.
  ~CChangePwdDlg() override;

 protected:
  BOOL OnInitDialog(HWND focus, LPARAM param);
  // wParam: the HttpRequestId; lParam: the HttpResult, owned from here on.
  LRESULT OnHttpResponse(UINT message, WPARAM wParam, LPARAM lParam);
  void OnTimer(UINT_PTR id);
  void OnDestroy();

  BEGIN_MSG_MAP_EX(CChangePwdDlg)
    MSG_WM_INITDIALOG(OnInitDialog)
    MESSAGE_HANDLER_EX(UM_HTTP_RESPONSE, OnHttpResponse)
    MSG_WM_TIMER(OnTimer)
    MSG_WM_DESTROY(OnDestroy)
    CHAIN_MSG_MAP(SOUI::SHostDialog)
  END_MSG_MAP()

  void OnBtnClose();
  void OnBtnSure();
  // The close button and the window manager's close.
  void DefaultClose() override;

  EVENT_MAP_BEGIN()
    EVENT_NAME_COMMAND(L"btn_close", OnBtnClose)
    EVENT_NAME_COMMAND(L"btn_sure", OnBtnSure)
    CHAIN_EVENT_MAP(SOUI::SHostDialog)
  EVENT_MAP_END()

  // Sets the text of `txt_error`.
  void ShowError(const wchar_t *text);

 private:
  void OnChangeReply(const char *body);
  void EnableSure(bool enable);
  void KeepNewPassword();
  std::wstring TextOf(const wchar_t *name) const;

  bool m_changed = false;  // accepted: the dialog only waits to end with 1
  std::wstring m_newPassword;  // the one sent last
};
