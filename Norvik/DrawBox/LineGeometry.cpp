/*
 * Reduces lines given by two points to open two-point polygons on a render path. Each helper works
 * out its end points and passes them to the floating-point AddSegment, which is where y is held
 * within kCoordLimit and the values become LONG. Only y is limited, so callers must keep x in
 * range themselves.
 */
#include "DrawBox/LineGeometry.h"

#include <cmath>

namespace {

// Moves `end` back towards `other` along their segment until its y is
// within the limit. `other` must be within it.
void PullInside(double &endX, double &endY, double otherX, double otherY) {
  if (std::fabs(endY) <= kCoordLimit) return;
  const double limit = endY > 0 ? kCoordLimit : -kCoordLimit;
  // t is the fraction of the way from the inner end to the outer one. From (0, 0) to (10, 2097152)
  // with the limit at 1048576, t is 0.5 and the end becomes (5, 1048576).
  const double t = (limit - otherY) / (endY - otherY);
  endX = otherX + t * (endX - otherX);
  endY = limit;
}

}  // namespace

double LineYAt(POINT u, POINT v, int x) {
  return static_cast<double>(x - u.x) * (v.y - u.y) / static_cast<double>(v.x - u.x) + u.y;
}

void AddSegment(SOUI::IPath *path, double x0, double y0, double x1, double y1) {
  if (!std::isfinite(y0) || !std::isfinite(y1)) return;
  const bool out0 = std::fabs(y0) > kCoordLimit;
  const bool out1 = std::fabs(y1) > kCoordLimit;
  if (out0 && out1) {
    if ((y0 > 0) == (y1 > 0)) return;
    // Both ends beyond opposite limits: cut at the crossing of y 0 first.
    const double t = y0 / (y0 - y1);
    // PullInside needs a partner within the limit, and the crossing point at y 0 serves for both
    // ends.
    const double midX = x0 + t * (x1 - x0);
    PullInside(x0, y0, midX, 0);
    PullInside(x1, y1, midX, 0);
  } else {
    // At most one end is outside here, so one of the two calls changes nothing.
    PullInside(x0, y0, x1, y1);
    PullInside(x1, y1, x0, y0);
  }
  const POINT pts[2] = {{static_cast<LONG>(x0), static_cast<LONG>(y0)}, {static_cast<LONG>(x1), static_cast<LONG>(y1)}};
  path->addPoly(pts, 2, false);
}

void AddSegment(SOUI::IPath *path, POINT a, POINT b) { AddSegment(path, a.x, a.y, b.x, b.y); }

void AddVerticalToEdge(SOUI::IPath *path, POINT start, POINT toward, const RECT &overlay) {
  AddSegment(path, start, POINT{start.x, toward.y > start.y ? overlay.bottom : 0});
}

void AddLineAcross(SOUI::IPath *path, POINT u, POINT v, const RECT &overlay) {
  if (u.x == v.x) {
    AddSegment(path, POINT{u.x, 0}, POINT{u.x, overlay.bottom});
    return;
  }
  AddSegment(path, 0, std::trunc(LineYAt(u, v, 0)), overlay.right, std::trunc(LineYAt(u, v, overlay.right)));
}

void AddRayToEdge(SOUI::IPath *path, POINT start, POINT through, int edgeX, const RECT &overlay) {
  if (start.x == through.x) {
    AddVerticalToEdge(path, start, through, overlay);
    return;
  }
  AddSegment(path, start.x, start.y, edgeX, std::trunc(LineYAt(start, through, edgeX)));
}
