// The texts of the time-sharing chart's data window for the minute under the
// crosshair: time, price, average, change from the base price (absolute and
// in percent), volume and the volume's change from the minute before.
#pragma once

#include <string>

#include "chart/FsPriceSeries.h"

struct FsDataTexts {
  std::wstring time;          // "%H:%M:%S"
  std::wstring price;         // in the price format
  std::wstring average;       // in the price format, "0" without an average
  std::wstring change;        // absolute change, in the price format
  std::wstring percent;       // "%.2f%%"
  std::wstring volume;        // "%d", truncated
  std::wstring volumeChange;  // "%d", of the truncated volumes
  int changeSign = 0;         // sign of the change: the colour of price, change and percent
  int volumeChangeSign = 0;
};

// The texts for minute t of `series`. A minute without a point reads as price
// 0 and volume 0; a price of 0 shows no change; the change in percent is 0
// without a base price.
FsDataTexts FsDataAt(CTime t, const CFsPriceSeries &series, const std::wstring &priceFormat);
