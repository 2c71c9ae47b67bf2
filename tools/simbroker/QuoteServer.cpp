/*
 * Pushes quotes, K-line bars and fills to clients that have presented the right token. OnFrame
 * serves pings and authentication from anyone, then requires the client's `authenticated` flag and
 * files subscriptions in that connection's entry of m_clients. A timer runs Tick, which walks
 * those entries whenever the simulated second has changed, builds each message from the Market and
 * at the end tells the m_quoted listener. Pushed data is gzipped protobuf; replies to requests are
 * plain text or JSON.
 */
#include "QuoteServer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <nlohmann/json.hpp>

#include "Common/quote.pb.h"
#include "Replies.h"
#include "Snapshot.h"
#include "peers/Gzip.h"

namespace simbroker {
namespace {

using peers::RecordedFrame;

// Frame types in both directions; the values go over the wire, so both ends must agree on them. A
// client that sends one OnFrame has no case for, a push type included, is answered with kError.
enum QuoteType {
  kAuth = 10,
  kAuthReply = 11,
  kPing = 12,
  kPong = 13,
  kQuotePush = 16,
  kKlinePush = 17,
  kDetailPush = 22,
  kSubscribeDetail = 23,
  kUnsubscribeDetail = 25,
  kSubscribe = 27,
  kFeedback = 28,
  kUnsubscribe = 29,
  kSubscribeKline = 31,
  kKlineFeedback = 32,
  kUnsubscribeKline = 33,
  kClosing = 100,
  kError = 201,
};

// Real time, not simulated. With a clock at ten times real speed, each step covers five simulated
// seconds and only the one it lands on is pushed.
constexpr auto kTickInterval = std::chrono::milliseconds(500);

// Builds the complete quote each time, not the difference from the last one, so a client may start
// with any push. Change, rate and swing all refer to `s.preSettle`.
std::string QuoteSnapshot(const Market &market, const Contract &c, time_t now) {
  const Commodity &m = market.CommodityOf(c);
  const Snapshot s = SnapshotOf(market, c, now);
  const double tick = m.tickSize;
  quote::StkDataRq q;
  quote::ContractInfo *contract = q.mutable_contract();
  contract->mutable_commodity()->set_exchangeno(m.exchangeNo);
  contract->mutable_commodity()->set_commoditytype(std::string(1, m.type));
  contract->mutable_commodity()->set_commodityno(m.no);
  contract->set_contractno1(c.no);
  q.set_currencyno("CNY");
  q.set_tradingstate(market.IsTrading(m, now) ? "3" : "5");
  q.set_datetimestamp(TimeText(now) + ".000");
  q.set_qpreclosingprice(s.preSettle);
  q.set_qpresettleprice(s.preSettle);
  q.set_qprepositionqty(s.preOpenInterest);
  q.set_qpositionqty(s.openInterest);
  q.set_qopeningprice(s.open);
  q.set_qlastprice(s.last);
  q.set_qhighprice(s.high);
  q.set_qlowprice(s.low);
  // These two bounds are not read from the walk but set 30% either side of the centre price and
  // rounded to the tick: a centre of 1003 with tick 5 gives 1305 and 700.
  q.set_qhishighprice(std::round(m.basePrice * 1.3 / tick) * tick);
  q.set_qhislowprice(std::round(m.basePrice * 0.7 / tick) * tick);
  q.set_qlimitupprice(s.limitUp);
  q.set_qlimitdownprice(s.limitDown);
  q.set_qtotalqty(static_cast<double>(s.volume));
  q.set_qtotalturnover(s.turnover);
  q.set_qaverageprice(s.average);
  q.set_qlastqty(s.lastQty);
  // Totals of the levels sent, added from the message's own fields so that they match what the
  // client can sum itself.
  double bids = 0, asks = 0;
  for (int level = 0; level < kBookLevels; ++level) {
    quote::ApplyPrice *bid = q.add_applebuy();
    bid->set_price(s.bids[level].price);
    bid->set_volume(s.bids[level].volume);
    bids += bid->volume();
    quote::ApplyPrice *ask = q.add_applesell();
    ask->set_price(s.asks[level].price);
    ask->set_volume(s.asks[level].volume);
    asks += ask->volume();
  }
  q.set_qtotalbidqty(bids);
  q.set_qtotalaskqty(asks);
  q.set_qchangevalue(s.last - s.preSettle);
  // In percent: 4100 against 4000 is 2.5. Without a positive reference price the rate is 0 instead
  // of a division by zero.
  q.set_qchangerate(s.preSettle > 0 ? (s.last - s.preSettle) / s.preSettle * 100 : 0);
  q.set_qswing(s.preSettle > 0 ? (s.high - s.low) / s.preSettle * 100 : 0);
  return peers::Gzip(q.SerializeAsString());
}

// An empty string means there is nothing to push, either for an unknown code or because no bar has
// begun; Tick skips it.
std::string KlineBar(const Market &market, const Contract &c, int code, time_t now) {
  Period period;
  if (!PeriodOfKType(code, &period)) return std::string();
  const std::vector<Bar> bars = market.Bars(c, period, 0, now, 1);
  if (bars.empty()) return std::string();
  const Bar &bar = bars.back();  // up to the second: its close is the last price
  quote::StkKline k;
  k.set_key(market.KeyOf(c));
  k.set_line(code);
  quote::KlineData *data = k.mutable_data();
  data->set_open(bar.open);
  data->set_high(bar.high);
  data->set_low(bar.low);
  data->set_close(bar.close);
  data->set_volume(static_cast<double>(bar.volume));
  data->set_amount(static_cast<double>(bar.openInterest));
  // A bar of minutes is stamped by its end, so the pushes during one bar carry the same time while
  // its prices and volume move on.
  data->set_uxtime(bar.time);
  return peers::Gzip(k.SerializeAsString());
}

// The second's fills, as one. Its open-interest change decides its nature
// as the tick list names it: 1 turnover (no change), 2 both sides opened, 3
// an open, 4 both sides closed, 5 a close; the direction is 1 a buyer's, 2 a
// seller's fill.
std::string LastFill(const Market &market, const Contract &c, const Snapshot &s, time_t now) {
  const Commodity &m = market.CommodityOf(c);
  const int volume = s.lastQty;
  // A fill of n lots can move the open interest by n at most. std::clamp needs its lower bound not
  // above the upper one, so `volume` must not be negative; Tick calls this only when it is above
  // 0.
  const int change = std::clamp(s.openInterestChange, -volume, volume);
  // With a volume of 4, a change of 0 gives 1, 4 gives 2, 2 gives 3, -4 gives 4 and -1 gives 5.
  const int nature = change == 0 ? 1 : change == volume ? 2 : change > 0 ? 3 : change == -volume ? 4 : 5;
  quote::QuoteFilledData fill;
  fill.set_exchangeno(m.exchangeNo);
  fill.set_commoditytype(std::string(1, m.type));
  fill.set_commodityno(m.no);
  fill.set_contractno(c.no);
  fill.set_lastprice(s.last);
  fill.set_volume(volume);
  fill.set_filledvolume(change);
  fill.set_openinterestdeltaforward(nature);
  // Drawn from the contract and the second, so every client sees the same direction for the same
  // fill.
  fill.set_orderforward(market.Draw(c, 5, now) < 0.5 ? 1 : 2);
  fill.set_updatetime(TimeText(now) + ".000");
  return peers::Gzip(fill.SerializeAsString());
}

}  // namespace

QuoteServer::QuoteServer(int port, const Market &market, const SimClock &clock, std::string token,
                         QuotedListener quoted)
    : FrameServer(peers::Protocol::kQuote, port),
      m_market(market),
      m_clock(clock),
      m_token(std::move(token)),
      m_quoted(std::move(quoted)) {
  Listen();
  // Started last, when the members that Tick uses are set.
  m_timer = Loop()->RunEvery(kTickInterval, [this] { Tick(); });
}

// Clients hear that the server goes, as from a real one at its close.
QuoteServer::~QuoteServer() {
  // The order matters: the timer stops first so that no further pushes are started, and the
  // closing frames go out before Shutdown because they need the connections.
  m_timer->Cancel();
  RunAndWait([this] {
    for (const auto &[connection, client] : m_clients) Send(connection, kClosing, 0, "行情服务关闭");
  });
  Shutdown();
}

void QuoteServer::OnGone(size_t connection) { m_clients.erase(connection); }

void QuoteServer::OnFrame(size_t connection, const RecordedFrame &frame) {
  // Creates the entry at a connection's first frame; OnGone removes it together with its
  // subscriptions.
  Client &client = m_clients[connection];
  if (frame.type == kPing) {
    Send(connection, kPong, 0, frame.body);
    return;
  }
  if (frame.type == kAuth) {
    Authenticate(connection, client, frame.body);
    return;
  }
  // Checked after ping and authentication, which must work before a login. The entry stays, so the
  // client can still authenticate afterwards.
  if (!client.authenticated) {
    Send(connection, kError, 0, "未认证");
    return;
  }
  switch (frame.type) {
    case kSubscribe:
    case kUnsubscribe:
      SubscribeContract(connection, client.quotes, frame.body, frame.type == kSubscribe);
      break;
    case kSubscribeDetail:
    case kUnsubscribeDetail:
      SubscribeContract(connection, client.details, frame.body, frame.type == kSubscribeDetail);
      break;
    case kSubscribeKline:
    case kUnsubscribeKline:
      SubscribeKline(connection, client, frame.body, frame.type == kSubscribeKline);
      break;
    default:
      Send(connection, kError, 0, "未知请求:" + std::to_string(frame.type));
      break;
  }
}

// With exceptions turned off, malformed JSON parses to a value that is no object and simply fails
// the login. A failed attempt also clears an earlier success: the subscriptions remain, but Tick
// skips the client until it authenticates again.
void QuoteServer::Authenticate(size_t connection, Client &client, const std::string &body) {
  const nlohmann::json request = nlohmann::json::parse(body, nullptr, false);
  const auto token = request.is_object() ? request.find("token") : request.end();
  client.authenticated = token != request.end() && token->is_string() && token->get<std::string>() == m_token;
  const nlohmann::json reply = client.authenticated ? nlohmann::json{{"Code", 0}, {"Msg", "认证成功"}}
                                                    : nlohmann::json{{"Code", 1}, {"Msg", "认证失败"}};
  Send(connection, kAuthReply, 0, reply.dump());
}

// The contract text is ASCII ("SHFE,F,cu,2705"), the same in every code page.
void QuoteServer::SubscribeContract(size_t connection, std::set<const Contract *> &set, const std::string &body,
                                    bool add) {
  const Contract *contract = m_market.Find(body);
  if (contract == nullptr) {
    Send(connection, kFeedback, 0, "合约不存在:" + body);
    return;
  }
  if (add) {
    set.insert(contract);
    Send(connection, kFeedback, 0, "订阅成功:" + body);
    // The first quote goes out at once, so the client has prices before the next tick, even if the
    // simulated clock is standing still.
    Send(connection, kQuotePush, 0, QuoteSnapshot(m_market, *contract, m_clock.Now()));
  } else {
    // Erasing a contract that was not subscribed does nothing and is still reported as a success.
    set.erase(contract);
    Send(connection, kFeedback, 0, "取消订阅成功:" + body);
  }
}

void QuoteServer::SubscribeKline(size_t connection, Client &client, const std::string &body, bool add) {
  const nlohmann::json request = nlohmann::json::parse(body, nullptr, false);
  const Contract *contract = nullptr;
  int code = -1;
  if (request.is_object() && request.contains("Key") && request["Key"].is_string() && request.contains("kline") &&
      request["kline"].is_number_integer()) {
    contract = m_market.Find(request["Key"].get<std::string>());
    code = request["kline"].get<int>();
  }
  // Only the result matters here, as a check of the code; KlineBar works the period out again for
  // each push.
  Period period;
  if (contract == nullptr || !PeriodOfKType(code, &period)) {
    Send(connection, kKlineFeedback, 0, "K线订阅无效:" + body);
    return;
  }
  if (add) {
    // Keyed by contract and code, so a client can follow several periods of one contract. No bar
    // is sent here; the first comes with a later Tick.
    client.klines.insert({contract, code});
    Send(connection, kKlineFeedback, 0, "K线订阅成功:" + m_market.KeyOf(*contract));
  } else {
    client.klines.erase({contract, code});
    Send(connection, kKlineFeedback, 0, "K线取消订阅成功:" + m_market.KeyOf(*contract));
  }
}

// Pushes only when the simulated second has moved on, so a fast tick on a
// slow clock repeats nothing.
void QuoteServer::Tick() {
  // Read once, so all messages of this round show the same second.
  const time_t now = m_clock.Now();
  if (now == m_lastTick) return;
  m_lastTick = now;
  for (const auto &[connection, client] : m_clients) {
    if (!client.authenticated) continue;
    for (const Contract *c : client.quotes) Send(connection, kQuotePush, 0, QuoteSnapshot(m_market, *c, now));
    for (const auto &[c, code] : client.klines) {
      const std::string bar = KlineBar(m_market, *c, code, now);
      if (!bar.empty()) Send(connection, kKlinePush, 0, bar);
    }
    // Fills happen inside the sessions only, in the seconds that trade lots.
    for (const Contract *c : client.details) {
      if (!m_market.IsTrading(m_market.CommodityOf(*c), now)) continue;
      const Snapshot s = SnapshotOf(m_market, *c, now);
      if (s.lastQty > 0) Send(connection, kDetailPush, 0, LastFill(m_market, *c, s, now));
    }
  }
  // Called after the pushes, and also when no client is connected.
  m_quoted(now);
}

}  // namespace simbroker
