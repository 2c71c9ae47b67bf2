/*
 * Runs the start-up screen as a chain of HTTP requests, each sent by the handler of the reply
 * before it. The server's update time is compared with the stored one; if they differ, the
 * exchanges and then the contracts of one exchange after another are fetched and stored. Either
 * way the quote server's address follows, and the dialog ends when the quote connection is
 * reported. Replies arrive as window messages in OnHttpResponse, which picks the step by request
 * id. A failed reply is requested again through a one-shot timer, while a failed database write
 * restarts from the exchange list.
 */
#include "Window/LoginDlg.h"

#include "Common/QuoteTCPApi.h"
#include "Utils/Configuration.h"
#include "Utils/DBManager.h"
#include "Utils/Encoding.h"
#include "Utils/HttpEntity.h"
#include "Utils/HttpRequestId.h"
#include "Utils/HttpResult.h"
#include "Utils/UserInfo.h"
#include "Window/LoginDlgReplies.h"
#include "chart/IdxConfig.h"

#include <soui/SNotifyCenter.h>

#include <glog/logging.h>

#include <memory>

namespace {

// What each reply of the screen is shown as when it failed, and the step it
// runs when accepted. A step returns false when the reply's "data" cannot be
// read, which shows the time-out text too.
struct ReplyRoute {
  // Compared with the message's wParam; a reply whose id has no route is freed and otherwise
  // ignored.
  int requestId;
  const wchar_t *timeOutText;
  bool (CLoginDlg::*step)(const rapidjson::Value &data);
};

}  // namespace

// Registers the three events with the notify centre, whose singleton must therefore exist before
// this dialog is constructed.
CLoginDlg::CLoginDlg() : SOUI::SHostDialog(L"LAYOUT:XML_LOGINWND") {
  SOUI::SNotifyCenter &center = SOUI::SNotifyCenter::getSingleton();
  center.addEvent(kEventHttpRequestId, kEventHttpRequestName);
  center.addEvent(EventQuoteFrontConnected::EventID, EventQuoteFrontConnected::GetClassName());
  center.addEvent(EventQuotFrontDisconnected::EventID, EventQuotFrontDisconnected::GetClassName());
}

// The host's own destructor would destroy a window that is still open
// without this class's WM_DESTROY handling, leaving its queued replies
// behind; DoModal has always destroyed it already.
CLoginDlg::~CLoginDlg() {
  if (GetHwnd() != nullptr) DestroyWindow();
}

void CLoginDlg::SetStatus(const wchar_t *text) {
  if (SOUI::SWindow *status = FindChildByName(L"txt_error")) status->SetWindowText(text);
}

// The first request is made here and not in the constructor because its reply is addressed to the
// window handle.
BOOL CLoginDlg::OnInitDialog(HWND, LPARAM) {
  SetWindowText(CConfiguration::GetInstance()->GetDescription());
  CIdxConfig::getSingleton().LoadFromDb();
  RequestUpdateTime();
  LOG(INFO) << WideToAnsi(L"登录界面初始化完成");
  return TRUE;
}

void CLoginDlg::RequestUpdateTime() {
  auto *entity = new CTemplateHttpEntity();
  entity->SetToken(CUserInfo::GetInstance()->GetToken());  // still empty at start-up
  PostHttpRequest(UpdateTime, GetHwnd(), entity);
}

LRESULT CLoginDlg::OnHttpResponse(UINT, WPARAM wParam, LPARAM lParam) {
  static const ReplyRoute kRoutes[] = {
      {UpdateTime, L"获取更新时间超时，请检查网络是否正常", &CLoginDlg::OnUpdateTime},
      {AllExchange, L"获取交易所超时，请检查网络是否正常", &CLoginDlg::OnExchanges},
      {ExchangeContract, L"获取合约超时，请检查网络是否正常", &CLoginDlg::OnContracts},
      {QuoteAddr, L"获取行情地址超时", &CLoginDlg::OnQuoteServers},
  };
  // The message carries ownership of the result, so taking it first frees it on every path out of
  // here.
  std::unique_ptr<HttpResult> reply(reinterpret_cast<HttpResult *>(lParam));
  if (!reply) return 0;
  for (const ReplyRoute &route : kRoutes) {
    if (route.requestId != static_cast<int>(wParam)) continue;
    LoginReply read = ReadLoginReply(reply->Body);
    if (read.kind == LoginReplyKind::kRefused) {
      SetStatus(read.message.c_str());
      RetryLater(route.requestId);
    } else if (read.kind == LoginReplyKind::kTimeOut || !(this->*route.step)(read.data)) {
      SetStatus(route.timeOutText);
      RetryLater(route.requestId);
    }
    break;
  }
  return 0;
}

// There is one slot for the request to repeat, which suffices because the steps send one request
// at a time. A second call before the timer fires replaces the first.
void CLoginDlg::RetryLater(int requestId) {
  m_retryRequest = requestId;
  SetTimer(kRetryTimerId, kRetryMs);
}

void CLoginDlg::OnTimer(UINT_PTR id) {
  if (id != kRetryTimerId) {
    // Timers of other ids are left to the rest of the message map.
    SetMsgHandled(FALSE);
    return;
  }
  // A window timer repeats until it is killed, so without this the request would be sent again at
  // every interval.
  KillTimer(kRetryTimerId);
  const int requestId = m_retryRequest;
  m_retryRequest = -1;
  switch (requestId) {
    case UpdateTime: RequestUpdateTime(); break;
    case AllExchange: PostHttpRequest(AllExchange, GetHwnd(), nullptr); break;
    case ExchangeContract: RequestContracts(m_requestedExchange); break;
    case QuoteAddr: RequestQuoteServers(); break;
    default: break;
  }
}

void CLoginDlg::OnDestroy() {
  // DestroyWindow drops what is still queued for the window; the replies
  // among it own memory.
  DiscardQueuedHttpReplies(GetHwnd());
  // Lets the base class handle WM_DESTROY as well.
  SetMsgHandled(FALSE);
}

bool CLoginDlg::OnUpdateTime(const rapidjson::Value &data) {
  std::wstring serverTime;
  if (!ReadUpdateTime(data, &serverTime)) return false;
  m_serverUpdateTime = serverTime;
  std::wstring storedTime;
  DBSelectLastUpdateTime(storedTime);
  // An empty stored time means no synchronisation has been recorded, so it never counts as a
  // match, even against an empty server time.
  if (!storedTime.empty() && storedTime == m_serverUpdateTime) {
    RequestQuoteServers();
  } else {
    SetStatus(L"同步市场信息中...");
    PostHttpRequest(AllExchange, GetHwnd(), nullptr);
  }
  return true;
}

bool CLoginDlg::OnExchanges(const rapidjson::Value &data) {
  std::vector<CExchangeRecord> exchanges;
  if (!ReadExchanges(data, &exchanges)) return false;
  if (DBClearCodeTable() != 0) {
    // A failed store still returns true: false would make OnHttpResponse show the time-out text
    // and start the retry timer on top of the restart.
    RestartAfterFailedStore();
    return true;
  }
  SetStatus(L"交易所信息加载完成,开始更新码表...");
  m_pendingExchanges.clear();
  DBBegin();
  for (const CExchangeRecord &exchange : exchanges) {
    if (!DBInsertExchange(exchange)) {
      // Closes the transaction opened by DBBegin before leaving; a restart clears the table again
      // before it inserts.
      DBCommit();
      RestartAfterFailedStore();
      return true;
    }
    m_pendingExchanges.push_back(exchange.m_exchangeNo);
  }
  DBCommit();
  RequestNextExchange();
  return true;
}

// Handles one exchange's contracts and asks for the next. With exchanges A, B and C, A has left
// the queue before its reply comes, so the replies find 2, 1 and 0 waiting, and the third one
// finishes the synchronisation.
bool CLoginDlg::OnContracts(const rapidjson::Value &data) {
  std::vector<CCommodityReply> commodities;
  if (!ReadCommodities(data, &commodities)) return false;
  if (!StoreCommodities(commodities)) {
    RestartAfterFailedStore();
    return true;
  }
  if (m_pendingExchanges.empty()) {
    FinishSynchronisation();
  } else {
    RequestNextExchange();
  }
  return true;
}

bool CLoginDlg::OnQuoteServers(const rapidjson::Value &data) {
  std::vector<CQuoteServerRecord> servers;
  if (!ReadQuoteServers(data, &servers)) return false;
  SetStatus(L"开始连接行情服务...");
  const std::wstring address = PickQuoteAddress(servers);
  if (address.empty()) {
    SetStatus(L"获取行情地址失败");
    RetryLater(QuoteAddr);
    // True keeps the route's time-out text from replacing the message just shown; the retry is
    // already set.
    return true;
  }
  // The outcome comes later as an event, handled by OnQuoteConnected or OnQuoteDisconnected.
  CQuoteTCPApi::getSingleton().Connect(SOUI::SStringW(address.c_str()));
  return true;
}

void CLoginDlg::RequestQuoteServers() {
  SetStatus(L"正在获取行情地址...");
  auto *entity = new CTemplateHttpEntity();
  entity->SetParam1(L"65");  // the platform code, sent as the integer "PlatAttr"
  PostHttpRequest(QuoteAddr, GetHwnd(), entity);
}

void CLoginDlg::RequestNextExchange() {
  if (m_pendingExchanges.empty()) return;
  const std::wstring exchangeNo = m_pendingExchanges.front();
  m_pendingExchanges.pop_front();
  SOUI::SStringW status;
  status.Format(L"正在更新%s...", exchangeNo.c_str());
  SetStatus(status);
  RequestContracts(exchangeNo);
}

void CLoginDlg::RequestContracts(const std::wstring &exchangeNo) {
  // The exchange has already left the queue, so this copy is what lets OnTimer repeat the request
  // for it.
  m_requestedExchange = exchangeNo;
  auto *entity = new CTemplateHttpEntity();
  entity->SetParam1(exchangeNo.c_str());
  PostHttpRequest(ExchangeContract, GetHwnd(), entity);
}

void CLoginDlg::RestartAfterFailedStore() {
  m_pendingExchanges.clear();
  // Tested before counting: with a limit of 2, the first two failures in a row restart and the
  // third shows the message.
  if (m_storeRestarts == kMaxStoreRestarts) {
    // The same reply would fail the same way for ever.
    SetStatus(L"保存码表失败");
    return;
  }
  ++m_storeRestarts;
  PostHttpRequest(AllExchange, GetHwnd(), nullptr);
}

void CLoginDlg::FinishSynchronisation() {
  // The limit is for failures in a row.
  m_storeRestarts = 0;
  // Written only after the last exchange is stored. Recording it sooner would let an interrupted
  // run match the server's time at the next start and skip the missing contracts.
  DBInsertUpdateTime(m_serverUpdateTime);
  SetStatus(L"同步市场信息完成");
  RequestQuoteServers();
}

void CLoginDlg::OnQuoteConnected(SOUI::EventArgs *) {
  SetStatus(L"行情服务器连接成功");
  EndDialog(IDOK);
}

void CLoginDlg::OnQuoteDisconnected(SOUI::EventArgs *) { SetStatus(L"行情服务器连接失败"); }
