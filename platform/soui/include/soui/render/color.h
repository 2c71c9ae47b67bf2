// Colour words and colour text.
//
// A colour word is 0xAABBGGRR: red in the lowest byte, as in COLORREF, and
// the top byte the opacity (0xFF opaque, 0 fully transparent). Painting uses
// the alpha byte as it stands, so a bare RGB() is invisible; write RGBA(...)
// or parse a text. CR_INVALID is the kit's "no colour" (nothing is filled).
#pragma once

#include <string_view>

#include "win32/gdi.h"

#define RGBA(r, g, b, a) (RGB(r, g, b) | (static_cast<COLORREF>(static_cast<BYTE>(a)) << 24))
#define GetAValue(rgba) (static_cast<BYTE>((rgba) >> 24))
#define CR_INVALID 0x00FFFFFF

namespace SOUI {

// Reads a colour text as the layouts and the programs write it:
//   "#RRGGBB"            opaque (alpha 0xFF), hex digits in either case;
//   "#RRGGBBAA"          alpha last ("#0A0C14d5" is 0x0A0C14 at opacity 0xd5);
//   "rgb(r,g,b)", "rgba(r,g,b)"        decimal 0..255, opaque;
//   "rgb(r,g,b,a)", "rgba(r,g,b,a)"    alpha last;
// function names in any case, blanks allowed around every part.
// Returns false and leaves *color untouched on any other text (wrong digit
// count, component above 255, missing or extra parts, trailing text).
bool ParseColor(std::wstring_view text, COLORREF *color);

// Colourises one colour word towards `ref`, as a host re-colours its
// controls: the result has the hue and saturation of `ref` and the
// lightness and opacity of `color`. A `ref` of 0 leaves `color` as it is.
void Colorize(COLORREF &color, COLORREF ref);

}  // namespace SOUI
