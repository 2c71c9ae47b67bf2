/*
 * Holds the day's volumes with their maximum and scales bars, axis rules and mouse positions by
 * it, so that the largest volume fills the plot height. Load the day with SetMinutes before
 * pushing single minutes; the drawing queries change nothing.
 */
#include "chart/FsVolumeSeries.h"

#include <algorithm>

#include "chart/FsFormat.h"
#include "chart/KlBarSeries.h"

namespace {

constexpr int kRuleSpacing = 65;

}  // namespace

void CFsVolumeSeries::SetMinutes(const CFsPointSet &points) {
  m_nMaxVolume = 0;
  m_points = points;
  for (const CFsPoint &p : m_points) UpdateMaxVolume(p.volume);
}

void CFsVolumeSeries::OnMinutePush(const CFsPoint &point) {
  // The maximum only grows here: replacing a minute by a smaller volume leaves the scale as it was
  // until SetMinutes recomputes it.
  UpdateMaxVolume(point.volume);
  m_points.erase(point);
  m_points.insert(point);
}

void CFsVolumeSeries::UpdateMaxVolume(double volume) {
  // A volume from the wire may lie beyond an int: held at its limit.
  if (volume > m_nMaxVolume) m_nMaxVolume = TruncateToInt32(volume);
}

int CFsVolumeSeries::YToVolume(int y, const RECT &plot) const {
  const int h = plot.bottom - plot.top;
  if (h <= 0) return 0;
  // With a maximum of 1000 on a plot 200 high, a y 50 above the bottom reads 250.
  return static_cast<int>(static_cast<double>(m_nMaxVolume) / h * (plot.bottom - y));
}

int CFsVolumeSeries::VolumeToY(float volume, const RECT &plot) const {
  const int h = plot.bottom - plot.top;
  // An empty scale puts everything on the bottom line and avoids dividing by zero.
  if (m_nMaxVolume == 0) return plot.bottom;
  return plot.top + static_cast<int>(h - h * volume / m_nMaxVolume);
}

std::vector<FsVolumeBar> CFsVolumeSeries::Bars(const CFsMinuteIndex &index, const RECT &plot) const {
  std::vector<FsVolumeBar> bars;
  // A volume below one lot leaves the maximum at 0: such bars have no height.
  if (m_nMaxVolume == 0) return bars;
  const int h = plot.bottom - plot.top;
  // Starting from 0 makes a first bar with a positive price count as a rise. Minutes skipped below
  // do not update it, so tones compare bars that are drawn.
  double prevPrice = 0;
  for (const CFsPoint &p : m_points) {
    const int x = index.XOfMinute(p.time);
    if (!(p.volume > 0) || x == -1) continue;
    FsVolumeBar bar;
    bar.x = std::min(x, static_cast<int>(plot.right));
    bar.top = plot.bottom - static_cast<int>(static_cast<double>(h) / m_nMaxVolume * p.volume);
    bar.tone = p.price > prevPrice ? FsBarTone::kRise : p.price < prevPrice ? FsBarTone::kFall : FsBarTone::kEqual;
    bars.push_back(bar);
    prevPrice = p.price;
  }
  return bars;
}

std::vector<FsVolumeRule> CFsVolumeSeries::AxisRules(const RECT &plot) const {
  std::vector<FsVolumeRule> rules;
  const int h = plot.bottom - plot.top;
  // A plot too short for one full spacing still gets a single rule at half height.
  if (h < kRuleSpacing) {
    const int y = plot.bottom - h / 2;
    rules.push_back({y, FsFormat(L"%d", YToVolume(y, plot))});
    return rules;
  }
  // A height of 200 gives rules 65, 130 and 195 above the bottom.
  for (int i = 1; i <= h / kRuleSpacing; ++i) {
    const int y = plot.bottom - kRuleSpacing * i;
    rules.push_back({y, FsFormat(L"%d", YToVolume(y, plot))});
  }
  return rules;
}
