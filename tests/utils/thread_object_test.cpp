/*
 * Checks the start, stop and restart rules of CThreadObject with real threads. Three small
 * subclasses supply bodies that poll for the stop request, return at once, or ignore the request
 * until a flag is set. Each test drives one worker from the test thread and reads the results from
 * atomics that the body writes. What a body does later is awaited through WaitFor, so no test
 * depends on a fixed sleep.
 */
#include "port/thread_object.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Polls the stop request like the system's worker bodies do.
class PollingWorker : public CThreadObject {
 public:
  // The thread has to end while this class's part still exists, because the body uses runs and the
  // overridden Run.
  ~PollingWorker() override { Stop(kInfinite); }
  std::atomic<int> runs{0};

 protected:
  unsigned Run() override {
    ++runs;
    while (!IsStopRequested()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 7;
  }
};

class ReturnsAtOnce : public CThreadObject {
 public:
  ~ReturnsAtOnce() override { Stop(kInfinite); }
  std::atomic<int> runs{0};

 protected:
  unsigned Run() override {
    ++runs;
    return 0;
  }
};

// Ignores stop requests until released.
class Stubborn : public CThreadObject {
 public:
  // The order matters: with release still false the body never returns, and the unlimited Stop
  // would wait for ever.
  ~Stubborn() override {
    release = true;
    Stop(kInfinite);
  }
  std::atomic<bool> release{false};

 protected:
  unsigned Run() override {
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 0;
  }
};

template <typename Pred>
bool WaitFor(Pred pred) {
  // The steady clock keeps the limit true when the wall clock is changed. A condition that never
  // holds costs ten seconds and gives false, not a hung test.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!pred()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

TEST(ThreadObjectTest, StartRunsOneBodyAndASecondStartIsRefused) {
  PollingWorker worker;
  EXPECT_EQ(worker.IsRunning(), 0);
  EXPECT_EQ(worker.Start(), 1);
  EXPECT_EQ(worker.IsRunning(), 1);
  EXPECT_EQ(worker.Start(), 0);
  EXPECT_EQ(worker.Stop(5000), 1);
  EXPECT_EQ(worker.IsRunning(), 0);
  EXPECT_EQ(worker.runs, 1);
}

TEST(ThreadObjectTest, StopOfANeverStartedObjectReturnsAtOnce) {
  PollingWorker worker;
  EXPECT_EQ(worker.Stop(CThreadObject::kInfinite), 1);
  EXPECT_EQ(worker.IsStopRequested(), 0);
}

TEST(ThreadObjectTest, RestartAfterACleanStopRunsAFreshBodyWithTheStopRequestCleared) {
  PollingWorker worker;
  ASSERT_EQ(worker.Start(), 1);
  worker.Stop(5000);
  EXPECT_EQ(worker.IsStopRequested(), 1);
  ASSERT_EQ(worker.Start(), 1);
  EXPECT_EQ(worker.IsRunning(), 1);
  EXPECT_EQ(worker.IsStopRequested(), 0);
  // IsRunning can be 1 before the new body has counted itself, so the count is awaited.
  EXPECT_TRUE(WaitFor([&] { return worker.runs == 2; }));
  EXPECT_EQ(worker.IsRunning(), 1);  // the fresh body did not see the old request
}

TEST(ThreadObjectTest, ABodyThatReturnsAtOnceCannotHangStart) {
  ReturnsAtOnce worker;
  for (int i = 0; i < 200; ++i) {
    ASSERT_EQ(worker.Start(), 1);  // collects the previous body's thread
    ASSERT_TRUE(WaitFor([&] { return worker.IsRunning() == 0; }));
  }
  EXPECT_EQ(worker.runs, 200);
}

TEST(ThreadObjectTest, ABodyThatOverrunsTheLimitIsLeftRunningNotKilled) {
  Stubborn worker;
  ASSERT_EQ(worker.Start(), 1);
  // Stop gives 1 even though the 20 ms run out with the body still inside Run. Only IsRunning
  // tells the two outcomes apart.
  EXPECT_EQ(worker.Stop(20), 1);
  EXPECT_EQ(worker.IsRunning(), 1);
  EXPECT_EQ(worker.Start(), 0);
  worker.release = true;
  EXPECT_TRUE(WaitFor([&] { return worker.IsRunning() == 0; }));
  EXPECT_EQ(worker.Start(), 1);  // a fresh thread once the old body has ended
}

}  // namespace
