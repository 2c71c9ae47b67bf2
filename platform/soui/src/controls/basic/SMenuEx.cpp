#include "soui/controls/SMenuEx.h"

#include "DrawHelpers.h"
#include "Utf8Text.h"
#include "soui/SApplication.h"
#include "soui/SHostDialog.h"

#include <algorithm>

namespace SOUI {
namespace {

std::function<int(SMenuEx *)> &TrackHook() {
  static std::function<int(SMenuEx *)> hook;
  return hook;
}

constexpr int kSeparatorHeight = 7;
constexpr int kTextLeft = 26;  // room for the check mark

// The menu shown: a tool window holding the menu's item windows.
class SMenuExPopup : public SHostDialog {
 public:
  explicit SMenuExPopup(SMenuEx *menu) : m_menu(menu) {}
  ~SMenuExPopup() override = default;

  // Creates the window at the screen point with the items stacked.
  BOOL Show(HWND hOwner, int x, int y) {
    int width = m_menu->GetMinWidth();
    int height = 2;
    for (int i = 0; i < m_menu->GetItemCount(); ++i) {
      SMenuExItem *item = m_menu->GetItemAt(i);
      if (!item->IsVisible()) continue;
      height += item->IsSeparator() ? kSeparatorHeight : item->GetItemHeight();
      if (!item->IsSeparator())
        width = std::max(width, static_cast<int>(MeasureWindowText(item, item->GetWindowText()).cx) + kTextLeft + 30);
    }
    height += 2;
    m_strLayoutXml = SStringW(L"<SOUI title=\"menu\" toolWindow=\"1\" size=\"") + SStringW(std::to_wstring(width)) +
                     L"," + SStringW(std::to_wstring(height)) +
                     L"\"><window name=\"menu_frame\" pos=\"0,0,-0,-0\" colorBkgnd=\"#FFFFFF\"/></SOUI>";
    if (Create(hOwner, x, y, width, height) == nullptr) return FALSE;
    SWindow *frame = FindChildByName(L"menu_frame");
    int top = 2;
    for (int i = 0; i < m_menu->GetItemCount(); ++i) {
      SMenuExItem *item = m_menu->GetItemAt(i);
      if (!item->IsVisible()) continue;
      const int h = item->IsSeparator() ? kSeparatorHeight : item->GetItemHeight();
      item->AddRef();  // the menu keeps its items after the pop-up goes
      frame->InsertChild(item);
      item->Move(2, top, width - 4, h);
      top += h;
      m_shown.push_back(item);
    }
    return TRUE;
  }

  // Gives the items back to the menu before the window goes.
  void ReleaseItems() {
    for (SMenuExItem *item : m_shown) {
      item->ModifyState(0, WndState_Hover | WndState_PushDown);
      if (SWindow *parent = item->GetParent()) parent->DestroyChild(item);
    }
    m_shown.clear();
  }

  BOOL _HandleEvent(EventArgs *pEvt) override {
    if (pEvt->GetID() != EVT_CMD) return FALSE;
    SMenuExItem *item = sobj_cast<SMenuExItem>(pEvt->sender);
    if (item == nullptr) {
      EndDialog(0);  // a click on no item dismisses
      return TRUE;
    }
    if (SMenuEx *sub = item->GetSubMenu()) {
      const CRect rcItem = item->GetWindowRect();
      const CRect rcHost = GetWindowRect();
      const UINT id = sub->TrackPopupMenu(TPM_RETURNCMD, rcHost.right, rcHost.top + rcItem.top, GetHwnd());
      if (id != 0) EndDialog(static_cast<INT_PTR>(id));
      return TRUE;
    }
    if (m_menu->IsChoosable(item->GetID())) EndDialog(item->GetID());
    return TRUE;
  }

  BEGIN_MSG_MAP_EX(SMenuExPopup)
    MSG_WM_KEYDOWN(OnKeyDown)
    CHAIN_MSG_MAP(SHostDialog)
  END_MSG_MAP()

 protected:
  void OnKeyDown(UINT nChar, UINT, UINT) {
    if (nChar == VK_ESCAPE) EndDialog(0);
    else SetMsgHandled(FALSE);
  }

 private:
  SMenuEx *m_menu;
  std::vector<SMenuExItem *> m_shown;
};

SMenuExItem *FindItem(const std::vector<SMenuExItem *> &items, int id) {
  for (SMenuExItem *item : items) {
    if (!item->IsSeparator() && item->GetID() == id && item->GetSubMenu() == nullptr) return item;
    if (SMenuEx *sub = item->GetSubMenu())
      if (SMenuExItem *found = sub->GetMenuItem(id)) return found;
  }
  return nullptr;
}

}  // namespace

// ---- SMenuExItem

SMenuExItem::SMenuExItem() {
  m_uTextFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
}

SMenuExItem::~SMenuExItem() { delete m_pSubMenu; }

HRESULT SMenuExItem::OnAttrCheck(const SStringW &value, BOOL) {
  bool flag = false;
  if (AttrReadBool(value, &flag) != S_OK) return E_FAIL;
  SetCheck(flag);
  return S_OK;
}

HRESULT SMenuExItem::OnAttrDisable(const SStringW &value, BOOL) {
  bool flag = false;
  if (AttrReadBool(value, &flag) != S_OK) return E_FAIL;
  EnableWindow(!flag, TRUE);
  return S_OK;
}

BOOL SMenuExItem::OnEraseBkgnd(IRenderTarget *pRT) {
  const CRect rc = GetClientRect();
  if ((m_dwState & WndState_Hover) && !IsDisabled() && !m_bSeparator)
    pRT->FillSolidRect(&rc, RGBA(0xCC, 0xE4, 0xF7, 0xFF));
  return TRUE;
}

void SMenuExItem::OnPaint(IRenderTarget *pRT) {
  const CRect rc = GetClientRect();
  if (m_bSeparator) {
    const RECT line{rc.left + 4, rc.top + rc.Height() / 2, rc.right - 4, rc.top + rc.Height() / 2 + 1};
    pRT->FillSolidRect(&line, RGBA(0xD0, 0xD0, 0xD0, 0xFF));
    return;
  }
  SPainter painter;
  BeforePaint(pRT, painter);
  if (IsDisabled()) pRT->SetTextColor(m_crText[3] != CR_INVALID ? m_crText[3] : RGBA(0xA0, 0xA0, 0xA0, 0xFF));
  if (IsChecked()) {
    const int cy = rc.CenterPoint().y;
    if (m_bRadio) {
      const RECT dot{rc.left + 9, cy - 3, rc.left + 15, cy + 3};
      FillEllipseColor(pRT, dot, pRT->GetTextColor());
    } else {
      const POINT tick[3] = {{rc.left + 7, cy}, {rc.left + 11, cy + 4}, {rc.left + 18, cy - 4}};
      DrawPolyline(pRT, tick, 3, pRT->GetTextColor(), 2);
    }
  }
  CRect rcText = rc;
  rcText.left += kTextLeft;
  DrawText(pRT, m_strText, rcText, m_uTextFormat);
  if (m_pSubMenu != nullptr) {
    const int cy = rc.CenterPoint().y;
    const POINT arrow[3] = {{rc.right - 12, cy - 4}, {rc.right - 8, cy}, {rc.right - 12, cy + 4}};
    DrawPolyline(pRT, arrow, 3, pRT->GetTextColor(), 1);
  }
  AfterPaint(pRT, painter);
}

void SMenuExItem::OnLButtonUp(UINT nFlags, CPoint pt) {
  const bool click = (m_dwState & WndState_PushDown) && m_rcWindow.PtInRect(pt);
  SWindow::OnLButtonUp(nFlags, pt);
  // A sub-menu parent has no id of its own, yet a click must open it.
  if (click && m_pSubMenu != nullptr && m_nID == 0 && m_strName.IsEmpty()) FireCommand();
}

// ---- SMenuEx

SMenuEx::SMenuEx() = default;

SMenuEx::~SMenuEx() {
  for (SMenuExItem *item : m_items) item->Release();
}

void SMenuEx::SetTrackHook(std::function<int(SMenuEx *)> hook) { TrackHook() = std::move(hook); }

BOOL SMenuEx::LoadMenu(LPCWSTR resId) {
  SApplication *app = BasicApp();
  if (app == nullptr || resId == nullptr || m_bLoaded) return FALSE;
  SStringW path = resId;
  if (path.Find(L':') < 0) path = SStringW(L"SMENUEX:") + path;
  pugi::xml_document doc;
  if (!app->LoadXmlDocment(doc, path)) return FALSE;
  return LoadMenu(doc.document_element());
}

BOOL SMenuEx::LoadMenu(pugi::xml_node xmlRoot) {
  if (m_bLoaded || !xmlRoot || std::string(xmlRoot.name()) != "menuRoot") return FALSE;
  if (pugi::xml_attribute a = xmlRoot.attribute("minWidth")) m_nMinWidth = std::max(40, a.as_int());
  m_bLoaded = LoadItems(xmlRoot, "menuItem");
  return m_bLoaded ? TRUE : FALSE;
}

BOOL SMenuEx::LoadItems(pugi::xml_node xmlParent, const char *itemTag) {
  for (pugi::xml_node c = xmlParent.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    auto *item = new SMenuExItem();
    if (std::string(c.name()) == "sep") {
      item->m_bSeparator = true;
    } else if (std::string(c.name()) == itemTag) {
      for (pugi::xml_attribute a : c.attributes())
        item->SetAttribute(Utf8ToWide(a.name()), Utf8ToWide(a.value()), TRUE);
      if (!c.attribute("text")) item->SetAttribute(L"text", Utf8ToWide(c.child_value()), TRUE);
      if (c.child(itemTag)) {
        item->m_pSubMenu = new SMenuEx();
        item->m_pSubMenu->m_nMinWidth = m_nMinWidth;
        item->m_pSubMenu->LoadItems(c, itemTag);
        item->m_pSubMenu->m_bLoaded = true;
      }
    } else {
      item->Release();
      continue;
    }
    m_items.push_back(item);
  }
  return TRUE;
}

SMenuExItem *SMenuEx::GetMenuItem(int id) const { return FindItem(m_items, id); }

SMenuExItem *SMenuEx::GetItemAt(int pos) const {
  return pos >= 0 && pos < GetItemCount() ? m_items[static_cast<size_t>(pos)] : nullptr;
}

SMenuEx *SMenuEx::GetSubMenu(int pos) const {
  SMenuExItem *item = GetItemAt(pos);
  return item ? item->GetSubMenu() : nullptr;
}

BOOL SMenuEx::DeleteMenu(UINT uPos, UINT uFlags) {
  if (uFlags & MF_BYPOSITION) {
    if (uPos >= m_items.size()) return FALSE;
    m_items[uPos]->Release();
    m_items.erase(m_items.begin() + uPos);
    return TRUE;
  }
  for (size_t i = 0; i < m_items.size(); ++i) {
    SMenuExItem *item = m_items[i];
    if (!item->IsSeparator() && item->GetSubMenu() == nullptr && item->GetID() == static_cast<int>(uPos)) {
      item->Release();
      m_items.erase(m_items.begin() + static_cast<long>(i));
      return TRUE;
    }
    if (item->GetSubMenu() && item->GetSubMenu()->DeleteMenu(uPos, uFlags)) return TRUE;
  }
  return FALSE;
}

BOOL SMenuEx::IsChoosable(int id) const {
  if (id == 0) return FALSE;
  // The item and every sub-menu parent on its way must be enabled and shown.
  for (SMenuExItem *item : m_items) {
    if (item->IsSeparator() || !item->IsVisible() || item->IsDisabled()) continue;
    if (item->GetSubMenu() == nullptr && item->GetID() == id) return TRUE;
    if (item->GetSubMenu() && item->GetSubMenu()->IsChoosable(id)) return TRUE;
  }
  return FALSE;
}

UINT SMenuEx::TrackPopupMenu(UINT uFlags, int x, int y, HWND hOwner, int) {
  int chosen = 0;
  if (TrackHook()) {
    chosen = TrackHook()(this);
    if (!IsChoosable(chosen)) chosen = 0;
  } else {
    SMenuExPopup popup(this);
    if (popup.Show(hOwner, x, y)) chosen = static_cast<int>(popup.DoModal(hOwner));
    popup.ReleaseItems();
    if (!IsChoosable(chosen)) chosen = 0;
  }
  if (uFlags & TPM_RETURNCMD) return static_cast<UINT>(chosen);
  if (chosen != 0 && hOwner != nullptr) SendMessageW(hOwner, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
  return TRUE;
}

// ---- SMenu

BOOL SMenu::LoadMenu(LPCWSTR resId) {
  SApplication *app = BasicApp();
  if (app == nullptr || resId == nullptr || m_bLoaded) return FALSE;
  SStringW path = resId;
  if (path.Find(L':') < 0) path = SStringW(L"SMENU:") + path;
  pugi::xml_document doc;
  if (!app->LoadXmlDocment(doc, path)) return FALSE;
  pugi::xml_node root = doc.document_element();
  if (std::string(root.name()) != "menu") return FALSE;
  m_bLoaded = LoadItems(root, "item");
  return m_bLoaded ? TRUE : FALSE;
}

DWORD SMenu::CheckMenuItem(UINT uId, UINT uCheck) {
  SMenuExItem *item = GetMenuItem(static_cast<int>(uId));
  if (item == nullptr) return static_cast<DWORD>(-1);
  const DWORD old = item->IsChecked() ? MF_CHECKED : MF_UNCHECKED;
  item->SetCheck((uCheck & MF_CHECKED) != 0);
  return old;
}

BOOL SMenu::EnableMenuItem(UINT uId, UINT uEnable) {
  SMenuExItem *item = GetMenuItem(static_cast<int>(uId));
  if (item == nullptr) return -1;
  const BOOL old = item->IsDisabled() ? MF_GRAYED : MF_ENABLED;
  item->EnableWindow((uEnable & (MF_GRAYED | MF_DISABLED)) == 0, TRUE);
  return old;
}

}  // namespace SOUI
