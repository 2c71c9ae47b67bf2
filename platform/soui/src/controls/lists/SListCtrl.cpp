/*
 * Shows a table of text cells under a header that is a child window. The header holds the columns
 * and their widths, and m_rows holds the cells, which may be fewer than the columns: a cell that
 * was never set reads as empty and is not drawn. The header is made in the constructor, so the
 * other methods use it without a check. Inserting or deleting rows corrects m_nSelItem before
 * OnRowsChanged is called.
 */
#include "soui/controls/SListCtrl.h"


#include <algorithm>

namespace SOUI {

SListCtrl::SListCtrl() {
  GetEventSet()->addEvent(EventLCSelChanging::EventID, EventLCSelChanging::GetClassName());
  GetEventSet()->addEvent(EventLCSelChanged::EventID, EventLCSelChanged::GetClassName());
  GetEventSet()->addEvent(EventLCDbClick::EventID, EventLCDbClick::GetClassName());
  m_pHeader = new SHeaderCtrl();
  InsertChild(m_pHeader);
}

int SListCtrl::InsertColumn(int nIndex, LPCWSTR pszText, int nWidth) {
  const int at = m_pHeader->InsertItem(nIndex, pszText, nWidth);
  // Cells from the new column on move one to the right; a row too short to reach it needs no
  // change.
  for (Row &row : m_rows)
    if (static_cast<int>(row.cells.size()) > at) row.cells.insert(row.cells.begin() + at, SStringW());
  Invalidate();
  return at;
}

int SListCtrl::InsertItem(int nItem, LPCWSTR pszText, int) {
  if (nItem < 0 || nItem > GetItemCount()) nItem = GetItemCount();
  Row row;
  row.cells.push_back(pszText);
  m_rows.insert(m_rows.begin() + nItem, row);
  if (m_nSelItem >= nItem) ++m_nSelItem;
  OnRowsChanged();
  return nItem;
}

BOOL SListCtrl::SetSubItemText(int nItem, int nSubItem, LPCWSTR pszText) {
  // Column 0 can be set even while the header has no columns, as InsertItem fills it too.
  if (nItem < 0 || nItem >= GetItemCount() || nSubItem < 0 || nSubItem >= std::max(1, GetColumnCount())) return FALSE;
  std::vector<SStringW> &cells = m_rows[nItem].cells;
  // Setting cell 3 of a row with one cell makes four, with 1 and 2 empty.
  if (static_cast<int>(cells.size()) <= nSubItem) cells.resize(static_cast<size_t>(nSubItem) + 1);
  cells[nSubItem] = pszText;
  const CRect rcRow = GetItemRect(nItem);
  InvalidateRect(&rcRow);
  return TRUE;
}

SStringW SListCtrl::GetSubItemText(int nItem, int nSubItem) const {
  if (nItem < 0 || nItem >= GetItemCount() || nSubItem < 0) return SStringW();
  const std::vector<SStringW> &cells = m_rows[nItem].cells;
  return nSubItem < static_cast<int>(cells.size()) ? cells[nSubItem] : SStringW();
}

BOOL SListCtrl::SetItemData(int nItem, DWORD_PTR dwData) {
  if (nItem < 0 || nItem >= GetItemCount()) return FALSE;
  m_rows[nItem].data = dwData;
  return TRUE;
}

DWORD_PTR SListCtrl::GetItemData(int nItem) const {
  return nItem >= 0 && nItem < GetItemCount() ? m_rows[nItem].data : 0;
}

void SListCtrl::SetSelectedItem(int nItem) {
  if (nItem < -1 || nItem >= GetItemCount()) return;
  m_nSelItem = nItem;
  EnsureVisible(nItem);
  Invalidate();
}

BOOL SListCtrl::DeleteItem(int nItem) {
  if (nItem < 0 || nItem >= GetItemCount()) return FALSE;
  m_rows.erase(m_rows.begin() + nItem);
  // The selection goes with a deleted row and follows a row further down: 4 becomes 3 when row 1
  // goes.
  if (m_nSelItem == nItem) m_nSelItem = -1;
  else if (m_nSelItem > nItem) --m_nSelItem;
  OnRowsChanged();
  return TRUE;
}

void SListCtrl::DeleteAllItems() {
  m_rows.clear();
  m_nSelItem = -1;
  SetScrollPos(TRUE, 0, FALSE);
  OnRowsChanged();
}

BOOL SListCtrl::CreateChildren(pugi::xml_node xmlNode) {
  if (pugi::xml_node header = xmlNode.child("header")) m_pHeader->InitFromXml(header);
  return TRUE;
}

CRect SListCtrl::GetRowsRect() const {
  CRect rc = GetClientRect();
  // Held to the client area: a header 24 high in a client area from 0 to 15 gives a top of 15 and
  // an empty area, not a negative height.
  rc.top = std::min(rc.bottom, rc.top + m_nHeaderHeight);
  return rc;
}

void SListCtrl::UpdateChildrenPosition() {
  const CRect rc = GetClientRect();
  const CRect rcHeader(rc.left, rc.top, rc.right, std::min(rc.bottom, rc.top + m_nHeaderHeight));
  m_pHeader->Move(&rcHeader);
  m_pHeader->SetVisible(m_nHeaderHeight > 0);
}

void SListCtrl::DrawRow(IRenderTarget *pRT, int iItem, const CRect &rc, BOOL) {
  const std::vector<SStringW> &cells = m_rows[iItem].cells;
  int x = rc.left;
  for (int c = 0; c < GetColumnCount(); ++c) {
    const int width = m_pHeader->GetItemWidth(c);
    if (c < static_cast<int>(cells.size()) && !cells[c].IsEmpty()) {
      // With widths 80 and 60 and the row at 0, the second text runs from 82 to 138.
      CRect rcCell(x + 2, rc.top, x + width - 2, rc.bottom);
      pRT->DrawText(cells[c], cells[c].GetLength(), &rcCell, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
    x += width;
  }
}

BOOL SListCtrl::FireSelChanging(int nOld, int nNew) {
  EventLCSelChanging evt(this);
  evt.nOldSel = nOld;
  evt.nNewSel = nNew;
  FireEvent(evt);
  return !evt.bCancel;
}

void SListCtrl::FireSelChanged(int nOld, int nNew) {
  EventLCSelChanged evt(this);
  evt.nOldSel = nOld;
  evt.nNewSel = nNew;
  FireEvent(evt);
}

void SListCtrl::FireDbClick(int iItem) {
  EventLCDbClick evt(this);
  evt.nCurSel = iItem;
  FireEvent(evt);
}

HRESULT SListCtrl::OnAttrHeaderHeight(const SStringW &value, BOOL bLoading) {
  if (AttrReadInt(value, &m_nHeaderHeight, 0, INT_MAX) != S_OK) return E_FAIL;
  OnAttributeEffect(kAttrRelayout, bLoading);
  // The rows' area changes height with the header, so the rows are settled again.
  OnRowsChanged();
  return S_OK;
}

}  // namespace SOUI
