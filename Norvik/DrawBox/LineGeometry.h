// The straight-line geometry the drawing tools share: lines through two
// points, across the overlay or from a point to its edge, added to a
// drawing's render path.
//
// Points are the host window's client pixels. Where the two defining points
// share an x the slope is undefined; such a line runs vertically instead (a
// line across becomes a vertical line from y 0 to the overlay's bottom, a
// line from a start point runs vertically from it to the edge on its second
// point's side), so no division by zero reaches the path. Very steep lines
// are cut where they leave kCoordLimit, keeping their direction, so that no
// coordinate overflows the path.
#pragma once

#include <soui/render/IRender.h>
#include <windows.h>

// Far outside any window, well inside what the path's rasteriser takes.
constexpr double kCoordLimit = 1 << 20;

// The y of the line through u and v at x, in floating point:
// (x - u.x) * (v.y - u.y) / (v.x - u.x) + u.y. Requires u.x != v.x.
double LineYAt(POINT u, POINT v, int x);

// The segment from (x0, y0) to (x1, y1), each coordinate truncated to an
// integer. An end beyond kCoordLimit is first moved back along the segment
// onto the limit; a segment wholly beyond it on one side adds nothing.
void AddSegment(SOUI::IPath *path, double x0, double y0, double x1, double y1);
void AddSegment(SOUI::IPath *path, POINT a, POINT b);

// Vertically from `start` to the overlay's bottom when `toward` lies below
// it, otherwise to y 0.
void AddVerticalToEdge(SOUI::IPath *path, POINT start, POINT toward, const RECT &overlay);
// The line through u and v across the overlay, from x 0 to its right edge.
void AddLineAcross(SOUI::IPath *path, POINT u, POINT v, const RECT &overlay);
// From `start` through `through` on to x `edgeX` (0 or the right edge).
void AddRayToEdge(SOUI::IPath *path, POINT start, POINT through, int edgeX, const RECT &overlay);
