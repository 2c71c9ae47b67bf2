// Flattening of ellipse arcs and the point tests of polylines, shared by
// the render path and the render target's ellipse and arc drawing, so that
// what is hit is what is painted.
#pragma once

#include <vector>

namespace SOUI {

struct PointF {
  double x;
  double y;
};

// Appends points along the ellipse centred at (cx, cy) with radii rx, ry,
// from startDeg sweeping sweepDeg (degrees, 0 at 3 o'clock, positive
// clockwise on screen with y down), both ends included. The chord error
// stays under a tenth of a pixel.
void AppendArcPoints(double cx, double cy, double rx, double ry, double startDeg, double sweepDeg,
                     std::vector<PointF> *pts);

// The distance from p to the segment [a, b].
double DistanceToSegment(PointF p, PointF a, PointF b);

// Non-zero winding test of p against the closed polygon pts.
bool PointInPolygon(PointF p, const std::vector<PointF> &pts);

}  // namespace SOUI
