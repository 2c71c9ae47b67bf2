/*
 * Ties a libevent time-out to a shared_ptr: Start puts the timer into the loop's set, Disarm takes
 * it out, and m_cancelled, which Cancel sets at once on any thread, holds back callbacks until the
 * queued Disarm has run.
 */
#include "evpp/invoke_timer.h"

#include <event2/event.h>

#include <cmath>

#include "evpp/event_loop.h"
#include "evpp/time_scale.h"

namespace evpp {

InvokeTimer::InvokeTimer(EventLoop *loop, Duration interval, Functor f, bool periodic)
    : m_loop(loop), m_interval(interval), m_functor(std::move(f)), m_periodic(periodic) {}

InvokeTimer::~InvokeTimer() {
  if (m_event != nullptr) event_free(m_event);
}

void InvokeTimer::Start() {
  if (m_cancelled.load()) return;
  m_event = event_new(m_loop->m_base, -1, m_periodic ? EV_PERSIST : 0, &InvokeTimer::OnTimeout, this);
  const double seconds = std::max(0.0, Scaled(m_interval).count());
  timeval tv;
  tv.tv_sec = static_cast<time_t>(seconds);
  tv.tv_usec = static_cast<suseconds_t>(std::lround((seconds - static_cast<double>(tv.tv_sec)) * 1e6));
  // Rounding can fill a whole second: 1.9999999 s gives 1 s and 1000000 us, carried here to 2 s
  // and 0 us.
  if (tv.tv_usec >= 1000000) {
    tv.tv_sec += 1;
    tv.tv_usec -= 1000000;
  }
  event_add(m_event, &tv);
  m_loop->m_timers.insert(shared_from_this());
}

void InvokeTimer::Disarm() {
  if (m_event != nullptr) {
    event_free(m_event);
    m_event = nullptr;
  }
  m_loop->m_timers.erase(shared_from_this());
}

void InvokeTimer::Cancel() {
  if (m_cancelled.exchange(true)) return;
  InvokeTimerPtr self = shared_from_this();
  m_loop->RunInLoop([self] { self->Disarm(); });
}

void InvokeTimer::OnTimeout(int, short, void *arg) {
  auto *timer = static_cast<InvokeTimer *>(arg);
  InvokeTimerPtr self = timer->shared_from_this();  // the callback may cancel
  if (timer->m_cancelled.load()) return;
  // A one-shot timer leaves the loop's set before its callback; from then on self keeps it and
  // m_functor alive.
  if (!timer->m_periodic) timer->Disarm();
  timer->m_functor();
}

}  // namespace evpp
