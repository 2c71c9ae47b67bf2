// The library reads its settings once, at the first client; set them before.
#include <cstdlib>
#include <string>

#include "client_support.h"

namespace {
const bool kSettingsSet = [] {
  setenv("QXTRADEAPI_TIME_DIVISOR", std::to_string(qxtest::kTimeDivisor).c_str(), 1);
  setenv("QXTRADEAPI_RESOLVERS", "", 1);  // no queries leave the machine
  setenv("QXTRADEAPI_QUOTE_TOKEN", qxtest::kToken, 1);
  return true;
}();
}  // namespace
