#include "chart/IndicatorSeries.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "chart/PriceReader.h"

namespace {

// One past the last bar of the run that exists.
uint64_t RunEnd(const KlineBars &bars, uint32_t first, size_t count) {
  return std::min<uint64_t>(uint64_t{first} + count, bars.size());
}

// How many bars ahead of the one in hand a pass over the series fetches.
constexpr uint64_t kPrefetchAhead = 48;
// Bars are large records that a pass reads once each: ask for the ones ahead
// of bar i early.
void PrefetchAhead(const KlineBars &bars, uint64_t i) {
  __builtin_prefetch(&bars[std::min<uint64_t>(i + kPrefetchAhead, bars.size() - 1)]);
}

// The shifted sum of squares may lose at most this share of a departing term.
constexpr double kCancellationLimit = 1.0 / 1024;

// Sums over the n-bar window ending at each bar: the prices (for the mean) and,
// shifted by a value near them, their first and second powers (for the
// deviation without cancellation). Re-added exactly every kResumInterval bars.
template <class Price>
class WindowSums {
public:
  WindowSums(const KlineBars &bars, uint32_t n, Price price) : m_bars(bars), m_n(n), m_price(price) {}

  void Advance(uint64_t q, bool withPowers) {
    PrefetchAhead(m_bars, q);
    if (m_sinceResum < kResumInterval) {
      const double in = m_price(m_bars[q]), out = m_price(m_bars[q - m_n]);
      m_sum += in - out;
      if (!withPowers) {
        ++m_sinceResum;
        return;
      }
      const double di = in - m_shift, dout = out - m_shift;
      m_s1 += di - dout;
      m_s2 += di * di - dout * dout;
      // A term far larger than what remains (a spike leaving the window) takes
      // the low-order bits with it: add the window up again instead.
      if (m_s2 >= dout * dout * kCancellationLimit) {
        ++m_sinceResum;
        return;
      }
    }
    m_sum = 0;
    for (uint64_t i = q - m_n + 1; i <= q; ++i) m_sum += m_price(m_bars[i]);
    if (withPowers) {
      m_shift = m_sum / m_n;
      m_s1 = m_s2 = 0;
      for (uint64_t i = q - m_n + 1; i <= q; ++i) {
        const double d = m_price(m_bars[i]) - m_shift;
        m_s1 += d;
        m_s2 += d * d;
      }
    }
    m_sinceResum = 1;
  }

  double Sum() const { return m_sum; }

  // Sum of (price - mid)^2 over the window.
  double SquaredDeviation(double mid) const {
    const double d = mid - m_shift;
    const double ss = m_s2 - 2 * d * m_s1 + m_n * d * d;
    return ss > 0 ? ss : 0;
  }

private:
  const KlineBars &m_bars;
  uint32_t m_n;
  Price m_price;
  uint32_t m_sinceResum = kResumInterval;
  double m_sum = 0, m_shift = 0, m_s1 = 0, m_s2 = 0;
};

double SmoothingPeriod(uint32_t m) { return m == 0 ? 1.0 : static_cast<double>(m); }

// Independent recurrences stepped side by side, two to a vector register;
// vector arithmetic rounds every lane exactly as the scalar operation does.
typedef double Lanes2 __attribute__((vector_size(16)));
constexpr int kLanes = 4;

Lanes2 Load2(const double *p) {
  Lanes2 v;
  __builtin_memcpy(&v, p, sizeof v);
  return v;
}

// Runs one short recurrence x = step(in, x) from 50 for every bar i in
// [from, end): bar i's run reads the inputs of bars start(i) .. i (input of
// bar j at input[j - input0]) and write(i, x) gets its result. From bar
// fullFrom on every run is n + 1 long, and kLanes neighbouring bars are
// stepped side by side so that the processor overlaps their dependency
// chains; each lane still takes exactly the single-bar steps, so `step` must
// accept a Lanes2 as it accepts a double.
template <class Start, class Step, class Write>
void RunRecurrences(const double *input, uint64_t input0, uint64_t from, uint64_t end, uint64_t fullFrom, uint32_t n,
                    Start start, Step step, Write write) {
  for (uint64_t i = from; i < end;) {
    if (i >= fullFrom && i + kLanes <= end) {
      Lanes2 lo = {50, 50}, hi = {50, 50};
      const double *run = &input[i - n - input0];
      for (uint32_t t = 0; t <= n; ++t) {
        lo = step(Load2(run + t), lo);
        hi = step(Load2(run + t + 2), hi);
      }
      write(i, lo[0]);
      write(i + 1, lo[1]);
      write(i + 2, hi[0]);
      write(i + 3, hi[1]);
      i += kLanes;
      continue;
    }
    double x = 50;
    for (uint64_t j = start(i); j <= i; ++j) x = step(input[j - input0], x);
    write(i, x);
    ++i;
  }
}

}  // namespace

void CalcMaSeries(const KlineBars &bars, uint32_t n, MaMode mode, PriceSource source, uint32_t first,
                  std::span<double> out) {
  const uint64_t end = RunEnd(bars, first, out.size());
  if (mode != kMaSimple && mode != kMaSmoothed) {
    // The exponential average restarts its window at every bar: no running form.
    for (uint64_t q = first; q < end; ++q) CalcMa(bars, n, mode, source, static_cast<uint32_t>(q), out[q - first]);
    return;
  }
  if (n == 0) return;
  const double dn = n;
  WithPrice(source, [&](auto price) {
    WindowSums sums(bars, n, price);
    for (uint64_t q = std::max<uint64_t>(first, n - 1); q < end; ++q) {
      sums.Advance(q, false);
      const double sum = sums.Sum();
      out[q - first] = mode == kMaSimple ? sum / dn : (sum - sum / dn + bars[q].close) / dn;
    }
  });
}

void CalcBollSeries(const KlineBars &bars, uint32_t n, uint32_t m, double p, MaMode mode, PriceSource source,
                    uint32_t first, std::span<BollValue> out) {
  const uint64_t end = RunEnd(bars, first, out.size());
  if (mode != kMaSimple && mode != kMaSmoothed && mode != kMaExponential) {
    for (uint64_t q = first; q < end; ++q)
      CalcBoll(bars, n, m, p, mode, source, static_cast<uint32_t>(q), out[q - first]);
    return;
  }
  if (n == 0) return;
  // Multiplying by the reciprocals leaves the square root as the only
  // division-unit operation per bar; it changes the mean by at most one unit
  // in the last place.
  const double perBar = 1.0 / n, perM = 1.0 / SmoothingPeriod(m);
  WithPrice(source, [&](auto price) {
    WindowSums sums(bars, n, price);
    for (uint64_t q = std::max<uint64_t>(first, n - 1); q < end; ++q) {
      sums.Advance(q, true);
      const double sum = sums.Sum();
      double mid;
      if (mode == kMaSimple) mid = sum * perBar;
      else if (mode == kMaSmoothed) mid = (sum - sum * perBar + bars[q].close) * perBar;
      else CalcMa(bars, n, mode, source, static_cast<uint32_t>(q), mid);
      const double sd = std::sqrt(sums.SquaredDeviation(mid) * perM);
      BollValue &v = out[q - first];
      v.mid = mid;
      v.top = mid + p * sd;
      v.bottom = mid - p * sd;
    }
  });
}

void CalcPubuSeries(const KlineBars &bars, uint32_t n, PriceSource source, uint32_t first, std::span<double> out) {
  if (n > UINT32_MAX / 4) return;  // 4n would wrap to a short period
  // A bar is computed where all three averages are.
  const double none = std::numeric_limits<double>::quiet_NaN();
  std::vector<double> twice(out.size(), none), fourTimes(out.size(), none), exponential(out.size(), none);
  CalcMaSeries(bars, 2 * n, kMaSimple, source, first, twice);
  CalcMaSeries(bars, 4 * n, kMaSimple, source, first, fourTimes);
  CalcMaSeries(bars, n, kMaExponential, source, first, exponential);
  for (size_t i = 0; i < out.size(); ++i)
    if (!std::isnan(twice[i]) && !std::isnan(fourTimes[i]) && !std::isnan(exponential[i]))
      out[i] = (exponential[i] + twice[i] + fourTimes[i]) / 3;
}

void CalcMacdSeries(const KlineBars &bars, uint32_t a, uint32_t b, uint32_t m, PriceSource source, uint32_t first,
                    std::span<MacdValue> out) {
  const uint64_t end = RunEnd(bars, first, out.size());
  if (a == 0 || b == 0 || a > b) return;
  const uint64_t q0 = std::max<uint64_t>(first, b - 1);
  if (q0 >= end) return;
  const uint32_t count = m == 0 ? 1 : m;
  // DIFs from the oldest one the first DEA averages.
  const uint64_t d0 = std::max<int64_t>(int64_t{b} - 1, static_cast<int64_t>(q0) - count + 1);
  std::vector<double> difs(end - d0);

  // The same steps, in the same order, as the single-bar averages.
  const double ka = 2.0 / (static_cast<double>(a) + 1.0);
  const double keepA = static_cast<double>(a - 1) / (static_cast<double>(a) + 1.0);
  const double kb = 2.0 / (static_cast<double>(b) + 1.0);
  const double keepB = static_cast<double>(b - 1) / (static_cast<double>(b) + 1.0);
  WithPrice(source, [&](auto price) {
    double ea = price(bars[a - 1]);
    for (uint64_t i = a; i <= d0; ++i) ea = ka * price(bars[i]) + keepA * ea;
    double eb = price(bars[b - 1]);
    for (uint64_t i = b; i <= d0; ++i) eb = kb * price(bars[i]) + keepB * eb;
    difs[0] = ea - eb;
    for (uint64_t i = d0 + 1; i < end; ++i) {
      PrefetchAhead(bars, i);
      const double pr = price(bars[i]);
      ea = ka * pr + keepA * ea;
      eb = kb * pr + keepB * eb;
      difs[i - d0] = ea - eb;
    }
  });

  for (uint64_t q = q0; q < end; ++q) {
    MacdValue &v = out[q - first];
    const double dif = difs[q - d0];
    v.dif = dif;
    if (q + 2 < uint64_t{b} + count) continue;
    double sum = 0;
    for (uint64_t i = q - count + 1; i <= q; ++i) sum += difs[i - d0];
    const double dea = sum / static_cast<double>(count);
    v.dea = dea;
    v.macd = (dif - dea) * 2;
  }
}

void CalcKdjSeries(const KlineBars &bars, uint32_t n, uint32_t m1, uint32_t m2, uint32_t first,
                   std::span<KdjValue> out) {
  const uint64_t end = RunEnd(bars, first, out.size());
  if (n == 0) return;
  const uint64_t q0 = std::max<uint64_t>(first, n - 1);
  if (q0 >= end) return;

  // Where the D of bar q and the K of bar i start their runs (never decreasing).
  auto startD = [n](uint64_t q) { return q > n && q - n > n ? q - n : uint64_t{n} - 1; };
  auto startK = [n](uint64_t i) { return i > n && i - n > n ? i - n : uint64_t{n}; };
  const uint64_t k0 = startD(q0);
  const uint64_t r0 = startK(k0);

  const double dm1 = SmoothingPeriod(m1), dm2 = SmoothingPeriod(m2);
  const double keep1 = (dm1 - 1) / dm1;

  // RSV / m1 of bars r0 .. end - 1, from a compact copy of the closes.
  std::vector<double> rsv;
  if (r0 < end) {
    const uint64_t c0 = r0 - n + 1;
    std::vector<double> closes(end - c0);
    for (uint64_t i = c0; i < end; ++i) {
      PrefetchAhead(bars, i);
      closes[i - c0] = bars[i].close;
    }
    rsv.resize(end - r0);
    for (uint64_t j = r0; j < end; ++j) {
      const double *w = &closes[j - n + 1 - c0];
      double h = w[0], l = w[0];
      for (uint32_t t = 1; t < n; ++t) {
        if (w[t] > h) h = w[t];
        if (w[t] < l) l = w[t];
      }
      const double close = w[n - 1];
      rsv[j - r0] = (h - l > 0 ? (close - l) / (h - l) * 100 : 0) / dm1;
    }
  }

  // Every K and every D is its own short recurrence from 50; the runs have
  // their full length past index 2n.
  const uint64_t fullFrom = 2 * uint64_t{n} + 1;
  std::vector<double> ks(end - k0);
  RunRecurrences(
      rsv.data(), r0, k0, end, fullFrom, n, startK, [keep1](auto in, auto k) { return in + keep1 * k; },
      [&](uint64_t i, double k) { ks[i - k0] = k; });

  // K / m2 of every bar, as the single-bar step computes it.
  std::vector<double> kd(ks.size());
  for (size_t i = 0; i < ks.size(); ++i) kd[i] = ks[i] / dm2;
  const double keep2 = dm2 - 1;
  auto write = [&](uint64_t q, double d) {
    const double k = ks[q - k0];
    KdjValue &v = out[q - first];
    v.k = k;
    v.d = d;
    v.j = 3 * k - 2 * d;
  };
  RunRecurrences(
      kd.data(), k0, q0, end, fullFrom, n, startD, [keep2, dm2](auto in, auto d) { return in + keep2 * d / dm2; },
      write);
}

void CalcObvSeries(const KlineBars &bars, uint32_t first, std::span<double> out) {
  const uint64_t end = RunEnd(bars, first, out.size());
  double previous = 0, total = 0;
  for (uint64_t i = 0; i < end; ++i) {
    PrefetchAhead(bars, i);
    if (bars[i].close > previous) total += bars[i].volume;
    else if (bars[i].close < previous) total -= bars[i].volume;
    previous = bars[i].close;
    if (i >= first) out[i - first] = total;
  }
}
