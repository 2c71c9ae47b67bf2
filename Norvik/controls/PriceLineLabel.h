// The texts and the geometry of the chart's price lines without a window:
// the label of a stop-profit/stop-loss line, the labels of a position line
// with its floating profit, and where a line's rule and label go for a price
// at a given y.
#pragma once

#include <string>

#include <windows.h>

// Sides as the lines' "side" attribute holds them: the character codes.
constexpr int kPriceLineBuy = 66;   // 'B'
constexpr int kPriceLineSell = 83;  // 'S'

// "<price> 多头止盈<size>手": the price with `tick` decimals, the side (none
// for another side), 止盈 for profitLoss 1 and 止损 otherwise, the lots.
std::wstring StopLineLabel(double price, int tick, int side, int profitLoss, int size);

struct PositionLineTexts {
  std::wstring price;     // "<open price> 买<size>手" (卖 for a short, nothing for another side)
  std::wstring floating;  // "盈<profit>" or "亏<profit>" (the loss with its minus sign)
  bool gain = true;       // profit of 0 or more: the gain colour
};

// The labels of `size` lots opened at `openPrice` whose floating profit is
// `profit`, as the back-end valued them (the figure of the position list).
PositionLineTexts PositionLineLabel(double openPrice, double profit, int tick, int side, int size);

// Colour texts of the floating profit.
inline constexpr wchar_t kFloatGainColour[] = L"#FF3C39";
inline constexpr wchar_t kFloatLossColour[] = L"#00FFFF";

// Where a line goes in its window `r` for a price at `y`: the label (which is
// `text` wide and high, plus 6 pixels of padding) at the left end of a
// position line and at the right end of a stop line, the rule beside it,
// `c` pixels high, from y (a position line) or from y + c (a stop line); the
// label above the rule when it has room below `topLimit`, else below it.
struct PriceLinePlacement {
  RECT rule;
  RECT label;
};
PriceLinePlacement PlacePriceLine(const RECT &r, SIZE text, int c, int topLimit, int y, bool stopLine);
