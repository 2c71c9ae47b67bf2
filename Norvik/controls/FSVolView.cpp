/*
 * Keeps the day's minutes in a series and draws their volumes as bars. SetMinutes and OnMinutePush
 * just update that series and invalidate; OnPaint then works out rules and bars afresh from it,
 * the current plot rectangle and the chart's minute index. ShowVolumeAt looks up its minute in the
 * same series.
 */
#include "controls/FSVolView.h"

#include "chart/FsFormat.h"
#include "controls/FSViewWnd.h"
#include "controls/FsPaint.h"

namespace SOUI {

namespace {

constexpr int kLabelGap = 5;

COLORREF ToneColour(FsBarTone tone) {
  switch (tone) {
    case FsBarTone::kRise: return fs_paint::kRed;
    case FsBarTone::kFall: return fs_paint::kCyan;
    // An equal tone leaves the switch and takes the white below.
    case FsBarTone::kEqual: break;
  }
  return fs_paint::kWhite;
}

}  // namespace

CRect SFSVolView::PlotRect() const {
  return CRect(FsPlotRect(GetClientRect(), true));
}

SFSViewWnd *SFSVolView::ChartWindow() const { return SFSViewWnd::OfPaneChild(*this); }

void SFSVolView::SetMinutes(CFsPointSet points) {
  m_series.SetMinutes(points);
  Invalidate();
}

void SFSVolView::OnMinutePush(CFsPoint point) {
  m_series.OnMinutePush(point);
  Invalidate();
}

void SFSVolView::ShowVolumeAt(int x, int) {
  const SFSViewWnd *chart = ChartWindow();
  SWindow *label = FindChildByName(L"fsv_vol_count");
  if (chart == nullptr || label == nullptr) return;
  // Only the time matters in this search key; price and volume are placeholders.
  const auto it = m_series.Points().find(CFsPoint{0, 0, chart->MinuteAtX(x)});
  if (it == m_series.Points().end()) {
    label->SetAttribute(L"visible", L"0");
    return;
  }
  label->SetAttribute(L"visible", L"1");
  // The cast drops any fraction: 12.9 shows as 12.
  label->SetWindowText(FsFormat(L"成交量 %d手", static_cast<int>(it->volume)).c_str());
}

void SFSVolView::OnPaint(IRenderTarget *pRT) {
  using namespace fs_paint;
  const SFSViewWnd *chart = ChartWindow();
  // Returning before BeforePaint keeps it paired with AfterPaint.
  if (chart == nullptr) return;
  HardEdges hardEdges(pRT);
  SPainter painter;
  BeforePaint(pRT, painter);
  const CRect plot = PlotRect();
  {
    ScopedPen pen(pRT, kDimRed);
    for (const FsVolumeRule &rule : m_series.AxisRules(plot)) {
      Line(pRT, plot.left - 1, rule.y, plot.right, rule.y);
      TextRightOf(pRT, rule.volumeText, kYellow, plot.left - kLabelGap, rule.y);
      TextLeftAt(pRT, rule.volumeText, kYellow, plot.right + kLabelGap, rule.y);
    }
  }
  const std::vector<FsVolumeBar> bars = m_series.Bars(chart->MinuteIndex(), plot);
  // One pen per colour run: the bars of a day come in long runs of one tone.
  for (size_t i = 0; i < bars.size();) {
    const FsBarTone tone = bars[i].tone;
    ScopedPen pen(pRT, ToneColour(tone));
    // This loop advances i for both loops. Its first test holds for the bar that set the tone, so
    // each pass draws at least one bar; rise, rise, fall takes two pens.
    for (; i < bars.size() && bars[i].tone == tone; ++i) Line(pRT, bars[i].x, bars[i].top, bars[i].x, plot.bottom);
  }
  AfterPaint(pRT, painter);
}

}  // namespace SOUI
