/*
 * Starts real threads through _beginthreadex and CreateThread and checks handles, exit codes,
 * thread ids, last-error values and critical sections. Events hold a thread at a known point, so a
 * test can look at it while it is surely still running and then let it go. Thread bodies receive
 * their shared state through the void pointer, and that state lives on the test's stack, so a test
 * waits for the thread to end or to signal before it leaves.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>

namespace {

// Milliseconds. A bounded wait turns a stuck thread into a failed check instead of a hung test
// run.
constexpr DWORD kThreadWait = 10000;

struct Worker {
  // Manual-reset and initially unset: once signalled it stays so, and the worker passes whether it
  // reaches the wait before or after SetEvent.
  HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  // Atomic because the worker writes it while the test may read it; result is plain because the
  // test sets it before the thread starts.
  std::atomic<DWORD> id{0};
  DWORD result = 0;
  ~Worker() { CloseHandle(go); }
};

// Records its id before it blocks, then returns result, which becomes the thread's exit code.
unsigned RunWorker(void *argument) {
  auto *worker = static_cast<Worker *>(argument);
  worker->id = GetCurrentThreadId();
  WaitForSingleObject(worker->go, INFINITE);
  return worker->result;
}

// CreateThread needs a routine returning DWORD, so this wraps the one written for _beginthreadex.
DWORD RunWorkerDword(LPVOID argument) { return RunWorker(argument); }

TEST(ThreadTest, HandleIsSignalledAtTheEndWithTheExitCode) {
  Worker worker;
  worker.result = 42;
  unsigned id = 0;
  const uintptr_t started = _beginthreadex(nullptr, 0, RunWorker, &worker, 0, &id);
  ASSERT_NE(started, 0u);
  HANDLE thread = reinterpret_cast<HANDLE>(started);

  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  // The worker cannot have ended, as go is not set yet.
  EXPECT_EQ(code, STILL_ACTIVE);
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);

  SetEvent(worker.go);
  ASSERT_EQ(WaitForSingleObject(thread, kThreadWait), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0);  // stays signalled
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, 42u);
  EXPECT_EQ(worker.id.load(), id);
  EXPECT_NE(id, GetCurrentThreadId());
  EXPECT_TRUE(CloseHandle(thread));
}

TEST(ThreadTest, CreateThreadReportsTheThreadsOwnId) {
  Worker worker;
  worker.result = 7;
  DWORD id = 0;
  HANDLE thread = CreateThread(nullptr, 256 * 1024, RunWorkerDword, &worker, 0, &id);
  ASSERT_NE(thread, nullptr);
  SetEvent(worker.go);
  // The worker stores its id itself, so the test must wait before comparing it with the one
  // CreateThread reported.
  ASSERT_EQ(WaitForSingleObject(thread, kThreadWait), WAIT_OBJECT_0);
  EXPECT_EQ(worker.id.load(), id);
  DWORD code = 0;
  GetExitCodeThread(thread, &code);
  EXPECT_EQ(code, 7u);
  CloseHandle(thread);
}

// The handle may go first; the thread runs on and ends on its own.
TEST(ThreadTest, ClosingTheHandleLeavesTheThreadRunning) {
  struct Shared {
    HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE finished = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  } shared;
  // Captures nothing, so it converts to a plain function pointer; the state has to come through
  // the argument.
  auto body = [](void *argument) -> unsigned {
    auto *s = static_cast<Shared *>(argument);
    WaitForSingleObject(s->go, INFINITE);
    SetEvent(s->finished);
    return 0;
  };
  HANDLE thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, body, &shared, 0, nullptr));
  ASSERT_NE(thread, nullptr);
  EXPECT_TRUE(CloseHandle(thread));
  // Set only after the handle is closed, so the thread cannot have finished before the close.
  SetEvent(shared.go);
  // With the thread handle gone, this event is the sign that the body ran on.
  EXPECT_EQ(WaitForSingleObject(shared.finished, kThreadWait), WAIT_OBJECT_0);
  CloseHandle(shared.go);
  CloseHandle(shared.finished);
}

TEST(ThreadTest, RefusedStartsFail) {
  // A missing start routine is reported through errno, unlike the CreateThread failure below,
  // which uses the last error.
  EXPECT_EQ(_beginthreadex(nullptr, 0, nullptr, nullptr, 0, nullptr), 0u);
  EXPECT_EQ(errno, EINVAL);
  Worker worker;
  EXPECT_EQ(CreateThread(nullptr, 0, RunWorkerDword, &worker, 4 /* CREATE_SUSPENDED */, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  DWORD code;
  EXPECT_FALSE(GetExitCodeThread(worker.go, &code));  // an event is not a thread
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(ThreadTest, LastErrorBelongsToEachThread) {
  SetLastError(ERROR_ACCESS_DENIED);
  auto body = [](void *) -> unsigned {
    const DWORD seen = GetLastError();
    SetLastError(ERROR_DISK_FULL);
    return seen;
  };
  HANDLE thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, body, nullptr, 0, nullptr));
  ASSERT_EQ(WaitForSingleObject(thread, kThreadWait), WAIT_OBJECT_0);
  // A starting value that differs from ERROR_SUCCESS, so a failed GetExitCodeThread cannot pass
  // for the expected answer.
  DWORD seen = 99;
  GetExitCodeThread(thread, &seen);
  EXPECT_EQ(seen, static_cast<DWORD>(ERROR_SUCCESS));
  // The thread's ERROR_DISK_FULL must not show here, and the successful start, wait and exit-code
  // calls must leave the value alone too.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  CloseHandle(thread);
}

TEST(CriticalSectionTest, OwnerMayEnterAgain) {
  CRITICAL_SECTION section;
  InitializeCriticalSectionAndSpinCount(&section, 2000);
  EnterCriticalSection(&section);
  EnterCriticalSection(&section);  // would dead-lock if not recursive
  // A successful try counts as a third entry, hence three leaves.
  EXPECT_TRUE(TryEnterCriticalSection(&section));
  LeaveCriticalSection(&section);
  LeaveCriticalSection(&section);
  LeaveCriticalSection(&section);
  DeleteCriticalSection(&section);
}

TEST(CriticalSectionTest, ExcludesOtherThreadsUntilFullyLeft) {
  CRITICAL_SECTION section;
  InitializeCriticalSection(&section);
  EnterCriticalSection(&section);
  EnterCriticalSection(&section);

  struct Probe {
    CRITICAL_SECTION *section;
    HANDLE tried = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    HANDLE again = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    // Starts at -1 so that a probe which never ran differs from a refused try, which stores 0.
    std::atomic<int> firstTry{-1};
    std::atomic<bool> entered{false};
  } probe{&section};
  auto body = [](void *argument) -> unsigned {
    auto *p = static_cast<Probe *>(argument);
    p->firstTry = TryEnterCriticalSection(p->section);
    SetEvent(p->tried);
    WaitForSingleObject(p->again, INFINITE);
    EnterCriticalSection(p->section);
    p->entered = true;
    LeaveCriticalSection(p->section);
    return 0;
  };
  HANDLE thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, body, &probe, 0, nullptr));
  ASSERT_EQ(WaitForSingleObject(probe.tried, kThreadWait), WAIT_OBJECT_0);
  EXPECT_EQ(probe.firstTry.load(), FALSE);
  LeaveCriticalSection(&section);  // still held once
  SetEvent(probe.again);
  // The probe is now blocked in EnterCriticalSection, because one of the two entries is still
  // held.
  EXPECT_EQ(WaitForSingleObject(thread, 50), WAIT_TIMEOUT);
  EXPECT_FALSE(probe.entered.load());
  LeaveCriticalSection(&section);
  ASSERT_EQ(WaitForSingleObject(thread, kThreadWait), WAIT_OBJECT_0);
  EXPECT_TRUE(probe.entered.load());
  CloseHandle(thread);
  CloseHandle(probe.tried);
  CloseHandle(probe.again);
  DeleteCriticalSection(&section);
}

TEST(CriticalSectionTest, CountsStayExactUnderContention) {
  struct Counter {
    CRITICAL_SECTION section;
    long value = 0;
  } counter;
  InitializeCriticalSection(&counter.section);
  auto body = [](void *argument) -> unsigned {
    auto *c = static_cast<Counter *>(argument);
    for (int i = 0; i < 10000; ++i) {
      EnterCriticalSection(&c->section);
      // A plain long, so the section alone keeps increments from being lost; four threads of 10000
      // rounds must give exactly 40000.
      ++c->value;
      LeaveCriticalSection(&c->section);
    }
    return 0;
  };
  HANDLE threads[4];
  for (HANDLE &t : threads) t = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, body, &counter, 0, nullptr));
  for (HANDLE t : threads) {
    ASSERT_EQ(WaitForSingleObject(t, kThreadWait * 3), WAIT_OBJECT_0);
    CloseHandle(t);
  }
  EXPECT_EQ(counter.value, 40000);
  DeleteCriticalSection(&counter.section);
}

}  // namespace
