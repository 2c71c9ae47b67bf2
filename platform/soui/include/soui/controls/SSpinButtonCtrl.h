// "spinButton": two arrows (up in the upper half, down in the lower) that
// step a number ("min", "max", "value", "step"; "circle"="1" wraps at the
// ends) and write it into the buddy window named by "buddy", searched from
// the spin's parent upwards. The buddy's text, when it reads as a number,
// is where a step starts. A click also raises EventCmd.
// UI thread only; the window tree owns the control.
#pragma once

#include "soui/SWindow.h"

namespace SOUI {

class SSpinButtonCtrl : public SWindow {
  SOUI_CLASS_NAME(SSpinButtonCtrl, L"spinButton")

 public:
  int GetValue() const { return m_nValue; }
  // Kept within the range; the buddy shows it.
  void SetValue(int nValue);
  void SetRange(int nMin, int nMax);
  SWindow *GetBuddy() const;
  SOUI_ATTRS_BEGIN()
    ATTR_CUSTOM(L"min", OnAttrMin)
    ATTR_CUSTOM(L"max", OnAttrMax)
    ATTR_CUSTOM(L"value", OnAttrValue)
    ATTR_INT(L"step", m_nStep, kAttrNone)
    ATTR_BOOL(L"circle", m_bCircle, kAttrNone)
    ATTR_STRINGW(L"buddy", m_strBuddy, kAttrNone)
  SOUI_ATTRS_END()

 protected:
  HRESULT OnAttrMin(const SStringW &value, BOOL bLoading);
  HRESULT OnAttrMax(const SStringW &value, BOOL bLoading);
  HRESULT OnAttrValue(const SStringW &value, BOOL bLoading);
  // One step up or down (a click on an arrow).
  virtual void OnSpin(bool bUp);
  void OnPaint(IRenderTarget *pRT) override;
  void OnLButtonDown(UINT nFlags, CPoint pt) override;

  int m_nMin = 0;
  int m_nMax = 100;
  int m_nValue = 0;
  int m_nStep = 1;
  bool m_bCircle = false;
  SStringW m_strBuddy;
  int m_iPushed = -1;  // 0 up, 1 down
};

}  // namespace SOUI
