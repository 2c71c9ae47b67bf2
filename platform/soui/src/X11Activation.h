// The program's activation on an X server, followed from the focus events of
// its host windows: the X server's input focus entering one of them makes it
// the active window (WM_ACTIVATE), and its coming into or leaving the program
// as a whole is the program's activation (WM_ACTIVATEAPP), as on Windows.
//
// Every X11 back-end registers its window here. Each has a reader thread and
// connection of its own, so a focus move between two hosts is seen by two
// threads in no fixed order: the window losing the focus asks the server
// where it went rather than waiting for the other side's event.
//
// Thread-safe. One mutex guards the table and the focus state, and is held
// across the server query of a focus loss and the posts that follow, so the
// posts of two readers keep the order in which the server moved the focus.
#pragma once

#include <X11/Xlib.h>

#include <windows.h>

namespace SOUI {

void RegisterX11Host(::Window window, HWND hwnd);

// Removes a destroyed window; `display` is a connection to ask the server
// where the focus went if that window had it. The focus reverting out of
// the program deactivates it, as no FocusOut can reach the window gone.
void UnregisterX11Host(Display *display, ::Window window);

// A focus event of the host window `hwnd`, read on connection `reader`:
//  - grabs and ungrabs (a menu of the window manager), the pointer's focus
//    (focus following the pointer over the root) and moves inside the
//    window are no activation change, and are ignored;
//  - FocusIn posts WM_ACTIVATEAPP(TRUE) to every host when the program was
//    inactive, then WM_ACTIVATE(WA_ACTIVE, the host that had it or 0);
//  - FocusOut posts WM_ACTIVATE(WA_INACTIVE, the host now focused) when the
//    focus went to another host, else WM_ACTIVATE(WA_INACTIVE, 0) and
//    WM_ACTIVATEAPP(FALSE) to every host.
void TranslateX11Focus(Display *reader, HWND hwnd, const XFocusChangeEvent &ev);

}  // namespace SOUI
