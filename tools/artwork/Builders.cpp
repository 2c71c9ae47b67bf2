/*
 * Builds descriptions of skin pictures whose painting is put off until later. Each builder has
 * Make record the cell count, cell size and optional margin, then stores a function in `draw` that
 * paints one cell from its number and size; a few reach this through another builder. What the
 * painting needs is captured by value, because it runs after the builder has returned. Cell
 * numbers index small colour tables or select a case, so the order of the table entries is the
 * order of the states, and a new state needs an entry in every table it reaches.
 */
#include "Builders.h"

#include <algorithm>
#include <cmath>

namespace artwork {
namespace {

using namespace palette;

// A negative margin leaves hasMargin unset, while 0 still sets it with four zero sides. A builder
// that passes no margin therefore describes a picture without one.
Picture Make(const std::string &image, const std::string &kind, int states, int w, int h, int margin = -1) {
  Picture p;
  p.image = image;
  p.kind = kind;
  p.states = states;
  p.width = w;
  p.height = h;
  if (margin >= 0) {
    p.hasMargin = true;
    p.margin = Margin{margin, margin, margin, margin};
  }
  return p;
}

// A soft top-to-bottom shading of a fill, so grounds do not look flat.
void ShadedBox(cairo_t *cr, double w, double h, Color fill, Color border) {
  // A fully transparent fill skips the gradient, and only the border below is drawn.
  if (fill.a > 0) {
    cairo_pattern_t *grad = cairo_pattern_create_linear(0, 0, 0, h);
    const Color top = Shade(fill, 0.06), bottom = Shade(fill, -0.08);
    cairo_pattern_add_color_stop_rgba(grad, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(grad, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    RoundedPath(cr, 0, 0, w, h, kRadius);
    cairo_set_source(cr, grad);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this drops only ours; without it each
    // box would leak one.
    cairo_pattern_destroy(grad);
  }
  // The border comes last, with no fill of its own, so the shading does not cover it.
  Box(cr, 0, 0, w, h, kRadius, palette::kNone, border);
}

void CenteredGlyph(cairo_t *cr, Glyph glyph, double w, double h, Color c) {
  // The glyph is at most 16 and leaves 4 of the shorter side free; flooring puts it on whole
  // pixels. A 25 by 18 cell gives s = 14 at (5, 2). Both sides must exceed 4, or the size is not
  // positive.
  const double s = std::min(16.0, std::min(w, h) - 4);
  glyph(cr, std::floor((w - s) / 2), std::floor((h - s) / 2), s, c);
}

}  // namespace

Picture FlatButton(const std::string &image, const std::string &kind, int w, int h, Glyph glyph, Color hover) {
  // Only the plain ground gets a margin; a picture with a glyph has none.
  Picture p = Make(image, kind, 4, w, h, glyph == nullptr ? 4 : -1);
  p.draw = [glyph, hover](cairo_t *cr, int state, double cw, double ch) {
    StateLook look = FlatLook(state);
    // Hover replaces the fill alone; border and glyph colour stay as FlatLook gives them.
    if (state == 1) look.fill = hover;
    Box(cr, 0, 0, cw, ch, kRadius, look.fill, look.border);
    if (glyph != nullptr) CenteredGlyph(cr, glyph, cw, ch, look.glyph);
  };
  return p;
}

Picture FilledButton(const std::string &image, const std::string &kind, int w, int h, Color base) {
  Picture p = Make(image, kind, 4, w, h, 4);
  p.draw = [base](cairo_t *cr, int state, double cw, double ch) {
    const StateLook look = FilledLook(state, base);
    ShadedBox(cr, cw, ch, look.fill, look.border);
  };
  return p;
}

Picture Tab(const std::string &image, const std::string &kind, int w, int h, Edge edge) {
  Picture p = Make(image, kind, 4, w, h, 4);
  p.draw = [edge](cairo_t *cr, int state, double cw, double ch) {
    using namespace palette;
    const Color fills[4] = {kPanel, Hex(0x262C37), Hex(0x0F3440), Hex(0x171A20)};
    const bool selected = state == 2;
    // The framed form returns early, so the divider and the bar below belong only to tabs with a
    // marked edge.
    if (edge == Edge::kNone) {
      const Color borders[4] = {kBorder, Hex(0x56607A), kCyan, Hex(0x2A2E36)};
      Box(cr, 0, 0, cw, ch, kRadius, fills[state], borders[state]);
      return;
    }
    cairo_rectangle(cr, 0, 0, cw, ch);
    SetColor(cr, fills[state]);
    cairo_fill(cr);
    // A divider on the right keeps neighbouring tabs apart.
    Line(cr, cw - 0.5, 4, cw - 0.5, ch - 4, kBorder, 1);
    // The selected tab gets the strong bar and the hovered one a dim bar. The others take kNone,
    // and a colour with zero alpha ends the drawing here.
    const Color bar = selected ? kCyan : state == 1 ? Hex(0x3E4757) : kNone;
    if (bar.a == 0) return;
    SetColor(cr, bar);
    switch (edge) {
      case Edge::kTop: cairo_rectangle(cr, 0, 0, cw, 2); break;
      case Edge::kBottom: cairo_rectangle(cr, 0, ch - 2, cw, 2); break;
      // Only kLeft arrives here, since kNone has already returned. A new edge would also be drawn
      // on the left until it gets its own case.
      default: cairo_rectangle(cr, 0, 0, 2, ch); break;
    }
    cairo_fill(cr);
  };
  return p;
}

Picture StripTab(const std::string &image, const std::string &kind, int w, int h) {
  Picture p = Make(image, kind, 4, w, h, 4);
  p.draw = [](cairo_t *cr, int state, double cw, double ch) {
    const Color fills[4] = {kStripGround, Shade(kStripGround, 0.4), Hex(0xFFFFFF), Shade(kStripGround, -0.05)};
    cairo_rectangle(cr, 0, 0, cw, ch);
    SetColor(cr, fills[state]);
    cairo_fill(cr);
    // A divider on the right keeps neighbouring tabs apart.
    Line(cr, cw - 0.5, 4, cw - 0.5, ch - 4, Hex(0xA8A8A8), 1);
    if (state != 2) return;
    SetColor(cr, kStripAccent);
    cairo_rectangle(cr, 0, ch - 2, cw, 2);
    cairo_fill(cr);
  };
  return p;
}

// The glyph must not be null: unlike FlatButton, the drawing calls it without a check.
Picture StripButton(const std::string &image, const std::string &kind, int w, int h, Glyph glyph) {
  Picture p = Make(image, kind, 4, w, h);
  p.draw = [glyph](cairo_t *cr, int state, double cw, double ch) {
    const Color fills[4] = {kNone, Shade(kStripGround, 0.4), Hex(0xFFFFFF), kNone};
    const Color glyphs[4] = {Hex(0x3A3F48), kStripAccent, kStripAccent, Hex(0xA0A0A0)};
    Box(cr, 0, 0, cw, ch, kRadius, fills[state], kNone);
    CenteredGlyph(cr, glyph, cw, ch, glyphs[state]);
  };
  return p;
}

// Reuses the four states of FlatButton with its default hover ground; the third, pushed there,
// stands for selected here.
Picture ToolRadio(const std::string &image, int size, Glyph glyph) {
  return FlatButton(image, "imglist", size, size, glyph);
}

Picture SideRadio(const std::string &image, Color side) {
  Picture p = Make(image, "imglist", 4, 32, 24, 4);
  p.draw = [side](cairo_t *cr, int state, double cw, double ch) {
    // The ground moves towards the side's full colour from normal (-0.65) through hover (-0.45) to
    // selected (unshaded). The disabled state drops the side colour, so buy and sell look alike
    // there.
    switch (state) {
      case 1: ShadedBox(cr, cw, ch, Shade(side, -0.45), side); break;
      case 2: ShadedBox(cr, cw, ch, side, Shade(side, 0.35)); break;
      case 3: ShadedBox(cr, cw, ch, Hex(0x1E2128), Hex(0x2C313B)); break;
      default: ShadedBox(cr, cw, ch, Shade(side, -0.65), Shade(side, -0.25)); break;
    }
  };
  return p;
}

Picture CheckMark(const std::string &image, bool round, Color accent) {
  Picture p = Make(image, "imglist", 8, 16, 16);
  // The cell size is ignored: the coordinates below are written for 16 by 16, so changing the size
  // given to Make means changing them too.
  p.draw = [round, accent](cairo_t *cr, int cell, double, double) {
    using namespace palette;
    // Cells 0 to 3 are unchecked and 4 to 7 checked, in the same state order. Cell 6 gives state
    // 2, checked: a pushed, chosen box.
    const int state = cell % 4;
    const bool checked = cell >= 4;
    const Color borders[4] = {Hex(0x5A6272), kCyan, Shade(kCyan, -0.3), Hex(0x2C313B)};
    Color fill = state == 2 ? Hex(0x0F3440) : state == 3 ? Hex(0x1A1D23) : kGround;
    Color border = borders[state];
    // The mark of a chosen box in the accent; greyed, yet still there, when
    // the box is disabled.
    const Color marks[4] = {accent, Shade(accent, 0.2), Shade(accent, -0.3), Hex(0x6A707C)};
    if (round) {
      // A ring over whatever ground it stands on, empty unless chosen; the
      // chosen one holds a dot. A filled disc would read as the chosen one.
      const Color ring = checked ? marks[state] : state == 3 ? kMuted : border;
      Circle(cr, 8, 8, 6.5, kNone, ring, 1.0);
      if (checked) Circle(cr, 8, 8, 3.5, marks[state], kNone);
      return;
    }
    // A checked box is filled with its mark colour and the tick is cut in the ground colour. Its
    // border merges with the fill except on hover, where it turns bright.
    if (checked) {
      fill = state == 3 ? Hex(0x3A3F48) : marks[state];
      border = state == 1 ? kBright : fill;
    }
    Box(cr, 1, 1, 14, 14, kRadius, fill, border);
    if (checked) glyph::Tick(cr, 0, 0, 16, state == 3 ? kMuted : kGround);
  };
  return p;
}

Picture FocusFrame(const std::string &image, bool round) {
  Picture p = Make(image, "imglist", 1, 16, 16, 5);
  p.draw = [round](cairo_t *cr, int, double cw, double ch) {
    const double dash[] = {1.0, 1.0};
    cairo_set_dash(cr, dash, 2, 0);
    if (round) {
      // The half pixel taken off the radius keeps the one-wide stroke inside the cell: 16 wide
      // gives 7.5, so the outer edge reaches 8.
      cairo_arc(cr, cw / 2, ch / 2, cw / 2 - 0.5, 0, 2 * M_PI);
      StrokeGlyph(cr, palette::kCyan, 1.0);
    } else {
      RoundedPath(cr, 0.5, 0.5, cw - 1, ch - 1, kRadius);
      StrokeGlyph(cr, palette::kCyan, 1.0);
    }
    // The dash setting stays in the cairo context, so without this reset later strokes on it would
    // be dotted too.
    cairo_set_dash(cr, nullptr, 0, 0);
  };
  return p;
}

Picture Panel(const std::string &image, const std::string &kind, int w, int h, int m,
              std::function<void(cairo_t *, double, double)> paint) {
  Picture p = Make(image, kind, 1, w, h, m);
  // The cell number is dropped, as a one-state ground has nothing to choose between.
  p.draw = [paint](cairo_t *cr, int, double cw, double ch) { paint(cr, cw, ch); };
  return p;
}

Picture Icons(const std::string &image, const std::string &kind, int count, int w, int h,
              std::function<void(cairo_t *, int, double, double)> paint) {
  Picture p = Make(image, kind, count, w, h);
  p.draw = std::move(paint);
  return p;
}

Picture ScrollBar(const std::string &image, Color rail, Color thumb) {
  Picture p = Make(image, "scrollbar", 4, 16, 16, 3);
  p.draw = [rail, thumb](cairo_t *cr, int cell, double cw, double ch) {
    using namespace palette;
    // Cells run through the five parts of one state before the next state, 0 to 19 in all. Cell 7
    // gives state 1, part 2: the hovered thumb.
    const int state = cell / 5, part = cell % 5;
    const Color rails[4] = {rail, Shade(rail, 0.08), Shade(rail, -0.2), Shade(rail, -0.35)};
    cairo_rectangle(cr, 0, 0, cw, ch);
    SetColor(cr, rails[state]);
    cairo_fill(cr);
    const Color marks[4] = {Shade(thumb, 0.35), kCyan, Shade(kCyan, -0.25), Shade(rail, 0.12)};
    switch (part) {
      case 0: glyph::ChevronUp(cr, 2, 2, 12, marks[state]); break;
      case 1: glyph::ChevronDown(cr, 2, 2, 12, marks[state]); break;
      case 2: {
        const Color thumbs[4] = {thumb, Shade(thumb, 0.2), Shade(kCyan, -0.45), Shade(rail, 0.1)};
        // The thumb is inset by 3 at the sides and 1 at the ends, so the rail shows around it: 10
        // by 14 in a 16 by 16 cell.
        Box(cr, 3, 1, cw - 6, ch - 2, kRadius, thumbs[state], palette::kNone);
        break;
      }
      default: break;  // the rail and the corner are the ground itself
    }
  };
  return p;
}

Picture SwitchBack(const std::string &image, int w, int h) {
  Picture p = Make(image, "imglist", 2, w, h);
  p.draw = [](cairo_t *cr, int cell, double cw, double ch) {
    const Color fill = cell == 1 ? Shade(palette::kCyan, -0.2) : palette::kBorder;
    // A corner radius of half the height makes the ends full half circles; a height of 20 gives
    // 10.
    Box(cr, 0, 0, cw, ch, ch / 2, fill, Shade(fill, 0.2));
  };
  return p;
}

Picture SwitchKnob(const std::string &image, int size) {
  Picture p = Make(image, "imglist", 2, size, size);
  p.draw = [](cairo_t *cr, int cell, double cw, double ch) {
    const Color fill = cell == 1 ? palette::kCyan : palette::kText;
    // The radius leaves room for the outline: a 20 wide cell gives 8.5, and the one-wide ring ends
    // at 9, a pixel short of the edge.
    Circle(cr, cw / 2, ch / 2, cw / 2 - 1.5, fill, Shade(palette::kGround, 0.1), 1.0);
  };
  return p;
}

Picture HeaderItem(const std::string &image, const std::string &kind, Color base) {
  Picture p = Make(image, kind, 3, 20, 24, 3);
  p.draw = [base](cairo_t *cr, int state, double cw, double ch) {
    // There is no disabled entry, so the state must stay within 0 to 2.
    const Color fills[3] = {base, Shade(base, 0.1), Shade(base, -0.25)};
    cairo_rectangle(cr, 0, 0, cw, ch);
    SetColor(cr, fills[state]);
    cairo_fill(cr);
    // Half-pixel positions make a one-wide line cover exactly one pixel row or column: at height
    // 24 it runs at 23.5 and fills 23 to 24. On a whole number it would blur over two.
    Line(cr, 0, ch - 0.5, cw, ch - 0.5, Shade(base, 0.22), 1);
    Line(cr, cw - 0.5, 4, cw - 0.5, ch - 4, Shade(base, 0.22), 1);
  };
  return p;
}

Picture MenuItemGround(const std::string &image, const std::string &kind) {
  // The palette's panel; the item under the pointer, the one a click
  // chooses, takes the chosen ground, as the highlighted item of a menu
  // does, and sinks a little while pressed.
  Picture p = Make(image, kind, 3, 20, 24, 2);
  p.draw = [](cairo_t *cr, int state, double cw, double ch) {
    const Color fills[3] = {kPanel, kSelected, Shade(kSelected, -0.2)};
    cairo_rectangle(cr, 0, 0, cw, ch);
    SetColor(cr, fills[state]);
    cairo_fill(cr);
    // Hover and pushed share the bar at the left, so only the ground tells them apart.
    if (state > 0) {
      cairo_rectangle(cr, 0, 0, 2, ch);
      SetColor(cr, kCyan);
      cairo_fill(cr);
    }
  };
  return p;
}

Picture EditFrame(const std::string &image, const std::string &kind, Color border) {
  Picture p = Make(image, kind, 4, 12, 12, 3);
  p.draw = [border](cairo_t *cr, int state, double cw, double ch) {
    using namespace palette;
    // Focus replaces the given border with cyan, and disabled replaces it with a fixed grey, so
    // `border` affects only the first two states.
    const Color borders[4] = {border, Shade(border, 0.3), kCyan, Hex(0x2A2E36)};
    Box(cr, 0, 0, cw, ch, kRadius, state == 3 ? Hex(0x16191E) : kGround, borders[state]);
  };
  return p;
}

Picture Spin(const std::string &image, int w, int h) {
  Picture p = Make(image, "imglist", 6, w, h);
  p.draw = [](cairo_t *cr, int cell, double cw, double ch) {
    // Both halves share one state order: cell 4 gives state 1 in the down half, a hovered down
    // arrow. FilledLook is never asked for its fourth state here.
    const int state = cell % 3;
    const StateLook look = FilledLook(state, palette::kRaised);
    Box(cr, 0, 0, cw, ch, 2, look.fill, look.border);
    // The glyph's square may be taller than the cell: 16 by 10 gives s = 14 at (1, -2), so it
    // reaches 2 past the top and the bottom.
    const double s = std::min(cw, ch * 1.4);
    if (cell < 3) glyph::ChevronUp(cr, (cw - s) / 2, (ch - s) / 2, s, look.glyph);
    else glyph::ChevronDown(cr, (cw - s) / 2, (ch - s) / 2, s, look.glyph);
  };
  return p;
}

}  // namespace artwork
