// PageFetcher: fetches a page and its pictures over http and https on one
// thread of its own, one address at a time, with the rules the program's
// REST client keeps: https always verifies the peer's certificate chain and
// host name (against the rules' trust file when one is set), a secure fetch
// follows redirects only to https, and each fetch ends at the rules' time
// limit. A body larger than kMaxBodyBytes fails.
//
// Fetch, TakeFinished, Busy and Reset are called from the UI thread; the
// queue and the results are guarded by one mutex.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace wke {

class PageFetcher {
 public:
  static constexpr size_t kMaxBodyBytes = 8 * 1024 * 1024;

  struct Rules {
    std::string trustFile;       // empty: the system's authorities
    long timeLimitMs = 30000;    // the whole fetch, connection included
  };

  struct Result {
    std::string url;
    bool ok = false;   // status 200 and the whole body arrived
    std::string body;  // empty when not ok
  };

  PageFetcher();
  // Abandons the fetch under way and waits for the thread.
  ~PageFetcher();
  PageFetcher(const PageFetcher &) = delete;
  PageFetcher &operator=(const PageFetcher &) = delete;

  // The rules of the fetches queued from now on.
  void SetRules(Rules rules);
  // Queues `url` (UTF-8, absolute).
  void Fetch(const std::string &url);
  // The fetches that ended since the last call, in the order they ended.
  std::vector<Result> TakeFinished();
  // Whether a fetch is queued, under way or ended but not yet taken.
  bool Busy() const;
  // Forgets every queued fetch and the results of those under way.
  void Reset();

 private:
  struct Queued {
    std::string url;
    Rules rules;
  };

  void Run();
  // Performs one fetch; `abandon` is polled during the transfer.
  static Result Perform(const Queued &fetch, const std::atomic<bool> *abandon);

  mutable std::mutex m_mutex;
  std::condition_variable m_wake;
  Rules m_rules;
  std::deque<Queued> m_queue;
  std::vector<Result> m_finished;
  bool m_fetching = false;
  std::atomic<bool> m_abandon{false};  // the fetch under way is no longer wanted
  bool m_stop = false;
  std::thread m_thread;
};

}  // namespace wke
