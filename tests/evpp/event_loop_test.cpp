/*
 * Exercises an event loop running on its own thread: starting and stopping it, handing it tasks
 * from other threads, and timers. Tests pass work to the loop and learn the outcome through
 * promises or atomics. The timer tests shorten all durations with a time scale, which is set
 * before the loop thread exists and outlasts it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "evpp/event_loop_thread.h"
#include "evpp/time_scale.h"
#include "support/time_scale.h"

namespace {

using namespace std::chrono_literals;

// Polls about every millisecond on the calling thread, so whatever pred reads must be atomic or
// locked. The predicate is tested before the deadline, so a condition that already holds succeeds
// even with a zero timeout.
bool WaitUntil(const std::function<bool()> &pred, std::chrono::milliseconds timeout = 10s) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!pred()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

TEST(EventLoopThreadTest, StartBlocksUntilRunningAndStopUntilEnded) {
  evpp::EventLoopThread thread;
  EXPECT_FALSE(thread.IsRunning());
  ASSERT_TRUE(thread.Start());
  EXPECT_TRUE(thread.IsRunning());
  // A second Start on a running thread is refused.
  EXPECT_FALSE(thread.Start());
  thread.Stop();
  EXPECT_FALSE(thread.IsRunning());
}

TEST(EventLoopThreadTest, WorkQueuedBeforeStartRunsOnceTheLoopRuns) {
  evpp::EventLoopThread thread;
  std::promise<bool> ranInLoop;
  thread.loop()->RunInLoop([&] { ranInLoop.set_value(thread.loop()->IsInLoopThread()); });
  thread.Start();
  auto f = ranInLoop.get_future();
  ASSERT_EQ(f.wait_for(10s), std::future_status::ready);
  EXPECT_TRUE(f.get());
}

TEST(EventLoopTest, TasksFromManyThreadsAllRunOnTheLoopInPerThreadOrder) {
  evpp::EventLoopThread thread;
  thread.Start();
  constexpr int kThreads = 4, kTasks = 500;
  std::vector<std::vector<int>> seen(kThreads);  // written on the loop thread only
  std::atomic<int> done{0};
  std::vector<std::thread> producers;
  for (int t = 0; t < kThreads; ++t) {
    producers.emplace_back([&, t] {
      for (int i = 0; i < kTasks; ++i) {
        thread.loop()->QueueInLoop([&, t, i] {
          EXPECT_TRUE(thread.loop()->IsInLoopThread());
          seen[t].push_back(i);
          ++done;
        });
      }
    });
  }
  for (auto &p : producers) p.join();
  ASSERT_TRUE(WaitUntil([&] { return done.load() == kThreads * kTasks; }));
  // Ends the loop thread first, so that seen can be read without a lock.
  thread.Stop();
  for (const auto &s : seen) {
    ASSERT_EQ(s.size(), static_cast<size_t>(kTasks));
    for (int i = 0; i < kTasks; ++i) EXPECT_EQ(s[i], i);
  }
}

TEST(EventLoopTest, RunEveryRepeatsUntilCancelledAndHonoursTheTimeScale) {
  ScopedTimeScale scale(evpp::SetTimeScale, 0.01);
  evpp::EventLoopThread thread;
  thread.Start();
  std::atomic<int> ticks{0};
  const auto start = std::chrono::steady_clock::now();
  evpp::InvokeTimerPtr timer = thread.loop()->RunEvery(evpp::Duration(2.0), [&] { ++ticks; });  // 20 ms scaled
  ASSERT_TRUE(WaitUntil([&] { return ticks.load() >= 3; }));
  const auto elapsed = std::chrono::steady_clock::now() - start;
  // Three periods make 60 ms; the bound of 45 leaves some slack.
  EXPECT_GE(elapsed, 45ms);  // three 20 ms periods, never early
  timer->Cancel();
  std::promise<int> after;
  thread.loop()->RunAfter(evpp::Duration(10.0), [&] { after.set_value(ticks.load()); });  // 100 ms later
  const int atCancel = ticks.load();
  EXPECT_LE(after.get_future().get() - atCancel, 1);  // at most one run was already under way
}

TEST(EventLoopTest, ATimerCancelledInsideItsCallbackNeverRunsAgain) {
  ScopedTimeScale scale(evpp::SetTimeScale, 0.001);
  evpp::EventLoopThread thread;
  thread.Start();
  std::atomic<int> runs{0};
  evpp::InvokeTimerPtr timer;
  std::promise<void> armed;
  // The timer is created on the loop thread, so its callback cannot run until this task has
  // returned and timer is assigned. Created from the test thread, the callback might find it still
  // null.
  thread.loop()->RunInLoop([&] {
    timer = thread.loop()->RunEvery(evpp::Duration(1.0), [&] {
      ++runs;
      timer->Cancel();
    });
    armed.set_value();
  });
  armed.get_future().wait();
  ASSERT_TRUE(WaitUntil([&] { return runs.load() == 1; }));
  std::promise<void> later;
  // 20 s scaled by 0.001 is 20 ms, or twenty periods of the timer.
  thread.loop()->RunAfter(evpp::Duration(20.0), [&] { later.set_value(); });
  later.get_future().wait();
  EXPECT_EQ(runs.load(), 1);
  thread.Stop();
}

}  // namespace
