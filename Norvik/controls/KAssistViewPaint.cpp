// The paint of a sub-indicator pane: the red axis, then the routine of the
// pane's code. Every routine draws its grid lines with their labels in the
// strip left of the axis, then its curves and bars; the frame runs it with
// hard pixel edges, and outside a K-line window only the volume's.
#include <algorithm>
#include <cmath>
#include <vector>

#include "controls/FsPaint.h"
#include "controls/KAssistView.h"
#include "controls/KlViewWnd.h"

namespace SOUI {
namespace {

constexpr COLORREF kAxis = RGBA(255, 0, 0, 255);
constexpr COLORREF kGrid = RGBA(255, 0, 0, 150);
constexpr COLORREF kWhite = RGBA(255, 255, 255, 255);
constexpr COLORREF kYellow = RGBA(255, 255, 0, 255);
constexpr COLORREF kOlive = RGBA(0xDC, 0xDC, 0x0A, 255);
constexpr COLORREF kMagenta = RGBA(255, 0, 255, 255);
// MACD bars above 0, and the others; cyan is also the direction colour of
// a falling bar, as the candles have it.
constexpr COLORREF kRed = RGBA(255, 0, 0, 255);
constexpr COLORREF kCyan = RGBA(0, 0xF0, 0xF0, 255);
constexpr COLORREF kColourBits = 0x00FFFFFF;
// The outer grid lines of the symmetric panes lie this far inside the pane.
constexpr int kGridInset = 10;
constexpr int kMostBiasDecimals = 6;

// A value within the range of a long long, truncated toward zero, with
// NaN as 0.
long long Truncated(double v) {
  if (std::isnan(v)) return 0;
  return static_cast<long long>(std::clamp(v, -9.2e18, 9.2e18));
}

SStringW IntegerText(double v) {
  SStringW text;
  text.Format(L"%I64d", Truncated(v));
  return text;
}

SStringW FixedText(double v, int decimals) {
  SStringW text;
  text.Format(L"%.*f", decimals, v);
  return text;
}

// The fewest decimals, up to six, that show a nonzero digit of v.
SStringW ShortestText(double v) {
  SStringW text;
  for (int n = 1; n <= kMostBiasDecimals; ++n) {
    text = FixedText(v, n);
    if (std::wcstod(text.c_str(), nullptr) != 0) break;
  }
  return text;
}

}  // namespace

void CKAssistView::PaintIndicator(IRenderTarget *pRT) {
  // A switch, not a table of member pointers: GCC 12's bounds sanitizer
  // misreads a call through such a table on a polymorphic class.
  switch (m_idx) {
    case kSubVol: PaintVol(pRT); break;
    case kSubVr: PaintVr(pRT); break;
    case kSubMacd: PaintMacd(pRT); break;
    case kSubKdj: PaintKdj(pRT); break;
    case kSubRsi: PaintRsi(pRT); break;
    case kSubCci: PaintCci(pRT); break;
    case kSubBias: PaintBias(pRT); break;
    case kSubObv: PaintObv(pRT); break;
    case kSubWr: PaintWr(pRT); break;
    case kSubDma: PaintDma(pRT); break;
    case kSubPsy: PaintPsy(pRT); break;
    case kSubMacdBar: PaintMacdBar(pRT); break;
    default: break;
  }
}

void CKAssistView::OnPaint(IRenderTarget *pRT) {
  SPainter painter;
  BeforePaint(pRT, painter);
  const CRect c = GetClientRect();
  {
    fs_paint::HardEdges hard(pRT);
    fs_paint::ScopedPen pen(pRT, kAxis);
    fs_paint::Line(pRT, c.left + kLabelStrip, c.top, c.left + kLabelStrip, c.bottom);
  }
  const bool known = m_idx >= 0 && m_idx < kSubIndicatorCount;
  if (known && (m_idx == kSubVol || KlineWindow() != nullptr)) {
    fs_paint::HardEdges hard(pRT);
    PaintIndicator(pRT);
  }
  AfterPaint(pRT, painter);
}

// ---- the parts every routine is made of

SKlViewWnd *CKAssistView::KlineWindow() const {
  SWindow *parent = GetParent();
  return parent != nullptr ? sobj_cast<SKlViewWnd>(parent->GetParent()) : nullptr;
}

void CKAssistView::PaintGridLine(IRenderTarget *pRT, int y, const SStringW &label, bool fixedLevel) {
  const CRect r = GetWindowRect();
  {
    fs_paint::ScopedPen pen(pRT, kGrid, PS_DOT);
    fs_paint::Line(pRT, r.left + kLabelStrip, y, r.right, y);
  }
  if (m_points.empty() && !fixedLevel) return;
  fs_paint::AxisLabel(pRT, label, kWhite, r.left + kLabelStrip - 2, y);
}

void CKAssistView::PaintMiddleValueLine(IRenderTarget *pRT) {
  const CRect r = GetWindowRect();
  const int middle = r.top + r.Height() / 2;
  PaintGridLine(pRT, middle, IntegerText(YToValue(middle)));
}

void CKAssistView::PaintSymmetricGrid(IRenderTarget *pRT, const SStringW &format) {
  const CRect r = GetWindowRect();
  SStringW label;
  label.Format(format, YToValue(r.top + kGridInset));
  PaintGridLine(pRT, r.top + kGridInset, label);
  PaintGridLine(pRT, r.top + r.Height() / 2, L"0");
  label.Format(format, YToValue(r.bottom - kGridInset));
  PaintGridLine(pRT, r.bottom - kGridInset, label);
}

int CKAssistView::CurvePointX(const CAssistPoint &point, CurveX rule) const {
  const int axis = GetWindowRect().left + kLabelStrip;
  const int centre = point.barRect.left + point.barRect.Width() / 2;
  switch (rule) {
    case CurveX::kAtAxis:
      return std::max(centre, axis);
    case CurveX::kPastAxis:
      return centre < axis ? axis + 1 : centre;
    case CurveX::kShifted:
      return std::max(centre + 1, axis);
    case CurveX::kFree:
      break;
  }
  return centre;
}

void CKAssistView::PaintCurve(IRenderTarget *pRT, ValueOf value, COLORREF colour, CurveX rule) {
  std::vector<POINT> points;
  points.reserve(m_points.size());
  for (const CAssistPoint &p : m_points) points.push_back(POINT{CurvePointX(p, rule), ValueToY(p.*value)});
  fs_paint::ScopedPen pen(pRT, colour);
  fs_paint::Polyline(pRT, points);
}

void CKAssistView::PaintValueBars(IRenderTarget *pRT, ValueOf value) {
  const int axis = GetWindowRect().left + kLabelStrip;
  const int zero = ValueToY(0);
  // One pen per colour: the red bars, then the cyan ones.
  for (const bool positive : {true, false}) {
    fs_paint::ScopedPen pen(pRT, positive ? kRed : kCyan);
    for (const CAssistPoint &p : m_points) {
      const double v = p.*value;
      if ((v > 0) != positive) continue;
      const int centre = p.barRect.left + p.barRect.Width() / 2;
      const int x = centre < axis ? axis + 1 : centre;
      fs_paint::Line(pRT, x, zero, x, ValueToY(v));
    }
  }
}

// ---- the twelve routines

void CKAssistView::PaintVol(IRenderTarget *pRT) {
  const CRect r = GetWindowRect();
  const int axis = r.left + kLabelStrip;
  PaintGridLine(pRT, ValueToY(m_max / 2), IntegerText(m_max / 2));
  for (const CAssistPoint &p : m_points) {
    CRect bar(p.barRect.left + 1, ValueToY(p.value1), p.barRect.right, r.bottom - 1);
    if (bar.left < axis) bar.left = axis + 1;
    if (bar.right > r.right) bar.right = r.right - 1;
    if (bar.right < bar.left) continue;  // wholly behind the labels or past the pane
    if (bar.Width() < 2 || bar.Height() < 2) {
      fs_paint::ScopedPen pen(pRT, p.colour);
      if (bar.Width() >= 2)  // a volume of 0: a line on the bottom row
        fs_paint::Line(pRT, bar.left, r.bottom - 1, bar.right, r.bottom - 1);
      else if (bar.Height() > 1)
        fs_paint::Line(pRT, bar.left, bar.top, bar.left, bar.bottom);
      else
        fs_paint::Line(pRT, bar.left, r.bottom - 1, bar.left, r.bottom);
    } else if ((p.colour & kColourBits) == (kCyan & kColourBits)) {
      bar.left -= 1;
      pRT->FillSolidRect(&bar, p.colour);
    } else {
      fs_paint::ScopedPen pen(pRT, p.colour);
      pRT->DrawRectangle(&bar);
    }
  }
}

void CKAssistView::PaintVr(IRenderTarget *pRT) {
  PaintGridLine(pRT, ValueToY(m_max / 2), FixedText(m_max / 2, 2));
  PaintCurve(pRT, &CAssistPoint::value1, kWhite, CurveX::kAtAxis);
}

void CKAssistView::PaintMacd(IRenderTarget *pRT) {
  PaintSymmetricGrid(pRT, KlineWindow()->GetPriceFormat());
  PaintValueBars(pRT, &CAssistPoint::value3);
  PaintCurve(pRT, &CAssistPoint::value1, kWhite, CurveX::kShifted);
  PaintCurve(pRT, &CAssistPoint::value2, kYellow, CurveX::kShifted);
}

void CKAssistView::PaintKdj(IRenderTarget *pRT) {
  PaintMiddleValueLine(pRT);
  PaintCurve(pRT, &CAssistPoint::value1, kWhite, CurveX::kPastAxis);
  PaintCurve(pRT, &CAssistPoint::value2, kYellow, CurveX::kPastAxis);
  PaintCurve(pRT, &CAssistPoint::value3, kMagenta, CurveX::kPastAxis);
}

void CKAssistView::PaintRsi(IRenderTarget *pRT) {
  // In a short pane (a split screen) the three labels would run into one
  // another: then 50 alone is labelled.
  SIZE text{0, 0};
  pRT->MeasureText(L"80", 2, &text);
  const bool roomForAll = ValueToY(50.0) - ValueToY(80.0) >= text.cy;
  for (const double level : {80.0, 50.0, 20.0})
    PaintGridLine(pRT, ValueToY(level), roomForAll || level == 50.0 ? IntegerText(level) : SStringW(), true);
  PaintCurve(pRT, &CAssistPoint::value1, kWhite, CurveX::kAtAxis);
}

void CKAssistView::PaintCci(IRenderTarget *pRT) {
  PaintSymmetricGrid(pRT, L"%.2f");
  PaintCurve(pRT, &CAssistPoint::value1, kWhite, CurveX::kAtAxis);
}

void CKAssistView::PaintBias(IRenderTarget *pRT) {
  const CRect r = GetWindowRect();
  const int middle = r.top + r.Height() / 2;
  PaintGridLine(pRT, r.top + kGridInset, ShortestText(YToValue(r.top + kGridInset)));
  PaintGridLine(pRT, middle, FixedText(YToValue(middle), 2));
  PaintGridLine(pRT, r.bottom - kGridInset, ShortestText(YToValue(r.bottom - kGridInset)));
  PaintCurve(pRT, &CAssistPoint::value1, kWhite, CurveX::kPastAxis);
  PaintCurve(pRT, &CAssistPoint::value2, kOlive, CurveX::kPastAxis);
  PaintCurve(pRT, &CAssistPoint::value3, kMagenta, CurveX::kPastAxis);
}

void CKAssistView::PaintObv(IRenderTarget *pRT) {
  PaintMiddleValueLine(pRT);
  PaintCurve(pRT, &CAssistPoint::value1, kWhite, CurveX::kFree);
}

void CKAssistView::PaintWr(IRenderTarget *pRT) {
  PaintGridLine(pRT, ValueToY(-50), FixedText(-50, 2));
  PaintCurve(pRT, &CAssistPoint::value1, kWhite, CurveX::kFree);
}

void CKAssistView::PaintDma(IRenderTarget *pRT) {
  const CRect r = GetWindowRect();
  PaintGridLine(pRT, r.top + r.Height() / 2, L"0");
  PaintCurve(pRT, &CAssistPoint::value1, kWhite, CurveX::kPastAxis);
  PaintCurve(pRT, &CAssistPoint::value2, kOlive, CurveX::kPastAxis);
}

void CKAssistView::PaintPsy(IRenderTarget *pRT) {
  PaintMiddleValueLine(pRT);
  PaintCurve(pRT, &CAssistPoint::value1, kWhite, CurveX::kPastAxis);
  PaintCurve(pRT, &CAssistPoint::value2, kOlive, CurveX::kPastAxis);
}

void CKAssistView::PaintMacdBar(IRenderTarget *pRT) {
  PaintSymmetricGrid(pRT, KlineWindow()->GetPriceFormat());
  PaintValueBars(pRT, &CAssistPoint::value1);
  PaintCurve(pRT, &CAssistPoint::value2, kWhite, CurveX::kShifted);
}

}  // namespace SOUI
