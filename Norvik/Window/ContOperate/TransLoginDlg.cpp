/*
 * Runs the sign-in as a chain of asynchronous steps, most of them started by the handler of the
 * one before. A broker selection posts a broker request, its accepted reply sets the addresses and
 * asks for a captcha id, and that id fetches the picture. A login copies the inputs into
 * m_pendingLogin, waits for the address look-up, posts the request, stores an accepted reply and
 * then connects the trade session, whose login event closes the dialog. The configuration and user
 * singletons carry the broker and account between the steps, so a trade address must be set before
 * a login can start.
 */
#include "Window/ContOperate/TransLoginDlg.h"

#include "Common/TradeTCPApi.h"
#include "Utils/Configuration.h"
#include "Utils/CurrencyRates.h"
#include "Utils/Encoding.h"
#include "Utils/PeerLogText.h"
#include "Utils/HttpEndpoints.h"
#include "Utils/HttpEntity.h"
#include "Utils/HttpRequestId.h"
#include "Utils/HttpResult.h"
#include "Utils/MacAddress.h"
#include "Utils/SysUtils.h"
#include "Utils/UserConfig.h"
#include "Utils/UserInfo.h"
#include "Utils/SavedLogin.h"
#include "Window/ContOperate/TransLoginFolders.h"
#include "Window/ContOperate/TransLoginReply.h"
#include "Window/NMessageBox.h"

#include <soui/SApplication.h>
#include <soui/SMessageBox.h>
#include <soui/SNotifyCenter.h>
#include <soui/controls/SButtonCtrls.h>
#include <soui/controls/SComboBox.h>
#include <soui/controls/SComboView.h>
#include <soui/controls/SRichEdit.h>
#include <win32/mutex.h>
#include <win32/systemtime.h>

#include <glog/logging.h>

#include <cwctype>
#include <filesystem>
#include <memory>
#include <mutex>

namespace {

constexpr wchar_t kTimeOutText[] = L"登录请求超时，请检查网络是否正常";
constexpr wchar_t kCaptchaTimeOutText[] = L"获取验证码信息超时，请检查网络是否正常";

// A request parameter keeps at most this many characters; a longer input
// would reach the back-end cut, so the login refuses it instead.
constexpr size_t kMaxInputLength = CTemplateHttpEntity::kParamCapacity - 1;

// Guards g_netRoot, which the two static address functions reach without a dialog instance.
std::mutex g_netRootMutex;
std::string g_netRoot = "/sys/class/net";

// The controls a login in progress disables.
constexpr const wchar_t *kInputNames[] = {L"cbx_account", L"edt_passwd", L"edt_code", L"btn_login"};

// Rows are 35 pixels high; from six rows on the drop-down scrolls.
void SetDropHeight(SOUI::SWindow *combo, size_t rows) {
  // Five rows give 5 * 35 + 10 = 185, the height every longer list keeps as well; an empty list
  // gets 10.
  const size_t height = rows < 6 ? rows * 35 + 10 : 185;
  combo->SetAttribute(L"dropHeight", std::to_wstring(height).c_str());
}

std::wstring TrimBlanks(const std::wstring &text) {
  // Only the space character is trimmed, tabs stay. For two spaces, "ab" and one more space, first
  // is 2 and the last match is 3, so 3 - 2 + 1 = 2 characters are kept.
  const size_t first = text.find_first_not_of(L' ');
  if (first == std::wstring::npos) return {};
  return text.substr(first, text.find_last_not_of(L' ') - first + 1);
}

// The text of an edit's change notice; false for any other event.
bool EditChangeText(SOUI::EventArgs *e, std::wstring *text) {
  auto *notice = SOUI::sobj_cast<SOUI::EventRENotify>(e);
  auto *edit = SOUI::sobj_cast<SOUI::SRichEdit>(e->sender);
  // A failed cast gives null, so another event or sender type ends here and leaves *text
  // untouched.
  if (notice == nullptr || notice->iNotify != EN_CHANGE || edit == nullptr) return false;
  *text = edit->GetWindowText().c_str();
  return true;
}

}  // namespace

CTransLoginDlg::CTransLoginDlg() : SOUI::SHostDialog(L"LAYOUT:XML_TRANSLOGINWND") {
  SOUI::SNotifyCenter &center = SOUI::SNotifyCenter::getSingleton();
  center.addEvent(kEventHttpRequestId, kEventHttpRequestName);
  center.addEvent(EventFrontConnected::EventID, EventFrontConnected::GetClassName());
  center.addEvent(EventFrontDisconnected::EventID, EventFrontDisconnected::GetClassName());
  center.addEvent(EventLogin::EventID, EventLogin::GetClassName());
  // Each handler is bound to this object, so the destructor has to take all three out again, or a
  // later event would call into a destroyed dialog.
  center.subscribeEvent(EventFrontConnected::EventID, &CTransLoginDlg::OnTradeFrontConnected, this);
  center.subscribeEvent(EventFrontDisconnected::EventID, &CTransLoginDlg::OnTradeFrontDisconnected, this);
  center.subscribeEvent(EventLogin::EventID, &CTransLoginDlg::OnTradeLogin, this);
}

CTransLoginDlg::~CTransLoginDlg() {
  SOUI::SNotifyCenter &center = SOUI::SNotifyCenter::getSingleton();
  // A subscription is removed by its method and object pair, so the Subscriber built here must
  // match the one made in the constructor.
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
  // A repeated id replaces the running timer: a text shown 3 seconds after another gets its own 5
  // seconds, not the 2 that were left.
  SetTimer(kStatusTimerId, kStatusShowMs);
}

void CTransLoginDlg::EnableInputs(bool enable) {
  for (const wchar_t *name : kInputNames) {
    if (SOUI::SWindow *input = FindChildByName(name)) input->EnableWindow(enable ? TRUE : FALSE, TRUE);
  }
}

std::string CTransLoginDlg::GetMacAddress() {
  // The lock spans the whole read, so the root cannot be replaced halfway through it.
  std::lock_guard<std::mutex> lock(g_netRootMutex);
  return FirstHardwareAddress(g_netRoot);
}

void CTransLoginDlg::SetNetworkInterfaceRoot(const std::string &netRoot) {
  std::lock_guard<std::mutex> lock(g_netRootMutex);
  g_netRoot = netRoot;
}

BOOL CTransLoginDlg::OnInitDialog(HWND, LPARAM) {
  if (SOUI::SComboView *accounts = AccountBox()) {
    // The adapter must be in place before FillAccountList, which reaches it through the list view.
    // By SOUI's reference counting the view holds its own reference, so the one from new is
    // released here.
    auto *adapter = new CAccountAdapter(this);
    accounts->GetListView()->SetAdapter(adapter);
    adapter->Release();
    accounts->SetCurSel(0);
  }
  FillBrokerList();
  FillAccountList();
  return TRUE;
}

void CTransLoginDlg::OnTimer(UINT_PTR id) {
  // Other timers are not this dialog's: marking the message unhandled lets the map pass it on to
  // the base class.
  if (id != kStatusTimerId) {
    SetMsgHandled(FALSE);
    return;
  }
  // A window timer repeats until it is killed, and one run is enough to empty the text.
  KillTimer(kStatusTimerId);
  if (SOUI::SWindow *status = FindChildByName(L"txt_error")) status->SetWindowText(L"");
}

LRESULT CTransLoginDlg::OnHttpResponse(UINT, WPARAM wParam, LPARAM lParam) {
  // Ownership is taken before the switch, so the reply is freed on every path, also for a request
  // id that no case handles.
  std::unique_ptr<HttpResult> reply(reinterpret_cast<HttpResult *>(lParam));
  if (!reply) return 0;
  // A null body becomes an empty string, which the picture handler takes as a failed download.
  const std::string body = reply->Body != nullptr ? reply->Body : "";
  switch (static_cast<int>(wParam)) {
    // This dialog posts BrokerInfoV1 only; a reply under the other id is read the same way.
    case BrokerInfo:
    case BrokerInfoV1: OnBrokerInfoReply(body); break;
    case VerifyCodeNew: OnCaptchaIdReply(body); break;
    case VerifyCodeGet: OnCaptchaPictureReply(Utf8ToWide(body)); break;  // a file-system path
    case UserLogin: OnLoginReply(body); break;
    default: break;
  }
  return 0;
}

LRESULT CTransLoginDlg::OnKeyEvent(UINT message, WPARAM wParam, LPARAM) {
  // Enter starts a login, and the message is still passed on so that the focused control gets its
  // key. The input-method messages mapped to this handler just pass through.
  if (message == WM_KEYDOWN && wParam == VK_RETURN) OnLogin();
  SetMsgHandled(FALSE);
  return 0;
}

void CTransLoginDlg::OnDestroy() {
  // DestroyWindow drops what is still queued for the window; the replies
  // among it own memory.
  DiscardQueuedHttpReplies(GetHwnd());
  // The picture is on screen no longer; its file would outlive the login.
  RemoveCaptchaPicture();
  SetMsgHandled(FALSE);
}

void CTransLoginDlg::OnClose() { EndDialog(IDCANCEL); }

void CTransLoginDlg::OnLogin() {
  // A login on its way keeps the inputs disabled until it ends; Enter would
  // send another with the captcha the first one spent.
  SOUI::SWindow *button = FindChildByName(L"btn_login");
  if (button != nullptr && button->IsDisabled(TRUE)) return;
  // OnBrokerInfoReply empties this address when a broker is refused, so no login goes out for an
  // unknown broker.
  if (CConfiguration::GetInstance()->GetTradeUrl().empty()) {
    ShowStatus(L"服务商代码不存在，请确认后重试");
    return;
  }
  const std::wstring account = TextOf(L"cbx_account");
  const std::wstring password = TextOf(L"edt_passwd");
  const std::wstring captchaId = TextOf(L"edt_verifyid");
  const std::wstring captcha = TextOf(L"edt_code");
  // Only the account and the password are required here; an empty captcha still goes into the
  // request.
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
  // Broker 88 and account 1001 give "88-pc-wp-1001", so the same account number at another broker
  // is not taken for a second login.
  lockName.Format(L"%s-pc-wp-%s", CUserInfo::GetInstance()->GetBrokerId(), account.c_str());
  if (HANDLE probe = CreateMutexW(nullptr, TRUE, lockName)) {
    // CreateMutexW also succeeds for a name that exists, and only the error code tells the two
    // cases apart. It must be read before CloseHandle, which may change it.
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
  // The inputs stay disabled from here until the login ends; the request
  // leaves once the address look-up has ended on its own thread.
  EnableInputs(false);
  std::wstring mac = AnsiToWide(GetMacAddress());
  // The request carries the address with colons and in capitals: "00-1a-2b-3c-4d-5e" becomes
  // "00:1A:2B:3C:4D:5E".
  for (wchar_t &c : mac) c = c == L'-' ? L':' : static_cast<wchar_t>(std::towupper(c));
  // The checked values are kept as they are now, so the end of the look-up need not read the
  // controls again. They must be set before Start, because OnLookupHostDone ignores an end that
  // finds no login waiting.
  m_pendingLogin = PendingLogin{account, password, captchaId, captcha, mac};
  CUserInfo::GetInstance()->SetPassword(password);
  m_lookup.Start(GetHwnd());
}

LRESULT CTransLoginDlg::OnLookupHostDone(UINT, WPARAM wParam, LPARAM) {
  // The end of an earlier look-up must not send the login that waits for the current one.
  if (!m_lookup.IsCurrent(wParam) || !m_pendingLogin) return 0;
  // The slot is emptied before the request is posted, so one submitted login gives at most one
  // request.
  const PendingLogin login = std::move(*m_pendingLogin);
  m_pendingLogin.reset();
  auto *entity = new CTemplateHttpEntity();
  entity->SetParam1(login.account.c_str());
  entity->SetParam2(login.password.c_str());
  entity->SetParam3(login.captchaId.c_str());
  entity->SetParam4(login.captcha.c_str());
  entity->SetParam5(login.mac.c_str());
  entity->SetParam6(AnsiToWide(m_lookup.Address()).c_str());
  // The reply returns to this window as UM_HTTP_RESPONSE with UserLogin in wParam, and
  // OnHttpResponse hands it to OnLoginReply.
  PostHttpRequest(UserLogin, GetHwnd(), entity);
  return 0;
}

// Ends the HTTP half of a login. A refused or unusable reply gives the inputs back; an accepted
// one leaves them disabled, because the outcome is still open until OnTradeLogin hears from the
// trade session.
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
      // Only a refusal shows the reply's own message; an unusable reply shows the same text as no
      // reply.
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
  // The user record is filled first, because the folder path and the account file below are made
  // from it.
  CUserInfo *user = CUserInfo::GetInstance();
  user->SetUserId(reply.userId);
  user->SetAccount(reply.account);
  // The password comes from the edit, which has been disabled since the login was submitted, and
  // not from the reply.
  user->SetPassword(TextOf(L"edt_passwd"));
  user->SetNick(reply.nick);
  user->SetRemark(reply.remark);
  user->SetToken(reply.token);

  CCurrencyRates *rates = CCurrencyRates::GetInstance();
  // Cleared first, so that a currency from an earlier login that this reply does not list is not
  // left behind.
  rates->Clear();
  for (const auto &[currency, rate] : reply.rates) rates->Add(currency, rate);

  const CConfiguration *config = CConfiguration::GetInstance();
  // The folder and the id are joined without a separator, so the configured folder has to end with
  // one. OnLoginReply has already turned away an id that is no plain file name.
  const std::wstring brokerFile = std::wstring(config->GetBrokerIdDir()) + user->GetBrokerId();
  const int32_t loginTime = static_cast<int32_t>(win32::WallClockMs() / 1000);
  AppendTextToFile(brokerFile.c_str(), std::to_wstring(loginTime), true);

  const std::wstring userFolder = std::wstring(config->GetUserDir()) + user->GetAccount();
  // The folder comes before the two calls below that store the login and load the settings.
  MakeOwnerOnlyFolder(userFolder);
  SOUI::SWindow *remember = FindChildByName(L"ck_remember");
  // A layout without the check box counts as not ticked.
  user->SaveAccountFile(remember != nullptr && remember->IsChecked());
  // From here on the settings singleton stands for this account, and CPactDlg later saves the
  // consent time through it.
  CUserConfig::GetInstance()->Load(userFolder);
}

bool CTransLoginDlg::OnTradeFrontConnected(SOUI::EventArgs *) {
  // A connection is not a login yet, so the inputs stay disabled until OnTradeLogin.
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
  // The accepted HTTP reply left the dialog open; this event closes it. On failure the inputs
  // return, because the next try starts again from OnLogin.
  if (login->m_success) {
    OnOK();
  } else {
    ShowStatus(login->m_message);
    EnableInputs(true);
  }
  return true;
}

void CTransLoginDlg::HideContactLayer() {
  // The parent of ly_contact is what is shown and hidden, so whatever else lies under that parent
  // appears and goes with it.
  if (SOUI::SWindow *contact = FindChildByName(L"ly_contact")) contact->GetParent()->SetVisible(FALSE, TRUE);
}

void CTransLoginDlg::OnForgetPassword() {
  // The inputs lose the focus first, so that typing does not go on in one of them while the
  // contact layer is up.
  for (const wchar_t *name : {L"cbx_brokerid", L"cbx_account", L"edt_passwd", L"edt_code"}) {
    if (SOUI::SWindow *input = FindChildByName(name)) input->KillFocus();
  }
  if (SOUI::SWindow *contact = FindChildByName(L"ly_contact")) contact->GetParent()->SetVisible(TRUE, TRUE);
}

// Runs on a click on the picture or its text, after an accepted broker reply, and after a failed
// login request, which fires the picture's command.
void CTransLoginDlg::RefreshCaptcha() {
  if (SOUI::SWindow *text = FindChildByName(L"txt_verify")) {
    text->SetWindowText(L"加载中...");
    text->EnableWindow(TRUE);
    text->SetVisible(TRUE, TRUE);
  }
  // The request needs no parameters, hence the null entity. Its reply brings only an id;
  // OnCaptchaIdReply then asks for the picture itself.
  PostHttpRequest(VerifyCodeNew, GetHwnd(), nullptr);
  // The old picture stays hidden until OnCaptchaPictureReply has a new one; the loading text
  // stands in for it.
  if (SOUI::SWindow *picture = FindChildByName(L"img_verify")) picture->SetVisible(FALSE, TRUE);
}

std::wstring CTransLoginDlg::TextOf(const wchar_t *name) const {
  // The account box is a combo view and is asked as one; the plain edits fail that look-up and are
  // found by the second.
  if (auto *combo = FindChildByName2<SOUI::SComboView>(name)) return combo->GetWindowText().c_str();
  if (SOUI::SWindow *control = FindChildByName(name)) return control->GetWindowText().c_str();
  return {};
}

void CTransLoginDlg::FillBrokerList() {
  auto *brokers = FindChildByName2<SOUI::SComboBox>(L"cbx_brokerid");
  if (brokers == nullptr) return;
  const CConfiguration *config = CConfiguration::GetInstance();
  // A configured id made of spaces alone counts as none, so the user gets the list of used
  // brokers.
  const std::wstring fixed = TrimBlanks(config->GetBrokerId());
  if (!fixed.empty()) {
    brokers->InsertItem(-1, fixed.c_str());
    brokers->EnableWindow(FALSE, TRUE);
  } else {
    // Without the folder (no login yet) the list is empty, and the user
    // types a broker id.
    std::vector<std::wstring> names;
    ListBrokersByUse(config->GetBrokerIdDir(), &names);
    // Index -1 appends, so the rows keep the order in which ListBrokersByUse returned them.
    for (const std::wstring &name : names) brokers->InsertItem(-1, name.c_str());
    SetDropHeight(brokers, names.size());
    brokers->EnableWindow(TRUE, TRUE);
  }
  // Raises the selection event, which asks for the first broker at once.
  brokers->SetCurSel(0);
}

void CTransLoginDlg::OnBrokerSelChange(SOUI::EventArgs *e) {
  auto *change = SOUI::sobj_cast<SOUI::EventCBSelChange>(e);
  auto *brokers = FindChildByName2<SOUI::SComboBox>(L"cbx_brokerid");
  // A cleared selection arrives as a negative index; it names no broker and posts nothing.
  if (change == nullptr || brokers == nullptr || change->nCurSel < 0) return;
  PostBrokerInfo(brokers->GetLBText(change->nCurSel).c_str());
}

void CTransLoginDlg::OnBrokerEditChange(SOUI::EventArgs *e) {
  std::wstring brokerId;
  // Each change of the text posts its own request: typing "88" asks for "8" and then for "88".
  if (EditChangeText(e, &brokerId)) PostBrokerInfo(brokerId);
}

void CTransLoginDlg::PostBrokerInfo(const std::wstring &brokerId) {
  // A cut id would ask for another broker.
  if (brokerId.size() > kMaxInputLength) return;
  const CConfiguration *config = CConfiguration::GetInstance();
  auto *entity = new CTemplateHttpEntity();
  entity->SetParam1(brokerId.c_str());
  entity->SetParam2(std::to_wstring(config->GetEType()).c_str());
  entity->SetParam3(std::to_wstring(config->GetPType()).c_str());
  PostHttpRequest(BrokerInfoV1, GetHwnd(), entity);
}

void CTransLoginDlg::OnBrokerInfoReply(const std::string &body) {
  const BrokerInfoReply reply = ReadBrokerInfoReply(body);
  CConfiguration *config = CConfiguration::GetInstance();
  switch (reply.kind) {
    case TradeLoginReplyKind::kNoReply:
      ShowStatus(L"获取服务商信息超时，请检查网络是否正常");
      break;
    case TradeLoginReplyKind::kRefused:
      // No login until a broker the environment knows is chosen.
      config->SetTradeUrl(L"");
      config->SetQuoteUrl(L"");
      break;
    // The addresses set before stay in force, as they do when no reply came; only a refusal
    // empties them.
    case TradeLoginReplyKind::kUnusable:
      break;
    case TradeLoginReplyKind::kAccepted:
      CUserInfo::GetInstance()->SetBrokerId(reply.brokerId);
      config->SetTradeUrl(reply.tradeUrl);
      config->SetQuoteUrl(reply.quoteUrl);
      // CPactDlg loads its page from this address when it opens.
      config->SetRiskUrl(reply.riskUrl);
      // Asked for last, so that the captcha request starts with the new broker's id and addresses
      // in place.
      RefreshCaptcha();
      break;
  }
  LOG(INFO) << WideToAnsi(L"服务商信息:") << PeerLogText(body);
}

void CTransLoginDlg::OnCaptchaIdReply(const std::string &body) {
  const CaptchaIdReply reply = ReadCaptchaIdReply(body);
  switch (reply.kind) {
    case TradeLoginReplyKind::kNoReply:
    case TradeLoginReplyKind::kUnusable:
      ShowStatus(kCaptchaTimeOutText);
      ShowCaptchaRetry();
      return;
    case TradeLoginReplyKind::kRefused:
      ShowStatus(reply.message.c_str());
      ShowCaptchaRetry();
      return;
    case TradeLoginReplyKind::kAccepted: {
      // The id is needed twice: right below to fetch its picture, and later by OnLogin, which
      // reads it back from this control and sends it with the user's answer.
      if (SOUI::SWindow *id = FindChildByName(L"edt_verifyid")) id->SetWindowText(reply.captchaId.c_str());
      auto *entity = new CTemplateHttpEntity();
      entity->SetParam1(reply.captchaId.c_str());
      PostHttpRequest(VerifyCodeGet, GetHwnd(), entity);
      return;
    }
  }
}

void CTransLoginDlg::OnCaptchaPictureReply(const std::wstring &path) {
  if (path.empty()) {
    LOG(ERROR) << WideToAnsi(L"验证码下载路径为空");
    ShowStatus(L"下载验证码失败，请检查路径是否合法");
    ShowCaptchaRetry();
    return;
  }
  LOG(INFO) << WideToAnsi(L"验证码路径:" + path);
  SOUI::IBitmap *picture = nullptr;
  if (!SOUI::SApplication::getSingleton().GetRenderFactory()->CreateBitmap(&picture) || picture == nullptr) return;
  if (!picture->LoadFromFile(path.c_str())) {
    // The bitmap exists once CreateBitmap has succeeded, so this early return has to release it as
    // well.
    picture->Release();
    ShowStatus(L"加载验证码失败!");
    ShowCaptchaRetry();
    return;
  }
  if (SOUI::SWindow *text = FindChildByName(L"txt_verify")) {
    text->SetAttribute(L"enable", L"1");
    text->SetAttribute(L"show", L"0");
  }
  if (auto *image = FindChildByName2<SOUI::SImageWnd>(L"img_verify")) {
    image->SetImage(picture);
    image->SetAttribute(L"show", L"1");
  }
  // Gives up this method's own reference; the image control holds another one from SetImage.
  picture->Release();
}

void CTransLoginDlg::ShowCaptchaRetry() {
  SOUI::SWindow *text = FindChildByName(L"txt_verify");
  if (text == nullptr) return;
  // The text is made visible and clickable again, and the event map takes a click on it to
  // RefreshCaptcha, which starts over with a new id.
  text->SetWindowText(L"加载失败请重试");
  text->SetAttribute(L"enable", L"1");
  text->SetAttribute(L"show", L"1");
}

SOUI::SComboView *CTransLoginDlg::AccountBox() const { return FindChildByName2<SOUI::SComboView>(L"cbx_account"); }

CAccountAdapter *CTransLoginDlg::Accounts() const {
  SOUI::SComboView *box = AccountBox();
  // The cast is unchecked: it relies on the list view holding the CAccountAdapter that
  // OnInitDialog gave it, so no other adapter type may be set there.
  return box != nullptr ? static_cast<CAccountAdapter *>(box->GetListView()->GetAdapter()) : nullptr;
}

void CTransLoginDlg::FillAccountList() {
  SOUI::SComboView *box = AccountBox();
  CAccountAdapter *accounts = Accounts();
  std::vector<std::wstring> names;
  // Accounts() is null whenever the box is, so this test covers box for the lines below too.
  if (accounts == nullptr || !ListSavedAccountsByUse(CConfiguration::GetInstance()->GetUserDir(), &names)) return;
  for (const std::wstring &name : names) accounts->AddAccount(name.c_str());
  // The view has to learn of the new rows before the first of them can be selected.
  accounts->notifyDataSetChanged();
  // Raises the selection event, which fills the first account's password.
  box->SetCurSel(0);
  SetDropHeight(box, names.size());
}

void CTransLoginDlg::OnAccountSelChange(SOUI::EventArgs *e) {
  auto *change = SOUI::sobj_cast<SOUI::EventCBSelChange>(e);
  CAccountAdapter *accounts = Accounts();
  // Valid rows run from 0 to getCount() - 1. The test also covers the selection of row 0 in
  // OnDeleteAccount after the last account has gone.
  if (change == nullptr || accounts == nullptr || change->nCurSel < 0 || change->nCurSel >= accounts->getCount()) {
    return;
  }
  FillSavedPassword(accounts->getItemDesc(change->nCurSel).c_str(), false);
}

void CTransLoginDlg::OnAccountEditChange(SOUI::EventArgs *e) {
  std::wstring account;
  if (EditChangeText(e, &account)) FillSavedPassword(account, true);
}

void CTransLoginDlg::FillSavedPassword(const std::wstring &account, bool typed) {
  SOUI::SWindow *password = FindChildByName(L"edt_passwd");
  SOUI::SWindow *remember = FindChildByName(L"ck_remember");
  if (password == nullptr || remember == nullptr) return;
  // A typed name is no path: one that is no plain name has no saved login.
  const std::wstring folder = CConfiguration::GetInstance()->GetUserDir() + account;
  std::error_code error;
  // The name is tested first, so one that fails never reaches the file system. With an error code
  // passed in, is_regular_file answers false instead of throwing.
  if (!IsPlainFileName(account) || !std::filesystem::is_regular_file(WideToUtf8(folder + L"/Account.json"), error)) {
    // Typing looks up every step on the way: "100" before "1001" usually has no file, and clearing
    // the fields keeps another account's password from staying beside it.
    if (typed) {
      password->SetWindowText(L"");
      remember->SetCheck(FALSE);
    }
    return;
  }
  CSavedLogin login;
  if (!ReadAccountFile(folder, login) || login.passwordState == SavedPasswordState::kUnreadable) return;
  password->SetWindowText(login.password.c_str());
  // Every readable state but kRemembered clears the tick, so the box shows what the file says and
  // not what was ticked for the account before.
  remember->SetCheck(login.passwordState == SavedPasswordState::kRemembered ? TRUE : FALSE);
}

bool CTransLoginDlg::OnDeleteAccount(SOUI::EventCmd *e) {
  SOUI::SComboView *box = AccountBox();
  CAccountAdapter *accounts = Accounts();
  if (accounts == nullptr) return true;
  const std::wstring account = accounts->AccountOfButton(static_cast<SOUI::SWindow *>(e->sender)).c_str();
  // An empty name joined to the user directory would mean the folder that holds all accounts, so
  // it must get no further.
  if (account.empty()) return true;
  SOUI::SStringW question;
  question.Format(L"您确认要删除%s的所有信息吗?", account.c_str());
  // Any answer other than IDOK keeps the account and its folder.
  if (ShowMessageBox(GetHwnd(), L"删除账号信息提示", question, MB_ICONWARNING) != IDOK) return true;

  // The row and its name are taken before the removal, which shifts the rows and may take this one
  // away.
  const int selected = box->GetCurSel();
  const std::wstring selectedName = selected >= 0 ? box->GetLBText(selected).c_str() : L"";
  accounts->RemoveAccount(account.c_str());
  accounts->notifyDataSetChanged();
  if (selected >= 0 && selectedName == account) {
    // Going through -1 makes selecting row 0 a change even when row 0 was the one deleted, so that
    // OnAccountSelChange can fill in the new first account's password.
    box->SetCurSel(-1);
    box->SetCurSel(0);
  } else if (selected >= 0) {
    // Rows above it moved up: the list keeps showing the same account.
    for (int i = 0; i < accounts->getCount(); ++i) {
      // With C selected in A, B, C, deleting A moves C from row 2 to row 1, so its row is found
      // again by name.
      if (accounts->getItemDesc(i).c_str() == selectedName) box->GetListView()->SetSel(i, FALSE);
    }
  }
  // Going from five rows to four lowers the drop-down from 185 to 150.
  SetDropHeight(box, static_cast<size_t>(accounts->getCount()));
  // The files go last, when the list no longer offers the account.
  DeleteAccountFolder(account);
  return true;
}

void CTransLoginDlg::DeleteAccountFolder(const std::wstring &account) {
  // The name comes from the folder listing, but only a plain name may
  // reach a path.
  if (!IsPlainFileName(account)) return;
  DeleteFolderTree(CConfiguration::GetInstance()->GetUserDir() + account);
}
