// Followers of the main account for the follow benchmarks: each an account
// of the follow manager signing in at a CountingFront of its own.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Window/MAccounts/AccountNodifyManager.h"
#include "maccounts/counting_front.h"

class CountingFollowers {
 public:
  // Adds followers 1 to `count`, each with a front of its own, and waits up
  // to 10 seconds for all to log in, running `whileWaiting` (a UI thread
  // pumps its messages there) between looks.
  CountingFollowers(int count, const std::function<void()> &whileWaiting) : m_count(count) {
    for (int i = 0; i < count; ++i) {
      m_fronts.push_back(std::make_unique<CountingFront>());
      CAccountRecord account;
      account.m_id = i + 1;
      account.m_address = L"127.0.0.1";
      account.m_port = m_fronts.back()->Port();
      account.m_account = L"F" + std::to_wstring(i + 1);
      account.m_password = L"pw";
      AccountNodifyAdd(account);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!AllLoggedIn() && std::chrono::steady_clock::now() < deadline) whileWaiting();
  }
  // Switches following off and removes the followers.
  ~CountingFollowers() {
    AccountNodifySetFollow(false);
    for (int id = 1; id <= m_count; ++id) AccountNodifyRemove(id);
  }
  CountingFollowers(const CountingFollowers &) = delete;
  CountingFollowers &operator=(const CountingFollowers &) = delete;

  bool AllLoggedIn() const {
    for (int id = 1; id <= m_count; ++id)
      if (!AccountNodifyFind(id)->IsLoggedIn()) return false;
    return true;
  }

 private:
  int m_count;
  std::vector<std::unique_ptr<CountingFront>> m_fronts;
};
