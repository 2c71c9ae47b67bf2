/*
 * Hosts the windows of one list row as a small window tree of its own, which the frame host draws
 * and feeds with mouse messages. The panel works in coordinates that start at 0,0; the container
 * tells where the row lies, and that offset is taken off on the way in (DoFrameEvent) and added on
 * the way out (OnInvalidate). As container of its own children it keeps their capture, focus and
 * hover in m_pCapture, m_pFocus and m_pHover, and involves the view when capture or focus is
 * taken. Events from inside reach the frame host wrapped in EventOfPanel.
 */
#include "soui/controls/SItemPanel.h"

#include "soui/SApplication.h"
#include "soui/SHostWnd.h"
#include "soui/STimeline.h"

namespace SOUI {

SItemPanel::SItemPanel(SWindow *pFrameHost, IItemContainer *pContainer)
    : m_pFrmHost(pFrameHost), m_pItemContainer(pContainer) {
  SetOwner(pFrameHost);
  SetContainer(this);
  GetEventSet()->addEvent(EventItemPanelClick::EventID, EventItemPanelClick::GetClassName());
  GetEventSet()->addEvent(EventItemPanelDbclick::EventID, EventItemPanelDbclick::GetClassName());
  GetEventSet()->addEvent(EventItemPanelRclick::EventID, EventItemPanelRclick::GetClassName());
}

SItemPanel *SItemPanel::Create(SWindow *pFrameHost, pugi::xml_node xmlNode, IItemContainer *pItemContainer) {
  auto *panel = new SItemPanel(pFrameHost, pItemContainer);
  if (xmlNode) panel->InitFromXml(xmlNode);
  return panel;
}

// The children go first, while the panel can still hear that they go.
SItemPanel::~SItemPanel() {
  while (SWindow *c = GetWindow(GSW_FIRSTCHILD)) DestroyChild(c);
  // The panel is its own container, so the pointer is cleared before the base destructor runs,
  // when this part of the object is gone.
  m_pContainer = nullptr;
}

CRect SItemPanel::GetItemRect() const {
  CRect rc;
  if (!m_pItemContainer->OnItemGetRect(this, rc)) return CRect();
  return rc;
}

void SItemPanel::SetPanelSize(CSize size) {
  const CRect rc(0, 0, size.cx, size.cy);
  if (!m_rcWindow.EqualRect(&rc) || m_bLayoutDirty) {
    // Cleared before Move, so a relayout asked for while moving sets the flag again and is not
    // lost.
    m_bLayoutDirty = false;
    Move(&rc);
  }
}

void SItemPanel::Draw(IRenderTarget *pRT, const CRect &rcItem, LPCRECT rcDirty) {
  SetPanelSize(rcItem.Size());
  CRect rcLocal = *rcDirty;
  // With the row at top 60, a dirty band from 70 to 80 becomes 10 to 20 in the panel.
  rcLocal.OffsetRect(-rcItem.left, -rcItem.top);
  POINT old{0, 0};
  pRT->OffsetViewportOrg(rcItem.left, rcItem.top, &old);
  RedrawRegion(pRT, &rcLocal);
  pRT->SetViewportOrg(old);
}

void SItemPanel::DoFrameEvent(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  const CRect rcItem = GetItemRect();
  // Handlers run below may drop the panel; the reference keeps it alive until the last use of its
  // members.
  AddRef();
  if (uMsg == WM_MOUSELEAVE) {
    if (m_pHover != nullptr) m_pHover->SSendMessage(WM_MOUSELEAVE);
    m_pHover = nullptr;
    Release();
    return;
  }
  const CPoint pt(GET_X_LPARAM(lParam) - rcItem.left, GET_Y_LPARAM(lParam) - rcItem.top);
  const LPARAM local = MAKELPARAM(pt.x, pt.y);
  SWindow *hit = SwndFromPoint(pt);
  // While a window holds the capture the hover stays where it is, so no leave or hover message
  // breaks into a drag.
  if (m_pCapture == nullptr && hit != m_pHover) {
    if (m_pHover != nullptr) m_pHover->SSendMessage(WM_MOUSELEAVE);
    m_pHover = hit;
    if (m_pHover != nullptr) m_pHover->SSendMessage(WM_MOUSEHOVER, wParam, local);
  }
  // The row's own events come first, whichever of its windows is hit.
  if (uMsg == WM_LBUTTONDOWN) {
    EventItemPanelClick evt(this);
    FireEvent(evt);
  } else if (uMsg == WM_LBUTTONDBLCLK) {
    EventItemPanelDbclick evt(this);
    FireEvent(evt);
  } else if (uMsg == WM_RBUTTONDOWN) {
    EventItemPanelRclick evt(this);
    FireEvent(evt);
  }
  SWindow *target = m_pCapture != nullptr ? m_pCapture : hit;
  // A captured window gets the message even if disabled, so it still sees the button come up.
  if (target != nullptr && (m_pCapture != nullptr || !target->IsDisabled(TRUE))) target->SSendMessage(uMsg, wParam, local);
  Release();
}

void SItemPanel::OnMouseRest(CPoint pt) {
  const CRect rcItem = GetItemRect();
  const CPoint local(pt.x - rcItem.left, pt.y - rcItem.top);
  if (m_pHover != nullptr && m_pHover != this) m_pHover->OnMouseRest(local);
  else SWindow::OnMouseRest(local);
}

BOOL SItemPanel::OnUpdateToolTip(CPoint pt, SStringW &strTip) {
  const CRect rcItem = GetItemRect();
  const CPoint local(pt.x - rcItem.left, pt.y - rcItem.top);
  if (m_pHover != nullptr && m_pHover != this) return m_pHover->OnUpdateToolTip(local, strTip);
  return SWindow::OnUpdateToolTip(local, strTip);
}

BOOL SItemPanel::OnSetCursor(const CPoint &pt) {
  const CRect rcItem = GetItemRect();
  const CPoint local(pt.x - rcItem.left, pt.y - rcItem.top);
  SWindow *from = m_pCapture != nullptr ? m_pCapture : m_pHover;
  // Asks from the innermost window outwards and stops short of the panel, whose own handler is the
  // fallback.
  for (SWindow *w = from; w != nullptr && w != this; w = w->GetParent())
    if (w->SSendMessage(WM_SETCURSOR, 0, MAKELPARAM(local.x, local.y)) != 0) return TRUE;
  return SWindow::OnSetCursor(local);
}

void SItemPanel::ModifyItemState(DWORD dwStateAdd, DWORD dwStateRemove) {
  // Muted so that a check or hover state set by the view is not raised as an event of the panel.
  GetEventSet()->setMutedState(true);
  ModifyState(dwStateAdd, dwStateRemove, TRUE);
  GetEventSet()->setMutedState(false);
}

void SItemPanel::OnLButtonUp(UINT nFlags, CPoint pt) {
  // Read first, since the base handler may clear the pushed state.
  const bool click = (GetState() & WndState_PushDown) && m_rcWindow.PtInRect(pt);
  GetEventSet()->setMutedState(true);
  SWindow::OnLButtonUp(nFlags, pt);
  GetEventSet()->setMutedState(false);
  if (click) FireCommand();
}

BOOL SItemPanel::OnRelayEvent(EventArgs &evt) {
  EventOfPanel wrapped(m_pFrmHost);
  wrapped.pPanel = this;
  // Points at the caller's event, so it is good only while FireEvent runs.
  wrapped.pOrgEvt = &evt;
  return m_pFrmHost->FireEvent(wrapped);
}

void SItemPanel::OnInvalidate(LPCRECT rc) {
  const CRect rcItem = GetItemRect();
  // A panel without a row in sight gets an empty rectangle and has nothing to redraw.
  if (rcItem.IsRectEmpty()) return;
  CRect rcHost = *rc;
  rcHost.OffsetRect(rcItem.left, rcItem.top);
  CRect clipped;
  if (!::IntersectRect(&clipped, &rcHost, &rcItem)) return;
  m_pFrmHost->InvalidateRect(&clipped);
  if (!m_pItemContainer->IsItemRedrawDelay())
    if (SHostWnd *host = SHostWnd::FromHwnd(GetHostHwnd())) host->UpdateWindow();
}

void SItemPanel::OnRequestRelayout() {
  m_bLayoutDirty = true;
  m_pItemContainer->OnItemRequestRelayout(this);
}

SWindow *SItemPanel::SetCapture(SWindow *pWnd) {
  SWindow *old = m_pCapture;
  m_pCapture = pWnd;
  m_pItemContainer->OnItemSetCapture(this, TRUE);
  return old;
}

BOOL SItemPanel::ReleaseCapture(SWindow *pWnd) {
  if (pWnd != m_pCapture) return FALSE;
  m_pCapture = nullptr;
  m_pItemContainer->OnItemSetCapture(this, FALSE);
  return TRUE;
}

void SItemPanel::SetFocus(SWindow *pWnd) {
  if (pWnd == m_pFocus) return;
  SWindow *old = m_pFocus;
  // The new focus is stored before either message goes out, so a handler that calls SetFocus again
  // with the same window returns at once.
  m_pFocus = pWnd;
  if (old != nullptr) old->SSendMessage(WM_KILLFOCUS, reinterpret_cast<WPARAM>(pWnd));
  if (pWnd != nullptr) {
    m_pFrmHost->SetFocus();
    pWnd->SSendMessage(WM_SETFOCUS, reinterpret_cast<WPARAM>(old));
  }
}

void SItemPanel::OnWindowGone(SWindow *pWnd) {
  if (m_pCapture == pWnd) ReleaseCapture(pWnd);
  if (m_pFocus == pWnd) m_pFocus = nullptr;
  if (m_pHover == pWnd) m_pHover = nullptr;
}

SStringW SItemPanel::GetTranslatorContext() {
  ISwndContainer *host = m_pFrmHost->GetContainer();
  return host != nullptr ? host->GetTranslatorContext() : SStringW();
}

BOOL SItemPanel::OnEraseBkgnd(IRenderTarget *pRT) {
  const CRect rc = GetClientRect();
  // A checked row without a colour for it can still take the hover colour.
  if ((GetState() & WndState_Check) && m_crSelected != CR_INVALID) pRT->FillSolidRect(&rc, m_crSelected);
  else if ((GetState() & WndState_Hover) && m_crHover != CR_INVALID) pRT->FillSolidRect(&rc, m_crHover);
  else return SWindow::OnEraseBkgnd(pRT);
  return TRUE;
}

BOOL SItemPanel::RegisterTimelineHandler(ITimelineHandler *pHandler) {
  ISwndContainer *host = m_pFrmHost->GetContainer();
  return host != nullptr ? host->RegisterTimelineHandler(pHandler) : FALSE;
}

// The frame host may have left its host since the registration: the
// handler leaves the timeline it is on all the same.
BOOL SItemPanel::UnregisterTimelineHandler(ITimelineHandler *pHandler) {
  ISwndContainer *host = m_pFrmHost->GetContainer();
  return host != nullptr ? host->UnregisterTimelineHandler(pHandler) : STimeline::Leave(pHandler);
}

}  // namespace SOUI
