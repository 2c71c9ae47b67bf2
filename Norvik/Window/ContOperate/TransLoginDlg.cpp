#include "Window/ContOperate/TransLoginDlg.h"

#include "Common/TradeTCPApi.h"
#include "Utils/Configuration.h"
#include "Utils/CurrencyRates.h"
#include "Utils/Encoding.h"
#include "Utils/HttpEntity.h"
#include "Utils/HttpRequestId.h"
#include "Utils/HttpResult.h"
#include "Utils/MacAddress.h"
#include "Utils/SysUtils.h"
#include "Utils/UserConfig.h"
#include "Utils/UserInfo.h"
#include "Window/ContOperate/TransLoginReply.h"

#include <soui/SMessageBox.h>
#include <soui/SNotifyCenter.h>
#include <soui/controls/SComboView.h>
#include <win32/mutex.h>
#include <win32/systemtime.h>

#include <glog/logging.h>

#include <cwctype>
#include <filesystem>
#include <memory>
#include <mutex>

namespace {

constexpr wchar_t kTimeOutText[] = L"登录请求超时，请检查网络是否正常";

// A request parameter keeps at most this many characters; a longer input
// would reach the back-end cut, so the login refuses it instead.
constexpr size_t kMaxInputLength = CTemplateHttpEntity::kParamCapacity - 1;

std::mutex g_netRootMutex;
std::string g_netRoot = "/sys/class/net";

// The controls a login in progress disables.
constexpr const wchar_t *kInputNames[] = {L"cbx_account", L"edt_passwd", L"edt_code", L"btn_login"};

}  // namespace

CTransLoginDlg::CTransLoginDlg() : SOUI::SHostDialog(L"LAYOUT:XML_TRANSLOGINWND") {
  SOUI::SNotifyCenter &center = SOUI::SNotifyCenter::getSingleton();
  center.addEvent(kEventHttpRequestId, kEventHttpRequestName);
  center.addEvent(EventFrontConnected::EventID, EventFrontConnected::GetClassName());
  center.addEvent(EventFrontDisconnected::EventID, EventFrontDisconnected::GetClassName());
  center.addEvent(EventLogin::EventID, EventLogin::GetClassName());
  center.subscribeEvent(EventFrontConnected::EventID, &CTransLoginDlg::OnTradeFrontConnected, this);
  center.subscribeEvent(EventFrontDisconnected::EventID, &CTransLoginDlg::OnTradeFrontDisconnected, this);
  center.subscribeEvent(EventLogin::EventID, &CTransLoginDlg::OnTradeLogin, this);
}

CTransLoginDlg::~CTransLoginDlg() {
  SOUI::SNotifyCenter &center = SOUI::SNotifyCenter::getSingleton();
  center.unsubscribeEvent(EventFrontConnected::EventID,
                          SOUI::Subscriber(&CTransLoginDlg::OnTradeFrontConnected, this));
  center.unsubscribeEvent(EventFrontDisconnected::EventID,
                          SOUI::Subscriber(&CTransLoginDlg::OnTradeFrontDisconnected, this));
  center.unsubscribeEvent(EventLogin::EventID, SOUI::Subscriber(&CTransLoginDlg::OnTradeLogin, this));
  // The host's own destructor would skip this class's WM_DESTROY handling,
  // leaving the replies queued for the window behind.
  if (GetHwnd() != nullptr) DestroyWindow();
}

void CTransLoginDlg::ShowStatus(const wchar_t *text) {
  if (SOUI::SWindow *status = FindChildByName(L"txt_error")) status->SetWindowText(text);
  SetTimer(kStatusTimerId, kStatusShowMs);
}

void CTransLoginDlg::EnableInputs(bool enable) {
  for (const wchar_t *name : kInputNames) {
    if (SOUI::SWindow *input = FindChildByName(name)) input->EnableWindow(enable ? TRUE : FALSE, TRUE);
  }
}

std::string CTransLoginDlg::GetMacAddress() {
  std::lock_guard<std::mutex> lock(g_netRootMutex);
  return FirstHardwareAddress(g_netRoot);
}

void CTransLoginDlg::SetNetworkInterfaceRoot(const std::string &netRoot) {
  std::lock_guard<std::mutex> lock(g_netRootMutex);
  g_netRoot = netRoot;
}

BOOL CTransLoginDlg::OnInitDialog(HWND, LPARAM) { return TRUE; }

void CTransLoginDlg::OnTimer(UINT_PTR id) {
  if (id != kStatusTimerId) {
    SetMsgHandled(FALSE);
    return;
  }
  KillTimer(kStatusTimerId);
  if (SOUI::SWindow *status = FindChildByName(L"txt_error")) status->SetWindowText(L"");
}

LRESULT CTransLoginDlg::OnHttpResponse(UINT, WPARAM wParam, LPARAM lParam) {
  std::unique_ptr<HttpResult> reply(reinterpret_cast<HttpResult *>(lParam));
  if (!reply) return 0;
  if (static_cast<int>(wParam) == UserLogin) OnLoginReply(reply->Body != nullptr ? reply->Body : "");
  return 0;
}

LRESULT CTransLoginDlg::OnKeyEvent(UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_KEYDOWN && wParam == VK_RETURN) OnLogin();
  SetMsgHandled(FALSE);
  return 0;
}

void CTransLoginDlg::OnDestroy() {
  // DestroyWindow drops what is still queued for the window; the replies
  // among it own memory.
  DiscardQueuedHttpReplies(GetHwnd());
  SetMsgHandled(FALSE);
}

void CTransLoginDlg::OnClose() { EndDialog(IDCANCEL); }

void CTransLoginDlg::OnLogin() {
  if (CConfiguration::GetInstance()->GetTradeUrl().empty()) {
    ShowStatus(L"服务商代码不存在，请确认后重试");
    return;
  }
  const std::wstring account = TextOf(L"cbx_account");
  const std::wstring password = TextOf(L"edt_passwd");
  const std::wstring captchaId = TextOf(L"edt_verifyid");
  const std::wstring captcha = TextOf(L"edt_code");
  if (account.empty() || password.empty()) {
    ShowStatus(L"账号或密码不能为空");
    return;
  }
  if (account.size() > kMaxInputLength || password.size() > kMaxInputLength || captcha.size() > kMaxInputLength) {
    ShowStatus(L"账号、密码或验证码过长");
    return;
  }

  // Only the main window of a running session holds the lock for long; the
  // probe lets it go at once. A lock that cannot be made at all (a name too
  // long for the lock folder, no runtime folder) proves nothing either way.
  SOUI::SStringW lockName;
  lockName.Format(L"%s-pc-wp-%s", CUserInfo::GetInstance()->GetBrokerId(), account.c_str());
  if (HANDLE probe = CreateMutexW(nullptr, TRUE, lockName)) {
    const bool held = GetLastError() == ERROR_ALREADY_EXISTS;
    CloseHandle(probe);
    if (held) {
      SOUI::SStringW text;
      text.Format(L"%s已登录，请勿重复登录", account.c_str());
      MessageBoxW(GetHwnd(), text, L"系统提示", MB_OK);
      return;
    }
  } else {
    LOG(WARNING) << "single-login probe unavailable (error " << GetLastError() << "); the login goes on";
  }

  ShowStatus(L"正在登录中...");
  std::string ip;
  ResolveLookupHost(ip);
  std::wstring mac = AnsiToWide(GetMacAddress());
  for (wchar_t &c : mac) c = c == L'-' ? L':' : static_cast<wchar_t>(std::towupper(c));

  auto *entity = new CTemplateHttpEntity();
  entity->SetParam1(account.c_str());
  entity->SetParam2(password.c_str());
  entity->SetParam3(captchaId.c_str());
  entity->SetParam4(captcha.c_str());
  entity->SetParam5(mac.c_str());
  entity->SetParam6(AnsiToWide(ip).c_str());
  PostHttpRequest(UserLogin, GetHwnd(), entity);
  CUserInfo::GetInstance()->SetPassword(password);
  EnableInputs(false);
}

void CTransLoginDlg::OnLoginReply(const std::string &body) {
  TradeLoginReply reply = ReadTradeLoginReply(body);
  // The broker id names the broker file: one typed or received unusable for
  // a file name stores nothing, like an unreadable reply.
  if (reply.kind == TradeLoginReplyKind::kAccepted && !IsPlainFileName(CUserInfo::GetInstance()->GetBrokerId())) {
    reply.kind = TradeLoginReplyKind::kUnusable;
  }
  switch (reply.kind) {
    case TradeLoginReplyKind::kNoReply:
      // The inputs stay disabled; the user can still close the dialog.
      ShowStatus(kTimeOutText);
      return;
    case TradeLoginReplyKind::kUnusable:
    case TradeLoginReplyKind::kRefused:
      ShowStatus(reply.kind == TradeLoginReplyKind::kRefused ? reply.message.c_str() : kTimeOutText);
      // The used captcha is spent: ask for a new one before the next try.
      if (SOUI::SWindow *captcha = FindChildByName(L"img_verify")) captcha->FireCommand();
      EnableInputs(true);
      return;
    case TradeLoginReplyKind::kAccepted:
      ShowStatus(L"登陆成功，正在连接交易服务...");
      StoreLoginReply(reply);
      // The session reads the token stored above at every connection.
      CTradeTCPApi::getSingleton().Connect(CConfiguration::GetInstance()->GetQuoteUrl().c_str());
      return;
  }
}

void CTransLoginDlg::StoreLoginReply(const TradeLoginReply &reply) {
  CUserInfo *user = CUserInfo::GetInstance();
  user->SetUserId(reply.userId);
  user->SetAccount(reply.account);
  user->SetPassword(TextOf(L"edt_passwd"));
  user->SetNick(reply.nick);
  user->SetRemark(reply.remark);
  user->SetToken(reply.token);

  CCurrencyRates *rates = CCurrencyRates::GetInstance();
  rates->Clear();
  for (const auto &[currency, rate] : reply.rates) rates->Add(currency, rate);

  const CConfiguration *config = CConfiguration::GetInstance();
  const std::wstring brokerFile = std::wstring(config->GetBrokerIdDir()) + user->GetBrokerId();
  const int32_t loginTime = static_cast<int32_t>(win32::WallClockMs() / 1000);
  AppendTextToFile(brokerFile.c_str(), std::to_wstring(loginTime), true);

  const std::wstring userFolder = std::wstring(config->GetUserDir()) + user->GetAccount();
  std::error_code error;
  std::filesystem::create_directory(WideToUtf8(userFolder), error);
  SOUI::SWindow *remember = FindChildByName(L"ck_remember");
  user->SaveAccountFile(remember != nullptr && remember->IsChecked());
  CUserConfig::GetInstance()->Load(userFolder);
}

bool CTransLoginDlg::OnTradeFrontConnected(SOUI::EventArgs *) {
  ShowStatus(L"交易服务器连接成功,正在认证用户...");
  return true;
}

bool CTransLoginDlg::OnTradeFrontDisconnected(SOUI::EventArgs *) {
  // The session keeps reconnecting on its own; the inputs stay as they are.
  ShowStatus(L"与交易服务器连接失败");
  return true;
}

bool CTransLoginDlg::OnTradeLogin(SOUI::EventArgs *e) {
  auto *login = SOUI::sobj_cast<EventLogin>(e);
  if (login == nullptr) return true;
  if (login->m_success) {
    OnOK();
  } else {
    ShowStatus(login->m_message);
    EnableInputs(true);
  }
  return true;
}

void CTransLoginDlg::HideContactLayer() {
  if (SOUI::SWindow *contact = FindChildByName(L"ly_contact")) contact->GetParent()->SetVisible(FALSE, TRUE);
}

void CTransLoginDlg::OnForgetPassword() {
  for (const wchar_t *name : {L"cbx_brokerid", L"cbx_account", L"edt_passwd", L"edt_code"}) {
    if (SOUI::SWindow *input = FindChildByName(name)) input->KillFocus();
  }
  if (SOUI::SWindow *contact = FindChildByName(L"ly_contact")) contact->GetParent()->SetVisible(TRUE, TRUE);
}

void CTransLoginDlg::RefreshCaptcha() {
  if (SOUI::SWindow *text = FindChildByName(L"txt_verify")) {
    text->SetWindowText(L"加载中...");
    text->EnableWindow(TRUE);
    text->SetVisible(TRUE, TRUE);
  }
  PostHttpRequest(VerifyCodeNew, GetHwnd(), nullptr);
  if (SOUI::SWindow *picture = FindChildByName(L"img_verify")) picture->SetVisible(FALSE, TRUE);
}

std::wstring CTransLoginDlg::TextOf(const wchar_t *name) const {
  if (auto *combo = FindChildByName2<SOUI::SComboView>(name)) return combo->GetWindowText().c_str();
  if (SOUI::SWindow *control = FindChildByName(name)) return control->GetWindowText().c_str();
  return {};
}
