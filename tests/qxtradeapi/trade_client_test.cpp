// The trade and monitor clients against the trade push and monitor peers.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>

#include "peers/FramePeer.h"
#include "QXMonitorApi.h"
#include "QXTradeApi.h"
#include "client_support.h"
#include "support/sigpipe_at_start.h"

namespace {

using namespace std::chrono_literals;
using peers::ClosedPort;
using peers::FramePeer;
using peers::kTradeHeartbeat;
using peers::Protocol;
using peers::RecordedFrame;
using qxtest::RecordingSpi;
using TradeSpi = RecordingSpi<QX::CQXTradeSpi>;

// Fixture for one trade client against one peer. A test calls Start, waits for the link, then
// drives either side and checks what the other recorded. The spi's hooks, such as onRecv and
// onConnected, let a test run code inside a callback.
class TradeClientTest : public ::testing::Test {
 protected:
  // Takes the address as an argument, so a test can use a host name or a closed port in place of
  // the peer's own address.
  void Start(const std::string &address) {
    api->RegisterSpi(&spi);
    api->RegisterFront(address.c_str());
    ASSERT_NE(api->Init(), 0);
  }
  // Some tests have called Release themselves by now. It ends the connection but leaves the object
  // usable, so calling it again here is fine.
  void TearDown() override { api->Release(); }
  bool WaitConnected(int n = 1) {
    // The peer must have accepted too before a test sends from it.
    return spi.Wait([&] { return spi.connected >= n; }) && peer.WaitConnections(n);
  }

  FramePeer peer{Protocol::kTrade};
  QX::CQXTradeApi *api = QX::CQXTradeApi::CreateTradeApi();
  TradeSpi spi;
};

TEST(ApiVersionTest, EachClientReportsItsVersion) {
  EXPECT_STREQ(QX::CQXTradeApi::GetApiVersion(), "1.2.6");
  EXPECT_STREQ(QX::CQXMonitorApi::GetApiVersion(), "1.0.12");
}

TEST_F(TradeClientTest, ConnectsToADottedHostAndSendsTheExactHeartbeat) {
  EXPECT_STREQ(api->GetServerAddress(), "");
  Start(peer.Address());
  ASSERT_TRUE(WaitConnected());
  EXPECT_STREQ(api->GetServerAddress(), "127.0.0.1");
  ASSERT_TRUE(peer.WaitFrames([](auto &f) { return !f.empty(); }));
  // Nothing was queued by the test, so the first frame on the link is the client's own heartbeat.
  // Header and body are joined to compare every byte.
  RecordedFrame first = peer.Frames().front();
  EXPECT_EQ(first.header + first.body, kTradeHeartbeat);
}

TEST_F(TradeClientTest, LooksUpAHostNameInTheHostsFile) {
  Start("tcp://localhost:" + std::to_string(peer.Port()));
  ASSERT_TRUE(WaitConnected());
  // The address shown is the one the name resolved to, not the text "localhost".
  EXPECT_STREQ(api->GetServerAddress(), "127.0.0.1");
}

TEST_F(TradeClientTest, PassesPackagesOnButNotPongs) {
  Start(peer.Address());
  ASSERT_TRUE(WaitConnected());
  // The pong goes first: were it passed on, got[0] would be type 10001 instead of 103. The last
  // frame shows that an empty body is still delivered.
  peer.SendRaw(peer.Frame(10001, 0, "pong", 0) + peer.Frame(103, 0, "fund", 11) + peer.Frame(3, -7, "refused", 12) +
               peer.Frame(6, 0, "", 0));
  ASSERT_TRUE(spi.Wait([&] { return spi.received.size() >= 3; }));
  auto got = spi.Read<std::vector<qxtest::Received>>([&] { return spi.received; });
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].type, 103);
  EXPECT_EQ(got[0].requestId, 11);
  EXPECT_EQ(got[0].body, "fund");
  EXPECT_EQ(got[1].type, 3);
  EXPECT_EQ(got[1].code, -7);
  EXPECT_EQ(got[2].type, 6);
  EXPECT_EQ(got[2].body, "");
}

TEST_F(TradeClientTest, DropsABadChecksumAndReadsOn) {
  Start(peer.Address());
  ASSERT_TRUE(WaitConnected());
  std::string bad = peer.Frame(104, 0, "order", 0);
  // The byte changes after the frame was built, so its checksum no longer fits. Xor with a nonzero
  // value is sure to alter it.
  bad[30] ^= 0x55;
  // Sent in one write: if 105 is the first package recorded, 104 was dropped without losing the
  // place in the stream.
  peer.SendRaw(bad + peer.Frame(105, 0, "fill", 0));
  ASSERT_TRUE(spi.Wait([&] { return !spi.received.empty(); }));
  EXPECT_EQ(spi.Read<int>([&] { return spi.received.front().type; }), 105);
}

TEST_F(TradeClientTest, SendRequestIsRefusedWithoutAConnectionAndForOversizedBodies) {
  EXPECT_EQ(api->SendRequest(2, "x", 1, 1), -1);  // before Init
  Start(peer.Address());
  ASSERT_TRUE(WaitConnected());
  std::string big(65536, 'b');
  EXPECT_EQ(api->SendRequest(2, big.data(), 65536, 1), -1);
  // 65535 bytes is the largest body accepted, one less than the refused call above. The different
  // request ids, 1 and 2, tell the two apart at the peer.
  EXPECT_EQ(api->SendRequest(2, big.data(), 65535, 2), 0);
  ASSERT_TRUE(peer.WaitFrames([](auto &f) {
    for (auto &x : f) {
      if (x.type == 2) return true;
    }
    return false;
  }));
  // Goes through all recorded frames, so a refused request that was sent anyway, with id 1, would
  // fail here.
  for (const RecordedFrame &f : peer.Frames()) {
    if (f.type == 2) {
      EXPECT_EQ(f.requestId, 2);
      EXPECT_EQ(f.body.size(), 65535u);
    }
  }
}

TEST_F(TradeClientTest, AFrameQueuedBeforeTheConnectCompletesGoesOutOnceConnected) {
  api->RegisterSpi(&spi);
  api->RegisterFront(peer.Address().c_str());
  ASSERT_NE(api->Init(), 0);
  // The connection object exists from the connect attempt on; keep trying
  // until it does, the connect may or may not have completed by then.
  ASSERT_TRUE(qxtest::Eventually([&] { return api->SendRequest(2, "auth", 4, 42) == 0; }));
  // A return of 0 only says the frame was taken, perhaps into a queue; the peer's record shows
  // that it really went out.
  ASSERT_TRUE(peer.WaitFrames([](auto &f) {
    for (auto &x : f) {
      if (x.type == 2) return true;
    }
    return false;
  }));
  for (const RecordedFrame &f : peer.Frames()) {
    if (f.type == 2) {
      EXPECT_EQ(f.body, "auth");
    }
  }
}

TEST(SendWhileConnectingTest, AFrameSentDuringTheConnectGoesOutFirstOnceConnected) {
  // A full listen queue drops the client's connect request; TCP retries it
  // about a second later, so the connect is in progress meanwhile.
  FramePeer peer(Protocol::kTrade, 0);
  // Has to come before the filler connects, or the peer would accept the filler and free the queue
  // again.
  peer.StallAccepting(true);
  int filler = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(peer.Port()));
  ASSERT_EQ(connect(filler, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
  ASSERT_TRUE(peer.WaitQueuedConnection());  // the queue is full from here on

  TradeSpi spi;
  QX::CQXTradeApi *api = QX::CQXTradeApi::CreateTradeApi();
  api->RegisterSpi(&spi);
  api->RegisterFront(peer.Address().c_str());
  ASSERT_NE(api->Init(), 0);
  // Success here, with the connect still pending, means the frame was queued.
  ASSERT_TRUE(qxtest::Eventually([&] { return api->SendRequest(2, "auth", 4, 42) == 0; }));
  EXPECT_EQ(spi.Read<int>([&] { return spi.connected; }), 0);  // still connecting

  // Accepting the filler makes room, so the client's next retry gets through. The wait below
  // therefore has to outlast TCP's retry interval.
  peer.StallAccepting(false);
  ASSERT_TRUE(spi.Wait([&] { return spi.connected == 1; }));
  ASSERT_TRUE(peer.WaitFrames([](auto &f) { return !f.empty(); }));
  // The filler never writes, so this frame is the client's. It must be the queued request, ahead
  // of any heartbeat.
  RecordedFrame first = peer.Frames().front();
  EXPECT_EQ(first.type, 2);
  EXPECT_EQ(first.requestId, 42);
  EXPECT_EQ(first.body, "auth");
  // The spi is a local here, so the client has to be released before the test returns and destroys
  // it.
  api->Release();
  close(filler);
}

TEST_F(TradeClientTest, ConcurrentSendersNeverInterleaveFrames) {
  constexpr int kSenders = 4, kEach = 200;
  Start(peer.Address());
  ASSERT_TRUE(WaitConnected());
  // A fifth sender answers from inside the callback.
  spi.onRecv = [&](int type) {
    if (type == 7) api->SendRequest(8, "reply", 5, 0);
  };
  std::vector<std::thread> senders;
  for (int s = 0; s < kSenders; ++s) {
    senders.emplace_back([&, s] {
      for (int i = 0; i < kEach; ++i) {
        // Each sender has its own letter and length (100, 137, 174 or 211 bytes plus the number),
        // so bytes mixed in from another sender would show in the comparison below.
        std::string body(100 + 37 * s, static_cast<char>('a' + s));
        body += std::to_string(i);
        api->SendRequest(100 + s, body.data(), static_cast<int>(body.size()), i);
      }
    });
  }
  // Sent while the senders are running, so the reply from the callback competes with them for the
  // link.
  peer.SendFrame(7, 0, "ask", 0);
  for (auto &t : senders) t.join();
  ASSERT_TRUE(peer.WaitFrames([&](auto &f) {
    int n = 0;
    // Heartbeats are left out of the count. The total expected is 4 * 200 requests plus one reply,
    // 801.
    for (auto &x : f) n += (x.type >= 100 && x.type < 100 + kSenders) || x.type == 8 ? 1 : 0;
    return n == kSenders * kEach + 1;
  }));
  std::map<int, int> next;
  for (const RecordedFrame &f : peer.Frames()) {
    if (f.type < 100 || f.type >= 100 + kSenders) continue;
    int s = f.type - 100;
    EXPECT_EQ(f.body, std::string(100 + 37 * s, static_cast<char>('a' + s)) + std::to_string(f.requestId));
    // A new map entry starts at 0, so each sender's ids must run 0, 1, 2 and so on; a lost,
    // repeated or reordered frame breaks the run.
    EXPECT_EQ(f.requestId, next[s]++);  // in each sender's order
  }
}

TEST_F(TradeClientTest, ReconnectsAfterThePeerClosesAndPausesBetweenAttempts) {
  Start(peer.Address());
  ASSERT_TRUE(WaitConnected());
  peer.CloseClient();
  ASSERT_TRUE(WaitConnected(2));
  auto [down, up] = spi.Read<std::pair<std::chrono::steady_clock::time_point, std::chrono::steady_clock::time_point>>(
      [&] { return std::make_pair(spi.disconnectedAt.at(0), spi.connectedAt.at(1)); });
  // Measured from the first disconnect to the second connect. The tenth taken off the pause allows
  // for timer inaccuracy.
  EXPECT_GE(up - down, qxtest::kPause * 9 / 10);
  EXPECT_STREQ(api->GetServerAddress(), "127.0.0.1");  // also after the link went down
}

TEST_F(TradeClientTest, ARefusedConnectIsReportedAndRetriedAfterAPause) {
  Start("tcp://127.0.0.1:" + std::to_string(ClosedPort().Port()));
  // A failed attempt is reported as a disconnect although no connect came before it. Three reports
  // give at least two gaps to measure.
  ASSERT_TRUE(spi.Wait([&] { return spi.disconnected >= 3; }));
  auto at = spi.Read<std::vector<std::chrono::steady_clock::time_point>>([&] { return spi.disconnectedAt; });
  for (size_t i = 1; i < at.size(); ++i) EXPECT_GE(at[i] - at[i - 1], qxtest::kPause * 9 / 10);
  EXPECT_EQ(spi.Read<int>([&] { return spi.connected; }), 0);
}

TEST_F(TradeClientTest, WithheldPongsEndTheLinkOnTheFourthTick) {
  peer.SetAnswerPings(false);
  Start(peer.Address());
  ASSERT_TRUE(WaitConnected());
  ASSERT_TRUE(spi.Wait([&] { return spi.disconnected >= 1; }));
  auto [up, down] = spi.Read<std::pair<std::chrono::steady_clock::time_point, std::chrono::steady_clock::time_point>>(
      [&] { return std::make_pair(spi.connectedAt.at(0), spi.disconnectedAt.at(0)); });
  // The bound is 3.6 ticks, so a link ended on the third tick would fail.
  EXPECT_GE(down - up, qxtest::kTick * 4 * 9 / 10);
  // The peer's count runs on across connections, so it is read before the client is back and
  // pinging again.
  EXPECT_EQ(peer.CountType(10000), 3);  // no ping in the tick that ends the link
  EXPECT_TRUE(spi.Read<bool>([&] { return spi.pings.empty(); }));
  ASSERT_TRUE(WaitConnected(2));  // and it comes back
}

TEST_F(TradeClientTest, ReportsTheRoundTripAfterTheFirstPong) {
  // Set before Start so that the very first pong is already delayed.
  peer.SetPongDelay(35ms);
  Start(peer.Address());
  ASSERT_TRUE(spi.Wait([&] { return !spi.pings.empty(); }));
  int ms = spi.Read<int>([&] { return spi.pings.front(); });
  EXPECT_GE(ms, 35);
  // The upper bound is wide, to leave room for a slow machine.
  EXPECT_LT(ms, 35 + 2000);
}

TEST_F(TradeClientTest, AWrongMagicClosesTheLinkAndReconnects) {
  Start(peer.Address());
  ASSERT_TRUE(WaitConnected());
  // Nothing connects to this peer; it only builds a frame in the other protocol.
  FramePeer monitor(Protocol::kMonitor);
  // The second frame is valid for this client but follows the bad one. It must be discarded with
  // the old link and not turn up after the reconnect.
  peer.SendRaw(monitor.Frame(103, 0, "other magic", 0) + peer.Frame(104, 0, "after", 0));
  ASSERT_TRUE(spi.Wait([&] { return spi.disconnected >= 1 && spi.connected >= 2; }));
  EXPECT_TRUE(spi.Read<bool>([&] { return spi.received.empty(); }));
  EXPECT_TRUE(peer.WaitConnections(2));
}

TEST_F(TradeClientTest, ReleaseWaitsForTheWorkerSoNoCallbackComesAfterIt) {
  std::atomic<bool> released{false}, lateCallback{false};
  spi.onRecv = [&](int) {
    if (released) lateCallback = true;
    std::this_thread::sleep_for(2ms);  // keep the worker busy inside callbacks
  };
  Start(peer.Address());
  ASSERT_TRUE(WaitConnected());
  std::string burst;
  // 200 callbacks of at least 2 ms each take 400 ms or more, so Release, called after the first
  // package, lands in the middle of the burst.
  for (int i = 0; i < 200; ++i) burst += peer.Frame(106, 0, "position", i);
  peer.SendRaw(burst);
  ASSERT_TRUE(spi.Wait([&] { return !spi.received.empty(); }));
  api->Release();
  // Set only once Release has returned, so any callback starting later marks itself as late. The
  // sleep gives such a callback time to appear.
  released = true;
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(lateCallback);
  // The link is gone with the worker; Init starts a new one on the same object.
  EXPECT_EQ(api->SendRequest(2, "x", 1, 0), -1);
  ASSERT_NE(api->Init(), 0);
  ASSERT_TRUE(WaitConnected(2));
}

TEST_F(TradeClientTest, ReleaseFromInsideACallbackDoesNotDeadlock) {
  // Here Release runs on the worker's own thread, which cannot wait for itself to end. The link
  // may thus go down a little after the call, hence the repeated check below. The hook is cleared
  // before the second Init, or it would release the new connection too.
  spi.onConnected = [&] { api->Release(); };
  Start(peer.Address());
  ASSERT_TRUE(WaitConnected());
  ASSERT_TRUE(qxtest::Eventually([&] { return api->SendRequest(2, "x", 1, 0) == -1; }));
  // A later Init collects the ended worker and starts a new one.
  spi.onConnected = nullptr;
  ASSERT_NE(api->Init(), 0);
  ASSERT_TRUE(WaitConnected(2));
}

TEST(MonitorClientTest, SpeaksTheMonitorFrame) {
  FramePeer peer(Protocol::kMonitor);
  RecordingSpi<QX::CQXMonitorSpi> spi;
  QX::CQXMonitorApi *api = QX::CQXMonitorApi::CreateMonitorApi();
  api->RegisterSpi(&spi);
  api->RegisterFront(peer.Address().c_str());
  ASSERT_NE(api->Init(), 0);
  ASSERT_TRUE(spi.Wait([&] { return spi.connected == 1; }) && peer.WaitConnections(1));
  ASSERT_EQ(api->SendRequest(55, "echo", 4, 9), 0);
  // Two frames, so that the header check below covers a heartbeat as well as the request.
  ASSERT_TRUE(peer.WaitFrames([](auto &f) { return f.size() >= 2; }));
  for (const RecordedFrame &f : peer.Frames()) {
    EXPECT_EQ(f.header.substr(0, 8), std::string("\x18\x06\x20\x20\xC0\x10\x00\x00", 8));
  }
  // The pong must lead to a reported round trip without being passed on, so the first package
  // recorded is the echo with code 3.
  peer.SendRaw(peer.Frame(10001, 0, "", 0) + peer.Frame(55, 3, "echo", 9));
  ASSERT_TRUE(spi.Wait([&] { return !spi.received.empty(); }));
  EXPECT_EQ(spi.Read<int>([&] { return spi.received.front().code; }), 3);
  ASSERT_TRUE(spi.Wait([&] { return !spi.pings.empty(); }));
  api->Release();
}

TEST(RegisterFrontTest, AnAddressWithoutTheSchemeChangesNothing) {
  FramePeer peer(Protocol::kTrade);
  TradeSpi spi;
  QX::CQXTradeApi *api = QX::CQXTradeApi::CreateTradeApi();
  api->RegisterSpi(&spi);
  api->RegisterFront(peer.Address().c_str());
  api->RegisterFront(("127.0.0.1:" + std::to_string(ClosedPort().Port())).c_str());  // refused, logged
  ASSERT_NE(api->Init(), 0);
  // The second address had a closed port; had it replaced the first, this connect would never
  // come.
  EXPECT_TRUE(spi.Wait([&] { return spi.connected == 1; }));
  api->Release();
}

}  // namespace

// A write racing a server's close raises SIGPIPE on Linux; the library's load
// hook makes sure that cannot end a host that left the default in place.
TEST(LibraryLoadTest, ASocketWriteCannotKillTheHostWithSigpipe) {
  // The default action of SIGPIPE ends the process. When it is ignored, the write fails with EPIPE
  // instead and the caller can handle the error.
  EXPECT_EQ(kSigpipeAtStart, SIG_IGN);
}
