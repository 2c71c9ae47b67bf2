// The tooltip: a small pop-up host with one line of text, shown by a host
// window under the pointer once the pointer has rested on a window that
// has a tip (see SHostWnd), hidden when the pointer leaves that window, a
// button is pressed or a key struck. It never takes the activation. UI
// thread only.
#pragma once

#include "soui/SHostWnd.h"

namespace SOUI {

class SToolTipWnd : public SHostWnd {
  SOUI_CLASS_NAME(SToolTipWnd, L"tooltipwnd")

 public:
  SToolTipWnd();

  // Shows `text` below the pointer at `ptCursor` (screen pixels), or above
  // it where the work area ends; `hOwner` is the host it belongs to.
  void ShowTip(HWND hOwner, const SStringW &text, POINT ptCursor);
  void HideTip();
  SStringW GetTipText() const { return m_strTip; }

 private:
  SStringW m_strTip;
};

}  // namespace SOUI
