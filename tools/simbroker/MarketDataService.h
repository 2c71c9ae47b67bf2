// The market-data service: exchanges, commodities and contracts, the code
// table's update time, K-line history of every period and the day's
// time-sharing minutes, all behind the request envelope.
#pragma once

#include "Market.h"
#include "SimClock.h"
#include "peers/http/HttpPeer.h"

namespace simbroker {

// The code table's version as the update-time query reports it; the
// catalogue never changes, so neither does this.
extern const char kCatalogueTime[];

// Installs the service's paths on `server`; `market` and `clock` must
// outlive it.
void ServeMarketData(peers::HttpPeer &server, const Market &market, const SimClock &clock);

}  // namespace simbroker
