/*
 * Keeps one map from id to window, which Attach fills and Detach empties, so a lookup after Detach
 * gives null.
 */
#include "controls/ChartWindowRegistry.h"

#include <map>

namespace {

// The live registrations, by id. Ids count up from 1 and are never given
// twice.
std::map<int, SOUI::SWindow *> &Registered() {
  // Built on the first call, so it is ready even for an id attached during static initialisation.
  static std::map<int, SOUI::SWindow *> windows;
  return windows;
}
int g_lastId = 0;

}  // namespace

void ChartWindowId::Attach(SOUI::SWindow *window) {
  Detach();
  if (window == nullptr) return;
  m_id = ++g_lastId;
  Registered()[m_id] = window;
}

void ChartWindowId::Detach() {
  // An id of 0 holds nothing, so a repeated Detach does nothing.
  if (m_id != 0) Registered().erase(m_id);
  m_id = 0;
}

SOUI::SWindow *FindChartWindow(int id) {
  const auto found = Registered().find(id);
  return found != Registered().end() ? found->second : nullptr;
}

int ChartWindowIdOf(const SOUI::SWindow *window) {
  if (window == nullptr) return 0;
  for (const auto &[id, registered] : Registered())
    if (registered == window) return id;
  return 0;
}
