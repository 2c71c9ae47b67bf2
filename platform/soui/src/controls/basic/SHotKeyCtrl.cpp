/*
 * Records a key combination pressed in the control and shows it as text such as "Ctrl + Shift +
 * A". OnKeyDown gathers held modifiers in m_wHeld and joins them to the next ordinary key; OnKeyUp
 * takes released ones out again. SetHotKey stores key, modifiers and text together, so they agree.
 */
#include "soui/controls/SHotKeyCtrl.h"

#include "DrawHelpers.h"

#include <cwchar>

namespace SOUI {
namespace {

// Returns 0 for an ordinary key. OnKeyDown tells the two kinds apart by that, and OnKeyUp then
// clears no bit.
WORD ModifierOf(UINT vk) {
  switch (vk) {
    case VK_SHIFT: return HOTKEYF_SHIFT;
    case VK_CONTROL: return HOTKEYF_CONTROL;
    case VK_MENU: return HOTKEYF_ALT;
    default: return 0;
  }
}

// Digits and capital letters have their own characters as key codes. VK_F1 is 0x70, so 0x74 gives
// 4 + 1, "F5". A key without a name here shows its code: Tab is "0x09".
SStringW KeyName(WORD vk) {
  wchar_t name[16];
  if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) std::swprintf(name, 16, L"%lc", static_cast<wchar_t>(vk));
  else if (vk >= 0x60 && vk <= 0x69) std::swprintf(name, 16, L"Num %d", vk - 0x60);  // the keypad's digits
  else if (vk >= VK_F1 && vk < VK_F1 + 24) std::swprintf(name, 16, L"F%d", vk - VK_F1 + 1);
  else if (vk == 0x6A) std::swprintf(name, 16, L"Num *");
  else if (vk == 0x6B) std::swprintf(name, 16, L"Num +");
  else if (vk == 0x6D) std::swprintf(name, 16, L"Num -");
  else if (vk == 0x6E) std::swprintf(name, 16, L"Num .");
  else if (vk == 0x6F) std::swprintf(name, 16, L"Num /");
  else if (vk == VK_RETURN) std::swprintf(name, 16, L"Enter");
  else if (vk == VK_SPACE) std::swprintf(name, 16, L"Space");
  else std::swprintf(name, 16, L"0x%02X", vk);
  return SStringW(name);
}

}  // namespace

SHotKeyCtrl::SHotKeyCtrl() {
  m_bFocusable = TRUE;
  m_crBkgnd = RGBA(0xFF, 0xFF, 0xFF, 0xFF);
  m_rcPadding = RECT{4, 0, 4, 0};
  m_uTextFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
}

// The modifiers come in a fixed order, whatever order they were pressed in.
SStringW SHotKeyCtrl::HotKeyText(WORD wVk, WORD wModifiers) {
  SStringW text;
  if (wModifiers & HOTKEYF_CONTROL) text += L"Ctrl + ";
  if (wModifiers & HOTKEYF_SHIFT) text += L"Shift + ";
  if (wModifiers & HOTKEYF_ALT) text += L"Alt + ";
  if (wVk != 0) text += KeyName(wVk);
  return text;
}

void SHotKeyCtrl::SetHotKey(WORD wVk, WORD wModifiers) {
  m_wVk = wVk;
  m_wModifiers = wModifiers;
  m_strText = HotKeyText(wVk, wModifiers);
  Invalidate();
}

void SHotKeyCtrl::GetHotKey(WORD &wVk, WORD &wModifiers) const {
  wVk = m_wVk;
  wModifiers = m_wModifiers;
}

// Without this, Alt and keys pressed with it would not reach OnKeyDown and OnKeyUp, and no
// combination with Alt could be recorded.
BOOL SHotKeyCtrl::ProcessSwndMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT &lResult) {
  // Alt comes as a system key.
  if (uMsg == WM_SYSKEYDOWN) uMsg = WM_KEYDOWN;
  else if (uMsg == WM_SYSKEYUP) uMsg = WM_KEYUP;
  return SWindow::ProcessSwndMessage(uMsg, wParam, lParam, lResult);
}

void SHotKeyCtrl::OnKeyDown(UINT nChar, UINT, UINT) {
  if (const WORD modifier = ModifierOf(nChar)) {
    m_wHeld |= modifier;
    return;
  }
  if (nChar == VK_TAB && m_wHeld == 0) {
    SetMsgHandled(FALSE);  // moves the focus on
    return;
  }
  // Backspace alone clears the hot key; with a modifier held it is recorded like other keys.
  if (nChar == VK_BACK && m_wHeld == 0) SetHotKey(0, 0);
  else SetHotKey(static_cast<WORD>(nChar), m_wHeld);
}

void SHotKeyCtrl::OnKeyUp(UINT nChar, UINT, UINT) { m_wHeld &= static_cast<WORD>(~ModifierOf(nChar)); }

void SHotKeyCtrl::OnKillFocus(SWindow *pNewFocus) {
  // The release of a held modifier goes to another window once the focus is lost, so it would
  // otherwise seem held on return.
  m_wHeld = 0;
  SWindow::OnKillFocus(pNewFocus);
}

// Takes "key" or "key,modifiers": "65,2" gives "Ctrl + A". Both parts are read before SetHotKey,
// so a bad second part leaves the old hot key in place.
HRESULT SHotKeyCtrl::OnAttrHotKey(const SStringW &value, BOOL) {
  WORD vk = 0, modifiers = 0;
  const int comma = value.Find(L',');
  if (AttrReadInt(comma < 0 ? value : value.Left(comma), &vk, 0, 0xFFFF) != S_OK) return E_FAIL;
  if (comma >= 0 && AttrReadInt(value.Mid(comma + 1), &modifiers, 0, 0xFFFF) != S_OK) return E_FAIL;
  SetHotKey(vk, modifiers);
  return S_OK;
}

}  // namespace SOUI
