#include "controls/KAssistView.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "Common/AppEvents.h"

namespace SOUI {
namespace {

// A y is kept within these many pixels of 0 so that no later pixel
// arithmetic on it can overflow an int.
constexpr double kPixelLimit = 1 << 28;

// Values kept out of a range: a NaN or infinite value would leave the
// pane with nothing to scale by.
bool Usable(double v) { return std::isfinite(v); }

}  // namespace

CKAssistView::CKAssistView() {
  SEventSet *events = GetEventSet();
  events->addEvent(EventSwndMouseMove::EventID, EventSwndMouseMove::GetClassName());
  events->addEvent(EventLButtonDBClick::EventID, EventLButtonDBClick::GetClassName());
}

void CKAssistView::AddPoint(double value1, double value2, double value3, COLORREF colour, const CRect &barRect,
                            CTime time) {
  m_points.push_back(CAssistPoint{value1, value2, value3, colour, barRect, time});
}

CKAssistView::Scale CKAssistView::ScaleOfCode() const {
  static constexpr Scale kScales[kSubIndicatorCount] = {
      Scale::kZeroBased, Scale::kZeroBased, Scale::kSymmetric, Scale::kMinMax,    Scale::kPercent,   Scale::kSymmetric,
      Scale::kMinMax,    Scale::kMinMax,    Scale::kFixed100,  Scale::kSymmetric, Scale::kZeroBased, Scale::kSymmetric,
  };
  return m_idx >= 0 && m_idx < kSubIndicatorCount ? kScales[m_idx] : Scale::kNone;
}

void CKAssistView::RecomputeRange() {
  m_max = 0;
  m_min = 0;
  const Scale scale = ScaleOfCode();
  if (scale == Scale::kNone) return;
  if (scale == Scale::kFixed100) {
    m_max = 100;
    return;
  }
  // RSI runs from 0 to 100: its pane shows the whole band, so that 20 and
  // 80 read where a trader expects them.
  if (scale == Scale::kPercent) {
    m_max = 100;
    return;
  }
  if (m_idx == kSubObv) {
    // Seeded by the data, so that a series far from 0 fills the pane.
    for (const CAssistPoint &p : m_points) {
      if (!Usable(p.value1)) continue;
      if (m_max == 0) m_max = p.value1;
      if (m_min == 0) m_min = p.value1;
      m_max = std::max(m_max, p.value1);
      m_min = std::min(m_min, p.value1);
    }
    return;
  }
  // MACD能量棒's third value is not drawn.
  const int count = m_idx == kSubMacdBar ? 2 : 3;
  for (const CAssistPoint &p : m_points) {
    const double values[3] = {p.value1, p.value2, p.value3};
    for (int i = 0; i < count; ++i) {
      if (!Usable(values[i])) continue;
      m_max = std::max(m_max, values[i]);
      if (scale != Scale::kZeroBased) m_min = std::min(m_min, values[i]);
    }
  }
}

void CKAssistView::UpdatePoint(double value1, double value2, double value3, COLORREF colour, CTime time) {
  auto it = std::find_if(m_points.begin(), m_points.end(), [&](const CAssistPoint &p) { return p.time == time; });
  if (it == m_points.end()) return;
  it->value1 = value1;
  it->value2 = value2;
  it->value3 = value3;
  it->colour = colour;
  for (double v : {value1, value2, value3}) {
    if (v > m_max || v < m_min) {
      RecomputeRange();
      Invalidate();
      return;
    }
  }
  // The curves reach the bar from its neighbours' centres: those segments
  // change with it.
  const CRect r = GetWindowRect();
  const int left = it == m_points.begin() ? it->barRect.left : std::prev(it)->barRect.left;
  const int right = std::next(it) == m_points.end() ? it->barRect.right : std::next(it)->barRect.right;
  const CRect strip(left, r.top, right + 1, r.bottom);  // + 1: the shifted curves
  InvalidateRect(&strip);
}

bool CKAssistView::LinearScale(double &base, double &span) const {
  switch (ScaleOfCode()) {
    case Scale::kZeroBased:
      base = 0;
      span = m_max;
      break;
    case Scale::kPercent:  // whatever the points, even before any
      base = 0;
      span = 100;
      break;
    case Scale::kMinMax:
      base = m_min;
      span = m_max - m_min;
      break;
    case Scale::kSymmetric: {
      // Zero in the middle: the wider side of the range sets both halves.
      const bool maxWider = std::fabs(m_max) > std::fabs(m_min);
      const double hi = maxWider ? m_max : std::fabs(m_min);
      base = maxWider ? -m_max : m_min;
      span = hi - base;
      break;
    }
    default:
      return false;
  }
  return span != 0 && std::isfinite(span) && std::isfinite(base);
}

int CKAssistView::ValueToY(double value) const {
  const CRect r = GetWindowRect();
  const double height = r.Height();
  if (!(height > 0)) return r.bottom;
  double y = 0;
  if (ScaleOfCode() == Scale::kFixed100) {
    y = r.top + height * std::fabs(value) / 100;
  } else {
    double base = 0;
    double span = 0;
    if (!LinearScale(base, span)) return r.bottom;
    y = r.top + height - height * (value - base) / span;
  }
  if (std::isnan(y)) return r.bottom;
  return static_cast<int>(std::clamp(y, -kPixelLimit, kPixelLimit));
}

double CKAssistView::YToValue(int y) const {
  const CRect r = GetWindowRect();
  const double height = r.Height();
  if (!(height > 0)) return 0;
  // 0.0 - x rather than -x: the top reads 0, never -0.
  if (ScaleOfCode() == Scale::kFixed100) return 0.0 - (y - r.top) * 100.0 / height;
  double base = 0;
  double span = 0;
  if (!LinearScale(base, span)) return 0;
  return (r.bottom - y) * span / height + base;
}

void CKAssistView::OnLButtonDbClick(UINT, CPoint pt) {
  EventLButtonDBClick evt(this);
  evt.m_x = pt.x;
  evt.m_y = pt.y;
  FireEvent(evt);
}

}  // namespace SOUI
