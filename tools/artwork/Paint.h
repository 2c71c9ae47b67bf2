// Drawing primitives and the palette shared by every picture of the artwork.
//
// One look for the whole program: dark grounds, red for rising and buying,
// green for falling and selling, cyan for focus and selection, yellow for
// highlights. Every frame has the corner radius kRadius and every glyph the
// stroke width kStroke, so buttons, tool icons and marks read as one set.
#pragma once

#include <cairo.h>

#include <cstdint>

namespace artwork {

struct Color {
  double r, g, b, a;
};

constexpr Color Hex(uint32_t rgb, double a = 1.0) {
  return Color{((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, a};
}

// `c` moved towards white (amount > 0) or black (amount < 0), |amount| <= 1.
Color Shade(Color c, double amount);
Color WithAlpha(Color c, double a);

namespace palette {
// The program's palette, read from its one definition, Norvik's named
// colours (values/color.xml), by LoadPalette before anything is drawn.
inline Color kGround;    // "ground"
inline Color kPanel;     // "panel"
inline Color kRaised;    // "raised"
inline Color kBorder;    // "border"
inline Color kText;      // "text"
inline Color kBright;    // "text_bright"
inline Color kCyan;      // "accent"
inline Color kRise;      // "rise": rising, buy
inline Color kFall;      // "fall": falling, sell
inline Color kHover;     // "hover": an item under the pointer
inline Color kSelected;  // "selected": the chosen item
constexpr Color kMuted = Hex(0x4C525E);
constexpr Color kYellow = Hex(0xF2C230);
constexpr Color kBlue = Hex(0x2F6FD6);
constexpr Color kCloseHover = Hex(0xC42B30);  // a close button under the pointer
constexpr Color kNone = Hex(0x000000, 0.0);
// The kit's own pop-up menus (the edit menu) are light: their items' text
// is the kit's default dark text. The program's menus take the palette.
constexpr Color kMenuGround = Hex(0xF4F5F7);
constexpr Color kMenuLine = Hex(0xB1B1B1);
constexpr Color kMenuAccent = Hex(0x0A8FA6);
// The exchange strip under the quote board is light (its layout's ground
// "#D6D6D6"): its tabs and scroll buttons carry the kit's default dark text.
constexpr Color kStripGround = Hex(0xD6D6D6);
constexpr Color kStripAccent = Hex(0x1D4AD5);  // the tabs' hover and pushed text
}  // namespace palette

// Reads the palette's colours from `colorXml` (a "values:color" table of
// elements with a "#RRGGBB" value). False, with the reason on stderr, when
// the file cannot be read or lacks one of them.
bool LoadPalette(const char *colorXml);

constexpr double kRadius = 3.0;  // corner radius of every frame
constexpr double kStroke = 1.5;  // stroke width of every glyph

// The look of one state (0 normal, 1 hover, 2 pushed or selected, 3
// disabled) of something pressable.
struct StateLook {
  Color fill, border, glyph;
};

// A filled button of ground colour `base`.
StateLook FilledLook(int state, Color base);
// A flat tool button: no ground until hovered.
StateLook FlatLook(int state);

void RoundedPath(cairo_t *cr, double x, double y, double w, double h, double r);
// Fills a rounded rectangle and strokes its 1-pixel border inside the
// rectangle (either colour may be transparent).
void Box(cairo_t *cr, double x, double y, double w, double h, double r, Color fill, Color border);
void Line(cairo_t *cr, double x1, double y1, double x2, double y2, Color c, double width = kStroke);
void Circle(cairo_t *cr, double cx, double cy, double radius, Color fill, Color border, double width = kStroke);
void SetColor(cairo_t *cr, Color c);
// Strokes the current path with the glyph stroke and round ends.
void StrokeGlyph(cairo_t *cr, Color c, double width = kStroke);

}  // namespace artwork
