/*
 * Checks events as a means of signalling between threads: their first state, manual and automatic
 * reset, time-outs, and the errors for bad handles. The single-threaded tests use a wait of 0 to
 * look at the state without blocking, which still consumes the signal of an auto-reset event. The
 * threaded ones limit most waits with kLongWait, so that a lost signal shows up as a failure.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Generous bound for "the other thread gets there"; never reached when all is well.
constexpr DWORD kLongWait = 10000;

TEST(EventTest, InitialStateAndManualReset) {
  HANDLE set = CreateEventW(nullptr, TRUE, TRUE, nullptr);
  HANDLE clear = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ASSERT_NE(set, nullptr);
  ASSERT_NE(clear, nullptr);
  EXPECT_EQ(WaitForSingleObject(set, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(set, 0), WAIT_OBJECT_0);  // manual reset: stays signalled
  EXPECT_EQ(WaitForSingleObject(clear, 0), WAIT_TIMEOUT);
  EXPECT_TRUE(ResetEvent(set));
  EXPECT_EQ(WaitForSingleObject(set, 0), WAIT_TIMEOUT);
  EXPECT_TRUE(SetEvent(clear));
  EXPECT_EQ(WaitForSingleObject(clear, 0), WAIT_OBJECT_0);
  EXPECT_TRUE(CloseHandle(set));
  EXPECT_TRUE(CloseHandle(clear));
}

TEST(EventTest, AutoResetIsConsumedByOneWait) {
  HANDLE event = CreateEventW(nullptr, FALSE, TRUE, nullptr);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
  SetEvent(event);
  SetEvent(event);  // does not count: still one signal
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
  CloseHandle(event);
}

TEST(EventTest, ShortTimeOutElapsesWithoutSignal) {
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  const ULONGLONG start = GetTickCount64();
  EXPECT_EQ(WaitForSingleObject(event, 30), WAIT_TIMEOUT);
  EXPECT_GE(GetTickCount64() - start, 29u);  // the wait did wait (tick granularity aside)
  CloseHandle(event);
}

TEST(EventTest, InfiniteWaitIsWokenByAnotherThread) {
  HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  // Either thread may come first: a signal set before the wait begins stays on the event until the
  // wait takes it.
  std::thread setter([event] { SetEvent(event); });
  EXPECT_EQ(WaitForSingleObject(event, INFINITE), WAIT_OBJECT_0);
  setter.join();
  CloseHandle(event);
}

// Manual reset wakes every waiter; auto reset lets exactly one through per set.
TEST(EventTest, ManualWakesAllAutoWakesOne) {
  for (const BOOL manual : {TRUE, FALSE}) {
    SCOPED_TRACE(manual ? "manual" : "auto");
    HANDLE event = CreateEventW(nullptr, manual, FALSE, nullptr);
    // Each woken thread reports here after raising woken, so once this wait succeeds the count
    // already includes that thread.
    HANDLE done = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    constexpr int kWaiters = 4;
    std::atomic<int> woken{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < kWaiters; ++i) {
      // The threads use the handles and the counter by reference, so they must be joined before
      // this round's variables go away.
      waiters.emplace_back([&] {
        if (WaitForSingleObject(event, kLongWait) == WAIT_OBJECT_0) {
          ++woken;
          SetEvent(done);
        }
      });
    }
    SetEvent(event);
    ASSERT_EQ(WaitForSingleObject(done, kLongWait), WAIT_OBJECT_0);
    if (manual) {
      // In this mode several reports may merge into one signal on done, so the count is final only
      // after the joins.
      for (auto &t : waiters) t.join();
      EXPECT_EQ(woken.load(), kWaiters);
    } else {
      // One signal, one waiter; the others are let through one set at a time.
      EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
      EXPECT_EQ(woken.load(), 1);
      // One waiter is already through, so three more sets release the rest. Waiting for done after
      // each is needed: two sets in a row can merge into one signal and leave a thread waiting
      // until its time-out.
      for (int i = 1; i < kWaiters; ++i) {
        SetEvent(event);
        ASSERT_EQ(WaitForSingleObject(done, kLongWait), WAIT_OBJECT_0);
      }
      for (auto &t : waiters) t.join();
      EXPECT_EQ(woken.load(), kWaiters);
    }
    CloseHandle(event);
    CloseHandle(done);
  }
}

TEST(EventTest, BadHandlesFail) {
  EXPECT_EQ(WaitForSingleObject(nullptr, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(WaitForSingleObject(INVALID_HANDLE_VALUE, 0), WAIT_FAILED);
  EXPECT_FALSE(SetEvent(nullptr));
  EXPECT_FALSE(ResetEvent(INVALID_HANDLE_VALUE));
  // Named events are not supported: a name makes the creation fail with a null handle, not
  // INVALID_HANDLE_VALUE.
  EXPECT_EQ(CreateEventW(nullptr, TRUE, FALSE, L"named"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

}

}  // namespace
