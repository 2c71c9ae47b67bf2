// CTransLoginDlg: the modal dialog that signs one trading account in. On
// opening it lists the brokers used before (or the configured one) and asks
// the environment service where the chosen broker trades, which loads a
// picture captcha, and lists the saved accounts, filling the password a
// saved account remembers. A login checks the inputs, probes that no other copy of the program holds the same
// broker and account, looks the client address up off the UI thread
// (CLookupHostQuery), then posts the login to the trading back-end, stores a good
// reply in the session record and the account's files, and connects the
// trade push session, whose token authentication ends the dialog with 1.
// The close button ends it with 2. Every message goes to `txt_error`, which
// empties itself kStatusShowMs after the last one.
//
// Before DoModal: the notify centre, the REST service and the trade session
// with its client (CTradeTCPApi::CreateApi) exist; the configuration holds
// the program's folders. UI thread only: replies come as UM_HTTP_RESPONSE, the
// look-up's end as UM_LOOKUP_HOST_DONE,
// the trade session's events through the notify centre.
#pragma once

#include "Common/AppEvents.h"
#include "Utils/HttpService.h"
#include "Utils/LookupHostQuery.h"
#include "Window/Adapter/AccountAdapter.h"

#include <soui/EventMap.h>
#include <soui/SHostDialog.h>
#include <soui/SMsgMap.h>
#include <soui/TAutoEventMapReg.h>
#include <soui/controls/BasicEvents.h>

#include <optional>
#include <string>

struct TradeLoginReply;

namespace SOUI {
class SComboView;
}

class CTransLoginDlg : public SOUI::SHostDialog,
                       public SOUI::TAutoEventMapReg<CTransLoginDlg>,
                       public IAccountListOwner {
 public:
  static constexpr UINT_PTR kStatusTimerId = 4;
  static constexpr UINT kStatusShowMs = 5000;

  // Subscribes the trade session's three events (connected, disconnected,
  // authenticated) to this dialog.
  CTransLoginDlg();
  // Unsubscribes them; destroys the window when it is still open, freeing
  // the replies queued for it.
  ~CTransLoginDlg() override;

  // Shows `text` in `txt_error` and (re)starts the timer that empties it.
  // Virtual so that a test can see every text in turn.
  virtual void ShowStatus(const wchar_t *text);
  // Enables or disables the account, password, captcha and login controls.
  void EnableInputs(bool enable);

  // This computer's hardware address as "00-1a-2b-3c-4d-5e"; empty when it
  // has none. Read from `netRoot` (the system's interface folder unless a
  // test sets another).
  static std::string GetMacAddress();
  static void SetNetworkInterfaceRoot(const std::string &netRoot);

 protected:
  BOOL OnInitDialog(HWND focus, LPARAM param);
  void OnTimer(UINT_PTR id);
  // wParam: the HttpRequestId; lParam: the HttpResult, owned from here on.
  LRESULT OnHttpResponse(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnKeyEvent(UINT message, WPARAM wParam, LPARAM lParam);
  // The address look-up of the login waiting for it ended: posts the login.
  LRESULT OnLookupHostDone(UINT message, WPARAM wParam, LPARAM lParam);
  void OnDestroy();

  BEGIN_MSG_MAP_EX(CTransLoginDlg)
    MSG_WM_INITDIALOG(OnInitDialog)
    MSG_WM_TIMER(OnTimer)
    MESSAGE_HANDLER_EX(UM_HTTP_RESPONSE, OnHttpResponse)
    MESSAGE_HANDLER_EX(UM_LOOKUP_HOST_DONE, OnLookupHostDone)
    MESSAGE_RANGE_HANDLER_EX(WM_KEYFIRST, WM_KEYLAST, OnKeyEvent)
    MESSAGE_RANGE_HANDLER_EX(WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION, OnKeyEvent)
    MESSAGE_HANDLER_EX(WM_IME_CHAR, OnKeyEvent)
    MSG_WM_DESTROY(OnDestroy)
    CHAIN_MSG_MAP(SOUI::SHostDialog)
  END_MSG_MAP()

  void OnClose();
  void OnLogin();
  void HideContactLayer();
  void OnForgetPassword();
  // Puts the captcha into its loading face and asks for a new one.
  void RefreshCaptcha();

  // The configured broker alone, or the brokers used before, the last used
  // first; selecting the first asks for its information.
  void FillBrokerList();
  // The saved accounts, the last used first; the first is selected.
  void FillAccountList();
  void OnBrokerSelChange(SOUI::EventArgs *e);
  void OnBrokerEditChange(SOUI::EventArgs *e);
  void OnAccountSelChange(SOUI::EventArgs *e);
  void OnAccountEditChange(SOUI::EventArgs *e);
  // A row's delete button: asks, then forgets the account and removes its
  // folder. Reports the event handled.
  bool OnDeleteAccount(SOUI::EventCmd *e);
  bool OnBtnDelAccount(SOUI::EventCmd *e) override { return OnDeleteAccount(e); }
  // Removes the account's folder with everything in it, links as links.
  void DeleteAccountFolder(const std::wstring &account);

  EVENT_MAP_BEGIN()
    EVENT_NAME_COMMAND(L"btn_close", OnClose)
    EVENT_NAME_COMMAND(L"btn_login", OnLogin)
    EVENT_NAME_COMMAND(L"btn_close_notify", HideContactLayer)
    EVENT_NAME_COMMAND(L"btn_ok_notify", HideContactLayer)
    EVENT_NAME_COMMAND(L"btn_cancel_notify", HideContactLayer)
    EVENT_NAME_COMMAND(L"lk_forget", OnForgetPassword)
    EVENT_NAME_COMMAND(L"img_verify", RefreshCaptcha)
    EVENT_NAME_COMMAND(L"txt_verify", RefreshCaptcha)
    EVENT_NAME_HANDLER(L"cbx_brokerid", SOUI::EventRENotify::EventID, OnBrokerEditChange)
    EVENT_NAME_HANDLER(L"cbx_brokerid", SOUI::EventCBSelChange::EventID, OnBrokerSelChange)
    EVENT_NAME_HANDLER(L"cbx_account", SOUI::EventCBSelChange::EventID, OnAccountSelChange)
    EVENT_NAME_HANDLER(L"cbx_account", SOUI::EventRENotify::EventID, OnAccountEditChange)
    CHAIN_EVENT_MAP(SOUI::SHostDialog)
  EVENT_MAP_END()

  bool OnTradeFrontConnected(SOUI::EventArgs *e);
  bool OnTradeFrontDisconnected(SOUI::EventArgs *e);
  bool OnTradeLogin(SOUI::EventArgs *e);

 private:
  // Request 2 for a broker id; none for an id too long to send whole.
  void PostBrokerInfo(const std::wstring &brokerId);
  void OnBrokerInfoReply(const std::string &body);
  void OnCaptchaIdReply(const std::string &body);
  // `path`: the downloaded picture, empty when the download failed.
  void OnCaptchaPictureReply(const std::wstring &path);
  // The captcha text as a retry link, the picture still hidden.
  void ShowCaptchaRetry();
  // Fills the password fields from the account's saved login. A missing
  // file empties them for a typed account and leaves them for a chosen one;
  // a file that does not read leaves them.
  void FillSavedPassword(const std::wstring &account, bool typed);
  SOUI::SComboView *AccountBox() const;
  CAccountAdapter *Accounts() const;
  void OnLoginReply(const std::string &body);
  // Stores an accepted reply: the session record, the currency rates, the
  // broker file, the user folder with its saved login, the per-user settings.
  void StoreLoginReply(const TradeLoginReply &reply);
  // The text of the named control; empty when it is missing.
  std::wstring TextOf(const wchar_t *name) const;

  // A login submitted and waiting for its address look-up.
  struct PendingLogin {
    std::wstring account;
    std::wstring password;
    std::wstring captchaId;
    std::wstring captcha;
    std::wstring mac;
  };
  std::optional<PendingLogin> m_pendingLogin;
  CLookupHostQuery m_lookup;
};
