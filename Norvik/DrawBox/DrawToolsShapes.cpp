// The closed and curved tools: triangle, rectangle, circle, oval, arc and
// the concentric half circles. S is the second point (B, or P while it is
// pending).
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "DrawBox/DrawTools.h"
#include "DrawBox/LineGeometry.h"

namespace {

bool SamePoint(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

// The rectangle with corner a and the opposite corner s, not reordered.
RECT Spanned(POINT a, POINT s) { return RECT{a.x, a.y, s.x, s.y}; }

double Distance(POINT a, POINT b) { return std::hypot(static_cast<double>(b.x - a.x), static_cast<double>(b.y - a.y)); }

// Half ellipses are drawn from 0 (lower half) or 180 (upper half) degrees.
constexpr float kLowerHalf = 0.0f;
constexpr float kUpperHalf = 180.0f;
constexpr float kHalfSweep = 180.0f;

}  // namespace

// [A, P] open with one anchor, [A, B, P] closed with two, [A, B, C] closed.
void CDrawLineTriangle::BuildPath(SOUI::IPath *path) {
  if (AnchorCount() < 2) {
    AddSegment(path, FigurePoint(0), FigurePoint(1));
    return;
  }
  const POINT pts[3] = {FigurePoint(0), FigurePoint(1), FigurePoint(2)};
  path->addPoly(pts, 3, true);
}

// Left A.x, top A.y, right and bottom from S, as they come.
void CDrawLineRectangle::BuildPath(SOUI::IPath *path) {
  const RECT rc = Spanned(FigurePoint(0), FigurePoint(1));
  path->addRect(&rc);
}

// Centred on A through S; nothing when the two coincide.
void CDrawLineCircle::BuildPath(SOUI::IPath *path) {
  const POINT a = FigurePoint(0);
  const POINT s = FigurePoint(1);
  if (SamePoint(a, s)) return;
  path->addCircle(static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(Distance(a, s)));
}

// Inside the rectangle (A.x, A.y, S.x, S.y).
void CDrawLineOval::BuildPath(SOUI::IPath *path) {
  const RECT rc = Spanned(FigurePoint(0), FigurePoint(1));
  path->addOval(&rc);
}

// Half of the ellipse spanning A.x to S.x whose middle line passes through
// A, |S.y - A.y| high on either side of it: the lower half when S lies
// below A, the upper when above. It starts at A, reaches S's level midway
// and ends level with A above or below S. Nothing when S shares A's x or y.
void CDrawLineArc::BuildPath(SOUI::IPath *path) {
  const POINT a = FigurePoint(0);
  const POINT s = FigurePoint(1);
  if (s.x == a.x || s.y == a.y) return;
  const LONG height = std::labs(s.y - a.y);
  const RECT rc{std::min(a.x, s.x), a.y - height, std::max(a.x, s.x), a.y + height};
  path->addArc(&rc, s.y > a.y ? kLowerHalf : kUpperHalf, kHalfSweep);
}

// The segment [A, S] and half circles centred on S of 3/8, 4/8 and 5/8 of
// its length, on A's side of S. Nothing when S equals A.
void CDrawLineCircleArc::BuildPath(SOUI::IPath *path) {
  const POINT a = FigurePoint(0);
  const POINT s = FigurePoint(1);
  if (SamePoint(a, s)) return;
  AddSegment(path, a, s);
  const int d = static_cast<int>(Distance(a, s));
  for (int k = 0; k < 3; ++k) {
    const int r = ((k + 3) * d) / 8;
    if (r == 0) continue;  // a point, not a circle
    const RECT rc{s.x - r, s.y - r, s.x + r, s.y + r};
    path->addArc(&rc, s.y < a.y ? kLowerHalf : kUpperHalf, kHalfSweep);
  }
}
