#include "Window/MAccounts/AccountNodify.h"

#include <arpa/inet.h>
#include <glog/logging.h>
#include <soui/SNotifyCenter.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "Utils/Encoding.h"
#include "Utils/PeerLogText.h"
#include "Window/MAccounts/AccountRows.h"
#include "Window/MAccounts/CtpAuthCode.h"
#include "Window/MAccounts/FollowerLog.h"

std::atomic<int> g_nFollowRequestId{1};

namespace {

constexpr char kBrokerId[] = "888";
// The library takes at most this many characters of "address:port".
constexpr size_t kMaxRemoteAddressLength = 23;

// Fixed texts in the system code page, as every log line is written.
std::string Ansi(const wchar_t *text) { return WideToAnsi(text); }

// Copies `text` into a CTP text member, cut to the member's width less its
// terminating zero.
template <size_t N>
void SetMember(char (&member)[N], const std::string &text) {
  std::memset(member, 0, N);
  std::memcpy(member, text.data(), text.size() < N - 1 ? text.size() : N - 1);
}

template <size_t N>
std::string MemberText(const char (&member)[N]) {
  return std::string(member, strnlen(member, N));
}

// The front's texts as log text (system code page): escaped, so that a
// front cannot start log lines of its own (Utils/PeerLogText.h).
std::string PeerText(const std::string &ansi) { return PeerLogText(AnsiToUtf8(ansi)); }
template <size_t N>
std::string PeerText(const char (&member)[N]) {
  return PeerText(MemberText(member));
}
std::string PeerText(char code) { return PeerText(std::string(1, code)); }

// An answer failed when it carries an error id; no information means success.
bool Failed(const CThostFtdcRspInfoField *info) { return info != nullptr && info->ErrorID != 0; }

// The error id of a query's only answer when it found nothing ("没有记录"):
// an empty answer, not a failure.
constexpr int kNoRecordsErrorId = 1005;

// A query answer that failed; one that found nothing did not.
bool QueryFailed(const CThostFtdcRspInfoField *info) { return Failed(info) && info->ErrorID != kNoRecordsErrorId; }

// The answer's error text, escaped for the logs.
std::string ErrorText(const CThostFtdcRspInfoField *info) {
  return info != nullptr ? PeerText(info->ErrorMsg) : std::string();
}

// Whether the library can connect to `host`: an IPv4 address, or an IPv6
// address in brackets; it resolves no names.
bool IsAddressLiteral(const std::string &host) {
  unsigned char address[16];
  if (inet_pton(AF_INET, host.c_str(), address) == 1) return true;
  return host.size() > 2 && host.front() == '[' && host.back() == ']' &&
         inet_pton(AF_INET6, host.substr(1, host.size() - 2).c_str(), address) == 1;
}

// CTP codes of the follow record's order type, side and effect; 0 for any
// other value.
char PriceTypeOf(int orderType) { return orderType == '1' || orderType == '2' ? static_cast<char>(orderType) : 0; }
char DirectionOf(int side) { return side == 'B' ? '0' : side == 'S' ? '1' : 0; }
char OffsetOf(int effect) { return effect == 'O' ? '0' : effect == 'C' ? '1' : 0; }

// A zeroed order of the record's instrument, quantity and price, good for the day.
CThostFtdcInputOrderField OrderOf(const CFollowOrderRecord &record) {
  CThostFtdcInputOrderField order{};
  order.OrderPriceType = PriceTypeOf(record.orderType);
  order.LimitPrice = record.price;
  order.VolumeTotalOriginal = record.quantity;
  order.TimeCondition = '3';
  SetMember(order.ExchangeID, MemberText(record.exchange));
  SetMember(order.InstrumentID, FollowInstrumentOf(record));
  return order;
}

// Whether a queried order is the one a follow cancel looks for, by the
// mapped codes of the record.
bool MatchesCancel(const CFollowOrderRecord &record, const CThostFtdcOrderField &order) {
  const char offset = OffsetOf(record.positionEffect);
  const std::string flags = MemberText(order.CombOffsetFlag);
  return FollowInstrumentOf(record) == MemberText(order.InstrumentID) &&
         order.OrderPriceType == PriceTypeOf(record.orderType) && order.Direction == DirectionOf(record.side) &&
         offset != 0 && flags.find(offset) != std::string::npos &&
         order.VolumeTotalOriginal == record.quantity && order.LimitPrice == record.price;
}

// All traded ('0') and cancelled ('5') orders can no longer be cancelled.
bool IsWorking(const CThostFtdcOrderField &order) { return order.OrderStatus != '0' && order.OrderStatus != '5'; }

// The request number a follow order's pushes carry as their OrderRef; 0
// (no follow number) for any other reference.
int RequestNumberOf(const CThostFtdcOrderField &order) { return std::atoi(MemberText(order.OrderRef).c_str()); }

// Hands the event to the notify centre (handlers run on the UI thread) and
// drops the firer's reference.
void Fire(SOUI::EventArgs *e) {
  if (SOUI::SNotifyCenter *center = SOUI::SNotifyCenter::getSingletonPtr()) center->FireEventAsync(e);
  e->Release();
}

// Fires a query's rows at its last answer and empties the buffer.
template <class Event, class Row>
void FireRowsAtLast(bool last, std::vector<Row> *rows) {
  if (!last) return;
  auto *e = new Event(nullptr);
  e->m_rows.swap(*rows);
  Fire(e);
}

}  // namespace

CAccountNodify::~CAccountNodify() {
  if (CThostFtdcTraderApi *api = m_api.exchange(nullptr)) api->Release();
}

void CAccountNodify::Connect(const CAccountRecord &record) {
  m_record = record;
  const std::string host = WideToAnsi(m_record.m_address);
  const std::string remote = host + ":" + std::to_string(m_record.m_port);
  const bool tooLong = remote.size() > kMaxRemoteAddressLength;
  if (tooLong || !IsAddressLiteral(host)) {
    LOG(WARNING) << AccountText() << Ansi(L":前置地址不可用,只能连接不超过23个字符的IP地址:端口[") << remote << "]";
  }

  // Cleared before the library's thread starts: a quick login on that thread
  // must not be overwritten here afterwards.
  m_loggedIn = false;
  CThostFtdcTraderApi *api = CThostFtdcTraderApi::CreateFtdcTraderApi("");
  m_api.store(api);
  api->RegisterSpi(this);
  api->Init();
  std::string front = "tcp://" + remote;
  api->RegisterFront(front.data());
  // The library does not even try such an address, so no callback will say it.
  if (tooLong) SetStatus(L"连接服务器失败");
}

void CAccountNodify::Update(const CAccountRecord &record) {
  if (record.m_id != m_record.m_id) return;
  if (CThostFtdcTraderApi *api = m_api.exchange(nullptr)) api->Release();
  Connect(record);
}

int CAccountNodify::Disconnect() {
  CThostFtdcTraderApi *api = m_api.exchange(nullptr);
  if (api == nullptr) return 0;
  if (m_loggedIn) {
    CThostFtdcUserLogoutField logout{};
    SetMember(logout.BrokerID, kBrokerId);
    SetMember(logout.UserID, AccountText());
    api->ReqUserLogout(&logout, 0);
  }
  // Release returns nothing; it has ended the library's thread when it returns.
  api->Release();
  return 0;
}

SOUI::SStringW CAccountNodify::GetStatus() const {
  port::MutexLock lock(m_mutex);
  return m_status;
}

int CAccountNodify::QueryPositions() {
  CThostFtdcTraderApi *api = m_api.load();
  CThostFtdcQryInvestorPositionField query{};
  return api != nullptr ? api->ReqQryInvestorPosition(&query, 0) : -1;
}

int CAccountNodify::QueryOrders() {
  CThostFtdcTraderApi *api = m_api.load();
  CThostFtdcQryOrderField query{};
  return api != nullptr ? api->ReqQryOrder(&query, 0) : -1;
}

int CAccountNodify::QueryTrades() {
  CThostFtdcTraderApi *api = m_api.load();
  CThostFtdcQryTradeField query{};
  return api != nullptr ? api->ReqQryTrade(&query, 0) : -1;
}

void CAccountNodify::FollowOrder(const CFollowOrderRecord &record) {
  if (!CheckPlaceable(L"跟单下单", record, true)) return;
  CThostFtdcInputOrderField order = OrderOf(record);
  order.Direction = DirectionOf(record.side);
  order.CombOffsetFlag[0] = OffsetOf(record.positionEffect);
  const int result = SendOrder(&order, g_nFollowRequestId++);
  LOG(INFO) << Ansi(L"跟单下单日志 账号:") << AccountText() << Ansi(L" 交易所:") << MemberText(record.exchange)
            << Ansi(L" 合约:") << MemberText(order.InstrumentID) << Ansi(L" 订单类型:") << record.orderType
            << Ansi(L" 方向:") << record.side << Ansi(L" 开平:") << record.positionEffect << Ansi(L" 价格:")
            << record.price << Ansi(L" 数量:") << record.quantity;
  if (result != 0) WarnNotSent(L"跟单下单", result);
}

void CAccountNodify::FollowReverse(const CFollowOrderRecord &record) {
  if (!CheckPlaceable(L"跟单反手", record, false)) return;
  const int n = g_nFollowRequestId++;
  {
    port::MutexLock lock(m_mutex);
    m_reverseOrders[n] = record;
    m_reverseVolumes[n] = record.quantity;
    m_reverseSessions[n] = m_session;
    m_unfilledReverses.insert(n);
  }
  CThostFtdcInputOrderField order = OrderOf(record);
  order.Direction = record.side == 'B' ? '1' : '0';
  order.CombOffsetFlag[0] = '1';
  const int result = SendOrder(&order, n);
  if (result != 0) {
    port::MutexLock lock(m_mutex);
    m_unfilledReverses.erase(n);
    NotifyIfSettledLocked();
  }
  LOG(INFO) << Ansi(L"跟单反手日志 账号:") << AccountText() << Ansi(L" 交易所:") << MemberText(record.exchange)
            << Ansi(L" 合约:") << MemberText(order.InstrumentID) << Ansi(L" 订单类型:") << record.orderType
            << Ansi(L" 方向:") << record.side << Ansi(L" 价格:") << record.price << Ansi(L" 数量:") << record.quantity
            << " nRequestID:" << n;
  if (result != 0) WarnNotSent(L"跟单反手", result);
}

int CAccountNodify::SendOrder(CThostFtdcInputOrderField *order, int n) {
  SetMember(order->OrderRef, std::to_string(n));
  // Counted before it is sent: its answer may come before the send returns.
  {
    port::MutexLock lock(m_mutex);
    m_unansweredOrders[n] = m_session;
  }
  CThostFtdcTraderApi *api = m_api.load();
  const int result = api != nullptr ? api->ReqOrderInsert(order, n) : -1;
  if (result != 0) {
    port::MutexLock lock(m_mutex);
    m_unansweredOrders.erase(n);
    NotifyIfSettledLocked();
  }
  return result;
}

void CAccountNodify::FollowCancel(const CFollowOrderRecord &record) {
  if (!CheckPlaceable(L"跟单撤单", record, true)) return;
  const int n = g_nFollowRequestId++;
  {
    port::MutexLock lock(m_mutex);
    m_cancelOrders[n] = record;
    m_openCancelQueries.insert(n);
  }
  CThostFtdcQryOrderField query{};
  CThostFtdcTraderApi *api = m_api.load();
  const int result = api != nullptr ? api->ReqQryOrder(&query, n) : -1;
  if (result != 0) {
    port::MutexLock lock(m_mutex);
    m_openCancelQueries.erase(n);
    NotifyIfSettledLocked();
  }
  LOG(INFO) << Ansi(L"跟单撤单查询日志 RequestID[") << n << Ansi(L"] 账号:") << AccountText() << Ansi(L" 交易所:")
            << MemberText(record.exchange) << Ansi(L" 合约:") << FollowInstrumentOf(record) << Ansi(L" 订单类型:")
            << record.orderType << Ansi(L" 方向:") << record.side << Ansi(L" 开平:") << record.positionEffect
            << Ansi(L" 价格:") << record.price << Ansi(L" 数量:") << record.quantity;
  if (result != 0) WarnNotSent(L"跟单撤单查询", result);
}

void CAccountNodify::OnFrontConnected() {
  CThostFtdcReqAuthenticateField authenticate{};
  SetMember(authenticate.BrokerID, kBrokerId);
  SetMember(authenticate.AuthCode, GetCtpAuthCode());
  if (CThostFtdcTraderApi *api = m_api.load()) api->ReqAuthenticate(&authenticate, 0);
  SetStatus(L"连接服务器成功");
  LOG(INFO) << AccountText() << Ansi(L":连接服务器成功");
}

void CAccountNodify::OnFrontDisconnected(int nReason) {
  SetStatus(L"连接服务器失败");
  LOG(ERROR) << AccountText() << Ansi(L":连接服务器失败[") << nReason << "]";
}

void CAccountNodify::OnRspAuthenticate(CThostFtdcRspAuthenticateField *, CThostFtdcRspInfoField *pRspInfo, int,
                                       bool) {
  if (Failed(pRspInfo)) {
    SetStatus(L"认证失败", ErrorText(pRspInfo));
    LOG(ERROR) << AccountText() << Ansi(L":认证失败[") << ErrorText(pRspInfo) << "]";
    return;
  }
  CThostFtdcReqUserLoginField login{};
  SetMember(login.BrokerID, kBrokerId);
  SetMember(login.UserID, AccountText());
  SetMember(login.Password, WideToAnsi(m_record.m_password));
  if (CThostFtdcTraderApi *api = m_api.load()) api->ReqUserLogin(&login, 0);
  std::memset(login.Password, 0, sizeof(login.Password));
  SetStatus(L"认证成功");
  LOG(INFO) << AccountText() << Ansi(L":认证成功");
}

void CAccountNodify::OnRspUserLogin(CThostFtdcRspUserLoginField *pRspUserLogin, CThostFtdcRspInfoField *pRspInfo, int,
                                    bool) {
  if (Failed(pRspInfo)) {
    SetStatus(L"登陆失败", ErrorText(pRspInfo));
    LOG(ERROR) << AccountText() << Ansi(L":登陆失败[") << ErrorText(pRspInfo) << "]";
    return;
  }
  {
    port::MutexLock lock(m_mutex);
    m_session.frontId = pRspUserLogin != nullptr ? pRspUserLogin->FrontID : 0;
    m_session.sessionId = pRspUserLogin != nullptr ? pRspUserLogin->SessionID : 0;
  }
  m_instruments.clear();
  m_products.clear();
  // Set before the status is fired, so that a window handling the new
  // status already finds the account logged in.
  m_loggedIn = true;
  SetStatus(L"登陆成功");
  if (CThostFtdcTraderApi *api = m_api.load()) {
    api->SubscribePrivateTopic(THOST_TERT_RESUME);
    CThostFtdcQryExchangeField exchanges{};
    api->ReqQryExchange(&exchanges, 0);
    CThostFtdcQryProductField products{};
    api->ReqQryProduct(&products, 0);
  }
  LOG(INFO) << AccountText() << Ansi(L":登陆成功");
}

void CAccountNodify::OnRspQryExchange(CThostFtdcExchangeField *pExchange, CThostFtdcRspInfoField *pRspInfo, int,
                                      bool) {
  if (Failed(pRspInfo)) {
    LOG(ERROR) << AccountText() << Ansi(L"查询交易所失败:") << ErrorText(pRspInfo);
    return;
  }
  CThostFtdcTraderApi *api = m_api.load();
  if (pExchange == nullptr || api == nullptr) return;
  CThostFtdcQryInstrumentField instruments{};
  SetMember(instruments.ExchangeID, MemberText(pExchange->ExchangeID));
  api->ReqQryInstrument(&instruments, 0);
}

void CAccountNodify::OnRspQryProduct(CThostFtdcProductField *pProduct, CThostFtdcRspInfoField *pRspInfo, int, bool) {
  if (Failed(pRspInfo)) {
    LOG(ERROR) << AccountText() << Ansi(L"查询产品失败:") << ErrorText(pRspInfo);
    return;
  }
  if (pProduct != nullptr) m_products.push_back(*pProduct);
}

void CAccountNodify::OnRspQryInstrument(CThostFtdcInstrumentField *pInstrument, CThostFtdcRspInfoField *pRspInfo,
                                        int, bool) {
  if (Failed(pRspInfo)) {
    LOG(ERROR) << AccountText() << Ansi(L"查询合约失败:") << ErrorText(pRspInfo);
    return;
  }
  if (pInstrument != nullptr) m_instruments.push_back(*pInstrument);
}

void CAccountNodify::OnRspQryInvestorPosition(CThostFtdcInvestorPositionField *pInvestorPosition,
                                              CThostFtdcRspInfoField *pRspInfo, int, bool bIsLast) {
  if (QueryFailed(pRspInfo)) {
    LOG(ERROR) << Ansi(L"查询持仓失败 errorid:") << pRspInfo->ErrorID << " error:" << ErrorText(pRspInfo);
  } else if (pInvestorPosition != nullptr && !Failed(pRspInfo)) {
    m_positionRows.push_back(MakePositionRow(
        *pInvestorPosition, FindProductOf(pInvestorPosition->InstrumentID, m_instruments, m_products)));
  }
  FireRowsAtLast<EventPosition>(bIsLast, &m_positionRows);
}

void CAccountNodify::OnRspQryOrder(CThostFtdcOrderField *pOrder, CThostFtdcRspInfoField *pRspInfo, int nRequestID,
                                   bool bIsLast) {
  if (QueryFailed(pRspInfo)) {
    LOG(ERROR) << Ansi(L"查询委托失败 errorid:") << pRspInfo->ErrorID << " error:" << ErrorText(pRspInfo);
  } else if (pOrder != nullptr && !Failed(pRspInfo)) {
    // A follow cancel waits for this answer: the first order that matches,
    // can still be cancelled and is no earlier cancel's choice is the one.
    bool matched = false;
    CFollowOrderRecord record;
    {
      port::MutexLock lock(m_mutex);
      const std::string orderSysId = MemberText(pOrder->OrderSysID);
      auto waiting = m_cancelOrders.find(nRequestID);
      if (!IsWorking(*pOrder)) {
        ForgetChoicesLocked(orderSysId);
      } else if (waiting != m_cancelOrders.end() && MatchesCancel(waiting->second, *pOrder) &&
                 !IsChosenLocked(orderSysId)) {
        record = waiting->second;
        m_cancelOrders.erase(waiting);
        m_cancelChoices[nRequestID].orderSysId = orderSysId;
        matched = true;
      }
    }
    if (matched) CancelMatchedOrder(nRequestID, record, *pOrder);
    m_orderRows.push_back(MakeOrderRow(*pOrder, FindProductOf(pOrder->InstrumentID, m_instruments, m_products)));
  }
  if (bIsLast) {
    // A follow cancel's query is answered: its cancel, when one was found,
    // has been sent and is counted until answered.
    port::MutexLock lock(m_mutex);
    auto unmatched = m_cancelOrders.find(nRequestID);
    if (unmatched != m_cancelOrders.end()) {
      const CFollowOrderRecord &r = unmatched->second;
      LOG(WARNING) << Ansi(L"跟单撤单未找到可撤委托 账号:") << AccountText() << Ansi(L" RequestID[") << nRequestID
                   << Ansi(L"] 交易所:") << MemberText(r.exchange) << Ansi(L" 合约:") << FollowInstrumentOf(r)
                   << Ansi(L" 订单类型:") << r.orderType << Ansi(L" 方向:") << r.side << Ansi(L" 开平:")
                   << r.positionEffect << Ansi(L" 价格:") << r.price << Ansi(L" 数量:") << r.quantity;
    }
    m_openCancelQueries.erase(nRequestID);
    NotifyIfSettledLocked();
  }
  FireRowsAtLast<EventOrder>(bIsLast, &m_orderRows);
}

void CAccountNodify::CancelMatchedOrder(int requestId, const CFollowOrderRecord &record,
                                        const CThostFtdcOrderField &order) {
  CThostFtdcInputOrderActionField action{};
  SetMember(action.OrderSysID, MemberText(order.OrderSysID));
  action.ActionFlag = '0';
  CThostFtdcTraderApi *api = m_api.load();
  // Chosen, and counted until answered, since the query's answer.
  const int result = api != nullptr ? api->ReqOrderAction(&action, requestId) : -1;
  if (result != 0) {
    port::MutexLock lock(m_mutex);
    m_cancelChoices.erase(requestId);
    NotifyIfSettledLocked();
  }
  LOG(INFO) << Ansi(L"跟单撤单日志 RequestID[") << requestId << Ansi(L"] 账号:") << AccountText()
            << Ansi(L" 订单编号:") << PeerText(order.OrderSysID) << Ansi(L" 合约:") << FollowInstrumentOf(record)
            << Ansi(L" 订单类型:") << static_cast<int>(PriceTypeOf(record.orderType)) << Ansi(L" 方向:")
            << static_cast<int>(DirectionOf(record.side)) << Ansi(L" 开平:")
            << static_cast<int>(OffsetOf(record.positionEffect)) << Ansi(L" 价格:") << order.LimitPrice
            << Ansi(L" 数量:") << order.VolumeTotalOriginal;
  if (result != 0) WarnNotSent(L"跟单撤单", result);
}

void CAccountNodify::OnRspQryTrade(CThostFtdcTradeField *pTrade, CThostFtdcRspInfoField *pRspInfo, int,
                                   bool bIsLast) {
  if (QueryFailed(pRspInfo)) {
    LOG(ERROR) << Ansi(L"查询成交失败 errorid:") << pRspInfo->ErrorID << " error:" << ErrorText(pRspInfo);
  } else if (pTrade != nullptr && !Failed(pRspInfo)) {
    m_tradeRows.push_back(MakeTradeRow(*pTrade, FindProductOf(pTrade->InstrumentID, m_instruments, m_products)));
  }
  FireRowsAtLast<EventTrade>(bIsLast, &m_tradeRows);
}

void CAccountNodify::OnRspOrderInsert(CThostFtdcInputOrderField *pInputOrder, CThostFtdcRspInfoField *pRspInfo,
                                      int nRequestID, bool) {
  {
    port::MutexLock lock(m_mutex);
    m_unansweredOrders.erase(nRequestID);
    // A refused close never fills: its reverse ends here.
    if (Failed(pRspInfo)) m_unfilledReverses.erase(nRequestID);
    NotifyIfSettledLocked();
  }
  if (Failed(pRspInfo)) {
    LOG(ERROR) << Ansi(L"报单录入失败[nRequestID:") << nRequestID << Ansi(L"] 账号:") << AccountText()
               << " errorid:" << pRspInfo->ErrorID
               << " error:" << ErrorText(pRspInfo);
    return;
  }
  if (pInputOrder == nullptr) return;
  LOG(INFO) << Ansi(L"报单录入成功[nRequestID:") << nRequestID << "][OrderRef:" << PeerText(pInputOrder->OrderRef)
            << Ansi(L"]合约:") << PeerText(pInputOrder->InstrumentID);
}

void CAccountNodify::OnRspOrderAction(CThostFtdcInputOrderActionField *pInputOrderAction,
                                      CThostFtdcRspInfoField *pRspInfo, int nRequestID, bool) {
  {
    port::MutexLock lock(m_mutex);
    auto choice = m_cancelChoices.find(nRequestID);
    if (choice != m_cancelChoices.end()) {
      // A refused cancel leaves its order free for a later cancel.
      if (Failed(pRspInfo)) m_cancelChoices.erase(choice);
      else choice->second.answered = true;
    }
    NotifyIfSettledLocked();
  }
  if (Failed(pRspInfo)) {
    LOG(ERROR) << Ansi(L"报单操作失败 nRequestID[") << nRequestID << Ansi(L"] 账号:") << AccountText()
               << " errorid:" << pRspInfo->ErrorID
               << " error:" << ErrorText(pRspInfo);
    return;
  }
  if (pInputOrderAction == nullptr) return;
  LOG(INFO) << Ansi(L"报单操作成功 nRequestID[") << nRequestID << Ansi(L"] 报单编号:")
            << PeerText(pInputOrderAction->OrderSysID);
}

void CAccountNodify::OnRtnOrder(CThostFtdcOrderField *pOrder) {
  if (pOrder == nullptr) return;
  LOG(INFO) << Ansi(L"报单通知*********************************");
  LOG(INFO) << Ansi(L"报单编号:") << PeerText(pOrder->OrderSysID);
  LOG(INFO) << Ansi(L"合约代码:") << PeerText(pOrder->InstrumentID);
  LOG(INFO) << Ansi(L"买卖方向:") << PeerText(pOrder->Direction);
  LOG(INFO) << Ansi(L"组合开平标志:") << PeerText(pOrder->CombOffsetFlag);
  LOG(INFO) << Ansi(L"价格:") << pOrder->LimitPrice;
  LOG(INFO) << Ansi(L"数量:") << pOrder->VolumeTotalOriginal;
  LOG(INFO) << Ansi(L"报单状态:") << PeerText(pOrder->OrderStatus);
  LOG(INFO) << Ansi(L"报单引用:") << PeerText(pOrder->OrderRef);
  LOG(INFO) << Ansi(L"报单通知end******************************");
  const int k = RequestNumberOf(*pOrder);
  {
    // The first push of a follow order answers it, from the session it went
    // out on; a finished order's cancels are answered.
    port::MutexLock lock(m_mutex);
    auto unanswered = m_unansweredOrders.find(k);
    if (unanswered != m_unansweredOrders.end() && pOrder->FrontID == unanswered->second.frontId &&
        pOrder->SessionID == unanswered->second.sessionId) {
      m_unansweredOrders.erase(unanswered);
    }
    if (!IsWorking(*pOrder)) ForgetChoicesLocked(MemberText(pOrder->OrderSysID));
    NotifyIfSettledLocked();
  }
  if (pOrder->OrderStatus == '5') {
    // A close of ours that was cancelled never fills: its reverse ends here.
    port::MutexLock lock(m_mutex);
    if (IsOwnCloseLocked(k, *pOrder)) m_unfilledReverses.erase(k);
    NotifyIfSettledLocked();
    return;
  }
  if (pOrder->OrderStatus != '0') return;

  // The closing leg of a follow reverse is filled in full: open the other
  // side. Once only: the entries go, so a resumed push of the same fill
  // finds none.
  CFollowOrderRecord opening;
  {
    port::MutexLock lock(m_mutex);
    if (!IsOwnCloseLocked(k, *pOrder)) return;  // not a close this connection placed
    auto placedBy = m_reverseSessions.find(k);
    auto volume = m_reverseVolumes.find(k);
    if (volume == m_reverseVolumes.end()) return;
    volume->second -= pOrder->VolumeTotalOriginal;
    if (volume->second != 0) return;
    m_reverseVolumes.erase(volume);
    m_reverseSessions.erase(placedBy);
    auto reverse = m_reverseOrders.find(k);
    if (reverse == m_reverseOrders.end()) return;
    opening = reverse->second;
    m_reverseOrders.erase(reverse);
  }
  opening.side = opening.side == 'B' ? 'S' : 'B';
  opening.positionEffect = 'O';
  FollowOrder(opening);
  // Settled only now that the opening is counted as an order sent.
  port::MutexLock lock(m_mutex);
  m_unfilledReverses.erase(k);
  NotifyIfSettledLocked();
}

bool CAccountNodify::IsChosenLocked(const std::string &orderSysId) const {
  for (const auto &[n, choice] : m_cancelChoices) {
    if (choice.orderSysId == orderSysId) return true;
  }
  return false;
}

void CAccountNodify::ForgetChoicesLocked(const std::string &orderSysId) {
  for (auto choice = m_cancelChoices.begin(); choice != m_cancelChoices.end();) {
    choice = choice->second.orderSysId == orderSysId ? m_cancelChoices.erase(choice) : std::next(choice);
  }
}

bool CAccountNodify::IsOwnCloseLocked(int k, const CThostFtdcOrderField &order) const {
  auto placedBy = m_reverseSessions.find(k);
  return placedBy != m_reverseSessions.end() && order.FrontID == placedBy->second.frontId &&
         order.SessionID == placedBy->second.sessionId;
}

void CAccountNodify::SetStatus(const wchar_t *status, const std::string &error) {
  {
    port::MutexLock lock(m_mutex);
    m_status = status;
  }
  SOUI::SStringW line = SOUI::SStringW(m_record.m_account.c_str()) + L" " + status;
  if (!error.empty()) line += SOUI::SStringW(L":") + AnsiToWide(error).c_str();
  FollowerLog().AddLog(line);
  auto *e = new EventAccountST(nullptr);
  e->m_state = status;
  Fire(e);
}

bool CAccountNodify::WaitFollowWorkSettled(std::chrono::steady_clock::time_point deadline) {
  port::MutexLock lock(m_mutex);
  while (!FollowWorkSettledLocked()) {
    if (!m_settled.WaitUntil(m_mutex, deadline)) return FollowWorkSettledLocked();
  }
  return true;
}

void CAccountNodify::LogUnsettledFollowWork() const {
  port::MutexLock lock(m_mutex);
  for (int n : m_openCancelQueries)
    LOG(WARNING) << Ansi(L"跟单撤单未完成 账号:") << AccountText() << Ansi(L" RequestID[") << n << Ansi(L"] 委托查询未回报");
  for (int n : m_unfilledReverses)
    LOG(WARNING) << Ansi(L"跟单反手未完成 账号:") << AccountText() << " nRequestID:" << n << Ansi(L" 平仓单未成交,未开新仓");
  if (!m_unansweredOrders.empty())
    LOG(WARNING) << Ansi(L"跟单报单未回报 账号:") << AccountText() << Ansi(L" 笔数:") << m_unansweredOrders.size();
  if (const int cancels = UnansweredCancelsLocked())
    LOG(WARNING) << Ansi(L"跟单撤单未回报 账号:") << AccountText() << Ansi(L" 笔数:") << cancels;
}

int CAccountNodify::UnansweredCancelsLocked() const {
  int unanswered = 0;
  for (const auto &[n, choice] : m_cancelChoices) unanswered += !choice.answered;
  return unanswered;
}

bool CAccountNodify::FollowWorkSettledLocked() const {
  return m_unansweredOrders.empty() && UnansweredCancelsLocked() == 0 && m_openCancelQueries.empty() &&
         m_unfilledReverses.empty();
}

void CAccountNodify::NotifyIfSettledLocked() {
  if (FollowWorkSettledLocked()) m_settled.NotifyAll();
}

std::string CAccountNodify::AccountText() const { return WideToAnsi(m_record.m_account); }

bool CAccountNodify::CheckPlaceable(const wchar_t *action, const CFollowOrderRecord &record, bool withEffect) const {
  auto refuse = [&](const wchar_t *field, auto value) {
    LOG(WARNING) << WideToAnsi(action) << Ansi(L"未发送 账号:") << AccountText() << Ansi(L" 无效的") << Ansi(field)
                 << ":" << value;
    return false;
  };
  if (PriceTypeOf(record.orderType) == 0) return refuse(L"订单类型", record.orderType);
  if (DirectionOf(record.side) == 0) return refuse(L"方向", record.side);
  if (withEffect && OffsetOf(record.positionEffect) == 0) return refuse(L"开平", record.positionEffect);
  if (record.quantity < 1) return refuse(L"数量", record.quantity);
  if (!std::isfinite(record.price)) return refuse(L"价格", record.price);
  return true;
}

void CAccountNodify::WarnNotSent(const wchar_t *action, int result) const {
  LOG(WARNING) << WideToAnsi(action) << Ansi(L"未发送 账号:") << AccountText() << Ansi(L" 交易服务器未连接[")
               << result << "]";
}
