/*
 * Writes a line's values to it as text attributes, then decides from the axis whether to place and
 * show it. The attributes are written even when the line ends up hidden, and a null line is passed
 * over.
 */
#include "controls/ChartPriceLines.h"

#include "chart/FsFormat.h"
#include "controls/FloatLine.h"
#include "controls/PositionLine.h"

namespace SOUI {

void ShowStopLine(SFloatLine *line, const PriceLineAxis &axis, double price, int size, int tick) {
  if (line == nullptr) return;
  line->SetAttribute(L"size", FsFormat(L"%d", size).c_str());
  line->SetAttribute(L"price", FsFormat(L"%.10f", price).c_str());
  line->SetAttribute(L"tick", FsFormat(L"%d", tick).c_str());
  // The empty function is tested first, since calling it would throw. On an axis from 3500 to
  // 3600, a stop at exactly 3600 still shows.
  if (!axis.priceToY || price > axis.top || price < axis.bottom) {
    line->SetVisible(FALSE, TRUE);
    return;
  }
  line->UpdateLabel();
  line->PlaceAtY(axis.stopLabelTop, axis.priceToY(price));
  line->SetVisible(TRUE, TRUE);
}

void ShowPositionLine(SPositionLine *line, const PriceLineAxis &axis, double posPrice, int size, int tick,
                      double profit) {
  if (line == nullptr) return;
  line->SetAttribute(L"size", FsFormat(L"%d", size).c_str());
  line->SetAttribute(L"posprice", FsFormat(L"%.10f", posPrice).c_str());
  line->SetAttribute(L"profit", FsFormat(L"%.10f", profit).c_str());
  line->SetAttribute(L"tick", FsFormat(L"%d", tick).c_str());
  // Both ends are excluded: on that same axis an open price of 3600 hides the line.
  if (axis.priceToY && posPrice < axis.top && posPrice > axis.bottom) {
    line->UpdateLabel();
    line->PlaceAtY(axis.positionLabelTop, axis.priceToY(posPrice));
    line->SetVisible(TRUE, TRUE);
    return;
  }
  line->SetVisible(FALSE, TRUE);
}

void HidePriceLine(SWindow *line) {
  if (line != nullptr) line->SetVisible(FALSE, TRUE);
}

void DropPriceLines(SWindow &chart) {
  for (const wchar_t *name : {L"pl_buy", L"pl_sell", L"fl_buy_profit", L"fl_buy_loss", L"fl_sell_profit",
                              L"fl_sell_loss"})
    HidePriceLine(chart.FindChildByName(name));
}

}  // namespace SOUI
