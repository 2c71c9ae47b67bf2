// The quote client against the quote peer.
#include <gtest/gtest.h>

#include "peers/FramePeer.h"
#include "QXQuoteApi.h"
#include "client_support.h"

namespace {

using namespace std::chrono_literals;
using peers::FramePeer;
using peers::Protocol;
using peers::RecordedFrame;
using QuoteSpi = qxtest::RecordingSpi<QX::CQXQuoteSpi>;

// Each test gets its own peer, client and recording spi. Tests first script the peer's replies if
// needed, then call Start, then wait on what the spi and the peer recorded. TearDown runs before
// the members are destroyed, so the client is released while its spi and peer still exist.
class QuoteClientTest : public ::testing::Test {
 protected:
  // The spi is registered before Init, so the first connect is recorded too. A failed assertion
  // here only leaves this helper, not the test that called it.
  void Start() {
    api->RegisterSpi(&spi);
    api->RegisterFront(peer.Address().c_str());
    ASSERT_NE(api->Init(), 0);
  }
  void TearDown() override { api->Release(); }
  // Counts add up over the whole test: n = 2 means one reconnect has happened on both sides.
  bool WaitConnected(int n = 1) {
    return spi.Wait([&] { return spi.connected >= n; }) && peer.WaitConnections(n);
  }
  bool WaitType(int type, int count = 1) {
    return spi.Wait([&] {
      int n = 0;
      for (auto &r : spi.received) n += r.type == type ? 1 : 0;
      return n >= count;
    });
  }

  FramePeer peer{Protocol::kQuote};
  QX::CQXQuoteApi *api = QX::CQXQuoteApi::CreateQuoteApi();
  QuoteSpi spi;
};

TEST(QuoteApiVersionTest, Is101) { EXPECT_STREQ(QX::CQXQuoteApi::GetApiVersion(), "1.0.1"); }

// Init is not called here, so the host shown comes from RegisterFront alone.
TEST(QuoteRegisterFrontTest, GetServerAddressShowsTheHostUntilAConnectAttempt) {
  QX::CQXQuoteApi *api = QX::CQXQuoteApi::CreateQuoteApi();
  EXPECT_STREQ(api->GetServerAddress(), "");
  api->RegisterFront("tcp://10.1.2.3:9000");
  EXPECT_STREQ(api->GetServerAddress(), "10.1.2.3");
  api->RegisterFront("10.9.9.9:9000");  // refused: no scheme
  EXPECT_STREQ(api->GetServerAddress(), "10.1.2.3");
}

TEST_F(QuoteClientTest, AuthenticatesOnEveryConnectAndPingsOnlyAfterAcceptance) {
  Start();
  ASSERT_TRUE(WaitConnected());
  ASSERT_TRUE(peer.WaitFrames([](auto &f) { return f.size() >= 2; }));  // auth, then the first ping
  std::vector<RecordedFrame> frames = peer.Frames();
  EXPECT_EQ(frames[0].type, 10);
  EXPECT_EQ(frames[0].requestId, 0);
  EXPECT_EQ(frames[0].body, std::string("{\"token\":\"") + qxtest::kToken + "\"}");
  // The first four bytes give the whole frame's length, 0x1F = 31: 16 header bytes plus the 15 of
  // the ping body. The explicit 16 keeps the string from ending at its first zero byte.
  EXPECT_EQ(frames[1].header, std::string("\x00\x00\x00\x1F\x00\x10\x01\x00\x00\x00\x00\x0C\x00\x00\x00\x00", 16));
  EXPECT_EQ(frames[1].body, "{\"data\":\"ping\"}");
  EXPECT_TRUE(WaitType(11));
  // Type 13 reaches the pong handling (a round trip is reported) and OnRecv.
  ASSERT_TRUE(WaitType(13));
  ASSERT_TRUE(spi.Wait([&] { return !spi.pings.empty(); }));

  peer.CloseClient();
  ASSERT_TRUE(WaitConnected(2));
  ASSERT_TRUE(peer.WaitFrames([](auto &f) {
    int auths = 0;
    for (auto &x : f) auths += x.type == 10 ? 1 : 0;
    return auths == 2;
  }));
}

TEST_F(QuoteClientTest, ARefusedAuthenticationLeavesTheLinkUpWithoutHeartbeat) {
  peer.SetAuthReply("{\"Code\":1}");
  Start();
  ASSERT_TRUE(WaitConnected());
  ASSERT_TRUE(WaitType(11));
  // Three heartbeat intervals later still no ping went out, and the link stays.
  std::this_thread::sleep_for(qxtest::kTick * 3);
  EXPECT_EQ(peer.CountType(12), 0);
  EXPECT_EQ(spi.Read<int>([&] { return spi.disconnected; }), 0);
}

TEST_F(QuoteClientTest, DeliversFramesWithTheirSequence) {
  Start();
  ASSERT_TRUE(WaitConnected());
  ASSERT_TRUE(WaitType(11));
  // Both frames go out in one write, so the client has to split them itself.
  peer.SendRaw(peer.Frame(28, 0, "feedback", 5) + peer.Frame(100, 0, "", 6));
  ASSERT_TRUE(WaitType(100));
  auto got = spi.Read<std::vector<qxtest::Received>>([&] { return spi.received; });
  ASSERT_GE(got.size(), 3u);
  // Indexed from the end, because the authentication reply and perhaps pongs were recorded first.
  EXPECT_EQ(got[got.size() - 2].body, "feedback");
  EXPECT_EQ(got[got.size() - 2].requestId, 5);
  EXPECT_EQ(got.back().body, "");
  EXPECT_EQ(got.back().code, 0);
}

TEST_F(QuoteClientTest, ABrokenHeaderClosesTheLinkEvenBeforeAuthentication) {
  peer.SetAuthReply("");  // no reply: no heartbeat would ever end a stalled link
  Start();
  ASSERT_TRUE(WaitConnected());
  std::string bad = peer.Frame(16, 0, "push", 0);
  // Bytes 6 and 7 held 01 00, which is 256; they now read 0x0102.
  bad[7] = 2;  // version 258
  peer.SendRaw(bad);
  ASSERT_TRUE(spi.Wait([&] { return spi.disconnected >= 1; }));
  ASSERT_TRUE(WaitConnected(2));
}

TEST_F(QuoteClientTest, AnOversizedAnnouncedLengthClosesTheLink) {
  Start();
  ASSERT_TRUE(WaitConnected());
  std::string huge = peer.Frame(16, 0, "push", 0);
  // Announces 2147483647 bytes that never follow; a client that waited for them would hang on to
  // the link.
  huge.replace(0, 4, std::string("\x7F\xFF\xFF\xFF", 4));
  peer.SendRaw(huge);
  ASSERT_TRUE(spi.Wait([&] { return spi.disconnected >= 1; }));
}

TEST_F(QuoteClientTest, SendRequestCarriesTheSequenceAndRefusesWithoutALink) {
  EXPECT_EQ(api->SendRequest(27, "SHFE,F,cu,2101", 14, 3), -1);
  Start();
  ASSERT_TRUE(WaitConnected());
  ASSERT_EQ(api->SendRequest(27, "SHFE,F,cu,2101", 14, 3), 0);
  ASSERT_TRUE(peer.WaitFrames([](auto &f) {
    for (auto &x : f) {
      // Skips the authentication and ping frames, then judges the first request found.
      if (x.type == 27) return x.requestId == 3 && x.body == "SHFE,F,cu,2101";
    }
    return false;
  }));
}

}  // namespace
