// The command line of norvik-simbroker.
#pragma once

#include <cstdint>
#include <string>

#include "SimClock.h"

namespace simbroker {

struct BrokerOptions {
  // Ports on 127.0.0.1; 0 takes an ephemeral port (tests).
  int environmentPort = 18100;
  int tradePort = 18101;
  int pushPort = 18102;   // the trade push server
  int quotePort = 18103;  // the quote server
  int ctpPort = 18104;    // the CTP-protocol front for follower accounts
  int marketDataPort = 60001;  // the market-data service's usual port
  int updatePort = 8002;       // the update service
  int managementPort = 20190;  // the management service
  bool offerUpdate = false;    // the update services offer a newer version
  uint64_t seed = 1;
  int startMinute = kDefaultStartMinute;  // where the market clock starts, minutes after midnight
  double timeScale = 1.0;
  // Where the envelope key pair, application id and quote token are kept
  // between runs (made at the first start).
  std::string stateFolder;
  std::string brokerId = "8888";
};

// The usage text, one option a line.
extern const char kUsage[];

// Parses argv (without the program name). False with `*error` set for an
// unknown option or a bad value; `*help` is set for --help.
bool ParseOptions(int argc, const char *const *argv, BrokerOptions *options, bool *help, std::string *error);

// $XDG_STATE_HOME/norvik-simbroker, or ~/.local/state/norvik-simbroker.
std::string DefaultStateFolder();

}  // namespace simbroker
