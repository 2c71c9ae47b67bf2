/*
 * Runs an evpp TCP client against a test front in the same process and checks packages travelling
 * both ways. The client's loop thread decodes what arrives into m_received and counts links made
 * and lost, all under m_mutex, while the test thread sends and waits until the counts reach the
 * expected values. A wrong magic from either side must cost the link, after which the client
 * connects again by itself and appears to the front as a further connection. SetUp returns only
 * when both ends have seen the first link, so tests can use it at once.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "CtpPackage.h"
#include "ThostFtdcUserApiProto.pb.h"
#include "peers/CtpFrontPeer.h"
#include "evpp/event_loop_thread.h"
#include "evpp/tcp_client.h"
#include "evpp/time_scale.h"

namespace {

using peers::CtpFrontPeer;

// A client link to the test front that receives as the library does: decode
// whole packages out of the connection's buffer and close the link on a
// framing error so that the automatic reconnection starts over.
class FrontLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Scales evpp's time to a hundredth so that reconnecting does not hold the tests up. The
    // setting outlives the fixture, hence the reset to 1.0 in TearDown.
    evpp::SetTimeScale(0.01);
    m_thread.Start();
    m_client = std::make_unique<evpp::TCPClient>(m_thread.loop(), m_front.HostPort(), "TCPEcho");
    // Called on the loop thread both when a link comes up and when it goes down. The counters are
    // never set back, so a link that was lost and remade shows as one disconnect and two connects.
    m_client->SetConnectionCallback([this](const evpp::TCPConnPtr &conn) {
      std::lock_guard<std::mutex> lock(m_mutex);
      (conn->IsConnected() ? m_connected : m_disconnected)++;
    });
    m_client->SetMessageCallback([this](const evpp::TCPConnPtr &conn, evpp::Buffer *input) {
      CtpPackage package;
      // One read may bring several packages or only part of one. The loop takes out the whole ones
      // and leaves the rest in the buffer for the next call.
      while (package.Decode(input)) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_received.push_back({package.header().command, package.header().requestId, package.body().ToString()});
      }
      // Decode stops in the same way for an unfinished package and for a wrong magic, so this
      // check separates them. Only the second closes the link.
      if (CtpPackage::IsFramingError(*input)) conn->Close();
    });
    m_client->Connect();
    // The client can see the link before the front has accepted it, so both ends are awaited.
    ASSERT_TRUE(m_front.WaitFor([&] { return Connected() == 1 && m_front.Accepted() == 1; }));
  }

  void TearDown() override {
    m_thread.loop()->RunInLoop([] {});
    // The loop thread must be stopped before the client and the members its callbacks use are
    // destroyed.
    m_thread.Stop();
    m_client.reset();
    evpp::SetTimeScale(1.0);
  }

  int Connected() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_connected;
  }
  int Disconnected() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_disconnected;
  }
  size_t ReceivedCount() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_received.size();
  }

  // Needs a live link, which SetUp guarantees for the first one. A body over the size limit makes
  // Encode fail, and nothing is sent.
  void SendPackage(int32_t command, int32_t request_id, const std::string &body) {
    CtpPackage package;
    package.header().command = command;
    package.header().requestId = request_id;
    package.body().Append(body);
    evpp::Buffer out(kCtpBufferInitialSize, kCtpBufferReservedSize);
    ASSERT_TRUE(package.Encode(&out));
    m_client->conn()->Send(out.data(), out.length());
  }

  struct Got {
    int32_t command;
    int32_t requestId;
    std::string body;
  };

  CtpFrontPeer m_front;
  evpp::EventLoopThread m_thread;
  std::unique_ptr<evpp::TCPClient> m_client;
  std::mutex m_mutex;
  int m_connected = 0;
  int m_disconnected = 0;
  std::vector<Got> m_received;
};

TEST_F(FrontLinkTest, FrontRecordsRequestsWithCleanHeaders) {
  echoStruct::CThostFtdcInputOrderField order;
  order.set_brokerid("888");
  order.set_instrumentid("rb2410");
  order.set_direction('0');
  order.set_limitprice(3561.0);
  SendPackage(kCtpHeartbeat, 1, "ping");
  // The negative request id must reach the front with its sign intact.
  SendPackage(kCtpReqOrderInsert, -5, order.SerializeAsString());
  ASSERT_TRUE(m_front.WaitForPackages(2));

  const auto packages = m_front.Packages();
  for (const auto &p : packages) {
    EXPECT_EQ(p.header.headerLength, 32u);
    EXPECT_EQ(p.header.reserved0, 0u);
    EXPECT_EQ(p.header.errorCode, 0);
    for (uint8_t b : p.header.reserved1) EXPECT_EQ(b, 0);
  }
  EXPECT_EQ(packages[0].header.command, kCtpHeartbeat);
  EXPECT_EQ(packages[0].body, "ping");
  EXPECT_EQ(packages[1].header.requestId, -5);
  echoStruct::CThostFtdcInputOrderField got;
  ASSERT_TRUE(got.ParseFromString(packages[1].body));
  EXPECT_EQ(got.instrumentid(), "rb2410");
  EXPECT_EQ(got.direction(), '0');
  EXPECT_EQ(got.limitprice(), 3561.0);
}

TEST_F(FrontLinkTest, AnswersSplitAcrossWritesArriveWholeAndInOrder) {
  const std::string a = CtpFrontPeer::Encode(kCtpRspQryOrder, 3, "one");
  const std::string b = CtpFrontPeer::Encode(kCtpRspQryOrder, 3, "two");
  const std::string c = CtpFrontPeer::Encode(kCtpRspQryOrderLast, 3, std::string(5000, 'z'));
  // Two whole packages of 35 bytes each and the first 10 bytes of the third header. The count must
  // stop at 2, with those 10 bytes waiting in the client's buffer.
  m_front.SendRaw(0, a + b + c.substr(0, 10));
  ASSERT_TRUE(m_front.WaitFor([&] { return ReceivedCount() == 2; }));
  m_front.SendRaw(0, c.substr(10));
  ASSERT_TRUE(m_front.WaitFor([&] { return ReceivedCount() == 3; }));
  std::lock_guard<std::mutex> lock(m_mutex);
  EXPECT_EQ(m_received[0].body, "one");
  EXPECT_EQ(m_received[1].body, "two");
  EXPECT_EQ(m_received[2].command, kCtpRspQryOrderLast);
  EXPECT_EQ(m_received[2].body.size(), 5000u);
}

TEST_F(FrontLinkTest, WrongMagicClosesTheLinkAndItIsReestablished) {
  std::string bad = CtpFrontPeer::Encode(kCtpRspUserLogin, 1, "x");
  // Spoils the fourth byte of the magic, which is 0x20 in a good package.
  bad[3] = 0x21;
  m_front.SendRaw(0, bad);
  // These values change on different threads, so they are awaited together rather than one after
  // the other.
  ASSERT_TRUE(m_front.WaitFor([&] { return Disconnected() == 1 && Connected() == 2 && m_front.Accepted() == 2; }));
  EXPECT_FALSE(m_front.IsOpen(0));
  EXPECT_EQ(m_front.Accepted(), 2u);

  // The front numbers its links in order of arrival, so the remade link is 1 while 0 stays closed.
  m_front.Send(1, kCtpRspUserLogin, 2, "after");
  ASSERT_TRUE(m_front.WaitFor([&] { return ReceivedCount() == 1; }));
  std::lock_guard<std::mutex> lock(m_mutex);
  EXPECT_EQ(m_received[0].requestId, 2);
  EXPECT_EQ(m_received[0].body, "after");
}

TEST_F(FrontLinkTest, FrontClosesALinkThatSendsAWrongMagic) {
  // 40 bytes are more than a whole header, so the front refuses them for their magic and not for
  // being too few.
  m_client->conn()->Send(std::string(40, '\x7f'));
  ASSERT_TRUE(m_front.WaitFor([&] { return m_front.FramingErrors() == 1 && Connected() == 2; }));
  EXPECT_TRUE(m_front.Packages().empty());
}

}  // namespace
