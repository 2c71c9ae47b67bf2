// "icon": shows an icon handle, scaled to the window; nothing without one.
// Hidden, it takes no room in a box layout like any window.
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

 protected:
  void OnPaint(IRenderTarget *pRT) override;

 private:
  HICON m_hIcon = nullptr;
};

}  // namespace SOUI
