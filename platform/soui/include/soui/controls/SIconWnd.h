// "icon": shows an icon handle, scaled to the window; without one, the
// picture of "src" ("ICON_LOGO:16": the icon resource ICON:ICON_LOGO, drawn
// at the window's size whatever the size named), else nothing. Hidden, it
// takes no room in a box layout like any window.
//
// LoadIconW without a module gives the shared system icons (IDI_ERROR,
// IDI_QUESTION, IDI_WARNING, IDI_INFORMATION and their aliases), which the
// kit draws itself; the handles live as long as the process and are never
// freed. Any other request gives null. UI thread only.
#pragma once

#include "soui/SWindow.h"

#include <windows.h>

HICON LoadIconW(HINSTANCE hInstance, LPCWSTR lpIconName);

namespace SOUI {

class SIconWnd : public SWindow {
  SOUI_CLASS_NAME(SIconWnd, L"icon")

 public:
  // Shows `hIcon` (null: none); returns the previous icon.
  HICON SetIcon(HICON hIcon);
  HICON GetIcon() const { return m_hIcon; }

  SOUI_ATTRS_BEGIN()
    ATTR_CUSTOM(L"src", OnAttrSrc)
  SOUI_ATTRS_END()

 protected:
  HRESULT OnAttrSrc(const SStringW &value, BOOL bLoading);
  void OnPaint(IRenderTarget *pRT) override;

 private:
  HICON m_hIcon = nullptr;
  IBitmap *m_pSrcImage = nullptr;  // kept by the resource manager
};

}  // namespace SOUI
