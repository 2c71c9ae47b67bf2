// A broker in process for a test suite: every server on an ephemeral port,
// its keys kept in `keysFolder`, its clock starting at `startMinute` after
// midnight on the seed's day, offering an update when `offerUpdate`. Null
// (with a test failure) when the keys cannot be made.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "Broker.h"

inline simbroker::Broker *StartBroker(const std::string &keysFolder, uint64_t seed, double timeScale,
                                      int startMinute = simbroker::kDefaultStartMinute,
                                      bool offerUpdate = false) {
  simbroker::BrokerOptions options;
  options.environmentPort = options.tradePort = options.pushPort = options.quotePort = options.marketDataPort =
      options.ctpPort = options.updatePort = options.managementPort = 0;
  options.seed = seed;
  options.timeScale = timeScale;
  options.startMinute = startMinute;
  options.offerUpdate = offerUpdate;
  simbroker::BrokerKeys keys;
  std::string error;
  if (!simbroker::LoadOrCreateKeys(keysFolder, &keys, &error)) {
    ADD_FAILURE() << error;
    return nullptr;
  }
  return new simbroker::Broker(options, keys);
}
