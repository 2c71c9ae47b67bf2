#include "Window/PalettePlacement.h"

#include "soui/SHostWnd.h"
#include "soui/SScreen.h"
#include "soui/SWindow.h"

#include <algorithm>

void ShowPaletteOver(SOUI::SHostWnd *palette, SOUI::SWindow *charts) {
  if (!palette->IsWindowVisible() && charts != nullptr) {
    POINT corner = charts->GetWindowRect().TopLeft();
    ClientToScreen(charts->GetHostHwnd(), &corner);
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    const SOUI::CRect rect = palette->GetWindowRect();
    const int x = std::max<int>(area.left, std::min<int>(corner.x, area.right - rect.Width()));
    const int y = std::max<int>(area.top, std::min<int>(corner.y, area.bottom - rect.Height()));
    palette->MoveWindow(x, y, rect.Width(), rect.Height(), FALSE);
  }
  palette->ShowWindow(SW_SHOW);
}
