/*
 * Keeps a list of text rows with an image index and a data value each, and holds the selection on
 * the same row while others come and go. Adding or removing rows ends in OnRowsChanged, called
 * after m_nSelItem has been corrected, so the selection is valid by then. SetCurSel fires no event
 * itself; the Fire methods build the ones for selection and double click.
 */
#include "soui/controls/SListBox.h"

#include "../../Utf8Text.h"

namespace SOUI {

SListBox::SListBox() {
  GetEventSet()->addEvent(EventLBSelChanging::EventID, EventLBSelChanging::GetClassName());
  GetEventSet()->addEvent(EventLBSelChanged::EventID, EventLBSelChanged::GetClassName());
  GetEventSet()->addEvent(EventLBDbClick::EventID, EventLBDbClick::GetClassName());
}

int SListBox::AddString(LPCWSTR lpszItem, int nImage, LPARAM lParam) { return InsertString(-1, lpszItem, nImage, lParam); }

int SListBox::InsertString(int nIndex, LPCWSTR lpszItem, int nImage, LPARAM lParam) {
  if (nIndex < 0 || nIndex > GetCount()) nIndex = GetCount();
  m_items.insert(m_items.begin() + nIndex, Item{lpszItem, nImage, lParam});
  // A row put in at or above the selected one pushes it down: with row 3 selected, an insert at 1
  // or 3 makes it 4.
  if (m_nSelItem >= nIndex) ++m_nSelItem;
  OnRowsChanged();
  return nIndex;
}

BOOL SListBox::DeleteString(int nIndex) {
  if (nIndex < 0 || nIndex >= GetCount()) return FALSE;
  m_items.erase(m_items.begin() + nIndex);
  if (m_nSelItem == nIndex) m_nSelItem = -1;
  else if (m_nSelItem > nIndex) --m_nSelItem;
  OnRowsChanged();
  return TRUE;
}

void SListBox::DeleteAll() {
  m_items.clear();
  m_nSelItem = -1;
  SetScrollPos(TRUE, 0, FALSE);
  OnRowsChanged();
}

// Accepts -1 for no selection; other values outside the list are refused and leave the selection
// alone.
BOOL SListBox::SetCurSel(int nIndex) {
  if (nIndex < -1 || nIndex >= GetCount()) return FALSE;
  m_nSelItem = nIndex;
  EnsureVisible(nIndex);
  Invalidate();
  return TRUE;
}

SStringW SListBox::GetText(int nIndex) const {
  return nIndex >= 0 && nIndex < GetCount() ? m_items[nIndex].text : SStringW();
}

BOOL SListBox::GetText(int nIndex, SStringW &strText) const {
  if (nIndex < 0 || nIndex >= GetCount()) return FALSE;
  strText = m_items[nIndex].text;
  return TRUE;
}

LPARAM SListBox::GetItemData(int nIndex) const { return nIndex >= 0 && nIndex < GetCount() ? m_items[nIndex].data : 0; }

BOOL SListBox::SetItemData(int nIndex, LPARAM lParam) {
  if (nIndex < 0 || nIndex >= GetCount()) return FALSE;
  m_items[nIndex].data = lParam;
  return TRUE;
}

int SListBox::FindString(int nStartAfter, LPCWSTR pszFind) const {
  // Starts behind nStartAfter, so -1 searches from the top and 2 from row 3; the whole text must
  // match and the search does not wrap.
  for (int i = std::max(0, nStartAfter + 1); i < GetCount(); ++i)
    if (m_items[i].text == pszFind) return i;
  return -1;
}

BOOL SListBox::CreateChildren(pugi::xml_node xmlNode) {
  // The text attribute wins over the element's content as soon as it exists, even when empty.
  for (pugi::xml_node item : xmlNode.child("items").children("item"))
    AddString(Utf8ToWide(item.attribute("text") ? item.attribute("text").value() : item.text().get()),
              item.attribute("icon").as_int(-1), static_cast<LPARAM>(item.attribute("data").as_llong(0)));
  return TRUE;
}

void SListBox::DrawRow(IRenderTarget *pRT, int iItem, const CRect &rc, BOOL) {
  CRect rcText = rc;
  rcText.left += 4;
  const SStringW &text = m_items[iItem].text;
  pRT->DrawText(text, text.GetLength(), &rcText, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

BOOL SListBox::FireSelChanging(int nOld, int nNew) {
  EventLBSelChanging evt(this);
  evt.nOldSel = nOld;
  evt.nNewSel = nNew;
  FireEvent(evt);
  return !evt.bCancel;
}

void SListBox::FireSelChanged(int nOld, int nNew) {
  EventLBSelChanged evt(this);
  evt.nOldSel = nOld;
  evt.nNewSel = nNew;
  FireEvent(evt);
}

void SListBox::FireDbClick(int iItem) {
  EventLBDbClick evt(this);
  evt.nCurSel = iItem;
  FireEvent(evt);
}

}  // namespace SOUI
