// "hr": a line across the window (mode="horizontal", the default) or down it
// (mode="vertical"), through its middle. "size" is the pen width in pixels
// ("w,h" still sizes the window), "colorLine" its colour, "lineStyle" the
// pen: solid, dash, dot, dashdot or dashdotdot. Code moves and hides it
// like any window. UI thread only; the window tree owns it.
#pragma once

#include "soui/SWindow.h"

namespace SOUI {

class SLine : public SWindow {
  SOUI_CLASS_NAME(SLine, L"hr")

 public:
  BOOL IsVertical() const { return m_bVertical; }
  int GetLineSize() const { return m_nLineSize; }
  int GetLineStyle() const { return m_nLineStyle; }
  COLORREF GetLineColor() const { return m_crLine; }
  SOUI_ATTRS_BEGIN()
    ATTR_CUSTOM(L"size", OnAttrSize)
    ATTR_CUSTOM(L"mode", OnAttrMode)
    ATTR_COLOR(L"colorLine", m_crLine, kAttrRepaint)
    ATTR_CUSTOM(L"lineStyle", OnAttrLineStyle)
  SOUI_ATTRS_END()

 protected:
  void OnPaint(IRenderTarget *pRT) override;
  HRESULT OnAttrSize(const SStringW &value, BOOL bLoading);
  HRESULT OnAttrMode(const SStringW &value, BOOL bLoading);
  HRESULT OnAttrLineStyle(const SStringW &value, BOOL bLoading);

 private:
  bool m_bVertical = false;
  int m_nLineSize = 1;
  int m_nLineStyle = PS_SOLID;
  COLORREF m_crLine = RGBA(0x80, 0x80, 0x80, 0xFF);
};

}  // namespace SOUI
