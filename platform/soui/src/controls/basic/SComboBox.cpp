/*
 * Implements a combo box over its own vector of items, with an edit part for typing and a list
 * shown in the drop-down. SComboDropList keeps only scroll and hover positions and reads the items
 * from the combo, so item changes need no copying. A choice in the list goes through OnListChoose
 * to SetCurSel, which updates index, text and edit before it fires the event. Typing comes back
 * from SComboEdit through OnEditChanged and drops the current item. The list outlives each
 * opening: it is put into the drop-down window and taken out again.
 */
#include "soui/controls/SComboBox.h"

#include "AttrParse.h"
#include "DrawHelpers.h"
#include "Utf8Text.h"
#include "soui/controls/BasicEvents.h"

#include <algorithm>

namespace SOUI {

// The list in the drop-down: the items, the one under the pointer marked
// in the list style's selection colours.
class SComboDropList : public SWindow {
  SOUI_CLASS_NAME(SComboDropList, L"combodroplist")

 public:
  SOUI_ATTRS_BEGIN()
    ATTR_COLOR(L"colorItemSelBkgnd", m_crSelBkgnd, kAttrRepaint)
    ATTR_COLOR(L"colorSelText", m_crSelText, kAttrRepaint)
  SOUI_ATTRS_END()

  explicit SComboDropList(SComboBox *pCombo = nullptr) : m_pCombo(pCombo) {
    m_crBkgnd = RGBA(0xFF, 0xFF, 0xFF, 0xFF);
    m_uTextFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
  }
  int ItemFromPoint(CPoint pt) const {
    if (m_pCombo == nullptr || !m_rcWindow.PtInRect(pt)) return -1;
    // The 1 is the frame above the first row. With rows of 20 and item 2 on top, a point 45 below
    // the edge gives 2 + 44 / 20 = 4. The item height must not be zero.
    const int i = m_nTop + (pt.y - m_rcWindow.top - 1) / m_pCombo->m_nItemHeight;
    return i < m_pCombo->GetCount() ? i : -1;
  }
  // Opening: nothing hovered, the current item in sight.
  void Reset() {
    m_iHover = -1;
    const int visible = std::max(1, (m_rcWindow.Height() - 2) / m_pCombo->m_nItemHeight);
    // Puts the current item on the last visible row where it can: of 10 items with 4 visible,
    // current item 7 gives a top of 4. With no current item the top is 0. The inner max keeps the
    // upper bound from falling below 0, which std::clamp does not allow.
    m_nTop = std::clamp(m_pCombo->GetCurSel() - visible + 1, 0, std::max(0, m_pCombo->GetCount() - visible));
  }

 protected:
  void OnPaint(IRenderTarget *pRT) override {
    DrawFrame(pRT, m_rcWindow, RGBA(0x80, 0x80, 0x80, 0xFF));
    SPainter painter;
    BeforePaint(pRT, painter);
    const int h = m_pCombo->m_nItemHeight;
    for (int i = m_nTop; i < m_pCombo->GetCount(); ++i) {
      CRect rc(m_rcWindow.left + 1, m_rcWindow.top + 1 + (i - m_nTop) * h, m_rcWindow.right - 1,
               m_rcWindow.top + 1 + (i - m_nTop + 1) * h);
      if (rc.top >= m_rcWindow.bottom) break;
      // A hovered row takes the mark over from the current item, so at most one row is marked.
      const bool marked = i == m_iHover || (m_iHover < 0 && i == m_pCombo->GetCurSel());
      if (marked) pRT->FillSolidRect(&rc, m_crSelBkgnd);
      rc.left += 4;
      const SStringW &text = m_pCombo->m_items[static_cast<size_t>(i)].text;
      const COLORREF old = pRT->SetTextColor(marked && m_crSelText != CR_INVALID ? m_crSelText : GetTextColor());
      pRT->DrawText(text.c_str(), text.GetLength(), &rc, m_uTextFormat);
      pRT->SetTextColor(old);
    }
    AfterPaint(pRT, painter);
  }
  // The press does nothing; the choice is made on release.
  void OnLButtonDown(UINT, CPoint) override {}
  void OnLButtonUp(UINT, CPoint pt) override {
    const int i = ItemFromPoint(pt);
    if (i >= 0) m_pCombo->OnListChoose(i);
  }
  void OnMouseMove(UINT, CPoint pt) override {
    const int i = ItemFromPoint(pt);
    if (i != m_iHover) {
      m_iHover = i;
      Invalidate();
    }
  }
  BOOL OnMouseWheel(UINT, short zDelta, CPoint) override {
    const int visible = std::max(1, (m_rcWindow.Height() - 2) / m_pCombo->m_nItemHeight);
    // One row for each wheel message, whatever the size of the delta, and never past the last full
    // page.
    m_nTop = std::clamp(m_nTop + (zDelta < 0 ? 1 : -1), 0, std::max(0, m_pCombo->GetCount() - visible));
    Invalidate();
    return TRUE;
  }

 private:
  SComboBox *m_pCombo;
  // Index of the item on the first visible row.
  int m_nTop = 0;
  // Item under the pointer, or -1 for none.
  int m_iHover = -1;
  COLORREF m_crSelBkgnd = RGBA(0xCC, 0xE4, 0xF7, 0xFF);
  COLORREF m_crSelText = CR_INVALID;  // the list's text colour
};

// ---- SComboEdit

void SComboEdit::OnTextChanged() {
  SRichEdit::OnTextChanged();
  if (m_pCombo != nullptr) m_pCombo->OnEditChanged();
}

// ---- SComboBox

SComboBox::SComboBox() : m_pDropList(new SComboDropList(this)) {
  m_crBorder = RGBA(0x80, 0x80, 0x80, 0xFF);
  m_pEdit = new SComboEdit(this);
  // A combo's edit reports every change unless its style says otherwise.
  m_pEdit->SetEventMask(ENM_CHANGE);
  InsertChild(m_pEdit);
}

SComboBox::~SComboBox() {
  // Closing comes first, while the overrides of this class still run: OnDestroyDropDown has to
  // take the list out of the window before the combo gives up its reference.
  CloseUp();
  m_pDropList->Release();
}

SWindow *SComboBox::GetListBox() const { return m_pDropList; }

int SComboBox::InsertItem(int iPos, LPCWSTR pszText, int iIcon, LPARAM lParam) {
  Item item{pszText ? pszText : L"", iIcon, lParam};
  // Any position out of range, such as -1, appends.
  if (iPos < 0 || iPos > GetCount()) iPos = GetCount();
  m_items.insert(m_items.begin() + iPos, item);
  // The same item stays current: with 2 current, an insertion at 1 makes it 3. No selection, -1,
  // is below every position and stays.
  if (m_iCurSel >= iPos) ++m_iCurSel;
  m_pDropList->Invalidate();
  return iPos;
}

BOOL SComboBox::DeleteString(int iItem) {
  if (iItem < 0 || iItem >= GetCount()) return FALSE;
  m_items.erase(m_items.begin() + iItem);
  // Deleting the current item leaves none current, without an event; one further down moves up
  // with its index.
  if (m_iCurSel == iItem) m_iCurSel = -1;
  else if (m_iCurSel > iItem) --m_iCurSel;
  m_pDropList->Invalidate();
  return TRUE;
}

void SComboBox::ResetContent() {
  CloseUp();
  m_items.clear();
  m_iCurSel = -1;
  Invalidate();
}

BOOL SComboBox::SetCurSel(int iSel) {
  if (iSel < -1 || iSel >= GetCount()) return FALSE;
  const bool changed = iSel != m_iCurSel;
  m_iCurSel = iSel;
  const SStringW text = iSel >= 0 ? m_items[static_cast<size_t>(iSel)].text : SStringW();
  // Choosing the current item again puts its text back, as SetWindowText may have replaced it, but
  // fires no event. Clearing when nothing is current leaves a typed text alone.
  if (iSel >= 0 || changed) {
    if (!m_bDropdown) m_pEdit->SetTextQuietly(text);
    m_strText = text;
  }
  Invalidate();
  // The event goes last, so a handler that asks the combo finds the new index and text.
  if (changed) OnSelChanged();
  return TRUE;
}

SStringW SComboBox::GetLBText(int iItem) const {
  return iItem >= 0 && iItem < GetCount() ? m_items[static_cast<size_t>(iItem)].text : SStringW();
}

int SComboBox::GetLBText(int iItem, SStringW &text) const {
  if (iItem < 0 || iItem >= GetCount()) return -1;
  text = m_items[static_cast<size_t>(iItem)].text;
  return text.GetLength();
}

LPARAM SComboBox::GetItemData(int iItem) const {
  return iItem >= 0 && iItem < GetCount() ? m_items[static_cast<size_t>(iItem)].data : 0;
}

BOOL SComboBox::SetItemData(int iItem, LPARAM lParam) {
  if (iItem < 0 || iItem >= GetCount()) return FALSE;
  m_items[static_cast<size_t>(iItem)].data = lParam;
  return TRUE;
}

int SComboBox::FindString(LPCWSTR pszText, int iFindAfter) const {
  // An iFindAfter of -1 starts at the first item and 3 starts at item 4. The search does not wrap
  // round to the top.
  for (int i = std::max(0, iFindAfter + 1); i < GetCount(); ++i)
    if (m_items[static_cast<size_t>(i)].text == pszText) return i;
  return -1;
}

void SComboBox::SetWindowText(LPCWSTR text) {
  // The edit may report this text through OnEditChanged; the flag tells it from typing, so the
  // current item is kept.
  m_bSettingText = true;
  if (!m_bDropdown) m_pEdit->SetWindowText(text);
  m_bSettingText = false;
  m_strText = text;
  Invalidate();
}

void SComboBox::OnEditChanged() {
  m_strText = m_pEdit->GetWindowText();
  // A typed text is no item's choice.
  if (!m_bSettingText) m_iCurSel = -1;
}

void SComboBox::OnListChoose(int iItem) {
  // Closed before selecting, so a handler of the selection event finds the list gone.
  CloseUp(IDOK);
  SetCurSel(iItem);
}

// The 2 is the frame: 5 items of 20 need 102, and a longer list is cut to m_nDropHeight and
// scrolls.
int SComboBox::GetListBoxHeight() { return std::min(m_nDropHeight, GetCount() * m_nItemHeight + 2); }

void SComboBox::OnCreateDropDown(SDropDownWnd *pDropDown) {
  SComboBase::OnCreateDropDown(pDropDown);
  // Reset measures the list's rectangle, so the list goes into the window first.
  pDropDown->InsertContent(m_pDropList);
  m_pDropList->Reset();
}

void SComboBox::OnDestroyDropDown(SDropDownWnd *pDropDown) {
  pDropDown->RemoveChild(m_pDropList);
  SComboBase::OnDestroyDropDown(pDropDown);
}

void SComboBox::UpdateChildrenPosition() {
  CRect rc = GetFaceRect();
  // One pixel is left free on each side so that the edit does not cover the border.
  rc.DeflateRect(1, 1);
  m_pEdit->Move(&rc);
  SWindow::UpdateChildrenPosition();
}

void SComboBox::OnLButtonDown(UINT nFlags, CPoint pt) {
  if (IsDropdown()) CloseUp();
  else SComboBase::OnLButtonDown(nFlags, pt);
}

void SComboBox::OnKeyDown(UINT nChar, UINT, UINT) {
  // From no selection, -1, the down key picks item 0. A key that has nowhere to go is passed on as
  // unhandled.
  if (nChar == VK_DOWN && m_iCurSel + 1 < GetCount()) SetCurSel(m_iCurSel + 1);
  else if (nChar == VK_UP && m_iCurSel > 0) SetCurSel(m_iCurSel - 1);
  else if (nChar == VK_ESCAPE && IsDropdown()) CloseUp();
  else SetMsgHandled(FALSE);
}

HRESULT SComboBox::OnAttrDropDown(const SStringW &value, BOOL) {
  if (AttrReadBool(value, &m_bDropdown) != S_OK) return E_FAIL;
  // With m_bDropdown set the face is painted by OnPaint, so the edit is hidden.
  m_pEdit->SetVisible(!m_bDropdown);
  Invalidate();
  return S_OK;
}

HRESULT SComboBox::OnAttrText(const SStringW &value, BOOL bLoading) {
  const HRESULT hr = SWindow::OnAttrText(value, bLoading);
  m_pEdit->SetTextQuietly(m_strText);
  return hr;
}

BOOL SComboBox::CreateListBox(pugi::xml_node xmlNode) {
  if (pugi::xml_node style = FindChildNoCase(xmlNode, "liststyle")) m_pDropList->InitFromXml(style);
  for (pugi::xml_node item = xmlNode.child("items").child("item"); item; item = item.next_sibling("item")) {
    // A text attribute, even an empty one, wins over the element's content. A missing icon or data
    // attribute gives 0.
    const char *text = item.attribute("text") ? item.attribute("text").value() : item.child_value();
    InsertItem(-1, Utf8ToWide(text), item.attribute("icon").as_int(), static_cast<LPARAM>(item.attribute("data").as_llong()));
  }
  return TRUE;
}

BOOL SComboBox::CreateChildren(pugi::xml_node xmlNode) {
  // The base class makes the items through CreateListBox, so it must run before the initial
  // selection is checked against their count; an index beyond them is ignored.
  SComboBase::CreateChildren(xmlNode);
  if (pugi::xml_node style = xmlNode.child("editstyle")) {
    for (pugi::xml_attribute a : style.attributes())
      m_pEdit->SetAttribute(Utf8ToWide(a.name()), Utf8ToWide(a.value()), TRUE);
    m_pEdit->CreateChildren(style);
  }
  if (m_iInitSel >= 0 && m_iInitSel < GetCount()) {
    // The layout's choice is no one's event.
    m_iCurSel = m_iInitSel;
    m_strText = m_items[static_cast<size_t>(m_iInitSel)].text;
    m_pEdit->SetTextQuietly(m_strText);
  }
  return TRUE;
}

}  // namespace SOUI
