// "progress": a bar showing `value` between `min` and `max` ("vertical"
// fills bottom up; "showPercent" writes the percentage over it). Skins:
// "skin" the rail (or "colorBkgnd"), "posSkin" the filled part (or
// "colorPos"). UI thread only.
#pragma once

#include "soui/SWindow.h"

namespace SOUI {

class SProgress : public SWindow {
  SOUI_CLASS_NAME(SProgress, L"progress")

 public:
  SProgress();
  // The value is kept within the range.
  void SetValue(int nValue);
  int GetValue() const { return m_nValue; }
  void SetRange(int nMin, int nMax);
  void GetRange(int *pMin, int *pMax) const;
  SOUI_ATTRS_BEGIN()
    ATTR_CUSTOM(L"min", OnAttrMin)
    ATTR_CUSTOM(L"max", OnAttrMax)
    ATTR_CUSTOM(L"value", OnAttrValue)
    ATTR_BOOL(L"showPercent", m_bShowPercent, kAttrRepaint)
    ATTR_BOOL(L"vertical", m_bVertical, kAttrRepaint)
    ATTR_SKIN(L"posSkin", m_pPosSkin, kAttrRepaint)
    ATTR_COLOR(L"colorPos", m_crPos, kAttrRepaint)
  SOUI_ATTRS_END()

 protected:
  HRESULT OnAttrMin(const SStringW &value, BOOL bLoading);
  HRESULT OnAttrMax(const SStringW &value, BOOL bLoading);
  HRESULT OnAttrValue(const SStringW &value, BOOL bLoading);
  void OnPaint(IRenderTarget *pRT) override;
  // The filled fraction, 0..1.
  double Fraction() const;

  int m_nMin = 0;
  int m_nMax = 100;
  int m_nValue = 0;
  bool m_bVertical = false;
  bool m_bShowPercent = false;
  ISkinObj *m_pPosSkin = nullptr;
  COLORREF m_crPos = RGBA(0x1E, 0x6F, 0xD9, 0xFF);
};

}  // namespace SOUI
