/*
 * Shows one of several child pages at a time under a row of equally wide headers. The pages are
 * gathered from the child windows once those exist, and their order in m_pages is the index that
 * headers, hit tests and selection share. Clicks and titles are turned into such an index for
 * SetCurSel, which switches the visible page, repaints and then fires the event. With a tab height
 * of zero or less no header is painted or hit.
 */
#include "soui/controls/STabCtrl.h"

#include "soui/SApplication.h"


#include <algorithm>

namespace SOUI {

HRESULT STabPage::OnAttrTitle(const SStringW &value, BOOL) {
  m_strTitle = value;
  // The title is drawn by the parent in its header strip, so the parent is what needs repainting.
  if (GetParent()) GetParent()->Invalidate();
  return S_OK;
}

STabCtrl::STabCtrl() { GetEventSet()->addEvent(EventTabSelChanged::EventID, EventTabSelChanged::GetClassName()); }

BOOL STabCtrl::CreateChildren(pugi::xml_node xmlNode) {
  const BOOL ok = SWindow::CreateChildren(xmlNode);
  CollectPages();
  return ok;
}

void STabCtrl::CollectPages() {
  m_pages.clear();
  for (SWindow *c = GetWindow(GSW_FIRSTCHILD); c != nullptr; c = c->GetWindow(GSW_NEXTSIBLING))
    if (STabPage *page = sobj_cast<STabPage>(c)) m_pages.push_back(page);
  // An index past the end falls back to the last page: 5 with three pages becomes 2. Without pages
  // it becomes -1.
  if (m_nCurSel >= GetItemCount()) m_nCurSel = GetItemCount() - 1;
  if (m_nCurSel < 0 && !m_pages.empty()) m_nCurSel = 0;
  ShowOnly(m_nCurSel);
}

void STabCtrl::ShowOnly(int nIndex) {
  for (int i = 0; i < GetItemCount(); ++i) m_pages[i]->SetVisible(i == nIndex, TRUE);
}

BOOL STabCtrl::SetCurSel(int nIndex) {
  if (nIndex < 0 || nIndex >= GetItemCount()) return FALSE;
  // Selecting the current page succeeds but fires no event.
  if (nIndex == m_nCurSel) return TRUE;
  const int old = m_nCurSel;
  m_nCurSel = nIndex;
  ShowOnly(nIndex);
  Invalidate();
  EventTabSelChanged evt(this);
  evt.uOldSel = static_cast<UINT>(old);
  evt.uNewSel = static_cast<UINT>(nIndex);
  FireEvent(evt);
  return TRUE;
}

BOOL STabCtrl::SetCurSel(LPCWSTR pszTitle) {
  for (int i = 0; i < GetItemCount(); ++i)
    if (m_pages[i]->GetTitle() == pszTitle) return SetCurSel(i);
  return FALSE;
}

STabPage *STabCtrl::GetPage(int nIndex) const {
  return nIndex >= 0 && nIndex < GetItemCount() ? m_pages[nIndex] : nullptr;
}

STabPage *STabCtrl::GetPage(LPCWSTR pszTitle) const {
  for (STabPage *page : m_pages)
    if (page->GetTitle() == pszTitle) return page;
  return nullptr;
}

CRect STabCtrl::GetItemRect(int nIndex) const {
  if (m_nTabHeight <= 0 || nIndex < 0 || nIndex >= GetItemCount()) return CRect();
  const CRect rc = GetClientRect();
  // With a width of 80, header 2 spans 160 to 240 from the client's left edge.
  return CRect(rc.left + nIndex * m_nTabWidth, rc.top, rc.left + (nIndex + 1) * m_nTabWidth, rc.top + m_nTabHeight);
}

int STabCtrl::HitTest(POINT pt) const {
  for (int i = 0; i < GetItemCount(); ++i)
    if (GetItemRect(i).PtInRect(pt)) return i;
  return -1;
}

void STabCtrl::UpdateChildrenPosition() {
  CRect rcPages = GetLayoutRect();
  // The pages start below the headers, but never below the bottom of the layout area.
  if (m_nTabHeight > 0) rcPages.top = std::min(rcPages.bottom, GetClientRect().top + m_nTabHeight);
  for (STabPage *page : m_pages) page->Move(&rcPages);
  // Anything else the layout put in the tab control is placed as usual.
  bool others = false;
  for (SWindow *c = GetWindow(GSW_FIRSTCHILD); c != nullptr && !others; c = c->GetWindow(GSW_NEXTSIBLING))
    others = sobj_cast<STabPage>(c) == nullptr;
  if (others) SWindow::UpdateChildrenPosition();
}

void STabCtrl::OnPaint(IRenderTarget *pRT) {
  if (m_nTabHeight <= 0) return;
  SPainter painter;
  BeforePaint(pRT, painter);
  for (int i = 0; i < GetItemCount(); ++i) {
    CRect rc = GetItemRect(i);
    const int state = i == m_nCurSel ? 2 : (i == m_nHover ? 1 : 0);
    if (m_pTabSkin != nullptr) m_pTabSkin->DrawByState(pRT, &rc, state);
    else pRT->FillSolidRect(&rc, i == m_nCurSel ? m_crTabSel : m_crTab);
    SStringW title = m_pages[i]->GetTitle();
    pRT->DrawText(title, title.GetLength(), &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  AfterPaint(pRT, painter);
}

void STabCtrl::OnLButtonDown(UINT nFlags, CPoint pt) {
  // Only the headers are buttons: the rest of the strip does nothing.
  (void)nFlags;
  m_nPressed = HitTest(pt);
  if (m_nPressed >= 0) SetCapture();
}

void STabCtrl::OnLButtonUp(UINT nFlags, CPoint pt) {
  // The press is forgotten before anything else runs, so every way out leaves no header pressed.
  const int pressed = m_nPressed;
  m_nPressed = -1;
  (void)nFlags;
  if (pressed < 0) return;
  ReleaseCapture();
  // Releasing over another header, or outside them, cancels the click.
  if (HitTest(pt) != pressed) return;
  SetCurSel(pressed);
  FireCommand();
}

void STabCtrl::OnMouseMove(UINT, CPoint pt) {
  const int hover = HitTest(pt);
  if (hover == m_nHover) return;
  m_nHover = hover;
  Invalidate();
}

void STabCtrl::OnMouseLeave() {
  m_nHover = -1;
  Invalidate();
  SWindow::OnMouseLeave();
}

HRESULT STabCtrl::OnAttrCurSel(const SStringW &value, BOOL bLoading) {
  int n = 0;
  if (AttrReadInt(value, &n) != S_OK) return E_FAIL;
  // While loading, the pages may not exist yet, so the number is kept unchecked and CollectPages
  // brings it into range.
  if (bLoading || m_pages.empty()) m_nCurSel = n;
  else SetCurSel(n);
  return S_OK;
}

}  // namespace SOUI
