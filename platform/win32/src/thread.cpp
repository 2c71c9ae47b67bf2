/*
 * Runs threads behind waitable handles on top of detached pthreads, and offers their exit codes,
 * thread ids and sleeping. StartThread creates one state block shared by the handle and the new
 * thread. RunThread then publishes the id, runs the start routine, stores its result and signals
 * the end, in that order, so whoever waits on the handle finds the exit code in place.
 */
#include "win32/thread.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <memory>
#include <thread>

#include "port/thread.h"
#include "win32/error.h"

namespace {

// What a running thread and its handle share; the thread keeps its own
// reference, so closing the handle early is safe.
struct ThreadState {
  LPTHREAD_START_ROUTINE start = nullptr;
  LPVOID parameter = nullptr;
  std::shared_ptr<win32::Signal> ended = std::make_shared<win32::Signal>(true, false);
  win32::Signal idKnown{true, false};
  std::atomic<DWORD> id{0};
  // STILL_ACTIVE until the start routine returns; a routine that returns this same value cannot be
  // told from a running one.
  std::atomic<DWORD> exitCode{STILL_ACTIVE};
};

class Thread : public win32::Waitable {
 public:
  // The base is initialised before m_state, so state->ended is read before state is moved from.
  explicit Thread(std::shared_ptr<ThreadState> state) : Waitable(state->ended), m_state(std::move(state)) {}
  DWORD ExitCode() const { return m_state->exitCode.load(); }

 private:
  std::shared_ptr<ThreadState> m_state;
};

void *RunThread(void *argument) {
  // Takes over the heap-allocated reference made by StartThread, then frees its holder; the local
  // keeps the state alive until the thread is done.
  std::shared_ptr<ThreadState> state(std::move(*static_cast<std::shared_ptr<ThreadState> *>(argument)));
  delete static_cast<std::shared_ptr<ThreadState> *>(argument);
  port::EnsureAlternateSignalStack();
  state->id.store(GetCurrentThreadId());
  state->idKnown.Set();
  // Must come before ended is set, or a woken waiter could still read STILL_ACTIVE.
  state->exitCode.store(state->start(state->parameter));
  state->ended->Set();
  return nullptr;
}

// Starts the thread; returns its handle, or null with `error` set to errno.
HANDLE StartThread(size_t stackSize, LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD flags,
                   LPDWORD threadId, int &error) {
  // No creation flags are supported, so a request to start suspended fails rather than running at
  // once.
  if (start == nullptr || flags != 0) {
    error = EINVAL;
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto state = std::make_shared<ThreadState>();
  state->start = start;
  state->parameter = parameter;
  // Made before the thread, so a failed allocation cannot leave a thread running with no handle.
  auto handle = std::make_unique<Thread>(state);

  pthread_attr_t attr;
  pthread_attr_init(&attr);
  // Nobody joins these threads; their end is reported through the ended signal instead.
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  if (stackSize != 0) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    const auto minimum = static_cast<size_t>(PTHREAD_STACK_MIN);
    // pthread_attr_setstacksize refuses sizes under the minimum, and some systems want whole
    // pages: with 4096-byte pages, 20000 becomes 20480.
    size_t size = stackSize < minimum ? minimum : stackSize;
    size = (size + page - 1) / page * page;
    pthread_attr_setstacksize(&attr, size);
  }
  auto *argument = new std::shared_ptr<ThreadState>(state);
  pthread_t thread;
  // On success RunThread owns and deletes the argument; on failure it never runs, so the argument
  // is deleted here. The error comes as the return value, not in errno.
  error = pthread_create(&thread, &attr, RunThread, argument);
  pthread_attr_destroy(&attr);
  if (error != 0) {
    delete argument;
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (threadId != nullptr) {
    // Only the new thread can find out its own id, so a caller who wants it waits until RunThread
    // has stored it.
    state->idKnown.Wait(INFINITE);
    *threadId = state->id.load();
  }
  return win32::ToHandle(handle.release());
}

}  // namespace

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, size_t stackSize, LPTHREAD_START_ROUTINE start, LPVOID parameter,
                    DWORD flags, LPDWORD threadId) {
  int error = 0;
  return StartThread(stackSize, start, parameter, flags, threadId, error);
}

uintptr_t _beginthreadex(void *, unsigned stackSize, unsigned (*start)(void *), void *argument, unsigned flags,
                         unsigned *threadId) {
  int error = 0;
  HANDLE handle = StartThread(stackSize, start, argument, flags, threadId, error);
  // Callers of this function look at errno, while CreateThread's look at the last error;
  // StartThread sets only the latter.
  if (handle == nullptr) errno = error;
  return reinterpret_cast<uintptr_t>(handle);
}

BOOL GetExitCodeThread(HANDLE handle, LPDWORD exitCode) {
  // The cast gives null for a handle of another kind, which is reported as an invalid handle.
  auto *thread = dynamic_cast<Thread *>(win32::FromHandle(handle));
  if (thread == nullptr || exitCode == nullptr) {
    SetLastError(thread == nullptr ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *exitCode = thread->ExitCode();
  return TRUE;
}

DWORD GetCurrentThreadId() { return static_cast<DWORD>(gettid()); }

void Sleep(DWORD milliseconds) {
  if (milliseconds == INFINITE) {
    // pause returns after each handled signal, hence the loop.
    for (;;) pause();
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
