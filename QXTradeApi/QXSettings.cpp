/*
 * Builds the settings once from environment variables, laid over the defaults of the struct.
 */
#include "QXSettings.h"

#include <cstdlib>
#include <sstream>

namespace QX {
namespace {

// Six IPv4 and three IPv6 public name servers, asked after the system's own.
const char *const kDefaultResolvers[] = {
    "114.114.114.114", "223.5.5.5", "119.29.29.29", "180.76.76.76", "8.8.8.8", "1.1.1.1",
    "2400:3200::1", "2001:4860:4860::8888", "2606:4700:4700::1111",
};

Settings LoadSettings() {
  Settings s;
  if (const char *token = std::getenv("QXTRADEAPI_QUOTE_TOKEN")) s.quoteToken = token;
  if (const char *list = std::getenv("QXTRADEAPI_RESOLVERS")) {
    std::stringstream in(list);
    std::string item;
    while (std::getline(in, item, ',')) {
      if (!item.empty()) s.publicResolvers.push_back(item);
    }
  } else {
    s.publicResolvers.assign(std::begin(kDefaultResolvers), std::end(kDefaultResolvers));
  }
  if (const char *text = std::getenv("QXTRADEAPI_TIME_SCALE")) {
    const double scale = std::atof(text);
    // Anything outside the range, including text that atof reads as 0, leaves both times as they
    // are; 0.5 gives 1500 and 2500 ms.
    if (scale >= 0.001 && scale < 1) {
      s.reconnectPauseMs = static_cast<int>(s.reconnectPauseMs * scale);
      s.heartbeatIntervalMs = static_cast<int>(s.heartbeatIntervalMs * scale);
    }
  }
  return s;
}

}  // namespace

const Settings &GetSettings() {
  // Initialised once even when several threads arrive together; later changes to the environment
  // are not seen.
  static const Settings settings = LoadSettings();
  return settings;
}

}  // namespace QX
