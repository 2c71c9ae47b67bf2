/*
 * Turns presses on the two halves of a spin button into step events, and repeats them from
 * timeline frames while the button is held. A press records the pressed half, steps at once and
 * then registers for frames; each frame handler call decides whether another step is due. Pressed
 * half, hovered half and frame count are the shared state: moving the pointer only changes the
 * hovered half, which pauses the repeat without unregistering. Release, hiding and a container
 * change all unregister through one guarded helper.
 */
#include "controls/SpinButtonEx.h"

#include "Common/AppEvents.h"
#include "Utils/WideNumber.h"
#include "soui/SApplication.h"
#include "soui/controls/SSpinButtonCtrl.h"

namespace SOUI {

SSpinButtonEx::SSpinButtonEx() {
  m_bFocusable = TRUE;
  m_pSkin = GETSKIN(L"_skin.sys.btn.spin", 100);
  m_evtSet.addEvent(EventSpinButtonUp::EventID, EventSpinButtonUp::GetClassName());
  m_evtSet.addEvent(EventSpinButtonDown::EventID, EventSpinButtonDown::GetClassName());
  m_evtSet.addEvent(EventSpinValue2String::EventID, EventSpinValue2String::GetClassName());
}

SSpinButtonEx::~SSpinButtonEx() { StopTimeline(m_pContainer); }

// Blanks around the text are ignored, so " False " gives false, while an empty text gives true.
HRESULT SSpinButtonEx::OnAttrCircle(const SStringW &value, BOOL) {
  SStringW flag = value;
  flag.Trim();
  m_bCircle = !(flag == L"0" || flag.CompareNoCase(L"false") == 0);
  return S_OK;
}

// The nearest ancestor with a match wins. With the spin inside its buddy edit, the search below
// the edit cannot find the edit itself, so the match comes one level further up. No match leaves
// null, and steps then take the path without a buddy.
HRESULT SSpinButtonEx::OnAttrBuddy(const SStringW &value, BOOL) {
  m_pBuddy = nullptr;
  if (value.IsEmpty()) return S_OK;
  for (SWindow *ancestor = m_pParent; ancestor != nullptr && m_pBuddy == nullptr; ancestor = ancestor->GetParent())
    m_pBuddy = ancestor->FindChildByName(value);
  return S_OK;
}

// The middle row counts as up: with top 0 and bottom 21 the middle is 10, so y 10 is up and y 11
// is down.
int SSpinButtonEx::HitTest(CPoint pt) const {
  const CRect rc = GetClientRect();
  return pt.y > rc.top + (rc.bottom - rc.top) / 2 ? kPartDown : kPartUp;
}

void SSpinButtonEx::Step(int part) {
  EventSpinValue2String value(this);
  if (m_pBuddy == nullptr) {
    value.nValue = part;
    FireEvent(value);
    return;
  }
  // Read before the step event is fired, so the value sent afterwards is the text from before the
  // handler changed it.
  value.nValue = WideToInt(m_pBuddy->GetWindowText().c_str());
  if (part == kPartUp) {
    EventSpinButtonUp evt(m_pBuddy);
    FireEvent(evt);
  } else {
    EventSpinButtonDown evt(m_pBuddy);
    FireEvent(evt);
  }
  value.strValue.Format(L"%d", value.nValue);
  FireEvent(value);
}

bool SSpinButtonEx::IsRepeating() const {
  return (m_dwState & WndState_PushDown) && m_iPressedPart != kNoPart && m_iPressedPart == m_iHoverPart;
}

void SSpinButtonEx::StartTimeline() {
  if (!m_bRegistered && m_pContainer != nullptr && IsVisible(TRUE))
    m_bRegistered = m_pContainer->RegisterTimelineHandler(this) != FALSE;
}

// The flag makes repeated calls harmless, such as the destructor's after a container change.
void SSpinButtonEx::StopTimeline(ISwndContainer *pContainer) {
  if (m_bRegistered && pContainer != nullptr) pContainer->UnregisterTimelineHandler(this);
  m_bRegistered = false;
}

void SSpinButtonEx::OnLButtonDown(UINT nFlags, CPoint pt) {
  SWindow::OnLButtonDown(nFlags, pt);  // focus, capture, pressed
  m_iHoverPart = m_iPressedPart = HitTest(pt);
  Step(m_iPressedPart);
  m_bFirstDelay = true;
  m_nFrameCount = 0;
  StartTimeline();
}

void SSpinButtonEx::OnLButtonUp(UINT nFlags, CPoint pt) {
  SWindow::OnLButtonUp(nFlags, pt);  // releases the capture and the pressed state
  Invalidate();
  KillFocus();
  StopTimeline(m_pContainer);
  m_iPressedPart = kNoPart;
}

void SSpinButtonEx::OnMouseMove(UINT, CPoint pt) {
  const int part = HitTest(pt);
  if (part == m_iHoverPart) return;
  m_iHoverPart = part;
  Invalidate();
}

void SSpinButtonEx::OnMouseLeave() {
  SWindow::OnMouseLeave();
  m_iHoverPart = kNoPart;
  Invalidate();
}

// Hiding takes the capture away, so the release would never come here: the
// press ends with the repeat, instead of resuming unheld when shown again.
void SSpinButtonEx::OnShowWindow(BOOL bShow, UINT nStatus) {
  SWindow::OnShowWindow(bShow, nStatus);
  if (bShow) return;
  StopTimeline(m_pContainer);
  ModifyState(0, WndState_PushDown);
  m_iPressedPart = kNoPart;
}

// Taken out of the tree (destroyed with its row or dialog): the old
// container must not call it again.
void SSpinButtonEx::OnContainerChanged(ISwndContainer *pOld, ISwndContainer *pNew) {
  StopTimeline(pOld);
  SWindow::OnContainerChanged(pOld, pNew);
}

// Counts 0 to 49 are waited out, so frame 51 steps and leaves the count at 1; frame 57 finds 6,
// resets it and steps again. The count runs on during a pause, so a resumed repeat waits for the
// next reset.
void SSpinButtonEx::OnNextFrame() {
  if (m_bFirstDelay) {
    if (m_nFrameCount < kFirstDelayFrames) {
      ++m_nFrameCount;
      return;
    }
    m_nFrameCount = 0;
    m_bFirstDelay = false;
  }
  if (m_nFrameCount >= kRepeatFrames) m_nFrameCount = 0;
  if (m_nFrameCount == 0 && IsRepeating()) Step(m_iPressedPart);
  ++m_nFrameCount;
}

void SSpinButtonEx::OnPaint(IRenderTarget *pRT) {
  SWindow::OnPaint(pRT);
  if (m_pSkin == nullptr) return;
  const CRect rc = GetClientRect();
  const SIZE part = m_pSkin->GetSkinSize();
  const int left = rc.left + (rc.Width() - part.cx) / 2;
  // A height of 30 and a part height of 7 give a margin of 5: up covers 5 to 12, down 18 to 25.
  const int margin = (rc.Height() - part.cy) / 4;
  const CRect up(left, rc.top + margin, left + part.cx, rc.top + margin + part.cy);
  const CRect down(left, rc.bottom - margin - part.cy, left + part.cx, rc.bottom - margin);
  int hoverState = 0;
  if (IsDisabled(TRUE)) hoverState = 0;
  else if (m_dwState & (WndState_PushDown | WndState_Check)) hoverState = 2;
  else if (m_dwState & WndState_Hover) hoverState = 1;
  m_pSkin->DrawByState(pRT, &up, m_iHoverPart == kPartUp ? hoverState : 0);
  m_pSkin->DrawByState(pRT, &down, (m_iHoverPart == kPartDown ? hoverState : 0) + 3);
}

}  // namespace SOUI
