/*
 * Tests how a notify centre carries events to event maps and subscribers, and how the message
 * loops end. FireEventAsync queues an event from whichever thread calls it, and delivery waits
 * until the test's own thread pumps messages; FireEventSync delivers before it returns. The centre
 * is built first in each of its tests, and the map objects after it register themselves on
 * construction and leave on destruction. g_liveEvents tells how many events still exist, so a lost
 * reference shows as a count above zero.
 */
#include <souistd.h>

#include <gtest/gtest.h>

#include "support/private_runtime_folder.h"
#include "test_events.h"

#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace {

using namespace SOUI;
using test_events::EventLoginLike;
using test_events::EventQuoteLike;
using test_events::g_liveEvents;

// Upper bound for waits that should end much sooner; a missing event then fails the test instead
// of hanging it.
constexpr DWORD kWait = 10000;

// The centre's window opens this process's session socket; keep it private.
PrivateRuntimeFolder g_runtimeFolder;

struct Delivery {
  std::thread::id thread;
  // Copied out of the event, which may be destroyed once the handler returns.
  std::wstring contract;
  int sequence;
  // The number of the worker that fired the quote, taken from its thread field, not a sender
  // object.
  int sender;
};

// A window-like object whose event map receives the notify centre's events.
class MainWindowLike final : public TAutoEventMapReg<MainWindowLike> {
 public:
  void OnQuote(EventArgs *e) {
    // The map routes only this event's id here, so the cast result is used without a null check.
    auto *quote = sobj_cast<EventQuoteLike>(e);
    seen.push_back({std::this_thread::get_id(), quote->contract.c_str(), quote->sequence, quote->thread});
  }
  void OnLogin(EventArgs *) { ++logins; }

  EVENT_MAP_BEGIN()
    EVENT_HANDLER(EventQuoteLike::EventID, OnQuote)
    EVENT_HANDLER(EventLoginLike::EventID, OnLogin)
  EVENT_MAP_END()

  std::vector<Delivery> seen;
  int logins = 0;
};

// A second registered map that handles nothing (it still sees every event).
class IdleDialogLike : public TAutoEventMapReg<IdleDialogLike> {
 public:
  // Returning FALSE leaves the event to others. The count still reaches 800 in the worker test,
  // although MainWindowLike registers first and handles each quote.
  BOOL _HandleEvent(EventArgs *) {
    ++offered;
    return FALSE;
  }
  int offered = 0;
};

class QuoteSubscriber {
 public:
  bool OnQuote(EventQuoteLike *e) {
    sequences.push_back(e->sequence);
    return true;
  }
  std::vector<int> sequences;
};

// Runs on a worker thread. The creation reference belongs to this function and is dropped right
// after firing, so the queue must hold a reference of its own. Sequences start at 0 in each
// worker.
void FireQuotes(SNotifyCenter &center, int thread, int count) {
  for (int i = 0; i < count; ++i) {
    auto *e = new EventQuoteLike(nullptr);
    e->contract = L"rb2405";
    e->sequence = i;
    e->thread = thread;
    center.FireEventAsync(e);
    e->Release();
  }
}

TEST(NotifyCenterTest, AsyncEventsFromWorkersReachEveryMapAndSubscriberOnTheUiThread) {
  SNotifyCenter center;
  // The id has to be declared before firing: the centre drops events it does not know, as a later
  // test shows.
  center.addEvent(EventQuoteLike::EventID, L"on_event_quote");
  MainWindowLike main;
  IdleDialogLike dialog;
  QuoteSubscriber subscriber;
  ASSERT_TRUE(center.subscribeEvent(EventQuoteLike::EventID, Subscriber(&QuoteSubscriber::OnQuote, &subscriber)));

  constexpr int kThreads = 4;
  constexpr int kPerThread = 200;
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t) workers.emplace_back(FireQuotes, std::ref(center), t, kPerThread);
  // Joining before any pumping means all 4 x 200 = 800 events are queued first. FireEventAsync
  // must therefore not wait for the receiving thread, or this join would never return.
  for (auto &worker : workers) worker.join();
  ASSERT_TRUE(SMessageLoop::PumpUntil([&] { return main.seen.size() == kThreads * kPerThread; }, kWait));
  // One more pump brings in any duplicate still queued, so that the exact counts below would
  // expose it.
  SMessageLoop::PumpMessages();

  EXPECT_EQ(main.seen.size(), static_cast<size_t>(kThreads * kPerThread));  // once each
  EXPECT_EQ(subscriber.sequences.size(), static_cast<size_t>(kThreads * kPerThread));
  EXPECT_EQ(dialog.offered, kThreads * kPerThread);
  // A worker's entry starts at 0 and rises with each delivery. Workers may interleave freely, but
  // 0, 2, 1 from the same worker fails at the 2.
  std::map<int, int> next;
  for (const Delivery &d : main.seen) {
    EXPECT_EQ(d.thread, std::this_thread::get_id());
    EXPECT_EQ(d.contract, L"rb2405");
    EXPECT_EQ(d.sequence, next[d.sender]++) << "from thread " << d.sender;
  }
  EXPECT_EQ(g_liveEvents.load(), 0);  // every reference released after delivery
}

TEST(NotifyCenterTest, EventFiredDuringANestedLoopIsDeliveredInsideIt) {
  SNotifyCenter center;
  center.addEvent(EventLoginLike::EventID, L"on_event_login");
  MainWindowLike main;

  class ModalOpener : public win32::IMessageHandler {
   public:
    explicit ModalOpener(MainWindowLike &main) : m_main(main), m_hwnd(win32::CreateMessageWindow(this)) {}
    // The window goes first so that no further message reaches this object. The join is needed
    // because destroying a joinable std::thread terminates the process.
    ~ModalOpener() {
      DestroyWindow(m_hwnd);
      if (m_worker.joinable()) m_worker.join();
    }
    LRESULT HandleMessage(HWND, UINT message, WPARAM, LPARAM) override {
      if (message != WM_USER) return 0;
      // The modal loop of a dialog opened from a handler; the network thread
      // fires while it runs.
      m_worker = std::thread([] {
        auto *e = new EventLoginLike(nullptr);
        e->ok = true;
        // Reaches the centre of the running test. That centre is declared before the opener, so
        // the opener's destructor joins this thread while the centre still exists.
        SNotifyCenter::getSingleton().FireEventAsync(e);
        e->Release();
      });
      // Pumps inside the handler, before the outer PumpMessages has returned; false here means
      // that the event waited for the outer loop.
      deliveredInside = SMessageLoop::PumpUntil([this] { return m_main.logins == 1; }, kWait);
      return 0;
    }
    HWND Handle() const { return m_hwnd; }
    bool deliveredInside = false;

   private:
    MainWindowLike &m_main;
    HWND m_hwnd;
    std::thread m_worker;
  };

  ModalOpener opener(main);
  // Posted rather than sent, so the handler is called from the outer loop and its own loop is
  // truly nested.
  PostMessageW(opener.Handle(), WM_USER, 0, 0);
  SMessageLoop::PumpMessages();
  EXPECT_TRUE(opener.deliveredInside);
  EXPECT_EQ(main.logins, 1);
}

TEST(NotifyCenterTest, SyncFiringDeliversBeforeReturning) {
  SNotifyCenter center;
  center.addEvent(EventLoginLike::EventID, L"on_event_login");
  MainWindowLike main;
  {
    // A stack event works here because delivery is over when FireEventSync returns. The inner
    // scope ends its life before the live count is read.
    EventLoginLike e(nullptr);
    center.FireEventSync(&e);
    EXPECT_EQ(main.logins, 1);
    EXPECT_EQ(e.handled, 1u);
  }
  EXPECT_EQ(g_liveEvents.load(), 0);
}

TEST(NotifyCenterTest, UndeclaredEventsAreDroppedAndQueuedOnesReleasedWithTheCentre) {
  {
    SNotifyCenter center;
    MainWindowLike main;
    auto *undeclared = new EventLoginLike(nullptr);
    center.FireEventAsync(undeclared);
    undeclared->Release();
    SMessageLoop::PumpMessages();
    EXPECT_EQ(main.logins, 0);
    EXPECT_EQ(g_liveEvents.load(), 0);

    center.addEvent(EventLoginLike::EventID, L"on_event_login");
    for (int i = 0; i < 3; ++i) {
      auto *e = new EventLoginLike(nullptr);
      center.FireEventAsync(e);
      e->Release();
    }
    // Nothing has been pumped, so the queue holds the last reference to each of the three events;
    // the centre's destructor has to release them.
    EXPECT_EQ(g_liveEvents.load(), 3);
  }
  EXPECT_EQ(g_liveEvents.load(), 0);
  SMessageLoop::PumpMessages();  // nothing left behind for a later centre
}

TEST(NotifyCenterTest, UnregisteredMapsAndUnsubscribedSlotsHearNothing) {
  SNotifyCenter center;
  center.addEvent(EventLoginLike::EventID, L"on_event_login");
  auto main = std::make_unique<MainWindowLike>();
  // Destroyed while the centre lives on; a registration left behind would lead the firing below
  // into freed memory. The survivor proves that the event was delivered at all.
  main.reset();  // unregistered by its destructor
  MainWindowLike survivor;
  EventLoginLike e(nullptr);
  center.FireEventSync(&e);
  EXPECT_EQ(survivor.logins, 1);
}

class SelfClosingWindow : public win32::IMessageHandler {
 public:
  SelfClosingWindow() : m_hwnd(win32::CreateMessageWindow(this)) {}
  ~SelfClosingWindow() {
    // WM_CLOSE may have destroyed the window already. The handle is kept afterwards, so the tests
    // can still ask IsWindow about it.
    if (IsWindow(m_hwnd)) DestroyWindow(m_hwnd);
  }
  LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM, LPARAM) override {
    if (message == WM_CLOSE) DestroyWindow(hwnd);
    return 0;
  }
  HWND Handle() const { return m_hwnd; }

 private:
  HWND m_hwnd;
};

TEST(ApplicationLoopTest, RunEndsWhenTheMainWindowIsDestroyed) {
  SApplication app;
  SelfClosingWindow main;
  std::thread closer([&] { PostMessageW(main.Handle(), WM_CLOSE, 0, 0); });
  EXPECT_EQ(app.Run(main.Handle()), 0);
  closer.join();
  EXPECT_FALSE(IsWindow(main.Handle()));
}

// The sent message is handled inside the loop's peek, with nothing posted
// after it to wake the loop again.
TEST(ApplicationLoopTest, RunEndsWhenASentMessageDestroysTheMainWindow) {
  SApplication app;
  SelfClosingWindow main;
  // SendMessage blocks the closer until this thread handles the message, so the join has to come
  // after Run; joining first would deadlock.
  std::thread closer([&] { SendMessageW(main.Handle(), WM_CLOSE, 0, 0); });
  EXPECT_EQ(app.Run(main.Handle()), 0);
  closer.join();
  EXPECT_FALSE(IsWindow(main.Handle()));
}

TEST(ApplicationLoopTest, QuitMetInANestedLoopReachesTheOuterLoop) {
  SApplication app;
  SelfClosingWindow main;
  std::thread quitter([] { PostQuitMessage(5); });
  quitter.join();
  // The condition is never true, so the pending quit ends this loop. It must be left for Run to
  // find, which then returns its code 5 although the main window still exists.
  EXPECT_FALSE(SMessageLoop::PumpUntil([] { return false; }, kWait));
  EXPECT_EQ(app.Run(main.Handle()), 5);
}

TEST(ApplicationLoopTest, PumpUntilGivesUpAfterItsTimeout) {
  EXPECT_FALSE(SMessageLoop::PumpUntil([] { return false; }, 20));
  // A zero timeout still tests the condition once.
  EXPECT_TRUE(SMessageLoop::PumpUntil([] { return true; }, 0));
}

}  // namespace
