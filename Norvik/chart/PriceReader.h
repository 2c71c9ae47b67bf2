// Internal to the indicator formulas: runs a loop body with a price reader
// chosen once for the price source, so that loops over bars do not switch on
// the source for every bar.
#pragma once

#include "chart/Indicators.h"

template <class F>
decltype(auto) WithPrice(PriceSource source, F &&f) {
  switch (source) {
    case kPriceOpen: return f([](const CKlineBar &b) { return b.open; });
    case kPriceClose: return f([](const CKlineBar &b) { return b.close; });
    case kPriceMedian: return f([](const CKlineBar &b) { return (b.high + b.low) / 2; });
    case kPriceHigh: return f([](const CKlineBar &b) { return b.high; });
    case kPriceLow: return f([](const CKlineBar &b) { return b.low; });
  }
  // Any other code reads 0.
  return f([](const CKlineBar &) { return 0.0; });
}
