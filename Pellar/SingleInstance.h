// One Pellar per instance key. The instance holds the named mutex
// <key> "multiple_accounts" until it ends; a later start of the same key
// hands its caller over to the running instance by posting "qxbroadcast"
// (wParam HandOver, lParam the new caller window) to every top-level window,
// and ends.
#pragma once

#include <windows.h>

#include <string>

// The instance mutex's handle (the caller closes it last thing at its end)
// when this process is now the key's instance. Null when the process must
// end with 0: another process holds the key (the hand-over has been
// posted), or the mutex could not be made (logged as an ERROR line).
HANDLE ClaimInstance(const std::wstring &key, HWND caller);
