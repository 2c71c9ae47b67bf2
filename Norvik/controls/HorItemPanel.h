// One bar item of the K-line price area: a kit item panel that the view
// lays out across instead of down. The view creates it empty and the bar
// adapter builds it from the item template ("template" of "klview") the
// first time it is used; afterwards it is reused for other bars. Events of
// the windows inside reach the view wrapped in the kit's panel event.
// UI thread only.
#pragma once

#include <soui/controls/SItemPanel.h>

namespace SOUI {

class SHorItemPanel : public SItemPanel {
  SOUI_CLASS_NAME(SHorItemPanel, L"horitempanel")

 public:
  // `pFrameHost` (the view) answers for the panel as `pContainer`; both
  // outlive it.
  SHorItemPanel(SWindow *pFrameHost, IItemContainer *pContainer) : SItemPanel(pFrameHost, pContainer) {}

  SOUI_ATTRS_BEGIN()
    // Bar widths are the view's (its locator's).
    ATTR_IGNORE(L"itemWidth")
    ATTR_IGNORE(L"defWidth")
  SOUI_ATTRS_END()
};

}  // namespace SOUI
