// The simulated broker: every server Norvik talks to, on 127.0.0.1, around
// one simulated market. Construction starts the servers (each on its own
// thread); destruction stops them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "BrokerKeys.h"
#include "BrokerOptions.h"
#include "CtpFront.h"
#include "Market.h"
#include "QuoteServer.h"
#include "SimClock.h"
#include "TradePushServer.h"
#include "TradingBackEnd.h"
#include "peers/http/HttpPeer.h"

namespace simbroker {

class Broker {
 public:
  // Throws std::runtime_error when a port cannot be bound.
  Broker(const BrokerOptions &options, BrokerKeys keys);
  ~Broker();
  Broker(const Broker &) = delete;
  Broker &operator=(const Broker &) = delete;

  const Market &GetMarket() const { return m_market; }
  const BrokerKeys &Keys() const { return m_keys; }
  // The simulated clock's time.
  time_t Now() const { return m_clock.Now(); }
  // Base URLs ("http://127.0.0.1:<port>") of the REST services.
  std::string EnvironmentUrl() const { return m_environment->BaseUrl(); }
  std::string MarketDataUrl() const { return m_marketData->BaseUrl(); }
  // The update check's base address ("https://127.0.0.1:<port>"), and the
  // management service's whole address (the path included), as the program
  // takes them; the file of the authority the update service's certificate
  // comes from, which an installation trusts (its "HttpTrustFile").
  std::string UpdateUrl() const { return m_update->BaseUrl(); }
  const std::string &UpdateAuthorityFile() const { return m_keys.updateAuthorityFile; }
  std::string ManagementUrl() const;
  std::string TradeUrl() const { return m_trade->BaseUrl(); }
  // "tcp://127.0.0.1:<port>" of the framed servers, as the clients take them.
  std::string PushAddress() const { return m_push->Address(); }
  std::string QuoteAddress() const { return m_quote->Address(); }
  // "tcp://127.0.0.1:<port>" of the CTP-protocol front, as ZELTradeApi takes it.
  std::string CtpAddress() const { return m_ctp->Address(); }
  // The code the picture of a live captcha id shows (TradingBackEnd).
  std::string CaptchaCode(const std::string &id) { return m_backEnd.CaptchaCode(id); }
  // One line per server: what it is and where it listens.
  std::vector<std::string> Listening() const;

 private:
  const BrokerKeys m_keys;
  const Market m_market;
  const SimClock m_clock;  // made once the market is, so it starts where it was asked to
  TradingBackEnd m_backEnd;
  std::unique_ptr<peers::HttpPeer> m_trade;
  std::unique_ptr<peers::HttpPeer> m_environment;
  std::unique_ptr<peers::HttpPeer> m_marketData;
  std::unique_ptr<peers::HttpPeer> m_update;
  std::unique_ptr<peers::HttpPeer> m_management;
  std::unique_ptr<TradePushServer> m_push;
  std::unique_ptr<QuoteServer> m_quote;
  std::unique_ptr<CtpFront> m_ctp;
};

}  // namespace simbroker
