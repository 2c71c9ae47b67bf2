// SFSView ("fsview"): the price pane of the time-sharing chart. It draws the
// price axis around the base price with its grid and percent labels, the
// price curve and the average line of the day, and fills the data window
// "fsdata_wnd_detal" for the minute under the crosshair. The price lines of
// the chart are placed through its PriceToY.
//
// The pane lives in a pane of its chart window (SFSViewWnd, its parent's
// parent), which feeds it through FSViewNotify and whose minute index gives
// every minute its x. Without that window it paints nothing. UI thread only.
#pragma once

#include "chart/FsPriceSeries.h"
#include "controls/FSViewNotify.h"
#include "soui/SWindow.h"

namespace SOUI {

class SFSViewWnd;

class SFSView : public SWindow, public FSViewNotify {
  SOUI_CLASS_NAME(SFSView, L"fsview")

 public:
  void SetMinutes(CFsPointSet points) override;
  // A push the day has no room for (after the last minute, with no next
  // minute) is dropped without a repaint.
  void OnMinutePush(CFsPoint point) override;

  void SetBasePrice(double price) { m_series.SetBasePrice(price); }
  double GetBasePrice() const { return m_series.GetBasePrice(); }
  void UpdateHighLow(double price) { m_series.UpdateHighLow(price); }
  void SetLinePrices(std::vector<double> prices) { m_series.SetLinePrices(std::move(prices)); }
  double GetAxisTop() const { return m_series.GetAxisTop(); }
  double GetAxisBottom() const { return m_series.GetAxisBottom(); }
  // False while the axis has no span (top equal to bottom): nothing can be
  // placed on it.
  bool HasAxisSpan() const { return m_series.HasSpan(); }
  int PriceToY(double price) const { return m_series.PriceToY(price, PlotRect()); }
  double YToPrice(int y) const { return m_series.YToPrice(y, PlotRect()); }
  const CFsPriceSeries &Series() const { return m_series; }

  // Shows or hides the data window (without an immediate update), then
  // fills it for the minute under x.
  void ShowDataWindow(bool show, int x, int y);
  // Places the data window away from the mouse and writes the minute's
  // time, price, average, change, volume and volume change into it.
  void ShowDataAt(int x, int y);

  // The price plot: the client rectangle less the axis margins and the
  // 20-pixel title band.
  CRect PlotRect() const;

 protected:
  void OnPaint(IRenderTarget *pRT) override;
  void OnSize(UINT nType, CSize size) override;

 private:
  SFSViewWnd *ChartWindow() const;
  void PaintAxis(IRenderTarget *pRT, const CRect &plot, const SStringW &priceFormat);
  void PaintCurves(IRenderTarget *pRT, const SFSViewWnd &chart);

  CFsPriceSeries m_series;
  SWindow *m_pDataWnd = nullptr;  // "fsdata_wnd_detal", found on first use
};

}  // namespace SOUI
