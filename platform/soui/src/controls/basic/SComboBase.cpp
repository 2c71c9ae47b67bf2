/*
 * Carries what combo boxes share: the face with its drop-down button, the opening and closing of
 * the list window and the selection event. Items, current selection and list content come from the
 * derived class through calls such as GetCurSel, GetLBText and GetListBoxHeight. DropDown places
 * and creates the window, and the OnCreateDropDown and OnDestroyDropDown callbacks keep the
 * button's pressed look in step with it. m_bDropdown chooses between a face painted here and an
 * edit part that shows the text.
 */
#include "soui/controls/SComboBase.h"

#include "DrawHelpers.h"

#include <algorithm>
#include <climits>
#include <strings.h>

namespace SOUI {

// Gives the first element whose name matches in any case, stepping over text and comments. Without
// a match the node is empty and tests false.
pugi::xml_node FindChildNoCase(pugi::xml_node xmlNode, const char *name) {
  for (pugi::xml_node c = xmlNode.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && strcasecmp(c.name(), name) == 0) return c;
  return pugi::xml_node();
}

SComboBase::SComboBase() {
  m_evtSet.addEvent(EventCBSelChange::EventID, EventCBSelChange::GetClassName());
  m_bFocusable = TRUE;
  m_crBkgnd = RGBA(0xFF, 0xFF, 0xFF, 0xFF);
  m_uTextFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
}

// The drop-down goes first: closing it calls back into the derived class,
// which is gone by now, so it is destroyed without a word.
SComboBase::~SComboBase() = default;

// The button is a square as high as the combo unless a skin gives its width: in a combo 100 by 24
// it runs from 76 to 100. In one narrower than its button it stops at the left edge, which leaves
// the face no width.
CRect SComboBase::GetDropBtnRect() const {
  const CRect rc = GetClientRect();
  int width = rc.Height();
  if (!m_bAutoFitDropBtn && m_pSkinBtn != nullptr && m_pSkinBtn->GetSkinSize().cx > 0)
    width = m_pSkinBtn->GetSkinSize().cx;
  return CRect(std::max(rc.left, rc.right - width), rc.top, rc.right, rc.bottom);
}

CRect SComboBase::GetFaceRect() const {
  CRect rc = GetClientRect();
  rc.right = GetDropBtnRect().left;
  return rc;
}

BOOL SComboBase::DropDown() {
  if (IsDropdown()) return TRUE;
  const CRect rcPopup = SDropDownWnd::PlaceUnder(this, GetWindowRect().Width(), GetListBoxHeight());
  if (rcPopup.IsRectEmpty()) return FALSE;
  // The window object is made at the first opening and kept for later ones, so IsDropdown, not
  // this pointer, tells whether the list is open.
  if (!m_pDropDownWnd) m_pDropDownWnd = std::make_unique<SDropDownWnd>(this);
  if (!m_pDropDownWnd->Create(rcPopup, m_xmlDropdownStyle.first_child())) return FALSE;
  Invalidate();
  return TRUE;
}

void SComboBase::CloseUp(UINT uCode) {
  if (m_pDropDownWnd) m_pDropDownWnd->EndDropDown(uCode);
}

void SComboBase::OnCreateDropDown(SDropDownWnd *) {
  m_dwBtnState = WndState_PushDown;
  Invalidate();
}

void SComboBase::OnDestroyDropDown(SDropDownWnd *) {
  m_dwBtnState = WndState_Normal;
  Invalidate();
}

void SComboBase::OnSelChanged() {
  EventCBSelChange evt(this);
  evt.nCurSel = GetCurSel();
  FireEvent(evt);
}

void SComboBase::OnPaint(IRenderTarget *pRT) {
  const CRect rc = GetClientRect();
  if (m_crBorder != CR_INVALID) DrawFrame(pRT, rc, m_crBorder);
  // Without an edit part the text is painted here: the current item's, or the combo's own text
  // when no item is current.
  if (m_bDropdown) {
    const SStringW text = GetCurSel() >= 0 ? GetLBText(GetCurSel()) : m_strText;
    if (!text.IsEmpty()) {
      SPainter painter;
      BeforePaint(pRT, painter);
      CRect rcText = GetFaceRect();
      rcText.left += 4;
      DrawText(pRT, text, rcText, m_uTextFormat);
      AfterPaint(pRT, painter);
    }
    if (m_bDrawFocusRect && IsFocused()) {
      CRect rcFocus = GetFaceRect();
      rcFocus.DeflateRect(2, 2);
      DrawFrame(pRT, rcFocus, RGBA(0xA0, 0xA0, 0xA0, 0xFF));
    }
  }
  const CRect btn = GetDropBtnRect();
  if (m_pSkinBtn != nullptr) {
    m_pSkinBtn->DrawByState(pRT, &btn, m_dwBtnState == WndState_PushDown ? 2 : m_dwBtnState == WndState_Hover ? 1 : 0);
  } else {
    const CPoint c = btn.CenterPoint();
    const POINT arrow[3] = {{c.x - 4, c.y - 2}, {c.x, c.y + 2}, {c.x + 4, c.y - 2}};
    DrawPolyline(pRT, arrow, 3, GetTextColor(), 1);
  }
}

void SComboBase::OnLButtonDown(UINT, CPoint pt) {
  SetFocus();
  // With an edit part only the button opens the list; a press that closes
  // an open drop-down never reaches here.
  if (!m_bDropdown && !GetDropBtnRect().PtInRect(pt)) return;
  DropDown();
}

void SComboBase::OnMouseMove(UINT, CPoint pt) {
  // While the list is open the button stays pressed, wherever the pointer goes; OnDestroyDropDown
  // ends that.
  if (m_dwBtnState == WndState_PushDown) return;
  const DWORD state = GetDropBtnRect().PtInRect(pt) ? WndState_Hover : WndState_Normal;
  if (state == m_dwBtnState) return;
  m_dwBtnState = state;
  InvalidateRect(GetDropBtnRect());
}

void SComboBase::OnMouseLeave() {
  SWindow::OnMouseLeave();
  if (m_dwBtnState != WndState_Hover) return;
  m_dwBtnState = WndState_Normal;
  InvalidateRect(GetDropBtnRect());
}

HRESULT SComboBase::OnAttrCurSel(const SStringW &value, BOOL bLoading) {
  int n = 0;
  if (AttrReadInt(value, &n, -1, INT_MAX) != S_OK) return E_FAIL;
  // Attributes are read before CreateChildren has made the items, so an index could not be checked
  // yet. It is kept for CreateChildren to apply; later on, SetCurSel checks it at once.
  if (bLoading) m_iInitSel = n;
  else if (!SetCurSel(n)) return E_FAIL;
  return S_OK;
}

BOOL SComboBase::OnRelayEvent(EventArgs &evt) {
  // An edit part the layout names speaks for itself.
  auto *edit = sobj_cast<SWindow>(evt.sender);
  // An edit child without a name reports under the combo's id and name, so handlers can listen to
  // the combo alone.
  if (evt.GetID() == EventRENotify::EventID && edit != nullptr && edit->GetParent() == this &&
      (edit->GetName() == nullptr || *edit->GetName() == L'\0')) {
    evt.idFrom = GetID();
    evt.nameFrom = GetName();
  }
  return SWindow::OnRelayEvent(evt);
}

BOOL SComboBase::CreateChildren(pugi::xml_node xmlNode) {
  m_xmlDropdownStyle.reset();
  // DropDown reads the style at each opening, so a copy is kept that does not depend on the
  // layout's document.
  if (pugi::xml_node style = FindChildNoCase(xmlNode, "dropdownStyle")) m_xmlDropdownStyle.append_copy(style);
  CreateListBox(xmlNode);
  RequestRelayout();
  return TRUE;
}

}  // namespace SOUI
