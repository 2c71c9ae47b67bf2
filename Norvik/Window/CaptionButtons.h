// The maximise and restore buttons of a window's caption: while the window
// is maximised the caption shows btn_restore in place of btn_max. Windows
// call this on WM_SIZE once initialised; a layout without both buttons is
// left alone, and so is a size type other than maximised or restored.
// UI thread only.
#pragma once

#include <soui/SWindow.h>
#include <windows.h>

inline void SwitchMaximizeRestoreButtons(SOUI::SWindow &root, UINT sizeType) {
  SOUI::SWindow *maximize = root.FindChildByName(L"btn_max");
  SOUI::SWindow *restore = root.FindChildByName(L"btn_restore");
  if (maximize == nullptr || restore == nullptr) return;
  if (sizeType == SIZE_MAXIMIZED) {
    restore->SetVisible(TRUE);
    maximize->SetVisible(FALSE);
  } else if (sizeType == SIZE_RESTORED) {
    restore->SetVisible(FALSE);
    maximize->SetVisible(TRUE);
  }
}
