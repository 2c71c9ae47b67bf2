// Indicator formulas: guards, the worked cases of each formula, the mended
// degenerate parameters, and the series forms against the single-bar ones.
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chart/IndicatorSeries.h"
#include "chart/Indicators.h"

namespace {

// Put into outputs before a call; it is only stored and compared, never computed with, so exact
// comparison is enough to tell a written field from an untouched one.
constexpr double kSentinel = 12345.678;

// The arguments run open, close, high, low, not the customary open, high, low, close. All are
// doubles, so a swapped pair compiles silently.
CKlineBar Bar(double open, double close, double high, double low, int32_t volume) {
  CKlineBar b;
  b.open = open;
  b.close = close;
  b.high = high;
  b.low = low;
  b.volume = volume;
  return b;
}

// Bars whose open, high and low equal the close.
KlineBars FromCloses(const std::vector<double> &closes, int32_t volume = 100) {
  KlineBars bars;
  for (double c : closes) bars.push_back(Bar(c, c, c, c, volume));
  return bars;
}

// A deterministic random walk with distinct open, high, low and close.
KlineBars RandomBars(size_t count, uint32_t seed = 7) {
  // The fixed seed makes every run repeat, but the standard leaves the algorithm of
  // normal_distribution to the library, so the values may differ between toolchains. Tests on
  // these bars therefore compare one computation with another, not with literal prices.
  std::mt19937 rng(seed);
  std::normal_distribution<double> step(0, 3);
  std::uniform_int_distribution<int32_t> volume(1, 5000);
  KlineBars bars;
  double price = 4000;
  for (size_t i = 0; i < count; ++i) {
    // A bar opens at the previous close, so the walk has no gaps. Bars are drawn one after another
    // from the same generator, so a shorter series with the same seed is a prefix of a longer one.
    const double open = price;
    price += step(rng);
    const double close = price;
    // The absolute value keeps the high at or above both open and close, and the low below at or
    // under both, whatever sign the step draws.
    const double high = std::max(open, close) + std::fabs(step(rng));
    const double low = std::min(open, close) - std::fabs(step(rng));
    bars.push_back(Bar(open, close, high, low, volume(rng)));
  }
  return bars;
}

// Multiplies the index instead of adding the step repeatedly, so rounding does not pile up.
// Range(100, -1, 20) falls from 100 to 81; a count of 0 gives an empty vector.
std::vector<double> Range(double from, double step, size_t count) {
  std::vector<double> v;
  for (size_t i = 0; i < count; ++i) v.push_back(from + step * static_cast<double>(i));
  return v;
}

// Every single-bar formula behind one signature, for the table tests: calls
// it with periods (n1, n2, n3) at q and reports whether it computed and the
// values it wrote into a record pre-filled with kSentinel.
struct Formula {
  // Also the lookup key: RejectedCallsWriteNothing finds an entry by comparing this text with
  // GuardCase::formula, so the two spellings must agree.
  const char *name;
  // The vector receives the record's doubles in declaration order, whether or not the call
  // succeeded.
  std::function<bool(const KlineBars &, uint32_t, uint32_t, uint32_t, uint32_t, std::vector<double> &)> call;
};

// Adapts a typed formula to the common signature by viewing its record as a flat array of doubles.
// Record must therefore consist of double members only; a plain double is the one-field case. The
// callable is captured by value because the returned Formula outlives this call.
template <class Record, class F>
Formula MakeRecordFormula(const char *name, F f) {
  return {name, [f](const KlineBars &bars, uint32_t n1, uint32_t n2, uint32_t n3, uint32_t q, std::vector<double> &v) {
            // Checks only that the size is a whole number of doubles. Two 32-bit members would
            // pass it too, so the member types remain a precondition for new records.
            static_assert(sizeof(Record) % sizeof(double) == 0);
            Record r;
            double *fields = reinterpret_cast<double *>(&r);
            const size_t count = sizeof(Record) / sizeof(double);
            for (size_t i = 0; i < count; ++i) fields[i] = kSentinel;
            const bool ok = f(bars, n1, n2, n3, q, r);
            // Copied on failure as well, because the guard tests inspect the fields of a rejected
            // call. The assignment also discards whatever an earlier call left in v.
            v.assign(fields, fields + count);
            return ok;
          }};
}

// Each entry maps n1, n2 and n3 to its own parameters and ignores the rest: MACD reads short, long
// and averaging period, BOLL reads its window and divisor with the width fixed at 2, OBV reads
// none.
const std::vector<Formula> &AllFormulas() {
  // Built on the first call and kept until exit, so pointers to entries, such as the one the guard
  // test keeps after its search, stay valid.
  static const std::vector<Formula> formulas = {
      MakeRecordFormula<double>("MA simple", [](auto &b, uint32_t n, uint32_t, uint32_t, uint32_t q, double &o) { return CalcMa(b, n, kMaSimple, kPriceClose, q, o); }),
      MakeRecordFormula<double>("MA exponential", [](auto &b, uint32_t n, uint32_t, uint32_t, uint32_t q, double &o) { return CalcMa(b, n, kMaExponential, kPriceClose, q, o); }),
      MakeRecordFormula<double>("MA smoothed", [](auto &b, uint32_t n, uint32_t, uint32_t, uint32_t q, double &o) { return CalcMa(b, n, kMaSmoothed, kPriceMedian, q, o); }),
      MakeRecordFormula<BollValue>("BOLL", [](auto &b, uint32_t n, uint32_t m, uint32_t, uint32_t q, BollValue &o) { return CalcBoll(b, n, m, 2, kMaSimple, kPriceClose, q, o); }),
      MakeRecordFormula<double>("PUBU", [](auto &b, uint32_t n, uint32_t, uint32_t, uint32_t q, double &o) { return CalcPubu(b, n, kPriceClose, q, o); }),
      MakeRecordFormula<double>("VR", [](auto &b, uint32_t n, uint32_t, uint32_t, uint32_t q, double &o) { return CalcVr(b, n, q, o); }),
      MakeRecordFormula<MacdValue>("MACD", [](auto &b, uint32_t x, uint32_t y, uint32_t m, uint32_t q, MacdValue &o) { return CalcMacd(b, x, y, m, kPriceClose, q, o); }),
      MakeRecordFormula<KdjValue>("KDJ", [](auto &b, uint32_t n, uint32_t m1, uint32_t m2, uint32_t q, KdjValue &o) { return CalcKdj(b, n, m1, m2, q, o); }),
      MakeRecordFormula<double>("RSI", [](auto &b, uint32_t n, uint32_t, uint32_t, uint32_t q, double &o) { return CalcRsi(b, n, kPriceClose, q, o); }),
      MakeRecordFormula<double>("CCI", [](auto &b, uint32_t n, uint32_t, uint32_t, uint32_t q, double &o) { return CalcCci(b, n, q, o); }),
      MakeRecordFormula<double>("BIAS", [](auto &b, uint32_t n, uint32_t, uint32_t, uint32_t q, double &o) { return CalcBias(b, n, q, o); }),
      MakeRecordFormula<double>("OBV", [](auto &b, uint32_t, uint32_t, uint32_t, uint32_t q, double &o) { return CalcObv(b, q, o); }),
      MakeRecordFormula<double>("WR", [](auto &b, uint32_t n, uint32_t, uint32_t, uint32_t q, double &o) { return CalcWr(b, n, q, o); }),
      MakeRecordFormula<DmaValue>("DMA", [](auto &b, uint32_t x, uint32_t y, uint32_t m, uint32_t q, DmaValue &o) { return CalcDma(b, x, y, m, q, o); }),
      MakeRecordFormula<PsyValue>("PSY", [](auto &b, uint32_t n, uint32_t m, uint32_t, uint32_t q, PsyValue &o) { return CalcPsy(b, n, m, q, o); }),
      MakeRecordFormula<MacdPair>("MACD pair", [](auto &b, uint32_t x, uint32_t y, uint32_t m, uint32_t q, MacdPair &o) { return CalcMacdPair(b, x, y, m, kPriceClose, q, o); }),
      MakeRecordFormula<MacdTurn>("MACD turn", [](auto &b, uint32_t x, uint32_t y, uint32_t m, uint32_t q, MacdTurn &o) { return CalcMacdTurn(b, x, y, m, kPriceClose, q, o); }),
      MakeRecordFormula<double>("DIF", [](auto &b, uint32_t x, uint32_t y, uint32_t, uint32_t q, double &o) { return CalcDif(b, x, y, kPriceClose, q, o); }),
      MakeRecordFormula<double>("lowest close", [](auto &b, uint32_t n, uint32_t, uint32_t, uint32_t q, double &o) { return LowestClose(b, n, q, o); }),
      MakeRecordFormula<double>("highest close", [](auto &b, uint32_t n, uint32_t, uint32_t, uint32_t q, double &o) { return HighestClose(b, n, q, o); }),
  };
  return formulas;
}

// One written field is enough for false. An empty vector counts as unchanged, so v must come from
// a Formula call for the answer to mean anything.
bool Unchanged(const std::vector<double> &v) {
  for (double x : v)
    if (x != kSentinel) return false;
  return true;
}

// The guard of each formula at the edge of its window, as (periods, last
// rejected q, first accepted q).
struct GuardCase {
  const char *formula;
  // Periods a formula does not take are 0 here; its table entry ignores them.
  uint32_t n1, n2, n3;
  // Neighbouring bars, so an off-by-one in a guard fails on one side. A 5-bar average starts at 4,
  // PUBU with n = 4 needs 16 bars and starts at 15, and RSI 14 starts at 14 because 14 price
  // changes need 15 closes.
  uint32_t lastRejected, firstAccepted;
};

TEST(IndicatorGuardTest, RejectedCallsWriteNothing) {
  const KlineBars bars = RandomBars(200);
  // OBV has no window to wait for and is checked separately below. The MACD pair and turn are left
  // out because they succeed from bar 0, as PairAndTurn shows.
  const std::vector<GuardCase> cases = {
      {"MA simple", 5, 0, 0, 3, 4},       {"MA exponential", 10, 0, 0, 8, 9}, {"MA smoothed", 5, 0, 0, 3, 4},
      {"BOLL", 26, 26, 0, 24, 25},        {"PUBU", 4, 0, 0, 14, 15},          {"VR", 26, 0, 0, 24, 25},
      {"MACD", 12, 26, 9, 24, 25},        {"KDJ", 9, 3, 3, 7, 8},             {"RSI", 14, 0, 0, 13, 14},
      {"CCI", 14, 0, 0, 12, 13},          {"BIAS", 6, 0, 0, 4, 5},            {"WR", 14, 0, 0, 12, 13},
      {"DMA", 10, 50, 10, 48, 49},        {"PSY", 12, 6, 0, 11, 12},          {"DIF", 12, 26, 0, 24, 25},
      {"lowest close", 5, 0, 0, 3, 4},    {"highest close", 5, 0, 0, 3, 4},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.formula);
    const Formula *f = nullptr;
    for (const auto &candidate : AllFormulas())
      if (std::string(candidate.name) == c.formula) f = &candidate;
    // ASSERT rather than EXPECT: the pointer is dereferenced next, so a misspelled name has to end
    // the test here.
    ASSERT_NE(f, nullptr);
    std::vector<double> v;
    EXPECT_FALSE(f->call(bars, c.n1, c.n2, c.n3, c.lastRejected, v));
    EXPECT_TRUE(Unchanged(v));
    EXPECT_TRUE(f->call(bars, c.n1, c.n2, c.n3, c.firstAccepted, v));
    // Success does not mean a full record. At bar 25 MACD writes its DIF alone while the other two
    // fields still hold the sentinel, and this check accepts that.
    EXPECT_FALSE(Unchanged(v));
    // Past the series.
    for (uint32_t q : {200u, 201u, UINT32_MAX}) {
      // 200 is the first index past the bars, and UINT32_MAX is the index for which q + 1 wraps to
      // 0 and would slip under a guard written that way.
      EXPECT_FALSE(f->call(bars, c.n1, c.n2, c.n3, q, v));
      EXPECT_TRUE(Unchanged(v));
    }
  }
  double out = kSentinel;
  EXPECT_FALSE(CalcObv(bars, 200, out));
  EXPECT_TRUE(CalcObv(bars, 199, out));
}

// Periods of 0, of the series' length and beyond, and the largest ones, at
// every bar and past the end: nothing reads outside the bars (the sanitizer
// build checks that) and nothing computed is NaN or infinite.
TEST(IndicatorGuardTest, ExtremePeriodsStayInsideTheSeriesAndFinite) {
  // The flat series makes price ranges and deviations 0, the zero closes make averages 0 as well,
  // and the empty one leaves no valid bar at all. These are the inputs on which a division could
  // yield NaN or infinity.
  for (const KlineBars &bars : {RandomBars(40), FromCloses(std::vector<double>(40, 3000.0)), FromCloses({0, 0, 0}),
                                KlineBars{}}) {
    const uint32_t size = static_cast<uint32_t>(bars.size());
    // For the empty series size - 1 wraps to UINT32_MAX, which is just one more extreme period.
    // UINT32_MAX / 4 + 1 is 2^30, the smallest period whose fourfold wraps to 0 in 32 bits.
    const std::vector<uint32_t> periods = {0, 1, 2, 3, size - 1, size, size + 1, UINT32_MAX / 4 + 1, UINT32_MAX};
    for (const auto &f : AllFormulas()) {
      SCOPED_TRACE(f.name);
      for (uint32_t n1 : periods)
        for (uint32_t n2 : periods)
          for (uint32_t n3 : {0u, 1u, 3u, size + 1, UINT32_MAX})
            for (uint32_t q = 0; q < size + 2; ++q) {
              std::vector<double> v;
              if (f.call(bars, n1, n2, n3, q, v)) {
                // The sentinel is finite, so a field that a successful call leaves unwritten
                // passes here; the tests of the single formulas check which fields are due.
                for (double x : v) ASSERT_TRUE(std::isfinite(x)) << n1 << "," << n2 << "," << n3 << " q " << q;
              }
            }
    }
  }
}

TEST(MovingAverageTest, SimpleAverageOfTheWindow) {
  const KlineBars bars = FromCloses(Range(10, 1, 10));  // 10, 11, ... 19
  double out = kSentinel;
  EXPECT_FALSE(CalcMa(bars, 5, kMaSimple, kPriceClose, 3, out));
  EXPECT_EQ(out, kSentinel);
  // Bar 4 is the first with five closes behind it: 10 to 14 average 12. Over the ten bars the sum
  // is 145, hence 14.5 below.
  ASSERT_TRUE(CalcMa(bars, 5, kMaSimple, kPriceClose, 4, out));
  EXPECT_DOUBLE_EQ(out, 12);
  ASSERT_TRUE(CalcMa(bars, 10, kMaSimple, kPriceClose, 9, out));
  EXPECT_DOUBLE_EQ(out, 14.5);
  // Smoothed: (sum - sum / n + close(q)) / n.
  ASSERT_TRUE(CalcMa(bars, 5, kMaSmoothed, kPriceClose, 4, out));
  // The window sum is 60 and its fifth part 12; taking that out and adding the last close of 14
  // gives 62 / 5 = 12.4.
  EXPECT_DOUBLE_EQ(out, (60 - 12 + 14) / 5.0);
  // An unknown mode computes nothing but reports success.
  out = kSentinel;
  // A true result alone does not prove that out was set, so a caller passing an unchecked mode has
  // to initialise it.
  EXPECT_TRUE(CalcMa(bars, 5, static_cast<MaMode>(3), kPriceClose, 4, out));
  EXPECT_EQ(out, kSentinel);
}

TEST(MovingAverageTest, PriceSources) {
  // One bar with a different value for each price, so a mixed-up source cannot go unnoticed. Code
  // 2 is the middle of high and low, (8 + 4) / 2 = 6; codes outside 0 to 4 are expected to read as
  // price 0.
  const KlineBars bars = {Bar(1, 2, 8, 4, 0)};
  const std::vector<std::pair<int, double>> cases = {{0, 1}, {1, 2}, {2, 6}, {3, 8}, {4, 4}, {5, 0}, {-1, 0}};
  for (const auto &[code, price] : cases) {
    double out = kSentinel;
    // With a period of 1 the average is the price itself, which permits the exact comparison.
    ASSERT_TRUE(CalcMa(bars, 1, kMaSimple, static_cast<PriceSource>(code), 0, out));
    EXPECT_EQ(out, price) << "source " << code;
  }
  // The smoothed average's last term is the close whatever the source.
  double out = 0;
  ASSERT_TRUE(CalcMa(bars, 1, kMaSmoothed, kPriceHigh, 0, out));
  // Sum 8, minus 8 / 1, plus the close 2, divided by 1: the high cancels out and 2 remains.
  EXPECT_EQ(out, 8 - 8 + 2);
}

TEST(MovingAverageTest, ExponentialWindowStartsAtMostFourPeriodsBack) {
  const KlineBars base = RandomBars(120);
  auto ema = [](const KlineBars &bars, uint32_t q) {
    double out = 0;
    EXPECT_TRUE(CalcMa(bars, 10, kMaExponential, kPriceClose, q, out));
    return out;
  };
  // Recomputes the average independently: the close at start seeds it, then each later close
  // enters with weight 2 / (n + 1), which is 2 / 11 for n = 10.
  auto reference = [&](uint32_t start, uint32_t q) {
    double e = base[start].close;
    for (uint32_t i = start + 1; i <= q; ++i) e = (2 * base[i].close + 9 * e) / 11;
    return e;
  };
  // Four periods back from 100 is bar 60. From bar 40 they would reach bar 0, but the seed is not
  // taken before bar 9, the first with ten closes.
  EXPECT_DOUBLE_EQ(ema(base, 100), reference(60, 100));
  EXPECT_DOUBLE_EQ(ema(base, 40), reference(9, 40));
  // Bars before the start take no part; the seed bar does.
  for (auto [q, outside, seed] : {std::tuple{100u, 59u, 60u}, std::tuple{40u, 8u, 9u}}) {
    KlineBars changed = base;
    changed[outside].close += 500;
    // Exact equality is justified: if the changed bar is not read, both calls do the same
    // arithmetic on the same numbers.
    EXPECT_EQ(ema(changed, q), ema(base, q));
    changed[seed].close += 500;
    // The seed's share shrinks by 9 / 11 per bar. After 40 bars about 0.0003 of it is left, so the
    // shift of 500 still moves the result by roughly 0.16, far above rounding.
    EXPECT_NE(ema(changed, q), ema(base, q));
  }
}

TEST(BollTest, BandsFromTheVarianceDividedByM) {
  const KlineBars bars = FromCloses({2, 4, 4, 4, 5, 5, 7, 9});  // mean 5, squares sum 32
  BollValue v;
  // Variance 32 / 8 = 4, deviation 2, width 2: the bands lie 4 from the middle, at 9 and 1.
  ASSERT_TRUE(CalcBoll(bars, 8, 8, 2, kMaSimple, kPriceClose, 7, v));
  EXPECT_DOUBLE_EQ(v.mid, 5);
  EXPECT_DOUBLE_EQ(v.top, 9);
  EXPECT_DOUBLE_EQ(v.bottom, 1);
  // The window stays at 8 bars while the divisor drops to 2, which shows that the two periods are
  // independent.
  ASSERT_TRUE(CalcBoll(bars, 8, 2, 1, kMaSimple, kPriceClose, 7, v));
  EXPECT_DOUBLE_EQ(v.top, 9);  // sqrt(32 / 2) = 4
  // m = 0 divides by 1 instead of 0.
  ASSERT_TRUE(CalcBoll(bars, 8, 0, 1, kMaSimple, kPriceClose, 7, v));
  EXPECT_DOUBLE_EQ(v.top, 5 + std::sqrt(32.0));
}

TEST(PubuTest, AverageOfThreeAverages) {
  const KlineBars bars = RandomBars(60);
  double out = 0, a = 0, b = 0, e = 0;
  ASSERT_TRUE(CalcPubu(bars, 4, kPriceClose, 50, out));
  // The parts are simple averages over 2n and 4n bars and an exponential one over n. The results
  // of these calls can go unchecked because bar 50 lies well past the longest window of 16.
  CalcMa(bars, 8, kMaSimple, kPriceClose, 50, a);
  CalcMa(bars, 16, kMaSimple, kPriceClose, 50, b);
  CalcMa(bars, 4, kMaExponential, kPriceClose, 50, e);
  EXPECT_DOUBLE_EQ(out, (e + a + b) / 3);
  // A period so large that 4n would wrap is not computable.
  EXPECT_FALSE(CalcPubu(bars, UINT32_MAX / 4 + 1, kPriceClose, 50, out));
}

TEST(VrTest, RisingOverFallingVolumeOfNMinusOneBars) {
  KlineBars bars = {Bar(10, 11, 11, 10, 999),  // outside the n - 1 bars
                    Bar(10, 12, 12, 10, 300), Bar(12, 11, 12, 11, 100), Bar(11, 11, 11, 11, 5000),
                    Bar(11, 13, 13, 11, 200)};
  double out = kSentinel;
  // With n = 5 at bar 4 only bars 1 to 4 count. 300 and 200 rise, 100 falls, and the 5000 of the
  // bar that closes at its open belongs to neither side.
  ASSERT_TRUE(CalcVr(bars, 5, 4, out));
  EXPECT_DOUBLE_EQ(out, 500.0 / 100 * 100);
  EXPECT_EQ(UpVolumeSum(bars, 5, 4), 500);
  EXPECT_EQ(DownVolumeSum(bars, 5, 4), 100);
  // No falling bar: 0, however much rises.
  bars[2] = Bar(11, 12, 12, 11, 100);
  ASSERT_TRUE(CalcVr(bars, 5, 4, out));
  // The denominator is 0 now that bar 2 rises, and the formula is expected to answer 0 instead of
  // infinity.
  EXPECT_EQ(out, 0);
  // Volumes whose sum passes 32 bits.
  KlineBars big(6, Bar(1, 2, 2, 1, INT32_MAX));
  big[5] = Bar(2, 1, 2, 1, 1);
  // The window holds bars 1 to 5, and the last one falls, so four volumes of INT32_MAX add up. The
  // falling volume of 1 keeps the ratio below equal to this sum times 100.
  EXPECT_EQ(UpVolumeSum(big, 6, 5), 4 * int64_t{INT32_MAX});
  ASSERT_TRUE(CalcVr(big, 6, 5, out));
  EXPECT_DOUBLE_EQ(out, 4.0 * INT32_MAX * 100);
}

TEST(MacdTest, DeaAndBarAreWrittenOnceMDifsExist) {
  const KlineBars bars = RandomBars(80);
  const uint32_t a = 12, b = 26, m = 9;
  for (uint32_t q = b - 1; q < 60; ++q) {
    // Filled anew for each bar; otherwise a value written at an earlier bar would hide a field
    // that this call left alone.
    MacdValue v{kSentinel, kSentinel, kSentinel};
    ASSERT_TRUE(CalcMacd(bars, a, b, m, kPriceClose, q, v)) << q;
    double dif = 0;
    ASSERT_TRUE(CalcDif(bars, a, b, kPriceClose, q, dif));
    EXPECT_EQ(v.dif, dif);
    // The first DIF is at bar 25 and nine of them exist from bar 33, so 32 is the last bar without
    // an average. The literal 6 stands for m - 3 and has to move along if m changes.
    if (q <= b + 6) {
      EXPECT_EQ(v.dea, kSentinel) << q;
      EXPECT_EQ(v.macd, kSentinel) << q;
    } else {
      double sum = 0;
      // DEA is checked as the plain mean of the last m DIFs, not as an exponential average, and
      // the bar as twice the distance of DIF from it.
      for (uint32_t i = q - m + 1; i <= q; ++i) {
        double d = 0;
        CalcDif(bars, a, b, kPriceClose, i, d);
        sum += d;
      }
      EXPECT_DOUBLE_EQ(v.dea, sum / m) << q;
      EXPECT_DOUBLE_EQ(v.macd, (dif - sum / m) * 2) << q;
    }
  }
}

TEST(MacdTest, DifIsTheDifferenceOfTwoSeededAverages) {
  const KlineBars bars = FromCloses({1, 2, 3, 4, 5});
  double dif = 0;
  ASSERT_TRUE(CalcDif(bars, 2, 3, kPriceClose, 4, dif));
  // EMA(2) from bar 1: 2, then 3, 4, 5 with k = 2/3; EMA(3) from bar 2: 3, then 4, 5 with k = 1/2.
  double e2 = 2, e3 = 3;
  for (double p : {3.0, 4.0, 5.0}) e2 = 2.0 / 3 * p + 1.0 / 3 * e2;
  for (double p : {4.0, 5.0}) e3 = 0.5 * p + 0.5 * e3;
  EXPECT_DOUBLE_EQ(dif, e2 - e3);
}

TEST(MacdTest, DegeneratePeriods) {
  const KlineBars bars = RandomBars(60);
  // Shared by both rejected calls, so a single check afterwards covers them.
  MacdValue v{kSentinel, kSentinel, kSentinel};
  EXPECT_FALSE(CalcMacd(bars, 0, 26, 9, kPriceClose, 50, v));   // no short period
  EXPECT_FALSE(CalcMacd(bars, 30, 26, 9, kPriceClose, 50, v));  // short longer than long
  EXPECT_EQ(v.dif, kSentinel);
  // m = 0 averages one DIF: the bar is 0.
  ASSERT_TRUE(CalcMacd(bars, 12, 26, 0, kPriceClose, 25, v));
  // Bar 25 has exactly one DIF. With m counted as 1 its mean is that DIF, so the fields agree
  // exactly and the bar is exactly 0.
  EXPECT_EQ(v.dea, v.dif);
  EXPECT_EQ(v.macd, 0);
}

TEST(MacdTest, PairAndTurn) {
  KlineBars bars = FromCloses(Range(100, 1, 50));
  // A sine with a period of about 21 bars on a slight upward drift: two full swings fit into 50
  // bars, so the MACD bar both grows and shrinks.
  for (size_t i = 0; i < bars.size(); ++i) bars[i].close = 100 + std::sin(i * 0.3) * 10 + i * 0.2;
  const uint32_t a = 3, b = 6, m = 2;

  MacdPair pair{kSentinel, kSentinel};
  ASSERT_TRUE(CalcMacdPair(bars, a, b, m, kPriceClose, 30, pair));
  MacdValue now, before;
  CalcMacd(bars, a, b, m, kPriceClose, 30, now);
  CalcMacd(bars, a, b, m, kPriceClose, 29, before);
  EXPECT_EQ(pair.current, now.macd);
  EXPECT_EQ(pair.previous, before.macd);
  // Unlike CalcMacd, the pair succeeds where no bar can be computed and supplies 0 for it, which
  // includes the missing predecessor of bar 0.
  ASSERT_TRUE(CalcMacdPair(bars, a, b, m, kPriceClose, 0, pair));
  EXPECT_EQ(pair.current, 0);
  EXPECT_EQ(pair.previous, 0);

  // Counted so that the loop cannot pass on a series without turns, where each comparison would
  // merely be 0 against 0.
  int risingSeen = 0, fallingSeen = 0;
  for (uint32_t q = 0; q < bars.size(); ++q) {
    MacdTurn turn{kSentinel, kSentinel};
    ASSERT_TRUE(CalcMacdTurn(bars, a, b, m, kPriceClose, q, turn));
    CalcMacdPair(bars, a, b, m, kPriceClose, q, pair);
    const double expectRising = pair.current > pair.previous ? 1 : 0;
    const double expectFalling = pair.previous > pair.current ? 1 : 0;
    EXPECT_EQ(turn.rising, expectRising) << q;
    EXPECT_EQ(turn.falling, expectFalling) << q;
    risingSeen += turn.rising == 1;
    fallingSeen += turn.falling == 1;
    // The first MACD bar is at b + m - 2 = 6: the first long average comes at bar 5 and a second
    // DIF one bar later. Before that both values are the substituted 0 and neither flag may be
    // set.
    if (q < b + m - 2) {
      EXPECT_EQ(turn.rising + turn.falling, 0) << q;  // both bars still 0
    }
  }
  EXPECT_GT(risingSeen, 0);
  EXPECT_GT(fallingSeen, 0);
  // A flat series has every bar 0: equal, so neither turn.
  MacdTurn flat{kSentinel, kSentinel};
  // The strict comparison matters here: with "not less than", two equal bars would count as both
  // rising and falling.
  ASSERT_TRUE(CalcMacdTurn(FromCloses(std::vector<double>(40, 7.0)), a, b, m, kPriceClose, 30, flat));
  EXPECT_EQ(flat.rising, 0);
  EXPECT_EQ(flat.falling, 0);
}

TEST(KdjTest, FlatWindowDecaysKFromFifty) {
  const KlineBars bars = FromCloses(std::vector<double>(60, 3000.0));
  const uint32_t n = 9, m1 = 3, m2 = 3;
  // Highest and lowest close coincide, so the range is 0 and the result is defined as 0. Each step
  // of K then just multiplies it by 2 / 3.
  EXPECT_EQ(CalcRsv(bars, n, 30), 0);
  // K runs from 50 over bars s .. q: n + 1 steps once q > 2n, q - n + 1 before.
  for (uint32_t q : {8u, 9u, 12u, 18u, 19u, 40u}) {
    // For n = 9 this gives 0 steps at bar 8, 1 at 9, 4 at 12 and 10 at 18. From bar 19 on the cap
    // n + 1 = 10 applies, so the two rules meet without a jump.
    const uint32_t steps = q < n ? 0 : (q > 2 * n ? n + 1 : q - n + 1);
    // A tolerance is needed because pow and repeated multiplication round differently.
    EXPECT_NEAR(CalcK(bars, n, m1, q), 50 * std::pow(2.0 / 3, steps), 1e-12) << q;
  }
  KdjValue v;
  ASSERT_TRUE(CalcKdj(bars, n, m1, m2, 40, v));
  double d = 50;
  // D covers the last n + 1 = 10 bars, starting from 50. CalcK restarts its own run at 50 for each
  // bar, so the K values fed in here are not one continuing series.
  for (uint32_t i = 31; i <= 40; ++i) d = CalcK(bars, n, m1, i) / 3 + 2 * d / 3;
  EXPECT_DOUBLE_EQ(v.k, CalcK(bars, n, m1, 40));
  EXPECT_DOUBLE_EQ(v.d, d);
  EXPECT_DOUBLE_EQ(v.j, 3 * v.k - 2 * v.d);
  // The first computable bar: K is 50 (its run is empty), D one step from 50.
  ASSERT_TRUE(CalcKdj(bars, n, m1, m2, 8, v));
  EXPECT_EQ(v.k, 50);
  EXPECT_EQ(v.d, 50);
}

TEST(KdjTest, RsvReadsClosesOnly) {
  KlineBars bars = FromCloses({10, 20, 15});
  bars[1].high = 1000;
  bars[1].low = -1000;
  // By closes (15 - 10) / (20 - 10) is 50 percent. Using the widened high and low of bar 1 would
  // give 50.75, so the test can tell the two apart.
  EXPECT_DOUBLE_EQ(CalcRsv(bars, 3, 2), 50);
  EXPECT_EQ(CalcRsv(bars, 4, 2), 0);  // window longer than the bars
}

TEST(KdjTest, ZeroSmoothingPeriodsMeanNoSmoothing) {
  const KlineBars bars = RandomBars(50);
  KdjValue v;
  ASSERT_TRUE(CalcKdj(bars, 9, 0, 0, 40, v));
  // Without smoothing the newest term has weight 1 and the start value of 50 drops out, so K is
  // the raw value and D is K.
  EXPECT_DOUBLE_EQ(v.k, CalcRsv(bars, 9, 40));
  EXPECT_DOUBLE_EQ(v.d, v.k);
  KdjValue one;
  ASSERT_TRUE(CalcKdj(bars, 9, 1, 1, 40, one));
  EXPECT_EQ(v.k, one.k);
  EXPECT_EQ(v.d, one.d);
}

TEST(RsiTest, OneSidedMovesGiveZeroAndHundred) {
  double out = kSentinel;
  // With no gains the ratio is 0; with no losses, as in the next case, gains are the whole
  // movement and it is 100.
  ASSERT_TRUE(CalcRsi(FromCloses(Range(100, -1, 20)), 14, kPriceClose, 19, out));
  EXPECT_EQ(out, 0);
  ASSERT_TRUE(CalcRsi(FromCloses(Range(100, 1, 20)), 14, kPriceClose, 19, out));
  EXPECT_EQ(out, 100);
  ASSERT_TRUE(CalcRsi(FromCloses({10, 12, 11, 14}), 3, kPriceClose, 3, out));
  // Gains 2 + 3 against a loss of 1: 5 / 6, about 83.3. When nothing moves, as below, the total is
  // 0 and the result is expected to be 0.
  EXPECT_DOUBLE_EQ(out, 5.0 / 6 * 100);
  ASSERT_TRUE(CalcRsi(FromCloses(std::vector<double>(5, 1.0)), 3, kPriceClose, 4, out));
  EXPECT_EQ(out, 0);
}

TEST(CciTest, FlatWindowIsZeroAndATrendIsNot) {
  double out = kSentinel;
  // The mean deviation in the denominator is 0 for a flat window, so the result must come from a
  // special case and not from the division.
  ASSERT_TRUE(CalcCci(FromCloses(std::vector<double>(20, 55.5)), 14, 19, out));
  EXPECT_EQ(out, 0);
  // Typical prices 1, 2, 3: avg 2, md 2, (3 - 2) / (0.015 * 2 / 3) = 100.
  ASSERT_TRUE(CalcCci(FromCloses({1, 2, 3}), 3, 2, out));
  // The deviation of 2 is the sum 1 + 0 + 1 over the window; the division by 3 in the formula
  // turns it into the mean.
  EXPECT_DOUBLE_EQ(out, 100);
  // (high 6 + low 0 + close 3) / 3; the open takes no part.
  EXPECT_DOUBLE_EQ(TypicalPrice({Bar(0, 3, 6, 0, 0)}, 0), 3);
}

TEST(BiasTest, DistanceFromTheAverageAndZeroAverage) {
  double out = kSentinel;
  ASSERT_TRUE(CalcBias(FromCloses({8, 10, 12}), 3, 2, out));
  // The average is 10 and the last close 12, so the distance is 2 / 10, given in percent.
  EXPECT_DOUBLE_EQ(out, 20);
  ASSERT_TRUE(CalcBias(FromCloses({-1, 0, 1}), 3, 2, out));
  EXPECT_EQ(out, 0);  // average 0
}

TEST(WrTest, RangeAndFlatWindow) {
  double out = kSentinel;
  ASSERT_TRUE(CalcWr(FromCloses({10, 20, 15}), 3, 2, out));
  // The scale runs from -100 at the lowest price to 0 at the highest. 15 lies halfway between 10
  // and 20.
  EXPECT_DOUBLE_EQ(out, -50);
  ASSERT_TRUE(CalcWr(FromCloses({10, 20, 10}), 3, 2, out));
  EXPECT_DOUBLE_EQ(out, -100);
  ASSERT_TRUE(CalcWr(FromCloses({10, 20, 20}), 3, 2, out));
  // A result of negative zero passes as well, because it compares equal to 0.
  EXPECT_EQ(out, 0);
  ASSERT_TRUE(CalcWr(FromCloses({7, 7, 7}), 3, 2, out));
  EXPECT_EQ(out, 0);  // highest equals lowest
}

TEST(ObvTest, RunningVolumeByDirection) {
  KlineBars bars = {Bar(0, 5, 5, 5, 100), Bar(0, 6, 6, 6, 30), Bar(0, 6, 6, 6, 999), Bar(0, 4, 4, 4, 50)};
  // The first close of 5 is measured against 0 and adds 100, the rise to 6 adds 30, the unchanged
  // close adds nothing despite its large volume, and the fall to 4 takes off 50.
  const std::vector<double> expected = {100, 130, 130, 80};
  for (uint32_t q = 0; q < bars.size(); ++q) {
    double out = kSentinel;
    ASSERT_TRUE(CalcObv(bars, q, out));
    EXPECT_EQ(out, expected[q]) << q;
  }
  // A first close of 0 or below does not count as rising.
  double out = kSentinel;
  ASSERT_TRUE(CalcObv({Bar(0, -2, 0, -2, 70)}, 0, out));
  EXPECT_EQ(out, -70);
}

TEST(DmaTest, ShortMinusLongAverageAndItsMean) {
  const KlineBars bars = RandomBars(40);
  const uint32_t a = 3, b = 6, m = 4;
  DmaValue v{kSentinel, kSentinel};
  // From bar 2 the short average exists but the long one only from bar 5. Bars 2 to 4 must be
  // rejected although half of the difference could be computed.
  for (uint32_t q = a - 1; q <= b - 2; ++q) EXPECT_FALSE(CalcDma(bars, a, b, m, q, v)) << q;
  EXPECT_EQ(v.dma, kSentinel);

  auto ma = [&](uint32_t n, uint32_t i) {
    // Starts at 0, so an average that cannot be computed yet counts as 0 in the expected sums.
    double x = 0;
    CalcMa(bars, n, kMaSimple, kPriceClose, i, x);
    return x;
  };
  // At q = b - 1 the early terms have only the short average.
  ASSERT_TRUE(CalcDma(bars, a, b, m, b - 1, v));
  EXPECT_DOUBLE_EQ(v.dma, ma(a, 5) - ma(b, 5));
  // The mean covers bars 2 to 5. The long average is missing at bars 2 to 4 and counts as 0 there,
  // so it is subtracted only once.
  EXPECT_DOUBLE_EQ(v.ama, (ma(a, 2) + ma(a, 3) + ma(a, 4) + ma(a, 5) - ma(b, 5)) / m);
  // m longer than the bars so far: empty sum, ama 0.
  ASSERT_TRUE(CalcDma(bars, a, b, 10, b - 1, v));
  // Bar 5 has six bars behind it, fewer than the ten asked for. The call still succeeds, so an ama
  // of 0 can also mean too little history.
  EXPECT_EQ(v.ama, 0);
  // m = 0 averages one difference.
  ASSERT_TRUE(CalcDma(bars, a, b, 0, 20, v));
  EXPECT_DOUBLE_EQ(v.ama, v.dma);
}

TEST(PsyTest, RatioOfRisingClosesAndItsAverage) {
  const KlineBars bars = FromCloses({1, 2, 1, 2, 3, 3, 4});
  const uint32_t n = 4;
  EXPECT_DOUBLE_EQ(PsyRatio(bars, n, 4), 75);  // 2>1, 1<2, 2>1, 3>2
  // The window moves to bars 2 to 5: the first rise drops out and the unchanged 3 is no rise,
  // leaving 2 of 4.
  EXPECT_DOUBLE_EQ(PsyRatio(bars, n, 5), 50);
  PsyValue v{kSentinel, kSentinel};
  ASSERT_TRUE(CalcPsy(bars, n, 2, 4, v));  // q = n: psy only
  EXPECT_DOUBLE_EQ(v.psy, 75);
  // A mean of two ratios needs the one at bar 3 too, which has only three comparisons behind it.
  // The call succeeds but leaves psyma alone.
  EXPECT_EQ(v.psyma, kSentinel);
  ASSERT_TRUE(CalcPsy(bars, n, 1, 4, v));  // m = 1: psyma too
  EXPECT_DOUBLE_EQ(v.psyma, 75);
  ASSERT_TRUE(CalcPsy(bars, n, 2, 5, v));
  // The mean of 75 at bar 4 and 50 at bar 5.
  EXPECT_DOUBLE_EQ(v.psyma, 62.5);
  // Zero periods.
  PsyValue z{kSentinel, kSentinel};
  // Zero is treated differently by role: a window of 0 is rejected, while an averaging period of 0
  // below counts as 1.
  EXPECT_FALSE(CalcPsy(bars, 0, 2, 4, z));
  EXPECT_EQ(z.psy, kSentinel);
  ASSERT_TRUE(CalcPsy(bars, n, 0, 5, z));
  EXPECT_DOUBLE_EQ(z.psyma, z.psy);
}

// The series forms give the single-bar values at every bar of the run and
// leave the bars the single-bar form rejects untouched.
template <class Record>
void ExpectSeriesMatches(const char *what, uint32_t first, size_t length,
                         const std::function<void(uint32_t, std::span<Record>)> &series,
                         const std::function<bool(uint32_t, Record &)> &single, double tolerance) {
  // Names the run in failure messages, since this helper is shared by many parameter combinations.
  SCOPED_TRACE(std::string(what) + " from " + std::to_string(first) + " x " + std::to_string(length));
  std::vector<Record> got(length);
  double *gf = reinterpret_cast<double *>(got.data());
  // The records are viewed as flat doubles, as in MakeRecordFormula, so Record must again hold
  // nothing but doubles.
  for (size_t i = 0; i < length * sizeof(Record) / sizeof(double); ++i) gf[i] = kSentinel;
  series(first, got);
  for (size_t i = 0; i < length; ++i) {
    Record want;
    double *wf = reinterpret_cast<double *>(&want);
    for (size_t k = 0; k < sizeof(Record) / sizeof(double); ++k) wf[k] = kSentinel;
    // The result is ignored on purpose. A rejected bar leaves want full of sentinels, so the
    // comparison then demands that the series form left that bar untouched too.
    single(static_cast<uint32_t>(first + i), want);
    const double *g = reinterpret_cast<const double *>(&got[i]);
    for (size_t k = 0; k < sizeof(Record) / sizeof(double); ++k) {
      // Tolerance 0 demands equal values. Otherwise it is relative with a floor of 1, so 1e-12
      // allows about 4e-9 at a price of 4000. A failed ASSERT leaves only this helper; the caller
      // goes on with the next combination.
      if (tolerance == 0)
        ASSERT_EQ(g[k], wf[k]) << "bar " << first + i << " field " << k;
      else
        ASSERT_NEAR(g[k], wf[k], tolerance * std::max(1.0, std::fabs(wf[k]))) << "bar " << first + i << " field " << k;
    }
  }
}

TEST(IndicatorSeriesTest, MatchesTheSingleBarFormulas) {
  const KlineBars bars = RandomBars(700);
  // The whole series, a start too short for the longer windows, a run from the middle, one
  // reaching 50 bars past the end, the last bar alone, and one entirely outside. Starting in the
  // middle checks that earlier bars are still taken into account.
  const std::vector<std::pair<uint32_t, size_t>> runs = {{0, 700}, {0, 5}, {30, 300}, {650, 100}, {699, 1}, {700, 3}};
  for (auto [first, length] : runs) {
    for (int mode : {0, 1, 2, 7})
      for (int source : {0, 1, 2, 3, 4, 9})
        for (uint32_t n : {0u, 1u, 5u, 26u, 120u}) {
          const std::string what = "MA mode " + std::to_string(mode) + " source " + std::to_string(source) + " n " +
                                   std::to_string(n);
          ExpectSeriesMatches<double>(
              what.c_str(), first, length,
              [&](uint32_t f, std::span<double> out) {
                CalcMaSeries(bars, n, static_cast<MaMode>(mode), static_cast<PriceSource>(source), f, out);
              },
              [&](uint32_t q, double &out) {
                return CalcMa(bars, n, static_cast<MaMode>(mode), static_cast<PriceSource>(source), q, out);
              },
              1e-12);
          // The bands get a looser tolerance than the averages because the square root of a small
          // variance enlarges rounding differences. The temporary label lives until the call
          // returns, so passing its c_str() is sound.
          ExpectSeriesMatches<BollValue>(
              ("BOLL " + what).c_str(), first, length,
              [&](uint32_t f, std::span<BollValue> out) {
                CalcBollSeries(bars, n, 26, 2, static_cast<MaMode>(mode), static_cast<PriceSource>(source), f, out);
              },
              [&](uint32_t q, BollValue &out) {
                return CalcBoll(bars, n, 26, 2, static_cast<MaMode>(mode), static_cast<PriceSource>(source), q, out);
              },
              1e-9);
        }
    // A period of 200 needs 800 bars and so is not computable anywhere in the 700, and the last
    // one makes 4n wrap; in both cases the outputs must stay untouched.
    for (int source : {1, 3})
      for (uint32_t n : {0u, 1u, 4u, 24u, 200u, UINT32_MAX / 4 + 1})
        ExpectSeriesMatches<double>(
            ("PUBU n " + std::to_string(n)).c_str(), first, length,
            [&](uint32_t f, std::span<double> out) {
              CalcPubuSeries(bars, n, static_cast<PriceSource>(source), f, out);
            },
            [&](uint32_t q, double &out) { return CalcPubu(bars, n, static_cast<PriceSource>(source), q, out); },
            1e-12);
    // Covers equal periods, an averaging period of 0, a short period above the long one, a missing
    // short period, and one whose first full record comes only at bar 300 + 60 - 2 = 358.
    for (auto [a, b, m] : {std::tuple{12u, 26u, 9u}, std::tuple{1u, 1u, 1u}, std::tuple{3u, 5u, 0u},
                           std::tuple{5u, 3u, 2u}, std::tuple{0u, 5u, 2u}, std::tuple{10u, 300u, 60u}})
      ExpectSeriesMatches<MacdValue>(
          "MACD", first, length,
          [&](uint32_t f, std::span<MacdValue> out) { CalcMacdSeries(bars, a, b, m, kPriceMedian, f, out); },
          [&](uint32_t q, MacdValue &out) { return CalcMacd(bars, a, b, m, kPriceMedian, q, out); }, 0);
    // Includes zero smoothing, a zero window, and a 40-bar window whose smoothing run reaches its
    // full length only after bar 80.
    for (auto [n, m1, m2] : {std::tuple{9u, 3u, 3u}, std::tuple{1u, 0u, 0u}, std::tuple{5u, 2u, 7u},
                             std::tuple{0u, 3u, 3u}, std::tuple{40u, 3u, 3u}})
      ExpectSeriesMatches<KdjValue>(
          "KDJ", first, length,
          [&](uint32_t f, std::span<KdjValue> out) { CalcKdjSeries(bars, n, m1, m2, f, out); },
          [&](uint32_t q, KdjValue &out) { return CalcKdj(bars, n, m1, m2, q, out); }, 0);
    // Exact comparison works because volumes are integers and their sums stay far below the limit
    // of a double. A run starting at bar 30 still has to contain the volume of the bars before it.
    ExpectSeriesMatches<double>(
        "OBV", first, length, [&](uint32_t f, std::span<double> out) { CalcObvSeries(bars, f, out); },
        [&](uint32_t q, double &out) { return CalcObv(bars, q, out); }, 0);
  }
}

// Over a long run the running sums stay as close as the re-added ones.
TEST(IndicatorSeriesTest, RunningSumsDoNotDrift) {
  // Long enough for errors of a running sum to build up, with a seed other than the default.
  KlineBars bars = RandomBars(20000, 3);
  for (size_t i = 0; i < bars.size(); i += 97) bars[i].close += 1e6;  // spikes that must leave the sums again
  std::vector<double> ma(bars.size());
  std::vector<BollValue> boll(bars.size());
  CalcMaSeries(bars, 20, kMaSimple, kPriceClose, 0, ma);
  CalcBollSeries(bars, 20, 20, 2, kMaSimple, kPriceClose, 0, boll);
  // Starts at the first full window. The step of 13 shares no factor with 97, so the samples fall
  // on changing distances from the last spike, both inside the window and after it has left.
  for (uint32_t q = 19; q < bars.size(); q += 13) {
    double want = 0;
    BollValue bwant;
    CalcMa(bars, 20, kMaSimple, kPriceClose, q, want);
    CalcBoll(bars, 20, 20, 2, kMaSimple, kPriceClose, q, bwant);
    // Relative, so about 4e-6 at a price of 4000. That is tiny against the million that passed
    // through the sum, so a remainder of a spike would show.
    ASSERT_NEAR(ma[q], want, 1e-9 * std::fabs(want)) << q;
    ASSERT_NEAR(boll[q].top, bwant.top, 1e-9 * std::fabs(bwant.top)) << q;
  }
}

}  // namespace
