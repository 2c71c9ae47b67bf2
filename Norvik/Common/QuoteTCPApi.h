// CQuoteTCPApi: the program's one quote session over QXTradeApi's quote
// client. It keeps reference-counted subscriptions (quotes, K-lines per
// period, tick details) per contract, sends a subscription for a contract's
// first subscriber and withdraws it after its last, sends them all again
// after every accepted authentication, and turns the server's pushes into
// application events fired through the notify centre (so their handlers run
// on the UI thread).
//
// Threads:
// - Construction, CreateApi, Connect, the subscribe and unsubscribe calls and
//   destruction: UI thread. Views reach them through CQuoteNotify.
// - The CQXQuoteSpi operations: the quote client's worker thread; they fire
//   events and re-subscribe from there.
// - One mutex guards the three subscription maps. Messages are composed under
//   it and sent after it is released, since the client's worker holds its
//   connection's lock while it calls OnRecv, which takes this mutex.
//
// Ownership: the client is created by CreateApi and released (not freed: the
// library keeps it) by the destructor, which waits for its worker, so no
// callback reaches a destroyed session. The notify centre must exist while
// the client runs.
#pragma once

#include <soui/SSingleton.h>
#include <soui/SString.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <port/mutex.h>

#include "QXQuoteApi.h"
#include "Utils/MarketInfo.h"

class CQuoteTCPApi : public SOUI::SSingleton<CQuoteTCPApi>, public QX::CQXQuoteSpi {
 public:
  CQuoteTCPApi() = default;
  ~CQuoteTCPApi() override;

  // Creates the quote client and registers this session as its callback.
  void CreateApi();
  // "tcp://host:port" of the chosen quote server; starts the client, which
  // connects (and reconnects) by itself. Success shows as
  // EventQuoteFrontConnected.
  void Connect(const SOUI::SStringW &address);

  // Count one more / one less subscriber of the contract (K-lines: of the
  // contract and period). The first subscriber sends the subscription, the
  // last one leaving sends its withdrawal; an unsubscribe without a count
  // does nothing. While the link is down the message is lost and the maps are
  // brought to the server at the next accepted authentication.
  void SubscribeQuote(CContractInfo info);
  void UnsubscribeQuote(CContractInfo info);
  void SubscribeKline(CContractInfo info, int period);
  void UnsubscribeKline(CContractInfo info, int period);
  void SubscribeDetail(CContractInfo info);
  void UnsubscribeDetail(CContractInfo info);

  // CQXQuoteSpi, on the client's worker thread.
  void OnFrontConnected() override;
  void OnFrontDisconnected() override;
  int OnRecv(int type, int code, const char *data, int len, int requestId) override;
  void OnPing(int ms) override;

 private:
  struct Message {
    int type;
    std::string body;
  };

  using ContractCounts = std::map<CContractInfo, int>;

  void Send(const Message &message);
  // Counts a subscriber of `info` in or out of one of the per-contract maps;
  // the first one in or the last one out sends `type` with the contract text.
  void CountContract(ContractCounts CQuoteTCPApi::*counts, const CContractInfo &info, bool subscribe, int type,
                     const wchar_t *traceLabel) EXCLUDES(m_mutex);
  // Sends a (un)subscription and traces it with the map's new size.
  void SendCounted(const Message &message, const wchar_t *traceLabel, const CContractInfo &info, size_t total);
  void OnAuthReply(const char *data, int len);
  void OnQuotePush(const char *data, int len);
  void OnKlinePush(const char *data, int len);
  void OnDetailPush(const char *data, int len);

  QX::CQXQuoteApi *m_api = nullptr;

  port::Mutex m_mutex;  // guards the three maps
  ContractCounts m_quoteSubscriptions GUARDED_BY(m_mutex);
  std::map<CContractInfo, std::map<int, int>> m_klineSubscriptions GUARDED_BY(m_mutex);  // contract -> period -> count
  ContractCounts m_detailSubscriptions GUARDED_BY(m_mutex);
};

// Message types of the quote link that the session sends, each with request
// id 0 and a body without a terminating zero:
//
//   27 / 29  subscribe / withdraw quotes        SHFE,F,cu,2101   (system code page)
//   23 / 25  subscribe / withdraw tick details  SHFE,F,cu,2101   (system code page)
//   31 / 33  subscribe / withdraw K-lines       {\n"Key": "SHFE,F,cu,2101",\n"kline": 5\n}
//                                               (the key in UTF-8)
enum QuoteMessageType {
  kQuoteSubscribeDetail = 23,
  kQuoteUnsubscribeDetail = 25,
  kQuoteSubscribe = 27,
  kQuoteUnsubscribe = 29,
  kQuoteSubscribeKline = 31,
  kQuoteUnsubscribeKline = 33,
};

// "exchange,type,commodity,contract" of the contract (wide).
SOUI::SStringW QuoteContractText(const CContractInfo &info);
// The K-line (un)subscription body: {"Key": contract text in UTF-8, "kline":
// period}, four lines as nlohmann json's dump(0) lays them out.
std::string KlineSubscriptionBody(const CContractInfo &info, int period);
