// The visible-range pass without a window: which bars it walks, the price
// range and the marks, the curves of MA组合, BOLL and PUBU with the values
// each one leaves out, the VEZ arrows from the MACD's turns and the DDHX
// segments at the centres of the bars' items.
#include <cmath>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "chart/HighLowPointCalc.h"
#include "chart/Indicators.h"
#include "chart/VisibleRangePass.h"

namespace {

using Series = std::vector<CKlCurvePoint>[kKlSeriesCount];

constexpr int kItemWidth = 7;  // an odd width: the centre truncates
constexpr int kPitch = 8;

// The items of `count` bars from x = 80, 7 pixels wide and 8 apart.
std::vector<SOUI::CRect> Items(size_t count) {
  std::vector<SOUI::CRect> items;
  for (size_t k = 0; k < count; ++k) {
    const int left = 80 + kPitch * static_cast<int>(k);
    items.emplace_back(left, 10, left + kItemWidth, 210);
  }
  return items;
}

int CentreOf(size_t k) { return 80 + kPitch * static_cast<int>(k) + kItemWidth / 2; }

CKlineBar PassBar(double open, double close, double high, double low) {
  CKlineBar b;
  b.open = open;
  b.close = close;
  b.high = high;
  b.low = low;
  return b;
}

// Bars with the given closes, opening at the close before and reaching one
// above and below.
KlineBars PassBarsFromCloses(const std::vector<double> &closes) {
  KlineBars bars;
  double open = closes.empty() ? 0 : closes[0];
  for (double c : closes) {
    bars.push_back(PassBar(open, c, std::max(open, c) + 1, std::min(open, c) - 1));
    open = c;
  }
  return bars;
}

KlineBars RandomPassBars(size_t count, uint32_t seed) {
  std::mt19937 rng(seed);
  std::normal_distribution<double> step(0, 4);
  std::vector<double> closes;
  double price = 4000;
  for (size_t i = 0; i < count; ++i) closes.push_back(price += step(rng));
  return PassBarsFromCloses(closes);
}

KlMainParams Params() {
  KlMainParams p;
  const uint32_t ma[] = {5, 10, 20, 40, 60};
  const uint32_t pubu[] = {4, 6, 9, 13, 18, 24};
  std::copy(std::begin(ma), std::end(ma), p.ma);
  std::copy(std::begin(pubu), std::end(pubu), p.pubu);
  p.bollN = 20;
  p.bollM = 20;
  p.bollP = 2;
  p.macdShort = 12;
  p.macdLong = 26;
  p.macdM = 9;
  return p;
}

KlVisibleRange RunPass(const KlineBars &bars, int first, const std::vector<SOUI::CRect> &items, int indicator,
                   Series &series, const KlMainParams &params = Params()) {
  return VisibleRangePass(KlVisibleBars{bars, first, items}, indicator, params, series);
}

TEST(VisibleRangePassTest, MaLinesStartWhereTheirAverageHasBars) {
  const KlineBars bars = RandomPassBars(13, 1);
  const std::vector<SOUI::CRect> items = Items(10);  // bars 3 .. 12
  Series series;
  RunPass(bars, 3, items, kKlMainMa, series);

  const std::vector<CKlCurvePoint> &ma5 = series[kKlMaSeries];
  ASSERT_EQ(ma5.size(), 9u);  // bars 4 .. 12
  for (size_t k = 0; k < ma5.size(); ++k) {
    double want = 0;
    ASSERT_TRUE(CalcMa(bars, 5, kMaSimple, kPriceClose, static_cast<uint32_t>(4 + k), want));
    EXPECT_NEAR(ma5[k].value, want, 1e-9) << k;
    EXPECT_EQ(ma5[k].itemRect, items[k + 1]) << k;
    EXPECT_EQ(ma5[k].x1, 0);
    EXPECT_EQ(ma5[k].price2, 0);
  }
  EXPECT_EQ(series[kKlMaSeries + 1].size(), 4u);  // MA10 from bar 9
  for (int k = 2; k < 5; ++k) EXPECT_TRUE(series[kKlMaSeries + k].empty()) << "period of line " << k + 1;
}

TEST(VisibleRangePassTest, RangeCoversTheBarsAndTheAddedValues) {
  KlineBars bars = RandomPassBars(60, 2);
  bars[45].open = bars[45].high + 30;  // prices outside the bar's high and low
  bars[50].close = bars[50].low - 30;
  bars[25].close += 200;  // before the view: widens the bands of the bars after it
  const std::vector<SOUI::CRect> items = Items(30);
  Series series;
  const KlVisibleRange range = RunPass(bars, 30, items, kKlMainBoll, series);

  double high = bars[30].high, low = bars[30].low;
  for (size_t i = 30; i < 60; ++i)
    for (double v : {bars[i].high, bars[i].low, bars[i].open, bars[i].close}) {
      high = std::max(high, v);
      low = std::min(low, v);
    }
  for (int s = kKlBollSeries; s < kKlBollSeries + 3; ++s)
    for (const CKlCurvePoint &p : series[s]) {
      high = std::max(high, p.value);
      low = std::min(low, p.value);
    }
  EXPECT_EQ(range.high, high);
  EXPECT_EQ(range.low, low);
  EXPECT_GT(range.high, bars[45].open) << "the top band reaches above the bars";
  EXPECT_LT(range.low, bars[50].close) << "the bottom band reaches below the bars";
}

TEST(VisibleRangePassTest, MarksStandAtTheLeftmostExtreme) {
  // Bar 0 in view holds the highest high; bars 2 and 4 share the lowest low.
  const KlineBars bars = {PassBar(10, 11, 20, 9), PassBar(11, 12, 19, 8), PassBar(12, 11, 13, 5),
                          PassBar(11, 12, 20, 7), PassBar(12, 13, 14, 5), PassBar(13, 14, 15, 6)};
  for (int indicator = kKlMainMa; indicator <= kKlMainDdhx; ++indicator) {
    Series series;
    const KlVisibleRange range = RunPass(bars, 0, Items(6), indicator, series);
    EXPECT_EQ(range.highMark.price, 20) << indicator;
    EXPECT_EQ(range.highMark.x, CentreOf(0)) << indicator;
    EXPECT_EQ(range.lowMark.price, 5) << indicator;
    EXPECT_EQ(range.lowMark.x, CentreOf(2)) << indicator;
  }
}

// MA组合 leaves out averages of 0 and below; BOLL and PUBU leave out only 0.
TEST(VisibleRangePassTest, ValuesLeftOutOfTheLines) {
  KlMainParams params = Params();
  params.bollN = 2;
  params.bollM = 2;
  std::fill(std::begin(params.ma), std::end(params.ma), 2u);
  std::fill(std::begin(params.pubu), std::end(params.pubu), 1u);
  // Closes around 0: the two-bar middle band is exactly 0 where they cancel.
  const KlineBars bars = PassBarsFromCloses({-1, 1, -1, 1, -3, -5, -7});
  const std::vector<SOUI::CRect> items = Items(bars.size());

  Series series;
  RunPass(bars, 0, items, kKlMainBoll, series, params);
  std::vector<double> mids;
  for (const CKlCurvePoint &p : series[kKlBollSeries]) mids.push_back(p.value);
  EXPECT_EQ(mids, (std::vector<double>{-1, -4, -6}));  // bars 4 .. 6; bars 1 .. 3 average 0
  EXPECT_EQ(series[kKlBollSeries + 1].size(), 6u);      // the bands around 0 are kept
  EXPECT_EQ(series[kKlBollSeries + 2].size(), 6u);

  RunPass(bars, 0, items, kKlMainMa, series, params);
  EXPECT_TRUE(series[kKlMaSeries].empty()) << "every average is 0 or below";

  RunPass(bars, 0, items, kKlMainPubu, series, params);
  for (const CKlCurvePoint &p : series[kKlPubuSeries]) EXPECT_NE(p.value, 0);
  EXPECT_GE(series[kKlPubuSeries].size(), 3u);
  EXPECT_LT(series[kKlPubuSeries].back().value, 0) << "negative values are drawn";
}

// A buy arrow where the MACD rises after a bar that did not, a sell arrow
// where it falls after a rising bar, nothing on the bars in between.
TEST(VisibleRangePassTest, VezArrowsFollowTheMacdTurns) {
  const KlineBars bars = RandomPassBars(400, 3);
  const KlMainParams p = Params();
  int buys = 0, sells = 0, quietRises = 0;
  for (int first : {0, 1, 30, 250}) {
    Series series;
    const std::vector<SOUI::CRect> items = Items(150);
    const KlVisibleRange range = RunPass(bars, first, items, kKlMainVez, series);
    ASSERT_EQ(range.signals.size(), std::min<size_t>(150, bars.size() - first));
    auto macd = [&](int i) {
      MacdValue v;
      if (i >= 0) CalcMacd(bars, p.macdShort, p.macdLong, p.macdM, kPriceClose, static_cast<uint32_t>(i), v);
      return v.macd;
    };
    auto direction = [&](int i) { return (macd(i) > macd(i - 1)) - (macd(i) < macd(i - 1)); };
    for (size_t k = 0; k < range.signals.size(); ++k) {
      const int i = first + static_cast<int>(k);
      const bool buy = direction(i) > 0 && direction(i - 1) <= 0;
      const bool sell = direction(i) < 0 && direction(i - 1) > 0;
      EXPECT_EQ(range.signals[k].buy, buy ? 1 : 0) << "bar " << i;
      EXPECT_EQ(range.signals[k].sell, sell ? 1 : 0) << "bar " << i;
      buys += buy;
      sells += sell;
      quietRises += direction(i) > 0 && !buy;
    }
  }
  EXPECT_GT(buys, 0);
  EXPECT_GT(sells, 0);
  EXPECT_GT(quietRises, 0) << "a rise after a rise gets no arrow";
  // Every other indicator clears the arrows.
  for (int indicator : {kKlMainMa, kKlMainBoll, kKlMainPubu, kKlMainDdhx}) {
    Series series;
    const KlVisibleRange range = RunPass(bars, 250, Items(150), indicator, series);
    ASSERT_EQ(range.signals.size(), 150u);
    for (const KlCandleSignals &s : range.signals) ASSERT_TRUE(s.buy == 0 && s.sell == 0) << indicator;
  }
}

// The calculator's segments over the bars in view, from the centre of the
// start bar's item to the centre of the end bar's item.
TEST(VisibleRangePassTest, DdhxSegmentsFollowTheBarsInView) {
  std::vector<double> highs = {105, 110, 104, 99, 103, 109, 114, 108, 102, 97, 101, 107};
  KlineBars bars;
  for (double h : highs) bars.push_back(PassBar(h - 2, h - 3, h, h - 5));
  struct Entry {
    int x1;
    double price1;
    int x2;
    double price2;
    bool operator==(const Entry &) const = default;
  };
  auto entries = [](const std::vector<CKlCurvePoint> &list) {
    std::vector<Entry> out;
    for (const CKlCurvePoint &p : list) {
      EXPECT_EQ(p.value, 0);
      EXPECT_TRUE(p.itemRect.IsRectNull());
      out.push_back({p.x1, p.price1, p.x2, p.price2});
    }
    return out;
  };
  const struct {
    int first;
    size_t count;
    std::vector<Entry> rising, falling;
  } views[] = {
      {0, 12, {{CentreOf(3), 94, CentreOf(6), 114}}, {{CentreOf(6), 114, CentreOf(9), 92}}},
      // The falling segment ends right of the view.
      {0, 10, {{CentreOf(3), 94, CentreOf(6), 114}}, {}},
      {0, 8, {}, {}},
      // Scrolled two bars on: other turning points among the bars in view.
      {2, 10, {{CentreOf(3), 104, CentreOf(4), 114}}, {{CentreOf(4), 114, CentreOf(7), 92}}},
  };
  for (const auto &v : views) {
    Series series;
    series[kKlMaSeries].resize(3);  // another indicator's line stays
    RunPass(bars, v.first, Items(v.count), kKlMainDdhx, series);
    EXPECT_EQ(entries(series[kKlRisingSeries]), v.rising) << v.first << " + " << v.count;
    EXPECT_EQ(entries(series[kKlFallingSeries]), v.falling) << v.first << " + " << v.count;
    EXPECT_EQ(series[kKlMaSeries].size(), 3u);
  }
}

// The bars walked are those both the items and the series have; without
// any the range and the marks stay 0. An unknown indicator walks nothing.
TEST(VisibleRangePassTest, WalksOnlyBarsThatExist) {
  const KlineBars bars = RandomPassBars(20, 4);
  const struct {
    const char *what;
    int first;
    size_t items;
    size_t walked;
  } cases[] = {
      {"more items than bars", 15, 10, 5}, {"fewer items than bars", 2, 4, 4}, {"first past the bars", 20, 5, 0},
      {"no first bar", -1, 5, 0},          {"no items", 0, 0, 0},
  };
  for (const auto &c : cases) {
    Series series;
    series[kKlMaSeries].resize(7);
    const KlVisibleRange range = RunPass(bars, c.first, Items(c.items), kKlMainMa, series);
    EXPECT_EQ(range.signals.size(), c.walked) << c.what;
    if (c.walked > 0) continue;
    EXPECT_TRUE(series[kKlMaSeries].empty()) << c.what << ": the lines shown are emptied";
    EXPECT_EQ(range.high, 0) << c.what;
    EXPECT_EQ(range.low, 0) << c.what;
    EXPECT_EQ(range.highMark.price, 0) << c.what;
    EXPECT_EQ(range.lowMark.x, 0) << c.what;
  }
  const KlineBars none;
  Series series;
  EXPECT_EQ(RunPass(none, 0, Items(5), kKlMainDdhx, series).high, 0);
  for (int unknown : {0, 6}) {
    series[kKlMaSeries].resize(2);
    const KlVisibleRange range = RunPass(bars, 0, Items(10), unknown, series);
    EXPECT_TRUE(range.signals.empty());
    EXPECT_EQ(range.high, 0);
    EXPECT_EQ(series[kKlMaSeries].size(), 2u);
  }
}

}  // namespace
