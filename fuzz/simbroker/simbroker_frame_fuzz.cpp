// The broker's quote server and trade push server with any bytes on a
// connection: the first byte picks the server, the rest is what the
// connection sends. Neither may crash; the quote server is authenticated
// first when the second byte is odd, so subscriptions are reached too.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "QuoteServer.h"
#include "TradePushServer.h"
#include "peers/FramePeer.h"

namespace {

struct Servers {
  Servers()
      : market(7, clock.Now()),
        backEnd(market, clock),
        quote(0, market, clock, "fuzz", [this](time_t second) { backEnd.Tick(second); }),
        push(0, backEnd) {}
  simbroker::SimClock clock{600, simbroker::ClockStart(7)};
  simbroker::Market market;
  simbroker::TradingBackEnd backEnd;
  simbroker::QuoteServer quote;
  simbroker::TradePushServer push;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static Servers *servers = new Servers();
  static const std::string kAuth =
      peers::EncodeFrame(peers::Protocol::kQuote, 10, 0, nlohmann::json{{"token", "fuzz"}}.dump(), 0);
  if (size < 2) return 0;
  const std::string bytes(reinterpret_cast<const char *>(data + 2), size - 2);
  if (data[0] % 2 == 0) {
    servers->quote.Inject((data[1] % 2 == 1 ? kAuth : std::string()) + bytes);
  } else {
    servers->push.Inject(bytes);
  }
  return 0;
}
