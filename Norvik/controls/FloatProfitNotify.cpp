#include "controls/FloatProfitNotify.h"

#include <algorithm>

CFloatProfitNotifyList &CFloatProfitNotifyList::GetInstance() {
  static CFloatProfitNotifyList *list = new CFloatProfitNotifyList;
  return *list;
}

void CFloatProfitNotifyList::Add(CFloatProfitNotify *listener) {
  if (std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
    m_listeners.push_back(listener);
}

void CFloatProfitNotifyList::Remove(CFloatProfitNotify *listener) {
  m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener), m_listeners.end());
}

void CFloatProfitNotifyList::Broadcast(float floatProfit) {
  // Over a copy: a listener may leave the list (or another one) while it is
  // called; one that has left is not called, none that stays is skipped.
  const std::vector<CFloatProfitNotify *> listeners = m_listeners;
  for (CFloatProfitNotify *listener : listeners)
    if (std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end())
      listener->OnFloatProfit(floatProfit);
}
