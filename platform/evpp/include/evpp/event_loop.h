#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <unordered_set>
#include <vector>

#include "evpp/duration.h"
#include "evpp/invoke_timer.h"

struct event;
struct event_base;

namespace evpp {

// One libevent loop run by one thread (the loop thread, the one that calls
// Run). Tasks and timers may be handed to it from any thread; they run on the
// loop thread, in the order they were queued. Everything a loop owns (timers,
// connections) is touched only on its thread.
class EventLoop {
 public:
  using Functor = std::function<void()>;

  EventLoop();
  // Destroy after Run has returned (or when it never ran). Tasks still queued
  // are dropped; armed timers are disarmed.
  ~EventLoop();
  EventLoop(const EventLoop &) = delete;
  EventLoop &operator=(const EventLoop &) = delete;

  // Runs the loop on the calling thread until Stop. Queued tasks run first.
  void Run();
  // Any thread: the loop ends after the tasks queued before this call.
  void Stop();

  // Any thread. On the loop thread f runs at once; otherwise it is queued.
  void RunInLoop(Functor f);
  // Any thread: f runs later on the loop thread, never inside this call.
  void QueueInLoop(Functor f);

  // Any thread: runs f once after delay (or every interval) on the loop
  // thread, until cancelled through the returned handle. Delays are scaled by
  // the process's time scale (time_scale.h).
  InvokeTimerPtr RunAfter(Duration delay, Functor f);
  InvokeTimerPtr RunEvery(Duration interval, Functor f);

  bool IsInLoopThread() const { return m_threadId.load() == std::this_thread::get_id(); }
  bool IsRunning() const { return m_running.load(); }

  // The libevent base, for code that runs on the loop thread.
  struct event_base *event_base() { return m_base; }

 private:
  friend class InvokeTimer;
  static void OnWakeup(int fd, short what, void *arg);
  void RunPendingFunctors();

  struct event_base *m_base;
  struct event *m_wakeup;
  std::atomic<std::thread::id> m_threadId{};
  std::atomic<bool> m_running{false};

  std::mutex m_mutex;  // guards m_pending and m_wakeupArmed
  std::vector<Functor> m_pending;
  bool m_wakeupArmed = false;

  std::unordered_set<InvokeTimerPtr> m_timers;  // armed timers; loop thread only
};

}  // namespace evpp
