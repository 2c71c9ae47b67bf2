// SDateTimePicker2 ("dateTimePicker2"): the kit's date-time picker with an
// up and a down spin stacked just left of its drop button. A press on a
// spin steps the selected field (the day when none is) as the mouse wheel
// does; the pointer over a spin shows it hovered, a press shows it pressed
// until the pointer moves over a spin again or leaves the picker. The
// drawing tools' line-attribute dialog builds one per anchor at run time.
//
//   <dateTimePicker2 name="time0" pos="[10,0,@170,-0" class="cls_border_blue"
//                    btnSkin="sys_dropbtn" dropWidth="240">
//     <calstyle ncSkin="_skin.sys.border" daySkin="_skin.sys.btn.normal" margin="1"/>
//   </dateTimePicker2>
//
// Own attributes (any case): spinUpSkin (states 0..2 draw the up spin),
// spinDownSkin (a six-state skin; states 3..5 draw the down spin), both
// "_skin.sys.btn.spin" by default, and spinInter (an integer, decimal or
// "0x": the pixels between the spins, 5 by default). The rest, and the
// "calstyle" child, are the kit picker's (SDateTimePicker.h).
// UI thread only; the window tree owns the control.
#pragma once

#include "soui/controls/SDateTimePicker.h"

class SDateTimePicker2 : public SOUI::SDateTimePicker {
  SOUI_CLASS_NAME(SDateTimePicker2, L"dateTimePicker2")

 public:
  SDateTimePicker2();

  // Where the spins are drawn, in host-client pixels: both as wide as the
  // up skin's part and as high, ending a pixel left of the drop button,
  // centred together on the client's height with the gap between them.
  void GetSpinRects(SOUI::CRect *up, SOUI::CRect *down) const;

  SOUI_ATTRS_BEGIN()
    ATTR_SKIN(L"spinUpSkin", m_pUpSkin, SOUI::kAttrRepaint)
    ATTR_SKIN(L"spinDownSkin", m_pDownSkin, SOUI::kAttrRepaint)
    ATTR_INT(L"spinInter", m_nSpinGap, SOUI::kAttrRepaint)
  SOUI_ATTRS_END()

 protected:
  void OnPaint(SOUI::IRenderTarget *pRT) override;
  void OnLButtonDown(UINT nFlags, SOUI::CPoint pt) override;
  void OnMouseMove(UINT nFlags, SOUI::CPoint pt) override;
  void OnMouseLeave() override;

 private:
  // The looks of a spin.
  enum SpinState { kSpinNormal = 0, kSpinHover = 1, kSpinPressed = 2 };
  // The press areas: each spin widened by half the gap towards the other,
  // and out to the client's edge on its own side.
  void GetPressAreas(SOUI::CRect *up, SOUI::CRect *down) const;

  int m_upState = kSpinNormal;
  SOUI::ISkinObj *m_pUpSkin;  // held by the skin pool
  int m_downState = kSpinNormal;
  SOUI::ISkinObj *m_pDownSkin;
  int m_nSpinGap = 5;
};
