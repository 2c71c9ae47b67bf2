// EventItemPanelParked (10010): a list view raises it on a row panel (the
// panel is the sender) when the panel's row leaves the rows in sight, by a
// scroll or a change of the data, and the panel waits unshown to be filled
// again for another row. An adapter whose row windows follow something
// (live quotes) lets go of it there. The list adds the event to every panel
// it builds. UI thread only.
#pragma once

#include "soui/SWindow.h"

namespace SOUI {

class EventItemPanelParked : public TplEventArgs<EventItemPanelParked> {
  SOUI_CLASS_NAME(EventItemPanelParked, L"on_itempanel_parked")
 public:
  enum { EventID = 10010 };
  explicit EventItemPanelParked(IObject *pSender) : TplEventArgs<EventItemPanelParked>(pSender) {}
};

}  // namespace SOUI
