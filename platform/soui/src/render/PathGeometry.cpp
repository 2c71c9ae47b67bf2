/*
 * Turns ellipse arcs into polylines and answers distance and containment questions about such
 * lines. The number of arc points grows with the radius, within fixed limits, so that small shapes
 * stay cheap.
 */
#include "PathGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace SOUI {
namespace {

constexpr double kChordTolerance = 0.1;
constexpr int kMaxSegmentsPerTurn = 720;
constexpr int kMinSegmentsPerTurn = 8;

}  // namespace

void AppendArcPoints(double cx, double cy, double rx, double ry, double startDeg, double sweepDeg,
                     std::vector<PointF> *pts) {
  const double r = std::max(std::fabs(rx), std::fabs(ry));
  int perTurn = kMinSegmentsPerTurn;
  if (r > kChordTolerance) {
    // The gap between a chord and its arc is r * (1 - cos(step / 2)); solving for the tolerance
    // gives the step. With r = 100 the step is about 0.0894 radians, hence 71 segments per turn.
    const double step = 2.0 * std::acos(1.0 - kChordTolerance / r);
    perTurn = std::clamp(static_cast<int>(std::ceil(2.0 * std::numbers::pi / step)), kMinSegmentsPerTurn,
                         kMaxSegmentsPerTurn);
  }
  const int segments = std::max(1, static_cast<int>(std::ceil(std::fabs(sweepDeg) / 360.0 * perTurn)));
  const double start = startDeg * std::numbers::pi / 180.0;
  const double sweep = sweepDeg * std::numbers::pi / 180.0;
  for (int i = 0; i <= segments; ++i) {
    const double a = start + sweep * i / segments;
    pts->push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
  }
}

double DistanceToSegment(PointF p, PointF a, PointF b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  double t = 0.0;
  // Clamping keeps the nearest point on the segment; when both ends coincide, t stays 0 and the
  // distance is to a.
  if (len2 > 0.0) t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

bool PointInPolygon(PointF p, const std::vector<PointF> &pts) {
  int winding = 0;
  const size_t n = pts.size();
  for (size_t i = 0; i < n; ++i) {
    const PointF a = pts[i];
    const PointF b = pts[(i + 1) % n];
    const double side = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
    // Each edge includes its lower y and excludes its upper one, so a shared vertex is not counted
    // twice.
    if (a.y <= p.y) {
      if (b.y > p.y && side > 0) ++winding;
    } else if (b.y <= p.y && side < 0) {
      --winding;
    }
  }
  return winding != 0;
}

}  // namespace SOUI
