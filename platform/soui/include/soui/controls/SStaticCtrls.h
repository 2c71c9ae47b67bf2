// Text-only controls: static text, link, caption bar and group frame.
// UI thread only; the window tree owns them.
#pragma once

#include "soui/SWindow.h"

namespace SOUI {

// "text": one line of text by default (multiLines="1" wraps); "align"
// left/center/right and "valign" top/middle/bottom place the text inside the
// window as well as placing the window in a box layout. An auto-sized text
// (size given by content) follows its text.
class SStatic : public SWindow {
  SOUI_CLASS_NAME(SStatic, L"text")

 public:
  SStatic();
  SOUI_ATTRS_BEGIN()
    ATTR_CUSTOM(L"multiLines", OnAttrMultiLines)
    ATTR_CUSTOM(L"dotted", OnAttrDotted)
    ATTR_CUSTOM(L"align", OnAttrAlign)
    ATTR_CUSTOM(L"valign", OnAttrVAlign)
  SOUI_ATTRS_END()

 protected:
  // The text's place inside the window; the window's place in a box too.
  HRESULT OnAttrAlign(const SStringW &value, BOOL bLoading);
  HRESULT OnAttrVAlign(const SStringW &value, BOOL bLoading);
  HRESULT SetTextAlign(const SStringW &value, BOOL bLoading, bool vertical);
  HRESULT OnAttrMultiLines(const SStringW &value, BOOL bLoading);
  // dotted="1": a single line too long for the window ends in "...".
  HRESULT OnAttrDotted(const SStringW &value, BOOL bLoading);
  void UpdateTextFormat();

  bool m_bMultiLines = false;
  bool m_bDotted = false;
  UINT m_uAlign = DT_LEFT;
  UINT m_uVAlign = DT_VCENTER;
};

// "link": a text with the hand cursor, underlined while hovered; a click
// raises EventCmd.
class SLink : public SStatic {
  SOUI_CLASS_NAME(SLink, L"link")

 public:
  SLink();
};

// "caption": the drag area of a host window. Dragging it moves the host;
// a double click maximises or restores a resizable host.
class SCaption : public SWindow {
  SOUI_CLASS_NAME(SCaption, L"caption")

 public:

 protected:
  void OnLButtonDown(UINT nFlags, CPoint pt) override;
  void OnLButtonUp(UINT nFlags, CPoint pt) override;
  void OnLButtonDbClick(UINT nFlags, CPoint pt) override;
  void OnMouseMove(UINT nFlags, CPoint pt) override;

 private:
  bool m_bDragging = false;
  CPoint m_ptGrab;
};

// "group": a frame with its title ("text") in the top border; children lie
// inside. "colorLine" is the frame's colour, "round" its corner radius.
class SGroup : public SWindow {
  SOUI_CLASS_NAME(SGroup, L"group")

 public:
  SOUI_ATTRS_BEGIN()
    ATTR_COLOR(L"colorLine", m_crLine, kAttrRepaint)
  SOUI_ATTRS_END()

 protected:
  void OnPaint(IRenderTarget *pRT) override;

 private:
  COLORREF m_crLine = RGBA(0xA0, 0xA0, 0xA0, 0xFF);
};

}  // namespace SOUI
