#include "chart/KlBarSeries.h"

#include <soui/STrace.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr wchar_t kTraceTimeFormat[] = L"%Y-%m-%d %H:%M:%S";
constexpr int kSaturday = 7;  // CTime::GetDayOfWeek

const CTimeSpan kOneMinute(0, 0, 1, 0);
const CTimeSpan kOneDay(1, 0, 0, 0);
const CTimeSpan kWeekend(2, 0, 0, 0);

// Of bars with equal times the first one stays. Bars are large records, so
// their times are ordered first and each bar then moves once.
void SortUnique(std::vector<CKlineBar> &bars) {
  const auto notAfter = [](const CKlineBar &a, const CKlineBar &b) { return !(a.time < b.time); };
  if (std::adjacent_find(bars.begin(), bars.end(), notAfter) == bars.end()) return;  // the usual page
  std::vector<std::pair<CTime, size_t>> order(bars.size());
  for (size_t i = 0; i < bars.size(); ++i) order[i] = {bars[i].time, i};
  std::sort(order.begin(), order.end());  // equal times keep their given order
  std::vector<CKlineBar> sorted;
  sorted.reserve(bars.size());
  for (const auto &[time, i] : order)
    if (sorted.empty() || sorted.back().time != time) sorted.push_back(std::move(bars[i]));
  bars = std::move(sorted);
}

// Volumes and amounts add up in 64 bits and are held at the 32-bit limits.
int32_t Clamp(int64_t value) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

bool IsNull(CTime t) { return t.GetTime() == 0; }

std::wstring TraceTime(CTime t) { return t.Format(kTraceTimeFormat); }

enum class Rule { kExact, kCustomMinutes, kCustomDays };

Rule RuleOf(int32_t period) {
  if (period >= 0 && period <= 7) return Rule::kExact;
  if (period == 13) return Rule::kCustomDays;
  return Rule::kCustomMinutes;
}

// The day range of `sessions`, rebuilt for `t` when t is after the day's
// close; false, with 0 and 0, without day sessions.
bool DayRangeFor(CTime t, CTradingTime &sessions, CTime &start, CTime &end) {
  start = end = CTime(0);
  if (!sessions.GetDayRange(start, end)) return false;
  if (t <= end) return true;
  SOUI::STraceW(L"当前时间:%s 开盘时间:%s 收盘时间:%s", TraceTime(t).c_str(), TraceTime(start).c_str(),
                TraceTime(end).c_str());
  sessions.BuildDaySessions(t);
  if (!sessions.GetDayRange(start, end)) return false;
  SOUI::STraceW(L"更新后当前时间:%s 开盘时间:%s 收盘时间:%s", TraceTime(t).c_str(), TraceTime(start).c_str(),
                TraceTime(end).c_str());
  return true;
}

}  // namespace

int32_t KlinePushPeriod(int32_t period) {
  switch (period) {
    case 8: return 5;   // 120 minutes from sixty-minute bars
    case 9: return 0;   // N minutes from one-minute bars
    case 13: return 6;  // N days from day bars
    default: return RuleOf(period) == Rule::kExact ? period : -1;
  }
}

int32_t TruncateToInt32(double value) {
  if (std::isnan(value)) return 0;
  if (value <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  if (value >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value);
}

bool IsPushOf(const KlinePush &push, const CContractInfo &info) {
  return push.m_exchangeNo == info.m_commodity.m_exchange.m_exchangeNo &&
         push.m_commodityNo == info.m_commodity.m_commodityNo && push.m_contractNo == info.m_contractNo;
}

CKlineBar KlineBarFromPush(const KlinePush &push) {
  CKlineBar bar;
  bar.time = CTime(push.m_time);
  bar.open = push.m_open;
  bar.close = push.m_close;
  bar.high = push.m_high;
  bar.low = push.m_low;
  bar.volume = TruncateToInt32(push.m_volume);
  bar.amount = TruncateToInt32(push.m_amount);
  return bar;
}

// ---- history

void CKlBarSeries::SetBars(std::vector<CKlineBar> bars) {
  SortUnique(bars);
  m_bars = std::move(bars);
  m_bCustomDayStarted = false;
  if (m_bars.empty()) return;
  m_tOldestBar = m_bars.front().time;
  m_tLastPushMinute = CTime(0);
  m_nLastPushVolume = 0;
  m_nLastPushAmount = 0;
}

void CKlBarSeries::Clear() { *this = CKlBarSeries(); }

void CKlBarSeries::PrependBars(std::vector<CKlineBar> bars) {
  // The held bars go first, so that of equal times they stay.
  bars.insert(bars.begin(), m_bars.begin(), m_bars.end());
  SortUnique(bars);
  m_bars = std::move(bars);
  if (!m_bars.empty()) m_tOldestBar = m_bars.front().time;
}

// ---- live bars

CKlBarSeries::Merged CKlBarSeries::Merge(const CKlineBar &bar, int32_t period, int32_t customCount,
                                         CTradingTime &sessions) {
  CTime dayStart, dayEnd;
  const bool hasDay = DayRangeFor(bar.time, sessions, dayStart, dayEnd);
  if (m_bars.empty()) {
    m_bars.push_back(bar);
    return Merged::kAppended;
  }
  const Rule rule = RuleOf(period);
  if (rule == Rule::kExact) return MergeExact(bar);

  const CKlineBar &last = m_bars.back();
  if (bar.time > last.time) {
    if (rule == Rule::kCustomDays) MergeCustomDay(bar, customCount);
    else AppendCustomMinutes(bar, customCount, sessions, hasDay, dayStart, dayEnd);
    m_tLastPushMinute = CTime(0);
    return Merged::kAppended;
  }
  // A push no later than the bar before the last belongs to a finished bar.
  if (m_bars.size() > 1 && bar.time <= m_bars[m_bars.size() - 2].time) return Merged::kIgnored;
  MergeIntoLast(bar);
  return Merged::kUpdated;
}

CKlBarSeries::Merged CKlBarSeries::MergeExact(const CKlineBar &bar) {
  CKlineBar &last = m_bars.back();
  if (bar.time > last.time) {
    m_bars.push_back(bar);
    return Merged::kAppended;
  }
  if (bar.time < last.time) return Merged::kIgnored;
  last.open = bar.open;
  last.close = bar.close;
  last.high = bar.high;
  last.low = bar.low;
  last.volume = bar.volume;
  last.amount = bar.amount;
  return Merged::kUpdated;
}

void CKlBarSeries::AppendCustomMinutes(const CKlineBar &bar, int32_t count, const CTradingTime &sessions,
                                       bool hasDay, CTime dayStart, CTime dayEnd) {
  CTime t = m_bars.back().time;
  SOUI::STraceW(L"最后一根时间:%s", TraceTime(t).c_str());
  // Count trading minutes: a minute inside a break continues after it.
  for (int32_t i = 0; i < count; ++i) {
    t += kOneMinute;
    CTime breakStart, breakEnd;
    if (sessions.IsInBreak(t, breakStart, breakEnd)) t = breakEnd + kOneMinute;
  }
  SOUI::STraceW(L"合成时间1:%s", TraceTime(t).c_str());
  // Without sessions there is no day to end the bar or to open it.
  if (hasDay) {
    const CTime firstClose = dayStart + CTimeSpan(0, 0, count, 0);
    if (t >= dayEnd) {
      // The day's last bar closes with the day.
      t = dayEnd;
      SOUI::STraceW(L"合成时间2:%s", TraceTime(t).c_str());
    } else if (firstClose > t) {
      // The day's first bar closes N minutes after the opening.
      t = firstClose;
    }
  }
  CKlineBar next = bar;
  next.time = t;
  m_bars.push_back(next);
  ForgetLastPush();
}

void CKlBarSeries::MergeCustomDay(const CKlineBar &bar, int32_t count) {
  if (!m_bCustomDayStarted) {
    // The last bar of the history may hold any part of its span: the first
    // live day opens a bar of its own.
    m_bars.push_back(bar);
    m_bCustomDayStarted = true;
    ForgetLastPush();
    return;
  }
  // The last bar is complete once it carries the N-th trading day after the
  // bar before it.
  CTime spanEnd = m_bars.size() > 1 ? m_bars[m_bars.size() - 2].time : m_bars.back().time;
  for (int32_t i = 0; i < count; ++i) {
    spanEnd += kOneDay;
    if (spanEnd.GetDayOfWeek() == kSaturday) spanEnd += kWeekend;
  }
  CKlineBar &last = m_bars.back();
  if (spanEnd == last.time) {
    m_bars.push_back(bar);
    ForgetLastPush();
    return;
  }
  last.time = bar.time;
  last.close = bar.close;
  last.high = std::max(last.high, bar.high);
  last.low = std::min(last.low, bar.low);
  last.volume = bar.volume;
  last.amount = bar.amount;
}

void CKlBarSeries::MergeIntoLast(const CKlineBar &bar) {
  CKlineBar &last = m_bars.back();
  last.close = bar.close;
  last.high = std::max(last.high, bar.high);
  last.low = std::min(last.low, bar.low);
  const bool newMinute = IsNull(m_tLastPushMinute) || (bar.time - m_tLastPushMinute).GetTotalMinutes() >= 1;
  if (newMinute) {
    // A larger push is the bar's running total; a smaller one the volume of
    // a minute that follows.
    if (last.volume < bar.volume) last.volume = bar.volume;
    else if (last.volume != bar.volume) last.volume = Clamp(int64_t{last.volume} + bar.volume);
    if (last.amount < bar.amount) last.amount = bar.amount;
    else if (last.amount != bar.amount) last.amount = Clamp(int64_t{last.amount} + bar.amount);
    m_tLastPushMinute = bar.time;
  } else {
    // The same minute again: its share is replaced.
    if (last.volume != bar.volume) last.volume = Clamp(int64_t{last.volume} - m_nLastPushVolume + bar.volume);
    if (last.amount != bar.amount) last.amount = Clamp(int64_t{last.amount} - m_nLastPushAmount + bar.amount);
  }
  m_nLastPushVolume = bar.volume;
  m_nLastPushAmount = bar.amount;
}

void CKlBarSeries::ForgetLastPush() {
  m_nLastPushVolume = 0;
  m_nLastPushAmount = 0;
}
