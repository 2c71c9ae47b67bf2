/*
 * Treats a joinable m_thread as the started state, so after Stop(false) Start keeps returning
 * false until a later Stop(true) joins the thread.
 */
#include "evpp/event_loop_thread.h"

#include <future>

#include "port/thread.h"

namespace evpp {

EventLoopThread::EventLoopThread() : m_loop(std::make_unique<EventLoop>()) {}

EventLoopThread::~EventLoopThread() { Stop(true); }

bool EventLoopThread::Start(bool wait_thread_started) {
  if (m_thread.joinable()) return false;
  auto started = std::make_shared<std::promise<void>>();
  std::future<void> running = started->get_future();
  // Work queued before Start runs ahead of this task, so the wait below covers it too.
  m_loop->QueueInLoop([started] { started->set_value(); });
  m_thread = port::StartThread([this] { m_loop->Run(); });
  if (wait_thread_started) running.wait();
  return true;
}

void EventLoopThread::Stop(bool wait_thread_exit) {
  if (!m_thread.joinable()) return;
  m_loop->Stop();
  if (wait_thread_exit) m_thread.join();
}

}  // namespace evpp
