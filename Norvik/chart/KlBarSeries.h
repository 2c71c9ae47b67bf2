// The bar series of the K-line window and the merge of live bars into it.
//
// The window shows one contract in one period (KlinePeriod codes). The first
// page of history replaces the series (SetBars), older pages go in front
// (PrependBars), and every pushed bar of the window's push period is merged
// (Merge) by the rule of its period:
//   - exact (0 to 7): a pushed bar is the bar of its time: it replaces the
//     last bar of that time or follows it;
//   - custom minutes (8, 9; 10 to 12 too, should a push arrive): bars of N
//     trading minutes built from pushed one- or sixty-minute bars; a bar
//     carries its closing time, and a push up to and including it belongs
//     to it;
//   - custom days (13): bars of N trading days built from pushed day bars;
//     a bar carries the time of the latest day merged into it.
// A pushed bar repeats the running bar of its own period, so a custom bar
// remembers the last push it took in as a new minute (its time, volume and
// amount) to replace that push's share when the same minute comes again.
//
// After SetBars and PrependBars the times are strictly increasing. With one
// bar held, the bar before the last counts as earlier than any push, and the
// custom-day span is counted from the last bar itself. Traces go to the kit's
// debug trace. Plain data; UI thread only, like the window that owns it.
#pragma once

#include <atltime.h>

#include <cstdint>
#include <vector>

#include "Utils/MarketInfo.h"
#include "chart/KlineBar.h"
#include "chart/TradingTime.h"

// The period of the pushes a window of `period` subscribes and accepts;
// -1 when it subscribes none (week, month, year and unknown codes).
int32_t KlinePushPeriod(int32_t period);

// `value` truncated toward zero and held within the 32-bit range.
int32_t TruncateToInt32(double value);

// The bar a push makes: its time, prices, and volume and amount truncated
// toward zero (a turnover beyond the 32-bit range is held at its limit).
CKlineBar KlineBarFromPush(const KlinePush &push);

// Whether the pushed bar is `info`'s: the same exchange, commodity and
// contract numbers (the commodity type is not compared).
bool IsPushOf(const KlinePush &push, const CContractInfo &info);

class CKlBarSeries {
 public:
  // What a merge did to the series.
  enum class Merged {
    kIgnored,   // nothing changed
    kUpdated,   // the last bar changed in place
    kAppended,  // a bar was added (or, for custom days, the last bar took a new day)
  };

  // Replaces the series with `bars` sorted by time, of equal times the first
  // given kept. Ends the custom day started; when bars remain, the oldest
  // time and the push memories start again. An empty vector keeps both.
  void SetBars(std::vector<CKlineBar> bars);
  // Empties the series for another contract or period: no bars, no oldest
  // time, no push remembered, no custom day started.
  void Clear();
  // Adds older bars in front; a bar whose time is already held is dropped
  // and the held one stays.
  void PrependBars(std::vector<CKlineBar> bars);

  // Merges pushed bar `bar` by the rule of `period`, with N = `customCount`.
  // A push after the close of the day in `sessions` first rebuilds the day
  // sessions for its time.
  Merged Merge(const CKlineBar &bar, int32_t period, int32_t customCount, CTradingTime &sessions);

  const std::vector<CKlineBar> &Bars() const { return m_bars; }
  // Time of the first bar after the last SetBars or PrependBars that left
  // one; 0 before.
  CTime OldestBarTime() const { return m_tOldestBar; }
  // The last push taken in as a new minute of a custom bar; 0 when none
  // since the last new custom bar or SetBars.
  CTime LastPushMinute() const { return m_tLastPushMinute; }
  int32_t LastPushVolume() const { return m_nLastPushVolume; }
  int32_t LastPushAmount() const { return m_nLastPushAmount; }
  // Custom days: a push has opened a bar since the last SetBars.
  bool CustomDayStarted() const { return m_bCustomDayStarted; }

 private:
  Merged MergeExact(const CKlineBar &bar);
  // The bar after the last one, stamped with the close of the N trading
  // minutes that follow it, within the day from `dayStart` to `dayEnd`
  // when `hasDay` (without sessions: the last bar's time plus N minutes).
  void AppendCustomMinutes(const CKlineBar &bar, int32_t count, const CTradingTime &sessions, bool hasDay,
                           CTime dayStart, CTime dayEnd);
  void MergeCustomDay(const CKlineBar &bar, int32_t count);
  // Takes a push no later than the last bar into it.
  void MergeIntoLast(const CKlineBar &bar);
  void ForgetLastPush();

  std::vector<CKlineBar> m_bars;  // oldest first
  CTime m_tOldestBar{0};
  CTime m_tLastPushMinute{0};
  int32_t m_nLastPushVolume = 0;
  int32_t m_nLastPushAmount = 0;
  bool m_bCustomDayStarted = false;
};
