// The volume side of the time-sharing chart without a window: the day's
// minutes as the volume pane shows them, the largest minute volume (the
// volume axis' top) and the bars and axis rules of the volume plot.
// UI thread only.
#pragma once

#include <string>
#include <vector>

#include <windows.h>

#include "chart/FsMinuteIndex.h"
#include "chart/FsPoint.h"

// The colour class of a volume bar: its price above the bar before it (and
// the day's first bar), below it, or equal.
enum class FsBarTone { kRise, kFall, kEqual };

struct FsVolumeBar {
  int x = 0;
  int top = 0;
  FsBarTone tone = FsBarTone::kEqual;
};

// One rule of the volume axis with its volume, labelled on both sides of the
// plot (a share of the pane's height would tell the trader nothing).
struct FsVolumeRule {
  int y = 0;
  std::wstring volumeText;
};

class CFsVolumeSeries {
 public:
  void SetMinutes(const CFsPointSet &points);
  // Replaces the minute's bar with the pushed one.
  void OnMinutePush(const CFsPoint &point);
  // Raises the maximum to the truncated volume when it is larger.
  void UpdateMaxVolume(double volume);
  int GetMaxVolume() const { return m_nMaxVolume; }
  const CFsPointSet &Points() const { return m_points; }

  // Volume at a y of `plot`, truncated; 0 without a maximum.
  int YToVolume(int y, const RECT &plot) const;
  // y of a volume in `plot`; the bottom without a maximum.
  int VolumeToY(float volume, const RECT &plot) const;

  // The bars of the minutes that traded and have an x, x capped at the plot's
  // right edge.
  std::vector<FsVolumeBar> Bars(const CFsMinuteIndex &index, const RECT &plot) const;
  // One middle rule below 65 pixels of height, else one every 65 pixels up
  // from the bottom.
  std::vector<FsVolumeRule> AxisRules(const RECT &plot) const;

 private:
  int m_nMaxVolume = 0;
  CFsPointSet m_points;
};
