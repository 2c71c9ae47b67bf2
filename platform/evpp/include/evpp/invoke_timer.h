#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include "evpp/duration.h"

struct event;

namespace evpp {

class EventLoop;

// A one-shot or repeating timer armed on an event loop by RunAfter/RunEvery.
// Its callback runs on the loop thread. The loop keeps the timer alive while
// it is armed; the handle lets the caller cancel it.
class InvokeTimer : public std::enable_shared_from_this<InvokeTimer> {
 public:
  using Functor = std::function<void()>;
  ~InvokeTimer();

  // Safe from any thread while the loop object exists. On the loop thread the
  // callback never runs after Cancel returns; from another thread a run that
  // has already begun finishes, and none starts afterwards.
  void Cancel();

 private:
  friend class EventLoop;
  InvokeTimer(EventLoop *loop, Duration interval, Functor f, bool periodic);
  void Start();  // loop thread
  void Disarm();  // loop thread: removes the event and leaves the loop's set
  static void OnTimeout(int fd, short what, void *arg);

  EventLoop *m_loop;
  Duration m_interval;
  Functor m_functor;
  bool m_periodic;
  struct event *m_event = nullptr;
  std::atomic<bool> m_cancelled{false};
};

using InvokeTimerPtr = std::shared_ptr<InvokeTimer>;

}  // namespace evpp
