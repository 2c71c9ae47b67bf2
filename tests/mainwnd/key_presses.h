// Key presses as the keyboard delivers them to the main window: the
// modifiers go down first, then the key and the character it types, then
// everything comes up again. Alt makes them system keys with the Alt flag,
// as the back-ends send them.
#pragma once

#include "support/kit_driver.h"

#include <windows.h>

#include <algorithm>
#include <vector>

inline void PressKey(KitDriver &drive, UINT vk, wchar_t typed = 0, const std::vector<UINT> &modifiers = {}) {
  const bool alt = std::find(modifiers.begin(), modifiers.end(), static_cast<UINT>(VK_MENU)) != modifiers.end();
  const LPARAM flags = alt ? (static_cast<LPARAM>(KF_ALTDOWN) << 16) | 1 : 1;
  for (UINT m : modifiers) drive.Post(alt ? WM_SYSKEYDOWN : WM_KEYDOWN, m, flags);
  drive.Post(alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, flags);
  if (typed != 0) drive.Post(WM_CHAR, typed, 1);
  drive.Post(alt ? WM_SYSKEYUP : WM_KEYUP, vk, flags);
  for (UINT m : modifiers) drive.Post(alt ? WM_SYSKEYUP : WM_KEYUP, m, 1);
}

// A click in the trade pane away from the boards' edits.
inline void ClickTradePane(KitDriver &drive) { drive.Click(L"tab_transaction_list"); }
