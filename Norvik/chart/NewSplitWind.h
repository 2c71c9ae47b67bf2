// The placeholder of a new split-screen pane ("newSplitWnd", instance
// "new_split_wind", layout NEW_SPLIT_WIN). Its context menu replaces it by a
// quote view ("报价画面", "分时图", "K线图") or closes its pane ("关闭窗口").
//
// A replaced placeholder stays where it stood, hidden and nameless, and goes
// with that place (the split's pane), because the quote view it made reports
// the K-line window's scroll through it: K-line window, placeholder, the
// view that split, that view's subscribers and host. Relays to a window that
// is gone are dropped. UI thread only.
#pragma once

#include <soui/SWindow.h>

#include "chart/SplitPanes.h"

namespace SOUI {
class SQuoteView;
}

class CNewSplitWind : public SOUI::SWindow {
  SOUI_CLASS_NAME(CNewSplitWind, L"newSplitWnd")

 public:
  // Declares EventHorScrollBegin.
  CNewSplitWind();
  ~CNewSplitWind() override = default;

  // The base's result; binds the placeholder's own context menu.
  BOOL InitFromXml(pugi::xml_node xmlNode) override;

  // The menu "SMENUEX:menu_newsplit_set" at the event's point.
  bool OnContextMenu(SOUI::EventArgs *e);
  // EventHorScrollBegin of the K-line window of the view made here, fired
  // again to the placeholder's subscribers; handled when one heard it.
  bool OnPaneScrollBegin(SOUI::EventArgs *e);

 private:
  // Hides the placeholder and builds a quote view in its place, which
  // becomes the active view; `item` says what it then shows.
  void ShowQuoteView(int item);
  // Binds the new view's presses, scroll and draw orders.
  void BindView(SOUI::SQuoteView &view);
  // Closes the placeholder's pane; the active view stays.
  void ClosePane();

  SOUI::RelayAnchor m_relayAnchor;
};
