// FSViewNotify: how the time-sharing chart window feeds its panes with the
// day's minutes. The window calls its listeners on the UI thread, in the
// order they were registered.
#pragma once

#include "chart/FsPoint.h"

class FSViewNotify {
 public:
  // The whole day (empty when the window starts a new day or contract).
  virtual void SetMinutes(CFsPointSet points) = 0;
  // One pushed minute: a new minute, or a newer state of one already shown.
  virtual void OnMinutePush(CFsPoint point) = 0;

 protected:
  ~FSViewNotify() = default;
};
