/*
 * Holds the follower connections in one vector and passes the main account's actions on to them.
 * Lookups scan the vector by account id, and the add and query functions build on
 * AccountNodifyFind. The three broadcasts test the switch first, then share ForEachFollower, which
 * picks the receivers anew at each call. Nothing here takes a lock, so the vector relies on its
 * single calling thread.
 */
#include "Window/MAccounts/AccountNodifyManager.h"

#include <glog/logging.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "Utils/Encoding.h"

namespace {

// Held through unique_ptr so that a connection keeps its address when the vector grows or another
// entry is erased; pointers handed out by AccountNodifyFind depend on that.
std::vector<std::unique_ptr<CAccountNodify>> g_accountNodifies;
bool g_bFollowOn = false;

// Runs `action` on every follower that is logged in now.
template <class Action>
void ForEachFollower(Action action) {
  for (const std::unique_ptr<CAccountNodify> &nodify : g_accountNodifies) {
    if (nodify->IsLoggedIn()) action(*nodify);
  }
}

}  // namespace

bool AccountNodifyGetFollow() { return g_bFollowOn; }

void AccountNodifySetFollow(bool on) { g_bFollowOn = on; }

void AccountNodifyAdd(CAccountRecord record) {
  if (AccountNodifyFind(record.m_id) != nullptr) return;
  auto nodify = std::make_unique<CAccountNodify>();
  nodify->Connect(record);
  g_accountNodifies.push_back(std::move(nodify));
}

CAccountNodify *AccountNodifyFind(int64_t id) {
  for (const std::unique_ptr<CAccountNodify> &nodify : g_accountNodifies) {
    if (nodify->GetAccountId() == id) return nodify.get();
  }
  return nullptr;
}

void AccountNodifyRemove(int64_t id) {
  // Searches by iterator instead of calling AccountNodifyFind because erase needs the position.
  auto found = std::find_if(g_accountNodifies.begin(), g_accountNodifies.end(),
                            [id](const std::unique_ptr<CAccountNodify> &nodify) { return nodify->GetAccountId() == id; });
  if (found == g_accountNodifies.end()) return;
  (*found)->Disconnect();
  g_accountNodifies.erase(found);
}

void AccountNodifyFinishFollowWork(int timeoutMs) {
  // One deadline serves all connections, so the waits do not add up: with 3000 ms, if the first
  // connection takes 2000, the remaining ones share the last 1000.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (const std::unique_ptr<CAccountNodify> &nodify : g_accountNodifies) {
    if (!nodify->WaitFollowWorkSettled(deadline)) nodify->LogUnsettledFollowWork();
  }
}

void AccountNodifyRemoveAll() {
  // Every connection is disconnected before the first one is destroyed.
  for (const std::unique_ptr<CAccountNodify> &nodify : g_accountNodifies) nodify->Disconnect();
  g_accountNodifies.clear();
}

int AccountNodifyQueryPositions(int64_t id) {
  CAccountNodify *nodify = AccountNodifyFind(id);
  return nodify != nullptr ? nodify->QueryPositions() : 0;
}

int AccountNodifyQueryOrders(int64_t id) {
  CAccountNodify *nodify = AccountNodifyFind(id);
  return nodify != nullptr ? nodify->QueryOrders() : 0;
}

int AccountNodifyQueryTrades(int64_t id) {
  CAccountNodify *nodify = AccountNodifyFind(id);
  return nodify != nullptr ? nodify->QueryTrades() : 0;
}

void AccountNodifyBroadcastOrder(CFollowOrderRecord record) {
  if (!g_bFollowOn) return;
  ForEachFollower([&](CAccountNodify &nodify) { nodify.FollowOrder(record); });
}

void AccountNodifyBroadcastReverse(CFollowOrderRecord record) {
  if (!g_bFollowOn) return;
  ForEachFollower([&](CAccountNodify &nodify) { nodify.FollowReverse(record); });
}

void AccountNodifyBroadcastCancel(const CFollowOrderRecord *record) {
  // The null test must come before the lambda dereferences the record. The log line below is
  // written even when no follower is logged in.
  if (!g_bFollowOn || record == nullptr) return;
  LOG(INFO) << WideToAnsi(L"收到撤单请求");
  ForEachFollower([&](CAccountNodify &nodify) { nodify.FollowCancel(*record); });
}
