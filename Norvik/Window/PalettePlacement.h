// Where the chart palettes (the drawing and the draw-order palette) open:
// over the charts they act on, so that the trader finds them beside the
// chart and they leave the main window's menu and tool bars free, and the
// chart's titles readable. UI thread only.
#pragma once

namespace SOUI {
class SHostWnd;
class SWindow;
}  // namespace SOUI

// Shows `palette`. One that was hidden opens at the left edge of `charts`
// (a widget of another host) just under the chart's titles (the contract's
// title and, on a K-line, the indicators' title bar), moved up only as far
// as the charts' bottom edge asks, and kept inside the screen's work area;
// one already in sight stays where the trader left it. Without `charts` it
// is only shown.
void ShowPaletteOver(SOUI::SHostWnd *palette, SOUI::SWindow *charts);
