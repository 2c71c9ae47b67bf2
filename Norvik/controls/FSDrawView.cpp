/*
 * Draws the crosshair over the whole time-sharing chart and handles its mouse. OnMouseMove stores
 * the point and, while the crosshair is on, has the price and volume panes show their data for it;
 * OnPaint later reads the same stored point and asks the chart window for the minute and the panes
 * for the value. Presses go on as events of the chart window. Without a chart window as parent,
 * nothing is drawn or passed on.
 */
#include "controls/FSDrawView.h"

#include <algorithm>

#include "chart/FsFormat.h"
#include "controls/FSView.h"
#include "controls/FSVolView.h"
#include "controls/FSViewWnd.h"
#include "controls/FsPaint.h"

namespace SOUI {

namespace {

constexpr int kTimeLabelGap = 5;
// The value label's box starts 58 pixels left of the window's right edge.
constexpr int kValueLabelLeft = 58;
// Less than kValueLabelLeft by 3, so the value box is 3 pixels wider than its text: a text of 40
// runs from right - 58 to right - 15.
constexpr int kValueLabelRightSlack = 55;

}  // namespace

SFSViewWnd *SFSDrawView::ChartWindow() const { return sobj_cast<SFSViewWnd>(GetParent()); }

void SFSDrawView::OnMouseMove(UINT, CPoint pt) {
  // Stored even while the crosshair is off, so that switching it on draws it at the latest mouse
  // position.
  m_ptMouse = pt;
  if (!m_bCrosshair) return;
  if (SFSViewWnd *chart = ChartWindow()) {
    if (chart->GetPricePane() != nullptr) chart->GetPricePane()->ShowDataAt(pt.x, pt.y);
    if (chart->GetVolPane() != nullptr) chart->GetVolPane()->ShowVolumeAt(pt.x, pt.y);
  }
  Invalidate();
}

void SFSDrawView::OnLButtonDbClick(UINT, CPoint pt) {
  m_bCrosshair = !m_bCrosshair;
  SFSViewWnd *chart = ChartWindow();
  // The click point goes along so that the data window is placed and filled at once, without
  // waiting for a mouse move.
  if (chart != nullptr && chart->GetPricePane() != nullptr)
    chart->GetPricePane()->ShowDataWindow(m_bCrosshair != 0, pt.x, pt.y);
  Invalidate();
}

void SFSDrawView::OnLButtonDown(UINT nFlags, CPoint pt) {
  SWindow::OnLButtonDown(nFlags, pt);
  if (SFSViewWnd *chart = ChartWindow()) {
    // The event names the chart window as its sender and is fired there, so handlers subscribe to
    // the chart and need not know this overlay.
    EventLButtonDown evt(chart);
    evt.pt = pt;
    chart->FireEvent(evt);
  }
}

void SFSDrawView::OnRButtonDown(UINT nFlags, CPoint pt) {
  SWindow::OnRButtonDown(nFlags, pt);
  if (SFSViewWnd *chart = ChartWindow()) chart->FireCtxMenu(pt);
}

SStringW SFSDrawView::ValueLabelAt(int y) const {
  const SFSViewWnd *chart = ChartWindow();
  if (chart == nullptr) return SStringW();
  const CRect price = chart->GetPricePaneRect();
  if (chart->GetPricePane() != nullptr && price.top < y && y < price.bottom)
    return FsFormat(chart->GetPriceFormat().c_str(), chart->GetPricePane()->YToPrice(y)).c_str();
  const CRect volume = chart->GetVolPaneRect();
  if (chart->GetVolPane() != nullptr && volume.top < y && y < volume.bottom)
    return FsFormat(L"%d", chart->GetVolPane()->YToVolume(y)).c_str();
  return SStringW();
}

void SFSDrawView::OnPaint(IRenderTarget *pRT) {
  using namespace fs_paint;
  const SFSViewWnd *chart = ChartWindow();
  // Leaves before BeforePaint, which has to be paired with the AfterPaint at the end.
  if (!m_bCrosshair || chart == nullptr) return;
  HardEdges hardEdges(pRT);
  SPainter painter;
  BeforePaint(pRT, painter);
  const CRect rc = GetClientRect();
  const CRect c(FsPlotRect(rc, true));
  // Outside the plot the crosshair stops at its nearest edge, and both labels are worked out from
  // this clamped position, not from the raw mouse point.
  const int y = std::clamp(static_cast<int>(m_ptMouse.y), static_cast<int>(c.top), static_cast<int>(c.bottom));
  const int x = std::clamp(static_cast<int>(m_ptMouse.x), static_cast<int>(c.left), static_cast<int>(c.right));
  {
    ScopedPen pen(pRT, kCrosshairGrey);
    Line(pRT, c.left, y, c.right, y);
    Line(pRT, x, c.top, x, c.bottom);
  }

  const CTime t = chart->MinuteAtX(x);
  // NullTime means no minute belongs to x; the lines remain but the time label is left out.
  if (t != CTradingTime::NullTime()) {
    const SStringW text = FsFormat(L"%s", t.Format(L"%Y-%m-%d %H:%M:%S").c_str()).c_str();
    SIZE size{0, 0};
    pRT->MeasureText(text.c_str(), text.GetLength(), &size);
    // The box ends at the vertical line, or starts at the plot's left edge when it would stick out
    // there. With c.left 75, x 100 and a text 120 wide, left would be -25, so the box becomes 75
    // to 200.
    CRect box(x - size.cx - kTimeLabelGap, rc.bottom - kFsTimeBand, x, rc.bottom);
    if (box.left < c.left) box = CRect(c.left, box.top, c.left + size.cx + kTimeLabelGap, box.bottom);
    PaintLabel(pRT, text, box, 0);
  }

  const SStringW value = ValueLabelAt(y);
  SIZE size{0, 0};
  pRT->MeasureText(value.c_str(), value.GetLength(), &size);
  PaintLabel(pRT, value,
             CRect(rc.right - kValueLabelLeft, y, rc.right + size.cx - kValueLabelRightSlack, y + size.cy + 2), 1);
  AfterPaint(pRT, painter);
}

void SFSDrawView::PaintLabel(IRenderTarget *pRT, const SStringW &text, const CRect &box, int textIndent) {
  using namespace fs_paint;
  {
    ScopedPen pen(pRT, kWhite);
    pRT->DrawRectangle(&box);
  }
  CRect inside = box;
  // Shrinking by one pixel keeps the fill from covering the white border just drawn.
  inside.DeflateRect(1, 1);
  pRT->FillSolidRect(&inside, kLabelBlue);
  pRT->SetTextColor(kWhite);
  pRT->TextOut(inside.left + textIndent, inside.top, text.c_str(), text.GetLength());
}

}  // namespace SOUI
