// The visible-range pass of the K-line price area: everything that depends
// on which bars are in view, computed from those bars alone each time the
// price area has laid out its bar items anew.
//
// From the bars in view (with their items' rectangles), the main-chart
// indicator shown and its parameters it finds
//   - the price range to show: the bars' highs, lows, opens and closes and
//     the indicator values added to the curves;
//   - the marks of the highest high and the lowest low, each at the centre
//     of its bar's item (left + width / 2, truncated); of equal extremes the
//     leftmost bar keeps the mark;
//   - the curves of the indicator shown, into the price area's sixteen
//     series (the other indicators' series are left as they are);
//   - every bar's values of the indicator shown, for the bars' caches, so
//     that the readouts of a bar show what its curves show;
//   - the two arrow signals of every candle in view.
// Indicator values come from the series forms of the formulas, so a pass
// costs about the same wherever in a long series the view stands. The DDHX
// turning points are searched among the bars in view only: its segments
// change as the chart scrolls and zooms.
//
// Plain code: the K-line window gathers the inputs from its price area and
// writes the results back (SKlViewWnd::LayoutVisibleBars). Any thread; the
// bars are only read.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "chart/Indicators.h"
#include "chart/KlCurvePoint.h"

// Main-chart indicator codes of the K-line price area.
enum KlMainIndicator : int32_t {
  kKlMainMa = 1,    // MA组合: five simple moving averages of the closes
  kKlMainBoll = 2,  // BOLL: middle, top and bottom band
  kKlMainPubu = 3,  // PUBU: six lines
  kKlMainVez = 4,   // VEZ全形量化: buy and sell arrows from the MACD's turns
  kKlMainDdhx = 5,  // DDHX高低点划线: segments between turning points
};

// Where each indicator's curves lie among the price area's series.
inline constexpr int kKlSeriesCount = 16;
inline constexpr int kKlMaSeries = 0;        // five lines, MA n1 .. n5
inline constexpr int kKlBollSeries = 5;      // middle, top, bottom
inline constexpr int kKlPubuSeries = 8;      // six lines, PB1 .. PB6
inline constexpr int kKlRisingSeries = 14;   // DDHX rising segments
inline constexpr int kKlFallingSeries = 15;  // DDHX falling segments

// The parameters the pass reads (the current values of the indicator
// configuration).
struct KlMainParams {
  uint32_t ma[5] = {};
  uint32_t bollN = 0;
  uint32_t bollM = 0;
  double bollP = 0;
  uint32_t pubu[6] = {};
  uint32_t macdShort = 0;
  uint32_t macdLong = 0;
  uint32_t macdM = 0;
};

// The bars in view: bar first + k is shown by the item at items[k]. Bars
// are walked as far as both the items and the series go.
struct KlVisibleBars {
  const KlineBars &bars;
  int32_t first = -1;
  std::span<const SOUI::CRect> items;
};

struct KlPriceMark {
  double price = 0;
  int32_t x = 0;
};

struct KlCandleSignals {
  double buy = 0;
  double sell = 0;
};

// The main-chart values of one bar in view as the bar caches them: those
// of the indicator shown, 0 where not computed and for the others.
struct KlMainValues {
  double ma[5] = {};
  BollValue boll;
  double pubu[6] = {};
};

struct KlVisibleRange {
  // The price range; both 0 when no bar was walked.
  double high = 0;
  double low = 0;
  // Both 0 at x 0 when no bar was walked.
  KlPriceMark highMark;
  KlPriceMark lowMark;
  // One per bar walked, left to right; empty for an unknown indicator.
  std::vector<KlCandleSignals> signals;
  std::vector<KlMainValues> values;
};

// Rebuilds the curves of `indicator` in `series` from the bars in view and
// returns the range, the marks and the candle signals. An indicator other
// than 1 to 5 walks no bar and touches no series.
KlVisibleRange VisibleRangePass(const KlVisibleBars &view, int32_t indicator, const KlMainParams &params,
                                std::span<std::vector<CKlCurvePoint>, kKlSeriesCount> series);
