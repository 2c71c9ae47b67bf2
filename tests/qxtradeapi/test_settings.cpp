// The library reads its settings once, at the first client; set them before.
#include <cstdlib>

#include "client_support.h"

namespace {
const bool kSettingsSet = [] {
  SetQXTradeApiTimeScale();
  setenv("QXTRADEAPI_RESOLVERS", "", 1);  // no queries leave the machine
  setenv("QXTRADEAPI_QUOTE_TOKEN", qxtest::kToken, 1);
  return true;
}();
}  // namespace
