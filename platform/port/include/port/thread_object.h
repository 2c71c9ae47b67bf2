// CThreadObject: gives an object one worker thread with a start handshake and
// a cooperative stop. The REST service and QXTradeApi's TCP transport derive
// from it and supply the body, Run.
//
// Start, Stop and the destructor are called by the owner's thread; Run runs on
// the worker and learns of a stop request only by polling IsStopRequested.
// "Running" means: the body is executing (from just before Run until just
// after it returns).
//
// A body that does not end within the time Stop allows is never killed: the
// thread is detached, a line goes to standard error, and the object keeps
// counting as running until the body returns. A derived class must therefore
// stop its worker in its own destructor, before its members go away.
#pragma once

#include <cstdint>
#include <memory>
#include <thread>

class CThreadObject {
 public:
  static constexpr uint32_t kInfinite = 0xFFFFFFFF;

  CThreadObject();
  CThreadObject(const CThreadObject &) = delete;
  CThreadObject &operator=(const CThreadObject &) = delete;
  // Stops a running body with a one-second limit.
  virtual ~CThreadObject();

  // 0 when the body already runs or the thread cannot be created; otherwise
  // starts the thread, waits until the body has begun (or already ended) and
  // returns 1. A stop requested before the body began is forgotten.
  int Start();

  // Requests a stop and waits up to `milliseconds` (kInfinite: no limit) for
  // the body to end. When it is not running, only collects the thread of a
  // body that returned by itself. Always returns 1.
  int Stop(uint32_t milliseconds);

  int IsRunning() const;
  int IsStopRequested() const;

 protected:
  // The thread body; its result is the thread's exit code.
  virtual unsigned Run() = 0;

 private:
  struct State;
  static void ThreadMain(CThreadObject *self, std::shared_ptr<State> state);

  std::shared_ptr<State> m_state;
  std::thread m_thread;
};
