// The look check: paints a host window's tree off screen and lists what a
// reader of the window would trip over:
// - a text that does not fit its box (or the part of it its parents leave
//   visible) and is not ellipsised on purpose;
// - a text whose colour is too close to what was painted behind it (a
//   contrast below 4.5:1, or 3:1 for text of 18 px and more);
// - two visible sibling windows that both show something and overlap;
// - a visible window that lies partly outside its host, or partly outside
//   the part of it its parents show (a button below the pane's edge);
// - a text on a light ground: the palette's grounds are dark, and a light
//   one is allowed only where a layout's colour is fixed;
// - a radio box that reads backwards: a chosen one without a dot in its
//   box, or one not chosen whose box is filled.
// Each fault is one line naming the window (by name, else class) and the
// figures found.
#pragma once

#include "soui/SHostWnd.h"

#include <string>
#include <vector>

// The contrast ratio of two opaque colours by the web's accessibility
// rule: (L1 + 0.05) / (L2 + 0.05) with L the relative luminance, >= 1.
double ContrastRatio(COLORREF a, COLORREF b);

// Windows stacked on purpose (a picture under its caption, a hidden
// alternative shown in the same place): `first` may overlap `second`.
struct StackedPair {
  const wchar_t *first;
  const wchar_t *second;
};

struct LookRules {
  std::vector<StackedPair> stacked;   // names, or classes of unnamed windows
  std::vector<COLORREF> lightGrounds;  // fixed light grounds (RGB)
  std::vector<COLORREF> fixedColours;  // fixed text colours (RGB), kept whatever their contrast
  std::vector<std::string> placedTexts;  // windows whose texts sit where they are fixed, even cut
  std::vector<std::string> lightWindows;  // windows whose light ground is fixed, with all inside them
  std::string picture;                 // where to keep the picture (.png), if anywhere
};

// The faults of `host` as it is laid out now.
std::vector<std::string> CheckLook(SOUI::SHostWnd &host, const LookRules &rules = {});

// The rules of Norvik's catalogue: what its layouts stack, and the light
// grounds and text colours that are fixed. With NORVIK_LOOK_PICTURES set
// to a folder, the picture checked is kept there as `name`.png.
LookRules NorvikLookRules(const std::string &name);
