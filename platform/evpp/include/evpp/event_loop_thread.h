#pragma once

#include <memory>
#include <thread>

#include "evpp/event_loop.h"

namespace evpp {

// A thread that runs one EventLoop. The loop exists from construction, so
// work can be handed to it before Start; that work runs once the thread does.
// Start and Stop are called from one controlling thread (never from the loop
// thread itself, which Stop would wait for).
class EventLoopThread {
 public:
  EventLoopThread();
  // Stops and joins the thread when it still runs.
  ~EventLoopThread();
  EventLoopThread(const EventLoopThread &) = delete;
  EventLoopThread &operator=(const EventLoopThread &) = delete;

  // Starts the thread; with wait_thread_started, returns once the loop runs.
  // Returns false when it was already started.
  bool Start(bool wait_thread_started = true);
  // Ends the loop; with wait_thread_exit, returns once the thread has ended.
  void Stop(bool wait_thread_exit = true);

  EventLoop *loop() { return m_loop.get(); }
  bool IsRunning() const { return m_loop->IsRunning(); }

 private:
  std::unique_ptr<EventLoop> m_loop;
  std::thread m_thread;
};

}  // namespace evpp
