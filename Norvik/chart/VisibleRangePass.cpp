/*
 * Takes the price extremes of the bars in view, then computes the shown indicator for those same
 * bars and turns its values into curve points or arrows. RangeWalk and Pass write through
 * references into one result, so the bars must be walked first: the first bar sets the range that
 * later curve values only widen. The indicator's series are cleared before the bars are counted,
 * so a view without bars leaves them empty. Curve lines read the per-bar values that MainValues
 * returns, while the arrows and the turning-point segments are computed on their own.
 */
#include "chart/VisibleRangePass.h"

#include <algorithm>

#include "chart/HighLowPointCalc.h"
#include "chart/IndicatorSeries.h"

namespace {

int32_t Centre(const SOUI::CRect &rc) { return rc.left + rc.Width() / 2; }

// The range and the marks as the bars are walked.
class RangeWalk {
 public:
  explicit RangeWalk(KlVisibleRange &out) : m_out(out) {}

  // The first bar replaces the zeros of a fresh result; without that, bars trading between 3500
  // and 3520 would keep a low of 0, since no price there is below it.
  void AddBar(const CKlineBar &bar, int32_t centre, bool first) {
    if (first) {
      m_out.high = bar.high;
      m_out.low = bar.low;
      m_out.highMark = {bar.high, centre};
      m_out.lowMark = {bar.low, centre};
    }
    // Open and close widen the range too, should they lie outside high and low; the marks follow
    // high and low alone.
    for (double price : {bar.high, bar.low, bar.open, bar.close}) Widen(price);
    // Strictly beyond: of equal extremes the leftmost keeps the mark.
    if (bar.high > m_out.highMark.price) m_out.highMark = {bar.high, centre};
    if (bar.low < m_out.lowMark.price) m_out.lowMark = {bar.low, centre};
  }

  void Widen(double value) {
    if (value > m_out.high) m_out.high = value;
    if (value < m_out.low) m_out.low = value;
  }

 private:
  KlVisibleRange &m_out;
};

class Pass {
 public:
  Pass(const KlVisibleBars &view, size_t count, std::span<std::vector<CKlCurvePoint>, kKlSeriesCount> series,
       KlVisibleRange &out)
      : m_view(view), m_count(count), m_series(series), m_range(out) {}

  // The values of `indicator` at every bar walked; 0 for the others.
  std::vector<KlMainValues> MainValues(int32_t indicator, const KlMainParams &p) const {
    std::vector<KlMainValues> values(m_count);
    std::vector<double> line(m_count);
    // Each line computed into `line`, then stored by `store`.
    auto lines = [&](int count, auto compute, auto store) {
      for (int k = 0; k < count; ++k) {
        // The buffer serves every line in turn; zeroing it keeps the previous line's values out of
        // entries a formula does not write.
        std::fill(line.begin(), line.end(), 0.0);
        compute(k);
        for (size_t i = 0; i < m_count; ++i) store(values[i], k, line[i]);
      }
    };
    switch (indicator) {
      case kKlMainMa:
        lines(
            5, [&](int k) { CalcMaSeries(m_view.bars, p.ma[k], kMaSimple, kPriceClose, First(), line); },
            [](KlMainValues &v, int k, double x) { v.ma[k] = x; });
        break;
      case kKlMainBoll: {
        std::vector<BollValue> bands(m_count);
        CalcBollSeries(m_view.bars, p.bollN, p.bollM, p.bollP, kMaSimple, kPriceClose, First(), bands);
        for (size_t i = 0; i < m_count; ++i) values[i].boll = bands[i];
        break;
      }
      case kKlMainPubu:
        lines(
            6, [&](int k) { CalcPubuSeries(m_view.bars, p.pubu[k], kPriceClose, First(), line); },
            [](KlMainValues &v, int k, double x) { v.pubu[k] = x; });
        break;
      // VEZ and DDHX have no per-bar values here: each bar keeps zeros, yet the list still has one
      // entry per bar.
      default: break;
    }
    return values;
  }

  // One line from the values of the bars walked (0 where not computed);
  // the values `keep` accepts become points and widen the range.
  template <class Value, class Keep>
  void Line(int series, const std::vector<KlMainValues> &values, Value value, Keep keep) {
    std::vector<CKlCurvePoint> &line = m_series[static_cast<size_t>(series)];
    for (size_t k = 0; k < m_count; ++k) {
      const double v = value(values[k]);
      // A skipped value leaves no placeholder: values 0, 0, 3510 give a single point, which
      // carries the rectangle of items[2].
      if (!keep(v)) continue;
      CKlCurvePoint point;
      point.value = v;
      point.itemRect = m_view.items[k];
      line.push_back(point);
      m_range.Widen(v);
    }
  }

  void Ma(const std::vector<KlMainValues> &values) {
    for (int k = 0; k < 5; ++k)
      Line(kKlMaSeries + k, values, [k](const KlMainValues &v) { return v.ma[k]; }, [](double v) { return v > 0; });
  }

  void Boll(const std::vector<KlMainValues> &values) {
    // Same order as the series from kKlBollSeries on: middle 5, top 6, bottom 7.
    double BollValue::*const lines[] = {&BollValue::mid, &BollValue::top, &BollValue::bottom};
    for (int k = 0; k < 3; ++k)
      Line(kKlBollSeries + k, values, [&](const KlMainValues &v) { return v.boll.*lines[k]; },
           [](double v) { return v != 0; });
  }

  void Pubu(const std::vector<KlMainValues> &values) {
    for (int k = 0; k < 6; ++k)
      Line(kKlPubuSeries + k, values, [k](const KlMainValues &v) { return v.pubu[k]; },
           [](double v) { return v != 0; });
  }

  // Buy where the MACD turns up after a bar that did not rise, sell where it
  // turns down after a rising bar. A MACD that cannot be computed counts as
  // 0, before bar 0 too.
  void Vez(const KlMainParams &p, std::vector<KlCandleSignals> &signals) {
    const int64_t first = m_view.first;
    // The first bar in view asks whether the bar before it rose, which needs the MACD two bars
    // back. With first 10 and three bars, from is 8 and the list holds bars 8 to 12; with first 1,
    // from is 0 and bar -1 reads as 0.
    const int64_t from = std::max<int64_t>(0, first - 2);
    std::vector<MacdValue> macd(static_cast<size_t>(first + static_cast<int64_t>(m_count) - from));
    CalcMacdSeries(m_view.bars, p.macdShort, p.macdLong, p.macdM, kPriceClose, static_cast<uint32_t>(from), macd);
    auto at = [&](int64_t i) { return i < 0 ? 0.0 : macd[static_cast<size_t>(i - from)].macd; };
    auto rising = [&](int64_t i) { return at(i) > at(i - 1); };
    auto falling = [&](int64_t i) { return at(i) < at(i - 1); };
    for (size_t k = 0; k < m_count; ++k) {
      const int64_t i = first + static_cast<int64_t>(k);
      // A flat step counts as not rising: 0.3, 0.3, 0.4 gives a buy on the last bar, while 0.3,
      // 0.5, 0.5, 0.4 gives no sell, as the bar before the fall did not rise.
      signals[k].buy = !rising(i - 1) && rising(i) ? 1 : 0;
      signals[k].sell = rising(i - 1) && falling(i) ? 1 : 0;
    }
  }

  void Ddhx() {
    std::vector<HighLowBar> bars(m_count);
    // Copied from index 0, so the bar numbers in the segments index m_view.items directly.
    for (size_t k = 0; k < m_count; ++k) {
      const CKlineBar &bar = m_view.bars[static_cast<size_t>(m_view.first) + k];
      bars[k] = {bar.high, bar.low};
    }
    HighLowPointCalc calc;
    calc.Compute(bars);
    Segments(kKlRisingSeries, calc.GetRisingSegments());
    Segments(kKlFallingSeries, calc.GetFallingSegments());
  }

 private:
  uint32_t First() const { return static_cast<uint32_t>(m_view.first); }

  // Each segment from the centre of its start bar's item to the centre of
  // its end bar's item. The calculator drops a segment that does not end in
  // view.
  void Segments(int series, const std::vector<PivotSegment> &segments) {
    std::vector<CKlCurvePoint> &list = m_series[static_cast<size_t>(series)];
    for (const PivotSegment &s : segments) {
      CKlCurvePoint entry;
      entry.x1 = Centre(m_view.items[static_cast<size_t>(s.startBar)]);
      entry.price1 = s.startPrice;
      entry.x2 = Centre(m_view.items[static_cast<size_t>(s.endBar)]);
      entry.price2 = s.endPrice;
      list.push_back(entry);
    }
  }

  const KlVisibleBars &m_view;
  size_t m_count;
  std::span<std::vector<CKlCurvePoint>, kKlSeriesCount> m_series;
  RangeWalk m_range;
};

// The series an indicator rebuilds: first and count.
struct SeriesSpan {
  int first;
  int count;
};

// The counts must match the series that Ma, Boll, Pubu and Ddhx fill, or old points would stay
// beside the new ones. VEZ draws no curve and clears none.
SeriesSpan SeriesOf(int32_t indicator) {
  switch (indicator) {
    case kKlMainMa: return {kKlMaSeries, 5};
    case kKlMainBoll: return {kKlBollSeries, 3};
    case kKlMainPubu: return {kKlPubuSeries, 6};
    case kKlMainDdhx: return {kKlRisingSeries, 2};
    default: return {0, 0};
  }
}

}  // namespace

KlVisibleRange VisibleRangePass(const KlVisibleBars &view, int32_t indicator, const KlMainParams &params,
                                std::span<std::vector<CKlCurvePoint>, kKlSeriesCount> series) {
  KlVisibleRange out;
  if (indicator < kKlMainMa || indicator > kKlMainDdhx) return out;
  const SeriesSpan lines = SeriesOf(indicator);
  for (int s = lines.first; s < lines.first + lines.count; ++s) series[static_cast<size_t>(s)].clear();

  size_t count = 0;
  // A negative first is ruled out before the cast, which would turn it into a huge index. With 100
  // bars, first 90 and 20 items, count is 10.
  if (view.first >= 0 && static_cast<size_t>(view.first) < view.bars.size())
    count = std::min(view.items.size(), view.bars.size() - static_cast<size_t>(view.first));
  RangeWalk range(out);
  for (size_t k = 0; k < count; ++k)
    range.AddBar(view.bars[static_cast<size_t>(view.first) + k], Centre(view.items[k]), k == 0);
  out.signals.resize(count);
  if (count == 0) return out;

  Pass pass(view, count, series, out);
  out.values = pass.MainValues(indicator, params);
  switch (indicator) {
    case kKlMainMa: pass.Ma(out.values); break;
    case kKlMainBoll: pass.Boll(out.values); break;
    case kKlMainPubu: pass.Pubu(out.values); break;
    case kKlMainVez: pass.Vez(params, out.signals); break;
    case kKlMainDdhx: pass.Ddhx(); break;
  }
  return out;
}
