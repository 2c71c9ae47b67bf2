// The environment service: the broker information (where the trading
// back-end and the trade push server are) and the list of quote servers, as
// plain JSON without the envelope.
#pragma once

#include <string>

#include "peers/http/HttpPeer.h"

namespace simbroker {

struct BrokerAddresses {
  std::string brokerId;
  int tradePort = 0;  // the trading back-end
  int pushPort = 0;   // the trade push server
  int quotePort = 0;  // the quote server
};

void ServeEnvironment(peers::HttpPeer &server, const BrokerAddresses &addresses);

}  // namespace simbroker
