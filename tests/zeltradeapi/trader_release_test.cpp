/*
 * Checks that a released trader API makes no further callbacks, whether the front floods it,
 * closes the link at the same moment, or the release comes from inside a callback. The first three
 * tests count late calls through a hook on the recording callback object, which looks at a flag
 * set once Release has returned. The last test releases objects that never got a connection.
 */
#include <thread>

#include "ThostFtdcUserApiProto.pb.h"
#include "trader_fixture.h"

namespace {

using namespace std::chrono_literals;

// Counts callbacks that arrive after Release has returned.
struct LateCallbacks {
  // Atomic because callbacks arrive on another thread while the test thread sets the flag.
  std::atomic<bool> released{false};
  std::atomic<int> late{0};
  void Watch(RecordingSpi &spi) {
    spi.SetHook([this](const SpiCall &) {
      if (released.load()) ++late;
    });
  }
};

// Sends order pushes on connection 0 from its own thread until stopped.
class PushFlood {
 public:
  // The package is encoded before the thread starts, since the thread reads it without a lock.
  explicit PushFlood(CtpFrontPeer &front) : m_front(front) {
    echoStruct::CThostFtdcOrderField order;
    order.set_orderref("1");
    m_package = CtpFrontPeer::Encode(kCtpRtnOrder, 0, order);
    m_thread = std::thread([this] {
      while (!m_stop.load()) {
        std::string burst;
        // One send holds twenty packages, so Release can fall between two callbacks of the same
        // read.
        for (int i = 0; i < 20; ++i) burst += m_package;
        m_front.SendRaw(0, burst);
      }
    });
  }
  ~PushFlood() {
    // The flag must be set before the join, or the loop would not end and the join would block.
    m_stop = true;
    m_thread.join();
  }

 private:
  CtpFrontPeer &m_front;
  std::string m_package;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

TEST_F(TraderTest, NoCallbackAfterReleaseWhileTheFrontKeepsSending) {
  LateCallbacks watch;
  watch.Watch(m_spi);
  Connect();
  {
    PushFlood flood(m_front);
    ASSERT_TRUE(m_spi.WaitForCount("OnRtnOrder", 100));
    m_api->Release();
    m_api = nullptr;
    // Set only after Release has returned: a callback that runs while Release is still at work is
    // allowed and not counted.
    watch.released = true;
    std::this_thread::sleep_for(100ms);  // the front goes on sending meanwhile
  }
  m_front.CloseConnection(0);
  Settle();
  EXPECT_EQ(watch.late.load(), 0);
}

TEST_F(TraderTest, NoCallbackAfterReleaseWhileTheFrontCloses) {
  LateCallbacks watch;
  watch.Watch(m_spi);
  for (int round = 0; round < 10; ++round) {
    CThostFtdcTraderApi *api = CThostFtdcTraderApi::CreateFtdcTraderApi("");
    api->RegisterSpi(&m_spi);
    api->Init();
    std::string address = m_front.Address();
    api->RegisterFront(address.data());
    // The counts run on over the rounds: round 3 waits for the fourth connect and then closes
    // connection 3.
    ASSERT_TRUE(m_spi.WaitForCount("OnFrontConnected", static_cast<size_t>(round + 1)));
    ASSERT_TRUE(m_front.WaitFor([&] { return m_front.Accepted() == static_cast<size_t>(round + 1); }));
    std::thread closer([&] { m_front.CloseConnection(static_cast<size_t>(round)); });
    api->Release();
    watch.released = true;
    closer.join();
    Settle();
    EXPECT_EQ(watch.late.load(), 0) << "round " << round;
    // Cleared because the next round's own connect callback would otherwise count as late.
    watch.released = false;
  }
}

TEST_F(TraderTest, ReleaseFromInsideACallbackEndsTheCallbacksWithoutDeadlock) {
  std::atomic<int> releasedIn{0};
  LateCallbacks watch;
  m_spi.SetHook([&](const SpiCall &call) {
    if (watch.released.load()) {
      ++watch.late;
      return;
    }
    if (call.name == "OnRtnOrder") {
      m_api->Release();  // returns without waiting for this very thread
      watch.released = true;
      ++releasedIn;
    }
  });
  Connect();
  echoStruct::CThostFtdcOrderField order;
  std::string bytes;
  for (int i = 0; i < 5; ++i) bytes += CtpFrontPeer::Encode(kCtpRtnOrder, 0, order);
  m_front.SendRaw(0, bytes);  // one read delivers all five; only the first may be handed on
  // Waits for the hook's own counter, which rises after Release has returned, so m_api is not
  // cleared while the hook still uses it.
  ASSERT_TRUE(m_front.WaitFor([&] { return releasedIn.load() == 1; }));
  m_api = nullptr;
  m_front.SendRaw(0, bytes);
  m_front.CloseConnection(0);
  Settle();
  EXPECT_EQ(releasedIn.load(), 1);
  EXPECT_EQ(m_spi.Count("OnRtnOrder"), 1u);
  EXPECT_EQ(watch.late.load(), 0);
}

TEST_F(TraderTest, ReleaseWorksAtEveryStage) {
  CThostFtdcTraderApi *created = CThostFtdcTraderApi::CreateFtdcTraderApi("");
  created->Release();

  CThostFtdcTraderApi *started = CThostFtdcTraderApi::CreateFtdcTraderApi("");
  started->Init();
  started->Release();

  // A front registered before Init: its attempt waits for a loop that never runs.
  CThostFtdcTraderApi *waiting = CThostFtdcTraderApi::CreateFtdcTraderApi("");
  waiting->RegisterSpi(&m_spi);
  std::string address = m_front.Address();
  waiting->RegisterFront(address.data());
  waiting->Release();
  Settle();
  EXPECT_EQ(m_front.Accepted(), 0u);
  EXPECT_TRUE(m_spi.calls().empty());
}

}  // namespace
