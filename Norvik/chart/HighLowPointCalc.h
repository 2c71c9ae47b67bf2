// The high/low point calculator of the main-chart indicator DDHX高低点划线:
// from the highs and lows of a run of bars it finds alternating low and high
// turning points and joins them into rising segments (a low point to the
// next high point) and falling segments (a high point to the next low
// point).
//
// It is built from series operations in the manner of chart-formula
// languages: the value n bars ago, the highest and lowest over a window, a
// filter that keeps a signal and blocks the next n bars, back-setting a
// signal over the n bars before it, and bars since the last signal. Every
// series has one value per bar, oldest bar first; all price comparisons are
// exact.
//
// The K-line window's visible-range pass makes one calculator per pass and
// feeds it only the bars in view, so the points move as the chart scrolls.
// Plain data; no thread of its own.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

// One segment between two turning points; bars are counted from 0, the
// first bar handed to Compute. A rising segment starts at a low and ends at
// a high, a falling one the other way round; start and end may be one bar.
struct PivotSegment {
  int32_t startBar = 0;
  double startPrice = 0;
  int32_t endBar = 0;
  double endPrice = 0;

  bool operator==(const PivotSegment &) const = default;
};

// The two prices of one bar the calculator reads.
struct HighLowBar {
  double high = 0;
  double low = 0;
};

class HighLowPointCalc {
 public:
  // Which price of a bar a series operation reads.
  enum PriceKind : int32_t { kHigh = 1, kLow = 2 };
  using Signals = std::vector<int32_t>;

  HighLowPointCalc() = default;
  ~HighLowPointCalc();

  // Appends the segments found in `bars` to the two lists; a segment still
  // open after the last bar is dropped. Fewer than two bars give none.
  void Compute(std::span<const HighLowBar> bars);
  std::vector<PivotSegment> GetRisingSegments() const { return m_risingSegments; }
  std::vector<PivotSegment> GetFallingSegments() const { return m_fallingSegments; }

  // ---- series operations

  // The price of bar i - n; of bar i itself while i < n.
  static double ValueAgo(std::span<const HighLowBar> bars, PriceKind kind, int i, int n);
  // The greatest / least price of bars i - n + 1 .. i, bars before 0 left
  // out. A window of no bar at all gives 0.
  static double HighestOf(std::span<const HighLowBar> bars, PriceKind kind, int i, int n);
  static double LowestOf(std::span<const HighLowBar> bars, PriceKind kind, int i, int n);
  // Appends one value to `out`: a signal of 1 passes while `counter` is 0
  // and then blocks the next n bars; `counter` counts the blocked bars down,
  // with or without a signal.
  static void FilterStep(Signals &out, int32_t signal, int n, int32_t &counter);
  // Appends 0 for a signal below 1; else 1, and sets the last n values of
  // `out`, the new one included, to 1 where they exist.
  static void BacksetStep(Signals &out, int32_t signal, int n);
  // For every bar the number of bars since the last signal of 1 (0 on a
  // signal), counted from before bar 0 while there was none.
  static Signals BarsSinceLast(const Signals &signals);

  // ---- stages of Compute, over the whole run

  // 1 where the bar n bars back holds the highest high (kHigh) or the
  // lowest low (kLow) of the 2n + 1 bars ending at the bar.
  static Signals Pivots(std::span<const HighLowBar> bars, PriceKind kind, int n);
  // The pivots kept: filtered, back-set over n + 1 bars and filtered again,
  // the two filters counting on `first` and `second`, each reset to 0.
  static Signals ConfirmPivots(const Signals &pivots, int n, int32_t &first, int32_t &second);
  // 1 where a high pivot breaks the run (no low pivot there, or the bar's
  // middle above the middle of the last 2n bars' range before it), and
  // always at bar 1 and at the last bar.
  static Signals BreakMarks(std::span<const HighLowBar> bars, const Signals &highs, const Signals &lows, int n);

 private:
  int32_t m_nWindow = 2;  // N, the pivot half-window
  // One per filter pass of Compute, each reset just before its pass.
  int32_t m_highFilter = 0;
  int32_t m_highRefilter = 0;
  int32_t m_lowFilter = 0;
  int32_t m_lowRefilter = 0;
  std::vector<PivotSegment> m_risingSegments;
  std::vector<PivotSegment> m_fallingSegments;
};
