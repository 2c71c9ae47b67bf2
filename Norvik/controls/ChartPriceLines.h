// What the two chart windows share in showing their price lines: the chart
// gives the price axis the lines are placed on, these show, place or hide
// the line. A stop line shows while its price lies on the axis (its ends
// included), a position line while its open price lies strictly inside
// it. UI thread only.
#pragma once

#include <functional>

namespace SOUI {

class SFloatLine;
class SPositionLine;
class SWindow;

struct PriceLineAxis {
  double top = 0;
  double bottom = 0;
  int stopLabelTop = 0;      // the top limit of a stop line's label
  int positionLabelTop = 0;  // the top limit of a position line's label
  std::function<int(double)> priceToY;  // empty: the chart has no axis yet
};

// Writes the line's size, price and tick, then shows and places it or hides it.
void ShowStopLine(SFloatLine *line, const PriceLineAxis &axis, double price, int size, int tick);
// Writes the line's size, open price, floating profit and tick, then shows
// and places it or hides it.
void ShowPositionLine(SPositionLine *line, const PriceLineAxis &axis, double posPrice, int size, int tick,
                      double profit);
void HidePriceLine(SWindow *line);
// Hides the six price lines of `chart`: the chart changes contract, and the
// lines of the next one come with its own data.
void DropPriceLines(SWindow &chart);

}  // namespace SOUI
