// Indicator values over a run of consecutive bars, for the chart's refreshes
// of the visible bars and the benchmarks of long series.
//
// Each function fills out[i] with the value its single-bar counterpart in
// Indicators.h gives at bar first + i, and leaves out[i] untouched where that
// counterpart returns false (so a caller that cleared the output sees 0
// there). The results equal the single-bar ones: MACD, KDJ and OBV bit for
// bit (the same operations in the same order), MA, BOLL and PUBU up to rounding,
// because they slide a running sum along the run instead of re-adding every
// window (re-added exactly every kResumInterval bars, so rounding cannot
// accumulate). Each call allocates at most a few buffers of the run's length,
// never per bar. The series is only read.
#pragma once

#include <cstdint>
#include <span>

#include "chart/Indicators.h"

inline constexpr uint32_t kResumInterval = 64;

void CalcMaSeries(const KlineBars &bars, uint32_t n, MaMode mode, PriceSource source, uint32_t first,
                  std::span<double> out);
void CalcBollSeries(const KlineBars &bars, uint32_t n, uint32_t m, double p, MaMode mode, PriceSource source,
                    uint32_t first, std::span<BollValue> out);
void CalcPubuSeries(const KlineBars &bars, uint32_t n, PriceSource source, uint32_t first, std::span<double> out);
void CalcMacdSeries(const KlineBars &bars, uint32_t a, uint32_t b, uint32_t m, PriceSource source, uint32_t first,
                    std::span<MacdValue> out);
void CalcKdjSeries(const KlineBars &bars, uint32_t n, uint32_t m1, uint32_t m2, uint32_t first,
                   std::span<KdjValue> out);
void CalcObvSeries(const KlineBars &bars, uint32_t first, std::span<double> out);
