/*
 * Implements a scrolling list of rows of equal height with at most one selected row, leaving the
 * row count and the drawing of a row to other methods. Scroll positions are in pixels, so row
 * indexes and coordinates convert by plain multiplication and division with the item height.
 * Clicks and keys end in SelectByUser, which asks before it changes the selection, scrolls the row
 * into view and then reports. OnRowsChanged has to run after the row count or height changes, to
 * bring the selection and scroll range back in line.
 */
#include "soui/controls/SRowListBase.h"

#include "soui/SApplication.h"


#include <algorithm>

namespace SOUI {

SRowListBase::SRowListBase() {
  m_bFocusable = TRUE;
  GetEventSet()->addEvent(EventScroll::EventID, EventScroll::GetClassName());
}

int SRowListBase::HitTest(POINT pt) const {
  const CRect rows = GetRowsRect();
  if (!rows.PtInRect(pt) || m_nItemHeight <= 0) return -1;
  // With rows 24 high, a point 50 below the top and a position of 30, this is 80 / 24 = row 3. The
  // space below the last row gives -1.
  const int iItem = (pt.y - rows.top + GetScrollPos(TRUE)) / m_nItemHeight;
  return iItem < GetRowCount() ? iItem : -1;
}

CRect SRowListBase::GetItemRect(int iItem) const {
  const CRect rows = GetRowsRect();
  const int top = rows.top + iItem * m_nItemHeight - GetScrollPos(TRUE);
  return CRect(rows.left, top, rows.right, top + m_nItemHeight);
}

void SRowListBase::EnsureVisible(int iItem) {
  if (iItem < 0 || iItem >= GetRowCount()) return;
  const int top = iItem * m_nItemHeight, bottom = top + m_nItemHeight;
  const int page = GetRowsRect().Height(), pos = GetScrollPos(TRUE);
  // Scrolls by the least amount: with rows of 20, a page of 100 and position 0, row 7 ends at 160
  // and the position becomes 60.
  if (top < pos) OnScroll(TRUE, SB_THUMBPOSITION, top);
  else if (bottom > pos + page) OnScroll(TRUE, SB_THUMBPOSITION, bottom - page);
}

void SRowListBase::SelectByUser(int iItem) {
  if (iItem < 0 || iItem >= GetRowCount() || iItem == m_nSelItem) return;
  const int old = m_nSelItem;
  // A refusal leaves everything untouched. The new index is stored before scrolling and before
  // FireSelChanged, so handlers already see it.
  if (!FireSelChanging(old, iItem)) return;
  m_nSelItem = iItem;
  Invalidate();
  EnsureVisible(iItem);
  FireSelChanged(old, iItem);
}

void SRowListBase::OnRowsChanged() {
  // A selection past the end is dropped without any selection event.
  if (m_nSelItem >= GetRowCount()) m_nSelItem = -1;
  UpdateScrollBars();
  Invalidate();
}

void SRowListBase::UpdateScrollBars() {
  SScrollInfo si = GetScrollInfo(TRUE);
  si.nMin = 0;
  // The range is inclusive, hence the -1: ten rows of 24 give 0 to 239. An empty list gives 0 to 0
  // and so no bar.
  si.nMax = std::max(0, GetRowCount() * m_nItemHeight - 1);
  si.nPage = static_cast<UINT>(std::max(0, static_cast<int>(GetRowsRect().Height())));
  SetScrollInfo(TRUE, si, TRUE);
  // The bar narrows the rows but not their height: one pass is enough.
}

void SRowListBase::OnPaint(IRenderTarget *pRT) {
  SPanel::OnPaint(pRT);
  const CRect rows = GetRowsRect();
  if (m_nItemHeight <= 0 || rows.IsRectEmpty()) return;
  pRT->PushClipRect(&rows, RGN_AND);
  RECT clip;
  pRT->GetClipBox(&clip);
  const int pos = GetScrollPos(TRUE);
  // Only rows touching the clip box are drawn. At position 50 with rows of 20, a clip starting at
  // the top of the rows begins with row 2.
  const int first = std::max(0, (static_cast<int>(clip.top) - rows.top + pos) / m_nItemHeight);
  const int last = std::min(GetRowCount() - 1, (static_cast<int>(clip.bottom) - rows.top + pos) / m_nItemHeight);
  SPainter painter;
  BeforePaint(pRT, painter);
  for (int i = first; i <= last; ++i) {
    const CRect rc = GetItemRect(i);
    const BOOL selected = i == m_nSelItem;
    if (selected) pRT->FillSolidRect(&rc, m_crSelBkgnd);
    else if (m_crItemBkgnd != CR_INVALID) pRT->FillSolidRect(&rc, m_crItemBkgnd);
    const COLORREF old = pRT->SetTextColor(selected ? m_crSelText : GetTextColor());
    DrawRow(pRT, i, rc, selected);
    pRT->SetTextColor(old);
  }
  AfterPaint(pRT, painter);
  pRT->PopClip();
}

void SRowListBase::OnLButtonDown(UINT nFlags, CPoint pt) {
  if (HitScrollBar(pt, nullptr)) {
    SPanel::OnLButtonDown(nFlags, pt);
    return;
  }
  SetFocus();
  SelectByUser(HitTest(pt));
}

void SRowListBase::OnLButtonDbClick(UINT nFlags, CPoint pt) {
  if (HitScrollBar(pt, nullptr)) {
    // The second press of a fast double click on the bar is handled as an ordinary press, so it
    // pages or drags too.
    SPanel::OnLButtonDown(nFlags, pt);
    return;
  }
  const int iItem = HitTest(pt);
  if (iItem < 0) return;
  SelectByUser(iItem);
  FireDbClick(iItem);
}

void SRowListBase::OnKeyDown(UINT nChar, UINT, UINT) {
  const int count = GetRowCount();
  // Besides passing the key on, this keeps the final clamp from getting an upper bound of -1.
  if (count == 0) {
    SetMsgHandled(FALSE);
    return;
  }
  const int perPage = std::max(1, GetRowsRect().Height() / std::max(1, m_nItemHeight));
  int target = m_nSelItem;
  switch (nChar) {
    case VK_UP: target = m_nSelItem - 1; break;
    case VK_DOWN: target = m_nSelItem + 1; break;
    case VK_PRIOR: target = m_nSelItem - perPage; break;
    case VK_NEXT: target = m_nSelItem + perPage; break;
    case VK_HOME: target = 0; break;
    case VK_END: target = count - 1; break;
    default: SetMsgHandled(FALSE); return;
  }
  SelectByUser(std::clamp(target, 0, count - 1));
}

HRESULT SRowListBase::OnAttrItemHeight(const SStringW &value, BOOL) {
  if (AttrReadInt(value, &m_nItemHeight, 1, INT_MAX) != S_OK) return E_FAIL;
  m_nScrollLine = m_nItemHeight;
  OnRowsChanged();
  return S_OK;
}

}  // namespace SOUI
