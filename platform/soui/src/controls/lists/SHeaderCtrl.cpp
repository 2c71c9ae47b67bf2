/*
 * Shows a row of column titles side by side and turns a press and release on the same one into
 * EventHeaderClick. Columns live in m_items from left to right; no positions are stored, so
 * painting and hit testing both add up the widths through GetItemRect. A press on a column takes
 * the mouse capture, and the release gives it back before the event is fired.
 */
#include "soui/controls/SHeaderCtrl.h"

#include "soui/SApplication.h"

#include "../../Utf8Text.h"

namespace SOUI {

SHeaderCtrl::SHeaderCtrl() { GetEventSet()->addEvent(EventHeaderClick::EventID, EventHeaderClick::GetClassName()); }

int SHeaderCtrl::InsertItem(int iItem, LPCWSTR pszText, int nWidth) {
  if (iItem < 0 || iItem > GetItemCount()) iItem = GetItemCount();
  Item item;
  item.text = pszText;
  item.width = std::max(0, nWidth);
  m_items.insert(m_items.begin() + iItem, item);
  Invalidate();
  return iItem;
}

BOOL SHeaderCtrl::DeleteItem(int iItem) {
  if (iItem < 0 || iItem >= GetItemCount()) return FALSE;
  m_items.erase(m_items.begin() + iItem);
  Invalidate();
  return TRUE;
}

void SHeaderCtrl::DeleteAllItems() {
  m_items.clear();
  Invalidate();
}

BOOL SHeaderCtrl::SetItemWidth(int iItem, int nWidth) {
  if (iItem < 0 || iItem >= GetItemCount() || nWidth < 0) return FALSE;
  m_items[iItem].width = nWidth;
  Invalidate();
  return TRUE;
}

void SHeaderCtrl::SetItemSort(int iItem, SHDSORTFLAG flag) {
  if (iItem < 0 || iItem >= GetItemCount()) return;
  m_items[iItem].sort = flag;
  Invalidate();
}

// Sums the widths to the left of the item: with widths 50, 80 and 30 and the client area starting
// at 0, item 2 spans 130 to 160.
CRect SHeaderCtrl::GetItemRect(int iItem) const {
  const CRect rc = GetClientRect();
  int x = rc.left;
  for (int i = 0; i < iItem && i < GetItemCount(); ++i) x += m_items[i].width;
  return CRect(x, rc.top, x + GetItemWidth(iItem), rc.bottom);
}

int SHeaderCtrl::HitTest(POINT pt) const {
  if (!GetClientRect().PtInRect(pt)) return -1;
  for (int i = 0; i < GetItemCount(); ++i)
    if (GetItemRect(i).PtInRect(pt)) return i;
  return -1;
}

int SHeaderCtrl::GetTotalWidth() const {
  int total = 0;
  for (const Item &item : m_items) total += item.width;
  return total;
}

BOOL SHeaderCtrl::CreateChildren(pugi::xml_node xmlNode) {
  for (pugi::xml_node item : xmlNode.child("items").children("item")) {
    SStringW text = Utf8ToWide(item.attribute("text") ? item.attribute("text").value() : item.text().get());
    InsertItem(-1, text, item.attribute("width").as_int(50));
  }
  return TRUE;
}

void SHeaderCtrl::OnPaint(IRenderTarget *pRT) {
  SPainter painter;
  BeforePaint(pRT, painter);
  for (int i = 0; i < GetItemCount(); ++i) {
    CRect rc = GetItemRect(i);
    if (m_pItemSkin != nullptr) m_pItemSkin->DrawByState(pRT, &rc, i == m_nPressed ? 2 : 0);
    // The arrow goes on a copy, so the stored title stays as it was set.
    SStringW text = m_items[i].text;
    if (m_items[i].sort == ST_UP) text += L" \x25B2";
    else if (m_items[i].sort == ST_DOWN) text += L" \x25BC";
    pRT->DrawText(text, text.GetLength(), &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  AfterPaint(pRT, painter);
}

void SHeaderCtrl::OnLButtonDown(UINT, CPoint pt) {
  m_nPressed = HitTest(pt);
  if (m_nPressed >= 0) {
    SetCapture();
    Invalidate();
  }
}

void SHeaderCtrl::OnLButtonUp(UINT, CPoint pt) {
  const int pressed = m_nPressed;
  // Cleared before the event goes out, so a handler that repaints the header finds no column held
  // down.
  m_nPressed = -1;
  if (pressed < 0) return;
  ReleaseCapture();
  Invalidate();
  // Letting go over another column or outside the header, where HitTest gives -1, cancels the
  // click.
  if (HitTest(pt) != pressed) return;
  EventHeaderClick evt(this);
  evt.iItem = pressed;
  FireEvent(evt);
}

}  // namespace SOUI
