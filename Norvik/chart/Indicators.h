// The technical indicators of the K-line chart, one value at one bar.
//
// Every function reads the bar series (oldest bar first) and keeps no state:
// each call recomputes from the bars it needs. Periods and bar indexes are
// unsigned 32-bit; a lower bound such as n - 1 is computed unsigned, so a
// period of 0 wraps and is rejected by the guards below.
//
// The Calc functions write their result through the last argument and return
// true when they computed; when they return false they wrote nothing, so a
// caller that cleared its record to 0 shows 0 for a value that cannot be
// computed. None of them ever reads outside the series, and none yields NaN
// or infinity for finite prices:
//  - a smoothing period or divisor of 0 (BOLL's m, KDJ's m1 and m2, the m of
//    MACD, DMA and PSY) acts as 1, that is, no smoothing;
//  - WR over a window whose highest and lowest close are equal is 0, and BIAS
//    against an average of 0 is 0;
//  - MACD with a short period of 0 or longer than the long one returns false;
//  - PSY with a period of 0 returns false.
// All run on the caller's thread; the series is only read.
#pragma once

#include <cstdint>
#include <vector>

#include "chart/KlineBar.h"

using KlineBars = std::vector<CKlineBar>;

// The price of a bar a formula reads. Any other code reads 0.
enum PriceSource : int32_t {
  kPriceOpen = 0,
  kPriceClose = 1,
  kPriceMedian = 2,  // (high + low) / 2
  kPriceHigh = 3,
  kPriceLow = 4,
};

// The kind of moving average of CalcMa. Any other code computes nothing and
// leaves the output untouched, yet reports success.
enum MaMode : int32_t {
  kMaSimple = 0,
  kMaExponential = 1,  // over a window of at most the last 4n + 1 bars
  kMaSmoothed = 2,
};

struct BollValue {
  double mid = 0;
  double top = 0;
  double bottom = 0;
};

struct MacdValue {
  double dif = 0;
  double dea = 0;
  double macd = 0;
};

struct KdjValue {
  double k = 0;
  double d = 0;
  double j = 0;
};

struct DmaValue {
  double dma = 0;
  double ama = 0;
};

struct PsyValue {
  double psy = 0;
  double psyma = 0;
};

struct MacdPair {
  double current = 0;
  double previous = 0;
};

struct MacdTurn {
  double rising = 0;
  double falling = 0;
};

// Moving average of the n prices ending at q. False when q < n - 1 or q >= size.
bool CalcMa(const KlineBars &bars, uint32_t n, MaMode mode, PriceSource source, uint32_t q, double &out);
// Bollinger band: mid = CalcMa, deviation = sqrt(sum of (price - mid)^2 / m).
bool CalcBoll(const KlineBars &bars, uint32_t n, uint32_t m, double p, MaMode mode, PriceSource source,
              uint32_t q, BollValue &out);
// (EMA over n + MA over 2n + MA over 4n) / 3. False when q < 4n - 1 or q >= size.
bool CalcPubu(const KlineBars &bars, uint32_t n, PriceSource source, uint32_t q, double &out);
// Rising over falling volume of the last n - 1 bars, in percent; 0 without falling volume.
bool CalcVr(const KlineBars &bars, uint32_t n, uint32_t q, double &out);
// DIF, DEA (average of the last m DIFs) and MACD bar. False when q < b - 1 or
// q >= size; while q < b + m - 2 only dif is written. Costs O(q * m): the
// averages always start at their seed bars.
bool CalcMacd(const KlineBars &bars, uint32_t a, uint32_t b, uint32_t m, PriceSource source, uint32_t q,
              MacdValue &out);
bool CalcKdj(const KlineBars &bars, uint32_t n, uint32_t m1, uint32_t m2, uint32_t q, KdjValue &out);
// False when q <= n - 1 or q >= size.
bool CalcRsi(const KlineBars &bars, uint32_t n, PriceSource source, uint32_t q, double &out);
bool CalcCci(const KlineBars &bars, uint32_t n, uint32_t q, double &out);
bool CalcBias(const KlineBars &bars, uint32_t n, uint32_t q, double &out);
// On-balance volume from the first bar to q. False when q >= size. Costs O(q).
bool CalcObv(const KlineBars &bars, uint32_t q, double &out);
// Williams %R over closes, -100 to 0.
bool CalcWr(const KlineBars &bars, uint32_t n, uint32_t q, double &out);
// False when q < b - 1 or q >= size; an average that cannot be computed counts as 0.
bool CalcDma(const KlineBars &bars, uint32_t a, uint32_t b, uint32_t m, uint32_t q, DmaValue &out);
// False when q < n or q >= size; psyma is written from q >= n + m - 1 on.
bool CalcPsy(const KlineBars &bars, uint32_t n, uint32_t m, uint32_t q, PsyValue &out);
// MACD bars at q and q - 1 (0 where not computable). Always true.
bool CalcMacdPair(const KlineBars &bars, uint32_t a, uint32_t b, uint32_t m, PriceSource source, uint32_t q,
                  MacdPair &out);
// {1, 0} when the MACD bar rose from q - 1 to q, {0, 1} when it fell, {0, 0}
// when equal. Always true.
bool CalcMacdTurn(const KlineBars &bars, uint32_t a, uint32_t b, uint32_t m, PriceSource source, uint32_t q,
                  MacdTurn &out);

// Building blocks.

// EMA(a) - EMA(b) at q, each average seeded with the price of its n-th bar.
// False when a period is 0 or longer than q + 1, or q >= size.
bool CalcDif(const KlineBars &bars, uint32_t a, uint32_t b, PriceSource source, uint32_t q, double &out);
// (high + low + close) / 3 of bar q; 0 when q >= size.
double TypicalPrice(const KlineBars &bars, uint32_t q);
// Lowest / highest close of bars q - n + 1 to q. False when q < n - 1 or q >= size.
bool LowestClose(const KlineBars &bars, uint32_t n, uint32_t q, double &out);
bool HighestClose(const KlineBars &bars, uint32_t n, uint32_t q, double &out);
// Raw stochastic value of bar q over closes; 0 on a flat or uncomputable window.
double CalcRsv(const KlineBars &bars, uint32_t n, uint32_t q);
// K of bar q: RSV smoothed by m1 from 50 over at most the last n + 1 bars.
double CalcK(const KlineBars &bars, uint32_t n, uint32_t m1, uint32_t q);
// Volume of bars q - n + 2 to q that closed above / below their open. Up is 0
// when q < n - 1; both are 0 when q >= size. Summed in 64 bits.
int64_t UpVolumeSum(const KlineBars &bars, uint32_t n, uint32_t q);
int64_t DownVolumeSum(const KlineBars &bars, uint32_t n, uint32_t q);
// Percentage of bars q - n + 1 to q closing above the bar before; 0 when
// n is 0, q < n or q >= size.
double PsyRatio(const KlineBars &bars, uint32_t n, uint32_t q);
