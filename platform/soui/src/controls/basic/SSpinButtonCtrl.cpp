#include "soui/controls/SSpinButtonCtrl.h"

#include "DrawHelpers.h"

#include <algorithm>
#include <cwchar>

namespace SOUI {
namespace {

// The repeat, in timeline frames (10 ms): the wait after the press, the
// first interval, and the shortest one it speeds up to, one frame shorter
// every few repeats.
constexpr int kFirstDelayFrames = 40;
constexpr int kFirstIntervalFrames = 8;
constexpr int kFastestIntervalFrames = 2;
constexpr int kRepeatsPerSpeedUp = 3;

}  // namespace

SSpinButtonCtrl::SSpinButtonCtrl() {
  GetEventSet()->addEvent(EventSpinValue2String::EventID, EventSpinValue2String::GetClassName());
}

SSpinButtonCtrl::~SSpinButtonCtrl() { StopRepeat(); }

void SSpinButtonCtrl::SetValue(int nValue) {
  m_nValue = std::clamp(nValue, m_nMin, m_nMax);
  EventSpinValue2String evt(this);
  evt.nValue = m_nValue;
  evt.strValue = SStringW(std::to_wstring(m_nValue));
  FireEvent(evt);
  if (SWindow *buddy = GetBuddy()) buddy->SetWindowText(evt.strValue);
}

void SSpinButtonCtrl::SetRange(int nMin, int nMax) {
  m_nMin = nMin;
  m_nMax = std::max(nMin, nMax);
  m_nValue = std::clamp(m_nValue, m_nMin, m_nMax);
}

SWindow *SSpinButtonCtrl::GetBuddy() const {
  if (m_strBuddy.IsEmpty()) return nullptr;
  for (SWindow *w = m_pParent; w != nullptr; w = w->GetParent())
    if (SWindow *found = w->FindChildByName(m_strBuddy)) return found;
  return nullptr;
}

void SSpinButtonCtrl::OnSpin(bool bUp) {
  if (SWindow *buddy = GetBuddy()) {
    // A number typed into the buddy is where the step starts.
    const SStringW text = buddy->GetWindowText();
    wchar_t *end = nullptr;
    const long typed = std::wcstol(text.c_str(), &end, 10);
    if (!text.IsEmpty() && end != nullptr && *end == 0) m_nValue = std::clamp(static_cast<int>(typed), m_nMin, m_nMax);
  }
  long long next = static_cast<long long>(m_nValue) + (bUp ? m_nStep : -m_nStep);
  if (m_bCircle && next > m_nMax) next = m_nMin;
  else if (m_bCircle && next < m_nMin) next = m_nMax;
  SetValue(static_cast<int>(std::clamp<long long>(next, m_nMin, m_nMax)));
}

HRESULT SSpinButtonCtrl::OnAttrMin(const SStringW &value, BOOL) {
  int n = 0;
  if (AttrReadInt(value, &n) != S_OK) return E_FAIL;
  SetRange(n, std::max(n, m_nMax));
  return S_OK;
}

HRESULT SSpinButtonCtrl::OnAttrMax(const SStringW &value, BOOL) {
  int n = 0;
  if (AttrReadInt(value, &n) != S_OK) return E_FAIL;
  SetRange(std::min(m_nMin, n), n);
  return S_OK;
}

// The layout's value is no change: the buddy is not written.
HRESULT SSpinButtonCtrl::OnAttrValue(const SStringW &value, BOOL) {
  int n = 0;
  if (AttrReadInt(value, &n) != S_OK) return E_FAIL;
  m_nValue = std::clamp(n, m_nMin, m_nMax);
  return S_OK;
}

// A skin is drawn per arrow, not over the whole control: its first half of
// states (normal, hover, pushed) is the up arrow's, its second the down
// arrow's, as the kit's "_skin.sys.btn.spin" lays them out.
BOOL SSpinButtonCtrl::OnEraseBkgnd(IRenderTarget *pRT) {
  if (m_pBgSkin != nullptr) return TRUE;
  return SWindow::OnEraseBkgnd(pRT);
}

int SSpinButtonCtrl::ArrowState(int part) const {
  if (IsDisabled(TRUE)) return 0;
  if (m_iPushed == part && (m_dwState & WndState_PushDown)) return 2;
  return m_iHover == part ? 1 : 0;
}

void SSpinButtonCtrl::OnPaint(IRenderTarget *pRT) {
  const CRect rc = GetClientRect();
  const int mid = rc.top + rc.Height() / 2;
  const CRect halves[2] = {CRect(rc.left, rc.top, rc.right, mid), CRect(rc.left, mid, rc.right, rc.bottom)};
  if (m_pBgSkin != nullptr) {
    const int perArrow = std::max(1, m_pBgSkin->GetStates() / 2);
    for (int i = 0; i < 2; ++i)
      m_pBgSkin->DrawByState(pRT, &halves[i], std::min(i * perArrow + std::min(ArrowState(i), perArrow - 1),
                                                       m_pBgSkin->GetStates() - 1));
    return;
  }
  for (int i = 0; i < 2; ++i) {
    pRT->FillSolidRect(&halves[i], ArrowState(i) == 2 ? RGBA(0xC0, 0xC0, 0xC0, 0xFF) : RGBA(0xEE, 0xEE, 0xEE, 0xFF));
    DrawFrame(pRT, halves[i], RGBA(0x90, 0x90, 0x90, 0xFF));
    const CPoint c = halves[i].CenterPoint();
    const int d = i == 0 ? -1 : 1;
    const POINT arrow[3] = {{c.x - 3, c.y - d * 2}, {c.x, c.y + d * 1}, {c.x + 3, c.y - d * 2}};
    DrawPolyline(pRT, arrow, 3, IsDisabled() ? RGBA(0xA0, 0xA0, 0xA0, 0xFF) : RGBA(0x30, 0x30, 0x30, 0xFF), 1);
  }
}

int SSpinButtonCtrl::PartAt(CPoint pt) const {
  const CRect rc = GetClientRect();
  return pt.y < rc.top + rc.Height() / 2 ? 0 : 1;
}

void SSpinButtonCtrl::OnLButtonDown(UINT nFlags, CPoint pt) {
  SWindow::OnLButtonDown(nFlags, pt);
  m_iPushed = PartAt(pt);
  m_bOverPushed = true;
  OnSpin(m_iPushed == 0);
  m_nFrames = kFirstDelayFrames;
  m_nRepeats = 0;
  if (!m_bRepeating && m_pContainer != nullptr) m_bRepeating = m_pContainer->RegisterTimelineHandler(this) != FALSE;
}

void SSpinButtonCtrl::OnLButtonUp(UINT nFlags, CPoint pt) {
  StopRepeat();
  SWindow::OnLButtonUp(nFlags, pt);
  m_iPushed = -1;
  Invalidate();
}

void SSpinButtonCtrl::OnMouseMove(UINT, CPoint pt) {
  // Off the pushed arrow the repeat pauses; back over it, it goes on.
  m_bOverPushed = m_iPushed >= 0 && m_rcWindow.PtInRect(pt) && PartAt(pt) == m_iPushed;
  const int hover = m_rcWindow.PtInRect(pt) ? PartAt(pt) : -1;
  if (hover != m_iHover) {
    m_iHover = hover;
    Invalidate();
  }
}

void SSpinButtonCtrl::OnMouseLeave() {
  SWindow::OnMouseLeave();
  m_iHover = -1;
  Invalidate();
}

void SSpinButtonCtrl::OnNextFrame() {
  if (m_iPushed < 0 || !(m_dwState & WndState_PushDown)) {
    StopRepeat();
    return;
  }
  if (--m_nFrames > 0) return;
  m_nFrames = std::max(kFastestIntervalFrames, kFirstIntervalFrames - m_nRepeats / kRepeatsPerSpeedUp);
  if (!m_bOverPushed) return;
  ++m_nRepeats;
  OnSpin(m_iPushed == 0);
}

// Leaving the tree (destroyed with its row or parent) ends the repeat while
// the old container can still be told.
void SSpinButtonCtrl::OnContainerChanged(ISwndContainer *pOld, ISwndContainer *pNew) {
  if (m_bRepeating && pOld != nullptr) pOld->UnregisterTimelineHandler(this);
  m_bRepeating = false;
  SWindow::OnContainerChanged(pOld, pNew);
}

void SSpinButtonCtrl::StopRepeat() {
  if (m_bRepeating && m_pContainer != nullptr) m_pContainer->UnregisterTimelineHandler(this);
  m_bRepeating = false;
}

}  // namespace SOUI
