#include <algorithm>
#include <thread>

#include "trader_fixture.h"

namespace {

using namespace std::chrono_literals;

// Every request operation the library does not serve; each must return 0.
std::vector<int> CallEveryStub(CThostFtdcTraderApi *api) {
  return {
      api->ReqUserLogout(nullptr, 1),
      api->ReqTradingAccountPasswordUpdate(nullptr, 1),
      api->ReqParkedOrderInsert(nullptr, 1),
      api->ReqParkedOrderAction(nullptr, 1),
      api->ReqQueryMaxOrderVolume(nullptr, 1),
      api->ReqSettlementInfoConfirm(nullptr, 1),
      api->ReqRemoveParkedOrder(nullptr, 1),
      api->ReqRemoveParkedOrderAction(nullptr, 1),
      api->ReqExecOrderInsert(nullptr, 1),
      api->ReqExecOrderAction(nullptr, 1),
      api->ReqForQuoteInsert(nullptr, 1),
      api->ReqQuoteInsert(nullptr, 1),
      api->ReqQuoteAction(nullptr, 1),
      api->ReqBatchOrderAction(nullptr, 1),
      api->ReqCombActionInsert(nullptr, 1),
      api->ReqQryInvestor(nullptr, 1),
      api->ReqQryTradingCode(nullptr, 1),
      api->ReqQrySettlementInfo(nullptr, 1),
      api->ReqQryTransferBank(nullptr, 1),
      api->ReqQryNotice(nullptr, 1),
      api->ReqQrySettlementInfoConfirm(nullptr, 1),
      api->ReqQryInvestorPositionCombineDetail(nullptr, 1),
      api->ReqQryCFMMCTradingAccountKey(nullptr, 1),
      api->ReqQryEWarrantOffset(nullptr, 1),
      api->ReqQryInvestorProductGroupMargin(nullptr, 1),
      api->ReqQryExchangeMarginRate(nullptr, 1),
      api->ReqQryExchangeMarginRateAdjust(nullptr, 1),
      api->ReqQryExchangeRate(nullptr, 1),
      api->ReqQrySecAgentACIDMap(nullptr, 1),
      api->ReqQryProductExchRate(nullptr, 1),
      api->ReqQryProductGroup(nullptr, 1),
      api->ReqQryMMInstrumentCommissionRate(nullptr, 1),
      api->ReqQryMMOptionInstrCommRate(nullptr, 1),
      api->ReqQryInstrumentOrderCommRate(nullptr, 1),
      api->ReqQryOptionInstrTradeCost(nullptr, 1),
      api->ReqQryOptionInstrCommRate(nullptr, 1),
      api->ReqQryExecOrder(nullptr, 1),
      api->ReqQryForQuote(nullptr, 1),
      api->ReqQryQuote(nullptr, 1),
      api->ReqQryCombInstrumentGuard(nullptr, 1),
      api->ReqQryCombAction(nullptr, 1),
      api->ReqQryTransferSerial(nullptr, 1),
      api->ReqQryAccountregister(nullptr, 1),
      api->ReqQryContractBank(nullptr, 1),
      api->ReqQryParkedOrder(nullptr, 1),
      api->ReqQryParkedOrderAction(nullptr, 1),
      api->ReqQryTradingNotice(nullptr, 1),
      api->ReqQryBrokerTradingParams(nullptr, 1),
      api->ReqQryBrokerTradingAlgos(nullptr, 1),
      api->ReqQueryCFMMCTradingAccountToken(nullptr, 1),
      api->ReqFromBankToFutureByFuture(nullptr, 1),
      api->ReqFromFutureToBankByFuture(nullptr, 1),
      api->ReqQueryBankAccountMoneyByFuture(nullptr, 1),
  };
}

TEST_F(TraderTest, CreatingConnectsNothingAndTheSimpleOperationsAnswerAtOnce) {
  m_api = CThostFtdcTraderApi::CreateFtdcTraderApi("ignored/flow/path");
  ASSERT_NE(m_api, nullptr);
  EXPECT_EQ(m_api->Join(), 0);
  EXPECT_STREQ(m_api->GetTradingDay(), "");
  m_api->RegisterSpi(&m_spi);
  m_api->Init();
  EXPECT_EQ(m_api->Join(), 0);
  EXPECT_STREQ(m_api->GetTradingDay(), "");
  char nameServer[] = "tcp://127.0.0.1:1";
  m_api->RegisterNameServer(nameServer);
  m_api->RegisterFensUserInfo(nullptr);
  m_api->SubscribePublicTopic(THOST_TERT_RESTART);
  Settle();
  EXPECT_EQ(m_front.Accepted(), 0u);
  EXPECT_TRUE(m_spi.calls().empty());
}

TEST_F(TraderTest, FrontAddressesWithoutSchemeOrTooLongAreIgnored) {
  const std::string cases[] = {
      m_front.HostPort(),                     // no "//"
      "tcp:/" + m_front.HostPort(),           // still no "//"
      // 24 characters after "//", a front that would answer were it shorter.
      "tcp://[::ffff:127.0.0.1]:" + std::to_string(m_front.Port()),
  };
  ASSERT_GE(m_front.Port(), 10000) << "the long address needs a five-digit port";
  for (const std::string &address : cases) {
    SCOPED_TRACE(address);
    CThostFtdcTraderApi *api = CThostFtdcTraderApi::CreateFtdcTraderApi("");
    api->RegisterSpi(&m_spi);
    api->Init();
    std::string text = address;
    api->RegisterFront(text.data());
    Settle();
    CThostFtdcInputOrderField order{};
    EXPECT_EQ(api->ReqOrderInsert(&order, 1), -1);
    api->Release();
  }
  EXPECT_EQ(m_front.Accepted(), 0u);
  EXPECT_TRUE(m_spi.calls().empty());
}

TEST_F(TraderTest, EveryFailedAttemptIsReportedAndRetriedAfterThePause) {
  m_front.Refuse();
  Start();
  ASSERT_TRUE(m_spi.WaitForCount("OnFrontDisconnected", 4));
  m_front.Listen();
  ASSERT_TRUE(m_spi.WaitForCount("OnFrontConnected", 1));

  const auto calls = m_spi.calls();
  std::vector<std::chrono::steady_clock::time_point> failures;
  for (const auto &c : calls) {
    if (c.name == "OnFrontDisconnected") {
      EXPECT_EQ(c.reason, 4097);
      failures.push_back(c.at);
    }
  }
  // 3 s between a failure and the next attempt, scaled to 30 ms.
  for (size_t i = 1; i < failures.size(); ++i) EXPECT_GE(failures[i] - failures[i - 1], 25ms);
  EXPECT_EQ(calls.back().name, "OnFrontConnected");
  EXPECT_EQ(m_spi.Count("OnFrontConnected"), 1u);
}

// Arrival times of the heartbeats the front receives, per connection.
struct HeartbeatLog {
  std::mutex mutex;
  std::vector<std::pair<size_t, std::chrono::steady_clock::time_point>> arrivals;
};

TEST_F(TraderTest, HeartbeatsCarryOddIdsAndRestartAfterALoss) {
  HeartbeatLog log;
  m_front.SetPackageHandler([&log](CtpFrontPeer &, const CtpFrontPeer::Received &p) {
    if (p.header.command != kCtpHeartbeat) return;
    std::lock_guard<std::mutex> lock(log.mutex);
    log.arrivals.emplace_back(p.connection, std::chrono::steady_clock::now());
  });
  Connect();
  auto heartbeatsOn = [&](size_t connection) {
    std::vector<CtpFrontPeer::Received> out;
    for (auto &p : m_front.Packages())
      if (p.connection == connection && p.header.command == kCtpHeartbeat) out.push_back(p);
    return out;
  };
  ASSERT_TRUE(m_front.WaitFor([&] { return heartbeatsOn(0).size() >= 3; }));
  m_front.CloseConnection(0);
  ASSERT_TRUE(m_spi.WaitForCount("OnFrontConnected", 2));
  ASSERT_TRUE(m_front.WaitFor([&] { return heartbeatsOn(1).size() >= 4; }));

  for (size_t connection : {0u, 1u}) {
    const auto beats = heartbeatsOn(connection);
    for (size_t i = 0; i < beats.size(); ++i) {
      EXPECT_EQ(beats[i].header.requestId, static_cast<int32_t>(2 * i + 1));
      EXPECT_EQ(beats[i].body, "ping");
      EXPECT_EQ(beats[i].header.bodyLength, 4u);
    }
  }
  // One timer only: beats on the new connection come one per interval (20 s,
  // scaled to 200 ms), never in pairs. Counted over the span they cover, so
  // that one beat delayed by a busy machine does not look like a pair: a
  // second timer would put two beats in every interval.
  std::lock_guard<std::mutex> lock(log.mutex);
  std::vector<std::chrono::steady_clock::time_point> second;
  for (auto &[connection, at] : log.arrivals)
    if (connection == 1) second.push_back(at);
  ASSERT_GE(second.size(), 4u);
  const auto span = second.back() - second.front();
  EXPECT_LE(second.size(), static_cast<size_t>(span / 200ms) + 2) << "beats come in pairs";
  EXPECT_EQ(m_spi.Count("OnFrontDisconnected"), 1u);
}

// The heartbeats a front received on a connection.
size_t HeartbeatsOn(const CtpFrontPeer &front, size_t connection) {
  size_t n = 0;
  for (const auto &p : front.Packages()) n += p.connection == connection && p.header.command == kCtpHeartbeat;
  return n;
}

// A front that sends nothing for three heartbeat intervals is lost though
// its connection stays open: the library closes it, reports it and
// connects again.
TEST_F(TraderTest, AFrontSilentForThreeHeartbeatIntervalsIsLost) {
  m_front.AnswerHeartbeats(false);
  Connect();
  ASSERT_TRUE(m_spi.WaitForCount("OnFrontDisconnected", 1));
  for (const SpiCall &c : m_spi.calls()) {
    if (c.name == "OnFrontDisconnected") {
      EXPECT_EQ(c.reason, 4097);
    }
  }
  ASSERT_TRUE(m_front.WaitFor([&] { return !m_front.IsOpen(0) && m_front.Accepted() == 2; }));
  ASSERT_TRUE(m_spi.WaitForCount("OnFrontConnected", 2));
  // Two heartbeats went out unanswered; the end of the third interval ended the link.
  EXPECT_EQ(HeartbeatsOn(m_front, 0), 2u);
}

// Any package keeps the link, not only a heartbeat's answer (which the
// test front gives unless told not to, as in the test above).
TEST_F(TraderTest, AFrontThatSendsAnythingKeepsTheLink) {
  m_front.AnswerHeartbeats(false);
  m_front.SetPackageHandler([](CtpFrontPeer &front, const CtpFrontPeer::Received &p) {
    if (p.header.command == kCtpHeartbeat) front.SendFromHandler(p, CtpFrontPeer::Encode(kCtpIgnoredNotice, 0, "x"));
  });
  Connect();
  ASSERT_TRUE(m_front.WaitFor([&] { return HeartbeatsOn(m_front, 0) >= 6; }));
  EXPECT_EQ(m_spi.Count("OnFrontDisconnected"), 0u);
  EXPECT_TRUE(m_front.IsOpen(0));
  EXPECT_EQ(m_front.Accepted(), 1u);
}

TEST_F(TraderTest, WithoutCallbackObjectNothingIsCalledAndNoHeartbeatIsSent) {
  Start(/*registerSpi=*/false);
  ASSERT_TRUE(m_front.WaitFor([&] { return m_front.Accepted() == 1; }));
  std::this_thread::sleep_for(700ms);  // three and a half scaled heartbeat intervals
  EXPECT_TRUE(m_front.Packages().empty());
  m_front.CloseConnection(0);
  ASSERT_TRUE(m_front.WaitFor([&] { return m_front.Accepted() == 2; }));
  EXPECT_TRUE(m_spi.calls().empty());
}

TEST_F(TraderTest, StubsReturnZeroAndSendNothingConnectedOrNot) {
  m_api = CThostFtdcTraderApi::CreateFtdcTraderApi("");
  for (int result : CallEveryStub(m_api)) EXPECT_EQ(result, 0);
  m_api->Release();
  m_api = nullptr;

  Connect();
  const std::vector<int> results = CallEveryStub(m_api);
  EXPECT_EQ(results.size(), 53u);
  for (int result : results) EXPECT_EQ(result, 0);
  CThostFtdcUserLogoutField logout{};
  EXPECT_EQ(m_api->ReqUserLogout(&logout, 7), 0);
  // Something that is sent, to know the stubs' bytes would have arrived first.
  CThostFtdcQryExchangeField query{};
  ASSERT_EQ(m_api->ReqQryExchange(&query, 8), 0);
  ASSERT_TRUE(m_front.WaitFor([&] { return Requests().size() == 1; }));
  EXPECT_EQ(Requests()[0].header.command, kCtpReqQryExchange);
}

}  // namespace
