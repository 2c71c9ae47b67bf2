#include "soui/SApplication.h"

#include "soui/SMessageLoop.h"

namespace SOUI {

int SApplication::Run(HWND hMainWnd) { return SMessageLoop::Run(hMainWnd); }

}  // namespace SOUI
