// "shellnotifyicon": the program's icon in the desktop's notification area.
// There is no such area here, so the control takes no room, paints nothing
// and its calls succeed without effect; its layout attributes ("ico",
// "tip", "menu") are kept. UI thread only.
#pragma once

#include "soui/SWindow.h"

namespace SOUI {

class SShellNotifyIcon : public SWindow {
  SOUI_CLASS_NAME(SShellNotifyIcon, L"shellnotifyicon")

 public:
  SShellNotifyIcon();
  // Shows or replaces the icon's tip; nothing to show here.
  BOOL ShowNotify(LPCWSTR pszTip);
  BOOL ShowIcon() { return TRUE; }
  BOOL HideIcon() { return TRUE; }
  SStringW GetTip() const { return m_strTip; }
  SOUI_ATTRS_BEGIN()
    ATTR_STRINGW(L"tip", m_strTip, kAttrNone)
    ATTR_STRINGW(L"ico", m_strIcon, kAttrNone)
    ATTR_STRINGW(L"menu", m_strMenu, kAttrNone)
    // The icon is never a window of the tree: it is neither shown nor hidden.
    ATTR_IGNORE(L"show")
    ATTR_IGNORE(L"visible")
  SOUI_ATTRS_END()

 private:
  SStringW m_strTip, m_strIcon, m_strMenu;
};

}  // namespace SOUI
