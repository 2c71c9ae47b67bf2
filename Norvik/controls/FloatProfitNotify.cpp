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
  // By index: a listener may leave the list while it is being called.
  for (size_t i = 0; i < m_listeners.size(); ++i) m_listeners[i]->OnFloatProfit(floatProfit);
}
