// Deployment settings of QXTradeApi, read once from the environment the
// first time a client needs them:
//
//   QXTRADEAPI_QUOTE_TOKEN  the quote access token sent with type 10 (empty
//                           when unset; never logged)
//   QXTRADEAPI_RESOLVERS    comma-separated public name servers added after the
//                           system's own; unset: the nine built-in ones, set
//                           but empty: none
//   QXTRADEAPI_TIME_SCALE   test hook, as in every layer: multiplies the
//                           reconnect pause (3 s) and the heartbeat interval
//                           (5 s), from 0.001 to 1, so that tests need not
//                           wait for them; 1 (unset) in every deployment
#pragma once

#include <string>
#include <vector>

namespace QX {

struct Settings {
  std::string quoteToken;
  std::vector<std::string> publicResolvers;
  int reconnectPauseMs = 3000;
  int heartbeatIntervalMs = 5000;
};

const Settings &GetSettings();

}  // namespace QX
