// The broker's trading back-end and market-data service with any request
// body: the first byte picks the path, the rest is the body as the opened
// envelope gives it, sent with the token of a login. Every reply must be the
// JSON envelope {"code", "msg", "data"}.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "MarketDataService.h"
#include "TradingBackEnd.h"
#include "peers/http/HttpPeer.h"

namespace {

// Builds one logged-in broker on the first input and keeps it for the whole run, so state that one
// input leaves behind is there for the next. The first byte selects a path, the path decides which
// of two HTTP peers answers, and the reply is then checked for its envelope.
const char *const kPaths[] = {
    "/v1/user/login",           "/v1/user/pass/update",        "/v1/order/new",
    "/v1/order/cancel",         "/v1/order/update",            "/v1/order/reverse",
    "/v1/order/lock",           "/v1/order/today/order",       "/v1/order/user/position",
    "/v1/fee/fund/query",       "/v1/user/contract/margin",    "/v1/user/option/add",
    "/v1/user/option/del",      "/v1/user/option/query",       "/v1/order/history/fill",
    "/v1/order/history/close",  "/v1/order/history/position",  "/v1/fee/fund/statemen",
    "/v1/fee/cash/qry",         "/v1/order/set/stopWinLoss",   "/v1/order/mod/stopWinLoss",
    "/v1/order/modify/stopWinLoss", "/v1/order/del/stopWinLoss", "/v1/order/query/stopWinLoss",
    "/v1/order/condition/add",  "/v1/order/condition/update",  "/v1/order/condition/del",
    "/v1/order/condition/qry",  "/v1/user/exchange/contract",  "/v1/kline/time",
    "/v1/kline/data",           "/v1/kline/custom",            "/v1/user/all/exchange",
};

struct Broker {
  // Login needs a captcha first: its id comes from the reply, its code straight from the back-end.
  // The token is still empty during both requests.
  Broker() : market(7, clock.Now()), backEnd(market, clock), trade(peers::PeerOptions()), marketData(peers::PeerOptions()) {
    backEnd.Serve(trade);
    simbroker::ServeMarketData(marketData, market, clock);
    const std::string captcha = Body(trade, "/v1/verifycode/new", "{}")["data"];
    token = Body(trade, "/v1/user/login",
                 nlohmann::json{{"Account", "sim001"}, {"Password", "123456"}, {"CaptchaId", captcha},
                                {"Captcha", backEnd.CaptchaCode(captcha)}}
                     .dump())["data"]["Token"];
  }
  // Fills the request as if its envelope had already been opened, so the body reaches the peer as
  // it stands.
  peers::PeerReply Answer(peers::HttpPeer &server, const std::string &path, const std::string &body) const {
    peers::RecordedRequest request;
    request.method = "POST";
    request.path = path;
    request.headers = {{"Authorization", token}};
    request.envelope.ok = true;
    request.envelope.body = body;
    return server.Answer(request);
  }
  // Throws when the reply is not JSON, unlike the parse of the fuzzed reply.
  nlohmann::json Body(peers::HttpPeer &server, const std::string &path, const std::string &body) const {
    return nlohmann::json::parse(Answer(server, path, body).body);
  }

  // Members are built in this order: the market reads the clock, and the back-end takes both.
  simbroker::SimClock clock{600, simbroker::ClockStart(7)};
  simbroker::Market market;
  simbroker::TradingBackEnd backEnd;
  peers::HttpPeer trade;
  peers::HttpPeer marketData;
  std::string token;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static Broker *broker = new Broker();
  if (size == 0) return 0;
  const size_t count = sizeof kPaths / sizeof kPaths[0];
  // With 33 paths, byte 35 gives index 2, "/v1/order/new"; reordering the table changes what a
  // saved input reaches.
  const std::string path = kPaths[data[0] % count];
  const std::string body(reinterpret_cast<const char *>(data + 1), size - 1);
  // The last path matches neither prefix, so it is compared whole; other "/v1/user" paths go to
  // the trading peer.
  peers::HttpPeer &server = path.rfind("/v1/user/exchange", 0) == 0 || path.rfind("/v1/kline", 0) == 0 ||
                                    path == "/v1/user/all/exchange"
                                ? broker->marketData
                                : broker->trade;
  // With exceptions off, unreadable text gives a discarded value, which is no object and so aborts
  // below.
  const nlohmann::json reply = nlohmann::json::parse(broker->Answer(server, path, body).body, nullptr, false);
  if (!reply.is_object() || !reply.contains("code") || !reply.contains("msg")) std::abort();
  return 0;
}
