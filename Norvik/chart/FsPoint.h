// The records of the time-sharing (intraday minute) chart: one minute's
// point and the place of one trading minute on the chart's time axis.
#pragma once

#include <set>

#include <atltime.h>
#include <windows.h>

// One minute of the day: its closing price, its traded volume in lots and the
// minute as the data source stamps it. Points are ordered by time alone, so a
// set holds at most one point per minute and inserting a second point of a
// minute leaves the first in place.
struct CFsPoint {
  double price = 0;
  double volume = 0;
  CTime time;  // time zero in a default point

  bool operator<(const CFsPoint &other) const { return time < other.time; }
};

using CFsPointSet = std::set<CFsPoint>;

// Where one trading minute stands: its x in window coordinates and the band
// around it that takes the mouse hits for that minute.
struct MinuteSlot {
  int x = 0;
  RECT band{0, 0, 0, 0};
};
