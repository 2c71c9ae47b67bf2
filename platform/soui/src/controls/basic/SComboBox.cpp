#include "soui/controls/SComboBox.h"

#include "DrawHelpers.h"
#include "Utf8Text.h"
#include "soui/controls/BasicEvents.h"

#include <algorithm>

namespace SOUI {

// The shown list: a window over the host, holding the capture so that a
// click anywhere else closes it.
class SComboDropList : public SWindow {
  SOUI_CLASS_NAME(SComboDropList, L"combodroplist")

 public:
  explicit SComboDropList(SComboBox *pCombo = nullptr) : m_pCombo(pCombo) {
    m_crBkgnd = RGBA(0xFF, 0xFF, 0xFF, 0xFF);
    m_uTextFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
  }
  void Forget() { m_pCombo = nullptr; }
  int ItemFromPoint(CPoint pt) const {
    if (m_pCombo == nullptr || !m_rcWindow.PtInRect(pt)) return -1;
    const int i = m_nTop + (pt.y - m_rcWindow.top - 1) / m_pCombo->m_nItemHeight;
    return i < m_pCombo->GetCount() ? i : -1;
  }

 protected:
  void OnPaint(IRenderTarget *pRT) override {
    DrawFrame(pRT, m_rcWindow, RGBA(0x80, 0x80, 0x80, 0xFF));
    if (m_pCombo == nullptr) return;
    SPainter painter;
    m_pCombo->BeforePaint(pRT, painter);
    const int h = m_pCombo->m_nItemHeight;
    for (int i = m_nTop; i < m_pCombo->GetCount(); ++i) {
      CRect rc(m_rcWindow.left + 1, m_rcWindow.top + 1 + (i - m_nTop) * h, m_rcWindow.right - 1,
               m_rcWindow.top + 1 + (i - m_nTop + 1) * h);
      if (rc.top >= m_rcWindow.bottom) break;
      if (i == m_iHover || (m_iHover < 0 && i == m_pCombo->GetCurSel()))
        pRT->FillSolidRect(&rc, RGBA(0xCC, 0xE4, 0xF7, 0xFF));
      rc.left += 4;
      const SStringW &text = m_pCombo->m_items[static_cast<size_t>(i)].text;
      pRT->DrawText(text.c_str(), text.GetLength(), &rc, m_uTextFormat);
    }
    m_pCombo->AfterPaint(pRT, painter);
  }
  void OnLButtonDown(UINT, CPoint pt) override {
    if (!m_rcWindow.PtInRect(pt) && m_pCombo != nullptr) m_pCombo->CloseUp();
  }
  void OnLButtonUp(UINT, CPoint pt) override {
    const int i = ItemFromPoint(pt);
    if (i >= 0 && m_pCombo != nullptr) m_pCombo->OnListChoose(i);
  }
  void OnMouseMove(UINT, CPoint pt) override {
    const int i = ItemFromPoint(pt);
    if (i != m_iHover) {
      m_iHover = i;
      Invalidate();
    }
  }
  BOOL OnMouseWheel(UINT, short zDelta, CPoint) override {
    if (m_pCombo == nullptr) return FALSE;
    const int visible = std::max(1, (m_rcWindow.Height() - 2) / m_pCombo->m_nItemHeight);
    m_nTop = std::clamp(m_nTop + (zDelta < 0 ? 1 : -1), 0, std::max(0, m_pCombo->GetCount() - visible));
    Invalidate();
    return TRUE;
  }

 private:
  SComboBox *m_pCombo;
  int m_nTop = 0;
  int m_iHover = -1;
};

// ---- SComboEdit

void SComboEdit::OnTextChanged() {
  SRichEdit::OnTextChanged();
  if (m_pCombo != nullptr) m_pCombo->OnEditChanged();
}

// ---- SComboBox

SComboBox::SComboBox() {
  m_evtSet.addEvent(EventCBSelChange::EventID, EventCBSelChange::GetClassName());
  m_bFocusable = TRUE;
  m_crBkgnd = RGBA(0xFF, 0xFF, 0xFF, 0xFF);
  m_uTextFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
  m_pEdit = new SComboEdit(this);
  InsertChild(m_pEdit);
}

SComboBox::~SComboBox() {
  // The list belongs to the root, which frees it; it must not call back,
  // nor keep the mouse.
  if (m_pDropList != nullptr) {
    m_pDropList->Forget();
    m_pDropList->ReleaseCapture();
    m_pDropList->SetVisible(FALSE);
  }
}

int SComboBox::InsertItem(int iPos, LPCWSTR pszText, int iIcon, LPARAM lParam) {
  Item item{pszText ? pszText : L"", iIcon, lParam};
  if (iPos < 0 || iPos > GetCount()) iPos = GetCount();
  m_items.insert(m_items.begin() + iPos, item);
  if (m_iCurSel >= iPos) ++m_iCurSel;
  if (m_pDropList) m_pDropList->Invalidate();
  return iPos;
}

BOOL SComboBox::DeleteString(int iItem) {
  if (iItem < 0 || iItem >= GetCount()) return FALSE;
  m_items.erase(m_items.begin() + iItem);
  if (m_iCurSel == iItem) m_iCurSel = -1;
  else if (m_iCurSel > iItem) --m_iCurSel;
  if (m_pDropList) m_pDropList->Invalidate();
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
  if (iSel >= 0 || changed) {
    if (m_pEdit != nullptr && !m_bDropDownList) m_pEdit->SetTextQuietly(text);
    m_strText = text;
  }
  Invalidate();
  if (changed) {
    EventCBSelChange evt(this);
    evt.nCurSel = iSel;
    FireEvent(evt);
  }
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
  for (int i = std::max(0, iFindAfter + 1); i < GetCount(); ++i)
    if (m_items[static_cast<size_t>(i)].text == pszText) return i;
  return -1;
}

void SComboBox::SetWindowText(LPCWSTR text) {
  m_bSettingText = true;
  if (m_pEdit != nullptr && !m_bDropDownList) m_pEdit->SetWindowText(text);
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
  CloseUp();
  SetCurSel(iItem);
}

void SComboBox::DropDown() {
  if (m_pDropList != nullptr || m_pContainer == nullptr || GetCount() == 0) return;
  SWindow *root = GetRoot();
  const int height = std::min(m_nDropHeight, GetCount() * m_nItemHeight + 2);
  CRect rc(m_rcWindow.left, m_rcWindow.bottom, m_rcWindow.right, m_rcWindow.bottom + height);
  // Above the combo when there is no room below.
  if (rc.bottom > root->GetWindowRect().bottom && m_rcWindow.top - height >= root->GetWindowRect().top)
    rc.OffsetRect(0, -(height + m_rcWindow.Height()));
  m_pDropList = new SComboDropList(this);
  root->InsertChild(m_pDropList);
  m_pDropList->Move(&rc);
  m_pDropList->SetCapture();
  m_pDropList->Invalidate();
}

void SComboBox::CloseUp() {
  if (m_pDropList == nullptr) return;
  SComboDropList *list = m_pDropList;
  m_pDropList = nullptr;
  list->Forget();
  list->ReleaseCapture();
  if (SWindow *parent = list->GetParent()) parent->DestroyChild(list);
}

CRect SComboBox::ButtonRect() const {
  const CRect rc = GetClientRect();
  return CRect(rc.right - rc.Height(), rc.top, rc.right, rc.bottom);
}

void SComboBox::UpdateChildrenPosition() {
  if (m_pEdit != nullptr) {
    CRect rc = GetClientRect();
    rc.DeflateRect(1, 1);
    rc.right = ButtonRect().left;
    m_pEdit->Move(&rc);
  }
  SWindow::UpdateChildrenPosition();
}

void SComboBox::OnPaint(IRenderTarget *pRT) {
  const CRect rc = GetClientRect();
  DrawFrame(pRT, rc, (m_dwState & WndState_Hover) ? RGBA(0x1E, 0x6F, 0xD9, 0xFF) : RGBA(0x80, 0x80, 0x80, 0xFF));
  const CRect btn = ButtonRect();
  const CPoint c = btn.CenterPoint();
  const POINT arrow[3] = {{c.x - 4, c.y - 2}, {c.x, c.y + 2}, {c.x + 4, c.y - 2}};
  DrawPolyline(pRT, arrow, 3, RGBA(0x40, 0x40, 0x40, 0xFF), 1);
  if (m_bDropDownList && !m_strText.IsEmpty()) {
    SPainter painter;
    BeforePaint(pRT, painter);
    CRect rcText = rc;
    rcText.left += 4;
    rcText.right = btn.left;
    DrawText(pRT, m_strText, rcText, m_uTextFormat);
    AfterPaint(pRT, painter);
  }
}

void SComboBox::OnLButtonDown(UINT nFlags, CPoint pt) {
  SWindow::OnLButtonDown(nFlags, pt);
  ReleaseCapture();
  ModifyState(0, WndState_PushDown);
  if (IsDropdown()) CloseUp();
  else DropDown();
}

void SComboBox::OnKeyDown(UINT nChar, UINT, UINT) {
  if (nChar == VK_DOWN && m_iCurSel + 1 < GetCount()) SetCurSel(m_iCurSel + 1);
  else if (nChar == VK_UP && m_iCurSel > 0) SetCurSel(m_iCurSel - 1);
  else if (nChar == VK_ESCAPE && IsDropdown()) CloseUp();
  else SetMsgHandled(FALSE);
}

HRESULT SComboBox::OnAttrCurSel(const SStringW &value, BOOL bLoading) {
  int n = 0;
  if (AttrReadInt(value, &n, -1, INT_MAX) != S_OK) return E_FAIL;
  // Items come after the attributes: the choice waits for them.
  if (bLoading) m_nInitSel = n;
  else if (!SetCurSel(n)) return E_FAIL;
  return S_OK;
}

HRESULT SComboBox::OnAttrDropDown(const SStringW &value, BOOL) {
  if (AttrReadBool(value, &m_bDropDownList) != S_OK) return E_FAIL;
  if (m_pEdit != nullptr) m_pEdit->SetVisible(!m_bDropDownList);
  return S_OK;
}

HRESULT SComboBox::OnAttrText(const SStringW &value, BOOL bLoading) {
  const HRESULT hr = SWindow::OnAttrText(value, bLoading);
  if (m_pEdit != nullptr) m_pEdit->SetTextQuietly(m_strText);
  return hr;
}

BOOL SComboBox::CreateChildren(pugi::xml_node xmlNode) {
  for (pugi::xml_node c = xmlNode.first_child(); c; c = c.next_sibling()) {
    const std::string tag = c.name();
    if (tag == "items") {
      for (pugi::xml_node item = c.child("item"); item; item = item.next_sibling("item")) {
        const char *text = item.attribute("text") ? item.attribute("text").value() : item.child_value();
        InsertItem(-1, Utf8ToWide(text), item.attribute("icon").as_int(),
                   static_cast<LPARAM>(item.attribute("data").as_llong()));
      }
    } else if (tag == "editstyle" && m_pEdit != nullptr) {
      for (pugi::xml_attribute a : c.attributes())
        m_pEdit->SetAttribute(Utf8ToWide(a.name()), Utf8ToWide(a.value()), TRUE);
    }
  }
  if (m_nInitSel >= 0 && m_nInitSel < GetCount()) {
    // The layout's choice is no one's event.
    m_iCurSel = m_nInitSel;
    m_strText = m_items[static_cast<size_t>(m_nInitSel)].text;
    if (m_pEdit != nullptr) m_pEdit->SetTextQuietly(m_strText);
  }
  RequestRelayout();
  return TRUE;
}

}  // namespace SOUI
