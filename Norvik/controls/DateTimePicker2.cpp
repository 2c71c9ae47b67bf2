/*
 * Adds two stacked spin buttons to the date-time picker. GetSpinRects is the common geometry:
 * painting and hovering use it directly, while presses use the larger areas GetPressAreas derives
 * from it. The mouse handlers set the two state fields, and OnPaint turns them into skin states.
 */
#include "controls/DateTimePicker2.h"

#include "soui/SApplication.h"

using namespace SOUI;

namespace {

// Null without an application object; the spins then have no size and are not drawn.
ISkinObj *DefaultSpinSkin() {
  SApplication *app = SApplication::getSingletonPtr();
  return app != nullptr ? app->GetUiDef().GetSkin(L"_skin.sys.btn.spin") : nullptr;
}

}  // namespace

// The down skin can copy the up skin because m_pUpSkin is declared, and so initialised, first.
SDateTimePicker2::SDateTimePicker2() : m_pUpSkin(DefaultSpinSkin()), m_pDownSkin(m_pUpSkin) {}

void SDateTimePicker2::GetSpinRects(CRect *up, CRect *down) const {
  const CSize part = m_pUpSkin != nullptr ? CSize(m_pUpSkin->GetSkinSize()) : CSize(0, 0);
  CRect btn = GetDropBtnRect();
  btn.InflateRect(1, 1);
  const CRect rc = GetClientRect();
  // With a client height of 30 from top 0, a part 10 high and a gap of 5, top is (30 - 20 - 5) / 2
  // = 2: up spans 2 to 12, down 17 to 27.
  const int top = rc.top + (rc.Height() - 2 * part.cy - m_nSpinGap) / 2;
  *up = CRect(btn.left - part.cx, top, btn.left, top + part.cy);
  *down = CRect(btn.left - part.cx, up->bottom + m_nSpinGap, btn.left, up->bottom + m_nSpinGap + part.cy);
}

void SDateTimePicker2::GetPressAreas(CRect *up, CRect *down) const {
  GetSpinRects(up, down);
  const CRect rc = GetClientRect();
  up->top = rc.top;
  up->bottom += m_nSpinGap / 2;
  down->top -= m_nSpinGap / 2;
  down->bottom = rc.bottom;
}

void SDateTimePicker2::OnPaint(IRenderTarget *pRT) {
  SDateTimePicker::OnPaint(pRT);
  CRect up, down;
  GetSpinRects(&up, &down);
  if (m_pUpSkin != nullptr) m_pUpSkin->DrawByState(pRT, &up, m_upState);
  // The down looks follow the three up looks in the skin, so hovered, 1, draws state 4.
  if (m_pDownSkin != nullptr) m_pDownSkin->DrawByState(pRT, &down, m_downState + 3);
}

void SDateTimePicker2::OnLButtonDown(UINT nFlags, CPoint pt) {
  SetFocus();
  // A press while the calendar is open never gets here: it closes it.
  if (IsDropdown()) return;
  ResetTyping();
  if (GetDropBtnRect().PtInRect(pt)) {
    DropDown();
    return;
  }
  CRect up, down;
  GetPressAreas(&up, &down);
  if (up.PtInRect(pt)) {
    m_upState = kSpinPressed;
    StepSelectedField(1);
    InvalidateRect(&up);
  } else if (down.PtInRect(pt)) {
    m_downState = kSpinPressed;
    StepSelectedField(-1);
    InvalidateRect(&down);
  } else {
    SDateTimePicker::OnLButtonDown(nFlags, pt);
  }
}

void SDateTimePicker2::OnMouseMove(UINT nFlags, CPoint pt) {
  SDateTimePicker::OnMouseMove(nFlags, pt);
  CRect up, down;
  GetSpinRects(&up, &down);
  // Tested against the drawn spins, not the press areas, so moving beside a spin leaves both looks
  // as they were.
  if (up.PtInRect(pt)) {
    m_upState = kSpinHover;
    m_downState = kSpinNormal;
  } else if (down.PtInRect(pt)) {
    m_upState = kSpinNormal;
    m_downState = kSpinHover;
  }
  Invalidate();
}

void SDateTimePicker2::OnMouseLeave() {
  SDateTimePicker::OnMouseLeave();
  m_upState = m_downState = kSpinNormal;
  Invalidate();
}
