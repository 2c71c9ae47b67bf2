/*
 * Paints the price pane of the time-sharing chart and fills its floating data window. Whole sets
 * of minutes and single pushes both go into m_series, which painting and the data window then
 * read; it supplies the vertical mapping between price and y, while the chart window supplies the
 * horizontal one between minute and x. Nothing is painted or looked up for the data window unless
 * the view sits in a chart window.
 */
#include "controls/FSView.h"

#include "chart/FsDataText.h"
#include "chart/FsFormat.h"
#include "controls/FSViewWnd.h"
#include "controls/FsPaint.h"

namespace SOUI {

namespace {

constexpr int kPercentGap = 5;
// The data window keeps clear of the percent labels at the right, or stands
// just right of the price labels.
constexpr int kDataWindowRightGap = 62;
constexpr int kDataWindowLeftX = 113;
constexpr int kDataWindowTop = 21;

// Red for a positive sign, green for a negative one and white for zero, as strings because they
// are passed to SetAttribute.
const wchar_t *SignColour(int sign) { return sign > 0 ? L"#FF0000FF" : sign < 0 ? L"#00FF00FF" : L"#FFFFFFFF"; }

}  // namespace

CRect SFSView::PlotRect() const {
  return CRect(FsPlotRect(GetClientRect(), false));
}

SFSViewWnd *SFSView::ChartWindow() const { return SFSViewWnd::OfPaneChild(*this); }

void SFSView::SetMinutes(CFsPointSet points) {
  m_series.SetMinutes(points);
  Invalidate();
}

void SFSView::OnMinutePush(CFsPoint point) {
  // Stands in for the chart's minute index when the view is not in a chart window, so the series
  // still gets a valid reference.
  static const CFsMinuteIndex kNoDay;
  const SFSViewWnd *chart = ChartWindow();
  // Repaints only when the series answers true for the pushed point.
  if (m_series.OnMinutePush(point, chart != nullptr ? chart->MinuteIndex() : kNoDay)) Invalidate();
}

void SFSView::ShowDataWindow(bool show, int x, int y) {
  // Looked up on first use and kept; while the child is not found, each call tries again.
  if (m_pDataWnd == nullptr) m_pDataWnd = FindChildByName(L"fsdata_wnd_detal");
  if (m_pDataWnd != nullptr) m_pDataWnd->SetVisible(show ? TRUE : FALSE, FALSE);
  ShowDataAt(x, y);
}

void SFSView::ShowDataAt(int x, int) {
  if (m_pDataWnd == nullptr) m_pDataWnd = FindChildByName(L"fsdata_wnd_detal");
  const SFSViewWnd *chart = ChartWindow();
  if (m_pDataWnd == nullptr || chart == nullptr) return;
  const CRect rc = GetClientRect();
  const int width = m_pDataWnd->GetWindowRect().Width();
  // The data window goes to the half the mouse is not in. With a client from 0 to 800 and a window
  // 150 wide, x 300 puts its left edge at 800 - 62 - 150 = 588, and x 500 puts it at 113.
  if (x < rc.left + rc.Width() / 2)
    m_pDataWnd->Move(rc.right - kDataWindowRightGap - width, rc.top + kDataWindowTop);
  else
    m_pDataWnd->Move(kDataWindowLeftX, rc.top + kDataWindowTop);

  const FsDataTexts texts = FsDataAt(chart->MinuteAtX(x), m_series, chart->GetPriceFormat().str());
  // Labels the layout does not have are skipped, and a null colour leaves the label's own colour
  // in place.
  auto write = [this](const wchar_t *name, const std::wstring &text, const wchar_t *colour) {
    SWindow *label = m_pDataWnd->FindChildByName(name);
    if (label == nullptr) return;
    if (colour != nullptr) label->SetAttribute(L"colorText", colour);
    label->SetWindowText(text.c_str());
  };
  const wchar_t *changeColour = SignColour(texts.changeSign);
  write(L"fsd_v0", texts.time, nullptr);
  write(L"fsd_v1", texts.price, changeColour);
  if (SWindow *price = m_pDataWnd->FindChildByName(L"fsd_v1")) price->RequestRelayout();
  write(L"fsd_v2", texts.average, nullptr);
  write(L"fsd_v3", texts.change, changeColour);
  write(L"fsd_v4", texts.percent, changeColour);
  write(L"fsd_v5", texts.volume, nullptr);
  write(L"fsd_v6", texts.volumeChange, SignColour(texts.volumeChangeSign));
}

void SFSView::OnSize(UINT nType, CSize size) {
  SWindow::OnSize(nType, size);
  // No pixel positions are kept between paints, so a repaint is enough to adapt the axis and
  // curves to the new size.
  Invalidate();
}

void SFSView::OnPaint(IRenderTarget *pRT) {
  const SFSViewWnd *chart = ChartWindow();
  // Leaves before BeforePaint, so no AfterPaint is owed.
  if (chart == nullptr) return;
  fs_paint::HardEdges hardEdges(pRT);
  SPainter painter;
  BeforePaint(pRT, painter);
  PaintAxis(pRT, PlotRect(), chart->GetPriceFormat());
  // Without a span no price has a place: no curve.
  if (m_series.HasSpan()) PaintCurves(pRT, *chart);
  AfterPaint(pRT, painter);
}

void SFSView::PaintAxis(IRenderTarget *pRT, const CRect &plot, const SStringW &priceFormat) {
  using namespace fs_paint;
  const int h = plot.Height();
  const int middle = plot.bottom - h / 2;
  {
    ScopedPen pen(pRT, kRed);
    Line(pRT, plot.left - 1, middle, plot.right, middle);
  }
  const int labelY = plot.top + h / 2;
  TextRightOf(pRT, FsFormat(priceFormat.c_str(), m_series.MiddlePrice()), kWhite, plot.left - 1, labelY);
  TextLeftAt(pRT, L"0.00%", kWhite, plot.right + kPercentGap, labelY);
  // Without a span a y cannot be turned into a price, so only the middle line and its two labels
  // appear.
  if (!m_series.HasSpan()) return;

  ScopedPen pen(pRT, kDimRed);
  for (const FsGridLine &grid : FsPriceGrid(plot)) {
    Line(pRT, plot.left - 1, grid.y, plot.right, grid.y);
    // The grid is laid out in pixels first and each label is computed back from its line's y, so
    // the prices need not be round numbers.
    const double price = m_series.YToPrice(grid.y, plot);
    const double percent = m_series.PercentOfBase(price);
    const COLORREF colour = grid.above ? kRed : kGreen;
    TextRightOf(pRT, FsFormat(priceFormat.c_str(), price), colour, plot.left - 1, grid.y);
    // The sign is part of the format and follows the side of the middle line, hence the negated
    // value below it: -1.5 prints as "-1.50%", and -0.001 still as "-0.00%".
    TextLeftAt(pRT, grid.above ? FsFormat(L"+%.2f%%", percent) : FsFormat(L"-%.2f%%", -percent), colour,
               plot.right + kPercentGap, grid.y);
  }
}

void SFSView::PaintCurves(IRenderTarget *pRT, const SFSViewWnd &chart) {
  using namespace fs_paint;
  const CRect plot = PlotRect();
  const CTime null = CTradingTime::NullTime();
  // A point whose minute has no x ends the paint there: the curve stops at
  // it and the average line is not drawn.
  std::vector<POINT> curve;
  bool stopped = false;
  const CFsPoint *prev = nullptr;
  for (const CFsPoint &q : m_series.Points()) {
    // For the first point there is no previous one, and null skips the gap check.
    const CTime before = prev != nullptr ? chart.PrevMinute(q.time) : null;
    // If 9:30 is followed by 9:33 and the minute before that is 9:32, a point at 9:32 with the
    // 9:30 price is added, so the line stays flat and moves only in the last minute.
    if (before != null && before != prev->time) {
      // A gap before q: the curve runs flat at the previous price up to it.
      const int x = chart.XOfMinute(before);
      curve.push_back({x, m_series.PriceToY(prev->price, plot)});
    }
    const int x = chart.XOfMinute(q.time);
    if (x == -1) {
      stopped = true;
      break;
    }
    curve.push_back({x, m_series.PriceToY(q.price, plot)});
    prev = &q;
  }
  {
    // Drawn even after a stop, with the points gathered so far.
    ScopedPen pen(pRT, kCurveWhite);
    Polyline(pRT, curve);
  }
  if (stopped) return;

  std::vector<POINT> average;
  for (const auto &[t, value] : m_series.AverageLine()) {
    const int x = chart.XOfMinute(t);
    // Here a minute without an x only ends the line; the part before it is still drawn.
    if (x == -1) break;
    average.push_back({x, m_series.PriceToY(value, plot)});
  }
  ScopedPen pen(pRT, kYellow);
  Polyline(pRT, average);
}

}  // namespace SOUI
