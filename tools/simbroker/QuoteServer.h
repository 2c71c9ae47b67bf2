// The quote server: the framed quote link Norvik's quote session speaks
// through QXTradeApi's quote client. A client authenticates with the quote
// token (type 10, {"token"}; reply 11 {"Code", "Msg"}), subscribes quotes
// (27/29) and tick details (23/25) by contract text and K-lines (31/33) by
// {"Key", "kline"}, and from then on gets, about twice a second, a quote
// snapshot (16), the current bar of every subscribed period (17) and the
// last fill (22) of its contracts, each a gzip member holding one protobuf
// message of package quote. Subscriptions are answered with a text of type
// 28 (quotes, details) or 32 (K-lines); a request before the authentication
// or of an unknown type gets a text of type 201; a closing server says so
// with type 100. Texts are UTF-8.
#pragma once

#include <ctime>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "FrameServer.h"
#include "Market.h"
#include "SimClock.h"
#include "evpp/invoke_timer.h"

namespace simbroker {

class QuoteServer final : public FrameServer {
 public:
  // Called on the server's thread once the prices of a second have been
  // pushed, with that second.
  using QuotedListener = std::function<void(time_t second)>;
  // The market and the clock must outlive the server.
  QuoteServer(int port, const Market &market, const SimClock &clock, std::string token, QuotedListener quoted);
  ~QuoteServer() override;

 private:
  struct Client {
    bool authenticated = false;
    std::set<const Contract *> quotes;
    std::set<const Contract *> details;
    std::set<std::pair<const Contract *, int>> klines;  // contract, period code
  };

  void OnFrame(size_t connection, const peers::RecordedFrame &frame) override;
  void OnGone(size_t connection) override;
  void Authenticate(size_t connection, Client &client, const std::string &body);
  void SubscribeContract(size_t connection, std::set<const Contract *> &set, const std::string &body, bool add);
  void SubscribeKline(size_t connection, Client &client, const std::string &body, bool add);
  // Pushes what changed since the last tick to every authenticated client.
  void Tick();

  const Market &m_market;
  const SimClock &m_clock;
  const std::string m_token;
  const QuotedListener m_quoted;
  evpp::InvokeTimerPtr m_timer;
  // Server thread only:
  std::map<size_t, Client> m_clients;
  time_t m_lastTick = 0;
};

}  // namespace simbroker
