/*
 * Turns state numbers and base colours into looks, and draws frames, lines and circles on a cairo
 * context with them. LoadPalette fills the shared palette variables from XML text and has to run
 * before the look functions, which read them. A look's fill and border go on to Box or Circle,
 * where an alpha of 0 leaves that part out. The shape functions build a path and then fill or
 * stroke it, which uses the path up.
 */
#include "Paint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <regex>
#include <string>

namespace artwork {

Color Shade(Color c, double amount) {
  // Each channel covers the share k of its way to 1 or 0: 0.4 becomes 0.7 at amount 0.5 and 0.2 at
  // -0.5. Alpha stays, and larger amounts end at white or black.
  const double target = amount > 0 ? 1.0 : 0.0;
  const double k = std::min(1.0, std::fabs(amount));
  return Color{c.r + (target - c.r) * k, c.g + (target - c.g) * k, c.b + (target - c.b) * k, c.a};
}

Color WithAlpha(Color c, double a) { return Color{c.r, c.g, c.b, a}; }

bool LoadPalette(const char *colorXml) {
  std::ifstream in(colorXml);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (text.empty()) {
    std::cerr << "cannot read the palette " << colorXml << "\n";
    return false;
  }
  struct Named {
    const char *name;
    Color *colour;
  };
  using namespace palette;
  const Named kNamed[] = {{"ground", &kGround}, {"panel", &kPanel},       {"raised", &kRaised},
                          {"border", &kBorder}, {"text", &kText},         {"text_bright", &kBright},
                          {"accent", &kCyan},   {"rise", &kRise},         {"fall", &kFall},
                          {"hover", &kHover},   {"selected", &kSelected}};
  for (const Named &n : kNamed) {
    std::smatch m;
    // The white space demanded after the name keeps "text" from matching a "text_bright" element.
    const std::regex element(std::string("<") + n.name + R"re(\s+value="#([0-9A-Fa-f]{6})")re");
    if (!std::regex_search(text, m, element)) {
      std::cerr << "the palette " << colorXml << " has no colour \"" << n.name << "\"\n";
      return false;
    }
    *n.colour = Hex(static_cast<uint32_t>(std::stoul(m[1].str(), nullptr, 16)));
  }
  return true;
}

// The disabled look ignores `base`, and a state outside 1 to 3 gets the normal look.
StateLook FilledLook(int state, Color base) {
  using namespace palette;
  switch (state) {
    case 1: return {Shade(base, 0.18), kCyan, kBright};
    case 2: return {Shade(base, -0.30), Shade(kCyan, -0.25), kBright};
    case 3: return {Hex(0x1E2128), Hex(0x2C313B), kMuted};
    default: return {base, Shade(base, 0.22), kText};
  }
}

StateLook FlatLook(int state) {
  using namespace palette;
  switch (state) {
    case 1: return {Hex(0x2E3542), Hex(0x3E4757), kBright};
    case 2: return {Hex(0x0F3440), kCyan, kCyan};
    case 3: return {Hex(0x181B21), kNone, kMuted};
    default: return {kNone, kNone, kText};
  }
}

void SetColor(cairo_t *cr, Color c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void RoundedPath(cairo_t *cr, double x, double y, double w, double h, double r) {
  r = std::min({r, w / 2, h / 2});
  // Without a new sub-path, the first arc would be joined by a line to whatever point was current
  // before.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void Box(cairo_t *cr, double x, double y, double w, double h, double r, Color fill, Color border) {
  if (fill.a > 0) {
    RoundedPath(cr, x, y, w, h, r);
    SetColor(cr, fill);
    cairo_fill(cr);
  }
  if (border.a > 0) {
    // A 1-wide stroke fills whole pixels when centred between their edges: for x 0 and w 20 the
    // path runs from 0.5 to 19.5, the ink from 0 to 20.
    RoundedPath(cr, x + 0.5, y + 0.5, w - 1, h - 1, std::max(0.0, r - 0.5));
    SetColor(cr, border);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
}

void StrokeGlyph(cairo_t *cr, Color c, double width) {
  SetColor(cr, c);
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

void Line(cairo_t *cr, double x1, double y1, double x2, double y2, Color c, double width) {
  cairo_move_to(cr, x1, y1);
  cairo_line_to(cr, x2, y2);
  StrokeGlyph(cr, c, width);
}

void Circle(cairo_t *cr, double cx, double cy, double radius, Color fill, Color border, double width) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
  if (fill.a > 0) {
    SetColor(cr, fill);
    if (border.a > 0) cairo_fill_preserve(cr);
    else cairo_fill(cr);
  }
  if (border.a > 0) StrokeGlyph(cr, border, width);
  // With both colours transparent nothing has used the path, and it would turn up in the next
  // shape's stroke.
  cairo_new_path(cr);
}

}  // namespace artwork
