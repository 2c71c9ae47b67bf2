#include "soui/controls/SComboView.h"

#include "soui/SApplication.h"


#include <algorithm>

namespace SOUI {
namespace {

constexpr UINT kVkF4 = 0x73;

// A bare pop-up host: the combo puts its list view in it.
class SComboDropHost : public SHostWnd {
 public:
  SComboDropHost() { m_strLayoutXml = L"<SOUI title=\"\" toolWindow=\"1\" colorBkgnd=\"#FFFFFF\"/>"; }
};

}  // namespace

SComboView::SComboView() : m_pListView(new SListView()) {
  m_bFocusable = TRUE;
  GetEventSet()->addEvent(EventComboViewSelChange::EventID, EventComboViewSelChange::GetClassName());
  m_pListView->SetOwner(this);
  m_pListView->GetEventSet()->subscribeEvent(EventLVSelChanged::EventID, &SComboView::OnListSelChanged, this);
}

SComboView::~SComboView() {
  if (m_pDropHost) {
    m_pDropHost->RemoveChild(m_pListView);
    m_pDropHost->DestroyWindow();
    m_pDropHost.reset();
  }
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

int SComboView::FindString(LPCWSTR pszText) const {
  for (int i = 0; i < GetCount(); ++i)
    if (GetLBText(i) == pszText) return i;
  return -1;
}

BOOL SComboView::SetCurSel(int iSel) {
  if (iSel < -1 || iSel >= GetCount()) return FALSE;
  if (iSel == GetCurSel()) return TRUE;
  m_pListView->SetSel(iSel, FALSE);
  if (iSel >= 0) ShowText(GetLBText(iSel));
  EventComboViewSelChange evt(this);
  evt.nCurSel = iSel;
  FireEvent(evt);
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

CRect SComboView::GetDropBtnRect() const {
  const CRect rc = GetClientRect();
  return CRect(std::max(rc.left, rc.right - rc.Height()), rc.top, rc.right, rc.bottom);
}

BOOL SComboView::IsDropdown() const { return m_pDropHost && m_pDropHost->IsWindowVisible(); }

BOOL SComboView::DropDown() {
  if (IsDropdown()) return TRUE;
  SHostWnd *host = SHostWnd::FromHwnd(GetHostHwnd());
  if (host == nullptr) return FALSE;
  const CRect rcHost = host->GetWindowRect();
  const CRect rc = GetWindowRect();
  const int x = rcHost.left + rc.left, y = rcHost.top + rc.bottom;
  if (!m_pDropHost) {
    m_pDropHost = std::make_unique<SComboDropHost>();
    if (m_pDropHost->Create(GetHostHwnd(), x, y, rc.Width(), m_nDropHeight) == nullptr) {
      m_pDropHost.reset();
      return FALSE;
    }
    m_pDropHost->InsertChild(m_pListView);
  } else {
    m_pDropHost->MoveWindow(x, y, rc.Width(), m_nDropHeight, FALSE);
  }
  const CRect rcList(0, 0, rc.Width(), m_nDropHeight);
  m_pListView->Move(&rcList);
  m_pListView->EnsureVisible(GetCurSel());
  m_pDropHost->ShowWindow(SW_SHOWNOACTIVATE);
  m_pDropHost->UpdateWindow();
  Invalidate();
  return TRUE;
}

void SComboView::CloseUp() {
  if (!IsDropdown()) return;
  m_pDropHost->ShowWindow(SW_HIDE);
  Invalidate();
}

bool SComboView::OnListSelChanged(EventLVSelChanged *evt) {
  // Only a row picked in the drop-down arrives here (code selects quietly).
  if (evt->iNewSel >= 0) ShowText(GetLBText(evt->iNewSel));
  EventComboViewSelChange changed(this);
  changed.nCurSel = evt->iNewSel;
  FireEvent(changed);
  CloseUp();
  return true;
}

BOOL SComboView::CreateChildren(pugi::xml_node xmlNode) {
  SApplication *app = SApplication::getSingletonPtr();
  if (!m_bDropDownOnly && app != nullptr && app->HasFactory(L"edit")) {
    m_pEdit = app->CreateWindowByName(L"edit");
    InsertChild(m_pEdit);
    if (pugi::xml_node style = xmlNode.child("editstyle")) m_pEdit->InitFromXml(style);
    // The combo's own "text" is where the edit part starts.
    if (m_pEdit->GetWindowText().IsEmpty()) m_pEdit->SetWindowText(SWindow::GetWindowText());
  }
  if (pugi::xml_node list = xmlNode.child("liststyle")) m_pListView->InitFromXml(list);
  return TRUE;
}

void SComboView::UpdateChildrenPosition() {
  if (m_pEdit == nullptr) return;
  CRect rc = GetClientRect();
  rc.right = GetDropBtnRect().left;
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
  // The drop button: a small down arrow.
  const CRect btn = GetDropBtnRect();
  const POINT c = btn.CenterPoint();
  RefPtr<IPen> pen;
  pRT->CreatePen(PS_SOLID, GetTextColor(), 1, pen.Receive());
  RefPtr<IRenderObj> old;
  pRT->SelectObject(pen.get(), old.Receive());
  const POINT arrow[3] = {{c.x - 4, c.y - 2}, {c.x, c.y + 2}, {c.x + 4, c.y - 2}};
  pRT->DrawLines(arrow, 3);
  if (old) pRT->SelectObject(old.get());
}

void SComboView::OnLButtonDown(UINT, CPoint pt) {
  SetFocus();
  if (m_pEdit != nullptr && !GetDropBtnRect().PtInRect(pt)) return;
  if (IsDropdown()) CloseUp();
  else DropDown();
}

void SComboView::OnLButtonUp(UINT, CPoint) {}

void SComboView::OnKeyDown(UINT nChar, UINT, UINT) {
  switch (nChar) {
    case kVkF4:
      if (IsDropdown()) CloseUp();
      else DropDown();
      break;
    case VK_ESCAPE:
      if (!IsDropdown()) SetMsgHandled(FALSE);
      CloseUp();
      break;
    case VK_UP:
    case VK_DOWN: {
      if (GetCount() == 0) break;
      const int next = std::clamp(GetCurSel() + (nChar == VK_UP ? -1 : 1), 0, GetCount() - 1);
      SetCurSel(next);
      break;
    }
    default: SetMsgHandled(FALSE); break;
  }
}

}  // namespace SOUI
