// "hotkey": takes a key with its modifiers from the keyboard while it has
// the focus and shows them ("Ctrl + Shift + F5"). The pair is reported as
// Win32's hot-key control reports it: the virtual-key code and the
// modifier flags (HOTKEYF_*), 16 bits each, (0, 0) for none. Backspace
// alone clears it. "hotKey" sets the pair in a layout: "49" or "49,2".
// UI thread only; the window tree owns it.
#pragma once

#include "soui/SWindow.h"

#ifndef HOTKEYF_SHIFT
#define HOTKEYF_SHIFT 0x01
#define HOTKEYF_CONTROL 0x02
#define HOTKEYF_ALT 0x04
#endif

namespace SOUI {

class SHotKeyCtrl : public SWindow {
  SOUI_CLASS_NAME(SHotKeyCtrl, L"hotkey")

 public:
  SHotKeyCtrl();
  void SetHotKey(WORD wVk, WORD wModifiers);
  void GetHotKey(WORD &wVk, WORD &wModifiers) const;
  // The text shown for a pair.
  static SStringW HotKeyText(WORD wVk, WORD wModifiers);

  SOUI_ATTRS_BEGIN()
    ATTR_CUSTOM(L"hotKey", OnAttrHotKey)
  SOUI_ATTRS_END()
  BOOL ProcessSwndMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT &lResult) override;

 protected:
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnChar(UINT, UINT, UINT) override {}
  // Every key, Tab and Alt combinations included, is a hot key to record.
  UINT OnGetDlgCode() override { return SC_WANTALLKEYS | SC_WANTSYSKEY; }
  void OnKillFocus(SWindow *pNewFocus) override;
  HRESULT OnAttrHotKey(const SStringW &value, BOOL bLoading);

 private:
  WORD m_wVk = 0;
  WORD m_wModifiers = 0;
  WORD m_wHeld = 0;  // modifiers down now
};

}  // namespace SOUI
