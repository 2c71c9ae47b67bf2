// What the artwork generator makes: skin entries, each either a picture it
// draws (with the skin that cuts it into states) or a drawn skin written as
// it stands.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace artwork {

struct Margin {
  int left, top, right, bottom;
};

// A picture of `cells` equal cells of width x height: the states side by
// side, or, for a scroll bar, five columns of parts by `states` rows.
struct Picture {
  std::string image;  // resource name of the picture
  std::string kind;   // imglist, imgframe, imgframe2 or scrollbar
  int states = 1;
  int width = 0, height = 0;  // one cell
  bool hasMargin = false;
  Margin margin{0, 0, 0, 0};
  std::string attributes;  // further skin attributes, e.g. ` tile="1"`
  // Paints cell `cell` (a state; for a scroll bar state * 5 + part) into
  // (0, 0, width, height).
  std::function<void(cairo_t *cr, int cell, double w, double h)> draw;

  int Columns() const { return kind == "scrollbar" ? 5 : states; }
  int Rows() const { return kind == "scrollbar" ? states : 1; }
};

struct Skin {
  std::string name;
  Picture picture;     // when drawnXml is empty
  std::string drawnXml;  // a skin without picture, the whole element
};

// The program's skin table ("values:skin") in table order, and the kit's
// system skin table (SYS_XML_SKIN).
std::vector<Skin> NorvikSkins();
std::vector<Skin> SystemSkins();
std::vector<Skin> PellarSkins();

}  // namespace artwork
