// The program's skin table ("values:skin"), in table order. Every picture is
// the source of exactly one skin; the picture has the skin's name except
// where the skin table has always named it otherwise (the second argument).
#include "Builders.h"

#include <cmath>

namespace artwork {
namespace {

using namespace palette;

// Takes the skin's name and then a picture that carries its own name. The two may differ, as in
// the row that pairs bottom_bk with png_bottom_bk, so renaming one does not rename the other.
const auto S = PictureSkin;
// Takes the skin's name and its XML text. The name attribute inside the text repeats the first
// argument in every row, so both must be changed together. A gradation whose colorFrom equals its
// colorTo, such as chart_bkcolor, is a flat colour.
const auto D = DrawnSkin;

// Fills the rectangle from the origin to (w, h), covering what lies there as far as the two
// colours are opaque. Rows that add an edge line therefore call this first.
void VerticalGradient(cairo_t *cr, double w, double h, Color top, Color bottom) {
  // Both ends have x = 0, so the colour changes with y alone, from top at 0 to bottom at h.
  cairo_pattern_t *grad = cairo_pattern_create_linear(0, 0, 0, h);
  // The stops carry alpha as well, which shadow_login relies on: its two colours have an alpha of
  // 0.96 and let a little of the backdrop through.
  cairo_pattern_add_color_stop_rgba(grad, 0, top.r, top.g, top.b, top.a);
  cairo_pattern_add_color_stop_rgba(grad, 1, bottom.r, bottom.g, bottom.b, bottom.a);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_set_source(cr, grad);
  cairo_fill(cr);
  // The context holds its own reference to the pattern set as its source, so this releases only
  // the one made here. Without it every call would leak a pattern.
  cairo_pattern_destroy(grad);
}

// A window's drop shadow: transparent inside, darkening towards the window.
void Shadow(cairo_t *cr, double w, double h, double depth) {
  // Draws one ring per unit of depth, from the outer edge inwards. A fraction in depth is cut off,
  // and a depth below 1 draws nothing. The picture must be wider and higher than twice the depth:
  // at 32 with depth 12, the innermost ring is still 32 - 22 - 1 = 9 wide.
  for (int i = 0; i < static_cast<int>(depth); ++i) {
    // Rises from 1/depth at the outer edge to exactly 1 at the innermost ring, and the division is
    // in floating point because depth is a double.
    const double k = (i + 1) / depth;
    // The half-unit offset centres a line of width 1 on whole pixels, which keeps it from smearing
    // over two rows. The radius shrinks by one with every step inwards, like the inset, so the
    // corners stay concentric; the innermost ring ends at kRadius + 1 when depth is whole.
    RoundedPath(cr, i + 0.5, i + 0.5, w - 2 * i - 1, h - 2 * i - 1, depth - i + kRadius);
    // Squaring k makes the shadow fade out softly: with depth 12 the alpha is about 0.0015 at the
    // outer ring, 0.055 at the sixth and 0.22 at the last.
    SetColor(cr, Hex(0x000000, 0.22 * k * k));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
}

// A dialog or board ground: a panel with a lighter header strip.
void BoardGround(cairo_t *cr, double w, double h, Color accentLeft, Color accentRight) {
  // The panel goes down first, because the accent strip is painted over it.
  Box(cr, 0, 0, w, h, kRadius, kPanel, kBorder);
  // The gradient runs across the full width from left to right. Callers that pass the same colour
  // twice, such as buysell_traditional_bg, get a plain strip through the same code.
  cairo_pattern_t *grad = cairo_pattern_create_linear(0, 0, w, 0);
  cairo_pattern_add_color_stop_rgba(grad, 0, accentLeft.r, accentLeft.g, accentLeft.b, accentLeft.a);
  cairo_pattern_add_color_stop_rgba(grad, 1, accentRight.r, accentRight.g, accentRight.b, accentRight.a);
  // Inset by 1 on the left, top and right, so the strip lies beside the border line and not on it;
  // it is 2 high.
  cairo_rectangle(cr, 1, 1, w - 2, 2);
  cairo_set_source(cr, grad);
  cairo_fill(cr);
  // Drops the local reference once the fill is done, as in VerticalGradient.
  cairo_pattern_destroy(grad);
}

// Sizes everything from the shorter side and centres it, so the same function serves the 48-unit
// login picture and the 20-unit main icon.
void Logo(cairo_t *cr, double w, double h) {
  const double s = std::min(w, h);
  Box(cr, (w - s) / 2, (h - s) / 2, s, s, s / 5, Hex(0x0F1A24), kCyan);
  // The candles take the middle 70 percent, with 15 percent left free on every side. For a 48-unit
  // square that is an inset of 7.2 and a glyph side of 33.6.
  glyph::Candles(cr, (w - s) / 2 + s * 0.15, (h - s) / 2 + s * 0.15, s * 0.7, kText);
}

// Keeps the glyph at 16 units and centres it in the cell. In the 16 by 16 cells used below the
// offset is zero; a larger cell would add space around the glyph and not enlarge it.
void StatusIcon(cairo_t *cr, Glyph glyph, double w, double h, Color c) {
  glyph(cr, (w - 16) / 2, (h - 16) / 2, 16, c);
}

// Up (rising, red) or down (falling, green) marker, filled or hollow.
void Marker(cairo_t *cr, double w, double h, bool up, bool filled) {
  // A hollow marker is muted whichever way it points, so its direction shows only in its shape. In
  // profit_loss, frames 0 and 1 point up and frames 2 and 3 point down, and the even ones are
  // filled.
  const Color c = filled ? (up ? kRise : kFall) : kMuted;
  const double cx = w / 2, cy = h / 2;
  if (up) {
    // The triangle has a fixed size around the centre. In a 16 by 16 cell its tip is at y = 3, its
    // base at y = 12, and it spans x from 2.5 to 13.5.
    cairo_move_to(cr, cx, cy - 5);
    cairo_line_to(cr, cx + 5.5, cy + 4);
    cairo_line_to(cr, cx - 5.5, cy + 4);
  } else {
    // The same triangle mirrored across the horizontal centre line, so a change to one branch
    // needs the same change with the opposite sign here.
    cairo_move_to(cr, cx, cy + 5);
    cairo_line_to(cr, cx + 5.5, cy - 4);
    cairo_line_to(cr, cx - 5.5, cy - 4);
  }
  // Closes the outline for the hollow case, which would otherwise lack its third side; a fill
  // closes the shape by itself.
  cairo_close_path(cr);
  SetColor(cr, c);
  if (filled) cairo_fill(cr);
  else StrokeGlyph(cr, c);
}

}  // namespace

// Builds the whole table anew on each call and hands it over by value. The order of the rows is
// the order of the result, so a new row belongs at its place in the skin table. The drawing
// lambdas capture nothing: they work from their arguments and the palette, and cannot use locals
// such as kTrade.
std::vector<Skin> NorvikSkins() {
  // Shared by btn_unlock, btn_login and btn_jy, so that these buttons keep the same colour.
  const Color kTrade = Hex(0x0A7F94);
  std::vector<Skin> skins = {
      S("shadow", Panel("shadow", "imgframe", 32, 32, 12, [](cairo_t *cr, double w, double h) { Shadow(cr, w, h, 12); })),
      S("shadow_login", Panel("shadow_login", "imgframe", 24, 24, 4,
                              [](cairo_t *cr, double w, double h) {
                                VerticalGradient(cr, w, h, Hex(0x181C24, 0.96), Hex(0x12151B, 0.96));
                                // A line of width 1 centred on x = 0.5 fills exactly the first
                                // pixel column, giving this panel an edge on its left side only.
                                Line(cr, 0.5, 0, 0.5, h, kBorder, 1);
                              })),
      S("login_bg", Panel("login_bg", "imgframe", 96, 96, 8,
                          [](cairo_t *cr, double w, double h) {
                            VerticalGradient(cr, w, h, Hex(0x141A26), Hex(0x0C0F15));
                            // The cyan band covers the top 2 units of the gradient, so it has to
                            // be painted after it.
                            cairo_rectangle(cr, 0, 0, w, 2);
                            SetColor(cr, kCyan);
                            cairo_fill(cr);
                          })),
      S("tradelogin_bg", Panel("tradelogin_bg", "imgframe", 64, 64, 8,
                               [](cairo_t *cr, double w, double h) { BoardGround(cr, w, h, kCyan, kBlue); })),
      S("caption_bg", Panel("caption_bg", "imgframe", 16, 32, 2,
                            [](cairo_t *cr, double w, double h) {
                              VerticalGradient(cr, w, h, Hex(0x1F2531), Hex(0x171B23));
                              // Centred half a unit above the bottom, the line fills exactly the
                              // last row: at a height of 32 it covers 31 to 32.
                              Line(cr, 0, h - 0.5, w, h - 0.5, kBorder, 1);
                            })),
      S("bottom_bk", Panel("png_bottom_bk", "imgframe", 16, 24, 2,
                           [](cairo_t *cr, double w, double h) {
                             VerticalGradient(cr, w, h, Hex(0x191D25), Hex(0x15181F));
                             // The edge is at the top here, where caption_bg and caption_exchange
                             // have theirs at the bottom.
                             Line(cr, 0, 0.5, w, 0.5, kBorder, 1);
                           })),
      S("caption_exchange", Panel("caption_exchange", "imgframe", 16, 24, 2,
                                  [](cairo_t *cr, double w, double h) {
                                    VerticalGradient(cr, w, h, Hex(0x1A1E27), Hex(0x15181F));
                                    Line(cr, 0, h - 0.5, w, h - 0.5, kBorder, 1);
                                  })),
      S("chart_bg", Panel("chart_bg", "imgframe", 16, 16, 2,
                          [](cairo_t *cr, double w, double h) { Box(cr, 0, 0, w, h, 0, kGround, Hex(0x2A303B)); })),
      S("skin_tab_left", Tab("png_tab_left", "imgframe", 24, 28, Edge::kLeft)),
      S("skin_tab_bottom", StripTab("png_tab_bottom", "imgframe", 24, 21)),
      S("skin_tab_top", Tab("png_tab_top", "imgframe", 24, 24, Edge::kTop)),
      S("logo_login", Panel("logo_login", "imgframe", 48, 48, 0, Logo)),
      S("png_warning", Panel("png_warning", "imgframe", 32, 32, 0,
                             [](cairo_t *cr, double, double) {
                               // The coordinates are fixed for the 32 by 32 picture and the size
                               // arguments are left unnamed, so a new size in this row needs new
                               // numbers here as well.
                               cairo_move_to(cr, 16, 3);
                               cairo_line_to(cr, 29.5, 27.5);
                               cairo_line_to(cr, 2.5, 27.5);
                               cairo_close_path(cr);
                               SetColor(cr, kYellow);
                               // Keeps the path after filling, because the next call strokes the
                               // same triangle. A plain cairo_fill would clear it and leave
                               // nothing to outline.
                               cairo_fill_preserve(cr);
                               StrokeGlyph(cr, kYellow);
                               // A side of 16 makes one grid unit equal one user unit. The mark's
                               // centre line falls on 8 + 8 = 16, right under the triangle's tip,
                               // and its bar runs from y = 13 to 18.5.
                               glyph::Exclamation(cr, 8, 9, 16, kGround);
                             })),
      S("png_success", Panel("png_success", "imgframe", 32, 32, 0,
                             [](cairo_t *cr, double, double) {
                               // kFall is used here for its green and has nothing to do with
                               // prices; changing the palette's falling colour changes this
                               // picture too.
                               Circle(cr, 16, 16, 13, kFall, kNone);
                               // The tick's square runs from 6 to 26 on both axes, so it shares
                               // its centre with the disc.
                               glyph::Tick(cr, 6, 6, 20, kGround);
                             })),
      S("edit_border_down", EditFrame("edit_border_down", "imgframe", kBorder)),
      S("skin_lcex_header", HeaderItem("png_lcex_header", "imgframe", Hex(0x1E232C))),
      S("blue4", HeaderItem("blue4", "imgframe", Hex(0x24508F))),
      S("skin_quote_lcex_header", HeaderItem("png_quote_lcex_header", "imgframe", Hex(0x15181E))),
      S("split.horz", Panel("split_horz", "imgframe", 8, 8, 2,
                            [](cairo_t *cr, double w, double h) {
                              cairo_rectangle(cr, 0, 0, w, h);
                              SetColor(cr, Hex(0x2A303B));
                              cairo_fill(cr);
                            })),
      S("split.horz.null", Panel("split_horz_null", "imgframe", 8, 8, 2,
                                 [](cairo_t *cr, double w, double h) {
                                   // Uses the colour that also fills chart_bg, so this splitter
                                   // does not stand out against that ground, unlike split.horz.
                                   cairo_rectangle(cr, 0, 0, w, h);
                                   SetColor(cr, kGround);
                                   cairo_fill(cr);
                                 })),
      S("border_blue", EditFrame("border_blue", "imgframe", Hex(0x2B4F80))),
      S("buysell_bg", Panel("buysell_bg", "imgframe", 32, 32, 6,
                            [](cairo_t *cr, double w, double h) { BoardGround(cr, w, h, kBorder, kBorder); })),
      S("buysell_quick_bg", Panel("buysell_quick_bg", "imgframe", 32, 32, 6,
                                  [](cairo_t *cr, double w, double h) { BoardGround(cr, w, h, kRise, kFall); })),
      S("buysell_three_bg", Panel("buysell_three_bg", "imgframe", 32, 32, 6,
                                  [](cairo_t *cr, double w, double h) { BoardGround(cr, w, h, kRise, kYellow); })),
      S("buysell_traditional_bg", Panel("buysell_traditional_bg", "imgframe", 32, 32, 6,
                                        [](cairo_t *cr, double w, double h) { BoardGround(cr, w, h, kCyan, kCyan); })),
      S("btn_unlock", FilledButton("btn_unlock", "imgframe", 32, 28, kTrade)),
      S("btn_unlock_quit", FilledButton("btn_unlock_quit", "imgframe", 32, 28, kRaised)),
      S("btn_messagebox", FilledButton("btn_messagebox", "imgframe", 32, 26, kBlue)),
      S("btn_login_close", FlatButton("btn_login_close", "imglist", 24, 24, glyph::Close, kCloseHover)),
      S("check_login", CheckMark("check_login", false, kCyan)),
      S("check_focus_login", FocusFrame("check_focus_login", false)),
      S("check_normal", CheckMark("check_normal", false, kCyan)),
      S("check_normal_focus", FocusFrame("check_normal_focus", false)),
      S("radio_focus", FocusFrame("radio_focus", true)),
      S("btn_login", FilledButton("btn_login", "imgframe", 32, 32, kTrade)),
      S("btn_normal", FilledButton("btn_normal", "imgframe", 32, 26, kRaised)),
      S("btn_blue", FilledButton("btn_blue", "imgframe", 32, 26, kBlue)),
      S("btn_close", FlatButton("btn_close", "imglist", 28, 24, glyph::Close, kCloseHover)),
      S("btn_max", FlatButton("btn_max", "imglist", 28, 24, glyph::Maximize)),
      S("btn_restore", FlatButton("btn_restore", "imglist", 28, 24, glyph::Restore)),
      S("btn_min", FlatButton("btn_min", "imglist", 28, 24, glyph::Minimize)),
      S("btn_min_jy", FlatButton("btn_min_jy", "imglist", 20, 20, glyph::Minimize)),
      S("btn_max_jy", FlatButton("btn_max_jy", "imglist", 20, 20, glyph::Maximize)),
      S("btn_close_jy", FlatButton("btn_close_jy", "imglist", 20, 20, glyph::Power, kCloseHover)),
      S("btn_jy", FilledButton("btn_jy", "imgframe", 32, 24, kTrade)),
      S("skin_tab_left_splitter", Panel("png_tab_left_splitter", "imgframe", 8, 8, 2,
                                        [](cairo_t *cr, double w, double h) {
                                          cairo_rectangle(cr, 0, 0, w, h);
                                          SetColor(cr, kPanel);
                                          cairo_fill(cr);
                                          // At a height of 8 the line is centred on y = 3.5 and
                                          // fills the single row from 3 to 4. Placed at h / 2 it
                                          // would straddle two rows and look blurred.
                                          Line(cr, 0, h / 2 - 0.5, w, h / 2 - 0.5, kBorder, 1);
                                        })),
      S("skin.main_icon", Panel("png_logo", "imglist", 20, 20, -1, Logo)),
      S("btn_quit", FlatButton("btn_quit", "imglist", 24, 24, nullptr)),
      S("radio_jy", Tab("radio_jy", "imglist", 24, 26, Edge::kTop)),
      S("radio_drwt", Tab("radio_drwt", "imglist", 24, 26, Edge::kTop)),
      S("radio_drcj", Tab("radio_drcj", "imglist", 24, 26, Edge::kTop)),
      S("radio_chic", Tab("radio_chic", "imglist", 24, 26, Edge::kTop)),
      S("radio_tjd", Tab("radio_tjd", "imglist", 24, 26, Edge::kTop)),
      S("radio_chax", Tab("radio_chax", "imglist", 24, 26, Edge::kTop)),
      S("radio_jysz", Tab("radio_jysz", "imglist", 24, 26, Edge::kTop)),
      S("radio_bz", Tab("radio_bz", "imglist", 24, 26, Edge::kTop)),
      S("tab_line", Tab("tab_line", "imglist", 24, 24, Edge::kBottom)),
      S("rdo_custom_gj", Tab("rdo_custom_gj", "imglist", 24, 24, Edge::kNone)),
      S("rdo_custom_zx", Tab("rdo_custom_zx", "imglist", 24, 24, Edge::kNone)),
      S("btn_back", FlatButton("btn_back", "imglist", 24, 24, glyph::Back)),
      S("btn_home", FlatButton("btn_home", "imglist", 24, 24, glyph::Home)),
      S("btn_bkgroundinfo", FlatButton("btn_bkgroundinfo", "imglist", 24, 24, glyph::Info)),
      S("btn_refresh", FlatButton("btn_refresh", "imglist", 24, 24, glyph::Refresh)),
      S("btn_enlarge", FlatButton("btn_enlarge", "imglist", 24, 24, glyph::ZoomIn)),
      S("btn_narrow", FlatButton("btn_narrow", "imglist", 24, 24, glyph::ZoomOut)),
      S("btn_timesharing", FlatButton("btn_timesharing", "imglist", 24, 24, glyph::TimeShare)),
      S("btn_handicap", FlatButton("btn_handicap", "imglist", 20, 20, glyph::OrderBook)),
      S("radio_day", Tab("radio_day", "imglist", 24, 22, Edge::kNone)),
      S("radio_hour", Tab("radio_hour", "imglist", 24, 22, Edge::kNone)),
      S("radio", CheckMark("radio", true, kCyan)),
      S("radio_blue", CheckMark("radio_blue", true, kBlue)),
      S("btn_play", FlatButton("btn_play", "imglist", 20, 20, glyph::Play)),
      S("btn_long", FilledButton("btn_long", "imglist", 48, 26, kRaised)),
      S("btn_vertical_wide", FilledButton("btn_vertical_wide", "imglist", 26, 48, kRaised)),
      S("btn_dropup", FlatButton("btn_dropup", "imglist", 16, 16, glyph::ChevronUp)),
      S("btn_dropdown", FlatButton("btn_dropdown", "imglist", 16, 16, glyph::ChevronDown)),
      S("btn_drop", FlatButton("btn_drop", "imglist", 16, 16, glyph::TriangleDown)),
      S("btn_close_tip", FlatButton("btn_close_tip", "imglist", 20, 20, glyph::Close, kCloseHover)),
      S("btn_exchange_left", StripButton("btn_exchange_left", "imglist", 16, 21, glyph::ChevronLeft)),
      S("btn_exchange_right", StripButton("btn_exchange_right", "imglist", 16, 21, glyph::ChevronRight)),
      S("skin.switch_back", SwitchBack("png_switch_back", 36, 18)),
      S("skin.switch_force", SwitchKnob("png_switch_force", 16)),
      S("sys_dropbtn", FlatButton("sys_dropbtn", "imglist", 18, 20, glyph::ChevronDown)),
      S("sys_btn_spin", Spin("sys_btn_spin", 13, 7)),
      S("search_radio", Tab("search_radio", "imglist", 24, 24, Edge::kNone)),
      S("nets_notconnected", Icons("nets_notconnected", "imglist", 1, 16, 16,
                                   [](cairo_t *cr, int, double w, double h) {
                                     StatusIcon(cr, glyph::Signal, w, h, kMuted);
                                     // Painted after the bars so that it crosses them out. Its
                                     // ends are fixed for a 16 by 16 cell: in a larger one
                                     // StatusIcon would centre the bars, but this line would stay
                                     // where it is.
                                     Line(cr, 3, 3, 13, 13, kRise);
                                   })),
      S("net_normal", Icons("net_normal", "imglist", 1, 16, 16,
                            [](cairo_t *cr, int, double w, double h) { StatusIcon(cr, glyph::Signal, w, h, kCyan); })),
      S("net_error", Icons("net_error", "imglist", 1, 16, 16,
                           [](cairo_t *cr, int, double w, double h) { StatusIcon(cr, glyph::Signal, w, h, kRise); })),
      // Stop-profit set or not, stop-loss set or not.
      S("profit_loss", Icons("profit_loss", "imglist", 4, 16, 16,
                             [](cairo_t *cr, int i, double w, double h) { Marker(cr, w, h, i < 2, i % 2 == 0); })),
      S("tradelogin_bk", Panel("tradelogin_bk", "imgframe", 64, 96, 8,
                               [](cairo_t *cr, double w, double h) {
                                 VerticalGradient(cr, w, h, Hex(0x16243A), Hex(0x12151B));
                                 // A line of width 2 centred 1 above the bottom covers exactly the
                                 // last two rows, 94 to 96 at this height.
                                 Line(cr, 0, h - 1, w, h - 1, kCyan, 2);
                               })),
      // Link state: down, connecting, up.
      S("network", Icons("network", "imglist", 3, 16, 16,
                         [](cairo_t *cr, int i, double w, double h) {
                           // Indexed directly by the frame number, so the array must have as many
                           // colours as the row has frames; a fourth frame without a fourth colour
                           // would read past the end.
                           const Color c[3] = {kMuted, kYellow, kCyan};
                           StatusIcon(cr, glyph::Signal, w, h, c[i]);
                         })),
      S("offon", SwitchBack("offon", 36, 18)),
      S("offon_force", SwitchKnob("offon_force", 16)),
      S("btn_acount_close", FlatButton("btn_acount_close", "imglist", 16, 16, glyph::Close, kCloseHover)),
      S("menu_bkgnd", MenuItemGround("menu_skin", "imgframe")),
      S("menu_arrow_skin", Icons("menu_arrow_skin", "imglist", 2, 12, 12,
                                 [](cairo_t *cr, int i, double w, double h) {
                                   // Frame 0 takes the quiet border colour and any other frame the
                                   // menu accent. The shorter side is used so that the square
                                   // glyph fits even if the cell is made oblong.
                                   glyph::ChevronRight(cr, 0, 0, std::min(w, h), i == 0 ? kBorder : kMenuAccent);
                                 })),
      // Quote and trade link indicators: 0 down, 1 connecting, 2 up.
      S("quote_st", Icons("quote_st", "imglist", 3, 16, 16,
                          [](cairo_t *cr, int i, double w, double h) {
                            // The colours follow the order down, connecting, up. Unlike the
                            // network row, where down is muted, a lost link is shown in the rising
                            // red here.
                            const Color c[3] = {kRise, kYellow, kCyan};
                            StatusIcon(cr, glyph::TimeShare, w, h, c[i]);
                          })),
      S("user_st", Icons("user_st", "imglist", 3, 16, 16,
                         [](cairo_t *cr, int i, double w, double h) {
                           // Repeats the colours of quote_st so that both indicators read alike;
                           // change the two arrays together.
                           const Color c[3] = {kRise, kYellow, kCyan};
                           StatusIcon(cr, glyph::Person, w, h, c[i]);
                         })),
      S("btn_draw", FlatButton("btn_draw", "imglist", 24, 24, glyph::Pencil)),
      S("btn_draworder", FlatButton("btn_draworder", "imglist", 24, 24, glyph::PencilOrder)),
      S("rdo_xianduan", ToolRadio("rdo_xianduan", 28, glyph::Segment)),
      S("rdo_zhixian", ToolRadio("rdo_zhixian", 28, glyph::TrendLine)),
      S("rdo_shuiping", ToolRadio("rdo_shuiping", 28, glyph::Horizontal)),
      S("rdo_chuizhi", ToolRadio("rdo_chuizhi", 28, glyph::Vertical)),
      S("rdo_shexian", ToolRadio("rdo_shexian", 28, glyph::Ray)),
      S("rdo_shang45", ToolRadio("rdo_shang45", 28, glyph::Up45)),
      S("rdo_xia45", ToolRadio("rdo_xia45", 28, glyph::Down45)),
      S("rdo_pingxingxian", ToolRadio("rdo_pingxingxian", 28, glyph::Parallel)),
      S("rdo_tongdaoxian", ToolRadio("rdo_tongdaoxian", 28, glyph::Channel)),
      S("rdo_sanjiaoxing", ToolRadio("rdo_sanjiaoxing", 28, glyph::Triangle)),
      S("rdo_tuoyuan", ToolRadio("rdo_tuoyuan", 28, glyph::Ellipse)),
      S("rdo_yuanhu", ToolRadio("rdo_yuanhu", 28, glyph::Arc)),
      S("rdo_juxing", ToolRadio("rdo_juxing", 28, glyph::Rectangle)),
      S("rdo_yuanxing", ToolRadio("rdo_yuanxing", 28, glyph::CircleTool)),
      S("rdo_ganshixian", ToolRadio("rdo_ganshixian", 28, glyph::GannFan)),
      S("rdo_zusuxian", ToolRadio("rdo_zusuxian", 28, glyph::SpeedLines)),
      S("rdo_duichengjiao", ToolRadio("rdo_duichengjiao", 28, glyph::SymmetricAngle)),
      S("rdo_duoyuanhu", ToolRadio("rdo_duoyuanhu", 28, glyph::MultiArc)),
      S("rdo_buy", SideRadio("rdo_buy", kRise)),
      S("rdo_sell", SideRadio("rdo_sell", kFall)),
      S("rdo_ping", SideRadio("rdo_ping", kYellow)),
      S("rdo_fan", SideRadio("rdo_fan", kBlue)),
      S("btn_caption", FlatButton("btn_caption", "imgframe", 24, 24, nullptr)),
      // Rising then falling.
      S("updown_arrow", Icons("updown_arrow", "imglist", 2, 16, 16,
                              [](cairo_t *cr, int i, double w, double h) { Marker(cr, w, h, i == 0, true); })),
      D("skin_null", R"(<imgframe2 name="skin_null" alpha="0"/>)"),
      S("png_vscroll", ScrollBar("png_scrollbar", kPanel, Hex(0x3A4150))),
      S("png_scroll_black", ScrollBar("png_scrollbar_black", Hex(0x0B0D11), Hex(0x2C323D))),
      S("png_scroll_gray", ScrollBar("png_scrollbar_gray", Hex(0x2A2F38), Hex(0x59606E))),
      D("chart_bkcolor", R"(<gradation name="chart_bkcolor" colorFrom="#D6D6D6" colorTo="#D6D6D6" vert="1"/>)"),
      D("gd_bg_color1", R"(<gradation name="gd_bg_color1" colorFrom="#1E2B54" colorTo="#1E2B54" vert="1"/>)"),
      D("gd_bg_color2", R"(<gradation name="gd_bg_color2" colorFrom="#0A0C15" colorTo="#1C2D58" vert="1"/>)"),
      D("gd_bg_color3", R"(<gradation name="gd_bg_color3" colorFrom="#EBEBEB" colorTo="#ADADAD" vert="1"/>)"),
      D("ly_hotkey", R"(<colorrect name="ly_hotkey" normal="#FFFFFF" hover="#F5F5F5" pushdown="#F5F5F5"/>)"),
      D("dlg_bkgnd",
        R"(<colorrect name="dlg_bkgnd" normal="#232121" hover="#232121" pushdown="#232121" disable="#232121"/>)"),
      D("skin_caption", R"(<gradation name="skin_caption" colorFrom="#ec2f4b" colorTo="#009fff" vert="0"/>)"),
      D("win10btn", R"(<button name="win10btn" colorBorder="#C0C0C0" colorUp="#303030" colorDown="#303030" )"
                    R"(colorBorderHover="#0078D7" colorUpHover="#E5F1FB" colorDownHover="#E5F1FB" )"
                    R"(colorBorderPush="#005499" colorUpPush="#CCE4F7" colorDownPush="#CCE4F7" cornerPercent="0.5"/>)"),
  };
  // Nothing sorts, filters or checks the rows for duplicate names, so the caller gets them exactly
  // as listed above. Returning the local by name moves the vector or builds it in place, without
  // copying the skins.
  return skins;
}

}  // namespace artwork
