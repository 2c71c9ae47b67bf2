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
  // FALSE for an unknown attribute or a value that does not read.
  virtual BOOL SetAttribute(const SStringW &name, const SStringW &value);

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
  BOOL SetAttribute(const SStringW &name, const SStringW &value) override;
  IBitmap *GetImage() const { return m_image.get(); }

 protected:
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
  BOOL SetAttribute(const SStringW &name, const SStringW &value) override;

 private:
  COLORREF m_from = RGBA(0, 0, 0, 255), m_to = RGBA(0, 0, 0, 255);
  bool m_vertical = true;
};

class SSkinColorRect : public ISkinObj {
  SOUI_CLASS_NAME(SSkinColorRect, L"colorrect")

 public:
  void DrawByState(IRenderTarget *pRT, LPCRECT rc, int state, BYTE alpha = 0xFF) override;
  int GetStates() const override { return 4; }
  BOOL SetAttribute(const SStringW &name, const SStringW &value) override;

 private:
  COLORREF m_colors[4] = {CR_INVALID, CR_INVALID, CR_INVALID, CR_INVALID};
};

class SSkinButton : public ISkinObj {
  SOUI_CLASS_NAME(SSkinButton, L"button")

 public:
  void DrawByState(IRenderTarget *pRT, LPCRECT rc, int state, BYTE alpha = 0xFF) override;
  int GetStates() const override { return 4; }
  BOOL SetAttribute(const SStringW &name, const SStringW &value) override;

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
