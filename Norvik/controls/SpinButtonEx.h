// SSpinButtonEx ("spinex"): the small up/down button beside a price field.
// It changes no value itself: a press on its upper half announces a step
// up, on its lower half a step down, on behalf of its buddy window, and the
// window hosting it adds or subtracts a price tick in its handler.
//
//   <edit name="edt_price" ...>
//     <spinex pos="-16,0,-0,-0" buddy="edt_price" spinSkin="sys_btn_spin"/>
//   </edit>
//
// One step fires, on the spin's own event set:
//   - EventSpinButtonUp or EventSpinButtonDown with the buddy as sender (its
//     id and name, not the spin's), then
//   - the kit's EventSpinValue2String with the buddy's text read as an
//     integer (the C runtime's _wtoi rules) and that value as "%d" text.
//   Without a buddy only EventSpinValue2String is fired, with the value 1
//   (up) or 2 (down) and an empty text.
//
// Held down, the pressed half repeats its step on the host's animation
// frames: the first repeat on the 51st frame after the press, then every
// 6th frame, while the pointer stays over that half. Moving to the other
// half pauses the repeat, moving back resumes it; the release, hiding the
// control or taking it out of its window ends it.
//
// "buddy" names the window looked up once, when the attribute is applied:
// each ancestor's descendants are searched, the spin's parent first; the
// buddy is not owned and must live as long as the spin (the layouts put the
// spin inside its buddy edit, or inside the edit part of a buddy combo).
// "min", "max", "def", "step" and "circle" are stored and change nothing.
// UI thread only; the window tree owns the control.
#pragma once

#include "soui/SSkin.h"
#include "soui/SWindow.h"

namespace SOUI {

class SSpinButtonEx : public SWindow, protected ITimelineHandler {
  SOUI_CLASS_NAME(SSpinButtonEx, L"spinex")

 public:
  // The parts of the control, as the hover and pressed parts hold them.
  enum { kNoPart = -1, kPartUp = 1, kPartDown = 2 };
  // Frames the first repeat waits for after the press, and frames between
  // the later ones.
  enum { kFirstDelayFrames = 50, kRepeatFrames = 6 };

  SSpinButtonEx();
  ~SSpinButtonEx() override;

  SWindow *GetBuddy() const { return m_pBuddy; }
  const SStringW &GetMin() const { return m_strMin; }
  const SStringW &GetMax() const { return m_strMax; }
  const SStringW &GetDef() const { return m_strDef; }
  const SStringW &GetStep() const { return m_strStep; }
  bool IsCircle() const { return m_bCircle; }
  // kPartUp or kPartDown for a point of the host (only its height counts).
  int HitTest(CPoint pt) const;

  SOUI_ATTRS_BEGIN()
    ATTR_SKIN(L"spinSkin", m_pSkin, kAttrRepaint)
    ATTR_STRINGW(L"min", m_strMin, kAttrNone)
    ATTR_STRINGW(L"max", m_strMax, kAttrNone)
    ATTR_STRINGW(L"def", m_strDef, kAttrNone)
    ATTR_STRINGW(L"step", m_strStep, kAttrNone)
    ATTR_CUSTOM(L"circle", OnAttrCircle)
    ATTR_CUSTOM(L"buddy", OnAttrBuddy)
  SOUI_ATTRS_END()

 protected:
  HRESULT OnAttrCircle(const SStringW &value, BOOL bLoading);
  HRESULT OnAttrBuddy(const SStringW &value, BOOL bLoading);

  void OnPaint(IRenderTarget *pRT) override;
  void OnLButtonDown(UINT nFlags, CPoint pt) override;
  void OnLButtonUp(UINT nFlags, CPoint pt) override;
  void OnMouseMove(UINT nFlags, CPoint pt) override;
  void OnMouseLeave() override;
  void OnShowWindow(BOOL bShow, UINT nStatus) override;
  void OnContainerChanged(ISwndContainer *pOld, ISwndContainer *pNew) override;
  void OnNextFrame() override;

 private:
  // Announces one step of `part` for the buddy.
  void Step(int part);
  // The button is held with the pointer over the pressed part.
  bool IsRepeating() const;
  void StartTimeline();
  void StopTimeline(ISwndContainer *pContainer);

  SStringW m_strMin = L"0";
  SStringW m_strMax = L"1000000";
  SStringW m_strDef = L"0";
  SStringW m_strStep = L"1";
  bool m_bCircle = true;
  ISkinObj *m_pSkin = nullptr;  // six states: up 0 to 2, down 3 to 5; held by the skin pool
  int m_iHoverPart = kNoPart;
  int m_iPressedPart = kNoPart;
  SWindow *m_pBuddy = nullptr;  // not owned
  bool m_bFirstDelay = false;   // the wait before the first repeat runs
  int m_nFrameCount = 0;
  bool m_bRegistered = false;   // with the container's timeline
};

}  // namespace SOUI
