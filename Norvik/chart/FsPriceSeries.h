// The price side of the time-sharing chart without a window: the day's
// minutes as the price pane shows them, the running average, the high and
// low seen and the price axis they give, and the grid of the price plot.
//
// The axis: with a base price b (the previous settlement price) it is centred
// on b and reaches d past it either way, d being the farthest any price of
// the day or any price line on show lies from b, plus a tenth for room, so
// that the day's high and low and the lines sit inside the plot; before any
// such price (a chart opened before the session) d is 1% of b. Without a
// base price (b = 0) the axis runs from the low to the high with the same
// room, and has no span before the day's first price. An axis whose top equals its bottom has no span: nothing can be
// placed on it, and PriceToY puts every price on the middle row.
//
// The average is the running mean of the closing prices of the minutes that
// traded (volume above 0); minutes before the first traded one have none.
// UI thread only.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "chart/FsMinuteIndex.h"
#include "chart/FsPoint.h"

class CFsPriceSeries {
 public:
  // Replaces the day (the base price stays) and recomputes high, low and the
  // average line.
  void SetMinutes(const CFsPointSet &points);
  // Adds a pushed minute or replaces the newest (or an older) one. A push
  // later than the index's last minute, when the newest minute has no next
  // one, is dropped: false. The average line gains an entry only for a new
  // minute; a replaced minute keeps its average.
  bool OnMinutePush(const CFsPoint &point, const CFsMinuteIndex &index);

  void SetBasePrice(double price) { m_dBasePrice = price; }
  double GetBasePrice() const { return m_dBasePrice; }
  // Prices of 0 or less are ignored.
  void UpdateHighLow(double price);
  double GetHighPrice() const { return m_dHighPrice; }
  double GetLowPrice() const { return m_dLowPrice; }
  // The prices of the price lines on show; prices of 0 or less are ignored.
  // The day's minutes leave them.
  void SetLinePrices(std::vector<double> prices) { m_linePrices = std::move(prices); }

  double GetAxisTop() const;
  double GetAxisBottom() const;
  bool HasSpan() const { return GetAxisTop() > GetAxisBottom(); }
  // The y of a price in `plot` (truncated), and the price at a y. Without a
  // span: the middle row, and the axis' single price.
  int PriceToY(double price, const RECT &plot) const;
  double YToPrice(int y, const RECT &plot) const;
  // The middle price of the axis labels: the base price, or the axis middle
  // without one.
  double MiddlePrice() const;
  // The change of `price` from the base price in percent; 0 without a base
  // price.
  double PercentOfBase(double price) const;

  const CFsPointSet &Points() const { return m_points; }
  const std::map<CTime, float> &AverageLine() const { return m_avgLine; }

 private:
  // The farthest price of the day or of the lines from `centre`; 0 without
  // any.
  double FarthestFrom(double centre) const;

  double m_dHighPrice = 0;
  double m_dLowPrice = 0;
  double m_dBasePrice = 0;
  double m_dPriceSum = 0;
  CFsPointSet m_points;
  std::map<CTime, float> m_avgLine;
  std::vector<double> m_linePrices;
  int m_nPriceCount = 0;
};

// One grid line of the price plot: its y and whether it lies above the
// middle line.
struct FsGridLine {
  int y = 0;
  bool above = false;
};

// Grid lines every 65 pixels above and below the middle of `plot`, as many
// on each side as the plot's height holds 130 pixels, kept inside the plot.
std::vector<FsGridLine> FsPriceGrid(const RECT &plot);
