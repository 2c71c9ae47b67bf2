// A sub-indicator pane ("kassistview", the panes "ka_1" of the K-line
// window): one sub-chart indicator for the bars visible in the price area,
// under it and in line with its bars. The pane keeps one point per visible
// bar, the value range of those points and the mapping between values and
// y; it paints its indicator and reports mouse moves and double clicks, on
// which the K-line window drives its crosshair. The window fills the points
// (ClearPoints, AddPoint for each visible bar left to right, RecomputeRange,
// then a repaint) and keeps the newest one current (UpdatePoint).
//
// Geometry, all in host pixels, with R the pane's window rectangle (left L,
// top T, height H, bottom B = T + H):
//
//   L           L + 75 (the red axis)                           R.right
//   | labels    | grid lines, curves and bars of the indicator     |
//
// Scales by code:
//
//   zero-based   0 VOL, 1 VR, 4 RSI, 10 PSY   0 at B, max at T
//   min-max      3 KDJ, 6 BIAS, 7 OBV         min at B, max at T
//   symmetric    2 MACD, 5 CCI, 9 DMA, 11     0 in the middle, hi at T
//   fixed 100    8 WR                         0 at T, -100 at B
//
// A range that maps nothing (no points, a zero-based max of 0, equal
// bounds, a pane of no height) puts every value at B and reads 0 at every
// y, so no label or pixel ever comes from a division by zero. A code
// outside 0 to 11 does the same and paints no indicator. UI thread only.
#pragma once

#include <soui/SWindow.h>

#include <atltime.h>

#include <vector>

namespace SOUI {

class SKlViewWnd;

// The indicator of a pane: its "idx" attribute and the codes of the
// K-line window's sub-indicator menu.
enum SubIndicator {
  kSubVol = 0,
  kSubVr = 1,
  kSubMacd = 2,
  kSubKdj = 3,
  kSubRsi = 4,
  kSubCci = 5,
  kSubBias = 6,
  kSubObv = 7,
  kSubWr = 8,
  kSubDma = 9,
  kSubPsy = 10,
  kSubMacdBar = 11,  // MACD能量棒
  kSubIndicatorCount = 12,
};

// One visible bar's point: the indicator's values for the bar (0 where it
// has fewer), the bar's direction colour (opaque "#00F0F0" when it closed
// below its open, "#FF3C3C" above, "#E7E7E7" level), the rectangle of the
// bar's item in the price area (host pixels; the pane uses its left and
// right) and the bar's time, which is the point's key.
struct CAssistPoint {
  double value1 = 0;
  double value2 = 0;
  double value3 = 0;
  COLORREF colour = 0;
  CRect barRect;
  CTime time;
};

class CKAssistView : public SWindow {
  SOUI_CLASS_NAME(CKAssistView, L"kassistview")

 public:
  // Width of the label strip left of the axis.
  static constexpr int kLabelStrip = 75;

  // Declares EventSwndMouseMove (9002) and EventLButtonDBClick (10000002).
  // The kit fires the first with the cursor point for every move the pane
  // receives; the pane fires the second on a left double click. Both carry
  // host pixels and the pane as sender.
  CKAssistView();

  int GetIndicator() const { return m_idx; }
  // Only stores the code; the K-line window rebuilds the points after.
  void SetIndicator(int code) { m_idx = code; }

  void ClearPoints() { m_points.clear(); }
  void AddPoint(double value1, double value2, double value3, COLORREF colour, const CRect &barRect, CTime time);
  const std::vector<CAssistPoint> &GetPoints() const { return m_points; }
  // The range of the points by the rule of the pane's code; 0 and 0 for a
  // code outside 0 to 11.
  void RecomputeRange();
  double GetMax() const { return m_max; }
  double GetMin() const { return m_min; }
  // The live push of the newest bar: replaces the values and colour of the
  // point of `time` (none: nothing happens). A value outside the range
  // rescales and repaints the whole pane; otherwise the repaint covers the
  // bar and the curve segments that reach it from its neighbours' centres.
  void UpdatePoint(double value1, double value2, double value3, COLORREF colour, CTime time);

  // y of a value (B when the range maps nothing) and the value at y (0
  // then). y is truncated toward zero and kept within a range that no
  // later pixel arithmetic can overflow.
  int ValueToY(double value) const;
  double YToValue(int y) const;

  SOUI_ATTRS_BEGIN()
    ATTR_INT(L"idx", m_idx, kAttrRepaint)
  SOUI_ATTRS_END()

 protected:
  void OnPaint(IRenderTarget *pRT) override;
  void OnLButtonDbClick(UINT nFlags, CPoint pt) override;

 private:
  // The scale of the pane's code: y = B - H * (v - base) / span; kPercent
  // is 0 to 100 whatever the values, for an oscillator that lives there.
  enum class Scale { kNone, kZeroBased, kMinMax, kSymmetric, kFixed100, kPercent };
  Scale ScaleOfCode() const;
  // base and span of the zero-based, min-max and symmetric scales; false
  // when the range maps nothing.
  bool LinearScale(double &base, double &span) const;

  // ---- painting (KAssistViewPaint.cpp), one routine per code, run by
  // OnPaint through PaintIndicator with "antiAlias" off
  void PaintIndicator(IRenderTarget *pRT);
  void PaintVol(IRenderTarget *pRT);
  void PaintVr(IRenderTarget *pRT);
  void PaintMacd(IRenderTarget *pRT);
  void PaintKdj(IRenderTarget *pRT);
  void PaintRsi(IRenderTarget *pRT);
  void PaintCci(IRenderTarget *pRT);
  void PaintBias(IRenderTarget *pRT);
  void PaintObv(IRenderTarget *pRT);
  void PaintWr(IRenderTarget *pRT);
  void PaintDma(IRenderTarget *pRT);
  void PaintPsy(IRenderTarget *pRT);
  void PaintMacdBar(IRenderTarget *pRT);

  // Where a curve point stands relative to the axis (x = L + 75) when its
  // bar centre lies left of it.
  enum class CurveX {
    kAtAxis,    // raised to the axis
    kPastAxis,  // raised to one pixel right of the axis
    kShifted,   // one pixel right of the centre, raised to the axis
    kFree,      // kept
  };
  using ValueOf = double CAssistPoint::*;
  // The K-line window holding the pane (the parent of its parent), or null;
  // every routine but the volume's runs only in one.
  SKlViewWnd *KlineWindow() const;
  // A dotted grid line across the plot at y with `label` ending 2 pixels
  // left of the axis, centred on the line. A label read off the value range
  // is left out while the pane has no points (too few bars for the
  // indicator): that range is no value's. A `fixedLevel` (RSI's 80, 50,
  // 20) is labelled whatever the points.
  void PaintGridLine(IRenderTarget *pRT, int y, const SStringW &label, bool fixedLevel = false);
  // One grid line through the middle, labelled with its value truncated.
  void PaintMiddleValueLine(IRenderTarget *pRT);
  // Grid lines at T + 10, the middle ("0") and B - 10, the outer ones
  // labelled with their values in `format`.
  void PaintSymmetricGrid(IRenderTarget *pRT, const SStringW &format);
  // A polyline through the points' `value` in `colour`.
  void PaintCurve(IRenderTarget *pRT, ValueOf value, COLORREF colour, CurveX rule);
  // A vertical line per point from 0 to its `value`: red above 0, cyan
  // otherwise.
  void PaintValueBars(IRenderTarget *pRT, ValueOf value);
  int CurvePointX(const CAssistPoint &point, CurveX rule) const;

  int m_idx = kSubVol;
  double m_max = 0;
  double m_min = 0;
  std::vector<CAssistPoint> m_points;  // left to right
};

}  // namespace SOUI
