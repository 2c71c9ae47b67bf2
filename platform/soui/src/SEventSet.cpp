/*
 * Maps event ids to lists of subscribed slots and calls those slots when an event is fired. An id
 * has to be added before anything can subscribe to it, and firing an unknown id does nothing.
 * Handlers may add or remove slots, or the event itself, while it is being fired.
 */
#include "soui/SEventSet.h"

#include <algorithm>

namespace SOUI {

bool SlotList::Add(const ISlotFunctor &slot) {
  for (const auto &entry : m_slots)
    if (entry->slot->Equal(slot)) return false;
  auto entry = std::make_shared<Entry>();
  // The list owns a clone, so the caller's functor may be a temporary.
  entry->slot.reset(slot.Clone());
  m_slots.push_back(std::move(entry));
  return true;
}

bool SlotList::Remove(const ISlotFunctor &slot) {
  for (auto it = m_slots.begin(); it != m_slots.end(); ++it) {
    if ((*it)->slot->Equal(slot)) {
      (*it)->removed = true;
      m_slots.erase(it);
      return true;
    }
  }
  return false;
}

UINT SlotList::Fire(EventArgs *pArg) {
  // Handlers may change m_slots during the loop, so it runs over a copy; a slot added meanwhile is
  // first called by the next Fire.
  std::vector<std::shared_ptr<Entry>> snapshot = m_slots;
  UINT handled = 0;
  for (const auto &entry : snapshot) {
    // If slot A removes slot B in this round, B is still in the copy, and the shared mark is what
    // keeps it from being called.
    if (entry->removed) continue;
    if ((*entry->slot)(pArg)) ++handled;
  }
  return handled;
}

void SEventSet::addEvent(DWORD dwEventID, LPCWSTR pszEventHandlerName) {
  // Adding an id twice keeps the first event with its name and its subscribers.
  if (m_events.count(dwEventID) != 0) return;
  auto event = std::make_shared<Event>();
  if (pszEventHandlerName != nullptr) event->name = pszEventHandlerName;
  m_events[dwEventID] = std::move(event);
}

void SEventSet::removeEvent(DWORD dwEventID) { m_events.erase(dwEventID); }

bool SEventSet::isEventPresent(DWORD dwEventID) const { return m_events.count(dwEventID) != 0; }

bool SEventSet::subscribeEvent(DWORD dwEventID, const ISlotFunctor &subscriber) {
  auto it = m_events.find(dwEventID);
  return it != m_events.end() && it->second->slots.Add(subscriber);
}

bool SEventSet::unsubscribeEvent(DWORD dwEventID, const ISlotFunctor &subscriber) {
  auto it = m_events.find(dwEventID);
  return it != m_events.end() && it->second->slots.Remove(subscriber);
}

void SEventSet::FireEvent(EventArgs &args) {
  if (m_bMuted) return;
  auto it = m_events.find(static_cast<DWORD>(args.GetID()));
  if (it == m_events.end()) return;
  std::shared_ptr<Event> event = it->second;  // stays alive if removed meanwhile
  args.handled += event->slots.Fire(&args);
}

}  // namespace SOUI
