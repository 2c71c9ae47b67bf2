// SFSDrawView ("fsdrawview"): the crosshair overlay of the time-sharing
// chart, laid over the whole chart window (its parent) by that window. It
// owns the chart's mouse: a double click turns the crosshair and the price
// pane's data window on or off; while on, the crosshair follows the mouse
// with a time label at the bottom and a value label at the right; presses
// are passed on as the chart window's own events. UI thread only.
#pragma once

#include "soui/SWindow.h"

namespace SOUI {

class SFSViewWnd;

class SFSDrawView : public SWindow {
  SOUI_CLASS_NAME(SFSDrawView, L"fsdrawview")

 public:
  bool IsCrosshairOn() const { return m_bCrosshair != 0; }
  CPoint GetMousePoint() const { return m_ptMouse; }

  // The text of the value label for a y: the price in the price pane, the
  // volume in the volume pane, empty elsewhere (also exactly on a pane's
  // edge).
  SStringW ValueLabelAt(int y) const;

 protected:
  void OnPaint(IRenderTarget *pRT) override;
  void OnLButtonDown(UINT nFlags, CPoint pt) override;
  void OnRButtonDown(UINT nFlags, CPoint pt) override;
  void OnLButtonDbClick(UINT nFlags, CPoint pt) override;
  void OnMouseMove(UINT nFlags, CPoint pt) override;

 private:
  SFSViewWnd *ChartWindow() const;
  // A label box: white border, blue inside, white text at its top left
  // (`textIndent` pixels further right).
  void PaintLabel(IRenderTarget *pRT, const SStringW &text, const CRect &box, int textIndent);

  int m_bCrosshair = 0;
  CPoint m_ptMouse{0, 0};
};

}  // namespace SOUI
