/*
 * Keeps two things apart: the pen the face is drawn with (a width and a style) and the list that
 * pen is picked from. The list is built from the layout, lent to the drop-down while that is open
 * and taken back before it goes. Its events arrive in OnRelayEvent, where a new selection copies
 * the row's pen into the box and a release closes the drop-down. Painting the sample reads the
 * stored pen alone, so it works without a list.
 */
#include "controls/LineBox.h"

#include "Utils/Encoding.h"
#include "controls/LineList.h"
#include "soui/SApplication.h"
#include "soui/controls/SListBox.h"

#include <algorithm>

using namespace SOUI;

SLineBox::SLineBox() = default;

// The drop-down is closed first: it hands the list back to the box.
SLineBox::~SLineBox() {
  CloseUp();
  if (m_pList != nullptr) m_pList->Release();
}

int SLineBox::GetCurSel() const { return m_pList != nullptr ? m_pList->GetCurSel() : -1; }

int SLineBox::GetCount() const { return m_pList != nullptr ? m_pList->GetCount() : 0; }

BOOL SLineBox::SetCurSel(int iSel) {
  const LineItem *item = m_pList != nullptr ? m_pList->GetItem(iSel) : nullptr;
  if (item != nullptr) {
    m_nLineSize = item->size;
    m_nLineStyle = item->style;
    Invalidate();
  }
  return TRUE;
}

SStringW SLineBox::GetLBText(int) const { return SStringW(); }

BOOL SLineBox::CreateListBox(pugi::xml_node xmlNode) {
  SApplication *app = SApplication::getSingletonPtr();
  if (app == nullptr) return FALSE;
  const pugi::xml_node style = FindChildNoCase(xmlNode, "liststyle");
  // A missing "liststyle" gives an empty node, and reading its attribute falls back to "linelist"
  // too.
  const std::wstring wndClass = Utf8ToWide(style.attribute("wndclass").as_string("linelist"));
  SWindow *wnd = app->CreateWindowByName(wndClass.c_str());
  m_pList = sobj_cast<SLineList>(wnd);
  if (m_pList == nullptr) {
    if (wnd != nullptr) wnd->Release();
    return FALSE;
  }
  if (style) m_pList->InitFromXml(style);
  // Set after InitFromXml, so that these two values win over whatever "liststyle" says.
  m_pList->SetAttribute(L"pos", L"0,0,-0,-0", TRUE);
  m_pList->SetAttribute(L"hotTrack", L"1", TRUE);
  m_pList->SetOwner(this);
  m_pList->SetID(kListId);
  m_pList->ShowList(FALSE);
  const SUiDef &uiDef = app->GetUiDef();
  for (pugi::xml_node item = xmlNode.child("items").child("item"); item; item = item.next_sibling("item")) {
    const SStringW word = uiDef.ResolveString(Utf8ToWide(item.attribute("style").as_string()).c_str());
    m_pList->AddItem(item.attribute("size").as_int(0), LineStyleFromText(word));
  }
  // Needs the rows in place, since an index without a row takes no pen. With curSel 3 the face
  // shows row 3's pen while GetCurSel still returns -1, so picking row 3 later counts as a change.
  if (m_iInitSel != -1) SetCurSel(m_iInitSel);
  return TRUE;
}

int SLineBox::GetListBoxHeight() {
  if (m_pList == nullptr || m_pList->GetCount() == 0) return m_nDropHeight;
  // Four rows of 25 pixels with margins of 2 need 102, less than a drop height of 200; ten rows
  // need 252 and are held to 200.
  const int rows = m_pList->GetCount() * m_pList->GetItemHeight() + m_pList->GetVerticalMargins();
  return std::min(m_nDropHeight, rows);
}

void SLineBox::OnCreateDropDown(SDropDownWnd *pDropDown) {
  SComboBase::OnCreateDropDown(pDropDown);
  if (m_pList == nullptr) return;
  pDropDown->InsertContent(m_pList);
  m_pList->ShowList(TRUE);
  m_pList->SetFocus();
}

void SLineBox::OnDestroyDropDown(SDropDownWnd *pDropDown) {
  if (m_pList != nullptr) {
    // Out of the drop-down the list belongs to no window tree, as the kit
    // wants of windows outside one.
    pDropDown->RemoveChild(m_pList);
    m_pList->ShowList(FALSE);
  }
  SComboBase::OnDestroyDropDown(pDropDown);
}

BOOL SLineBox::OnRelayEvent(EventArgs &evt) {
  const bool fromOpenList = m_pList != nullptr && evt.sender == static_cast<IObject *>(m_pList) && IsDropdown();
  if (fromOpenList && evt.GetID() == EventLBSelChanged::EventID) {
    SetCurSel(m_pList->GetCurSel());
    OnSelChanged();
    return TRUE;
  }
  // On a release the list moves its selection before this event is raised, so the pen is already
  // taken when the drop-down closes.
  if (fromOpenList && evt.GetID() == EventCmd::EventID) {
    CloseUp(IDOK);
    return TRUE;
  }
  return SComboBase::OnRelayEvent(evt);
}

void SLineBox::OnPaint(IRenderTarget *pRT) {
  SPainter painter;
  BeforePaint(pRT, painter);
  const CRect rc = GetClientRect();
  const CRect btn = GetDropBtnRect();
  RefPtr<IPen> pen;
  pRT->CreatePen(m_nLineStyle, RGBA(0, 0, 0, 0xFF), m_nLineSize, pen.Receive());
  RefPtr<IRenderObj> previous;
  pRT->SelectObject(pen.get(), previous.Receive());
  const int y = rc.top + rc.Height() / 2;
  const POINT line[2] = {{rc.left + 5, y}, {rc.right - btn.Width(), y}};
  pRT->DrawLines(line, 2);
  if (previous) pRT->SelectObject(previous.get());
  AfterPaint(pRT, painter);
  if (m_pSkinBtn != nullptr) {
    const int state = m_dwBtnState == WndState_PushDown ? 2 : m_dwBtnState == WndState_Hover ? 1 : 0;
    m_pSkinBtn->DrawByState(pRT, &btn, state);
  }
}
