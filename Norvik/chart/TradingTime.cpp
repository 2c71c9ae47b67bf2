#include "chart/TradingTime.h"

#include <climits>
#include <cstdlib>

#include <nlohmann/json.hpp>
#include <win32/codepage_string.h>
#include <windows.h>

namespace {

// Templates carry their times of day on this date.
constexpr int kReferenceYear = 2018;
// A date before every template: the "previous end" before the first session.
constexpr int kBeforeTemplatesYear = 2015;

// Reads one decimal integer the way "%d" does (leading blanks, optional sign);
// a number that cannot be read is 0, one out of range saturates.
int ReadDecimal(const char *&p) {
  char *end = nullptr;
  const long value = std::strtol(p, &end, 10);
  if (end == p) return 0;
  p = end;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

// "H:M" on the reference date, second 0.
CTime ReadTimeOfDay(const std::string &text) {
  const char *p = text.c_str();
  int hour = ReadDecimal(p);
  int minute = 0;
  if (*p == ':') {
    ++p;
    minute = ReadDecimal(p);
  }
  return CTime(kReferenceYear, 1, 1, hour, minute, 0);
}

CTime StartOfDay(CTime t) { return CTime(t.GetYear(), t.GetMonth(), t.GetDay(), 0, 0, 0); }

// The calendar date `days` after d's date (at 00:00), counted in calendar days
// so that a daylight-saving change cannot move it to the wrong date.
CTime AddDays(CTime d, int days) { return CTime(d.GetYear(), d.GetMonth(), d.GetDay() + days, 0, 0, 0); }

// The date of d at the time of day of x.
CTime At(CTime d, CTime x) {
  return CTime(d.GetYear(), d.GetMonth(), d.GetDay(), x.GetHour(), x.GetMinute(), x.GetSecond());
}

CTime OnYear(int year, CTime x) { return CTime(year, 1, 1, x.GetHour(), x.GetMinute(), x.GetSecond()); }

constexpr int kMonday = 2;
constexpr int kFriday = 6;
constexpr int kSaturday = 7;

}  // namespace

CTime CTradingTime::NullTime() { return CTime(2000, 1, 1, 0, 0, 0); }

void CTradingTime::LoadTemplates(const std::wstring &tradeTimeText) {
  m_templates.clear();
  const nlohmann::json doc = nlohmann::json::parse(WideToMultiByte(CP_UTF8, tradeTimeText), nullptr, false);
  if (!doc.is_array()) return;
  for (const auto &element : doc) {
    if (!element.is_object()) continue;
    TradingSession session{CTime(0), CTime(0)};
    if (auto it = element.find("Start"); it != element.end() && it->is_string())
      session.start = ReadTimeOfDay(it->get<std::string>());
    if (auto it = element.find("End"); it != element.end() && it->is_string())
      session.end = ReadTimeOfDay(it->get<std::string>());
    m_templates.push_back(session);
  }
}

void CTradingTime::AddSession(TradingSession session) { m_templates.push_back(session); }

void CTradingTime::ClearSessions() { m_templates.clear(); }

bool CTradingTime::BuildDaySessions(CTime now) {
  if (m_templates.empty()) return false;
  m_daySessions.clear();

  const CTime firstStart = m_templates.front().start;
  const CTime lastEnd = m_templates.back().end;
  CTime d = StartOfDay(now);

  if (lastEnd >= firstStart) {
    // Day sessions only: every session lies on the moment's date, weekday or not.
    for (const auto &tpl : m_templates) m_daySessions.push_back({At(d, tpl.start), At(d, tpl.end)});
    return true;
  }

  // The first session opens later in the clock day than the last one closes: a
  // night session. Before the day's close the trading day began on the
  // previous evening, on Friday for a Monday.
  const CTime t = OnYear(kReferenceYear, now);
  if (t <= lastEnd) d = AddDays(d, d.GetDayOfWeek() == kMonday ? -3 : -1);

  CTime prevEnd = OnYear(kBeforeTemplatesYear, firstStart);
  for (const auto &tpl : m_templates) {
    TradingSession session;
    if (tpl.start >= tpl.end) {
      // Over midnight: ends on the next day; a Saturday close moves on to Monday.
      session.start = At(d, tpl.start);
      d = AddDays(d, 1);
      session.end = At(d, tpl.end);
      if (d.GetDayOfWeek() == kSaturday) d = AddDays(d, 2);
    } else {
      // Opening earlier in the clock day than the previous session closed:
      // midnight (or a weekend after Friday) lies between them.
      if (prevEnd > tpl.start) d = AddDays(d, d.GetDayOfWeek() == kFriday ? 3 : 1);
      session.start = At(d, tpl.start);
      session.end = At(d, tpl.end);
    }
    prevEnd = OnYear(kReferenceYear, tpl.end);
    m_daySessions.push_back(session);
  }
  return true;
}

bool CTradingTime::GetDayRange(CTime &first, CTime &last) const {
  if (m_daySessions.empty()) return false;
  first = m_daySessions.front().start;
  last = m_daySessions.back().end;
  return true;
}

bool CTradingTime::IsInBreak(CTime t, CTime &breakStart, CTime &breakEnd) const {
  for (size_t i = 0; i < m_daySessions.size(); ++i) {
    if (i == 0) {
      breakStart = m_daySessions[i].end;
      continue;
    }
    breakEnd = m_daySessions[i].start;
    if (t > breakStart && t < breakEnd) return true;
    breakStart = m_daySessions[i].end;
  }
  return false;
}

bool CTradingTime::GetBarCloseTimes(int step, std::vector<CTime> &closeTimes) const {
  closeTimes.clear();
  if (step < 0) return false;
  if (step == 0) {
    if (m_daySessions.empty()) return false;
    closeTimes.push_back(m_daySessions.back().end);
    return true;
  }
  // carry: minutes already gathered towards the next bar.
  int64_t carry = 0;
  for (const auto &session : m_daySessions) {
    CTime q = session.start;
    for (;;) {
      q += CTimeSpan(0, 0, static_cast<int>(step - carry), 0);
      if (q > session.end) break;
      closeTimes.push_back(q);
      carry = 0;
    }
    // Back to the last close time of this session, or its start when none fell
    // in it; the minutes from there to the session's end carry on.
    q -= CTimeSpan(0, 0, static_cast<int>(step - carry), 0);
    carry += (session.end - q).GetTotalMinutes();
  }
  if (carry != 0) closeTimes.push_back(m_daySessions.back().end);
  return true;
}

CTime CTradingTime::GetBarTime(CTime t, int step) const {
  std::vector<CTime> closeTimes;
  if (!GetBarCloseTimes(step, closeTimes)) return NullTime();
  if (step == 0) return StartOfDay(closeTimes.front());
  for (const CTime &close : closeTimes)
    if (close >= t) return close;
  return NullTime();
}
