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
  HRESULT SetAttribute(const SStringW &name, const SStringW &value, BOOL bLoading = FALSE) override;

 protected:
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
