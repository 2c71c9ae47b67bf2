/*
 * Holds the rows as pen widths and styles and shows them through the scroll view, every row
 * equally high. UpdateViewSize turns the row count into the scrollable extent; ItemRect and
 * HitTest convert between row indexes and pixels using the scroll position, and painting and the
 * mouse handlers rely on them. Mouse and keyboard track a hot row and a selected row, -1 meaning
 * none, and move the selection through ChangeSelection, which tells subscribers before and after.
 */
#include "controls/LineList.h"

#include "soui/controls/SListBox.h"

#include <algorithm>

using namespace SOUI;

int LineStyleFromText(const SStringW &text) {
  static const struct {
    const wchar_t *word;
    int style;
  } kStyles[] = {{L"solid", PS_SOLID}, {L"dash", PS_DASH}, {L"dot", PS_DOT}, {L"dashdot", PS_DASHDOT},
                 {L"dashdotdot", PS_DASHDOTDOT}};
  for (const auto &s : kStyles)
    if (text == s.word) return s.style;
  return PS_SOLID;
}

SLineList::SLineList() {
  m_bFocusable = TRUE;
  // Rows are as wide as the list: it only ever scrolls up and down.
  ShowScrollBar(SB_HORZ, FALSE);
  m_evtSet.addEvent(EventLBSelChanging::EventID, EventLBSelChanging::GetClassName());
  m_evtSet.addEvent(EventLBSelChanged::EventID, EventLBSelChanged::GetClassName());
  m_evtSet.addEvent(EventLBDbClick::EventID, EventLBDbClick::GetClassName());
}

HRESULT SLineList::OnAttrItemHeight(const SStringW &value, BOOL bLoading) {
  SLayoutSize height;
  if (!SLayoutSize::Parse(value, &height) || height.value <= 0) return E_FAIL;
  m_itemHeight = height;
  UpdateViewSize();
  OnAttributeEffect(kAttrRepaint, bLoading);
  return S_OK;
}

void SLineList::AddItem(int size, int style) {
  m_items.push_back(LineItem{size, style});
  UpdateViewSize();
}

const LineItem *SLineList::GetItem(int index) const {
  return index >= 0 && index < GetCount() ? &m_items[static_cast<size_t>(index)] : nullptr;
}

// At least 1, because hit testing, scrolling and painting divide by it and a small length may
// scale down to 0.
int SLineList::GetItemHeight() const { return std::max(1, m_itemHeight.ToPixels(GetScale())); }

void SLineList::DeleteAll() {
  m_items.clear();
  m_iSel = m_iHot = -1;
  SetViewSize(CSize(0, 0));
}

void SLineList::UpdateViewSize() {
  const int height = GetCount() * GetItemHeight();
  const CRect rc = GetClientRect();
  // Measured from the window, not the client area, and then less the scroll bar when the rows are
  // too tall: ten rows of 25 in a client height of 200 give up m_nSbWid, four rows keep the full
  // width.
  int width = m_rcWindow.Width() - m_rcUserMargin.left - m_rcUserMargin.right;
  if (height > rc.Height()) width -= m_nSbWid;
  SetViewSize(CSize(std::max(0, width), height));
}

void SLineList::OnSize(UINT nType, CSize size) {
  SScrollView::OnSize(nType, size);
  UpdateViewSize();
}

CRect SLineList::ItemRect(int index) const {
  const CRect rc = GetClientRect();
  const int h = GetItemHeight();
  // With rows of 25 and a scroll position of 30, row 2 starts 50 - 30 = 20 pixels below the client
  // top.
  const int top = rc.top + index * h - GetScrollPos(TRUE);
  return CRect(rc.left, top, rc.right, top + h);
}

int SLineList::HitTest(CPoint pt) const {
  const CRect rc = GetClientRect();
  // Also keeps the division below from seeing a point just above the client area, which would
  // round towards zero and hit a row.
  if (!rc.PtInRect(pt)) return -1;
  const int index = (pt.y - rc.top + GetScrollPos(TRUE)) / GetItemHeight();
  return index < GetCount() ? index : -1;
}

void SLineList::RedrawItem(int index) {
  if (index < 0 || index >= GetCount()) return;
  const CRect rc = ItemRect(index);
  InvalidateRect(&rc);
}

void SLineList::EnsureVisible(int index) {
  if (index < 0 || index >= GetCount()) return;
  const int h = GetItemHeight();
  // The first row wholly in view, rounded up past a cut one. With rows of 25, scroll position 50
  // and a client height of 100, first is 2 and visible 4, so rows 2 to 5 need no scrolling; row 7
  // gives 7 - 2 + 1 - 4 = 2 rows down, row 0 gives 2 rows up.
  const int first = (GetScrollPos(TRUE) + h - 1) / h;
  const int visible = GetClientRect().Height() / h;
  if (index >= first && index < first + visible) return;
  const int rows = index < first ? index - first : index - first + 1 - visible;
  const CPoint origin = GetViewOrigin();
  SetViewOrigin(CPoint(origin.x, origin.y + rows * h));
}

void SLineList::ShowList(BOOL bShow) {
  if (!bShow) m_iHot = -1;
  SetVisible(bShow, TRUE);
}

void SLineList::ChangeSelection(int index) {
  EventLBSelChanging changing(this);
  changing.nOldSel = m_iSel;
  changing.nNewSel = index;
  FireEvent(changing);
  // Cancelled, the old selection stands and nothing is redrawn. An index of -1 is accepted and
  // clears the selection.
  if (changing.bCancel) return;
  const int old = m_iSel;
  m_iSel = index;
  RedrawItem(old);
  RedrawItem(index);
  EventLBSelChanged changed(this);
  changed.nOldSel = old;
  changed.nNewSel = index;
  FireEvent(changed);
}

void SLineList::OnPaint(IRenderTarget *pRT) {
  SScrollView::OnPaint(pRT);
  const CRect rc = GetClientRect();
  const int h = GetItemHeight();
  const int first = GetScrollPos(TRUE) / h;
  // The extra row covers one cut at the bottom when the top one is cut too: at scroll position 30
  // with rows of 25 in 100 pixels, rows 1 to 5 are painted.
  const int last = std::min(GetCount(), first + (rc.Height() + h - 1) / h + 1);
  pRT->PushClipRect(&rc, RGN_AND);
  for (int i = first; i < last; ++i) {
    const CRect row = ItemRect(i);
    COLORREF bkgnd = m_crItemBkgnd;
    if (i % 2 == 1 && m_crItemBkgnd2 != CR_INVALID) bkgnd = m_crItemBkgnd2;
    if (i == m_iSel && m_crItemSelBkgnd != CR_INVALID) bkgnd = m_crItemSelBkgnd;
    else if (HotTracking() && i == m_iHot && m_crItemHotBkgnd != CR_INVALID) bkgnd = m_crItemHotBkgnd;
    if (bkgnd != CR_INVALID) pRT->FillSolidRect(&row, bkgnd);

    const LineItem &item = m_items[static_cast<size_t>(i)];
    RefPtr<IPen> pen;
    pRT->CreatePen(item.style, RGBA(0, 0, 0, 0xFF), item.size, pen.Receive());
    RefPtr<IRenderObj> previous;
    pRT->SelectObject(pen.get(), previous.Receive());
    const int y = row.top + row.Height() / 2;
    const POINT line[2] = {{row.left, y}, {row.right, y}};
    pRT->DrawLines(line, 2);
    if (previous) pRT->SelectObject(previous.get());
  }
  pRT->PopClip();
}

void SLineList::OnMouseMove(UINT nFlags, CPoint pt) {
  SScrollView::OnMouseMove(nFlags, pt);
  const int hot = HitTest(pt);
  if (hot == m_iHot) return;
  const int old = m_iHot;
  m_iHot = hot;
  if (!HotTracking()) return;
  RedrawItem(old);
  RedrawItem(hot);
  RedrawItem(m_iSel);
}

void SLineList::OnMouseLeave() {
  SScrollView::OnMouseLeave();
  const int old = m_iHot;
  m_iHot = -1;
  RedrawItem(old);
}

void SLineList::OnLButtonDown(UINT nFlags, CPoint pt) {
  SScrollView::OnLButtonDown(nFlags, pt);
  if (HotTracking()) return;
  m_iHot = HitTest(pt);
  if (m_iHot != m_iSel) ChangeSelection(m_iHot);
}

void SLineList::OnLButtonUp(UINT nFlags, CPoint pt) {
  if (HotTracking()) {
    // Must come before the base handler, whose EventCmd makes the line box close its drop-down.
    m_iHot = HitTest(pt);
    if (m_iHot != m_iSel) ChangeSelection(m_iHot);
  }
  SScrollView::OnLButtonUp(nFlags, pt);
}

void SLineList::OnLButtonDbClick(UINT, CPoint pt) {
  m_iHot = HitTest(pt);
  if (m_iHot != m_iSel) ChangeSelection(m_iHot);
  EventLBDbClick evt(this);
  // The row under the pointer, even if the change to it was cancelled; -1 off the rows.
  evt.nCurSel = m_iHot;
  FireEvent(evt);
}

void SLineList::OnKeyDown(UINT nChar, UINT, UINT) {
  // With nothing selected or hot this is -1, so Down goes to row 0 and Up is passed on as
  // unhandled.
  const int start = HotTracking() && m_iHot != -1 ? m_iHot : m_iSel;
  int next = -1;
  if (nChar == VK_DOWN && start < GetCount() - 1) next = start + 1;
  else if (nChar == VK_UP && start > 0) next = start - 1;
  if (next == -1) {
    SetMsgHandled(FALSE);
    return;
  }
  const int oldHot = m_iHot;
  if (HotTracking()) m_iHot = -1;
  EnsureVisible(next);
  if (next != m_iSel) ChangeSelection(next);
  // ChangeSelection redraws just the old and new selection. With row 4 hot and row 1 selected,
  // Down selects 5 and redraws 1 and 5; row 4 would keep its highlight without this.
  if (oldHot != -1 && oldHot != m_iSel && oldHot != next) RedrawItem(oldHot);
}

void SLineList::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (SWindow *owner = GetOwner()) owner->SSendMessage(WM_CHAR, nChar, MAKELPARAM(nRepCnt, nFlags));
}
