// The kinds of picture the look is made of. Each builder fixes the state
// count and the way states differ, so every button, tab and mark of one kind
// behaves the same across the program.
#pragma once

#include "Glyphs.h"
#include "Picture.h"

#include <string>
#include <utility>

namespace artwork {

// A skin over a picture, and a skin without one written as it stands.
inline Skin PictureSkin(const std::string &name, Picture picture) { return Skin{name, std::move(picture), ""}; }
inline Skin DrawnSkin(const std::string &name, const std::string &xml) { return Skin{name, Picture{}, xml}; }

// A glyph on a flat ground: four states (normal, hover, pushed, disabled).
// `hover` is the ground on hover (a close button turns red).
Picture FlatButton(const std::string &image, const std::string &kind, int w, int h, Glyph glyph,
                   Color hover = Hex(0x2E3542));
// A filled button for a text, nine-patch: four states.
Picture FilledButton(const std::string &image, const std::string &kind, int w, int h, Color base);

enum class Edge { kTop, kBottom, kLeft, kNone };
// A tab or segmented choice (radio2): four states, the third the selected
// one, marked by a cyan bar along `edge` (or a cyan frame for kNone).
Picture Tab(const std::string &image, const std::string &kind, int w, int h, Edge edge);
// A tab of the light exchange strip (radio2): four states, the third the
// selected one, lighter and underlined in the strip's accent.
Picture StripTab(const std::string &image, const std::string &kind, int w, int h);
// A scroll button of the light exchange strip: a dark glyph, in the accent
// while hovered or pressed.
Picture StripButton(const std::string &image, const std::string &kind, int w, int h, Glyph glyph);
// A drawing tool (radio2): the glyph over four states, the third selected.
Picture ToolRadio(const std::string &image, int size, Glyph glyph);
// An order-side choice (radio2) in its side's colour: four states, nine-patch.
Picture SideRadio(const std::string &image, Color side);
// A check or radio box: eight states, unchecked then checked.
Picture CheckMark(const std::string &image, bool round, Color accent);
// The dotted focus frame around a check or radio box: one state.
Picture FocusFrame(const std::string &image, bool round);
// A one-state ground, nine-patch with margin `m` all round.
Picture Panel(const std::string &image, const std::string &kind, int w, int h, int m,
              std::function<void(cairo_t *, double w, double h)> paint);
// `count` separate icons of one size (shown by index).
Picture Icons(const std::string &image, const std::string &kind, int count, int w, int h,
              std::function<void(cairo_t *, int i, double w, double h)> paint);
// A scroll bar: five parts (arrow up, arrow down, thumb, rail, corner) by
// four states, 16 x 16 each, margin 3.
Picture ScrollBar(const std::string &image, Color rail, Color thumb);
// An on/off switch ground: two pictures, off then on.
Picture SwitchBack(const std::string &image, int w, int h);
// The switch's knob: two pictures, released then held.
Picture SwitchKnob(const std::string &image, int size);
// A list header item: three states (normal, hover, pushed), nine-patch,
// with a divider at its right edge.
Picture HeaderItem(const std::string &image, const std::string &kind, Color base);
// A menu item's ground: three states (normal, hover, pushed), nine-patch.
Picture MenuItemGround(const std::string &image, const std::string &kind);
// An edit frame: four states (normal, hover, focused, disabled), nine-patch.
Picture EditFrame(const std::string &image, const std::string &kind, Color border);
// A spin pair: six states, the up half normal, hover, pushed, then the down
// half the same.
Picture Spin(const std::string &image, int w, int h);

}  // namespace artwork
