// The trading sessions of one contract.
//
// CTradingTime holds the session templates of the contract's commodity (times
// of day taken from its TRADETIME text) and, built from them for a moment, the
// concrete sessions of the trading day that moment belongs to, with real dates:
// a night session opening on the evening before (on Friday before a Monday)
// comes first, the day sessions follow. The chart windows each own one, refill
// it when they are shown a contract and call it on the UI thread only; it keeps
// no lock.
//
// Callers run LoadTemplates, then BuildDaySessions with a moment of the day
// they show; the other queries read the day sessions of the last build.
#pragma once

#include <string>
#include <vector>

#include "chart/atltime.h"

struct TradingSession {
  CTime start;
  CTime end;
};

class CTradingTime {
public:
  CTradingTime() = default;

  // Replaces the templates with the sessions of a TRADETIME text: a JSON array
  // of objects {"Start": "H:M", "End": "H:M"}. Text that is not a JSON array
  // leaves no templates; elements that are not objects are skipped; a missing
  // "Start" or "End" keeps the zero time (the epoch) for it. The day sessions
  // are not touched.
  void LoadTemplates(const std::wstring &tradeTimeText);
  void AddSession(TradingSession session);
  void ClearSessions();

  // Rebuilds the day sessions for the trading day `now` belongs to. False, with
  // the previous day sessions kept, when there are no templates.
  bool BuildDaySessions(CTime now);

  // Start of the first and end of the last day session; false (outs untouched)
  // when there are no day sessions.
  bool GetDayRange(CTime &first, CTime &last) const;

  // True when t lies strictly inside a break between two day sessions; the
  // break is then [breakStart, breakEnd]. After a false result breakStart holds
  // the end and breakEnd the start of the last session walked.
  bool IsInBreak(CTime t, CTime &breakStart, CTime &breakEnd) const;

  // The close times of step-minute bars over the day sessions; a bar that does
  // not fill at a session's end carries its minutes into the next session, and
  // a remainder after the last session closes at the day's end. Step 0 gives
  // the end of the last session alone (false without day sessions); a negative
  // step gives false. The list is emptied first.
  bool GetBarCloseTimes(int step, std::vector<CTime> &closeTimes) const;

  // The close time of the step-minute bar holding t: the first close time not
  // earlier than t, or NullTime() when there is none. Step 0 gives the trading
  // date (00:00:00 of the day's last close).
  CTime GetBarTime(CTime t, int step) const;

  // 2000-01-01 00:00:00 local: stands for "no time" in the results above.
  static CTime NullTime();

  const std::vector<TradingSession> &Templates() const { return m_templates; }
  const std::vector<TradingSession> &DaySessions() const { return m_daySessions; }

private:
  std::vector<TradingSession> m_templates;
  std::vector<TradingSession> m_daySessions;
};
