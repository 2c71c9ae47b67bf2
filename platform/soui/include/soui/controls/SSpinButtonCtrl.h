// "spinButton": two arrows (up in the upper half, down in the lower) that
// step a number ("min", "max", "value", "step"; "circle"="1" wraps at the
// ends) and write it into the buddy window named by "buddy", searched from
// the spin's parent upwards. The buddy's text, when it reads as a number,
// is where a step starts. A click also raises EventCmd. Held down, an arrow
// repeats its step after 400 ms, every 80 ms at first and faster as it is
// held, down to every 20 ms (frames of the host's timeline), while the
// pointer stays over it. Each new value raises EventSpinValue2String, whose
// text is what the buddy shows. A "skin" of 2n states draws the up arrow
// with its first n (normal, hover, pushed) and the down arrow with the rest.
// UI thread only; the window tree owns the control.
#pragma once

#include "soui/SWindow.h"

namespace SOUI {

// A spin's value changed; a handler may write the text the buddy is to show.
class EventSpinValue2String : public TplEventArgs<EventSpinValue2String> {
  SOUI_CLASS_NAME(EventSpinValue2String, L"on_spin_value2string")
 public:
  enum { EventID = 20100 };
  explicit EventSpinValue2String(IObject *pSender) : TplEventArgs<EventSpinValue2String>(pSender) {}
  int nValue = 0;
  SStringW strValue;  // the value in decimal unless a handler writes another text
};

class SSpinButtonCtrl : public SWindow, protected ITimelineHandler {
  SOUI_CLASS_NAME(SSpinButtonCtrl, L"spinButton")

 public:
  SSpinButtonCtrl();
  ~SSpinButtonCtrl() override;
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
  BOOL OnEraseBkgnd(IRenderTarget *pRT) override;
  void OnPaint(IRenderTarget *pRT) override;
  void OnLButtonDown(UINT nFlags, CPoint pt) override;
  void OnLButtonUp(UINT nFlags, CPoint pt) override;
  void OnMouseMove(UINT nFlags, CPoint pt) override;
  void OnMouseLeave() override;
  // The auto-repeat.
  void OnNextFrame() override;
  void OnContainerChanged(ISwndContainer *pOld, ISwndContainer *pNew) override;
  void StopRepeat();
  int PartAt(CPoint pt) const;  // 0 up, 1 down
  // 0 normal, 1 hovered, 2 pushed, for part 0 (up) or 1 (down).
  int ArrowState(int part) const;

  int m_nMin = 0;
  int m_nMax = 100;
  int m_nValue = 0;
  int m_nStep = 1;
  bool m_bCircle = false;
  SStringW m_strBuddy;
  int m_iPushed = -1;  // 0 up, 1 down
  int m_iHover = -1;   // the arrow under the pointer: 0 up, 1 down
  bool m_bOverPushed = false;  // the pointer is over the pushed arrow
  bool m_bRepeating = false;   // registered with the timeline
  int m_nFrames = 0;           // frames until the next repeat
  int m_nRepeats = 0;          // repeats since the press
};

}  // namespace SOUI
