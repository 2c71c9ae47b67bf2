// The application object: one per process, created on the UI thread before
// any window and destroyed after the last one.
#pragma once

#include "soui/SSingleton.h"

#include <windows.h>

namespace SOUI {

class SApplication : public SSingleton<SApplication> {
 public:
  SApplication() = default;

  // The program's message loop: runs until the main window is destroyed or
  // WM_QUIT arrives; returns the quit code (0 when the window went away).
  int Run(HWND hMainWnd);
};

}  // namespace SOUI
