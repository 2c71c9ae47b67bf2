// The push client against the monitor peer and the misbehaving peers, with
// every wait shrunk tenfold (heartbeat 0.5 s, connect wait 0.5 s, silence
// 1 s, retry 0.3 s).
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>

#include "EchoPackageHeader.h"
#include "peers/FramePeer.h"
#include "PushTiming.h"
#include "peers/StallPeers.h"
#include "ZELMonitorAPI.h"
#include "zeltradepush/push_support.h"
#include "support/scratch_folder.h"

namespace {

using namespace std::chrono_literals;
using peers::ClosedPort;
using peers::FramePeer;
using peers::kTradeHeartbeat;
using peers::Protocol;
using peers::RecordedFrame;
using pushtest::Kind;
using pushtest::RecordingSpi;

std::string Local(int port) { return "tcp://127.0.0.1:" + std::to_string(port); }

// A host the resolver refuses without asking a name server: one label longer
// than a name's label may be.
std::string UnresolvableHost(size_t length = 100) { return std::string(length, 'a'); }

// Builds one complete frame as a server would send it. The magic can be replaced to produce a
// frame the client must not accept.
std::string PushFrame(int type, int code, const std::string &body, int requestId, uint32_t magic = QX::kTradeMagic) {
  std::string out;
  QX::AppendEchoFrame(out, magic, QX::kTradeVersionWord, type, code, body.data(), static_cast<int>(body.size()),
                      requestId);
  return out;
}

// Compares only the end of each line, because log lines begin with a time stamp that the tests
// cannot know.
bool Contains(const std::vector<std::string> &lines, const std::string &tail) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string &l) {
    return l.size() >= tail.size() && l.compare(l.size() - tail.size(), tail.size(), tail) == 0;
  });
}

// "[YYYY-MM-DD HH:MM:SS.mmm] [I] text"
bool IsInfoLine(const std::string &line) {
  // A 'd' stands for one digit and any other character for itself. A line no longer than the shape
  // is refused, so an entry with an empty text does not pass.
  const std::string shape = "[dddd-dd-dd dd:dd:dd.ddd] [I] ";
  if (line.size() <= shape.size()) return false;
  for (size_t i = 0; i < shape.size(); ++i) {
    bool digit = line[i] >= '0' && line[i] <= '9';
    if (shape[i] == 'd' ? !digit : line[i] != shape[i]) return false;
  }
  return true;
}

class PushClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The scale is shared by the whole process, so it must be set before a client is created and
    // put back in TearDown for tests that follow.
    PushTiming::SetScale(0.1);
    setenv("TZ", "UTC", 1);
    // Makes the C library take up the changed TZ, on which the local date in DailyFile depends.
    tzset();
  }
  void TearDown() override {
    // Clients still held are released here, before the fixture's members are destroyed, because
    // they keep calling m_spi until then.
    for (CZELMonitorAPI *api : m_apis) api->Release();
    PushTiming::SetScale(1.0);
  }

  // A client logging to <dir>/<name> with m_spi registered (a null name: no log).
  CZELMonitorAPI *Create(const char *name = "push.log", CZELMonitorSpi *spi = nullptr) {
    // A null name has to reach the library as a null pointer, not as the empty string kept in
    // path.
    std::string path = name ? m_dir + "/" + name : "";
    CZELMonitorAPI *api = CZELMonitorAPI::CreateCZELMonitorAPI(name ? path.c_str() : nullptr);
    api->RegisterSpi(spi ? spi : &m_spi);
    m_apis.push_back(api);
    return api;
  }
  void Release(CZELMonitorAPI *api) {
    // Taken off the list first, so that TearDown does not release it a second time. The object
    // must come from Create and still be on the list, since erasing the end position is not
    // allowed.
    m_apis.erase(std::find(m_apis.begin(), m_apis.end(), api));
    api->Release();
  }
  // The day's file of the daily logger: the date goes before the extension.
  std::string DailyFile(const std::string &stem = "push") const {
    // The date takes ten characters and a terminating zero, so sixteen bytes are enough; "push"
    // gives push_YYYY-MM-DD.log.
    char date[16];
    std::time_t now = std::time(nullptr);
    std::strftime(date, sizeof date, "%Y-%m-%d", std::localtime(&now));
    return m_dir + "/" + stem + "_" + date + ".log";
  }
  std::vector<std::string> LogLines() const { return pushtest::Lines(pushtest::ReadFile(DailyFile())); }

  ScratchFolder m_folder{"zelpush"};
  // Drops the last character of the folder's path, as the paths built from m_dir add their own
  // slash. Members are initialised in the order they are declared, so m_folder must stay above
  // m_dir.
  std::string m_dir{m_folder.Path().substr(0, m_folder.Path().size() - 1)};
  RecordingSpi m_spi;
  std::vector<CZELMonitorAPI *> m_apis;
};

TEST(PushApiTest, VersionIs126) { EXPECT_STREQ(CZELMonitorAPI::GetApiVersion(), "1.2.6"); }

TEST_F(PushClientTest, LogsToTheDailyFileWithPatternAndBanners) {
  FramePeer peer(Protocol::kTrade);
  CZELMonitorAPI *api = Create();
  api->RegisterFront(peer.Address().c_str());
  ASSERT_TRUE(m_spi.WaitCount(Kind::kConnected, 1));
  // The first frame from the client proves that the peer has taken the connection, so the frame
  // sent next has somewhere to go.
  ASSERT_TRUE(peer.WaitFrames([](auto &f) { return !f.empty(); }));
  peer.SendFrame(7, 0, "x", 1);
  ASSERT_TRUE(m_spi.WaitCount(Kind::kRecv, 1));
  // The log is read only after the release, since the closing lines and the last banner are
  // written during it.
  Release(api);

  std::vector<std::string> lines = LogLines();
  ASSERT_GE(lines.size(), 6u);
  for (const std::string &line : lines) EXPECT_TRUE(IsInfoLine(line)) << line;
  EXPECT_TRUE(lines.front().ends_with("] [I] --------------------------创建实例--------------------------"));
  EXPECT_TRUE(lines.back().ends_with("] [I] --------------------------释放实例--------------------------"));
  for (const char *text : {"RegisterFront......", "[链接成功]", "[收]7", "Close......", "Release......"}) {
    EXPECT_TRUE(Contains(lines, text)) << text;
  }
}

// The first object keeps the log file. The second still connects normally, but nothing it does may
// show up there.
TEST_F(PushClientTest, SecondObjectWithTheSamePathWorksWithoutLog) {
  FramePeer peer(Protocol::kTrade);
  CZELMonitorAPI *first = Create();
  RecordingSpi secondSpi;
  CZELMonitorAPI *second = Create("push.log", &secondSpi);
  second->RegisterFront(peer.Address().c_str());
  ASSERT_TRUE(secondSpi.WaitCount(Kind::kConnected, 1));
  Release(second);
  Release(first);
  std::vector<std::string> lines = LogLines();
  ASSERT_EQ(lines.size(), 2u);  // the first object's two banners only
  EXPECT_TRUE(lines[0].ends_with("创建实例--------------------------"));
  EXPECT_TRUE(lines[1].ends_with("释放实例--------------------------"));
}

TEST_F(PushClientTest, WithoutPathLogsNothing) {
  FramePeer peer(Protocol::kTrade);
  CZELMonitorAPI *api = Create(nullptr);
  api->RegisterFront(peer.Address().c_str());
  ASSERT_TRUE(m_spi.WaitCount(Kind::kConnected, 1));
  EXPECT_EQ(api->SendRequest(3, "hello", 5, 1), 0);
  Release(api);
  // Connecting, sending and releasing have all happened by now, so any log file would already
  // exist.
  EXPECT_TRUE(std::filesystem::is_empty(m_dir));
}

// Acceptance is read from the log: an accepted address leaves a RegisterFront line, a refused one
// leaves none and causes no callback. The "x//" rows show that what stands before the two slashes
// does not matter, and the hosts of 127 and 128 characters mark the longest one taken.
TEST_F(PushClientTest, RegisterFrontParsesTheAddress) {
  FramePeer peer(Protocol::kTrade);
  const std::string port = std::to_string(peer.Port());
  struct Case {
    std::string address;
    bool accepted;
    bool reachesPeer;
  } cases[] = {
      {"tcp://127.0.0.1:" + port, true, true},
      {"x//127.0.0.1:" + port, true, true},
      {"tcp://localhost:" + port, true, true},
      {"tcp://10.0.0.5:7000", true, false},
      {"x//10.0.0.5:7000", true, false},
      {"tcp://10.0.0.5", false, false},
      {"tcp://127.0.0.1:", false, false},
      {"127.0.0.1:" + port, false, false},
      {"tcp://" + UnresolvableHost(127) + ":" + port, true, false},
      {"tcp://" + UnresolvableHost(128) + ":" + port, false, false},
      {"tcp://" + UnresolvableHost(5000) + ":" + port, false, false},
  };
  size_t connections = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.address.substr(0, 40));
    // The cases share one log path, so an earlier case's RegisterFront line would make a refused
    // address look accepted.
    std::filesystem::remove(DailyFile());
    RecordingSpi spi;
    CZELMonitorAPI *api = Create("push.log", &spi);
    api->RegisterFront(c.address.c_str());
    if (c.reachesPeer) {
      EXPECT_TRUE(spi.WaitCount(Kind::kConnected, 1));
      // The peer's count runs on over the cases, so the expected number rises with each address
      // that reaches it.
      EXPECT_TRUE(peer.WaitConnections(++connections));
    }
    if (c.accepted && !c.reachesPeer && c.address.find("aaa") != std::string::npos) {
      EXPECT_TRUE(spi.WaitCount(Kind::kDisconnected, 1, 255));
    }
    Release(api);
    EXPECT_EQ(Contains(LogLines(), "RegisterFront......"), c.accepted);
    if (!c.accepted) {
      EXPECT_TRUE(spi.Events().empty());
    }
  }
  EXPECT_EQ(peer.Accepted(), connections);
}

TEST_F(PushClientTest, SecondRegisterFrontIsIgnored) {
  FramePeer first(Protocol::kTrade), second(Protocol::kTrade);
  CZELMonitorAPI *api = Create();
  api->RegisterFront(first.Address().c_str());
  ASSERT_TRUE(m_spi.WaitCount(Kind::kConnected, 1));
  api->RegisterFront(second.Address().c_str());
  // Heartbeats go out at connect and every 0.5 s, so the third one leaves about a second in which
  // a connection to the second peer would have shown.
  ASSERT_TRUE(first.WaitFrames([](auto &f) { return f.size() >= 3; }));
  EXPECT_EQ(second.Accepted(), 0u);
}

TEST_F(PushClientTest, HeartbeatGoesOutAtConnectAndEveryInterval) {
  // A longer interval than the fixture's, so that "at once" and "after an interval" can be told
  // apart by the clock.
  PushTiming::SetScale(0.4);  // heartbeat 2 s
  FramePeer peer(Protocol::kTrade);
  CZELMonitorAPI *api = Create();
  api->RegisterFront(peer.Address().c_str());
  ASSERT_TRUE(m_spi.WaitCount(Kind::kConnected, 1));
  // "At once": well before the interval is over.
  ASSERT_TRUE(peer.WaitFrames([](auto &f) { return !f.empty(); }, 1000ms));
  auto first = std::chrono::steady_clock::now();
  ASSERT_TRUE(peer.WaitFrames([](auto &f) { return f.size() >= 2; }));
  auto gap = std::chrono::steady_clock::now() - first;
  // The clock starts when the first frame is noticed, which may be a little after it was sent, so
  // 1.5 s is asked for and not the full 2 s.
  EXPECT_GE(gap, 1500ms);
  for (const RecordedFrame &f : peer.Frames()) EXPECT_EQ(f.header + f.body, kTradeHeartbeat);
  EXPECT_EQ(m_spi.Count(Kind::kConnected), 1);
}

TEST_F(PushClientTest, PassesFramesOnAndKeepsHeartbeatRepliesBack) {
  FramePeer peer(Protocol::kTrade);
  CZELMonitorAPI *api = Create();
  api->RegisterFront(peer.Address().c_str());
  ASSERT_TRUE(m_spi.WaitCount(Kind::kConnected, 1));
  ASSERT_TRUE(peer.WaitFrames([](auto &f) { return !f.empty(); }));  // a ping, so a pong is on its way
  // 65535 is the largest body a 16-bit length can state.
  std::string big(65535, 'b');
  // The first send carries two whole frames and the first 1000 bytes of a third, and the next send
  // brings its remainder. The client must therefore split one read into several frames and also
  // join one frame from several reads.
  peer.SendRaw(PushFrame(7, 3, "hello", 42) + PushFrame(8, 0, "", 0) + PushFrame(9, -5, big, -1).substr(0, 1000));
  peer.SendRaw(PushFrame(9, -5, big, -1).substr(1000));
  ASSERT_TRUE(m_spi.WaitCount(Kind::kRecv, 3));
  ASSERT_TRUE(peer.WaitFrames([](auto &f) { return f.size() >= 3; }));  // more pongs have come by now
  Release(api);

  auto recv = m_spi.OfKind(Kind::kRecv);
  // Three and no more: the replies to the heartbeats were read on the same link but must not reach
  // the callback. They show only in the log, checked at the end.
  ASSERT_EQ(recv.size(), 3u);
  EXPECT_EQ(recv[0].value, 7);
  EXPECT_EQ(recv[0].code, 3);
  EXPECT_EQ(recv[0].body, "hello");
  EXPECT_EQ(recv[0].requestId, 42);
  EXPECT_EQ(recv[1].value, 8);
  EXPECT_EQ(recv[1].body, "");
  EXPECT_EQ(recv[2].value, 9);
  EXPECT_EQ(recv[2].code, -5);
  EXPECT_EQ(recv[2].body, big);
  EXPECT_EQ(recv[2].requestId, -1);
  EXPECT_TRUE(Contains(LogLines(), "[心跳]10001"));
}

TEST_F(PushClientTest, RejectedPackageHoldsLaterOnesUntilNewBytes) {
  FramePeer peer(Protocol::kTrade);
  peer.SetAnswerPings(false);  // no bytes but the test's
  // A result other than 0 rejects the package; here only command 20 is rejected.
  m_spi.SetRecvResult([](int command) { return command == 20 ? 1 : 0; });
  CZELMonitorAPI *api = Create();
  api->RegisterFront(peer.Address().c_str());
  ASSERT_TRUE(m_spi.WaitCount(Kind::kConnected, 1));
  ASSERT_TRUE(peer.WaitConnections(1));  // the peer has taken the link too
  // Both frames go out in one send, so 21 is normally already at the client when 20 is rejected.
  peer.SendRaw(PushFrame(20, 0, "a", 0) + PushFrame(21, 0, "b", 0));
  ASSERT_TRUE(m_spi.WaitCount(Kind::kRecv, 1, 20));
  // Replies to heartbeats are off, so no bytes arrive during this pause that could set the held
  // package free.
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(m_spi.Count(Kind::kRecv, 21), 0);
  peer.SendFrame(22, 0, "c", 0);
  ASSERT_TRUE(m_spi.WaitCount(Kind::kRecv, 1, 22));
  auto recv = m_spi.OfKind(Kind::kRecv);
  // The new bytes release 21 first and then 22. Three events in total also show that the rejected
  // 20 is not offered again.
  ASSERT_EQ(recv.size(), 3u);
  EXPECT_EQ(recv[1].value, 21);
}

TEST_F(PushClientTest, BadChecksumDropsOneFrame) {
  FramePeer peer(Protocol::kTrade);
  CZELMonitorAPI *api = Create();
  api->RegisterFront(peer.Address().c_str());
  ASSERT_TRUE(m_spi.WaitCount(Kind::kConnected, 1));
  ASSERT_TRUE(peer.WaitConnections(1));  // the peer has taken the link too
  std::string bad = PushFrame(30, 0, "abc", 0);
  // Flips one bit after the checksum was computed. The frame's end can still be found, so 31, sent
  // right behind it, must arrive.
  bad[28] ^= 0x01;
  peer.SendRaw(bad + PushFrame(31, 0, "def", 0));
  ASSERT_TRUE(m_spi.WaitCount(Kind::kRecv, 1, 31));
  peer.SendFrame(32, 0, "ghi", 0);
  ASSERT_TRUE(m_spi.WaitCount(Kind::kRecv, 1, 32));
  // Only 31 and 32 are counted. The damaged frame costs neither the link nor its neighbours.
  EXPECT_EQ(m_spi.Count(Kind::kRecv), 2);
  EXPECT_EQ(m_spi.Count(Kind::kDisconnected), 0);
}

TEST_F(PushClientTest, WrongMagicEndsTheLinkAndReconnects) {
  FramePeer peer(Protocol::kTrade);
  CZELMonitorAPI *api = Create();
  api->RegisterFront(peer.Address().c_str());
  ASSERT_TRUE(m_spi.WaitCount(Kind::kConnected, 1));
  ASSERT_TRUE(peer.WaitConnections(1));  // the peer has taken the link too
  // The frame is well formed except for a magic that belongs to another protocol. Unlike a bad
  // checksum, this ends the link, with reason 8195, and nothing is handed on.
  peer.SendRaw(PushFrame(40, 0, "m", 0, QX::kMonitorMagic));
  ASSERT_TRUE(m_spi.WaitCount(Kind::kDisconnected, 1, 8195));
  ASSERT_TRUE(m_spi.WaitCount(Kind::kConnected, 2));
  EXPECT_EQ(m_spi.Count(Kind::kRecv), 0);
  EXPECT_TRUE(peer.WaitConnections(2));
}

TEST_F(PushClientTest, SendRequestReportsNotConnectedSentAndFailed) {
  // Not connected: no front, then a connect that cannot complete.
  peers::StalledListener stalled;
  CZELMonitorAPI *waiting = Create(nullptr);
  EXPECT_EQ(waiting->SendRequest(3, "hello", 5, 0), -1);
  waiting->RegisterFront(Local(stalled.Port()).c_str());
  // The connection is still being attempted, which counts as not connected, just like having no
  // front at all.
  EXPECT_EQ(waiting->SendRequest(3, "hello", 5, 0), -1);

  // Sent: the frame arrives whole, and the log shows it.
  FramePeer peer(Protocol::kTrade);
  CZELMonitorAPI *api = Create();
  api->RegisterFront(peer.Address().c_str());
  ASSERT_TRUE(m_spi.WaitCount(Kind::kConnected, 1));
  EXPECT_EQ(api->SendRequest(3, "hello", 5, 9), 0);
  // Heartbeats arrive on the same link, so the request is looked for by its type and not by its
  // position.
  ASSERT_TRUE(peer.WaitFrames([](auto &f) { return std::any_of(f.begin(), f.end(), [](auto &x) { return x.type == 3; }); }));
  for (const RecordedFrame &f : peer.Frames()) {
    if (f.type != 3) continue;
    EXPECT_EQ(f.body, "hello");
    EXPECT_EQ(f.requestId, 9);
    EXPECT_EQ(f.code, 0);
    // The length is given explicitly because the expected bytes contain zeros, at which a plain
    // string literal would end.
    EXPECT_EQ(f.header.substr(0, 8), std::string("\x20\x06\x20\x20\x60\x12\x00\x00", 8));
  }
  // A body the 16-bit length cannot carry is refused, not cut.
  EXPECT_EQ(api->SendRequest(3, std::string(70000, 'x').data(), 70000, 0), 1);
  Release(api);
  std::vector<std::string> lines = LogLines();
  EXPECT_TRUE(Contains(lines, "[发送]Command 3,Code 0, Len 5"));
  // The log shows the length as cut to 16 bits: 70000 - 65536 = 4464. The call itself returned 1
  // and is logged with code 404.
  EXPECT_TRUE(Contains(lines, "[发送]Command 3,Code 404, Len 4464"));
}

TEST_F(PushClientTest, SendRequestReturnsOneWhenTheWriteFails) {
  peers::DeafPeer deaf(PushFrame(QX::kEchoTypePong, 0, "pong", 0));
  CZELMonitorAPI *api = Create();
  api->RegisterFront(Local(deaf.Port()).c_str());
  ASSERT_TRUE(m_spi.WaitCount(Kind::kConnected, 1));
  std::string body(60000, 'z');
  int result = 0;
  // Repeats large requests until one fails. The limit of 2000 calls, 120 million bytes in total,
  // keeps the test from running on if none does.
  for (int i = 0; i < 2000 && result == 0; ++i) result = api->SendRequest(5, body.data(), 60000, i);
  EXPECT_EQ(result, 1);
  Release(api);
  EXPECT_TRUE(Contains(LogLines(), "[发送]Command 5,Code 404, Len 60000"));
}

// The gap between consecutive disconnects of one reason.
void ExpectPausedRetries(RecordingSpi &spi, int reason) {
  // Three disconnects give two gaps to measure.
  ASSERT_TRUE(spi.WaitCount(Kind::kDisconnected, 3, reason));
  std::vector<pushtest::Event> down;
  for (const auto &e : spi.OfKind(Kind::kDisconnected)) {
    if (e.value == reason) down.push_back(e);
  }
  // With the pause scaled to 0.3 s, each gap must be at least 270 ms; the tenth taken off allows
  // for timer inaccuracy.
  for (size_t i = 1; i < down.size(); ++i) EXPECT_GE(down[i].at - down[i - 1].at, PushTiming::RetryPause() * 9 / 10);
}

TEST_F(PushClientTest, UnresolvableHostGives255AndRetriesAfterAPause) {
  CZELMonitorAPI *api = Create();
  api->RegisterFront(("tcp://" + UnresolvableHost() + ":7000").c_str());
  ExpectPausedRetries(m_spi, 255);
  EXPECT_EQ(m_spi.Count(Kind::kConnected), 0);
}

TEST_F(PushClientTest, RefusedConnectGives4097AndRetriesAfterAPause) {
  CZELMonitorAPI *api = Create();
  api->RegisterFront(Local(ClosedPort().Port()).c_str());
  ExpectPausedRetries(m_spi, 4097);
}

TEST_F(PushClientTest, ConnectThatNeverCompletesGives4097AfterTheWait) {
  peers::StalledListener stalled;
  CZELMonitorAPI *api = Create();
  auto start = std::chrono::steady_clock::now();
  api->RegisterFront(Local(stalled.Port()).c_str());
  ASSERT_TRUE(m_spi.WaitCount(Kind::kDisconnected, 2, 4097));
  auto down = m_spi.OfKind(Kind::kDisconnected);
  // The connect wait is 0.5 s here, so the first failure may not come before 450 ms.
  EXPECT_GE(down[0].at - start, PushTiming::ConnectWait() * 9 / 10);
  // The second attempt starts only after the retry pause and then waits in full again: 300 + 450 =
  // 750 ms at the least. The tenth is taken off the connect wait alone.
  EXPECT_GE(down[1].at - down[0].at, PushTiming::RetryPause() + PushTiming::ConnectWait() * 9 / 10);
}

TEST_F(PushClientTest, SilentServerEndsTheLinkAndTheClientReconnects) {
  FramePeer peer(Protocol::kTrade);
  // Without replies the client hears nothing from the peer, and after the scaled second of silence
  // it gives up the link with reason 8193.
  peer.SetAnswerPings(false);
  CZELMonitorAPI *api = Create();
  api->RegisterFront(peer.Address().c_str());
  ASSERT_TRUE(m_spi.WaitCount(Kind::kDisconnected, 1, 8193));
  ASSERT_TRUE(m_spi.WaitCount(Kind::kConnected, 2));
  EXPECT_TRUE(peer.WaitConnections(2));
}

TEST_F(PushClientTest, ServerCloseEndsTheLinkAndTheClientReconnectsAfterAPause) {
  FramePeer peer(Protocol::kTrade);
  CZELMonitorAPI *api = Create();
  api->RegisterFront(peer.Address().c_str());
  ASSERT_TRUE(m_spi.WaitCount(Kind::kConnected, 1));
  ASSERT_TRUE(peer.WaitConnections(1));  // the peer has taken the link too
  peer.CloseClient();
  ASSERT_TRUE(m_spi.WaitCount(Kind::kConnected, 2));
  auto events = m_spi.Events();
  // The expected order is connected, disconnected, connected, so the gap between events 1 and 2 is
  // the pause before the new link.
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events[1].kind, Kind::kDisconnected);
  EXPECT_EQ(events[1].value, 4097);
  EXPECT_GE(events[2].at - events[1].at, PushTiming::RetryPause() * 9 / 10);
  // Sending must work again on the new link without another RegisterFront.
  EXPECT_EQ(api->SendRequest(3, "again", 5, 0), 0);
}

TEST_F(PushClientTest, AllClientsShareOneSchedulerThread) {
  FramePeer a(Protocol::kTrade), b(Protocol::kTrade);
  RecordingSpi spiB;
  Create()->RegisterFront(a.Address().c_str());
  Create(nullptr, &spiB)->RegisterFront(b.Address().c_str());
  ASSERT_TRUE(m_spi.WaitCount(Kind::kConnected, 1));
  ASSERT_TRUE(spiB.WaitCount(Kind::kConnected, 1));
  ASSERT_TRUE(b.WaitConnections(1));
  // Closing the link adds a disconnect to the second client's events, so more than the connect
  // callback is compared.
  b.CloseClient();
  ASSERT_TRUE(spiB.WaitCount(Kind::kDisconnected, 1));
  // The thread of the first client's connect callback is the reference. The second client's
  // callbacks must come on the same one, and it must not be the test's own thread.
  std::thread::id scheduler = m_spi.Events()[0].thread;
  EXPECT_NE(scheduler, std::this_thread::get_id());
  for (const auto &e : spiB.Events()) EXPECT_EQ(e.thread, scheduler);
}

// Release at every stage of an attempt: afterwards no callback arrives, and
// the Spi can be destroyed at once (ASan and TSan watch the rest).
TEST_F(PushClientTest, NoCallbackAfterReleaseAtAnyStage) {
  FramePeer peer(Protocol::kTrade);
  peers::StalledListener stalled;
  // Each delay ends while its stage should still be going on: 100 ms lies within the 0.5 s connect
  // wait, and 150 ms within the 0.3 s pause after a refused connect.
  struct Case {
    const char *stage;
    std::string address;
    std::chrono::milliseconds after;
  } cases[] = {
      {"lookup", "tcp://" + UnresolvableHost() + ":7000", 0ms},
      {"lookup of a name", "tcp://localhost:" + std::to_string(peer.Port()), 0ms},
      {"connect wait", Local(stalled.Port()), 100ms},
      {"retry pause", Local(ClosedPort().Port()), 150ms},
      {"connected", peer.Address(), 150ms},
  };
  for (const Case &c : cases) {
    for (int round = 0; round < 5; ++round) {
      SCOPED_TRACE(c.stage);
      auto spi = std::make_unique<RecordingSpi>();
      // Created directly and not through the fixture's Create, so TearDown does not release it
      // again.
      CZELMonitorAPI *api = CZELMonitorAPI::CreateCZELMonitorAPI(nullptr);
      api->RegisterSpi(spi.get());
      api->RegisterFront(c.address.c_str());
      // Spreads the release over the stage: with 150 ms the five rounds wait 0, 37, 75, 112 and
      // 150 ms. The lookup cases have a delay of 0 and are released at once in each round.
      std::this_thread::sleep_for(c.after * round / 4);
      api->Release();
      // Callbacks up to this point are allowed. The count is taken after Release has returned and
      // must stay the same for the next 100 ms, after which the callback object is destroyed.
      size_t seen = spi->Events().size();
      std::this_thread::sleep_for(PushTiming::RetryPause() / 3);
      EXPECT_EQ(spi->Events().size(), seen);
    }
  }
}

}  // namespace
