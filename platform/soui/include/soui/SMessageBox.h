// The kit's message box, a modal kit dialog (SHostDialog) built from the
// application's message-box layout: a window named "msgtext" receives the
// text, one named "btnswitch" the buttons the MB_* type asks for (texts "ok",
// "cancel", "abort", "retry", "ignore", "yes", "no", translated in the
// context "messagebox"; ids IDOK ... IDNO). Returns the id of the button
// chosen, IDCANCEL when closed.
//
// Before the application object exists (a failure early in start-up) the
// box is a kit dialog with the built-in layout when a display can be opened.
// A box that cannot be shown (no display, or its window cannot be made on
// it) writes its caption and text to standard error and answers the box's
// first button (IDOK, IDABORT, IDYES or IDRETRY).
#pragma once

#include "soui/SString.h"

#include <windows.h>

#include <functional>

namespace SOUI {

int SMessageBox(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType);

// For tests: answers every message box instead of a person. The hook gets
// the owner, text, caption and type; a non-zero answer is returned at once
// (no window is made), 0 lets the box run (SHostDialog::SetModalHook can
// then drive it). An empty function removes the hook. UI thread.
void SetMessageBoxHook(std::function<int(HWND, const SStringW &, const SStringW &, UINT)> hook);

}  // namespace SOUI

// The system message box: the kit's one.
int MessageBoxW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType);
