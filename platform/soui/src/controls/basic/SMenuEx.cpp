#include "soui/controls/SMenuEx.h"

#include "DrawHelpers.h"
#include "Utf8Text.h"
#include "soui/SApplication.h"
#include "soui/SHostDialog.h"
#include "soui/SMessageLoop.h"
#include "soui/SScreen.h"

#include <algorithm>
#include <cwchar>

namespace SOUI {
namespace {

std::function<int(SMenuEx *)> &TrackHook() {
  static std::function<int(SMenuEx *)> hook;
  return hook;
}

constexpr int kSeparatorHeight = 7;
constexpr int kTextLeft = 26;  // room for the check mark

// Where an item's text starts: after the check mark and the classic
// menu's icon and text margins.
int TextLeft(const SMenuExRoot &look) { return kTextLeft + look.m_nIconMargin + look.m_nTextMargin; }

int ItemHeight(const SMenuExItem *item) {
  if (item->IsSeparator()) return kSeparatorHeight;
  const int common = item->GetLook() != nullptr ? item->GetLook()->m_nItemHeight : 0;
  return common > 0 ? common : item->GetItemHeight();
}

class SMenuExPopup;

// One TrackPopupMenu call: the window that must keep the activation (the
// owner, or the active window standing in for it), the pop-ups open now
// (the top-level menu's first, each sub-menu's after its parent's), where
// the pointer was last seen, and how the whole run ended when something
// outside ended it.
struct MenuRun {
  HWND owner = nullptr;
  std::vector<SMenuExPopup *> popups;
  POINT cursor{0, 0};  // screen pixels
  bool ended = false;  // every pop-up closes with `result`
  int result = 0;

  bool IsMenuWindow(HWND hwnd) const;
};

// The menu shown: a tool window holding the menu's item windows. While it
// runs it watches the input of every window: a press outside all the run's
// pop-ups dismisses the whole menu, and the owner or a pop-up losing the
// activation to another window ends it with -1.
class SMenuExPopup : public SHostDialog, public IMessageFilter {
 public:
  SMenuExPopup(SMenuEx *menu, MenuRun *run) : m_menu(menu), m_run(run) {}
  ~SMenuExPopup() override = default;

  // Creates the window with the items stacked, its top-left corner at `at`
  // (screen pixels). Where the work area ends below or right of it, the
  // menu opens upward from `bottom` or leftward from `left` instead, and it
  // is kept wholly inside the work area.
  BOOL Show(HWND hOwner, POINT at, int left, int bottom) {
    const SMenuExRoot &look = m_menu->GetLook();
    const RECT &m = look.m_rcMargin;
    int width = look.m_nMinWidth;
    int height = m.top + m.bottom;
    for (int i = 0; i < m_menu->GetItemCount(); ++i) {
      SMenuExItem *item = m_menu->GetItemAt(i);
      if (!item->IsVisible()) continue;
      item->SetLook(&look);
      height += ItemHeight(item);
      if (item->IsSeparator()) continue;
      const int wanted = item->GetItemWidth() > 0 ? item->GetItemWidth() : item->GetContentWidth();
      width = std::max(width, wanted + static_cast<int>(m.left + m.right));
    }
    if (look.m_nMaxWidth > 0) width = std::min(width, look.m_nMaxWidth);
    // The root's background is the border; the frame lies inside it.
    wchar_t frame[160];
    std::swprintf(frame, 160, L"<window name=\"menu_frame\" pos=\"%ld,%ld,-%ld,-%ld\" colorBkgnd=\"#FFFFFF\"/>", m.left,
                  m.top, m.right, m.bottom);
    m_strLayoutXml = SStringW(L"<SOUI title=\"menu\" toolWindow=\"1\" size=\"") + SStringW(std::to_wstring(width)) +
                     L"," + SStringW(std::to_wstring(height)) + L"\">" + frame + L"</SOUI>";
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    int x = at.x + width > area.right ? left - width : at.x;
    int y = at.y + height > area.bottom ? bottom - height : at.y;
    x = std::max<int>(area.left, std::min<int>(x, area.right - width));
    y = std::max<int>(area.top, std::min<int>(y, area.bottom - height));
    if (Create(hOwner, x, y, width, height) == nullptr) return FALSE;
    m_crBkgnd = look.m_crBorder;
    SWindow *frameWnd = FindChildByName(L"menu_frame");
    int top = m.top;
    for (int i = 0; i < m_menu->GetItemCount(); ++i) {
      SMenuExItem *item = m_menu->GetItemAt(i);
      if (!item->IsVisible()) continue;
      const int h = ItemHeight(item);
      item->AddRef();  // the menu keeps its items after the pop-up goes
      frameWnd->InsertChild(item);
      item->Move(m.left, top, width - m.left - m.right, h);
      top += h;
      m_shown.push_back(item);
    }
    return TRUE;
  }

  // A menu opens where its caller placed it.
  bool CentresOnOwner() const override { return false; }

  // Runs the pop-up; its code, or the run's result when the run ended. A
  // WM_QUIT ends the modal loop without a code (the loop posts it again):
  // nothing was chosen.
  INT_PTR Run(HWND hOwner) {
    m_run->popups.push_back(this);
    SMessageLoop::AddMessageFilter(this);
    const INT_PTR code = DoModal(hOwner);
    SMessageLoop::RemoveMessageFilter(this);
    m_run->popups.pop_back();
    if (m_run->ended) return m_run->result;
    return m_bClosed ? code : 0;
  }

  // Gives the items back to the menu before the window goes.
  void ReleaseItems() {
    for (SMenuExItem *item : m_shown) {
      item->ModifyState(0, WndState_Hover | WndState_PushDown);
      if (SWindow *parent = item->GetParent()) parent->DestroyChild(item);
    }
    m_shown.clear();
  }

  BOOL PreTranslateMessage(MSG *pMsg) override {
    const UINT msg = pMsg->message;
    if (msg >= WM_MOUSEMOVE && msg <= WM_MBUTTONUP) {
      if (SHostWnd *host = FromHwnd(pMsg->hwnd)) {
        const CRect rc = host->GetWindowRect();
        m_run->cursor = POINT{rc.left + GET_X_LPARAM(pMsg->lParam), rc.top + GET_Y_LPARAM(pMsg->lParam)};
      }
      const bool press = msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDOWN ||
                         msg == WM_MBUTTONDOWN;
      // Only the innermost pop-up judges a press.
      if (!press || pMsg->hwnd == GetHwnd() || m_run->popups.back() != this) return FALSE;
      // The press that closes a pop-up does nothing else: on a parent pop-up
      // it closes this sub-menu only, anywhere else the whole menu.
      if (m_run->IsMenuWindow(pMsg->hwnd)) Close(0);
      else EndRun(0);
      return TRUE;
    }
    // The activation moved on (a click, another window shown) to a window
    // that is neither the owner nor one of the menu's pop-ups.
    const HWND active = ::GetActiveWindow();
    if (active != nullptr && active != m_run->owner && !m_run->IsMenuWindow(active)) {
      EndRun(-1);
      return FALSE;
    }
    const bool deactivated =
        (msg == WM_ACTIVATE && LOWORD(pMsg->wParam) == WA_INACTIVE &&
         (pMsg->hwnd == m_run->owner || m_run->IsMenuWindow(pMsg->hwnd)) &&
         reinterpret_cast<HWND>(pMsg->lParam) != m_run->owner &&
         !m_run->IsMenuWindow(reinterpret_cast<HWND>(pMsg->lParam))) ||
        (msg == WM_ACTIVATEAPP && pMsg->wParam == FALSE);
    if (deactivated) EndRun(-1);
    return FALSE;
  }

  BOOL _HandleEvent(EventArgs *pEvt) override {
    if (pEvt->GetID() != EVT_CMD) return FALSE;
    SMenuExItem *item = sobj_cast<SMenuExItem>(pEvt->sender);
    if (item == nullptr) {
      EndRun(0);  // a click on no item dismisses
      return TRUE;
    }
    if (SMenuEx *sub = item->GetSubMenu()) {
      const CRect rcItem = item->GetWindowRect();
      const CRect rcHost = GetWindowRect();
      SMenuExPopup popup(sub, m_run);
      // A sub-menu closed alone (0) leaves this one open.
      INT_PTR id = 0;
      // Beside the item: to the right of this pop-up, or to its left where
      // the screen ends.
      if (popup.Show(GetHwnd(), POINT{rcHost.right, rcHost.top + rcItem.top}, rcHost.left,
                     rcHost.top + rcItem.bottom))
        id = popup.Run(GetHwnd());
      popup.ReleaseItems();
      if (m_run->ended) Close(m_run->result);
      else if (id > 0) Close(id);
      return TRUE;
    }
    if (m_menu->IsChoosable(item->GetID())) Close(item->GetID());
    return TRUE;
  }

  BEGIN_MSG_MAP_EX(SMenuExPopup)
    MSG_WM_KEYDOWN(OnKeyDown)
    CHAIN_MSG_MAP(SHostDialog)
  END_MSG_MAP()

 protected:
  void OnKeyDown(UINT nChar, UINT, UINT) override {
    if (nChar == VK_ESCAPE) Close(0);  // a sub-menu's parent stays open
    else SetMsgHandled(FALSE);
  }
  // A menu has no default or cancel button: its items' ids are command ids.
  void OnDialogKey(UINT) override {}

 private:
  void Close(INT_PTR code) {
    m_bClosed = true;
    EndDialog(code);
  }
  // Closes every pop-up of the run with `result`.
  void EndRun(int result) {
    m_run->ended = true;
    m_run->result = result;
    for (SMenuExPopup *popup : m_run->popups) popup->Close(result);
  }

  SMenuEx *m_menu;
  MenuRun *m_run;
  std::vector<SMenuExItem *> m_shown;
  bool m_bClosed = false;  // by the menu, not by a WM_QUIT
};

bool MenuRun::IsMenuWindow(HWND hwnd) const {
  for (SMenuExPopup *popup : popups)
    if (popup->GetHwnd() == hwnd) return true;
  return false;
}

SMenuExItem *FindItem(const std::vector<SMenuExItem *> &items, int id) {
  for (SMenuExItem *item : items) {
    if (!item->IsSeparator() && item->GetID() == id) return item;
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

HRESULT SMenuExItem::OnAttrHotKey(const SStringW &value, BOOL) {
  m_strHotKey = value.Left(1);
  return S_OK;
}

void SMenuExItem::SetLook(const SMenuExRoot *look) {
  m_pLook = look;
  if (look != nullptr && m_strFont[0].IsEmpty()) m_strFont[0] = look->m_strFont;
}

void SMenuExItem::CreateParts(pugi::xml_node xmlItem, const char *itemTag, const SStringW &menuFont) {
  SApplication *app = BasicApp();
  if (app == nullptr) return;
  // What a part does not set itself it takes from its item (and the font
  // from the menu when the item has none).
  static const char *const kInherited[] = {"font", "colorTextHover", "colorTextPush", "colorTextDisable"};
  for (pugi::xml_node c = xmlItem.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element || std::string(c.name()) == itemTag || std::string(c.name()) == "sep") continue;
    SWindow *part = app->CreateWindowByName(Utf8ToWide(c.name()));
    if (part == nullptr) continue;
    InsertChild(part);
    for (const char *name : kInherited) {
      if (c.attribute(name)) continue;
      if (pugi::xml_attribute own = xmlItem.attribute(name)) part->SetAttribute(Utf8ToWide(name), Utf8ToWide(own.value()), TRUE);
      else if (std::string(name) == "font" && !menuFont.IsEmpty()) part->SetAttribute(L"font", menuFont, TRUE);
    }
    part->InitFromXml(c);
  }
}

int SMenuExItem::GetContentWidth() {
  int width = static_cast<int>(MeasureText(GetWindowText()).cx);
  for (SWindow *part = GetWindow(GSW_FIRSTCHILD); part; part = part->GetWindow(GSW_NEXTSIBLING))
    width += static_cast<int>(part->GetDesiredSize().cx) + 8;
  if (!m_strHotKey.IsEmpty()) width += static_cast<int>(MeasureText(m_strHotKey).cx) + 8;
  return width + (m_pLook != nullptr ? TextLeft(*m_pLook) : kTextLeft) + 30;
}

SWindow *SMenuExItem::SwndFromPoint(POINT pt) { return IsContainPoint(pt, FALSE) ? this : nullptr; }

HRESULT SMenuExRoot::OnAttrIconPos(const SStringW &value, BOOL) {
  SIZE xy{0, 0};
  if (value.Find(L',') >= 0) {
    if (AttrReadSize(value, &xy) != S_OK) return E_FAIL;
    m_ptIcon = POINT{xy.cx, xy.cy};
    return S_OK;
  }
  if (AttrReadInt(value, &m_ptIcon.x) != S_OK) return E_FAIL;
  m_ptIcon.y = -1;
  return S_OK;
}

BOOL SMenuExItem::OnEraseBkgnd(IRenderTarget *pRT) {
  const CRect rc = GetClientRect();
  if (m_bSeparator) return TRUE;
  const bool hover = (m_dwState & WndState_Hover) && !IsDisabled();
  if (m_pLook != nullptr && m_pLook->m_pItemSkin != nullptr) {
    ISkinObj *skin = m_pLook->m_pItemSkin;
    // A skin of the three usual states has none for a disabled item, which
    // then shows the normal ground (its grey text tells it apart).
    int state = (m_dwState & WndState_PushDown) ? 2 : hover ? 1 : 0;
    if (IsDisabled()) state = skin->GetStates() > 3 ? 3 : 0;
    skin->DrawByState(pRT, &rc, state);
  } else if (hover) {
    pRT->FillSolidRect(&rc, RGBA(0xCC, 0xE4, 0xF7, 0xFF));
  }
  return TRUE;
}

void SMenuExItem::OnPaint(IRenderTarget *pRT) {
  const CRect rc = GetClientRect();
  if (m_bSeparator) {
    const RECT line{rc.left + 4, rc.top + rc.Height() / 2, rc.right - 4, rc.top + rc.Height() / 2 + 1};
    pRT->FillSolidRect(&line, RGBA(0xD0, 0xD0, 0xD0, 0xFF));
    return;
  }
  // The parts, painted after the item, show its hover, press and disabled
  // state (in the colours they took from the item).
  constexpr DWORD kShared = WndState_Hover | WndState_PushDown | WndState_Disable;
  for (SWindow *part = GetWindow(GSW_FIRSTCHILD); part; part = part->GetWindow(GSW_NEXTSIBLING))
    part->ModifyState(m_dwState & kShared, ~m_dwState & kShared);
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
  ISkinObj *iconSkin = m_pLook != nullptr ? m_pLook->m_pIconSkin : nullptr;
  if (m_iIcon >= 0 && iconSkin != nullptr) {
    const SIZE sz = iconSkin->GetSkinSize();
    const int left = rc.left + m_pLook->m_ptIcon.x;
    const int top = m_pLook->m_ptIcon.y < 0 ? rc.top + (rc.Height() - sz.cy) / 2 : rc.top + m_pLook->m_ptIcon.y;
    const RECT rcIcon{left, top, left + sz.cx, top + sz.cy};
    iconSkin->DrawByState(pRT, &rcIcon, m_iIcon);
  }
  CRect rcText = rc;
  rcText.left += m_pLook != nullptr ? TextLeft(*m_pLook) : kTextLeft;
  DrawText(pRT, m_strText, rcText, m_uTextFormat);
  if (!m_strHotKey.IsEmpty()) {
    CRect rcKey = rc;
    rcKey.right -= 20;
    DrawText(pRT, m_strHotKey, rcKey, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
  }
  if (m_pSubMenu != nullptr) {
    const int cy = rc.CenterPoint().y;
    if (m_pLook != nullptr && m_pLook->m_pArrowSkin != nullptr) {
      const SIZE sz = m_pLook->m_pArrowSkin->GetSkinSize();
      const RECT rcArrow{rc.right - 6 - sz.cx, cy - sz.cy / 2, rc.right - 6, cy - sz.cy / 2 + sz.cy};
      m_pLook->m_pArrowSkin->DrawByState(pRT, &rcArrow, (m_dwState & WndState_Hover) ? 1 : 0);
    } else {
      const POINT arrow[3] = {{rc.right - 12, cy - 4}, {rc.right - 8, cy}, {rc.right - 12, cy + 4}};
      DrawPolyline(pRT, arrow, 3, pRT->GetTextColor(), 1);
    }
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
  // A "menuItem" root reads as a "menuRoot": its attributes are the look.
  const std::string root = xmlRoot ? xmlRoot.name() : "";
  if (m_bLoaded || (root != "menuRoot" && root != "menuItem")) return FALSE;
  LoadLook(xmlRoot);
  m_bLoaded = LoadItems(xmlRoot, "menuItem");
  return m_bLoaded ? TRUE : FALSE;
}

void SMenuEx::LoadLook(pugi::xml_node xmlRoot) {
  for (pugi::xml_attribute a : xmlRoot.attributes())
    m_look.ApplyAttribute(Utf8ToWide(a.name()), Utf8ToWide(a.value()), TRUE);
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
      item->CreateParts(c, itemTag, m_pLook->m_strFont);
      if (c.child(itemTag)) {
        item->m_pSubMenu = new SMenuEx();
        item->m_pSubMenu->m_pLook = m_pLook;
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
    if (!item->IsSeparator() && item->GetID() == static_cast<int>(uPos)) {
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
  if (!m_bLoaded) return (uFlags & TPM_RETURNCMD) ? static_cast<UINT>(-1) : FALSE;
  m_ptTrack = POINT{x, y};
  MenuRun run;
  // The menu belongs to the window the user works in: the owner, or the
  // active window when the owner cannot take input.
  SHostWnd *ownerHost = SHostWnd::FromHwnd(hOwner);
  run.owner = ownerHost != nullptr && ownerHost->IsInputEnabled() ? hOwner : ::GetActiveWindow();
  if (run.owner != nullptr) ::SetForegroundWindow(run.owner);
  run.cursor = POINT{x, y};
  int chosen = 0;
  if (TrackHook()) {
    chosen = TrackHook()(this);
    if (run.owner != nullptr && ::GetActiveWindow() != run.owner) chosen = -1;
  } else {
    SMenuExPopup popup(this, &run);
    chosen = popup.Show(hOwner, POINT{x, y}, x, y) ? static_cast<int>(popup.Run(hOwner)) : -1;
    popup.ReleaseItems();
  }
  if (chosen != -1 && !IsChoosable(chosen)) chosen = 0;
  // The owner learns where the pointer is now, so it can update what it
  // shows as hovered.
  if (SHostWnd *owner = SHostWnd::FromHwnd(hOwner)) {
    const CRect rc = owner->GetWindowRect();
    ::PostMessageW(hOwner, WM_MOUSEMOVE, 0, MAKELPARAM(run.cursor.x - rc.left, run.cursor.y - rc.top));
  }
  if (uFlags & TPM_RETURNCMD) return static_cast<UINT>(chosen);
  if (chosen > 0 && hOwner != nullptr) SendMessageW(hOwner, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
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
  LoadLook(root);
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
