// The high/low point calculator: its series operations, the pivots of a
// flat run, the break marks, and the segments of small hand-made series,
// also far above the prices where a "no candidate" marker of 30000 would
// break the search for a lower low.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chart/HighLowPointCalc.h"

namespace {

using Calc = HighLowPointCalc;
using Signals = Calc::Signals;

// Bars whose lows lie `depth` under their highs.
std::vector<HighLowBar> FromHighs(const std::vector<double> &highs, double depth) {
  std::vector<HighLowBar> bars;
  for (double h : highs) bars.push_back({h, h - depth});
  return bars;
}

std::vector<HighLowBar> Shifted(std::vector<HighLowBar> bars, double by) {
  for (HighLowBar &b : bars) {
    b.high += by;
    b.low += by;
  }
  return bars;
}

std::vector<PivotSegment> Shifted(std::vector<PivotSegment> segments, double by) {
  for (PivotSegment &s : segments) {
    s.startPrice += by;
    s.endPrice += by;
  }
  return segments;
}

// Falls to bar 3, climbs to bar 6, falls to bar 9, climbs again.
const std::vector<HighLowBar> kZigZag = FromHighs({105, 110, 104, 99, 103, 109, 114, 108, 102, 97, 101, 107}, 5);

TEST(HighLowPointCalcTest, PriceWindowOperations) {
  const std::vector<HighLowBar> bars = {{10, 1}, {30, 3}, {20, 2}, {40, -5}};
  const struct {
    const char *what;
    double (*op)(std::span<const HighLowBar>, Calc::PriceKind, int, int);
    Calc::PriceKind kind;
    int i, n;
    double want;
  } cases[] = {
      {"value ago, far enough", Calc::ValueAgo, Calc::kHigh, 3, 2, 30},
      {"value ago, too early: own price", Calc::ValueAgo, Calc::kHigh, 1, 2, 30},
      {"value ago of the low", Calc::ValueAgo, Calc::kLow, 2, 1, 3},
      {"value ago of 0 bars", Calc::ValueAgo, Calc::kLow, 3, 0, -5},
      {"highest inside the bars", Calc::HighestOf, Calc::kHigh, 3, 2, 40},
      {"highest, window before bar 0", Calc::HighestOf, Calc::kHigh, 1, 5, 30},
      {"highest of one bar", Calc::HighestOf, Calc::kHigh, 2, 1, 20},
      {"lowest inside the bars", Calc::LowestOf, Calc::kLow, 2, 2, 2},
      {"lowest, window before bar 0", Calc::LowestOf, Calc::kLow, 0, 5, 1},
      {"lowest of highs", Calc::LowestOf, Calc::kHigh, 3, 4, 10},
  };
  for (const auto &c : cases) EXPECT_EQ(c.op(bars, c.kind, c.i, c.n), c.want) << c.what;
}

TEST(HighLowPointCalcTest, SignalOperations) {
  enum Op { kFilter, kBackset, kSince };
  const struct {
    const char *what;
    Op op;
    Signals in;
    int n;
    Signals want;
  } cases[] = {
      {"filter keeps a signal and blocks the next n", kFilter, {1, 1, 1, 1, 0, 1}, 2, {1, 0, 0, 1, 0, 0}},
      {"filter counts down without a signal", kFilter, {1, 0, 0, 1, 1}, 2, {1, 0, 0, 1, 0}},
      {"filter of 0 blocks nothing", kFilter, {1, 1, 0, 1}, 0, {1, 1, 0, 1}},
      {"filter passes only a signal of 1", kFilter, {2, 1, 0}, 1, {0, 1, 0}},
      {"backset sets the last n, the new one included", kBackset, {0, 0, 0, 1, 0}, 3, {0, 1, 1, 1, 0}},
      {"backset where fewer exist", kBackset, {0, 1, 0}, 3, {1, 1, 0}},
      {"backset below 1 appends 0", kBackset, {0, -1, 0}, 2, {0, 0, 0}},
      {"bars since the last signal", kSince, {1, 0, 0, 1, 0}, 0, {0, 1, 2, 0, 1}},
      {"bars since, counted from before bar 0", kSince, {0, 0, 1}, 0, {1, 2, 0}},
  };
  for (const auto &c : cases) {
    Signals got;
    int32_t counter = 0;
    switch (c.op) {
      case kFilter:
        for (int32_t s : c.in) Calc::FilterStep(got, s, c.n, counter);
        break;
      case kBackset:
        for (int32_t s : c.in) Calc::BacksetStep(got, s, c.n);
        break;
      case kSince: got = Calc::BarsSinceLast(c.in); break;
    }
    EXPECT_EQ(got, c.want) << c.what;
  }
}

// Every bar of a flat run of highs whose value two bars back is the
// window's highest is a pivot; the filter keeps the first and blocks two.
TEST(HighLowPointCalcTest, FlatRunOfHighs) {
  const std::vector<HighLowBar> bars = FromHighs({5, 7, 7, 7, 7, 7, 6, 4}, 2);
  const Signals pivots = Calc::Pivots(bars, Calc::kHigh, 2);
  EXPECT_EQ(pivots, (Signals{1, 1, 0, 1, 1, 1, 1, 1}));
  Signals filtered;
  int32_t counter = 0;
  for (int32_t p : pivots) Calc::FilterStep(filtered, p, 2, counter);
  EXPECT_EQ(filtered, (Signals{1, 0, 0, 1, 0, 0, 1, 0}));
}

TEST(HighLowPointCalcTest, BarOneAndTheLastBarAlwaysBreak) {
  for (size_t count : {1u, 2u, 6u}) {
    const std::vector<HighLowBar> bars(count, HighLowBar{100, 90});
    const Signals none(count, 0);
    Signals want(count, 0);
    if (count > 1) want[1] = 1;
    want[count - 1] = 1;
    EXPECT_EQ(Calc::BreakMarks(bars, none, none, 2), want) << count << " bars";
  }
}

TEST(HighLowPointCalcTest, SegmentsOfSmallSeries) {
  const struct {
    const char *what;
    std::vector<HighLowBar> bars;
    std::vector<PivotSegment> rising, falling;
  } cases[] = {
      {"no bars", {}, {}, {}},
      {"one bar", {{100, 90}}, {}, {}},
      // The low point at the bottom opens a rising segment that no high
      // point closes: it is dropped.
      {"V shape", FromHighs({110, 108, 106, 104, 102, 104, 106, 108, 110}, 4), {}, {}},
      {"zig-zag", kZigZag, {{3, 94, 6, 114}}, {{6, 114, 9, 92}}},
  };
  for (const auto &c : cases) {
    Calc calc;
    calc.Compute(c.bars);
    EXPECT_EQ(calc.GetRisingSegments(), c.rising) << c.what;
    EXPECT_EQ(calc.GetFallingSegments(), c.falling) << c.what;
  }
}

TEST(HighLowPointCalcTest, CalculatorsAgreeAndComputeAppends) {
  Calc one, two;
  one.Compute(kZigZag);
  two.Compute(kZigZag);
  EXPECT_EQ(one.GetRisingSegments(), two.GetRisingSegments());
  EXPECT_EQ(one.GetFallingSegments(), two.GetFallingSegments());

  one.Compute(kZigZag);
  std::vector<PivotSegment> twice = two.GetRisingSegments();
  twice.insert(twice.end(), twice.begin(), twice.end());
  EXPECT_EQ(one.GetRisingSegments(), twice);
  EXPECT_EQ(one.GetFallingSegments().size(), 2u * two.GetFallingSegments().size());
}

// Prices above 30000 find the same turning points as the same moves lower
// down.
TEST(HighLowPointCalcTest, HighPricesGiveTheSameSegments) {
  Calc low, high;
  low.Compute(kZigZag);
  high.Compute(Shifted(kZigZag, 40000));
  ASSERT_FALSE(low.GetRisingSegments().empty());
  EXPECT_EQ(high.GetRisingSegments(), Shifted(low.GetRisingSegments(), 40000));
  EXPECT_EQ(high.GetFallingSegments(), Shifted(low.GetFallingSegments(), 40000));
}

}  // namespace
