#include "chart/HighLowPointCalc.h"

#include <algorithm>
#include <limits>

namespace {

using Signals = HighLowPointCalc::Signals;

double PriceOf(const HighLowBar &bar, HighLowPointCalc::PriceKind kind) {
  return kind == HighLowPointCalc::kHigh ? bar.high : bar.low;
}

int Size(std::span<const HighLowBar> bars) { return static_cast<int>(bars.size()); }

// The price of bars i - n + 1 .. i (those from bar 0 on) that `better`
// prefers to all others; 0 for a window of no bar.
template <class Better>
double BestOf(std::span<const HighLowBar> bars, HighLowPointCalc::PriceKind kind, int i, int n, Better better) {
  const int from = std::max(0, i - n + 1);
  if (from > i) return 0;
  double best = PriceOf(bars[static_cast<size_t>(from)], kind);
  for (int j = from + 1; j <= i; ++j) {
    const double price = PriceOf(bars[static_cast<size_t>(j)], kind);
    if (better(price, best)) best = price;
  }
  return best;
}

// The middle of the range (lowest low to highest high) of the 2n bars before
// bar i; at bar 0, of bar 0 itself.
double RecentMiddle(std::span<const HighLowBar> bars, int i, int n) {
  const int r = i >= 1 ? i - 1 : 0;
  return (HighLowPointCalc::LowestOf(bars, HighLowPointCalc::kLow, r, 2 * n) +
          HighLowPointCalc::HighestOf(bars, HighLowPointCalc::kHigh, r, 2 * n)) /
         2;
}

double BarMiddle(const HighLowBar &bar) { return (bar.high + bar.low) / 2; }

// For every bar, the number of bars j with 0 <= j < window[i] and i - j >= 0
// for which candidate[i - j] is 1.
std::vector<int> CountInWindow(const Signals &candidate, const std::vector<int> &window) {
  std::vector<int> counts(candidate.size());
  for (int i = 0; i < static_cast<int>(candidate.size()); ++i)
    for (int j = 0; j < window[i] && i - j >= 0; ++j) counts[i] += candidate[i - j] == 1;
  return counts;
}

// For every bar, the least j with 1 <= j < window[i] and i - j >= 0 for
// which beyond(value[i - j], value[i]); 0 when there is none. The reference
// stays value[i] all the way back.
template <class Beyond>
std::vector<int> DistanceToBeyond(const std::vector<double> &value, const std::vector<int> &window, Beyond beyond) {
  std::vector<int> distance(value.size());
  for (int i = 0; i < static_cast<int>(value.size()); ++i)
    for (int j = 1; j < window[i] && i - j >= 0; ++j)
      if (beyond(value[i - j], value[i])) {
        distance[i] = j;
        break;
      }
  return distance;
}

// The turning points: where a break mark meets a candidate in its window,
// the bars from the break back to just after the nearest more extreme
// candidate are marked; the bar before each run of marks is a point.
Signals TurningPoints(const Signals &breaks, const std::vector<int> &counts, const std::vector<int> &distance) {
  const int s = static_cast<int>(breaks.size());
  Signals marked(breaks.size());
  for (int i = 0; i < s; ++i) {
    if (breaks[i] <= 0 || counts[i] <= 0) continue;
    for (int j = 0; j < distance[i] && i - j >= 0; ++j) marked[i - j] = 1;
  }
  Signals edge(breaks.size());
  for (int i = 1; i < s; ++i) {
    if (marked[i - 1] >= marked[i]) continue;
    edge[i] = 1;
    edge[i - 1] = 1;
  }
  Signals points(breaks.size());
  for (int i = 1; i < s; ++i) points[i] = edge[i - 1] < edge[i] ? 1 : 0;
  return points;
}

// The window since the last mark: 1 at bar 0, else the bars since the mark
// before plus one.
std::vector<int> WindowSinceLast(const Signals &marks) {
  const Signals since = HighLowPointCalc::BarsSinceLast(marks);
  std::vector<int> window(marks.size());
  for (size_t i = 0; i < marks.size(); ++i) window[i] = i == 0 ? 1 : since[i - 1] + 1;
  return window;
}

// One kind of segment as the bars are walked: open or closed, appended to
// `out` when it closes; one still open at the end is dropped.
class SegmentWalk {
 public:
  explicit SegmentWalk(std::vector<PivotSegment> &out) : m_out(out) {}

  void Step(int i, bool starts, double startPrice, bool ends, double endPrice) {
    if (!m_open && starts) {
      m_segment = PivotSegment{i, startPrice, 0, 0};
      m_open = true;
    }
    if (m_open && ends) {
      m_segment.endBar = i;
      m_segment.endPrice = endPrice;
      m_out.push_back(m_segment);
      m_open = false;
    }
  }

 private:
  std::vector<PivotSegment> &m_out;
  PivotSegment m_segment;
  bool m_open = false;
};

}  // namespace

HighLowPointCalc::~HighLowPointCalc() {
  m_risingSegments.clear();
  m_fallingSegments.clear();
}

// ---- series operations

double HighLowPointCalc::ValueAgo(std::span<const HighLowBar> bars, PriceKind kind, int i, int n) {
  return PriceOf(bars[static_cast<size_t>(i < n ? i : i - n)], kind);
}

double HighLowPointCalc::HighestOf(std::span<const HighLowBar> bars, PriceKind kind, int i, int n) {
  return BestOf(bars, kind, i, n, [](double a, double b) { return a > b; });
}

double HighLowPointCalc::LowestOf(std::span<const HighLowBar> bars, PriceKind kind, int i, int n) {
  return BestOf(bars, kind, i, n, [](double a, double b) { return a < b; });
}

void HighLowPointCalc::FilterStep(Signals &out, int32_t signal, int n, int32_t &counter) {
  if (signal == 1 && counter == 0) {
    out.push_back(1);
    counter = n;
    return;
  }
  out.push_back(0);
  if (signal == 1 || counter > 0) --counter;
}

void HighLowPointCalc::BacksetStep(Signals &out, int32_t signal, int n) {
  if (signal < 1) {
    out.push_back(0);
    return;
  }
  out.push_back(1);
  const size_t back = static_cast<size_t>(std::max(n, 0));
  const size_t from = out.size() > back ? out.size() - back : 0;
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(from), out.end(), 1);
}

Signals HighLowPointCalc::BarsSinceLast(const Signals &signals) {
  Signals since(signals.size());
  int32_t count = 0;
  for (size_t i = 0; i < signals.size(); ++i) {
    count = signals[i] == 1 ? 0 : count + 1;
    since[i] = count;
  }
  return since;
}

// ---- stages

Signals HighLowPointCalc::Pivots(std::span<const HighLowBar> bars, PriceKind kind, int n) {
  Signals pivots(bars.size());
  for (int i = 0; i < Size(bars); ++i) {
    const double extreme = kind == kHigh ? HighestOf(bars, kind, i, 2 * n + 1) : LowestOf(bars, kind, i, 2 * n + 1);
    pivots[i] = ValueAgo(bars, kind, i, n) == extreme ? 1 : 0;
  }
  return pivots;
}

Signals HighLowPointCalc::ConfirmPivots(const Signals &pivots, int n, int32_t &first, int32_t &second) {
  Signals filtered, backset, kept;
  first = 0;
  for (int32_t p : pivots) FilterStep(filtered, p, n, first);
  for (int32_t f : filtered) BacksetStep(backset, f, n + 1);
  second = 0;
  for (int32_t b : backset) FilterStep(kept, b, n, second);
  return kept;
}

Signals HighLowPointCalc::BreakMarks(std::span<const HighLowBar> bars, const Signals &highs, const Signals &lows,
                                     int n) {
  const int s = Size(bars);
  Signals breaks(bars.size());
  for (int i = 0; i < s; ++i) {
    const bool highBreak = highs[i] > 0 && (lows[i] <= 0 || RecentMiddle(bars, i, n) < BarMiddle(bars[i]));
    breaks[i] = highBreak || i == s - 1 || i == 1 ? 1 : 0;
  }
  return breaks;
}

// ---- Compute

void HighLowPointCalc::Compute(std::span<const HighLowBar> bars) {
  const int n = m_nWindow;
  const int s = Size(bars);
  const Signals highs = ConfirmPivots(Pivots(bars, kHigh, n), n, m_highFilter, m_highRefilter);
  const Signals lows = ConfirmPivots(Pivots(bars, kLow, n), n, m_lowFilter, m_lowRefilter);
  const Signals breaks = BreakMarks(bars, highs, lows, n);

  // Low and high candidates: a pivot not outweighed by the other kind on
  // the same bar, judged by the bar's middle against the recent range.
  Signals lowCandidates(bars.size()), highCandidates(bars.size());
  for (int i = 0; i < s; ++i) {
    const double mid = RecentMiddle(bars, i, n);
    const double barMid = BarMiddle(bars[i]);
    lowCandidates[i] = lows[i] > 0 && !(highs[i] > 0 && barMid > mid) ? 1 : 0;
    highCandidates[i] = highs[i] > 0 && !(lows[i] > 0 && mid >= barMid) ? 1 : 0;
  }

  // Low points, searched back to the last break. A bar that is no candidate
  // must never count as a lower low, whatever the prices: it stands above
  // every price.
  const std::vector<int> lowWindow = WindowSinceLast(breaks);
  std::vector<double> lowValues(bars.size());
  for (int i = 0; i < s; ++i)
    lowValues[i] = lowCandidates[i] == 1 ? bars[i].low : std::numeric_limits<double>::infinity();
  const Signals lowPoints =
      TurningPoints(breaks, CountInWindow(lowCandidates, lowWindow),
                    DistanceToBeyond(lowValues, lowWindow, [](double v, double ref) { return v < ref; }));

  // High points, searched back to the last low point.
  Signals lowBreaks(bars.size());
  for (int i = 0; i < s; ++i) lowBreaks[i] = lowPoints[i] > 0 || i == s - 1 || i == 1 ? 1 : 0;
  const std::vector<int> highWindow = WindowSinceLast(lowBreaks);
  std::vector<double> highValues(bars.size());
  for (int i = 0; i < s; ++i) highValues[i] = highCandidates[i] == 1 ? bars[i].high : 0;
  const Signals highPoints =
      TurningPoints(lowBreaks, CountInWindow(highCandidates, highWindow),
                    DistanceToBeyond(highValues, highWindow, [](double v, double ref) { return v > ref; }));

  // Rising and falling segments are walked side by side, each opened on its
  // start point and closed on its end point, possibly on the same bar.
  SegmentWalk rising(m_risingSegments), falling(m_fallingSegments);
  for (int i = 0; i < s; ++i) {
    rising.Step(i, lowPoints[i] == 1, bars[i].low, highPoints[i] == 1, bars[i].high);
    falling.Step(i, highPoints[i] == 1, bars[i].high, lowPoints[i] == 1, bars[i].low);
  }
}
