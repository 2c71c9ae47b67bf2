// Indicator computation over a long bar series: every formula over 1,000,000
// bars, reported as bars per second (items_per_second). The series forms are
// what a chart refresh over many bars uses; the single-bar forms are timed
// calling them at every bar. MACD and OBV at one bar cost O(index), so their
// single-bar forms are timed at the last bar only (calls per second).
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "chart/IndicatorSeries.h"
#include "chart/Indicators.h"

namespace {

constexpr uint32_t kBars = 1'000'000;

const KlineBars &Bars() {
  static const KlineBars bars = [] {
    std::mt19937 rng(42);
    std::normal_distribution<double> step(0, 3);
    std::uniform_int_distribution<int32_t> volume(1, 50000);
    KlineBars v(kBars);
    double price = 4000;
    for (auto &b : v) {
      b.open = price;
      price = std::max(10.0, price + step(rng));
      b.close = price;
      b.high = std::max(b.open, b.close) + std::fabs(step(rng));
      b.low = std::min(b.open, b.close) - std::fabs(step(rng));
      b.volume = volume(rng);
    }
    return v;
  }();
  return bars;
}

// The argument is the number of bars from the oldest: the whole million (the
// bars come from memory: a pass touches 240 MB), or the first 10,000, which
// stay in the cache as the bars of a chart refresh do. (MACD and OBV always
// run from the first bar, so a run that starts later costs its start too.)
template <class Record, class F>
void Series(benchmark::State &state, F f) {
  const KlineBars &bars = Bars();
  const uint32_t count = static_cast<uint32_t>(state.range(0));
  const uint32_t first = 0;
  std::vector<Record> out(count);
  for (auto _ : state) {
    f(bars, first, std::span<Record>(out));
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
}

template <class Record, class F>
void EveryBar(benchmark::State &state, F f) {
  const KlineBars &bars = Bars();
  for (auto _ : state) {
    for (uint32_t q = 0; q < bars.size(); ++q) {
      Record r{};
      benchmark::DoNotOptimize(f(bars, q, r));
      benchmark::DoNotOptimize(r);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(bars.size()));
}

template <class Record, class F>
void LastBar(benchmark::State &state, F f) {
  const KlineBars &bars = Bars();
  for (auto _ : state) {
    Record r{};
    benchmark::DoNotOptimize(f(bars, kBars - 1, r));
    benchmark::DoNotOptimize(r);
  }
  state.SetItemsProcessed(state.iterations());
}

// Series forms.
void BM_MaSeries(benchmark::State &s) {
  Series<double>(s, [](auto &b, uint32_t f, auto out) { CalcMaSeries(b, 20, kMaSimple, kPriceClose, f, out); });
}
void BM_MaSmoothedSeries(benchmark::State &s) {
  Series<double>(s, [](auto &b, uint32_t f, auto out) { CalcMaSeries(b, 20, kMaSmoothed, kPriceClose, f, out); });
}
void BM_BollSeries(benchmark::State &s) {
  Series<BollValue>(s, [](auto &b, uint32_t f, auto out) { CalcBollSeries(b, 26, 26, 2, kMaSimple, kPriceClose, f, out); });
}
void BM_MacdSeries(benchmark::State &s) {
  Series<MacdValue>(s, [](auto &b, uint32_t f, auto out) { CalcMacdSeries(b, 12, 26, 9, kPriceClose, f, out); });
}
void BM_KdjSeries(benchmark::State &s) {
  Series<KdjValue>(s, [](auto &b, uint32_t f, auto out) { CalcKdjSeries(b, 9, 3, 3, f, out); });
}
void BM_ObvSeries(benchmark::State &s) {
  Series<double>(s, [](auto &b, uint32_t f, auto out) { CalcObvSeries(b, f, out); });
}
BENCHMARK(BM_MaSeries)->Arg(kBars)->Arg(10'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MaSmoothedSeries)->Arg(kBars)->Arg(10'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BollSeries)->Arg(kBars)->Arg(10'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MacdSeries)->Arg(kBars)->Arg(10'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KdjSeries)->Arg(kBars)->Arg(10'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ObvSeries)->Arg(kBars)->Arg(10'000)->Unit(benchmark::kMicrosecond);

// Single-bar forms at every bar.
void BM_Ma(benchmark::State &s) {
  EveryBar<double>(s, [](auto &b, uint32_t q, double &r) { return CalcMa(b, 20, kMaSimple, kPriceClose, q, r); });
}
void BM_MaExponential(benchmark::State &s) {
  EveryBar<double>(s, [](auto &b, uint32_t q, double &r) { return CalcMa(b, 10, kMaExponential, kPriceClose, q, r); });
}
void BM_Boll(benchmark::State &s) {
  EveryBar<BollValue>(s, [](auto &b, uint32_t q, BollValue &r) { return CalcBoll(b, 26, 26, 2, kMaSimple, kPriceClose, q, r); });
}
void BM_Pubu(benchmark::State &s) {
  EveryBar<double>(s, [](auto &b, uint32_t q, double &r) { return CalcPubu(b, 24, kPriceClose, q, r); });
}
void BM_Vr(benchmark::State &s) {
  EveryBar<double>(s, [](auto &b, uint32_t q, double &r) { return CalcVr(b, 26, q, r); });
}
void BM_Kdj(benchmark::State &s) {
  EveryBar<KdjValue>(s, [](auto &b, uint32_t q, KdjValue &r) { return CalcKdj(b, 9, 3, 3, q, r); });
}
void BM_Rsi(benchmark::State &s) {
  EveryBar<double>(s, [](auto &b, uint32_t q, double &r) { return CalcRsi(b, 14, kPriceClose, q, r); });
}
void BM_Cci(benchmark::State &s) {
  EveryBar<double>(s, [](auto &b, uint32_t q, double &r) { return CalcCci(b, 14, q, r); });
}
void BM_Bias(benchmark::State &s) {
  EveryBar<double>(s, [](auto &b, uint32_t q, double &r) { return CalcBias(b, 6, q, r); });
}
void BM_Wr(benchmark::State &s) {
  EveryBar<double>(s, [](auto &b, uint32_t q, double &r) { return CalcWr(b, 14, q, r); });
}
void BM_Dma(benchmark::State &s) {
  EveryBar<DmaValue>(s, [](auto &b, uint32_t q, DmaValue &r) { return CalcDma(b, 10, 50, 10, q, r); });
}
void BM_Psy(benchmark::State &s) {
  EveryBar<PsyValue>(s, [](auto &b, uint32_t q, PsyValue &r) { return CalcPsy(b, 12, 6, q, r); });
}
BENCHMARK(BM_Ma)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaExponential)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Boll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pubu)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Vr)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Kdj)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rsi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cci)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bias)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Wr)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dma)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Psy)->Unit(benchmark::kMillisecond);

// Single-bar forms whose cost grows with the index, at the last of 1,000,000 bars.
void BM_MacdAtLastBar(benchmark::State &s) {
  LastBar<MacdValue>(s, [](auto &b, uint32_t q, MacdValue &r) { return CalcMacd(b, 12, 26, 9, kPriceClose, q, r); });
}
void BM_MacdPairAtLastBar(benchmark::State &s) {
  LastBar<MacdPair>(s, [](auto &b, uint32_t q, MacdPair &r) { return CalcMacdPair(b, 12, 26, 9, kPriceClose, q, r); });
}
void BM_MacdTurnAtLastBar(benchmark::State &s) {
  LastBar<MacdTurn>(s, [](auto &b, uint32_t q, MacdTurn &r) { return CalcMacdTurn(b, 12, 26, 9, kPriceClose, q, r); });
}
void BM_ObvAtLastBar(benchmark::State &s) {
  LastBar<double>(s, [](auto &b, uint32_t q, double &r) { return CalcObv(b, q, r); });
}
BENCHMARK(BM_MacdAtLastBar)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MacdPairAtLastBar)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MacdTurnAtLastBar)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ObvAtLastBar)->Unit(benchmark::kMillisecond);

}  // namespace
