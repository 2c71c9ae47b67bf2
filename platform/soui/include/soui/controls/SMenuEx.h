// Pop-up menus.
//
// SMenuEx loads "SMENUEX:name" (root "menuRoot" or "menuItem", items
// "menuItem" with "id",
// the text as content or "text", "check", "radio", "enable", "height";
// "sep" separators; a menuItem holding menuItems opens a sub-menu). An
// item's other child elements ("text", "check" ...) are built as its parts,
// child windows laid out in the item as any layout's children; they take
// the item's font and state colours unless they set their own, and a press
// anywhere on the item is the item's. SMenu loads the classic form
// "SMENU:name" (root "menu", items "item", "sep"). Items are windows: code
// may change their attributes ("check", "enable", "text") and their parts
// (found with FindChildByName) between loading and showing.
//
// TrackPopupMenu shows the menu at a screen point, owned by `hOwner`, and
// runs until an item is chosen or the menu is dismissed: Escape (in a
// sub-menu it closes that sub-menu only), a click on no item, or a press
// outside every pop-up of the menu (a press on a parent pop-up closes the
// sub-menus above it); the dismissing press goes no further. Before
// showing, the owner is made the active window; when the owner is missing,
// not a window or disabled (a modal dialog of its own runs), the active
// window stands in for it. The run ends with -1 when that window loses the
// activation to a window that is not one of the menu's pop-ups, or a pop-up
// loses it so (WM_ACTIVATE), or the application is deactivated
// (WM_ACTIVATEAPP), and at once when no menu is loaded. A WM_QUIT met while
// the menu runs closes it (nothing chosen) and is posted again for the
// outer loop. With TPM_RETURNCMD it returns the chosen id, 0 when
// dismissed, -1 as said; without it, a choice is sent to the owner as
// WM_COMMAND (the id in the low word of wParam) and it returns TRUE.
// Disabled items, separators and sub-menu parents cannot be chosen. Once
// closed, the menu posts WM_MOUSEMOVE to a kit owner with the pointer's
// last place in its client coordinates.
//
// For tests, SetTrackHook answers instead of a person: the hook sees the
// menu (items and their attributes as they would be shown) and returns the
// id chosen, 0 for a dismissal (Escape, a click outside), or -1 for the
// activation taken away; a hook that makes another window the active one
// ends the call with -1 too. An id that could not be chosen gives 0.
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

// The look of a menu's pop-ups, from its root element ("menuRoot", or the
// classic "menu"): item background skin by state (itemSkin), the sub-menu
// arrow (arrowSkin), item icons (iconSkin, drawn at iconPos "x,y", or "x"
// centred down the item), the width between minWidth and maxWidth (0: no
// limit), the frame (margin, colorBorder), the font of items without their
// own, and for the classic form one itemHeight, iconMargin and textMargin.
class SMenuExRoot : public SObject {
  SOUI_CLASS_NAME(SMenuExRoot, L"menuRoot")

 public:
  SOUI_ATTRS_BEGIN()
    ATTR_SKIN(L"itemSkin", m_pItemSkin, kAttrNone)
    ATTR_SKIN(L"arrowSkin", m_pArrowSkin, kAttrNone)
    ATTR_SKIN(L"iconSkin", m_pIconSkin, kAttrNone)
    ATTR_INT_RANGE(L"minWidth", m_nMinWidth, 40, INT_MAX, kAttrNone)
    ATTR_INT_RANGE(L"maxWidth", m_nMaxWidth, 0, INT_MAX, kAttrNone)
    ATTR_CUSTOM(L"iconPos", OnAttrIconPos)
    ATTR_RECT(L"margin", m_rcMargin, kAttrNone)
    ATTR_COLOR(L"colorBorder", m_crBorder, kAttrNone)
    ATTR_FONT(L"font", m_strFont, kAttrNone)
    ATTR_INT_RANGE(L"itemHeight", m_nItemHeight, 0, INT_MAX, kAttrNone)
    ATTR_INT_RANGE(L"iconMargin", m_nIconMargin, 0, INT_MAX, kAttrNone)
    ATTR_INT_RANGE(L"textMargin", m_nTextMargin, 0, INT_MAX, kAttrNone)
    // Accepted, not drawn by this menu.
    ATTR_IGNORE(L"checkSkin")
    ATTR_IGNORE(L"sepSkin")
    ATTR_IGNORE(L"iconBarWidth")
    ATTR_IGNORE(L"textOffset")
    ATTR_IGNORE(L"subMenuOffset")
    ATTR_IGNORE(L"contextHelpId")
  SOUI_ATTRS_END()
  HRESULT OnAttrIconPos(const SStringW &value, BOOL bLoading);

  ISkinObj *m_pItemSkin = nullptr;  // the skins are held by the skin pool
  ISkinObj *m_pArrowSkin = nullptr;
  ISkinObj *m_pIconSkin = nullptr;
  int m_nMinWidth = 120;
  int m_nMaxWidth = 0;
  POINT m_ptIcon{4, -1};  // y -1: centred
  RECT m_rcMargin{1, 1, 1, 1};
  COLORREF m_crBorder = RGBA(0xB1, 0xB1, 0xB1, 0xFF);
  SStringW m_strFont;
  int m_nItemHeight = 0;  // 0: each item's own
  int m_nIconMargin = 0;
  int m_nTextMargin = 0;
};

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
  // The item's icon (an index into the root's iconSkin, -1: none), the
  // hot-key character shown at its right, its own width (0: the menu's).
  int GetIconIndex() const { return m_iIcon; }
  SStringW GetHotKeyText() const { return m_strHotKey; }
  int GetItemWidth() const { return m_nWidth; }
  // The menu look it is drawn with while shown (the menu sets it).
  const SMenuExRoot *GetLook() const { return m_pLook; }
  void SetLook(const SMenuExRoot *look);
  // The item's width wanted for its text, hot key and parts.
  int GetContentWidth();
  SWindow *SwndFromPoint(POINT pt) override;
  SOUI_ATTRS_BEGIN()
    ATTR_CUSTOM(L"check", OnAttrCheck)
    ATTR_BOOL(L"radio", m_bRadio, kAttrNone)
    ATTR_CUSTOM(L"disable", OnAttrDisable)
    ATTR_INT_RANGE(L"height", m_nHeight, 1, INT_MAX, kAttrNone)
    ATTR_INT_RANGE(L"width", m_nWidth, 0, INT_MAX, kAttrNone)
    ATTR_INT_RANGE(L"icon", m_iIcon, -1, INT_MAX, kAttrRepaint)
    ATTR_CUSTOM(L"hotKey", OnAttrHotKey)
  SOUI_ATTRS_END()

 protected:
  HRESULT OnAttrCheck(const SStringW &value, BOOL bLoading);
  HRESULT OnAttrDisable(const SStringW &value, BOOL bLoading);
  // Only the first character counts.
  HRESULT OnAttrHotKey(const SStringW &value, BOOL bLoading);
  void OnPaint(IRenderTarget *pRT) override;
  BOOL OnEraseBkgnd(IRenderTarget *pRT) override;
  void OnLButtonUp(UINT nFlags, CPoint pt) override;

 private:
  friend class SMenuEx;
  // Builds the item's parts from the item element's children that are
  // neither items (`itemTag`) nor separators.
  void CreateParts(pugi::xml_node xmlItem, const char *itemTag, const SStringW &menuFont);
  bool m_bSeparator = false;
  bool m_bRadio = false;
  int m_nHeight = 26;
  int m_nWidth = 0;
  int m_iIcon = -1;
  SStringW m_strHotKey;
  SMenuEx *m_pSubMenu = nullptr;
  const SMenuExRoot *m_pLook = nullptr;  // the menu's; set while shown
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
  // From a "menuRoot" element (or a "menuItem" one, read the same way);
  // FALSE for any other root.
  BOOL LoadMenu(pugi::xml_node xmlRoot);

  UINT TrackPopupMenu(UINT uFlags, int x, int y, HWND hOwner, int nScale = 100);

  // The item with `id` in this menu or its sub-menus (a sub-menu parent
  // with that id too); null when none.
  SMenuExItem *GetMenuItem(int id) const;
  int GetItemCount() const { return static_cast<int>(m_items.size()); }
  SMenuExItem *GetItemAt(int pos) const;
  // The sub-menu of the item at `pos`, or null.
  SMenuEx *GetSubMenu(int pos) const;
  // Removes an item by id (MF_BYCOMMAND, searching the sub-menus too) or
  // position (MF_BYPOSITION); a sub-menu parent goes with its sub-menu.
  BOOL DeleteMenu(UINT uPos, UINT uFlags);
  // Whether `id` names an item a person could choose now.
  BOOL IsChoosable(int id) const;

  static void SetTrackHook(std::function<int(SMenuEx *)> hook);
  // The screen point of the latest TrackPopupMenu, where the menu's
  // top-left corner goes (a hook reads where the menu would open).
  POINT GetTrackPoint() const { return m_ptTrack; }

  // The look the root element gave (a sub-menu shares its top menu's).
  const SMenuExRoot &GetLook() const { return *m_pLook; }

 protected:
  // Reads the root's attributes into this menu's look.
  void LoadLook(pugi::xml_node xmlRoot);
  BOOL LoadItems(pugi::xml_node xmlParent, const char *itemTag);
  std::vector<SMenuExItem *> m_items;  // owned references
  SMenuExRoot m_look;
  const SMenuExRoot *m_pLook = &m_look;
  bool m_bLoaded = false;
  POINT m_ptTrack{0, 0};
};

// The classic menu: the same menu loaded from "SMENU:name" (root "menu"
// with the same look attributes).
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
