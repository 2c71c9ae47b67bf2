// The common dialogs as kit dialogs: choosing a file to open and picking a
// colour. Both are modal SHostDialogs owned by the given window, so tests
// drive them through SHostDialog::SetModalHook like any other dialog.
//
// The file dialog ("fd_*" windows): the folder shown in "fd_folder", its
// sub-folders and the files the current filter takes in the list
// "fd_list" (folders first, ending in '/'; ".." goes up), the name in the
// edit "fd_name", OK "fd_ok" (id IDOK) and cancel "fd_cancel" (IDCANCEL).
// A click on a file puts its name into the edit; a double click on a
// folder opens it, on a file chooses it. OK with a folder's name opens the
// folder; with a file name (relative to the folder shown, or absolute) it
// checks OFN_PATHMUSTEXIST and OFN_FILEMUSTEXIST, saying in "fd_status" what
// is missing, and ends the dialog.
//
// The colour dialog ("cc_*" windows): 16 basic colours "cc_basic0".."15",
// the caller's 16 custom colours "cc_custom0".."15", the selected colour
// in "cc_preview", its red, green and blue in the edits "cc_red",
// "cc_green", "cc_blue" (shown at once with CC_FULLOPEN, after "cc_define"
// otherwise, never with CC_PREVENTFULLOPEN), "cc_add" which puts the
// selected colour into the next custom slot of the caller's table, and
// "cc_ok" / "cc_cancel". UI thread only.
#pragma once

#include <windows.h>

// Runs the file dialog. TRUE with the chosen path in lpstrFile (and its
// name in lpstrFileTitle when given); FALSE when cancelled, with
// CommDlgExtendedError 0, or on a fault: CDERR_STRUCTSIZE,
// CDERR_INITIALIZATION (no application object, no buffer), or
// FNERR_BUFFERTOOSMALL when the path does not fit nMaxFile (its first
// character then holds the length needed).
BOOL GetOpenFileNameW(LPOPENFILENAMEW lpofn);
// Runs the colour dialog. TRUE with the colour, without alpha, in
// rgbResult; FALSE when cancelled (rgbResult unchanged). The custom
// colours added are written to the caller's table either way.
BOOL ChooseColorW(LPCHOOSECOLORW lpcc);
inline BOOL ChooseColor(LPCHOOSECOLORW lpcc) { return ChooseColorW(lpcc); }
// The fault of the last common dialog call on this thread (0: none).
DWORD CommDlgExtendedError();
