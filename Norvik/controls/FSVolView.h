// SFSVolView ("fsvolview"): the volume pane of the time-sharing chart: one
// bar per traded minute, coloured by the price against the bar before it,
// the volume axis, and the volume label "fsv_vol_count" for the minute under
// the crosshair. Fed by its chart window (its parent's parent) through
// FSViewNotify. UI thread only.
#pragma once

#include "chart/FsVolumeSeries.h"
#include "controls/FSViewNotify.h"
#include "soui/SWindow.h"

namespace SOUI {

class SFSViewWnd;

class SFSVolView : public SWindow, public FSViewNotify {
  SOUI_CLASS_NAME(SFSVolView, L"fsvolview")

 public:
  void SetMinutes(CFsPointSet points) override;
  void OnMinutePush(CFsPoint point) override;

  void UpdateMaxVolume(double volume) { m_series.UpdateMaxVolume(volume); }
  int YToVolume(int y) const { return m_series.YToVolume(y, PlotRect()); }
  int VolumeToY(float volume) const { return m_series.VolumeToY(volume, PlotRect()); }
  const CFsVolumeSeries &Series() const { return m_series; }
  // Shows "成交量 N手" for the minute under x, or hides the label when that
  // minute has no point.
  void ShowVolumeAt(int x, int y);

  // The volume plot: the client rectangle less the axis margins, the
  // 20-pixel band on top and the 15-pixel time band below.
  CRect PlotRect() const;

 protected:
  void OnPaint(IRenderTarget *pRT) override;

 private:
  SFSViewWnd *ChartWindow() const;

  CFsVolumeSeries m_series;
};

}  // namespace SOUI
