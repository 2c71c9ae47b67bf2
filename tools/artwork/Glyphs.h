// The glyphs of tool buttons and icons, each drawn with the common stroke
// into the square (x, y, s, s) in one colour.
#pragma once

#include "Paint.h"

namespace artwork {

using Glyph = void (*)(cairo_t *cr, double x, double y, double s, Color c);

namespace glyph {
// Window and caption buttons.
void Close(cairo_t *cr, double x, double y, double s, Color c);
// Glyphs are passed around as plain Glyph function pointers, so a new one must keep exactly this
// parameter list.
void Maximize(cairo_t *cr, double x, double y, double s, Color c);
void Restore(cairo_t *cr, double x, double y, double s, Color c);
void Minimize(cairo_t *cr, double x, double y, double s, Color c);
void Power(cairo_t *cr, double x, double y, double s, Color c);
// Arrows and chevrons.
void ChevronLeft(cairo_t *cr, double x, double y, double s, Color c);
void ChevronRight(cairo_t *cr, double x, double y, double s, Color c);
void ChevronUp(cairo_t *cr, double x, double y, double s, Color c);
void ChevronDown(cairo_t *cr, double x, double y, double s, Color c);
void TriangleDown(cairo_t *cr, double x, double y, double s, Color c);
void Play(cairo_t *cr, double x, double y, double s, Color c);
// Tool bar.
void Back(cairo_t *cr, double x, double y, double s, Color c);
void Home(cairo_t *cr, double x, double y, double s, Color c);
void Refresh(cairo_t *cr, double x, double y, double s, Color c);
// Calls ZoomOut and draws on top of it, so a change to that glyph shows up in both.
void ZoomIn(cairo_t *cr, double x, double y, double s, Color c);
void ZoomOut(cairo_t *cr, double x, double y, double s, Color c);
void TimeShare(cairo_t *cr, double x, double y, double s, Color c);
// The colour c reaches only the bars; the dots keep the palette's rise and fall colours whatever
// the caller passes.
void OrderBook(cairo_t *cr, double x, double y, double s, Color c);
void Pencil(cairo_t *cr, double x, double y, double s, Color c);
// Only the pencil follows c; the line beneath it stays yellow.
void PencilOrder(cairo_t *cr, double x, double y, double s, Color c);
void Info(cairo_t *cr, double x, double y, double s, Color c);
void Lock(cairo_t *cr, double x, double y, double s, Color c);
void Person(cairo_t *cr, double x, double y, double s, Color c);
void Signal(cairo_t *cr, double x, double y, double s, Color c);
// Here c colours the wicks alone, and the bodies keep their palette colours.
void Candles(cairo_t *cr, double x, double y, double s, Color c);
// The eighteen drawing tools.
void Segment(cairo_t *cr, double x, double y, double s, Color c);
// Unlike Segment, which stops at its two anchors, the line goes on beyond them.
void TrendLine(cairo_t *cr, double x, double y, double s, Color c);
void Horizontal(cairo_t *cr, double x, double y, double s, Color c);
void Vertical(cairo_t *cr, double x, double y, double s, Color c);
// Has a single anchor at its start and an arrowhead at the open end.
void Ray(cairo_t *cr, double x, double y, double s, Color c);
void Up45(cairo_t *cr, double x, double y, double s, Color c);
void Down45(cairo_t *cr, double x, double y, double s, Color c);
void Parallel(cairo_t *cr, double x, double y, double s, Color c);
// Leaves the context with dashing switched off, so a caller that uses a dash pattern of its own
// must set it again afterwards.
void Channel(cairo_t *cr, double x, double y, double s, Color c);
void Triangle(cairo_t *cr, double x, double y, double s, Color c);
// Changes the transformation while building its path but puts it back before stroking, so the
// caller's coordinates are unaffected.
void Ellipse(cairo_t *cr, double x, double y, double s, Color c);
void Arc(cairo_t *cr, double x, double y, double s, Color c);
void Rectangle(cairo_t *cr, double x, double y, double s, Color c);
void CircleTool(cairo_t *cr, double x, double y, double s, Color c);
void GannFan(cairo_t *cr, double x, double y, double s, Color c);
void SpeedLines(cairo_t *cr, double x, double y, double s, Color c);
void SymmetricAngle(cairo_t *cr, double x, double y, double s, Color c);
void MultiArc(cairo_t *cr, double x, double y, double s, Color c);
// Marks.
void Tick(cairo_t *cr, double x, double y, double s, Color c);
// Its point grows with s, unlike the fixed-size anchor dots of the drawing tools.
void Exclamation(cairo_t *cr, double x, double y, double s, Color c);
void Question(cairo_t *cr, double x, double y, double s, Color c);
}  // namespace glyph

}  // namespace artwork
