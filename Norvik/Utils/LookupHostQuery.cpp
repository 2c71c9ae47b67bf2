#include "Utils/LookupHostQuery.h"

#include "Utils/SysUtils.h"

#include <port/thread.h>

#include <atomic>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {

// A look-up's thread and whether it has ended (it may still be joined).
struct LookUpThread {
  std::thread thread;
  std::shared_ptr<std::atomic<bool>> ended;
};

// The look-up threads not yet joined (UI thread only). Never destroyed, so
// no joinable thread is left to a destructor at exit.
std::vector<LookUpThread> &LookUpThreads() {
  static auto *threads = new std::vector<LookUpThread>();
  return *threads;
}

// Joins the threads that have ended, so the list stays as short as the
// look-ups still running.
void JoinEndedLookUps() {
  std::vector<LookUpThread> &threads = LookUpThreads();
  for (auto it = threads.begin(); it != threads.end();) {
    if (!it->ended->load()) {
      ++it;
      continue;
    }
    it->thread.join();
    it = threads.erase(it);
  }
}

}  // namespace

void WaitForLookUps() {
  for (LookUpThread &lookUp : LookUpThreads()) lookUp.thread.join();
  LookUpThreads().clear();
}

void CLookupHostQuery::Start(HWND target) {
  JoinEndedLookUps();
  auto answer = std::make_shared<Answer>();
  m_answer = answer;
  const WPARAM number = ++m_number;
  auto ended = std::make_shared<std::atomic<bool>>(false);
  try {
    std::thread thread = port::StartThread([answer = std::move(answer), target, number, ended] {
      std::string address;
      ResolveLookupHost(address);
      {
        std::lock_guard<std::mutex> lock(answer->lock);
        answer->address = address;
      }
      PostMessageW(target, UM_LOOKUP_HOST_DONE, number, 0);
      ended->store(true);
    });
    LookUpThreads().push_back({std::move(thread), std::move(ended)});
  } catch (const std::system_error &) {
    // Without a thread the login goes on without the address, as after a
    // failed look-up.
    PostMessageW(target, UM_LOOKUP_HOST_DONE, number, 0);
  }
}

std::string CLookupHostQuery::Address() const {
  if (!m_answer) return {};
  std::lock_guard<std::mutex> lock(m_answer->lock);
  return m_answer->address;
}
