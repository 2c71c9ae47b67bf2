/*
 * Shows the chosen row of a list view on the combo's face, in an edit part if there is one and as
 * the window's own text otherwise. The combo keeps the list view for its whole life and lends it
 * to the drop-down window, which gets it on opening and gives it back on closing. SetCurSel
 * selects quietly and then updates text and owner itself; a row picked in the list comes in
 * through OnListSelChanged, which also closes the drop-down.
 */
#include "soui/controls/SComboView.h"

#include "soui/SApplication.h"

#include <algorithm>

namespace SOUI {
namespace {

constexpr UINT kVkF4 = 0x73;

}  // namespace

SComboView::SComboView() : m_pListView(new SListView()) {
  m_crBkgnd = CR_INVALID;
  m_pListView->SetOwner(this);
  m_pListView->GetEventSet()->subscribeEvent(EventLVSelChanged::EventID, &SComboView::OnListSelChanged, this);
}

SComboView::~SComboView() {
  // Closing comes first, so that OnDestroyDropDown takes the list out of the window before it is
  // released. In the base destructor this class's override would no longer be reached.
  CloseUp();
  m_pListView->Release();
}

int SComboView::GetCount() const {
  ILvAdapter *adapter = m_pListView->GetAdapter();
  return adapter ? adapter->getCount() : 0;
}

SStringW SComboView::GetLBText(int iItem) const {
  ILvAdapter *adapter = m_pListView->GetAdapter();
  return adapter && iItem >= 0 && iItem < adapter->getCount() ? adapter->getItemDesc(iItem) : SStringW();
}

// The comparison is with the whole text, and of equal rows the first is returned.
int SComboView::FindString(LPCWSTR pszText) const {
  for (int i = 0; i < GetCount(); ++i)
    if (GetLBText(i) == pszText) return i;
  return -1;
}

BOOL SComboView::SetCurSel(int iSel) {
  // -1 is allowed and means no selection. Choosing the current row again succeeds without a call
  // to OnSelChanged.
  if (iSel < -1 || iSel >= GetCount()) return FALSE;
  if (iSel == GetCurSel()) return TRUE;
  m_pListView->SetSel(iSel, FALSE);
  if (iSel >= 0) ShowRowText(iSel);
  OnSelChanged();
  return TRUE;
}

SStringW SComboView::GetWindowText() const { return m_pEdit ? m_pEdit->GetWindowText() : SWindow::GetWindowText(); }

void SComboView::SetWindowText(LPCWSTR pszText) {
  // Typed text is no row of the list.
  m_pListView->SetSel(-1, FALSE);
  ShowText(pszText);
}

void SComboView::ShowText(const SStringW &text) {
  if (m_pEdit != nullptr) m_pEdit->SetWindowText(text);
  else SWindow::SetWindowText(text);
  Invalidate();
}

void SComboView::ShowRowText(int iItem) {
  // The edit part's owner listens to it for typing; a chosen row is none.
  if (m_pEdit != nullptr) m_pEdit->GetEventSet()->setMutedState(true);
  ShowText(GetLBText(iItem));
  if (m_pEdit != nullptr) m_pEdit->GetEventSet()->setMutedState(false);
}

void SComboView::OnCreateDropDown(SDropDownWnd *pDropDown) {
  SComboBase::OnCreateDropDown(pDropDown);
  pDropDown->InsertContent(m_pListView);
  m_pListView->EnsureVisible(GetCurSel());
}

void SComboView::OnDestroyDropDown(SDropDownWnd *pDropDown) {
  // The list is taken out before the base class goes on, as the combo needs it for the next
  // opening.
  pDropDown->RemoveChild(m_pListView);
  SComboBase::OnDestroyDropDown(pDropDown);
}

bool SComboView::OnListSelChanged(EventLVSelChanged *evt) {
  // Only a row picked in the drop-down arrives here (code selects quietly).
  if (evt->iNewSel >= 0) ShowRowText(evt->iNewSel);
  OnSelChanged();
  CloseUp(IDOK);
  return true;
}

BOOL SComboView::CreateListBox(pugi::xml_node xmlNode) {
  if (pugi::xml_node list = FindChildNoCase(xmlNode, "liststyle")) m_pListView->InitFromXml(list);
  return TRUE;
}

BOOL SComboView::CreateChildren(pugi::xml_node xmlNode) {
  SComboBase::CreateChildren(xmlNode);
  SApplication *app = SApplication::getSingletonPtr();
  // Without a registered "edit" class m_pEdit stays null and the combo works on its window text,
  // so other methods must test the pointer.
  if (!m_bDropdown && app != nullptr && app->HasFactory(L"edit")) {
    m_pEdit = app->CreateWindowByName(L"edit");
    InsertChild(m_pEdit);
    if (pugi::xml_node style = xmlNode.child("editstyle")) m_pEdit->InitFromXml(style);
    // The combo's own "text" is where the edit part starts.
    if (m_pEdit->GetWindowText().IsEmpty()) m_pEdit->SetWindowText(SWindow::GetWindowText());
  }
  return TRUE;
}

void SComboView::UpdateChildrenPosition() {
  if (m_pEdit == nullptr) return;
  const CRect rc = GetFaceRect();
  m_pEdit->Move(&rc);
}

HRESULT SComboView::OnAttrCurSel(const SStringW &value, BOOL) {
  int n = 0;
  if (AttrReadInt(value, &n) != S_OK) return E_FAIL;
  return SetCurSel(n) ? S_OK : E_FAIL;
}

HRESULT SComboView::OnAttrText(const SStringW &value, BOOL bLoading) {
  return m_pEdit != nullptr ? m_pEdit->SetAttribute(L"text", value, bLoading) : SWindow::OnAttrText(value, bLoading);
}

void SComboView::OnPaint(IRenderTarget *pRT) {
  if (m_pEdit == nullptr) SWindow::OnPaint(pRT);
  SComboBase::OnPaint(pRT);
}

void SComboView::OnLButtonDown(UINT nFlags, CPoint pt) {
  if (IsDropdown()) CloseUp();
  else SComboBase::OnLButtonDown(nFlags, pt);
}

// The press has already opened or closed the list; the release does nothing more.
void SComboView::OnLButtonUp(UINT, CPoint) {}

void SComboView::OnKeyDown(UINT nChar, UINT, UINT) {
  switch (nChar) {
    case kVkF4:
      if (IsDropdown()) CloseUp();
      else DropDown();
      break;
    case VK_ESCAPE:
      // With the list closed, Escape is left unhandled for others to use.
      if (!IsDropdown()) SetMsgHandled(FALSE);
      CloseUp();
      break;
    case VK_UP:
    case VK_DOWN: {
      if (GetCount() == 0) break;
      // With no selection (-1) both keys go to row 0; on the last row Down stays there. The count
      // of 0 is ruled out above, since std::clamp needs an upper bound not below the lower.
      const int next = std::clamp(GetCurSel() + (nChar == VK_UP ? -1 : 1), 0, GetCount() - 1);
      SetCurSel(next);
      break;
    }
    default: SetMsgHandled(FALSE); break;
  }
}

}  // namespace SOUI
