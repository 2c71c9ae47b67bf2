/*
 * Builds a path out of figures that are flattened as they are added, then tests points against
 * those same polylines. Each add method appends a separate figure and leaves earlier ones alone.
 * Ovals, circles and arcs share one flattening routine, which yields both ends of the sweep.
 */
#include "SPath.h"

#include <algorithm>

namespace SOUI {
namespace {

// The least distance at which a stroke is still hit, so that thin lines can
// be grabbed with a mouse.
constexpr double kMinHitTolerance = 5.0;

}  // namespace

void SPath::addPoly(const POINT *pts, int count, bool close) {
  // Every figure needs at least one segment; hitTest relies on this when it computes n - 1.
  if (!pts || count < 2) return;
  Figure f;
  f.closed = close;
  f.pts.reserve(count);
  for (int i = 0; i < count; ++i) f.pts.push_back({static_cast<double>(pts[i].x), static_cast<double>(pts[i].y)});
  m_figures.push_back(std::move(f));
}

void SPath::addRect(const RECT *rc) {
  const double l = rc->left, t = rc->top, r = rc->right, b = rc->bottom;
  m_figures.push_back({{{l, t}, {r, t}, {r, b}, {l, b}}, true});
}

void SPath::addOval(const RECT *rc) {
  Figure f;
  f.closed = true;
  AppendArcPoints((rc->left + rc->right) / 2.0, (rc->top + rc->bottom) / 2.0, (rc->right - rc->left) / 2.0,
                  (rc->bottom - rc->top) / 2.0, 0.0, 360.0, &f.pts);
  f.pts.pop_back();  // the last point repeats the first
  m_figures.push_back(std::move(f));
}

void SPath::addCircle(float x, float y, float radius) {
  Figure f;
  f.closed = true;
  AppendArcPoints(x, y, radius, radius, 0.0, 360.0, &f.pts);
  f.pts.pop_back();
  m_figures.push_back(std::move(f));
}

// The figure keeps its default of not closed, and both end points stay since they are real ends.
void SPath::addArc(const RECT *oval, float startAngle, float sweepAngle) {
  Figure f;
  AppendArcPoints((oval->left + oval->right) / 2.0, (oval->top + oval->bottom) / 2.0,
                  (oval->right - oval->left) / 2.0, (oval->bottom - oval->top) / 2.0, startAngle, sweepAngle,
                  &f.pts);
  m_figures.push_back(std::move(f));
}

bool SPath::hitTest(float x, float y, float penWidth) const {
  // Distances are measured from the centre line: a pen width of 2 gives a tolerance of 5, a width
  // of 8 gives 8.
  const double tolerance = std::max<double>(penWidth, kMinHitTolerance);
  const PointF p{x, y};
  for (const Figure &f : m_figures) {
    const size_t n = f.pts.size();
    // A closed figure has an extra edge from the last point back to the first, reached through the
    // modulo below.
    const size_t segments = f.closed ? n : n - 1;
    for (size_t i = 0; i < segments; ++i) {
      if (DistanceToSegment(p, f.pts[i], f.pts[(i + 1) % n]) <= tolerance) return true;
    }
    // Closed figures are also hit anywhere inside, open ones only near their line.
    if (f.closed && PointInPolygon(p, f.pts)) return true;
  }
  return false;
}

}  // namespace SOUI
