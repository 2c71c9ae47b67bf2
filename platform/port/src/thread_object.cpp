#include "port/thread_object.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <system_error>

#include "port/thread.h"

// Shared with the worker so that a detached body that outlives its owner
// still signals into valid memory.
struct CThreadObject::State {
  std::mutex mutex;
  std::condition_variable changed;
  bool started = false;         // the body is executing
  bool stopRequested = false;
  uint64_t generation = 0;      // bumped when a body begins
  uint64_t finishedGeneration = 0;  // the last body that returned
};

CThreadObject::CThreadObject() : m_state(std::make_shared<State>()) {}

CThreadObject::~CThreadObject() {
  Stop(1000);
  // A body that returned by itself leaves a finished thread to collect.
  if (m_thread.joinable()) m_thread.join();
}

void CThreadObject::ThreadMain(CThreadObject *self, std::shared_ptr<State> state) {
  uint64_t generation;
  {
    std::lock_guard<std::mutex> lock(state->mutex);
    state->started = true;
    state->stopRequested = false;
    generation = ++state->generation;
  }
  state->changed.notify_all();
  self->Run();
  {
    std::lock_guard<std::mutex> lock(state->mutex);
    state->started = false;
    state->finishedGeneration = generation;
  }
  state->changed.notify_all();
}

int CThreadObject::Start() {
  if (IsRunning()) return 0;
  // A body that returned by itself leaves its thread to be collected here.
  if (m_thread.joinable()) m_thread.join();
  uint64_t before;
  {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    before = m_state->generation;
  }
  try {
    m_thread = port::StartThread(&CThreadObject::ThreadMain, this, m_state);
  } catch (const std::system_error &) {
    return 0;
  }
  // Wait for the body to begin; a body that returns at once has still bumped
  // the generation, so the handshake cannot miss it.
  std::unique_lock<std::mutex> lock(m_state->mutex);
  m_state->changed.wait(lock, [&] { return m_state->generation != before; });
  return 1;
}

int CThreadObject::Stop(uint32_t milliseconds) {
  std::unique_lock<std::mutex> lock(m_state->mutex);
  if (!m_state->started) {
    lock.unlock();
    // A body that returned by itself leaves a finished thread; collect it
    // here too, for owners that are never destroyed and never start again.
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) m_thread.join();
    return 1;
  }
  m_state->stopRequested = true;
  uint64_t running = m_state->generation;
  auto ended = [&] { return m_state->finishedGeneration == running; };
  bool done;
  if (milliseconds == kInfinite) {
    m_state->changed.wait(lock, ended);
    done = true;
  } else {
    done = m_state->changed.wait_for(lock, std::chrono::milliseconds(milliseconds), ended);
  }
  lock.unlock();
  if (!m_thread.joinable()) return 1;  // the body belongs to a thread detached earlier
  if (done) {
    m_thread.join();
  } else {
    std::fprintf(stderr, "CThreadObject: worker did not stop within %u ms; left running detached\n", milliseconds);
    m_thread.detach();
  }
  return 1;
}

int CThreadObject::IsRunning() const {
  std::lock_guard<std::mutex> lock(m_state->mutex);
  return m_state->started ? 1 : 0;
}

int CThreadObject::IsStopRequested() const {
  std::lock_guard<std::mutex> lock(m_state->mutex);
  return m_state->stopRequested ? 1 : 0;
}
