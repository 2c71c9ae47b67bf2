// One K-line bar with the indicator values cached for it.
//
// A bar is identified by its time alone: bars order by time and two bars with
// the same time are the same bar, whatever their prices, so a series can be
// sorted and its duplicates removed by time. A default bar has the null time
// (2000-01-01 00:00:00 local) and every other field 0.
#pragma once

#include <cstdint>

#include "chart/atltime.h"

struct CKlineBar {
  CKlineBar() : time(2000, 1, 1, 0, 0, 0) {}

  CTime time;  // the bar's time, seconds, local calendar
  double open = 0;
  double close = 0;
  double high = 0;
  double low = 0;
  int32_t volume = 0;
  int32_t amount = 0;  // shown as open interest

  // Cached main-chart and sub-chart indicator values.
  double ma[5] = {};
  double bollMid = 0;
  double bollTop = 0;
  double bollBottom = 0;
  double pubu[6] = {};
  double vr = 0;
  double macdDiff = 0;
  double macdDea = 0;
  double macdBar = 0;
  double kdjK = 0;
  double kdjD = 0;
  double kdjJ = 0;
  double rsi = 0;
  double cci = 0;

  bool operator<(const CKlineBar &other) const { return time < other.time; }
  bool operator==(const CKlineBar &other) const { return time == other.time; }
};
