// The fans and the symmetric angle: lines from one point to the overlay's
// right edge through points set off from the second point S (B, or P while
// it is pending).
#include <cstdlib>
#include <vector>

#include "DrawBox/DrawTools.h"
#include "DrawBox/LineGeometry.h"

namespace {

// A fan from A through each of `through`, in order, to the right edge.
// A second point left of A or straight above or below it gives one
// vertical segment towards it; one level with A gives one horizontal
// segment to the right edge.
void BuildFan(SOUI::IPath *path, POINT a, POINT s, const std::vector<POINT> &through, const RECT &overlay) {
  if (s.x <= a.x) {
    AddVerticalToEdge(path, a, s, overlay);
    return;
  }
  if (s.y == a.y) {
    AddSegment(path, a, POINT{overlay.right, a.y});
    return;
  }
  for (const POINT &p : through) AddRayToEdge(path, a, p, overlay.right, overlay);
}

// The point on the vertical through S at A.y plus `offset` towards S.
POINT OnVertical(POINT a, POINT s, LONG offset) { return POINT{s.x, s.y > a.y ? a.y + offset : a.y - offset}; }

}  // namespace

// The Gann fan: through S's vertical at 1/8, 1/4, 1/3 and 1/2 of the
// height, S itself (the 1:1 line), then S's horizontal at 1/8, 1/4, 1/3
// and 1/2 of the width.
void CDrawLineGann::BuildPath(SOUI::IPath *path) {
  const POINT a = FigurePoint(0);
  const POINT s = FigurePoint(1);
  const LONG dx = s.x - a.x;
  const LONG dy = std::labs(s.y - a.y);
  BuildFan(path, a, s,
           {OnVertical(a, s, dy / 8), OnVertical(a, s, dy / 4), OnVertical(a, s, dy / 3), OnVertical(a, s, dy / 2), s,
            POINT{a.x + dx / 8, s.y}, POINT{a.x + dx / 4, s.y}, POINT{a.x + dx / 3, s.y}, POINT{a.x + dx / 2, s.y}},
           OverlayRect());
}

// Speed resistance lines: through S's vertical at one and two thirds of
// the height, then S.
void CDrawLineStop::BuildPath(SOUI::IPath *path) {
  const POINT a = FigurePoint(0);
  const POINT s = FigurePoint(1);
  const LONG dy = std::labs(s.y - a.y);
  BuildFan(path, a, s, {OnVertical(a, s, dy / 3), OnVertical(a, s, (2 * dy) / 3), s}, OverlayRect());
}

// [A, S], the drop from S to A's level, and the leg from S through A
// mirrored across S's vertical, on to the edge on the mirrored side.
void CDrawLineSymmetric::BuildPath(SOUI::IPath *path) {
  const POINT a = FigurePoint(0);
  const POINT s = FigurePoint(1);
  const RECT overlay = OverlayRect();
  AddSegment(path, a, s);
  AddSegment(path, s, POINT{s.x, a.y});
  const POINT mirrored{2 * s.x - a.x, a.y};
  AddRayToEdge(path, s, mirrored, a.x < s.x ? overlay.right : 0, overlay);
}
