// Pop-up menus.
//
// SMenuEx loads "SMENUEX:name" (root "menuRoot", items "menuItem" with "id",
// the text as content or "text", "check", "radio", "enable", "height";
// "sep" separators; a menuItem holding menuItems opens a sub-menu). SMenu
// loads the classic form "SMENU:name" (root "menu", items "item", "sep").
// Items are windows: code may change their attributes ("check", "enable",
// "text") between loading and showing.
//
// TrackPopupMenu shows the menu at a screen point, owned by `hOwner`, and
// runs until an item is chosen or the menu is dismissed (Escape, or a click
// on no item). With TPM_RETURNCMD it returns the chosen id, 0 when dismissed;
// without it, the choice is sent to the owner as WM_COMMAND (the id in the
// low word of wParam) and it returns TRUE. Disabled items, separators and
// sub-menu parents cannot be chosen.
//
// For tests, SetTrackHook answers instead of a person: the hook sees the
// menu (items and their attributes as they would be shown) and returns the
// id chosen, 0 to dismiss; an id that could not be chosen gives 0.
// UI thread only. The menu owns its items.
#pragma once

#include "soui/SWindow.h"

#include <pugixml.hpp>

#include <functional>
#include <vector>

#ifndef TPM_RETURNCMD
#define TPM_LEFTALIGN 0x0000
#define TPM_TOPALIGN 0x0000
#define TPM_RIGHTBUTTON 0x0002
#define TPM_RETURNCMD 0x0100
#define MF_BYCOMMAND 0x0000
#define MF_BYPOSITION 0x0400
#define MF_ENABLED 0x0000
#define MF_GRAYED 0x0001
#define MF_DISABLED 0x0002
#define MF_UNCHECKED 0x0000
#define MF_CHECKED 0x0008
#endif

namespace SOUI {

class SMenuEx;

class SMenuExItem : public SWindow {
  SOUI_CLASS_NAME(SMenuExItem, L"menuItem")

 public:
  SMenuExItem();
  ~SMenuExItem() override;
  BOOL IsSeparator() const { return m_bSeparator; }
  // The sub-menu this item opens (owned by the item), or null.
  SMenuEx *GetSubMenu() const { return m_pSubMenu; }
  BOOL IsRadio() const { return m_bRadio; }
  int GetItemHeight() const { return m_nHeight; }
  SOUI_ATTRS_BEGIN()
    ATTR_CUSTOM(L"check", OnAttrCheck)
    ATTR_BOOL(L"radio", m_bRadio, kAttrNone)
    ATTR_CUSTOM(L"disable", OnAttrDisable)
    ATTR_INT_RANGE(L"height", m_nHeight, 1, INT_MAX, kAttrNone)
    // Not drawn by this menu.
    ATTR_IGNORE(L"icon")
    ATTR_IGNORE(L"hotKey")
  SOUI_ATTRS_END()

 protected:
  HRESULT OnAttrCheck(const SStringW &value, BOOL bLoading);
  HRESULT OnAttrDisable(const SStringW &value, BOOL bLoading);
  void OnPaint(IRenderTarget *pRT) override;
  BOOL OnEraseBkgnd(IRenderTarget *pRT) override;
  void OnLButtonUp(UINT nFlags, CPoint pt) override;

 private:
  friend class SMenuEx;
  bool m_bSeparator = false;
  bool m_bRadio = false;
  int m_nHeight = 26;
  SMenuEx *m_pSubMenu = nullptr;
};

class SMenuEx {
 public:
  SMenuEx();
  virtual ~SMenuEx();
  SMenuEx(const SMenuEx &) = delete;
  SMenuEx &operator=(const SMenuEx &) = delete;

  // "TYPE:name" (type SMENUEX when only a name is given). FALSE when the
  // resource is missing or not a menu, or a menu is already loaded.
  BOOL LoadMenu(LPCWSTR resId);
  // From a "menuRoot" element.
  BOOL LoadMenu(pugi::xml_node xmlRoot);

  UINT TrackPopupMenu(UINT uFlags, int x, int y, HWND hOwner, int nScale = 100);

  // The item with `id` in this menu or its sub-menus; null when none.
  SMenuExItem *GetMenuItem(int id) const;
  int GetItemCount() const { return static_cast<int>(m_items.size()); }
  SMenuExItem *GetItemAt(int pos) const;
  // The sub-menu of the item at `pos`, or null.
  SMenuEx *GetSubMenu(int pos) const;
  // Removes an item by id (MF_BYCOMMAND) or position (MF_BYPOSITION).
  BOOL DeleteMenu(UINT uPos, UINT uFlags);
  // Whether `id` names an item a person could choose now.
  BOOL IsChoosable(int id) const;

  static void SetTrackHook(std::function<int(SMenuEx *)> hook);

  // Root attributes the pop-up uses.
  int GetMinWidth() const { return m_nMinWidth; }

 protected:
  BOOL LoadItems(pugi::xml_node xmlParent, const char *itemTag);
  std::vector<SMenuExItem *> m_items;  // owned references
  int m_nMinWidth = 120;
  bool m_bLoaded = false;
};

// The classic menu: the same menu loaded from "SMENU:name".
class SMenu : public SMenuEx {
 public:
  // "TYPE:name" (type SMENU when only a name is given).
  BOOL LoadMenu(LPCWSTR resId);
  // MF_CHECKED/MF_UNCHECKED; returns the previous state, -1 for no item.
  DWORD CheckMenuItem(UINT uId, UINT uCheck);
  // MF_ENABLED/MF_GRAYED/MF_DISABLED; returns the previous state, -1 for no
  // item.
  BOOL EnableMenuItem(UINT uId, UINT uEnable);
};

}  // namespace SOUI
