/*
 * Keeps two independent collections: the draw orders, in a linked list searched by id, and the
 * listeners, in a map from key to registration list. The methods that add, update, remove or
 * reload orders change only the list and call no listener, so a caller that wants the overlays to
 * follow calls NotifyAll afterwards. ReloadFromDb takes the account from CUserInfo, so the user id
 * has to be set before it runs.
 */
#include "Utils/DrawOrderManager.h"

#include "Utils/DBManager.h"
#include "Utils/UserInfo.h"

#include <algorithm>
#include <utility>

DrawOrderManager *DrawOrderManager::GetInstance() {
  static DrawOrderManager *const instance = new DrawOrderManager();
  return instance;
}

void DrawOrderManager::SetTarget(HWND target) { m_target = target; }

void DrawOrderManager::AddOrder(const CDrawOrderRecord &record) { m_orders.push_back(record); }

// The pointer leads into the list node and holds until that record is erased or the list is
// cleared or replaced.
CDrawOrderRecord *DrawOrderManager::Find(int64_t id) {
  for (CDrawOrderRecord &order : m_orders) {
    if (order.m_id == id) return &order;
  }
  return nullptr;
}

void DrawOrderManager::UpdateOrder(const CDrawOrderRecord &record) {
  if (CDrawOrderRecord *order = Find(record.m_id)) *order = record;
}

void DrawOrderManager::RemoveOrder(int64_t id) {
  auto it = std::find_if(m_orders.begin(), m_orders.end(),
                         [id](const CDrawOrderRecord &order) { return order.m_id == id; });
  // Unlinking the node assigns no record. In a vector, erasing id 1 from 1, 2, 3 would copy the
  // later records down while the ids stayed, leaving ids 1 and 2 with the contents of 2 and 3.
  if (it != m_orders.end()) m_orders.erase(it);
}

void DrawOrderManager::RemoveOrdersOfContract(const std::wstring &contractKey) {
  m_orders.remove_if([&contractKey](const CDrawOrderRecord &order) { return order.m_contractKey == contractKey; });
}

void DrawOrderManager::Clear() { m_orders.clear(); }

void DrawOrderManager::ReloadFromDb() {
  std::vector<CDrawOrderRecord> rows;
  DBSelectDrawOrdersOfAccount(CUserInfo::GetInstance()->GetUserId(), rows);
  // Fresh nodes: assigning rows onto the old records would keep their ids
  // and triggered flags.
  m_orders = std::list<CDrawOrderRecord>(rows.begin(), rows.end());
}

void DrawOrderManager::AddListener(const std::wstring &key, CDrawOrderNotify *listener) {
  // Moving to a new key is no removal for a walk in progress: the listener
  // is still there to be called.
  for (auto &entry : m_listeners) {
    // A list emptied here stays in the map under its key and adds nothing to a walk.
    std::vector<CDrawOrderNotify *> &list = entry.second;
    list.erase(std::remove(list.begin(), list.end(), listener), list.end());
  }
  m_listeners[key].push_back(listener);
}

void DrawOrderManager::RemoveListener(CDrawOrderNotify *listener) {
  for (auto &entry : m_listeners) {
    std::vector<CDrawOrderNotify *> &list = entry.second;
    list.erase(std::remove(list.begin(), list.end(), listener), list.end());
  }
  ++m_removals;
}

bool DrawOrderManager::IsListening(const CDrawOrderNotify *listener) const {
  for (const auto &entry : m_listeners) {
    const std::vector<CDrawOrderNotify *> &list = entry.second;
    if (std::find(list.begin(), list.end(), listener) != list.end()) return true;
  }
  return false;
}

void DrawOrderManager::NotifyAll() {
  std::vector<CDrawOrderNotify *> walk;
  for (const auto &entry : m_listeners) walk.insert(walk.end(), entry.second.begin(), entry.second.end());
  // While the count stands still, the walk needs no lookup per listener.
  const uint64_t removals = m_removals;
  for (CDrawOrderNotify *listener : walk) {
    // If A, called first, removes B, the count differs and B is no longer found, so it is skipped,
    // while C is found and called. The lookup compares addresses only, so B may already be
    // destroyed.
    if (m_removals != removals && !IsListening(listener)) continue;
    listener->OnDrawOrdersChanged();
  }
}
