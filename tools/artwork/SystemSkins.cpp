// The kit's system skin table (SYS_XML_SKIN): the skins the kit's own
// controls fall back to, over the 32 system pictures "PNG:SYS_...".
#include "Builders.h"

#include <cmath>

namespace artwork {
namespace {

using namespace palette;

const auto S = PictureSkin;
// These rows give the whole XML element as text, so the colours in it are written out and do not
// follow a change of the palette.
const auto D = DrawnSkin;

// A progress ground or bar, horizontal or vertical.
Picture Progress(const std::string &image, bool bar, bool vertical) {
  return Panel(image, "imgframe", 12, 12, 4, [bar, vertical](cairo_t *cr, double w, double h) {
    if (!bar) {
      Box(cr, 0, 0, w, h, kRadius, kGround, kBorder);
      return;
    }
    // The gradient runs across the bar's thickness, not along its length: left to right for a
    // vertical bar, top to bottom for a horizontal one. The lighter colour is at the left or top.
    cairo_pattern_t *grad = vertical ? cairo_pattern_create_linear(0, 0, w, 0) : cairo_pattern_create_linear(0, 0, 0, h);
    const Color a = Shade(kCyan, 0.15), b = Shade(kCyan, -0.25);
    cairo_pattern_add_color_stop_rgba(grad, 0, a.r, a.g, a.b, 1);
    cairo_pattern_add_color_stop_rgba(grad, 1, b.r, b.g, b.b, 1);
    RoundedPath(cr, 0, 0, w, h, kRadius);
    cairo_set_source(cr, grad);
    cairo_fill(cr);
    // The context holds its own reference to the pattern since cairo_set_source, so this gives up
    // only the one from its creation. Without it every drawing would leak a pattern.
    cairo_pattern_destroy(grad);
  });
}

// A splitter bar with three grip dots across its middle.
Picture Splitter(const std::string &image, bool vertical) {
  const int w = vertical ? 6 : 16, h = vertical ? 16 : 6;
  return Panel(image, "imgframe", w, h, 2, [vertical](cairo_t *cr, double cw, double ch) {
    cairo_rectangle(cr, 0, 0, cw, ch);
    SetColor(cr, Hex(0x2A303B));
    cairo_fill(cr);
    // The dots lie 3 pixels apart around the centre, along the bar. In a horizontal cell of 16 x 6
    // they are at x 5, 8 and 11 with y 3; in a vertical one of 6 x 16 at y 5, 8 and 11 with x 3.
    for (int i = -1; i <= 1; ++i)
      Circle(cr, cw / 2 + (vertical ? 0 : i * 3), ch / 2 + (vertical ? i * 3 : 0), 0.9, kMuted, kNone);
  });
}

// Message box icons: information, question, warning, error.
void MessageIcon(cairo_t *cr, int i, double w, double h) {
  // Indexed by `i` without a check, so `i` must be 0 to 3. The array is built anew on each call
  // because cyan and the rise colour are known only once the palette is loaded.
  const Color grounds[4] = {kCyan, kBlue, kYellow, kRise};
  // Leaves 2 pixels free around the disc: a 32 x 32 cell gives a radius of 14.
  const double r = std::min(w, h) / 2 - 2;
  if (i == 2) {
    cairo_move_to(cr, w / 2, 3);
    cairo_line_to(cr, w - 2.5, h - 4.5);
    cairo_line_to(cr, 2.5, h - 4.5);
    cairo_close_path(cr);
    SetColor(cr, grounds[i]);
    // The path is kept so that the same triangle can be stroked in its own colour. The stroke's
    // round joins soften the three corners and widen the shape by half the stroke width.
    cairo_fill_preserve(cr);
    StrokeGlyph(cr, grounds[i]);
  } else {
    Circle(cr, w / 2, h / 2, r, grounds[i], kNone);
  }
  const double s = std::min(w, h) / 2;
  // The glyph gets a square of half the cell's side, centred: in a 32 x 32 cell s is 16 and the
  // square starts at 8, 8.
  const double gx = (w - s) / 2, gy = (h - s) / 2;
  switch (i) {
    // Drawn half as large again and moved back by a quarter of s to stay centred: with s 16 the
    // square is 24 wide and runs from 4 to 28.
    case 0: glyph::Info(cr, gx - s / 4, gy - s / 4, s * 1.5, kGround); break;
    case 1: glyph::Question(cr, gx, gy, s, kGround); break;
    // Set 2 pixels lower than the others, towards the wide part of the triangle.
    case 2: glyph::Exclamation(cr, gx, gy + 2, s, kGround); break;
    default: glyph::Close(cr, gx, gy, s, kGround); break;
  }
}

}  // namespace

// Builds the table afresh on each call. Many rows hand palette colours to their builders right
// here, so LoadPalette has to come before this call and not just before the first drawing.
std::vector<Skin> SystemSkins() {
  Picture tabPage = Tab("SYS_TAB_PAGE", "imgframe", 40, 24, Edge::kTop);
  // Set after Tab has returned, so it replaces the number of states Tab chose; Columns() then
  // gives 3 for this picture.
  tabPage.states = 3;  // normal, hover, selected
  Picture treeToggle = Icons("SYS_TREE_TOGGLE", "imglist", 4, 12, 12, [](cairo_t *cr, int i, double w, double h) {
    // Collapsed, collapsed under the pointer, expanded, expanded under it.
    const Color c = i % 2 == 0 ? kText : kCyan;
    // The index carries two facts: its half gives the direction, its parity the colour. Cell 3 is
    // odd and not below 2, so it is a cyan chevron pointing down.
    if (i < 2) glyph::ChevronRight(cr, 0, 0, std::min(w, h), c);
    else glyph::ChevronDown(cr, 0, 0, std::min(w, h), c);
  });
  Picture sliderThumb = Icons("SYS_SLIDER_THUMB", "imglist", 4, 12, 18, [](cairo_t *cr, int state, double w, double h) {
    // The cell number serves directly as the state, so the four cells follow FilledLook's order:
    // normal, hover, pushed, disabled. The look's glyph colour has no use here, as the thumb is a
    // bare frame.
    const StateLook look = FilledLook(state, Hex(0x59606E));
    Box(cr, 0, 0, w, h, kRadius, look.fill, look.border);
  });
  return {
      S("_skin.sys.checkbox", CheckMark("SYS_CHECKBOX", false, kCyan)),
      S("_skin.sys.radio", CheckMark("SYS_RADIO", true, kCyan)),
      S("_skin.sys.focuscheckbox", FocusFrame("SYS_FOCUS_CHECKBOX", false)),
      S("_skin.sys.focusradio", FocusFrame("SYS_FOCUS_RADIO", true)),
      D("_skin.sys.btn.normal",
        R"(<button name="_skin.sys.btn.normal" colorBorder="#3A4150" colorUp="#2C323D" colorDown="#232832" )"
        R"(colorBorderHover="#00C8E6" colorUpHover="#363D4A" colorDownHover="#2C323D" )"
        R"(colorBorderPush="#0096AD" colorUpPush="#171B22" colorDownPush="#1C2029" )"
        R"(colorBorderDisable="#2C313B" colorUpDisable="#1E2128" colorDownDisable="#1E2128" cornerPercent="0.2"/>)"),
      S("_skin.sys.scrollbar", ScrollBar("SYS_SCROLLBAR", kPanel, Hex(0x3A4150))),
      S("_skin.sys.border", EditFrame("SYS_BORDER", "imgframe", kBorder)),
      S("_skin.sys.wnd.bkgnd", Panel("SYS_WND_BKGND", "imgframe", 16, 16, 4,
                                     [](cairo_t *cr, double w, double h) { Box(cr, 0, 0, w, h, 0, kPanel, kBorder); })),
      S("_skin.sys.split.vert", Splitter("SYS_SPLIT_VERT", true)),
      S("_skin.sys.split.horz", Splitter("SYS_SPLIT_HORZ", false)),
      S("_skin.sys.prog.bkgnd", Progress("SYS_PROG_BKGND", false, false)),
      S("_skin.sys.prog.bar", Progress("SYS_PROG_BAR", true, false)),
      S("_skin.sys.vert.prog.bkgnd", Progress("SYS_VERT_PROG_BKGND", false, true)),
      S("_skin.sys.vert.prog.bar", Progress("SYS_VERT_PROG_BAR", true, true)),
      S("_skin.sys.slider.thumb", sliderThumb),
      S("_skin.sys.btn.close", FlatButton("SYS_BTN_CLOSE", "imglist", 28, 22, glyph::Close, kCloseHover)),
      S("_skin.sys.btn.minimize", FlatButton("SYS_BTN_MINIMIZE", "imglist", 28, 22, glyph::Minimize)),
      S("_skin.sys.btn.restore", FlatButton("SYS_BTN_RESTORE", "imglist", 28, 22, glyph::Restore)),
      S("_skin.sys.btn.maximize", FlatButton("SYS_BTN_MAXIMIZE", "imglist", 28, 22, glyph::Maximize)),
      S("_skin.sys.btn.prev", FlatButton("SYS_BTN_PREV", "imglist", 16, 16, glyph::ChevronLeft)),
      S("_skin.sys.btn.next", FlatButton("SYS_BTN_NEXT", "imglist", 16, 16, glyph::ChevronRight)),
      S("_skin.sys.dropbtn", FlatButton("SYS_DROPBTN", "imglist", 18, 20, glyph::ChevronDown)),
      S("_skin.sys.btn.spin", Spin("SYS_BTN_SPIN", 16, 10)),
      S("_skin.sys.tree.toggle", treeToggle),
      S("_skin.sys.tree.checkbox", CheckMark("SYS_TREE_CHECKBOX", false, kCyan)),
      S("_skin.sys.tab.page", tabPage),
      S("_skin.sys.header", HeaderItem("SYS_HEADER", "imgframe", Hex(0x1E232C))),
      S("_skin.sys.menu.check", Icons("SYS_MENU_CHECK", "imglist", 2, 16, 16,
                                      [](cairo_t *cr, int i, double w, double h) {
                                        if (i == 0) glyph::Tick(cr, 0, 0, std::min(w, h), kMenuAccent);
                                        else Circle(cr, w / 2, h / 2, 3, kMenuAccent, kNone);
                                      })),
      S("_skin.sys.menu.sep", Panel("SYS_MENU_SEP", "imgframe", 8, 5, 2,
                                    [](cairo_t *cr, double w, double h) {
                                      // The ground covers the whole cell first, so the separator
                                      // continues the menu's own colour above and below its line.
                                      cairo_rectangle(cr, 0, 0, w, h);
                                      SetColor(cr, kMenuGround);
                                      cairo_fill(cr);
                                      // At y 2.5 a line of width 1 fills exactly the third of the
                                      // cell's five pixel rows, with two rows of ground on either
                                      // side.
                                      Line(cr, 0, 2.5, w, 2.5, Hex(0xD0D3D9), 1);
                                    })),
      S("_skin.sys.menu.border", Panel("SYS_MENU_BORDER", "imgframe", 8, 8, 2,
                                       [](cairo_t *cr, double w, double h) { Box(cr, 0, 0, w, h, 0, kMenuGround, kMenuLine); })),
      S("_skin.sys.menu.skin", MenuItemGround("SYS_MENU_SKIN", "imgframe")),
      S("_skin.sys.menu.arrow", Icons("SYS_MENU_ARROW", "imglist", 2, 12, 12,
                                      [](cairo_t *cr, int i, double w, double h) {
                                        // Cell 0 is the arrow at rest in the border colour, cell 1
                                        // the accented one.
                                        glyph::ChevronRight(cr, 0, 0, std::min(w, h), i == 0 ? kBorder : kMenuAccent);
                                      })),
      S("_skin.sys.icons", Icons("SYS_ICONS", "imglist", 4, 32, 32, MessageIcon)),
  };
}

}  // namespace artwork
