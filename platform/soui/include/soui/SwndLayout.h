// How a layout places a window inside its parent.
//
// "pos" has two or four comma-separated items: left, top[, right, bottom].
// Each item is a number (in pixels, or "dp" at the window's scale) with an
// optional prefix:
//   (none)  from the parent's left/top content edge;
//   "-"     from the parent's right/bottom content edge ("-0" is the edge);
//   "["     from the previous sibling's right/bottom edge (the parent's
//           left/top content edge when there is no previous sibling);
//   "{"     from the previous sibling's left/top edge (likewise);
//   "@"     right/bottom only: a width/height from the item's own left/top;
//   "%"     a percentage of the parent's content width/height ("%30").
// With two items the size comes from "size" ("w,h"), "width"/"height", each
// a number, "full" (to the parent's far content edge) or "-1"/absent (the
// content's own size: the text plus padding and margin).
// Hidden siblings keep their place unless display="0".
//
// A parent with layout="vbox" (or "hbox") stacks its children top to bottom
// (left to right) instead, `interval` pixels apart: each child takes its
// height (width) as fixed, its content's, or a share of what is left by its
// `weight` ("full" counts as weight 1); across, a fixed size is placed by
// align/valign (left/top, center/middle, right/bottom), anything else fills.
// With hideOverflow="1" the children from the first that does not fit whole
// get an empty rectangle at the far edge instead of running past it.
#pragma once

#include "soui/SString.h"

#include <windows.h>

namespace SOUI {

// A length with its unit: pixels, or dp (pixels at scale 100, scaled).
struct SLayoutSize {
  enum Unit { px = 0, dp };
  float value = 0;
  Unit unit = px;

  // Reads "12", "12px", "6dp", "-3"; FALSE when the text is no length.
  static BOOL Parse(const SStringW &text, SLayoutSize *out);
  int ToPixels(int scale) const;
};

enum PosType {
  POS_INIT = 0,    // from the near content edge
  POS_END,         // "-" from the far content edge
  POS_PREV_FAR,    // "["
  POS_PREV_NEAR,   // "{"
  POS_SIZE,        // "@"
  POS_PERCENT,     // "%"
};

struct SPosItem {
  PosType type = POS_INIT;
  SLayoutSize size;
};

// A width or height of the two-item form.
struct SSizeSpec {
  enum Kind { kContent = 0, kFull, kFixed };
  Kind kind = kContent;
  SLayoutSize size;
  // Reads "full", "-1", "wrap"/"wrap_content", or a length.
  static BOOL Parse(const SStringW &text, SSizeSpec *out);
};

struct SwndLayout {
  int count = 0;  // 0 (placed by its container or by Move), 2 or 4
  SPosItem items[4];
  SSizeSpec width, height;

  // Reads a "pos" text; FALSE (leaving the layout unchanged) for a count
  // other than 2 or 4, an unreadable item, or "@" in the first two.
  BOOL ParsePos(const SStringW &text);
};

}  // namespace SOUI
