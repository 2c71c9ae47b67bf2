/*
 * Drives windows and their message queue from several threads and from a forked process, and
 * checks delivery, order, destruction, filtering and timers. A RecordingWindow makes itself the
 * handler of a message window and logs what it gets along with the thread that handled it. Tests
 * post or send, run the queue on their own thread with Drain or PumpUntil, then read the log; a
 * posted message is not seen before that pumping. Destroying a window still calls its handler, so
 * whatever the handler uses must be alive then. Most timer tests put a FakeTimerClock in place
 * first and move time by hand.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "support/private_runtime_folder.h"
#include "support/timer_clock.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Built before main runs, so it is in place before a test creates its first window, and it lasts
// until the process exits.
PrivateRuntimeFolder g_runtimeFolder;

// A window whose handler records what it receives and may run a test's code.
class RecordingWindow final : public win32::IMessageHandler {
 public:
  // Creation must not call back into HandleMessage: m_hwnd is still unset at that point, and
  // m_messages, declared after it, is not yet constructed.
  RecordingWindow() : m_hwnd(win32::CreateMessageWindow(this)) {}
  // A test may have destroyed the window already, hence the check. Otherwise DestroyWindow sends
  // WM_DESTROY through HandleMessage and onMessage runs one last time, so the locals it touches
  // must outlive this object.
  ~RecordingWindow() {
    if (IsWindow(m_hwnd)) DestroyWindow(m_hwnd);
  }
  LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
    EXPECT_EQ(hwnd, m_hwnd);
    m_threads.push_back(std::this_thread::get_id());
    // Logged before onMessage runs, so a handler that pumps messages itself finds its own message
    // already listed, ahead of the nested ones.
    m_messages.push_back(MSG{hwnd, message, wParam, lParam, 0, {0, 0}});
    if (onMessage) return onMessage(message, wParam, lParam);
    return 0;
  }
  HWND Handle() const { return m_hwnd; }
  // Returns copies in the order of handling, so a result stays valid when later messages make
  // m_messages grow.
  std::vector<MSG> Messages(UINT message) const {
    std::vector<MSG> out;
    for (const MSG &msg : m_messages)
      if (msg.message == message) out.push_back(msg);
    return out;
  }

  std::function<LRESULT(UINT, WPARAM, LPARAM)> onMessage;
  // One thread id per handled message, in step with m_messages. There is no lock, so both lists
  // rely on handlers running on a single thread.
  std::vector<std::thread::id> m_threads;

 private:
  HWND m_hwnd;
  std::vector<MSG> m_messages;
};

// Dispatches everything ready now; returns how many messages were handled.
int Drain() {
  int count = 0;
  MSG msg;
  // Messages that handlers post meanwhile are taken too, since the loop goes on until the queue
  // has nothing ready. PeekMessageW also returns TRUE for WM_QUIT, which would be counted like the
  // rest.
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    DispatchMessageW(&msg);
    ++count;
  }
  return count;
}

// Pumps until `done` holds or 10 seconds pass.
bool PumpUntil(const std::function<bool()> &done) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The condition is tested before the first wait, so one that already holds returns true without
  // pumping. The deadline is looked at between rounds, so a slow handler can overrun it.
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    // The wait is bounded because `done` may depend on something that brings no message, such as a
    // flag set by a worker; it is then tested again after the timeout.
    win32::WaitForMessage(100);
    Drain();
  }
  return true;
}

TEST(WindowTest, HandlesAreUniqueAndNeverReused) {
  std::vector<HWND> seen;
  for (int i = 0; i < 3; ++i) {
    RecordingWindow window;
    EXPECT_TRUE(IsWindow(window.Handle()));
    // The earlier windows are already destroyed here, so a handle value that was recycled would
    // show up as equal to one in `seen`.
    for (HWND earlier : seen) EXPECT_NE(earlier, window.Handle());
    seen.push_back(window.Handle());
  }
  for (HWND gone : seen) EXPECT_FALSE(IsWindow(gone));
  // The process is part of the handle, so it reads back from its decimal form.
  EXPECT_EQ(static_cast<pid_t>(reinterpret_cast<uintptr_t>(seen[0]) >> 32), getpid());
}

TEST(WindowTest, PostsFromEightThreadsArriveOnceInSenderOrderOnTheUiThread) {
  RecordingWindow window;
  constexpr int kThreads = 8;
  constexpr int kPerThread = 500;
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t) {
    posters.emplace_back([&window, t] {
      // wParam names the sender and lParam is its running number from 0 to 499, which lets the
      // receiving side check each sender's order separately.
      for (int i = 0; i < kPerThread; ++i) EXPECT_TRUE(PostMessageW(window.Handle(), WM_USER + 1, t, i));
    });
  }
  // Nothing is pumped until the posters have finished, so the queue has to hold all 8 * 500 = 4000
  // messages at once.
  for (auto &poster : posters) poster.join();
  Drain();
  std::vector<MSG> got = window.Messages(WM_USER + 1);
  ASSERT_EQ(got.size(), static_cast<size_t>(kThreads * kPerThread));
  // A missing entry starts at 0, the first number of each sender. After 0 arrives from sender 3,
  // next[3] is 1, so a lost, repeated or overtaken message fails the comparison. Senders may
  // interleave freely.
  std::map<WPARAM, LPARAM> next;
  for (const MSG &msg : got) {
    EXPECT_EQ(msg.lParam, next[msg.wParam]) << "sender " << msg.wParam;
    next[msg.wParam] = msg.lParam + 1;
  }
  for (auto id : window.m_threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(WindowTest, PostToDestroyedWindowFailsSoTheSenderFreesThePayload) {
  HWND gone;
  {
    RecordingWindow window;
    gone = window.Handle();
  }
  // A successful post hands the payload to the receiver; after a failed one it still belongs to
  // the sender, which has to delete it. Were the post to succeed, payload would stay non-null and
  // the check after the join would fail.
  auto *payload = new std::vector<int>(100, 7);
  std::thread worker([&] {
    if (!PostMessageW(gone, WM_USER + 0x101, 1, reinterpret_cast<LPARAM>(payload))) {
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
      delete payload;  // the leak check sees the sender's cleanup
      payload = nullptr;
    }
  });
  worker.join();
  EXPECT_EQ(payload, nullptr);
  EXPECT_FALSE(IsWindow(gone));
}

TEST(WindowTest, MessagesQueuedForAWindowAreDroppedWhenItIsDestroyed) {
  RecordingWindow survivor;
  auto doomed = std::make_unique<RecordingWindow>();
  ASSERT_TRUE(PostMessageW(doomed->Handle(), WM_USER, 0, 0));
  ASSERT_TRUE(PostMessageW(survivor.Handle(), WM_USER, 0, 0));
  HWND doomedHandle = doomed->Handle();
  doomed.reset();
  EXPECT_FALSE(IsWindow(doomedHandle));
  // Two messages were queued and one is handled, so the doomed window's message left the queue
  // with it. Its WM_DESTROY was sent directly and does not count here.
  EXPECT_EQ(Drain(), 1);
  EXPECT_EQ(survivor.Messages(WM_USER).size(), 1u);
}

TEST(WindowTest, SendFromAWorkerRunsOnTheUiThreadAndReturnsTheResult) {
  RecordingWindow window;
  window.onMessage = [](UINT message, WPARAM wParam, LPARAM) -> LRESULT {
    return message == WM_USER + 2 ? static_cast<LRESULT>(wParam * 3) : 0;
  };
  // Nothing pumps during this call, so a send from the window's own thread has to call the handler
  // directly; queued, it would wait for itself forever.
  EXPECT_EQ(SendMessageW(window.Handle(), WM_USER + 2, 5, 0), 15);  // on the UI thread: direct
  std::atomic<LRESULT> fromWorker{0};
  std::atomic<bool> done{false};
  std::thread worker([&] {
    EXPECT_TRUE(IsWindow(window.Handle()));
    // Blocks the worker until the test's thread pumps and the handler returns 7 * 3 = 21. That is
    // why PumpUntil comes before the join: joining first would leave both threads waiting for each
    // other.
    fromWorker = SendMessageW(window.Handle(), WM_USER + 2, 7, 0);
    done = true;
  });
  EXPECT_TRUE(PumpUntil([&] { return done.load(); }));
  worker.join();
  EXPECT_EQ(fromWorker.load(), 21);
  for (auto id : window.m_threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(WindowTest, NestedLoopKeepsDeliveringPostedMessages) {
  RecordingWindow window;
  bool nestedSawIt = false;
  // Declared outside the handler so that the thread can be joined after the handler has returned.
  std::thread poster;
  window.onMessage = [&](UINT message, WPARAM, LPARAM) -> LRESULT {
    if (message == WM_USER + 10) {
      // A modal loop: another thread posts while the handler is still running.
      poster = std::thread([&] { PostMessageW(window.Handle(), WM_USER + 11, 0, 0); });
      // Pumps inside the handler, so HandleMessage is entered again for WM_USER + 11, which skips
      // this branch and just returns 0.
      nestedSawIt = PumpUntil([&] { return !window.Messages(WM_USER + 11).empty(); });
    }
    return 0;
  };
  PostMessageW(window.Handle(), WM_USER + 10, 0, 0);
  // The outer message is logged before its handler runs, but the condition is tested again only
  // after Drain returns. By then the nested loop is over and `poster` holds a thread to join.
  EXPECT_TRUE(PumpUntil([&] { return !window.Messages(WM_USER + 10).empty(); }));
  poster.join();
  EXPECT_TRUE(nestedSawIt);
}

TEST(WindowTest, QuitEndsGetMessageWithTheExitCode) {
  RecordingWindow window;
  PostMessageW(window.Handle(), WM_USER, 0, 0);
  // The quit request comes from another thread, yet it ends the loop of the test's thread. The
  // join makes sure it is pending before the first GetMessageW, which must still deliver the
  // earlier post ahead of it.
  std::thread([] { PostQuitMessage(3); }).join();
  MSG msg;
  ASSERT_EQ(GetMessageW(&msg, nullptr, 0, 0), TRUE);
  DispatchMessageW(&msg);
  EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), FALSE);
  EXPECT_EQ(msg.wParam, 3u);
  // A null message pointer gives -1, the error result, which a caller that tests just for nonzero
  // would take for a message.
  EXPECT_EQ(GetMessageW(nullptr, nullptr, 0, 0), -1);
}

TEST(WindowTest, DestroyWindowSendsWmDestroyWhileTheWindowStillExists) {
  RecordingWindow window;
  bool aliveDuringDestroy = false;
  window.onMessage = [&](UINT message, WPARAM, LPARAM) -> LRESULT {
    if (message == WM_DESTROY) aliveDuringDestroy = IsWindow(window.Handle());
    return 0;
  };
  EXPECT_TRUE(DestroyWindow(window.Handle()));
  EXPECT_TRUE(aliveDuringDestroy);
  // The handle is dead after the first call, so a second destroy reports failure, and the
  // destructor's IsWindow check skips its own.
  EXPECT_FALSE(DestroyWindow(window.Handle()));
  EXPECT_EQ(SendMessageW(window.Handle(), WM_USER, 0, 0), 0);
}

// A forked child holds a copy of the parent's queue; the parent's windows must
// still count as another process's there, so a post crosses to the parent and
// a destroy is refused instead of acting on the stale copy.
TEST(WindowTest, AForkedChildTreatsTheParentsWindowsAsAnotherProcesss) {
  // Registered before the fork, so that parent and child hold the same message number.
  const UINT hello = RegisterWindowMessageW(L"window-test-forked-child");
  RecordingWindow window;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const bool posted = PostMessageW(window.Handle(), hello, 42, 0) == TRUE;
    const bool refused = DestroyWindow(window.Handle()) == FALSE && GetLastError() == ERROR_INVALID_WINDOW_HANDLE;
    // The child reports through its exit status because test failures recorded in its copy of the
    // process would be lost. _exit skips destructors and exit handlers, so the child does not tear
    // down the window or the runtime folder it shares with the parent.
    _exit(posted && refused ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  ASSERT_TRUE(PumpUntil([&] { return !window.Messages(hello).empty(); }));
  EXPECT_EQ(window.Messages(hello)[0].wParam, 42u);
}

TEST(WindowTest, PostsToAWindowInItsWmDestroyFailSoNothingIsLeftBehind) {
  RecordingWindow window;
  BOOL postedDuringDestroy = TRUE;
  DWORD error = 0;
  window.onMessage = [&](UINT message, WPARAM, LPARAM) -> LRESULT {
    if (message == WM_DESTROY) {
      // Posts while the handler is still inside WM_DESTROY, when IsWindow still holds but new
      // posts must already be refused. The last error belongs to the calling thread, so it is read
      // on the worker.
      std::thread worker([&] {
        postedDuringDestroy = PostMessageW(window.Handle(), WM_USER + 0x101, 0, 0);
        error = GetLastError();
      });
      worker.join();
    }
    return 0;
  };
  DestroyWindow(window.Handle());
  EXPECT_FALSE(postedDuringDestroy);
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

// A filtered retrieval takes only the named window's messages in the range
// and leaves every other message queued in its order.
TEST(WindowTest, PeekWithAWindowAndARangeRemovesOnlyThoseMessages) {
  RecordingWindow first;
  RecordingWindow second;
  // The tags number the messages in posting order, so a list of tags shows both which ones were
  // taken and in what order.
  const struct {
    HWND hwnd;
    UINT message;
    LPARAM tag;
  } kQueued[] = {
      {first.Handle(), 0x500, 1}, {first.Handle(), 0x501, 2}, {second.Handle(), 0x501, 3},
      {first.Handle(), 0x502, 4}, {first.Handle(), 0x501, 5}, {first.Handle(), 0x503, 6},
  };
  for (const auto &q : kQueued) ASSERT_TRUE(PostMessageW(q.hwnd, q.message, 0, q.tag));
  // The pending quit must not answer a filtered peek: it would stand in for a window message in
  // the loops below.
  PostQuitMessage(9);

  MSG msg;
  std::vector<LPARAM> taken;
  // Tags 1 and 6 are outside the range and tag 3 belongs to the other window, which leaves 2, 4
  // and 5.
  while (PeekMessageW(&msg, first.Handle(), 0x501, 0x502, PM_REMOVE)) {
    EXPECT_EQ(msg.hwnd, first.Handle());
    taken.push_back(msg.lParam);
  }
  EXPECT_EQ(taken, (std::vector<LPARAM>{2, 4, 5}));
  EXPECT_TRUE(first.Messages(0x501).empty());  // retrieved, not dispatched

  // PM_NOREMOVE looks without taking; a range alone takes every window's.
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0x501, 0x501, PM_NOREMOVE));
  EXPECT_EQ(msg.lParam, 3);
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0x501, 0x501, PM_REMOVE));
  EXPECT_EQ(msg.lParam, 3);
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0x501, 0x501, PM_REMOVE));

  // What is left comes in posting order, the quit request last.
  std::vector<LPARAM> rest;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message != WM_QUIT) rest.push_back(msg.lParam);
  // Tells the two ways out of the loop apart: had the queue run empty without a quit, msg would
  // still hold the last ordinary message.
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(rest, (std::vector<LPARAM>{1, 6}));

  // Another process's window cannot be a filter.
  HWND foreign = reinterpret_cast<HWND>((static_cast<uintptr_t>(getpid()) + 1) << 32 | 1);
  // The upper half of the handle is this process's id plus one, so it names a window of a
  // different process.
  EXPECT_FALSE(PeekMessageW(&msg, foreign, 0, 0, PM_REMOVE));
}

TEST(WindowTimerTest, FiresEveryPeriodOfTheInjectedClock) {
  FakeTimerClock clock;
  RecordingWindow window;
  ASSERT_EQ(SetTimer(window.Handle(), 4, 5000, nullptr), 4u);
  Drain();
  EXPECT_TRUE(window.Messages(WM_TIMER).empty());
  clock.Advance(4999);
  Drain();
  EXPECT_TRUE(window.Messages(WM_TIMER).empty());
  for (int period = 1; period <= 3; ++period) {
    // The clock stands at 4999, so 1 more completes the first period; the later steps reach 10000
    // and 15000.
    clock.Advance(period == 1 ? 1 : 5000);
    Drain();
    ASSERT_EQ(window.Messages(WM_TIMER).size(), static_cast<size_t>(period));
    EXPECT_EQ(window.Messages(WM_TIMER).back().wParam, 4u);
  }
  // Missed periods collapse into one message.
  clock.Advance(20000);
  Drain();
  // The 20000 covers four periods but adds a single message to the three before.
  EXPECT_EQ(window.Messages(WM_TIMER).size(), 4u);
}

TEST(WindowTimerTest, AFilterTakesATimerOnlyForItsWindowAndRange) {
  FakeTimerClock clock;
  RecordingWindow window;
  RecordingWindow other;
  SetTimer(window.Handle(), 3, 100, nullptr);
  clock.Advance(100);
  MSG msg;
  EXPECT_FALSE(PeekMessageW(&msg, other.Handle(), 0, 0, PM_REMOVE));
  // A peek that does not match must leave the due timer alone, since the next one still has to
  // find it.
  EXPECT_FALSE(PeekMessageW(&msg, window.Handle(), WM_USER, WM_USER, PM_REMOVE));
  ASSERT_TRUE(PeekMessageW(&msg, window.Handle(), WM_TIMER, WM_TIMER, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 3u);
}

TEST(WindowTimerTest, RestartingATimerRestartsItsPeriod) {
  FakeTimerClock clock;
  RecordingWindow window;
  SetTimer(window.Handle(), 1, 1000, nullptr);
  clock.Advance(800);
  // Moves the due time from 1000 to 1800. At 1600 nothing has fired, although the first setting
  // would have been due, and the 200 more bring exactly one message.
  SetTimer(window.Handle(), 1, 1000, nullptr);
  clock.Advance(800);
  Drain();
  EXPECT_TRUE(window.Messages(WM_TIMER).empty());
  clock.Advance(200);
  Drain();
  EXPECT_EQ(window.Messages(WM_TIMER).size(), 1u);
}

TEST(WindowTimerTest, KillingATimerInsideItsHandlerStopsIt) {
  FakeTimerClock clock;
  RecordingWindow window;
  window.onMessage = [&](UINT message, WPARAM wParam, LPARAM) -> LRESULT {
    if (message == WM_TIMER) {
      EXPECT_TRUE(KillTimer(window.Handle(), wParam));
    }
    return 0;
  };
  SetTimer(window.Handle(), 7, 1000, nullptr);
  SetTimer(window.Handle(), 8, 1500, nullptr);
  // Timer 7 fires at 1000 and timer 8, due at 1500, is seen at 2000. Each kills itself in its
  // handler, so the three remaining steps stay silent.
  for (int i = 0; i < 5; ++i) {
    clock.Advance(1000);
    Drain();
  }
  ASSERT_EQ(window.Messages(WM_TIMER).size(), 2u);
  EXPECT_EQ(window.Messages(WM_TIMER)[0].wParam, 7u);
  EXPECT_EQ(window.Messages(WM_TIMER)[1].wParam, 8u);
  EXPECT_FALSE(KillTimer(window.Handle(), 7));
}

TEST(WindowTimerTest, PostedMessagesGoBeforeDueTimers) {
  // Declared before the window so that it outlives it: the destructor's WM_DESTROY still pushes
  // into this vector.
  std::vector<UINT> order;
  FakeTimerClock clock;
  RecordingWindow window;
  SetTimer(window.Handle(), 1, 10, nullptr);
  clock.Advance(10);
  // Posted after the timer became due and still handled first: timers wait until no posted message
  // is left.
  PostMessageW(window.Handle(), WM_USER, 0, 0);
  window.onMessage = [&](UINT message, WPARAM, LPARAM) -> LRESULT {
    order.push_back(message);
    return 0;
  };
  Drain();
  EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_TIMER}));
}

TEST(WindowTimerTest, RealClockTimerWakesAWaitingLoop) {
  RecordingWindow window;
  SetTimer(window.Handle(), 2, 20, nullptr);
  // No fake clock here, so the waiting loop has to notice the timer by itself. Asking for two
  // messages shows that it repeats.
  EXPECT_TRUE(PumpUntil([&] { return window.Messages(WM_TIMER).size() >= 2; }));
  // An id of 0 is refused for a window's timer, because 0 is also the failure result.
  EXPECT_EQ(SetTimer(window.Handle(), 0, 20, nullptr), 0u);
}

TEST(RegisteredMessageTest, SameNameSameNumberWithoutRegardToCase) {
  UINT a = RegisterWindowMessageW(L"qxbroadcast");
  UINT b = RegisterWindowMessageW(L"QXBroadcast");
  UINT c = RegisterWindowMessageW(L"另一个消息");
  EXPECT_GE(a, static_cast<UINT>(MAXREGISTEREDMESSAGE_FIRST));
  EXPECT_LE(a, static_cast<UINT>(MAXREGISTEREDMESSAGE_LAST));
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_NE(c, 0u);
  EXPECT_EQ(RegisterWindowMessageW(L""), 0u);
}

TEST(WindowTest, BroadcastReachesEveryWindowOfThisProcess) {
  RecordingWindow first;
  RecordingWindow second;
  UINT message = RegisterWindowMessageW(L"window-test-broadcast");
  EXPECT_TRUE(PostMessageW(HWND_BROADCAST, message, 2, 42));
  Drain();
  EXPECT_EQ(first.Messages(message).size(), 1u);
  EXPECT_EQ(second.Messages(message).size(), 1u);
  // WM_COPYDATA carries a pointer that is valid just while the sender waits, so it can be sent but
  // not posted.
  EXPECT_FALSE(PostMessageW(first.Handle(), WM_COPYDATA, 0, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MESSAGE_SYNC_ONLY));
}

}  // namespace
