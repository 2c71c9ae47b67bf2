// The line tools: segment, straight line, horizontal and vertical lines,
// ray, the 45-degree lines, parallel and channel. R and Bt are the
// overlay's right and bottom edges; lines "across" run from x 0 to R (the
// overlay's clipping cuts what lies left of it).
#include <cmath>

#include "DrawBox/DrawTools.h"
#include "DrawBox/LineGeometry.h"

namespace {

// The line parallel to the base line through a and b (which do not share
// an x), through q, across the overlay. The slope is kept in single
// precision, as the stored drawings were always drawn.
void AddParallelAcross(SOUI::IPath *path, POINT a, POINT b, POINT q, const RECT &overlay) {
  const float k = static_cast<float>(static_cast<double>(a.y - b.y) / (a.x - b.x));
  const float intercept = q.y - k * q.x;
  AddSegment(path, 0, std::trunc(intercept), overlay.right, std::trunc(k * overlay.right + intercept));
}

// Parallel (no mirror) and channel (mirror): the base line through A and
// the second point, then, once two anchors are placed, the parallel
// through the third point Q and, for the channel, through Q mirrored
// across the base line at equal vertical distance.
void BuildParallels(SOUI::IPath *path, POINT a, POINT b, POINT q, size_t anchors, bool mirror, const RECT &overlay) {
  AddLineAcross(path, a, b, overlay);
  if (anchors < 2) return;
  if (a.x == b.x) {
    // A vertical base: its parallels are vertical too, mirrored sideways.
    AddLineAcross(path, q, POINT{q.x, q.y + 1}, overlay);
    if (mirror) AddLineAcross(path, POINT{2 * a.x - q.x, q.y}, POINT{2 * a.x - q.x, q.y + 1}, overlay);
    return;
  }
  AddParallelAcross(path, a, b, q, overlay);
  if (!mirror) return;
  const double baseAtQ = std::trunc(LineYAt(a, b, q.x));
  const POINT mirrored{q.x, static_cast<LONG>(2 * baseAtQ - q.y)};
  AddParallelAcross(path, a, b, mirrored, overlay);
}

}  // namespace

// [A, P] while creating, [A, B] once complete.
void CDrawLineSegment::BuildPath(SOUI::IPath *path) { AddSegment(path, FigurePoint(0), FigurePoint(1)); }

// The line through A and the second point across the overlay.
void CDrawLineStraight::BuildPath(SOUI::IPath *path) {
  AddLineAcross(path, FigurePoint(0), FigurePoint(1), OverlayRect());
}

// [(0, A.y), (R, A.y)] with the price, two decimals, at (R, A.y).
void CDrawLineVertical::BuildPath(SOUI::IPath *path) {
  m_labels.clear();
  if (!IsComplete()) return;
  const POINT a = FigurePoint(0);
  const LONG right = OverlayRect().right;
  AddSegment(path, POINT{0, a.y}, POINT{right, a.y});
  CDrawLabel label{POINT{right, a.y}, SOUI::SStringW()};
  label.m_text.Format(L"%.2f", m_anchors[0].m_point.m_price);
  m_labels.push_back(label);
}

// The price ends at the overlay's right edge, just above the line.
void CDrawLineVertical::DrawLabels(SOUI::IRenderTarget *pRT, COLORREF color) {
  PaintLabels(pRT, color, [](POINT pos, SIZE size) { return RECT{pos.x - size.cx - 1, pos.y - size.cy, pos.x, pos.y}; });
}

// [(A.x, 0), (A.x, Bt)].
void CDrawLineHorizontal::BuildPath(SOUI::IPath *path) {
  if (!IsComplete()) return;
  const POINT a = FigurePoint(0);
  AddSegment(path, POINT{a.x, 0}, POINT{a.x, OverlayRect().bottom});
}

// From A through the second point to the edge on its side.
void CDrawLineRay::BuildPath(SOUI::IPath *path) {
  const POINT a = FigurePoint(0);
  const POINT s = FigurePoint(1);
  const RECT overlay = OverlayRect();
  AddRayToEdge(path, a, s, s.x < a.x ? 0 : overlay.right, overlay);
}

// [A, (R, A.y - (R - A.x))]: rising at 45 degrees in pixels.
void CDrawLineUp45::BuildPath(SOUI::IPath *path) {
  if (!IsComplete()) return;
  const POINT a = FigurePoint(0);
  const LONG right = OverlayRect().right;
  AddSegment(path, a, POINT{right, a.y - (right - a.x)});
}

// [A, (R, A.y + (R - A.x))]: falling at 45 degrees in pixels.
void CDrawLineDown45::BuildPath(SOUI::IPath *path) {
  if (!IsComplete()) return;
  const POINT a = FigurePoint(0);
  const LONG right = OverlayRect().right;
  AddSegment(path, a, POINT{right, a.y + (right - a.x)});
}

void CDrawLineParallel::BuildPath(SOUI::IPath *path) {
  BuildParallels(path, FigurePoint(0), FigurePoint(1), FigurePoint(2), AnchorCount(), false, OverlayRect());
}

void CDrawLineChannel::BuildPath(SOUI::IPath *path) {
  BuildParallels(path, FigurePoint(0), FigurePoint(1), FigurePoint(2), AnchorCount(), true, OverlayRect());
}
