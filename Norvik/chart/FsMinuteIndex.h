// The minute index of the time-sharing chart: every trading minute of one day
// with its x position, so that the chart window, its price and volume panes
// and its crosshair put a minute at the same x.
//
// The minutes are the one-minute bar close times of the day sessions (a
// session from 09:00 to 10:15 gives 09:01 ... 10:15; break minutes are not
// minutes of the index). They spread evenly over the plot between the left
// margin (price labels) and the right margin (percent labels) of the window's
// client rectangle. Queries that find nothing answer CTradingTime::NullTime()
// or -1. UI thread only, like the windows that own it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "chart/FsPoint.h"
#include "chart/TradingTime.h"

// The margins every part of the time-sharing chart leaves beside its plot:
// price labels at the left, percent labels at the right, titles above and
// the time axis labels below. The time band holds a whole line of the
// chart's 12-pixel font (19 pixels high with its leading).
constexpr int kFsPlotLeftMargin = 75;
constexpr int kFsPlotRightMargin = 60;
constexpr int kFsTitleBand = 20;
constexpr int kFsTimeBand = 20;

// The plot inside a part's rectangle `rc`: with the time band below for the
// window, the volume pane and the crosshair overlay, without it for the price
// pane (whose pane ends above the volume pane).
inline RECT FsPlotRect(const RECT &rc, bool timeBand) {
  return RECT{rc.left + kFsPlotLeftMargin, rc.top + kFsTitleBand, rc.right - kFsPlotRightMargin,
              rc.bottom - (timeBand ? kFsTimeBand : 0)};
}

// One label of the time axis, centred on x: the opening time at the first
// minute, "close/open" at the first minute after a break (where a dotted
// rule marks the break), the closing time at the last minute.
struct FsTimeLabel {
  int x = 0;
  std::wstring text;
  bool breakRule = false;
};

class CFsMinuteIndex {
 public:
  // Lays the day sessions' minutes over `client`. The index stays empty when
  // the sessions give fewer than two minutes or the plot has no width.
  void Rebuild(const CTradingTime &sessions, const RECT &client);
  void Clear() { m_slots.clear(); }
  bool Empty() const { return m_slots.empty(); }
  size_t Size() const { return m_slots.size(); }
  const std::map<CTime, MinuteSlot> &Slots() const { return m_slots; }

  // The first minute (in time order) whose band holds x, edges included.
  CTime MinuteAtX(int x) const;
  // The x of a minute of the index, or -1.
  int XOfMinute(CTime t) const;
  // The index minute just after / before t, when t is a minute of the index.
  CTime NextMinute(CTime t) const;
  CTime PrevMinute(CTime t) const;
  CTime LastMinute() const;
  // Whether some minute of the index is later than t.
  bool HasMinuteAfter(CTime t) const;

  // The points the panes show: each point whose time is a minute of the
  // index, and for every minute missing between two such neighbours a point
  // at the earlier one's price with volume 0. Nothing is filled before the
  // first point, from the time of the point after it on (also when that one
  // is not a minute of the index), or beyond the index.
  CFsPointSet FillGaps(const CFsPointSet &points) const;

  // The labels of the time axis, left to right.
  std::vector<FsTimeLabel> TimeLabels() const;

 private:
  std::map<CTime, MinuteSlot> m_slots;
};
