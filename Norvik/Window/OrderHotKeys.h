// The six order hot keys of the trade pane: buy and sell at market, super
// buy and super sell some ticks away from the best price, cancel all and
// cancel last. Each acts by pushing the shown board's controls (firing their
// click, so that the board's own handlers do the work), or the cancel
// buttons of the cancellable-orders list.
//
// A hot key matches when the key and the held modifiers (HOTKEYF_SHIFT,
// HOTKEYF_CONTROL, HOTKEYF_ALT, as the hot-key dialog stores them) both
// equal what the user's settings hold; every hot key that matches acts, in
// the order above. UI thread only.
#pragma once

#include "Window/OrderBoardControls.h"

#include <windows.h>

// The modifiers held now, read with GetKeyState.
UINT HeldHotKeyModifiers();

// Runs the hot keys matching `key` with `modifiers` on `board` under `root`.
// False when the key is consumed: a super hot key whose contract the local
// database or the market tree lacks, or whose quote has no price on the
// side it needs, does nothing else.
bool RunOrderHotKeys(SOUI::SWindow &root, const OrderBoardControls &board, UINT key, UINT modifiers);
