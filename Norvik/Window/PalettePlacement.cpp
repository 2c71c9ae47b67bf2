#include "Window/PalettePlacement.h"

#include "soui/SHostWnd.h"
#include "soui/SScreen.h"
#include "soui/SWindow.h"

#include <algorithm>

namespace {

// The lowest edge of the chart's titles shown in `charts`, host pixels:
// the contract's title and the K-line's indicators' title bar (the row that
// holds the indicator's name); the charts' top without either.
int BelowTheTitles(SOUI::SWindow *charts) {
  int bottom = charts->GetWindowRect().top;
  SOUI::SWindow *contract = charts->FindChildByName(L"txt_contractdesc");
  SOUI::SWindow *indicator = charts->FindChildByName(L"txt_kl_name");
  for (SOUI::SWindow *title : {contract, indicator != nullptr ? indicator->GetParent() : nullptr})
    if (title != nullptr && title->IsVisible(TRUE)) bottom = std::max<int>(bottom, title->GetWindowRect().bottom);
  return bottom;
}

}  // namespace

void ShowPaletteOver(SOUI::SHostWnd *palette, SOUI::SWindow *charts) {
  if (!palette->IsWindowVisible() && charts != nullptr) {
    const SOUI::CRect rect = palette->GetWindowRect();
    const SOUI::CRect area = charts->GetWindowRect();
    POINT corner{area.left, std::max<int>(area.top, std::min<int>(BelowTheTitles(charts), area.bottom - rect.Height()))};
    ClientToScreen(charts->GetHostHwnd(), &corner);
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int x = std::max<int>(work.left, std::min<int>(corner.x, work.right - rect.Width()));
    const int y = std::max<int>(work.top, std::min<int>(corner.y, work.bottom - rect.Height()));
    palette->MoveWindow(x, y, rect.Width(), rect.Height(), FALSE);
  }
  palette->ShowWindow(SW_SHOW);
}
