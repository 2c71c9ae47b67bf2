// What the two price-line widgets share: how they read their attribute texts
// and where they find the chart they are placed on.
#pragma once

#include <cwchar>

#include <win32/shlwapi.h>

#include "soui/SString.h"
#include "soui/SWindow.h"

namespace SOUI {

class SFSView;
class SKlView;

// Integers as the Windows conversion reads them (decimal, or hexadecimal
// after "0x"), reals as the C library does; a text that is no number gives 0.
inline int PriceLineInt(const SStringW &text) {
  int value = 0;
  StrToIntEx(text.c_str(), STIF_SUPPORT_HEX, &value);
  return value;
}
inline double PriceLineReal(const SStringW &text) { return std::wcstod(text.c_str(), nullptr); }

// Attribute handlers' bodies: every text is accepted.
inline HRESULT StorePriceLineInt(int &member, const SStringW &text) {
  member = PriceLineInt(text);
  return S_OK;
}
inline HRESULT StorePriceLineReal(double &member, const SStringW &text) {
  member = PriceLineReal(text);
  return S_OK;
}

// The price pane of the time-sharing chart that holds `line` (the line's
// parent's parent is the chart window), or null on another chart.
SFSView *TimeSharingPaneOf(const SWindow &line);
// The price area "kl_view" of the K-line chart that holds `line`, or null
// on another chart.
SKlView *KlinePriceAreaOf(const SWindow &line);

// The top limit of a price line's label on a chart pane: the pane's client
// top plus its title band.
constexpr int kPriceLineTitleBand = 20;

// Where a resized line goes on the chart that holds it: the label's top
// limit and the y of `price` on the chart's price area. False on no chart.
bool LinePlaceOnChart(const SWindow &line, double price, int &topLimit, int &y);

}  // namespace SOUI
