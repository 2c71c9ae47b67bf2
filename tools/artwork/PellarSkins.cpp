// Pellar's skin table ("values:skin"), in table order: its scroll bar, list
// header and tab pictures, then the skins the follower windows' layouts
// name (their window frame, edit frame, text button, close button and
// tabs), drawn like Norvik's.
#include "Builders.h"

namespace artwork {

using namespace palette;

std::vector<Skin> PellarSkins() {
  const auto S = PictureSkin;
  return {
      S("scrollbar", ScrollBar("scrollbar", kPanel, kBorder)),
      S("header", HeaderItem("header", "imgframe", Hex(0xEEF1F5))),
      S("tab_header", Tab("tab_header", "imgframe", 24, 26, Edge::kTop)),
      S("shadow", Panel("shadow", "imgframe", 24, 24, 8,
                        [](cairo_t *cr, double w, double h) { Box(cr, 0, 0, w, h, kRadius, kPanel, kBorder); })),
      S("border_blue", EditFrame("border_blue", "imgframe", Hex(0x2B4F80))),
      S("btn_messagebox", FilledButton("btn_messagebox", "imgframe", 32, 26, kBlue)),
      S("btn_close_tip", FlatButton("btn_close_tip", "imglist", 20, 20, glyph::Close, kCloseHover)),
      S("skin_tab_top", Tab("png_tab_top", "imgframe", 24, 24, Edge::kTop)),
  };
}

}  // namespace artwork
