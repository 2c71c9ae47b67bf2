/*
 * Draws small line icons into a square of any size through cairo. A glyph function builds a Grid
 * from the square's corner and side, turns 16-unit grid points into user coordinates with it, and
 * adds shapes to the context's current path before stroking or filling them. That path is the
 * state the helpers share, so shapes added before one StrokeGlyph call are painted together, while
 * parts that differ in colour or width need a call of their own. Later painting covers earlier
 * painting, which fixes the order of lines, dots and bodies within a glyph.
 */
#include "Glyphs.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace artwork::glyph {
namespace {

// Points are given on a 16-unit grid inside the glyph square.
struct Grid {
  // The corner x, y is in user space, and u is the length of one grid unit there.
  double x, y, u;
  // X and Y convert positions, not lengths: a width or radius must be multiplied by u, or the
  // corner would be added to it. With x = 10 and s = 24, u is 1.5 and X(4) is 16.
  double X(double g) const { return x + g * u; }
  double Y(double g) const { return y + g * u; }
};

Grid G(double x, double y, double s) { return Grid{x, y, s / 16.0}; }

// Appends a polyline to the current path without painting it, so several calls can share one
// stroke. An empty list adds no points.
void Poly(cairo_t *cr, const Grid &g, std::initializer_list<std::pair<double, double>> pts, bool close = false) {
  bool first = true;
  for (auto [px, py] : pts) {
    // The first point moves the pen, which starts a new subpath and keeps this polyline
    // unconnected to the one before it.
    if (first) cairo_move_to(cr, g.X(px), g.Y(py));
    else cairo_line_to(cr, g.X(px), g.Y(py));
    first = false;
  }
  // Closing gives the first corner a proper line join; merely returning to the first point would
  // leave two line ends there.
  if (close) cairo_close_path(cr);
}

// The radius of 1.6 is in user units and does not grow with the square: it spans 1.6 grid units at
// s = 16 but 0.8 at s = 32. The colour goes into the first of Circle's two colour arguments, while
// rings such as the one in CircleTool use the second.
void Dot(cairo_t *cr, const Grid &g, double px, double py, Color c) { Circle(cr, g.X(px), g.Y(py), 1.6, c, palette::kNone); }

}  // namespace

void Close(cairo_t *cr, double x, double y, double s, Color c) {
  const Grid g = G(x, y, s);
  // Both diagonals go into one path and one stroke, so a translucent colour is not laid down twice
  // where they cross.
  Poly(cr, g, {{4, 4}, {12, 12}});
  Poly(cr, g, {{12, 4}, {4, 12}});
  StrokeGlyph(cr, c);
}

void Maximize(cairo_t *cr, double x, double y, double s, Color c) {
  const Grid g = G(x, y, s);
  cairo_rectangle(cr, g.X(4), g.Y(4), 8 * g.u, 8 * g.u);
  StrokeGlyph(cr, c);
}

void Restore(cairo_t *cr, double x, double y, double s, Color c) {
  const Grid g = G(x, y, s);
  cairo_rectangle(cr, g.X(3.5), g.Y(6), 6.5 * g.u, 6.5 * g.u);
  // The rear window is an open outline. It starts on the front window's top edge at (6, 6) and
  // ends on its right edge at (10, 10), so the hidden corner is never drawn.
  Poly(cr, g, {{6, 6}, {6, 3.5}, {12.5, 3.5}, {12.5, 10}, {10, 10}});
  StrokeGlyph(cr, c);
}

void Minimize(cairo_t *cr, double x, double y, double s, Color c) {
  const Grid g = G(x, y, s);
  Poly(cr, g, {{4, 11}, {12, 11}});
  StrokeGlyph(cr, c);
}

void Power(cairo_t *cr, double x, double y, double s, Color c) {
  const Grid g = G(x, y, s);
  // Angles grow clockwise because y points down, and -pi/2 is straight up. Trimming 0.7 radians
  // from both ends leaves a gap of 1.4 at the top for the bar that follows.
  cairo_arc(cr, g.X(8), g.Y(8.8), 4.8 * g.u, -M_PI / 2 + 0.7, 3 * M_PI / 2 - 0.7);
  StrokeGlyph(cr, c);
  Poly(cr, g, {{8, 2.8}, {8, 8}});
  StrokeGlyph(cr, c);
}

void ChevronLeft(cairo_t *cr, double x, double y, double s, Color c) {
  // The four chevrons are one shape: right mirrors left across x = 8, and up and down swap the x
  // and y of left and right. Change them together to keep them matching.
  Poly(cr, G(x, y, s), {{10, 3.5}, {5.5, 8}, {10, 12.5}});
  StrokeGlyph(cr, c);
}

void ChevronRight(cairo_t *cr, double x, double y, double s, Color c) {
  Poly(cr, G(x, y, s), {{6, 3.5}, {10.5, 8}, {6, 12.5}});
  StrokeGlyph(cr, c);
}

void ChevronUp(cairo_t *cr, double x, double y, double s, Color c) {
  Poly(cr, G(x, y, s), {{3.5, 10}, {8, 5.5}, {12.5, 10}});
  StrokeGlyph(cr, c);
}

void ChevronDown(cairo_t *cr, double x, double y, double s, Color c) {
  Poly(cr, G(x, y, s), {{3.5, 6}, {8, 10.5}, {12.5, 6}});
  StrokeGlyph(cr, c);
}

void TriangleDown(cairo_t *cr, double x, double y, double s, Color c) {
  Poly(cr, G(x, y, s), {{4, 6}, {12, 6}, {8, 11}}, true);
  SetColor(cr, c);
  cairo_fill(cr);
}

void Play(cairo_t *cr, double x, double y, double s, Color c) {
  // The corners average to x = 7.5, so the triangle's weight lies close to the middle of the
  // square although its tip reaches 12.5.
  Poly(cr, G(x, y, s), {{5, 3.5}, {12.5, 8}, {5, 12.5}}, true);
  SetColor(cr, c);
  cairo_fill(cr);
}

void Back(cairo_t *cr, double x, double y, double s, Color c) {
  const Grid g = G(x, y, s);
  Poly(cr, g, {{7, 4}, {3, 8}, {7, 12}});
  Poly(cr, g, {{3, 8}, {13, 8}});
  StrokeGlyph(cr, c);
}

void Home(cairo_t *cr, double x, double y, double s, Color c) {
  const Grid g = G(x, y, s);
  Poly(cr, g, {{2.5, 8}, {8, 3}, {13.5, 8}});
  Poly(cr, g, {{4.5, 7}, {4.5, 13}, {11.5, 13}, {11.5, 7}});
  // The door is left open at the bottom because the wall outline already draws the floor at y =
  // 13.
  Poly(cr, g, {{7, 13}, {7, 10}, {9, 10}, {9, 13}});
  StrokeGlyph(cr, c);
}

void Refresh(cairo_t *cr, double x, double y, double s, Color c) {
  const Grid g = G(x, y, s);
  cairo_arc(cr, g.X(8), g.Y(8), 5 * g.u, -M_PI / 2 + 0.4, 2 * M_PI - 0.9);
  StrokeGlyph(cr, c);
  Poly(cr, g, {{12.8, 2.8}, {12.8, 6}, {9.6, 6}});
  StrokeGlyph(cr, c);
}

void ZoomIn(cairo_t *cr, double x, double y, double s, Color c) {
  const Grid g = G(x, y, s);
  // Reuses the lens, handle and horizontal bar, then adds an upright bar of the same length, 5
  // units, through the lens centre (7, 7).
  ZoomOut(cr, x, y, s, c);
  Poly(cr, g, {{7, 4.5}, {7, 9.5}});
  StrokeGlyph(cr, c);
}

void ZoomOut(cairo_t *cr, double x, double y, double s, Color c) {
  const Grid g = G(x, y, s);
  // cairo_arc draws a line from an existing current point to its start; a new subpath prevents
  // that stray line if the caller left a point behind.
  cairo_new_sub_path(cr);
  cairo_arc(cr, g.X(7), g.Y(7), 4.5 * g.u, 0, 2 * M_PI);
  Poly(cr, g, {{10.3, 10.3}, {13.5, 13.5}});
  Poly(cr, g, {{4.5, 7}, {9.5, 7}});
  StrokeGlyph(cr, c);
}

void TimeShare(cairo_t *cr, double x, double y, double s, Color c) {
  const Grid g = G(x, y, s);
  Poly(cr, g, {{2, 11}, {5, 7}, {7.5, 9}, {10, 4.5}, {14, 6.5}});
  StrokeGlyph(cr, c);
  Poly(cr, g, {{2, 13.5}, {14, 13.5}});
  // One stroke has one colour, so the paler base line is stroked apart from the price line.
  StrokeGlyph(cr, WithAlpha(c, 0.6));
}

void OrderBook(cairo_t *cr, double x, double y, double s, Color c) {
  // Price levels, asks over bids, each with its side's mark.
  const Grid g = G(x, y, s);
  Poly(cr, g, {{6, 4}, {13, 4}});
  Poly(cr, g, {{6, 7}, {11, 7}});
  Poly(cr, g, {{6, 10}, {12, 10}});
  Poly(cr, g, {{6, 13}, {10, 13}});
  StrokeGlyph(cr, c);
  for (double row : {4.0, 7.0}) Dot(cr, g, 3, row, palette::kRise);
  for (double row : {10.0, 13.0}) Dot(cr, g, 3, row, palette::kFall);
}

void Pencil(cairo_t *cr, double x, double y, double s, Color c) {
  const Grid g = G(x, y, s);
  Poly(cr, g, {{3, 13}, {3.5, 10}, {11, 2.5}, {13.5, 5}, {6, 12.5}}, true);
  // This line ends exactly on the two long edges of the pencil, at (9.5, 4) and (12, 6.5); moving
  // the body means moving it too.
  Poly(cr, g, {{9.5, 4}, {12, 6.5}});
  StrokeGlyph(cr, c);
}

void PencilOrder(cairo_t *cr, double x, double y, double s, Color c) {
  const Grid g = G(x, y, s);
  Poly(cr, g, {{2, 12}, {14, 12}});
  StrokeGlyph(cr, palette::kYellow);
  Poly(cr, g, {{4, 10}, {4.4, 7.6}, {10, 2}, {12, 4}, {6.4, 9.6}}, true);
  StrokeGlyph(cr, c);
}

void Info(cairo_t *cr, double x, double y, double s, Color c) {
  const Grid g = G(x, y, s);
  Circle(cr, g.X(8), g.Y(8), 6 * g.u, palette::kNone, c);
  Dot(cr, g, 8, 5, c);
  Poly(cr, g, {{8, 7.5}, {8, 11.5}});
  StrokeGlyph(cr, c);
}

void Lock(cairo_t *cr, double x, double y, double s, Color c) {
  const Grid g = G(x, y, s);
  RoundedPath(cr, g.X(3.5), g.Y(7), 9 * g.u, 6.5 * g.u, 1.5);
  StrokeGlyph(cr, c);
  // The half circle runs from (5, 6.5) over the top to (11, 6.5), where the two short legs carry
  // it down to the body's upper edge at y = 7.
  cairo_arc(cr, g.X(8), g.Y(6.5), 3 * g.u, M_PI, 2 * M_PI);
  Poly(cr, g, {{5, 6.5}, {5, 7}});
  Poly(cr, g, {{11, 6.5}, {11, 7}});
  StrokeGlyph(cr, c);
}

void Person(cairo_t *cr, double x, double y, double s, Color c) {
  const Grid g = G(x, y, s);
  Circle(cr, g.X(8), g.Y(5.5), 2.8 * g.u, palette::kNone, c);
  cairo_arc(cr, g.X(8), g.Y(14.5), 5.2 * g.u, M_PI + 0.15, 2 * M_PI - 0.15);
  StrokeGlyph(cr, c);
}

void Signal(cairo_t *cr, double x, double y, double s, Color c) {
  const Grid g = G(x, y, s);
  for (int i = 0; i < 4; ++i) {
    const double bx = 3 + i * 3;
    // The bars stand at x = 3, 6, 9 and 12 on y = 13, with tops at 10, 7.7, 5.4 and 3.1.
    Poly(cr, g, {{bx, 13}, {bx, 10 - i * 2.3}});
  }
  StrokeGlyph(cr, c, 2.0);
}

void Candles(cairo_t *cr, double x, double y, double s, Color c) {
  // Wicks in the glyph colour, bodies red for a rising bar, green for a
  // falling one.
  const Grid g = G(x, y, s);
  // Heights are grid y values growing downwards, so body0 is the body's top edge and body1 its
  // bottom. The wick goes first because the body must cover its middle.
  auto candle = [&](double cx, double top, double body0, double body1, double bottom, Color body) {
    Poly(cr, g, {{cx, top}, {cx, bottom}});
    // The wick scales with the glyph but never gets thinner than 1: at s = 14 a grid unit is only
    // 0.875.
    StrokeGlyph(cr, c, std::max(1.0, g.u));
    cairo_rectangle(cr, g.X(cx - 1.4), g.Y(body0), 2.8 * g.u, (body1 - body0) * g.u);
    SetColor(cr, body);
    cairo_fill(cr);
  };
  candle(4, 3, 5, 10, 13, palette::kRise);
  candle(8, 5, 7, 13, 15, palette::kFall);
  candle(12, 1, 3, 8, 10, palette::kRise);
}

// ---- drawing tools: every tool draws its shape with anchor dots where the
// user clicks.

void Segment(cairo_t *cr, double x, double y, double s, Color c) {
  const Grid g = G(x, y, s);
  Poly(cr, g, {{3.5, 12.5}, {12.5, 3.5}});
  StrokeGlyph(cr, c);
  Dot(cr, g, 3.5, 12.5, c);
  Dot(cr, g, 12.5, 3.5, c);
}

void TrendLine(cairo_t *cr, double x, double y, double s, Color c) {
  const Grid g = G(x, y, s);
  Poly(cr, g, {{1, 14}, {15, 3}});
  StrokeGlyph(cr, c);
  // The anchors lie on the line, rounded to a tenth: at x = 5 it passes y = 10.86. The line runs
  // on past both, which sets it apart from Segment.
  Dot(cr, g, 5, 10.9, c);
  Dot(cr, g, 11, 6.1, c);
}

void Horizontal(cairo_t *cr, double x, double y, double s, Color c) {
  const Grid g = G(x, y, s);
  Poly(cr, g, {{1, 8}, {15, 8}});
  StrokeGlyph(cr, c);
  Dot(cr, g, 8, 8, c);
}

void Vertical(cairo_t *cr, double x, double y, double s, Color c) {
  const Grid g = G(x, y, s);
  Poly(cr, g, {{8, 1}, {8, 15}});
  StrokeGlyph(cr, c);
  Dot(cr, g, 8, 8, c);
}

void Ray(cairo_t *cr, double x, double y, double s, Color c) {
  const Grid g = G(x, y, s);
  Poly(cr, g, {{3, 12}, {14, 3.5}});
  Poly(cr, g, {{10.5, 3.2}, {14, 3.5}, {12.8, 6.8}});
  StrokeGlyph(cr, c);
  Dot(cr, g, 3, 12, c);
}

void Up45(cairo_t *cr, double x, double y, double s, Color c) {
  const Grid g = G(x, y, s);
  Poly(cr, g, {{2, 14}, {14, 2}});
  StrokeGlyph(cr, c);
  Poly(cr, g, {{2, 14}, {9, 14}});
  StrokeGlyph(cr, WithAlpha(c, 0.5));
  // The negative variant sweeps from 0 up to -45 degrees. Plain cairo_arc would add a full turn to
  // the smaller end angle and draw the other seven eighths.
  cairo_arc_negative(cr, g.X(2), g.Y(14), 5 * g.u, 0, -M_PI / 4);
  StrokeGlyph(cr, WithAlpha(c, 0.5), 1.0);
}

void Down45(cairo_t *cr, double x, double y, double s, Color c) {
  const Grid g = G(x, y, s);
  Poly(cr, g, {{2, 2}, {14, 14}});
  StrokeGlyph(cr, c);
  Poly(cr, g, {{2, 2}, {9, 2}});
  StrokeGlyph(cr, WithAlpha(c, 0.5));
  cairo_arc(cr, g.X(2), g.Y(2), 5 * g.u, 0, M_PI / 4);
  StrokeGlyph(cr, WithAlpha(c, 0.5), 1.0);
}

void Parallel(cairo_t *cr, double x, double y, double s, Color c) {
  const Grid g = G(x, y, s);
  Poly(cr, g, {{2, 10}, {11, 3}});
  Poly(cr, g, {{5, 14}, {14, 7}});
  StrokeGlyph(cr, c);
}

void Channel(cairo_t *cr, double x, double y, double s, Color c) {
  const Grid g = G(x, y, s);
  Poly(cr, g, {{1.5, 8.5}, {10, 2}});
  Poly(cr, g, {{6, 14}, {14.5, 7.5}});
  StrokeGlyph(cr, c);
  const double dash[] = {1.5, 2.0};
  // The dash pattern stays in the context until changed, so it is set after the solid edges and
  // cleared below; otherwise later strokes could come out dashed.
  cairo_set_dash(cr, dash, 2, 0);
  Poly(cr, g, {{3.8, 11.2}, {12.2, 4.8}});
  StrokeGlyph(cr, c, 1.0);
  cairo_set_dash(cr, nullptr, 0, 0);
}

void Triangle(cairo_t *cr, double x, double y, double s, Color c) {
  Poly(cr, G(x, y, s), {{8, 2.5}, {14, 13}, {2, 13}}, true);
  StrokeGlyph(cr, c);
}

void Ellipse(cairo_t *cr, double x, double y, double s, Color c) {
  const Grid g = G(x, y, s);
  cairo_save(cr);
  cairo_translate(cr, g.X(8), g.Y(8));
  cairo_scale(cr, 6.5 * g.u, 4.2 * g.u);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  // The path survives the restore but the scaling does not, so the outline is stroked with an even
  // pen instead of one stretched 6.5 to 4.2.
  cairo_restore(cr);
  StrokeGlyph(cr, c);
}

void Arc(cairo_t *cr, double x, double y, double s, Color c) {
  const Grid g = G(x, y, s);
  cairo_arc(cr, g.X(8), g.Y(13), 6 * g.u, M_PI, 2 * M_PI);
  StrokeGlyph(cr, c);
  Dot(cr, g, 2, 13, c);
  Dot(cr, g, 14, 13, c);
}

void Rectangle(cairo_t *cr, double x, double y, double s, Color c) {
  const Grid g = G(x, y, s);
  cairo_rectangle(cr, g.X(2.5), g.Y(4), 11 * g.u, 8 * g.u);
  StrokeGlyph(cr, c);
}

void CircleTool(cairo_t *cr, double x, double y, double s, Color c) {
  const Grid g = G(x, y, s);
  Circle(cr, g.X(8), g.Y(8), 6 * g.u, palette::kNone, c);
  Dot(cr, g, 8, 8, c);
}

void GannFan(cairo_t *cr, double x, double y, double s, Color c) {
  const Grid g = G(x, y, s);
  Poly(cr, g, {{2, 14}, {6, 1.5}});
  Poly(cr, g, {{2, 14}, {14.5, 1.5}});
  // This ray mirrors the steep one across the 45-degree ray: 12.5 by 4 units against 4 by 12.5.
  Poly(cr, g, {{2, 14}, {14.5, 10}});
  StrokeGlyph(cr, c);
  Dot(cr, g, 2, 14, c);
}

void SpeedLines(cairo_t *cr, double x, double y, double s, Color c) {
  const Grid g = G(x, y, s);
  Poly(cr, g, {{2, 14}, {14, 2}});
  // The rays meet x = 14 at y = 2, 6 and 10, cutting the upright there into three equal parts.
  Poly(cr, g, {{2, 14}, {14, 6}});
  Poly(cr, g, {{2, 14}, {14, 10}});
  StrokeGlyph(cr, c);
  Poly(cr, g, {{14, 2}, {14, 14}});
  StrokeGlyph(cr, WithAlpha(c, 0.5), 1.0);
}

void SymmetricAngle(cairo_t *cr, double x, double y, double s, Color c) {
  const Grid g = G(x, y, s);
  Poly(cr, g, {{2, 3}, {8, 13}, {14, 3}});
  StrokeGlyph(cr, c);
  Dot(cr, g, 8, 13, c);
}

void MultiArc(cairo_t *cr, double x, double y, double s, Color c) {
  // Concentric half circles over their common base line.
  const Grid g = G(x, y, s);
  for (double r : {2.5, 4.5, 6.5}) {
    // Without a new subpath, cairo would join the right end of one arc to the left end of the
    // next.
    cairo_new_sub_path(cr);
    cairo_arc(cr, g.X(8), g.Y(12.5), r * g.u, M_PI, 2 * M_PI);
  }
  StrokeGlyph(cr, c);
  Poly(cr, g, {{1, 12.5}, {15, 12.5}});
  StrokeGlyph(cr, WithAlpha(c, 0.5), 1.0);
  Dot(cr, g, 8, 12.5, c);
}

void Tick(cairo_t *cr, double x, double y, double s, Color c) {
  Poly(cr, G(x, y, s), {{3.5, 8.5}, {6.8, 11.8}, {12.5, 4.5}});
  StrokeGlyph(cr, c, 2.0);
}

void Exclamation(cairo_t *cr, double x, double y, double s, Color c) {
  const Grid g = G(x, y, s);
  Poly(cr, g, {{8, 4}, {8, 9.5}});
  StrokeGlyph(cr, c, 2.0);
  Circle(cr, g.X(8), g.Y(12.3), 1.3 * g.u, c, palette::kNone);
}

void Question(cairo_t *cr, double x, double y, double s, Color c) {
  const Grid g = G(x, y, s);
  cairo_arc(cr, g.X(8), g.Y(6), 2.8 * g.u, M_PI, 2 * M_PI + 0.6);
  // Continues from the arc's end, so hook and stem form one unbroken line.
  cairo_line_to(cr, g.X(8), g.Y(9.5));
  StrokeGlyph(cr, c, 2.0);
  Circle(cr, g.X(8), g.Y(12.5), 1.2 * g.u, c, palette::kNone);
}

}  // namespace artwork::glyph
