// The risk-disclosure page the agreement dialog shows after a trade login:
// a plain HTML page in Chinese at "/risk" on the environment service (the
// broker information names that path as the risk address).
#pragma once

#include "peers/http/HttpPeer.h"

namespace simbroker {

// The page's HTML (UTF-8).
const char *RiskDisclosurePage();

void ServeRiskPage(peers::HttpPeer &server);

}  // namespace simbroker
