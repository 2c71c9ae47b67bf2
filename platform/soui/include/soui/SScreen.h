// The screen, the pointer and the placement of host windows, as the Win32
// calls the program makes. The kit implements them for its host windows
// (SHostWnd): screen pixels are the X server's, or those of a fixed
// 1920 x 1080 desktop when hosts are off screen, whose pointer is where
// SetCursorPos or the last mouse input to a host put it. A host's client
// area is its whole window (the kit draws its own frame). UI thread only.
#pragma once

#include <windows.h>

#define SPI_GETWORKAREA 0x0030
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1

#define HWND_TOP (reinterpret_cast<HWND>(static_cast<intptr_t>(0)))
#define HWND_BOTTOM (reinterpret_cast<HWND>(static_cast<intptr_t>(1)))
#define HWND_TOPMOST (reinterpret_cast<HWND>(static_cast<intptr_t>(-1)))
#define HWND_NOTOPMOST (reinterpret_cast<HWND>(static_cast<intptr_t>(-2)))

#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOACTIVATE 0x0010
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080

// Host-client pixels of a kit host to screen pixels and back. FALSE for a
// window that is not a kit host of this process.
BOOL ClientToScreen(HWND hwnd, LPPOINT pt);
BOOL ScreenToClient(HWND hwnd, LPPOINT pt);

BOOL GetCursorPos(LPPOINT pt);
// Off screen the point is kept within the desktop.
BOOL SetCursorPos(int x, int y);

// The kit host the user works in: the one last shown (without
// SW_SHOWNOACTIVATE) or clicked; when it goes, its owner if that is still
// there; null when none.
HWND GetActiveWindow();
// The active window stands for the foreground one: setting it makes a kit
// host of this process the active window; FALSE for any other window.
HWND GetForegroundWindow();
BOOL SetForegroundWindow(HWND hwnd);

// Moves and sizes a kit host (SWP_NOMOVE, SWP_NOSIZE keep either), shows or
// hides it (SWP_SHOWWINDOW, SWP_HIDEWINDOW). The stacking order is the
// window manager's, with owned windows above their owner; `insertAfter` is
// accepted and ignored. FALSE for a window that is not a kit host.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);

// SPI_GETWORKAREA only: the screen less the desktop's panels (the X
// server's _NET_WORKAREA; the whole screen without one) into the RECT at
// `param`.
BOOL SystemParametersInfoW(UINT action, UINT uiParam, LPVOID param, UINT winIni);

namespace SOUI {
// The work area of the off-screen desktop, so that a test can place windows
// against a desktop with panels; an empty rectangle gives the whole screen
// back. The X11 desktop keeps the server's.
void SetOffscreenWorkArea(const RECT &area);
}  // namespace SOUI
// SM_CXSCREEN and SM_CYSCREEN; 0 for any other metric.
int GetSystemMetrics(int index);

// Cursors. Without a module LoadCursorW gives a shared cursor: an IDC_ one,
// or one named as the "cursor" attribute names them ("arrow", "hand",
// "ibeam", "wait", "cross", "sizewe", "sizens", "sizenwse", "sizenesw",
// "sizeall", "no"); null for anything else.
HCURSOR LoadCursorW(HINSTANCE hInstance, LPCWSTR lpCursorName);
// Shows `cursor` (null: the arrow) over the host the pointer is in, the one
// that last had mouse input, and returns the cursor shown before. At each
// move the host asks the window under the pointer, then its parents, with
// WM_SETCURSOR (SWindow::OnSetCursor) before the move itself reaches it,
// and shows the arrow when none sets a cursor.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
