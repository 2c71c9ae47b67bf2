// The paint of the K-line price area: the price grid with its labels in the
// label strip, the bar items clipped to the plot area, then the curves of
// the main indicator over them. Lines are drawn with hard pixel edges and
// "antiAlias" is set back on after each group.
#include <cmath>
#include <iterator>
#include <vector>

#include "controls/FsPaint.h"
#include "controls/KlView.h"
#include "controls/KlViewWnd.h"

namespace SOUI {
namespace {

constexpr COLORREF kGridColour = RGBA(255, 0, 0, 150);
constexpr COLORREF kLabelColour = RGBA(255, 255, 255, 255);
// The grid lines run this far past the view's right edge, into the margin
// the layout leaves right of the price area.
constexpr int kGridOverhang = 40;
// A half height of fewer pixels leaves no room for lines between the centre
// line and the edge.
constexpr int kMinGridHalf = 50;
constexpr int kGridLinesPerSide = 2;

// Pens of the sixteen curve series, series 1 at 0.
constexpr COLORREF kSeriesColours[SKlView::kSeriesCount] = {
    RGBA(255, 255, 255, 255), RGBA(255, 254, 84, 255),  RGBA(192, 56, 204, 255), RGBA(111, 220, 81, 255),
    RGBA(117, 97, 214, 255),  RGBA(255, 255, 255, 255), RGBA(255, 254, 84, 255), RGBA(255, 254, 84, 255),
    RGBA(255, 255, 255, 255), RGBA(255, 254, 84, 255),  RGBA(192, 56, 204, 255), RGBA(111, 220, 81, 255),
    RGBA(117, 97, 214, 255),  RGBA(255, 120, 0, 255),   RGBA(255, 254, 84, 255), RGBA(111, 220, 81, 255),
};

// The polyline series of each main indicator (first and last, 1-based); the
// segment series belong to indicator 5.
struct SeriesRange {
  int first;
  int last;
};
constexpr SeriesRange kPolylineSeries[] = {{1, 5}, {6, 8}, {9, 14}};
constexpr int kSegmentIndicator = 5;
constexpr int kFirstSegmentSeries = 15;

// The nearest multiple of the grid step, half a step rounding up. Without a
// step (no tick size) the price stays as it is.
double RoundToGrid(double price, double step) {
  if (!(step > 0)) return price;
  const double r = std::fmod(price, step);
  return r >= step / 2 ? price + step - r : price - r;
}

}  // namespace

void SKlView::OnPaint(IRenderTarget *pRT) {
  if (m_dataSetInvalidated) {
    m_dataSetInvalidated = false;
    UpdateVisibleItems();
  }
  SKlViewWnd *wnd = KlineWindow();
  if (wnd == nullptr) return;
  SPainter painter;
  BeforePaint(pRT, painter);
  PaintGrid(pRT, wnd->GetPriceFormat());
  if (m_firstVisible != -1) {
    PaintItems(pRT);
    PaintCurves(pRT);
  }
  AfterPaint(pRT, painter);
}

void SKlView::PaintGrid(IRenderTarget *pRT, const SStringW &priceFormat) {
  const CRect c = GetClientRect();
  const double step = m_tickSize * 10;
  const double centre = RoundToGrid((GetAxisTop() + GetAxisBottom()) / 2, step);
  const int yc = PriceToY(centre);
  {
    fs_paint::HardEdges hard(pRT);
    PaintGridLine(pRT, priceFormat, yc, centre);
  }
  if (!(step > 0)) return;  // no steps to place further lines on
  const int halfAbove = (yc - c.top) / 2;
  if (halfAbove >= kMinGridHalf) {
    fs_paint::HardEdges hard(pRT);
    for (int i = 1; i <= kGridLinesPerSide; ++i) {
      const double price = RoundToGrid(YToPrice(yc - halfAbove * i), step);
      const int y = PriceToY(price);
      if (y <= c.top) break;
      PaintGridLine(pRT, priceFormat, y, price);
    }
  }
  const int halfBelow = (c.bottom - yc) / 2;
  if (halfBelow >= kMinGridHalf) {
    fs_paint::HardEdges hard(pRT);
    for (int i = 1; i <= kGridLinesPerSide; ++i) {
      const double price = RoundToGrid(YToPrice(yc + halfBelow * i), step);
      const int y = PriceToY(price);
      if (y >= c.bottom) break;
      PaintGridLine(pRT, priceFormat, y, price);
    }
  }
}

void SKlView::PaintGridLine(IRenderTarget *pRT, const SStringW &priceFormat, int y, double price) {
  const CRect c = GetClientRect();
  {
    fs_paint::ScopedPen pen(pRT, kGridColour, PS_DOT);
    fs_paint::Line(pRT, c.left + kLabelStrip, y, c.right + kGridOverhang, y);
  }
  SStringW text;
  text.Format(priceFormat, price);
  fs_paint::AxisLabel(pRT, text, kLabelColour, c.left + kLabelStrip - 2, y);
}

void SKlView::PaintItems(IRenderTarget *pRT) {
  CRect plot = GetClientRect();
  plot.left += kLabelStrip;
  pRT->PushClipRect(&plot, RGN_AND);
  RECT clip;
  pRT->GetClipBox(&clip);
  CRect rc = plot;
  rc.right = plot.left + (m_locator->Item2Position(m_firstVisible) - GetScrollPos(FALSE));
  for (const VisibleItem &item : m_visible) {
    rc.left = rc.right;
    rc.right = rc.left + ItemPixels();
    CRect dirty;
    if (::IntersectRect(&dirty, &rc, &clip)) item.panel->Draw(pRT, rc, &dirty);
    rc.left = rc.right;
    rc.right += DividerPixels();
    if (m_pDividerSkin != nullptr) m_pDividerSkin->DrawByState(pRT, &rc, 0);
  }
  pRT->PopClip();
}

CPoint SKlView::CurvePoint(int x, int y) const {
  const CRect c = GetClientRect();
  if (x <= c.left + kLabelStrip) x = c.left + kLabelStrip + 1;
  if (y == 0 || y > c.bottom) y = c.bottom;
  return CPoint(x, y);
}

void SKlView::PaintCurves(IRenderTarget *pRT) {
  if (m_mainIndicator == kSegmentIndicator) {
    fs_paint::HardEdges hard(pRT);
    for (int s = kFirstSegmentSeries - 1; s < kSeriesCount; ++s) {
      fs_paint::ScopedPen pen(pRT, kSeriesColours[s]);
      for (const CKlCurvePoint &p : m_series[s]) {
        const CPoint start = CurvePoint(p.x1, PriceToY(p.price1));
        fs_paint::Line(pRT, start.x, start.y, p.x2, PriceToY(p.price2));
      }
    }
    return;
  }
  if (m_mainIndicator < 1 || m_mainIndicator > static_cast<int>(std::size(kPolylineSeries))) return;
  const SeriesRange range = kPolylineSeries[m_mainIndicator - 1];
  std::vector<POINT> points;
  for (int s = range.first - 1; s < range.last; ++s) {
    if (m_series[s].empty()) continue;
    points.clear();
    for (const CKlCurvePoint &p : m_series[s])
      points.push_back(CurvePoint(p.itemRect.left + p.itemRect.Width() / 2, PriceToY(p.value)));
    fs_paint::HardEdges hard(pRT);
    fs_paint::ScopedPen pen(pRT, kSeriesColours[s]);
    fs_paint::Polyline(pRT, points);
  }
}

}  // namespace SOUI
