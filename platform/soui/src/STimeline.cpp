#include "soui/STimeline.h"

#include <algorithm>

namespace SOUI {

ITimelineHandler::~ITimelineHandler() { STimeline::Leave(this); }

STimeline::~STimeline() {
  if (m_pGone != nullptr) *m_pGone = true;
  Clear();
}

bool STimeline::Add(ITimelineHandler *pHandler) {
  if (pHandler->m_pTimeline == this) return false;
  Leave(pHandler);
  m_handlers.push_back(pHandler);
  pHandler->m_pTimeline = this;
  return true;
}

bool STimeline::Remove(ITimelineHandler *pHandler) {
  auto it = std::find(m_handlers.begin(), m_handlers.end(), pHandler);
  if (it == m_handlers.end()) return false;
  m_handlers.erase(it);
  pHandler->m_pTimeline = nullptr;
  return true;
}

bool STimeline::Leave(ITimelineHandler *pHandler) {
  return pHandler->m_pTimeline != nullptr && pHandler->m_pTimeline->Remove(pHandler);
}

void STimeline::Clear() {
  for (ITimelineHandler *h : m_handlers) h->m_pTimeline = nullptr;
  m_handlers.clear();
}

void STimeline::Tick() {
  // A copy: handlers come and go during the frame; one that left, or was
  // destroyed, is no longer on this timeline and is skipped.
  // A handler may also destroy the timeline's host, and the timeline.
  const std::vector<ITimelineHandler *> handlers = m_handlers;
  bool gone = false;
  bool *outer = m_pGone;
  m_pGone = &gone;
  for (ITimelineHandler *h : handlers) {
    if (std::find(m_handlers.begin(), m_handlers.end(), h) == m_handlers.end()) continue;
    h->OnNextFrame();
    if (gone) break;
  }
  if (gone) {
    if (outer != nullptr) *outer = true;
    return;
  }
  m_pGone = outer;
}

}  // namespace SOUI
