/*
 * Counts subscribers per contract in three maps and sends the server a message just when a count
 * leaves or reaches zero. A subscribe or unsubscribe call changes its map under m_mutex, then goes
 * through SendCounted and Send with the lock released. In the other direction OnRecv picks a
 * handler by frame type, and the push handlers decode the body with the QuotePush functions and
 * pass an event to FireAsync. The two directions meet in the maps: OnAuthReply reads them to
 * rebuild the server's subscriptions. CreateApi has to run before Connect, which uses the client
 * it made.
 */
#include "Common/QuoteTCPApi.h"

#include <glog/logging.h>
#include <soui/SNotifyCenter.h>
#include <soui/STrace.h>
#include <win32/codepage_string.h>
#include <windows.h>

#include <nlohmann/json.hpp>

#include "Common/AppEvents.h"
#include "Common/QuotePush.h"
#include "Utils/Encoding.h"
#include "Utils/PeerLogText.h"

namespace {

// Message types the session receives.
enum {
  kAuthReply = 11,
  kQuotePush = 16,
  kKlinePush = 17,
  kDetailPush = 22,
  kQuoteFeedback = 28,
  kKlineFeedback = 32,
  kServerClosing = 100,
  kServerError = 201,
};

// Log lines are narrow text in the system code page.
std::string LogText(const wchar_t *prefix) { return WideToAnsi(prefix); }
std::string LogText(const wchar_t *prefix, const char *utf8, int len) {
  // The view is bounded by len, so the body needs no terminating zero.
  return WideToAnsi(prefix) + PeerLogText(std::string_view(utf8, static_cast<size_t>(len)));
}

// Hands a filled event to the UI thread and drops the firer's reference.
void FireAsync(SOUI::EventArgs *e) {
  SOUI::SNotifyCenter::getSingleton().FireEventAsync(e);
  // The event must not be touched after this call, since the UI thread may already have handled
  // and freed it.
  e->Release();
}

// One more subscriber of `key`; true for the first.
template <class Key>
bool AddSubscriber(std::map<Key, int> &counts, const Key &key) {
  // operator[] starts a new key at 0, so the first call gives 1 and true; a second gives 2 and
  // false.
  return ++counts[key] == 1;
}

// One subscriber less of `key`; true when the last one left (the key is gone
// then). A key without subscribers stays absent and gives false.
template <class Key>
bool RemoveSubscriber(std::map<Key, int> &counts, const Key &key) {
  auto it = counts.find(key);
  // The find test comes first, so an absent key is never decremented. A count of 2 drops to 1 and
  // returns here; a count of 1 drops to 0 and goes on to the erase, so stored counts stay at 1 or
  // more.
  if (it == counts.end() || --it->second > 0) return false;
  counts.erase(it);
  return true;
}

}  // namespace

SOUI::SStringW QuoteContractText(const CContractInfo &info) {
  SOUI::SStringW text;
  // The order of the four parts is the one ToKlinePush expects when it splits a pushed key.
  text.Format(L"%s,%c,%s,%s", info.m_commodity.m_exchange.m_exchangeNo.c_str(),
              static_cast<wchar_t>(info.m_commodity.m_commodityType), info.m_commodity.m_commodityNo.c_str(),
              info.m_contractNo.c_str());
  return text;
}

std::string KlineSubscriptionBody(const CContractInfo &info, int period) {
  nlohmann::json body;
  // The key has to be UTF-8: dump throws on text that is not. The library sorts object keys by
  // byte value, so "Key" comes out before "kline".
  body["Key"] = WideToUtf8(QuoteContractText(info).str());
  body["kline"] = period;
  return body.dump(0);
}

CQuoteTCPApi::~CQuoteTCPApi() {
  if (m_api != nullptr) {
    // Release runs before m_mutex is taken. A worker inside OnAuthReply may be waiting for that
    // mutex, and waiting for the worker while holding it would never end.
    m_api->Release();  // waits for the worker: no callback comes after this
    m_api = nullptr;
  }
  port::MutexLock lock(m_mutex);
  m_quoteSubscriptions.clear();
  m_klineSubscriptions.clear();
  m_detailSubscriptions.clear();
}

void CQuoteTCPApi::CreateApi() {
  m_api = QX::CQXQuoteApi::CreateQuoteApi();
  // Registered before Connect starts the client, so its first callback already finds this session.
  m_api->RegisterSpi(this);
}

void CQuoteTCPApi::Connect(const SOUI::SStringW &address) {
  // The address has to be registered before Init, which starts the connecting.
  m_api->RegisterFront(WideToMultiByte(CP_THREAD_ACP, address.c_str()).c_str());
  m_api->Init();
  SOUI::STraceW(L"api version:%s", AnsiToWide(QX::CQXQuoteApi::GetApiVersion()).c_str());
}

void CQuoteTCPApi::Send(const Message &message) {
  // Without a client the message is dropped although the maps have already changed; they, not the
  // messages sent, are the record of what is wanted.
  if (m_api != nullptr) m_api->SendRequest(message.type, message.body.data(), static_cast<int>(message.body.size()), 0);
}

// ---- Subscriptions (UI thread) ----

void CQuoteTCPApi::CountContract(ContractCounts CQuoteTCPApi::*counts, const CContractInfo &info, bool subscribe,
                                 int type, const wchar_t *traceLabel) {
  size_t total = 0;
  {
    port::MutexLock lock(m_mutex);
    // Callers name the map by member pointer, which reads nothing; it is resolved here, under the
    // lock.
    ContractCounts &contracts = this->*counts;
    // With two views on one contract, the counts 0 to 1 and 1 to 0 go on to send, while 1 to 2 and
    // 2 to 1 return here.
    if (!(subscribe ? AddSubscriber(contracts, info) : RemoveSubscriber(contracts, info))) return;
    total = contracts.size();
  }
  // The body is built from the argument, not from the map, so it needs no lock.
  SendCounted({type, WideToAnsi(QuoteContractText(info).str())}, traceLabel, info, total);
}

void CQuoteTCPApi::SendCounted(const Message &message, const wchar_t *traceLabel, const CContractInfo &info,
                               size_t total) {
  Send(message);
  SOUI::STraceW(L"%s:%s 总订阅个数:%d", traceLabel, QuoteContractText(info).c_str(), static_cast<int>(total));
}

void CQuoteTCPApi::SubscribeQuote(CContractInfo info) {
  CountContract(&CQuoteTCPApi::m_quoteSubscriptions, info, true, kQuoteSubscribe, L"发送订阅信息");
}

void CQuoteTCPApi::UnsubscribeQuote(CContractInfo info) {
  CountContract(&CQuoteTCPApi::m_quoteSubscriptions, info, false, kQuoteUnsubscribe, L"取消订阅信息");
}

void CQuoteTCPApi::SubscribeDetail(CContractInfo info) {
  CountContract(&CQuoteTCPApi::m_detailSubscriptions, info, true, kQuoteSubscribeDetail, L"发送订阅成交明细信息");
}

void CQuoteTCPApi::UnsubscribeDetail(CContractInfo info) {
  CountContract(&CQuoteTCPApi::m_detailSubscriptions, info, false, kQuoteUnsubscribeDetail, L"取消订阅成交明细信息");
}

// The total traced for K-lines counts contracts, not periods.
void CQuoteTCPApi::SubscribeKline(CContractInfo info, int period) {
  size_t total = 0;
  {
    port::MutexLock lock(m_mutex);
    // Indexing may create an empty period map, but AddSubscriber fills it at once, so none is left
    // behind. One contract with periods 1 and 5 sends two subscriptions and gives a total of 1.
    if (!AddSubscriber(m_klineSubscriptions[info], period)) return;
    total = m_klineSubscriptions.size();
  }
  SendCounted({kQuoteSubscribeKline, KlineSubscriptionBody(info, period)}, L"发送K线订阅信息", info, total);
}

void CQuoteTCPApi::UnsubscribeKline(CContractInfo info, int period) {
  size_t total = 0;
  {
    port::MutexLock lock(m_mutex);
    // find, not indexing: an unknown contract must not gain an empty entry.
    auto contract = m_klineSubscriptions.find(info);
    if (contract == m_klineSubscriptions.end() || !RemoveSubscriber(contract->second, period)) return;
    // Dropping a contract with its last period keeps the map's size equal to the number of
    // contracts in use.
    if (contract->second.empty()) m_klineSubscriptions.erase(contract);
    total = m_klineSubscriptions.size();
  }
  SendCounted({kQuoteUnsubscribeKline, KlineSubscriptionBody(info, period)}, L"取消K线订阅信息", info, total);
}

// ---- The client's callbacks (worker thread) ----

void CQuoteTCPApi::OnFrontConnected() { FireAsync(new EventQuoteFrontConnected(nullptr)); }

// The maps stay: the next accepted authentication restores every subscription.
void CQuoteTCPApi::OnFrontDisconnected() { FireAsync(new EventQuotFrontDisconnected(nullptr)); }

void CQuoteTCPApi::OnPing(int ms) {
  auto *e = new EventQuoteDelay(nullptr);
  // m_api is read without a lock: CreateApi sets it before the client starts, and the destructor
  // clears it after Release has waited for this thread.
  e->m_text.Format(L"%s:PING %dms", AnsiToWide(m_api->GetServerAddress()).c_str(), ms);
  FireAsync(e);
}

int CQuoteTCPApi::OnRecv(int type, int /*code*/, const char *data, int len, int /*requestId*/) {
  switch (type) {
    case kAuthReply:
      OnAuthReply(data, len);
      break;
    case kQuotePush:
      OnQuotePush(data, len);
      break;
    case kKlinePush:
      OnKlinePush(data, len);
      break;
    case kDetailPush:
      OnDetailPush(data, len);
      break;
    case kQuoteFeedback:
      LOG(INFO) << LogText(L"行情订阅反馈:", data, len);
      break;
    case kKlineFeedback:
      LOG(INFO) << LogText(L"k线订阅反馈:", data, len);
      break;
    case kServerClosing:
      // The notice is just logged; the application learns of the lost link from
      // OnFrontDisconnected.
      LOG(ERROR) << LogText(L"行情主动断开连接:", data, len);
      break;
    case kServerError:
      LOG(ERROR) << LogText(L"行情错误推送:", data, len);
      break;
    default:  // the heartbeat reply 13 among others
      break;
  }
  // The result is 0 even for a refused push, so the client is not told about bodies that fail to
  // decode.
  return 0;
}

// An accepted authentication ({"Code": 0}) brings every subscription to the
// server again: quotes, then K-lines (contracts in map order, periods
// ascending), then tick details.
void CQuoteTCPApi::OnAuthReply(const char *data, int len) {
  // With exceptions turned off, malformed or empty text gives a discarded value, which the object
  // test below rejects; nothing is thrown into the client's thread.
  nlohmann::json reply = nlohmann::json::parse(data, data + len, nullptr, false);
  if (!reply.is_object()) return;
  auto code = reply.find("Code");
  // The type is tested before the value is read, as get would throw on a string. {"Code": "0"} is
  // therefore not accepted, nor is 0.0.
  if (code == reply.end() || !code->is_number_integer() || code->get<int64_t>() != 0) return;

  std::vector<Message> messages;
  {
    port::MutexLock lock(m_mutex);
    // The count plays no part here: a contract with three subscribers is sent once, just as it was
    // at first.
    for (const auto &[info, count] : m_quoteSubscriptions) {
      messages.push_back({kQuoteSubscribe, WideToAnsi(QuoteContractText(info).str())});
    }
    for (const auto &[info, periods] : m_klineSubscriptions) {
      for (const auto &[period, count] : periods) {
        messages.push_back({kQuoteSubscribeKline, KlineSubscriptionBody(info, period)});
      }
    }
    for (const auto &[info, count] : m_detailSubscriptions) {
      messages.push_back({kQuoteSubscribeDetail, WideToAnsi(QuoteContractText(info).str())});
    }
  }
  for (const Message &message : messages) Send(message);
}

// Each push is decoded straight into the event that will carry it, so the
// UI thread gets the only copy.
void CQuoteTCPApi::OnQuotePush(const char *data, int len) {
  auto *e = new EventQuote(nullptr);
  if (!DecodeQuotePush(data, len, e->m_quote)) {
    // The event was not fired, so this drops its one reference and frees it.
    e->Release();
    return;
  }
  FireAsync(e);
}

void CQuoteTCPApi::OnKlinePush(const char *data, int len) {
  // The event carries a KlinePush rather than the protobuf message, so a local message is enough
  // and a refused push creates no event.
  quote::StkKline message;
  if (!DecodeKlinePush(data, len, message)) return;
  auto *e = new EventQuoteKline(nullptr);
  e->m_kline = ToKlinePush(message);
  FireAsync(e);
  // Logs from the local message, because the event has been given away by now.
  LOG(INFO) << LogText(L"k线推送:") << message.DebugString();
}

void CQuoteTCPApi::OnDetailPush(const char *data, int len) {
  auto *e = new EventQuoteDetail(nullptr);
  // Partial fields may remain in m_detail after a failure, so the event must not be fired then.
  if (!DecodeDetailPush(data, len, e->m_detail)) {
    e->Release();
    return;
  }
  FireAsync(e);
}
