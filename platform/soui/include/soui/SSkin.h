// Skins: named ways of painting a window's background or a part of a control
// in one of several states (0 normal, 1 hover, 2 pushed, 3 disabled).
//
// Kinds, by their element name in a skin table ("values:skin"):
//   imglist    a picture cut into `states` equal parts side by side
//              (vertical="1": stacked), each stretched (tile="1": tiled)
//              over the target; optional margin makes each part a frame;
//   imgframe   the same, always a nine-part frame: `margin` "l,t,r,b" (or
//              one value, or margin-x/margin-y) keeps the corners unscaled;
//   imgframe2  as imgframe (alpha="0" paints nothing);
//   scrollbar  a picture of scroll-bar parts (see SSkinScrollbar);
//   gradation  colorFrom to colorTo, vert="1" top to bottom, else left to right;
//   colorrect  a solid colour per state: normal, hover, pushdown, disable;
//   button     a drawn button: colorBorder/colorUp/colorDown with the Hover,
//              Push and Disable variants, cornerPercent.
// Skins are reference-counted kit objects; the skin pool holds one reference
// to each. UI thread only.
#pragma once

#include "soui/SAttr.h"
#include "soui/SObjRef.h"
#include "soui/SObject.h"
#include "soui/SString.h"
#include "soui/render/IRender.h"

#include <windows.h>

namespace SOUI {

class ISkinObj : public TObjRefImpl<SObject> {
  SOUI_CLASS_NAME(ISkinObj, L"skinobj")

 public:
  // Paints state `state` (clamped to the skin's states) into `rc`.
  virtual void DrawByState(IRenderTarget *pRT, LPCRECT rc, int state, BYTE alpha = 0xFF) = 0;
  // Paints picture `index` of a multi-picture skin (the same as a state).
  void DrawByIndex(IRenderTarget *pRT, LPCRECT rc, int index, BYTE alpha = 0xFF) { DrawByState(pRT, rc, index, alpha); }
  virtual int GetStates() const { return 1; }
  // The natural size of one state; 0x0 for drawn skins.
  virtual SIZE GetSkinSize() const { return SIZE{0, 0}; }
  // One attribute of the skin table; FALSE for an unknown attribute or a
  // value that does not read.
  BOOL SetAttribute(const SStringW &name, const SStringW &value) { return ApplyAttribute(name, value, TRUE) == S_OK; }
  SOUI_ATTRS_BEGIN()
    ATTR_STRINGW(L"name", m_name, kAttrNone)
    ATTR_INT_RANGE(L"alpha", m_alpha, 0, 255, kAttrNone)
  SOUI_ATTRS_END()

  SStringW GetSkinName() const { return m_name; }
  LPCWSTR GetName() const override { return m_name; }

 protected:
  SStringW m_name;
  BYTE m_alpha = 0xFF;
};

class SSkinImgList : public ISkinObj {
  SOUI_CLASS_NAME(SSkinImgList, L"imglist")

 public:
  void DrawByState(IRenderTarget *pRT, LPCRECT rc, int state, BYTE alpha = 0xFF) override;
  int GetStates() const override { return m_states; }
  SIZE GetSkinSize() const override;
  SOUI_ATTRS_BEGIN()
    ATTR_CUSTOM(L"src", OnAttrSrc)
    ATTR_INT_RANGE(L"states", m_states, 1, INT_MAX, kAttrNone)
    ATTR_BOOL(L"vertical", m_vertical, kAttrNone)
    ATTR_BOOL(L"tile", m_tile, kAttrNone)
    ATTR_CUSTOM(L"margin", OnAttrMargin)
    ATTR_CUSTOM(L"margin-x", OnAttrMarginX)
    ATTR_CUSTOM(L"margin-y", OnAttrMarginY)
    // Colourising follows the application's theme colour, which this kit
    // does not change.
    ATTR_IGNORE(L"enableColorize")
  SOUI_ATTRS_END()
  IBitmap *GetImage() const { return m_image.get(); }

 protected:
  HRESULT OnAttrSrc(const SStringW &value, BOOL bLoading);
  HRESULT OnAttrMargin(const SStringW &value, BOOL bLoading);
  HRESULT OnAttrMarginX(const SStringW &value, BOOL bLoading);
  HRESULT OnAttrMarginY(const SStringW &value, BOOL bLoading);
  // The source rectangle of one state in the picture.
  RECT StateRect(int state) const;

  RefPtr<IBitmap> m_image;
  int m_states = 1;
  bool m_vertical = false;
  bool m_tile = false;
  bool m_hasMargin = false;
  RECT m_margin{0, 0, 0, 0};
};

class SSkinImgFrame : public SSkinImgList {
  SOUI_CLASS_NAME(SSkinImgFrame, L"imgframe")

 public:
  SSkinImgFrame() { m_hasMargin = true; }
};

class SSkinImgFrame2 : public SSkinImgFrame {
  SOUI_CLASS_NAME(SSkinImgFrame2, L"imgframe2")
};

// A scroll bar picture: five equal columns of parts (arrow up, arrow down,
// thumb, rail, corner) and four equal rows of states (normal, hover, pushed,
// disabled). Each part is painted as a frame with the skin's margin.
class SSkinScrollbar : public SSkinImgList {
  SOUI_CLASS_NAME(SSkinScrollbar, L"scrollbar")

 public:
  enum Part { kArrowUp = 0, kArrowDown, kThumb, kRail, kCorner, kParts };
  SSkinScrollbar() { m_states = 4; }
  // Paints one part in one state as a frame with the skin's margin.
  void DrawPart(IRenderTarget *pRT, LPCRECT rc, int part, int state, BYTE alpha = 0xFF);
  void DrawByState(IRenderTarget *pRT, LPCRECT rc, int state, BYTE alpha = 0xFF) override {
    DrawPart(pRT, rc, kRail, state, alpha);
  }
  SIZE GetSkinSize() const override;
};

class SSkinGradation : public ISkinObj {
  SOUI_CLASS_NAME(SSkinGradation, L"gradation")

 public:
  void DrawByState(IRenderTarget *pRT, LPCRECT rc, int state, BYTE alpha = 0xFF) override;
  SOUI_ATTRS_BEGIN()
    ATTR_COLOR(L"colorFrom", m_from, kAttrNone)
    ATTR_COLOR(L"colorTo", m_to, kAttrNone)
    ATTR_BOOL(L"vert", m_vertical, kAttrNone)
    ATTR_CUSTOM(L"dir", OnAttrDir)
  SOUI_ATTRS_END()

 private:
  HRESULT OnAttrDir(const SStringW &value, BOOL bLoading);

  COLORREF m_from = RGBA(0, 0, 0, 255), m_to = RGBA(0, 0, 0, 255);
  bool m_vertical = true;
};

class SSkinColorRect : public ISkinObj {
  SOUI_CLASS_NAME(SSkinColorRect, L"colorrect")

 public:
  void DrawByState(IRenderTarget *pRT, LPCRECT rc, int state, BYTE alpha = 0xFF) override;
  int GetStates() const override { return 4; }
  SOUI_ATTRS_BEGIN()
    ATTR_COLOR(L"normal", m_colors[0], kAttrNone)
    ATTR_COLOR(L"hover", m_colors[1], kAttrNone)
    ATTR_COLOR(L"pushdown", m_colors[2], kAttrNone)
    ATTR_COLOR(L"disable", m_colors[3], kAttrNone)
  SOUI_ATTRS_END()

 private:
  COLORREF m_colors[4] = {CR_INVALID, CR_INVALID, CR_INVALID, CR_INVALID};
};

class SSkinButton : public ISkinObj {
  SOUI_CLASS_NAME(SSkinButton, L"button")

 public:
  void DrawByState(IRenderTarget *pRT, LPCRECT rc, int state, BYTE alpha = 0xFF) override;
  int GetStates() const override { return 4; }
  SOUI_ATTRS_BEGIN()
    ATTR_COLOR(L"colorBorder", m_border[0], kAttrNone)
    ATTR_COLOR(L"colorBorderHover", m_border[1], kAttrNone)
    ATTR_COLOR(L"colorBorderPush", m_border[2], kAttrNone)
    ATTR_COLOR(L"colorBorderDisable", m_border[3], kAttrNone)
    ATTR_COLOR(L"colorUp", m_up[0], kAttrNone)
    ATTR_COLOR(L"colorUpHover", m_up[1], kAttrNone)
    ATTR_COLOR(L"colorUpPush", m_up[2], kAttrNone)
    ATTR_COLOR(L"colorUpDisable", m_up[3], kAttrNone)
    ATTR_COLOR(L"colorDown", m_down[0], kAttrNone)
    ATTR_COLOR(L"colorDownHover", m_down[1], kAttrNone)
    ATTR_COLOR(L"colorDownPush", m_down[2], kAttrNone)
    ATTR_COLOR(L"colorDownDisable", m_down[3], kAttrNone)
    ATTR_FLOAT_RANGE(L"cornerPercent", m_cornerPercent, 0.0f, 1.0f, kAttrNone)
  SOUI_ATTRS_END()

 private:
  // Per state: border, top colour, bottom colour.
  COLORREF m_border[4] = {RGBA(0x70, 0x70, 0x70, 255), RGBA(0x70, 0x70, 0x70, 255), RGBA(0x70, 0x70, 0x70, 255),
                          RGBA(0xA0, 0xA0, 0xA0, 255)};
  COLORREF m_up[4] = {RGBA(0xEE, 0xEE, 0xEE, 255), RGBA(0xF8, 0xF8, 0xF8, 255), RGBA(0xD0, 0xD0, 0xD0, 255),
                      RGBA(0xE0, 0xE0, 0xE0, 255)};
  COLORREF m_down[4] = {RGBA(0xD6, 0xD6, 0xD6, 255), RGBA(0xE8, 0xE8, 0xE8, 255), RGBA(0xC0, 0xC0, 0xC0, 255),
                        RGBA(0xE0, 0xE0, 0xE0, 255)};
  float m_cornerPercent = 0;
};

// Creates an empty skin of a kind by its element name; null for an unknown
// kind. The caller owns the reference.
ISkinObj *CreateSkinByName(LPCWSTR kind);

}  // namespace SOUI
