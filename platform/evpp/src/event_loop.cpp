/*
 * Hands work from other threads to a libevent loop through one locked queue and one manually
 * activated event. QueueInLoop appends to m_pending and activates m_wakeup, whose callback drains
 * the queue on the loop thread. Stop travels through the same queue, so tasks queued earlier run
 * before the loop is told to exit.
 */
#include "evpp/event_loop.h"

#include <event2/event.h>
#include <event2/thread.h>

#include <cassert>
#include <cstdlib>
#include <mutex>

namespace evpp {
namespace {

// libevent's locking must be on before the first base is made so that other
// threads may activate the wake-up event.
void EnableLibeventThreads() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (evthread_use_pthreads() != 0) std::abort();
  });
}

}  // namespace

EventLoop::EventLoop() {
  EnableLibeventThreads();
  m_base = event_base_new();
  if (m_base == nullptr) std::abort();
  m_wakeup = event_new(m_base, -1, EV_PERSIST, &EventLoop::OnWakeup, this);
  event_add(m_wakeup, nullptr);
}

EventLoop::~EventLoop() {
  assert(!m_running.load());
  for (const InvokeTimerPtr &timer : m_timers) {
    event_free(timer->m_event);
    // A caller may still hold this timer's handle; the null keeps ~InvokeTimer from freeing the
    // event a second time.
    timer->m_event = nullptr;
  }
  m_timers.clear();
  event_free(m_wakeup);
  event_base_free(m_base);
}

void EventLoop::Run() {
  m_threadId.store(std::this_thread::get_id());
  m_running.store(true);
  RunPendingFunctors();
  event_base_loop(m_base, EVLOOP_NO_EXIT_ON_EMPTY);
  m_running.store(false);
  m_threadId.store(std::thread::id());
}

void EventLoop::Stop() {
  QueueInLoop([this] { event_base_loopexit(m_base, nullptr); });
}

void EventLoop::RunInLoop(Functor f) {
  if (IsInLoopThread()) {
    f();
  } else {
    QueueInLoop(std::move(f));
  }
}

void EventLoop::QueueInLoop(Functor f) {
  bool wake = false;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pending.push_back(std::move(f));
    // Only the first task since the last drain activates the event, so three tasks queued in a row
    // cost one wake-up.
    wake = !m_wakeupArmed;
    m_wakeupArmed = true;
  }
  if (wake) event_active(m_wakeup, EV_READ, 0);
}

void EventLoop::OnWakeup(int, short, void *arg) {
  static_cast<EventLoop *>(arg)->RunPendingFunctors();
}

void EventLoop::RunPendingFunctors() {
  std::vector<Functor> functors;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The tasks run after the lock is released, so one of them may call QueueInLoop; its new entry
    // waits in m_pending for the next drain.
    functors.swap(m_pending);
    m_wakeupArmed = false;
  }
  for (Functor &f : functors) f();
}

InvokeTimerPtr EventLoop::RunAfter(Duration delay, Functor f) {
  InvokeTimerPtr timer(new InvokeTimer(this, delay, std::move(f), false));
  RunInLoop([timer] { timer->Start(); });
  return timer;
}

InvokeTimerPtr EventLoop::RunEvery(Duration interval, Functor f) {
  InvokeTimerPtr timer(new InvokeTimer(this, interval, std::move(f), true));
  RunInLoop([timer] { timer->Start(); });
  return timer;
}

}  // namespace evpp
