/*
 * Keeps a day's points together with the figures derived from them: high, low, running mean and a
 * price axis. SetMinutes loads the day and rebuilds the derived values, and OnMinutePush then
 * updates them point by point. The axis is not stored but worked out on each call from the base
 * price, the high and low and the line prices, so a change to any of these moves later coordinate
 * conversions at once.
 */
#include "chart/FsPriceSeries.h"

#include <algorithm>
#include <cmath>

#include <soui/STrace.h>

namespace {

constexpr int kGridSpacing = 65;
// The axis reaches this share past its farthest price, so that the price
// keeps off the plot's edge.
constexpr double kRoom = 0.1;
// Half the axis around a base price before any price of the day: 1%, well
// inside the day's limits.
constexpr double kEmptyBand = 0.01;

std::wstring TraceTime(CTime t) { return t.Format(L"%Y-%m-%d %H:%M:%S"); }

}  // namespace

void CFsPriceSeries::SetMinutes(const CFsPointSet &points) {
  m_nPriceCount = 0;
  m_dHighPrice = m_dLowPrice = m_dPriceSum = 0;
  m_points = points;
  m_avgLine.clear();
  for (const CFsPoint &p : m_points) {
    // Traded prices 10 and 12 give a mean of 11; a later minute with volume 0 leaves sum and count
    // alone and repeats 11.
    if (p.volume > 0) {
      m_dPriceSum += p.price;
      ++m_nPriceCount;
      UpdateHighLow(p.price);
    }
    // The line starts at the first traded minute: before it there is no mean.
    if (m_nPriceCount > 0) m_avgLine[p.time] = static_cast<float>(m_dPriceSum / m_nPriceCount);
  }
}

bool CFsPriceSeries::OnMinutePush(const CFsPoint &point, const CFsMinuteIndex &index) {
  SOUI::STraceW(L"分时图推送数据:%f %f %s", point.price, point.volume, TraceTime(point.time).c_str());
  UpdateHighLow(point.price);
  if (m_points.empty()) {
    m_points.insert(point);
    m_avgLine[point.time] = static_cast<float>(point.price);
    m_dPriceSum += point.price;
    ++m_nPriceCount;
    return true;
  }
  const CTime newest = m_points.rbegin()->time;
  if (newest < point.time) {
    SOUI::STraceW(L"最有一根:%s", TraceTime(newest).c_str());
    SOUI::STraceW(L"closetime:%s", TraceTime(index.LastMinute()).c_str());
    // With an index ending at 15:00, a push for 15:01 is dropped once 15:00 is the newest point,
    // but is taken while 14:59 is.
    if (point.time > index.LastMinute() && index.NextMinute(newest) == CTradingTime::NullTime()) return false;
    m_points.insert(point);
    ++m_nPriceCount;
    m_dPriceSum += point.price;
    m_avgLine.emplace(point.time, static_cast<float>(m_dPriceSum / m_nPriceCount));
    return true;
  }
  // Set elements cannot be changed and insert keeps an existing equal one, so the old point of
  // that minute has to go first.
  m_points.erase(point);
  m_points.insert(point);
  return true;
}

void CFsPriceSeries::UpdateHighLow(double price) {
  // Zero stands for "no price yet" in both fields, so a real zero must not get in; the first
  // positive price sets high and low together.
  if (price <= 0) return;
  if (m_dHighPrice == 0 || m_dHighPrice < price) m_dHighPrice = price;
  if (m_dLowPrice == 0 || m_dLowPrice > price) m_dLowPrice = price;
}

double CFsPriceSeries::FarthestFrom(double centre) const {
  double d = 0;
  // High and low are set as a pair, so testing the high covers both.
  if (m_dHighPrice > 0) d = std::max({d, std::fabs(m_dHighPrice - centre), std::fabs(centre - m_dLowPrice)});
  for (double price : m_linePrices)
    if (price > 0) d = std::max(d, std::fabs(price - centre));
  return d;
}

double CFsPriceSeries::GetAxisTop() const {
  if (m_dBasePrice == 0) {
    // Without a base and a price of the day there is nothing to centre on.
    if (m_dHighPrice == 0) return 0;
    // A high of 110 and a low of 100 give middle 105 and distance 5, so the top is 110.5.
    const double middle = (m_dHighPrice + m_dLowPrice) / 2;
    return middle + FarthestFrom(middle) * (1 + kRoom);
  }
  const double d = FarthestFrom(m_dBasePrice);
  // Base 100 with high 103 and low 98 gives distance 3 and a top of 103.3; without any price the
  // top is 101.
  return m_dBasePrice + (d > 0 ? d * (1 + kRoom) : m_dBasePrice * kEmptyBand);
}

double CFsPriceSeries::GetAxisBottom() const {
  if (m_dBasePrice == 0) {
    if (m_dHighPrice == 0) return 0;
    const double middle = (m_dHighPrice + m_dLowPrice) / 2;
    return middle - FarthestFrom(middle) * (1 + kRoom);
  }
  const double d = FarthestFrom(m_dBasePrice);
  // Mirrors GetAxisTop around the same centre; both must use the same room, or the base price
  // would leave the middle of the plot.
  return m_dBasePrice - (d > 0 ? d * (1 + kRoom) : m_dBasePrice * kEmptyBand);
}

int CFsPriceSeries::PriceToY(double price, const RECT &plot) const {
  const int h = plot.bottom - plot.top;
  // Also keeps the division below from having a zero divisor.
  if (!HasSpan()) return plot.top + h / 2;
  const double top = GetAxisTop();
  // On an axis from 90 to 110 and a plot from y 0 to 200, price 105 lands on 50. Nothing is
  // clamped: a price beyond the axis gives a y outside the plot.
  return static_cast<int>(plot.top + h * (top - price) / (top - GetAxisBottom()));
}

double CFsPriceSeries::YToPrice(int y, const RECT &plot) const {
  const int h = plot.bottom - plot.top;
  const double bottom = GetAxisBottom();
  if (!HasSpan() || h <= 0) return bottom;
  return bottom + (GetAxisTop() - bottom) / h * (plot.bottom - y);
}

double CFsPriceSeries::MiddlePrice() const {
  return m_dBasePrice != 0 ? m_dBasePrice : (GetAxisTop() + GetAxisBottom()) / 2;
}

double CFsPriceSeries::PercentOfBase(double price) const {
  return m_dBasePrice == 0 ? 0 : (price - m_dBasePrice) * 100 / m_dBasePrice;
}

std::vector<FsGridLine> FsPriceGrid(const RECT &plot) {
  std::vector<FsGridLine> lines;
  const int h = plot.bottom - plot.top;
  // A plot 400 high gets 400 / 130 = 3 lines a side, at 65, 130 and 195 from the middle; the
  // middle line itself is not in the result.
  const int perSide = h / (2 * kGridSpacing);
  const int middle = plot.top + h / 2;
  for (int i = 1; i <= perSide && middle - kGridSpacing * i >= plot.top; ++i)
    lines.push_back({middle - kGridSpacing * i, true});
  for (int j = 1; j <= perSide && middle + kGridSpacing * j <= plot.bottom; ++j)
    lines.push_back({middle + kGridSpacing * j, false});
  return lines;
}
