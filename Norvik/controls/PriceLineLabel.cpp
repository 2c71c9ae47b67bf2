/*
 * Builds label texts and rectangles from plain values alone, so the same input gives the same
 * result whatever the chart's state.
 */
#include "controls/PriceLineLabel.h"

#include "chart/FsFormat.h"

namespace {

constexpr int kLabelPadding = 6;

// The inner call makes the format for the outer one: "%%" yields a plain percent sign, so tick 2
// gives "%.2f".
std::wstring PriceText(double price, int tick) { return FsFormat(FsFormat(L"%%.%df", tick).c_str(), price); }

}  // namespace

std::wstring StopLineLabel(double price, int tick, int side, int profitLoss, int size) {
  std::wstring text = PriceText(price, tick);
  if (side == kPriceLineBuy) text += L" 多头";
  if (side == kPriceLineSell) text += L" 空头";
  text += profitLoss == 1 ? L"止盈" : L"止损";
  return text + FsFormat(L"%d手", size);
}

PositionLineTexts PositionLineLabel(double openPrice, double profit, int tick, int side, int size) {
  PositionLineTexts texts;
  texts.price = PriceText(openPrice, tick);
  if (side == kPriceLineBuy) texts.price += FsFormat(L" 买%d手", size);
  if (side == kPriceLineSell) texts.price += FsFormat(L" 卖%d手", size);
  texts.gain = profit >= 0;
  texts.floating = (texts.gain ? L"盈" : L"亏") + PriceText(profit, tick);
  return texts;
}

PriceLinePlacement PlacePriceLine(const RECT &r, SIZE text, int c, int topLimit, int y, bool stopLine) {
  PriceLinePlacement at;
  const int ruleTop = stopLine ? y + c : y;
  const int labelWidth = text.cx + kLabelPadding;
  // A stop line lies a few ticks from its position's line: with both labels
  // at the left end they would cover each other.
  const int left = stopLine ? r.right - labelWidth : r.left;
  // The rule leaves out the label's width: in a client from 0 to 500 with a text 94 wide, a
  // position rule runs 100 to 500, a stop rule 0 to 400.
  at.rule = stopLine ? RECT{r.left, ruleTop, left, ruleTop + c} : RECT{r.left + labelWidth, ruleTop, r.right, ruleTop + c};
  // With a text 14 high and topLimit 20, y 41 puts the label above, y 40 below.
  if (text.cy + kLabelPadding < y - topLimit)
    at.label = RECT{left, at.rule.bottom - text.cy - kLabelPadding, left + labelWidth, at.rule.bottom - 1};
  else
    at.label = RECT{left, at.rule.top - 1, left + labelWidth, at.rule.top - 1 + text.cy + kLabelPadding};
  return at;
}
