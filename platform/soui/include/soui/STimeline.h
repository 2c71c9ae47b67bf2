// The animation frames of one host window: the handlers (ITimelineHandler,
// soui/SWindow.h) that a host ticks while they are registered with it.
//
// A handler is on one timeline at most, and a registration ends with
// whichever comes first: Remove, the handler's Leave (from any timeline,
// whatever container the caller asks through), the handler's destruction
// or the timeline's. So no host ever ticks a handler that is gone, even
// when the window that registered it moved to another host or left every
// host before it was destroyed. UI thread only.
#pragma once

#include "soui/SWindow.h"

#include <vector>

namespace SOUI {

class STimeline {
 public:
  STimeline() = default;
  ~STimeline();
  STimeline(const STimeline &) = delete;
  STimeline &operator=(const STimeline &) = delete;

  // Puts the handler on this timeline, taking it off any other. FALSE when
  // it is on this one already.
  bool Add(ITimelineHandler *pHandler);
  // Takes the handler off this timeline; FALSE when it is not on it.
  bool Remove(ITimelineHandler *pHandler);
  // Takes the handler off whichever timeline it is on; FALSE when none.
  static bool Leave(ITimelineHandler *pHandler);
  // Takes every handler off.
  void Clear();
  bool IsEmpty() const { return m_handlers.empty(); }
  // One frame: each handler on the timeline when the frame begins, in the
  // order they came, unless it left (or was destroyed) during the frame.
  void Tick();

 private:
  std::vector<ITimelineHandler *> m_handlers;
  bool *m_pGone = nullptr;  // set while a frame runs: the timeline went during it
};

}  // namespace SOUI
