/*
 * Computes chart indicators at a bar q by walking back over the bars before it, with nothing
 * cached between calls. Moving averages from CalcMa feed the Bollinger, PUBU, bias and DMA values.
 * Ema feeds CalcDif, which CalcMacd averages and the pair and turn functions compare across two
 * bars. The KDJ chain runs from the close extremes through CalcRsv and CalcK to CalcKdj. Ema and
 * WindowSum check nothing themselves, so their callers must reject a bad period or index first.
 */
#include "chart/Indicators.h"

#include <cmath>
#include <cstdlib>

#include "chart/PriceReader.h"

namespace {

// A smoothing period or divisor of 0 acts as 1: no smoothing, and no division
// by zero.
double SmoothingPeriod(uint32_t m) { return m == 0 ? 1.0 : static_cast<double>(m); }
uint32_t SmoothingCount(uint32_t m) { return m == 0 ? 1u : m; }

// The "q < n - 1" guard with its unsigned wrap: n = 0 is always rejected.
bool TooEarly(uint32_t q, uint32_t n) { return q < n - 1u; }

// Needs 1 <= n <= q + 1 and q inside the series, which CalcDif checks. The two weights add up to
// 1: n = 3 gives 0.5 for the new price and 0.5 for the running value.
double Ema(const KlineBars &bars, uint32_t n, PriceSource source, uint32_t q) {
  const double k = 2.0 / (static_cast<double>(n) + 1.0);
  const double keep = static_cast<double>(n - 1) / (static_cast<double>(n) + 1.0);
  return WithPrice(source, [&](auto price) {
    double e = price(bars[n - 1]);
    for (uint32_t i = n; i <= q; ++i) e = k * price(bars[i]) + keep * e;
    return e;
  });
}

// Sum of the prices of bars q - n + 1 to q.
double WindowSum(const KlineBars &bars, uint32_t n, PriceSource source, uint32_t q) {
  return WithPrice(source, [&](auto price) {
    double sum = 0;
    // For q = n - 1 the difference q - n wraps, and adding 1 brings it back to bar 0.
    for (uint32_t i = q - n + 1; i <= q; ++i) sum += price(bars[i]);
    return sum;
  });
}

}  // namespace

bool CalcMa(const KlineBars &bars, uint32_t n, MaMode mode, PriceSource source, uint32_t q, double &out) {
  if (TooEarly(q, n) || q >= bars.size()) return false;
  const double dn = static_cast<double>(n);
  switch (mode) {
    case kMaSimple:
      out = WindowSum(bars, n, source, q) / dn;
      break;
    case kMaExponential: {
      // At most the last 4n + 1 bars take part.
      uint64_t s = n - 1;
      // Computed in 64 bits because 4 * n can exceed 32. With n = 5, bar 25 still seeds at bar 4,
      // while bar 26 seeds at bar 6; from there on the seed moves with q, so the result is not a
      // continuation of the previous bar's average.
      if (q > n && uint64_t{q} - n > 4 * uint64_t{n}) s = q - 4 * uint64_t{n};
      out = WithPrice(source, [&](auto price) {
        double e = price(bars[s]);
        for (uint64_t i = s + 1; i <= q; ++i) e = (2 * price(bars[i]) + (dn - 1) * e) / (dn + 1);
        return e;
      });
      break;
    }
    case kMaSmoothed: {
      const double sum = WindowSum(bars, n, source, q);
      // The window sum gives up one average and takes in the last close: closes 3, 6 and 9 with n
      // = 3 give (18 - 6 + 9) / 3 = 7.
      out = (sum - sum / dn + bars[q].close) / dn;
      break;
    }
  }
  return true;
}

bool CalcBoll(const KlineBars &bars, uint32_t n, uint32_t m, double p, MaMode mode, PriceSource source,
              uint32_t q, BollValue &out) {
  // Must start at 0, because CalcMa reports success without writing for an unknown mode.
  double mid = 0;
  if (!CalcMa(bars, n, mode, source, q, mid)) return false;
  const double ss = WithPrice(source, [&](auto price) {
    double sum = 0;
    // CalcMa has already accepted n and q, so the window lies inside the series. Prices 2, 4 and 6
    // around a mid of 4 sum to 8; with m = 2 and p = 2 the deviation is 2 and the bands are 8 and
    // 0.
    for (uint32_t i = q - n + 1; i <= q; ++i) {
      const double d = price(bars[i]) - mid;
      sum += d * d;
    }
    return sum;
  });
  const double sd = std::sqrt(ss / SmoothingPeriod(m));
  out.mid = mid;
  out.top = mid + p * sd;
  out.bottom = mid - p * sd;
  return true;
}

bool CalcPubu(const KlineBars &bars, uint32_t n, PriceSource source, uint32_t q, double &out) {
  if (n > UINT32_MAX / 4) return false;  // 4n would wrap to a short period
  // Collected in locals so that out stays untouched when a later average fails.
  double a = 0, b = 0, e = 0;
  if (!CalcMa(bars, 2 * n, kMaSimple, source, q, a)) return false;
  if (!CalcMa(bars, 4 * n, kMaSimple, source, q, b)) return false;
  if (!CalcMa(bars, n, kMaExponential, source, q, e)) return false;
  out = (e + a + b) / 3;
  return true;
}

int64_t UpVolumeSum(const KlineBars &bars, uint32_t n, uint32_t q) {
  if (TooEarly(q, n) || q >= bars.size()) return 0;
  int64_t sum = 0;
  // Covers n - 1 bars: n = 5 at bar 10 adds bars 7 to 10. With n = 1 the start is q + 1 and the
  // sum is 0.
  for (int64_t i = int64_t{q} - n + 2; i <= q; ++i)
    if (bars[i].close > bars[i].open) sum += bars[i].volume;
  return sum;
}

// Has no early-bar guard, unlike UpVolumeSum: with n = 5 at bar 3 the start is bar 0 and bars 0 to
// 3 count, while at bar 2 the start is negative and nothing does.
int64_t DownVolumeSum(const KlineBars &bars, uint32_t n, uint32_t q) {
  if (q >= bars.size()) return 0;
  const int64_t start = int64_t{q} - n + 2;
  int64_t sum = 0;
  // A start below bar 0 is the unsigned wrap: no bars.
  for (int64_t i = start < 0 ? int64_t{q} + 1 : start; i <= q; ++i)
    if (bars[i].open > bars[i].close) sum += bars[i].volume;
  return sum;
}

bool CalcVr(const KlineBars &bars, uint32_t n, uint32_t q, double &out) {
  if (TooEarly(q, n) || q >= bars.size()) return false;
  const int64_t up = UpVolumeSum(bars, n, q);
  const int64_t down = DownVolumeSum(bars, n, q);
  out = down == 0 ? 0 : static_cast<double>(up) / static_cast<double>(down) * 100;
  return true;
}

bool CalcDif(const KlineBars &bars, uint32_t a, uint32_t b, PriceSource source, uint32_t q, double &out) {
  // Establishes what Ema requires for both periods; their order is not checked here but in
  // CalcMacd.
  if (q >= bars.size() || a == 0 || b == 0 || a - 1 > q || b - 1 > q) return false;
  out = Ema(bars, a, source, q) - Ema(bars, b, source, q);
  return true;
}

bool CalcMacd(const KlineBars &bars, uint32_t a, uint32_t b, uint32_t m, PriceSource source, uint32_t q,
              MacdValue &out) {
  if (TooEarly(q, b) || q >= bars.size()) return false;
  if (a == 0 || a > b) return false;
  double dif = 0;
  if (!CalcDif(bars, a, b, source, q, dif)) return false;
  const uint32_t count = SmoothingCount(m);
  // The first DIF exists at bar b - 1, so count of them are complete at bar b + count - 2: bar 33
  // for b = 26 and m = 9. Before that, dea and macd keep the caller's values.
  if (uint64_t{q} + 2 < uint64_t{b} + count) {
    out.dif = dif;
    return true;
  }
  double sum = 0;
  // No index here falls below b - 1, so CalcDif succeeds and its result can be ignored. DEA is a
  // plain mean of these values, not an exponential one.
  for (uint32_t i = q - count + 1; i <= q; ++i) {
    double d = 0;
    CalcDif(bars, a, b, source, i, d);
    sum += d;
  }
  const double dea = sum / static_cast<double>(count);
  out.dif = dif;
  out.dea = dea;
  out.macd = (dif - dea) * 2;
  return true;
}

bool CalcMacdPair(const KlineBars &bars, uint32_t a, uint32_t b, uint32_t m, PriceSource source, uint32_t q,
                  MacdPair &out) {
  MacdValue now, before;
  CalcMacd(bars, a, b, m, source, q, now);
  CalcMacd(bars, a, b, m, source, q - 1, before);  // q = 0 wraps and is rejected
  out.current = now.macd;
  out.previous = before.macd;
  return true;
}

bool CalcMacdTurn(const KlineBars &bars, uint32_t a, uint32_t b, uint32_t m, PriceSource source, uint32_t q,
                  MacdTurn &out) {
  // Both records start at 0, so the first computable bar is compared with 0 and a positive value
  // there counts as rising.
  MacdValue now, before;
  CalcMacd(bars, a, b, m, source, q, now);
  CalcMacd(bars, a, b, m, source, q - 1, before);
  out.rising = now.macd > before.macd ? 1 : 0;
  out.falling = before.macd > now.macd ? 1 : 0;
  return true;
}

double TypicalPrice(const KlineBars &bars, uint32_t q) {
  if (q >= bars.size()) return 0;
  return (bars[q].high + bars[q].low + bars[q].close) / 3;
}

bool LowestClose(const KlineBars &bars, uint32_t n, uint32_t q, double &out) {
  if (TooEarly(q, n) || q >= bars.size()) return false;
  double v = bars[q - n + 1].close;
  for (uint32_t i = q - n + 2; i <= q; ++i)
    if (bars[i].close < v) v = bars[i].close;
  out = v;
  return true;
}

bool HighestClose(const KlineBars &bars, uint32_t n, uint32_t q, double &out) {
  if (TooEarly(q, n) || q >= bars.size()) return false;
  double v = bars[q - n + 1].close;
  for (uint32_t i = q - n + 2; i <= q; ++i)
    if (bars[i].close > v) v = bars[i].close;
  out = v;
  return true;
}

double CalcRsv(const KlineBars &bars, uint32_t n, uint32_t q) {
  if (q >= bars.size()) return 0;
  double h = 0, l = 0;
  HighestClose(bars, n, q, h);
  LowestClose(bars, n, q, l);
  // When the extremes could not be computed, h and l are both still 0 and this test fails, giving
  // 0. A close of 18 between 10 and 20 gives 80.
  if (h - l > 0) return (bars[q].close - l) / (h - l) * 100;
  return 0;
}

double CalcK(const KlineBars &bars, uint32_t n, uint32_t m1, uint32_t q) {
  const double dm1 = SmoothingPeriod(m1);
  const double keep = (dm1 - 1) / dm1;
  uint32_t s = n;
  // With n = 9, bars 9 to 18 smooth from bar 9, and bar 19 from bar 10. At bar 8 the start lies
  // beyond q, so the loop does not run and K is the initial 50.
  if (q > n && q - n > n) s = q - n;
  double k = 50;
  for (uint64_t i = s; i <= q; ++i) k = CalcRsv(bars, n, static_cast<uint32_t>(i)) / dm1 + keep * k;
  return k;
}

bool CalcKdj(const KlineBars &bars, uint32_t n, uint32_t m1, uint32_t m2, uint32_t q, KdjValue &out) {
  if (TooEarly(q, n) || q >= bars.size()) return false;
  const double dm2 = SmoothingPeriod(m2);
  uint32_t s = n - 1;
  if (q > n && q - n > n) s = q - n;
  double k = 0, d = 50;
  for (uint32_t i = s; i <= q; ++i) {
    // K restarts from 50 for each bar instead of carrying over, so the work grows roughly with the
    // cube of n. At bar n - 1, K, D and J all come out as 50.
    k = CalcK(bars, n, m1, i);
    d = k / dm2 + (dm2 - 1) * d / dm2;
  }
  out.k = k;
  out.d = d;
  out.j = 3 * k - 2 * d;
  return true;
}

bool CalcRsi(const KlineBars &bars, uint32_t n, PriceSource source, uint32_t q, double &out) {
  // Stricter than TooEarly because the first difference reads bar q - n. A period of 0 wraps to
  // the largest value and is rejected too.
  if (q <= n - 1u || q >= bars.size()) return false;
  double up = 0, down = 0;
  WithPrice(source, [&](auto price) {
    for (uint32_t i = q - n + 1; i <= q; ++i) {
      const double now = price(bars[i]), before = price(bars[i - 1]);
      const double diff = now - before;
      if (diff > 0)
        up += diff;
      else
        down += before - now;
    }
  });
  const double dn = static_cast<double>(n);
  const double u = up / dn, d = down / dn;
  // Without a noticeable rise the result is 0, which also covers a flat window where the division
  // would be by 0. Otherwise n cancels out: rises of 3 and falls of 1 give 75.
  if (u > -0.000001 && u < 0.000001) out = 0;
  else if (u + d > -0.000001 && u + d < 0.000001) out = 0;
  else out = u / (u + d) * 100;
  return true;
}

bool CalcCci(const KlineBars &bars, uint32_t n, uint32_t q, double &out) {
  if (TooEarly(q, n) || q >= bars.size()) return false;
  const double dn = static_cast<double>(n);
  double sum = 0;
  for (uint32_t i = q - n + 1; i <= q; ++i) sum += TypicalPrice(bars, i);
  const double avg = sum / dn;
  double md = 0;
  for (uint32_t i = q - n + 1; i <= q; ++i) md += std::fabs(TypicalPrice(bars, i) - avg);
  // A nearly flat window gives 0 rather than a division by almost nothing. Typical prices 10, 11
  // and 15 average 12 with a mean deviation of 2, so the result is 3 / 0.03 = 100.
  out = md > 0.000001 ? (TypicalPrice(bars, q) - avg) / (0.015 * md / dn) : 0;
  return true;
}

bool CalcBias(const KlineBars &bars, uint32_t n, uint32_t q, double &out) {
  if (TooEarly(q, n) || q >= bars.size()) return false;
  double x = 0;
  CalcMa(bars, n, kMaSimple, kPriceClose, q, x);
  out = x == 0 ? 0 : (bars[q].close - x) / x * 100;
  return true;
}

bool CalcWr(const KlineBars &bars, uint32_t n, uint32_t q, double &out) {
  if (TooEarly(q, n) || q >= bars.size()) return false;
  double h = 0, l = 0;
  HighestClose(bars, n, q, h);
  LowestClose(bars, n, q, l);
  // A close of 18 between 10 and 20 gives -20.
  out = h == l ? 0 : (h - bars[q].close) * (-100) / (h - l);
  return true;
}

bool CalcObv(const KlineBars &bars, uint32_t q, double &out) {
  if (q >= bars.size()) return false;
  // Starting from a previous close of 0 makes bar 0 add its whole volume when its close is
  // positive. Closes 5, 6, 6, 4 with volumes 10, 20, 30, 40 end at -10.
  double previous = 0, total = 0;
  for (uint32_t i = 0; i <= q; ++i) {
    if (bars[i].close > previous) total += bars[i].volume;
    else if (bars[i].close < previous) total -= bars[i].volume;
    previous = bars[i].close;
  }
  out = total;
  return true;
}

bool CalcDma(const KlineBars &bars, uint32_t a, uint32_t b, uint32_t m, uint32_t q, DmaValue &out) {
  if (TooEarly(q, b) || q >= bars.size()) return false;
  auto difference = [&](uint32_t i) {
    double shortMa = 0, longMa = 0;
    CalcMa(bars, a, kMaSimple, kPriceClose, i, shortMa);
    CalcMa(bars, b, kMaSimple, kPriceClose, i, longMa);
    return shortMa - longMa;
  };
  const uint32_t count = SmoothingCount(m);
  double sum = 0;
  // Keeps q - count + 1 from wrapping; when there are too few bars, ama is written as 0.
  if (count <= uint64_t{q} + 1)
    for (uint32_t i = q - count + 1; i <= q; ++i) sum += difference(i);
  out.dma = difference(q);
  out.ama = sum / static_cast<double>(count);
  return true;
}

double PsyRatio(const KlineBars &bars, uint32_t n, uint32_t q) {
  // Bar q - n is read as the predecessor of the first bar, so q must reach n.
  if (n == 0 || q < n || q >= bars.size()) return 0;
  uint32_t count = 0;
  for (uint32_t i = q - n + 1; i <= q; ++i)
    if (bars[i].close > bars[i - 1].close) ++count;
  return static_cast<double>(count) / static_cast<double>(n) * 100;
}

bool CalcPsy(const KlineBars &bars, uint32_t n, uint32_t m, uint32_t q, PsyValue &out) {
  if (n == 0 || q < n || q >= bars.size()) return false;
  const uint32_t count = SmoothingCount(m);
  // Ensures the earliest averaged bar is at least n, where PsyRatio is computable: from bar 17 on
  // for n = 12 and m = 6.
  if (uint64_t{q} + 1 >= uint64_t{n} + count) {
    double sum = 0;
    for (uint32_t i = q - count + 1; i <= q; ++i) sum += PsyRatio(bars, n, i);
    out.psyma = sum / static_cast<double>(count);
  }
  out.psy = PsyRatio(bars, n, q);
  return true;
}
