// The notify centre: the application's event bus between its threads and its
// windows. Events must be declared with addEvent (SEventSet) before they are
// fired or subscribed; each one fired reaches, on the UI thread, first the
// slots subscribed for its id and then every registered event map (all of
// them, in registration order). An event of an id that was not declared is
// dropped.
//
// Created and destroyed on the UI thread, after and before every window that
// registers with it. FireEventAsync may be called from any thread; everything
// else on the UI thread.
#pragma once

#include "soui/SEventSet.h"
#include "soui/SSingleton.h"

#include <windows.h>

#include <deque>
#include <mutex>

namespace SOUI {

class SNotifyCenter : public SSingleton<SNotifyCenter>,
                      public SEventSet,
                      private win32::IMessageHandler {
 public:
  SNotifyCenter();
  // Releases the events still waiting for delivery.
  ~SNotifyCenter() override;

  // Delivers the event before returning. UI thread.
  void FireEventSync(EventArgs *e);
  // Queues the event for the UI thread, taking a reference that is released
  // after delivery; the firer releases its own. Events are delivered once
  // each, in the order fired (per thread and across threads as queued), also
  // inside nested (modal) loops. Any thread.
  void FireEventAsync(EventArgs *e);

  // Event maps receive every declared event; false when an equal slot is
  // already registered (or, for Unregister, not registered).
  bool RegisterEventMap(const ISlotFunctor &slot);
  bool UnregisterEventMap(const ISlotFunctor &slot);

 private:
  LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
  void Deliver(EventArgs *e);

  HWND m_hwnd;
  SlotList m_eventMaps;
  std::mutex m_mutex;  // guards m_pending
  std::deque<EventArgs *> m_pending;
};

}  // namespace SOUI
