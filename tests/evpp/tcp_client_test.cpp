/*
 * Runs a TCPClient against a local peer that can listen, refuse, close and send on demand. The
 * client's callbacks arrive on the loop thread and record connection events and received bytes
 * under a mutex, while the test thread polls copies of them. The tests cover the first connection,
 * the pause between attempts, recovery after a loss, sending from several threads and a deliberate
 * disconnect.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "evpp/event_loop_thread.h"
#include "evpp/tcp_client.h"
#include "evpp/time_scale.h"
#include "peers/TcpPeer.h"
#include "support/time_scale.h"

namespace {

using peers::TcpPeer;

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A client on its own loop thread, recording every connection callback with
// the time it came; clocks run 100 times faster (3 s pauses take 30 ms).
class TCPClientTest : public ::testing::Test {
 protected:
  static constexpr double kScale = 0.01;

  void SetUp() override {
    m_peer.Listen();
    m_thread.Start();
  }
  // The loop stops first, so no callback can be running while the client is destroyed. The client
  // goes while the loop object it was given still exists.
  void TearDown() override {
    m_thread.Stop();
    m_client.reset();
  }

  // Both callbacks are set before Connect, so not even the first event can be missed.
  void StartClient(const std::string &address) {
    m_client = std::make_unique<evpp::TCPClient>(m_thread.loop(), address, "TCPEcho");
    m_client->SetConnectionCallback([this](const evpp::TCPConnPtr &conn) {
      EXPECT_TRUE(m_thread.loop()->IsInLoopThread());
      std::lock_guard<std::mutex> lock(m_mutex);
      m_events.push_back({conn->IsConnected(), Clock::now()});
    });
    m_client->SetMessageCallback([this](const evpp::TCPConnPtr &, evpp::Buffer *input) {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_messages += input->ToString();
      // Drains the buffer; bytes left in it would be appended to m_messages again with the next
      // arrival.
      input->Retrieve(input->length());
    });
    m_client->Connect();
  }

  struct Event {
    bool connected;
    Clock::time_point at;
  };
  // Returns a copy, so callers can walk the events without holding the lock against the loop
  // thread.
  std::vector<Event> Events() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_events;
  }
  size_t CountEvents(bool connected) {
    size_t n = 0;
    for (const Event &e : Events()) n += e.connected == connected;
    return n;
  }
  std::string Messages() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_messages;
  }

  TcpPeer m_peer;
  evpp::EventLoopThread m_thread;
  std::unique_ptr<evpp::TCPClient> m_client;
  std::mutex m_mutex;
  std::vector<Event> m_events;
  std::string m_messages;
  // As a member it is in place before SetUp starts the loop thread, so the loop never runs
  // unscaled.
  ScopedTimeScale m_timeScale{evpp::SetTimeScale, kScale};
};

TEST_F(TCPClientTest, DefaultsAreThreeSecondReconnectAndConnectTimeOut) {
  // Connect is not called: only the configured values are read, and these are unscaled.
  evpp::TCPClient client(m_thread.loop(), "127.0.0.1:1", "TCPEcho");
  EXPECT_EQ(client.reconnect_interval(), evpp::Duration(3.0));
  EXPECT_EQ(client.connecting_timeout(), evpp::Duration(3.0));
}

TEST_F(TCPClientTest, ConnectsAndExchangesBytes) {
  StartClient(m_peer.HostPort());
  ASSERT_TRUE(m_peer.WaitFor([&] { return CountEvents(true) == 1 && m_peer.Accepted() == 1; }));
  EXPECT_EQ(m_peer.Accepted(), 1u);
  ASSERT_NE(m_client->conn(), nullptr);
  m_client->conn()->Send(std::string("hello"));
  ASSERT_TRUE(m_peer.WaitFor([&] { return m_peer.BytesFrom(0) == "hello"; }));
  m_peer.SendRaw(0, "world");
  ASSERT_TRUE(m_peer.WaitFor([&] { return Messages() == "world"; }));
}

TEST_F(TCPClientTest, EveryFailedAttemptIsReportedAndRetriedAfterThePause) {
  m_peer.Refuse();
  StartClient(m_peer.HostPort());
  ASSERT_TRUE(m_peer.WaitFor([&] { return CountEvents(false) >= 3; }));
  m_peer.Listen();
  ASSERT_TRUE(m_peer.WaitFor([&] { return CountEvents(true) == 1 && m_peer.Accepted() == 1; }));

  const auto events = Events();
  ASSERT_GE(events.size(), 4u);
  EXPECT_TRUE(events.back().connected);
  // The scaled pause is 3.0 * 0.01 = 30 ms; the factor 0.8 lowers the bound to 24 ms to leave room
  // for jitter.
  const auto pause = std::chrono::duration_cast<Clock::duration>(evpp::Duration(3.0 * kScale * 0.8));
  // Every event before the last must be a failure, and each must follow its predecessor by at
  // least the pause.
  for (size_t i = 1; i < events.size(); ++i) {
    EXPECT_FALSE(events[i - 1].connected);
    EXPECT_GE(events[i].at - events[i - 1].at, pause) << "attempt " << i << " came without the pause";
  }
}

TEST_F(TCPClientTest, ALostConnectionIsReportedAndReestablished) {
  StartClient(m_peer.HostPort());
  ASSERT_TRUE(m_peer.WaitFor([&] { return m_peer.Accepted() == 1; }));
  m_peer.CloseConnection(0);
  ASSERT_TRUE(m_peer.WaitFor([&] { return m_peer.Accepted() == 2 && CountEvents(true) == 2; }));
  const auto events = Events();
  // Connected, lost, connected again: index 1 is the loss, and the pause is measured from there.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_FALSE(events[1].connected);
  EXPECT_GE(events[2].at - events[1].at,
            std::chrono::duration_cast<Clock::duration>(evpp::Duration(3.0 * kScale * 0.8)));
}

TEST_F(TCPClientTest, SendAfterTheLossIsDroppedNotDeliveredToTheNextLink) {
  StartClient(m_peer.HostPort());
  ASSERT_TRUE(m_peer.WaitFor([&] { return CountEvents(true) == 1 && m_peer.Accepted() == 1; }));
  // Keeps the old connection object alive beyond its link, so that it can still be asked to send.
  evpp::TCPConnPtr first = m_client->conn();
  // Refusing comes before closing; otherwise the client could be connected again before the stale
  // bytes are sent.
  m_peer.Refuse();
  m_peer.CloseConnection(0);
  ASSERT_TRUE(m_peer.WaitFor([&] { return CountEvents(false) >= 1; }));
  EXPECT_FALSE(first->IsConnected());
  first->Send(std::string("stale"));  // from this (foreign) thread: dropped
  m_peer.Listen();
  ASSERT_TRUE(m_peer.WaitFor([&] { return CountEvents(true) == 2; }));
  m_client->conn()->Send(std::string("fresh"));
  // An exact match, so stale bytes ahead of the fresh ones would fail as well.
  ASSERT_TRUE(m_peer.WaitFor([&] { return m_peer.BytesFrom(1) == "fresh"; }));
  EXPECT_EQ(m_peer.BytesFrom(0), "");
}

TEST_F(TCPClientTest, ConcurrentSendsAreNeverInterleaved) {
  StartClient(m_peer.HostPort());
  ASSERT_TRUE(m_peer.WaitFor([&] { return CountEvents(true) == 1 && m_peer.Accepted() == 1; }));
  evpp::TCPConnPtr conn = m_client->conn();
  constexpr int kThreads = 4, kMessages = 300;
  constexpr size_t kSize = 97;
  std::vector<std::thread> senders;
  for (int t = 0; t < kThreads; ++t) {
    senders.emplace_back([&, t] {
      // Each thread sends its own letter, a to d, so a mixed message can be recognised from its
      // bytes.
      const std::string message(kSize, static_cast<char>('a' + t));
      for (int i = 0; i < kMessages; ++i) conn->Send(message);
    });
  }
  // One more sender on the loop thread itself, which writes at once.
  m_thread.loop()->RunInLoop([&] {
    for (int i = 0; i < kMessages; ++i) conn->Send(std::string(kSize, 'z'));
  });
  for (auto &s : senders) s.join();
  // 97 * 300 * 5 = 145500 bytes, counting the loop thread as the fifth sender.
  const size_t total = kSize * kMessages * (kThreads + 1);
  ASSERT_TRUE(m_peer.WaitFor([&] { return m_peer.BytesFrom(0).size() == total; }));
  const std::string all = m_peer.BytesFrom(0);
  for (size_t at = 0; at < total; at += kSize) {
    // Each slot of 97 bytes must hold a single letter. The search yields the next different
    // letter, or npos in the last run, which min turns into total. A longer run is fine, as one
    // sender's messages may follow each other.
    ASSERT_GE(std::min(all.find_first_not_of(all[at], at), total), at + kSize) << "message at " << at << " was cut";
  }
  // Each letter must occur 97 * 300 = 29100 times, so nothing was lost or doubled.
  for (char c : std::string("abcdz")) EXPECT_EQ(std::count(all.begin(), all.end(), c), kSize * kMessages) << c;
}

TEST_F(TCPClientTest, DisconnectStopsReconnecting) {
  StartClient(m_peer.HostPort());
  ASSERT_TRUE(m_peer.WaitFor([&] { return CountEvents(true) == 1 && m_peer.Accepted() == 1; }));
  m_client->Disconnect();
  // Waits for both sides: the peer sees the close and the client reports it once.
  ASSERT_TRUE(m_peer.WaitFor([&] { return m_peer.Closed() == 1 && CountEvents(false) == 1; }));
  std::promise<void> later;  // ten reconnect pauses later nothing more happened
  m_thread.loop()->RunAfter(evpp::Duration(30.0), [&] { later.set_value(); });
  later.get_future().wait();
  EXPECT_EQ(m_peer.Accepted(), 1u);
  EXPECT_EQ(m_client->conn(), nullptr);
}

}  // namespace
