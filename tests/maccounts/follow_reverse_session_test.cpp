// A follower's reverse against the simulated broker's CTP front, where the
// account's orders of every session are pushed to every subscribed session
// and a subscription resumes the day's pushes: the opening leg follows the
// follower's own closing order only, known by the FrontID and SessionID of
// the session that placed it and its OrderRef, once, also when the close
// filled while the follower's link was down.
#include <glog/logging.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Window/MAccounts/AccountNodify.h"
#include "Window/MAccounts/FollowOrderRecord.h"
#include "maccounts/follow_fixture.h"
#include "peers/RelayPeer.h"
#include "simbroker/start_broker.h"
#include "support/scratch_folder.h"
#include "zeltradeapi/trader_fixture.h"

namespace {

template <size_t N>
void SetText(char (&member)[N], const std::string &text) {
  std::memset(member, 0, N);
  std::memcpy(member, text.data(), std::min(text.size(), N - 1));
}

template <typename Field>
Field FieldOf(const SpiCall &call) {
  Field field{};
  std::memcpy(&field, call.field.data(), std::min(call.field.size(), sizeof(Field)));
  return field;
}

class FollowReverseSessionTest : public FollowTest {
 protected:
  static void SetUpTestSuite() {
    FollowTest::SetUpTestSuite();
    s_state = new ScratchFolder("norvik-follow-reverse-test");
    s_broker = StartBroker(s_state->Path() + "keys", 3, 1);
  }
  static void TearDownTestSuite() {
    delete s_broker;
    delete s_state;
  }
  void SetUp() override { ASSERT_NE(s_broker, nullptr); }
  void TearDown() override {
    nodify.Disconnect();
    if (m_other != nullptr) m_other->Release();
  }

  static uint16_t CtpPort() {
    const std::string address = s_broker->CtpAddress();
    return static_cast<uint16_t>(std::stoi(address.substr(address.rfind(':') + 1)));
  }
  static const simbroker::Contract &AContract() { return s_broker->GetMarket().Contracts().front(); }
  static CFollowOrderRecord ReverseOfALong() {
    const simbroker::Contract &c = AContract();
    const simbroker::Commodity &m = s_broker->GetMarket().CommodityOf(c);
    return MakeFollowReverseRecord(AnsiToWide(m.exchangeNo), AnsiToWide(m.no), AnsiToWide(c.no), m.type, 'B', 1);
  }

  // Another session of the same account, as a second terminal or an
  // earlier run of the program has.
  void LogInOtherSession(const std::string &account = "sim002") {
    m_other = CThostFtdcTraderApi::CreateFtdcTraderApi("");
    m_other->RegisterSpi(&m_otherSpi);
    m_other->Init();
    std::string address = s_broker->CtpAddress();
    m_other->RegisterFront(address.data());
    ASSERT_TRUE(m_otherSpi.WaitForCount("OnFrontConnected", 1));
    CThostFtdcReqAuthenticateField authenticate{};
    SetText(authenticate.BrokerID, "888");
    m_other->ReqAuthenticate(&authenticate, 1);
    ASSERT_TRUE(m_otherSpi.WaitForCount("OnRspAuthenticate", 1));
    CThostFtdcReqUserLoginField login{};
    SetText(login.BrokerID, "888");
    SetText(login.UserID, account);
    SetText(login.Password, "123456");
    m_other->ReqUserLogin(&login, 2);
    ASSERT_TRUE(m_otherSpi.WaitForCount("OnRspUserLogin", 1));
    // It hears the account's pushes from here on, the day's first: a query
    // sent now is answered after them, and they are forgotten.
    m_other->SubscribePrivateTopic(THOST_TERT_RESUME);
    CThostFtdcQryTradingAccountField funds{};
    ASSERT_EQ(m_other->ReqQryTradingAccount(&funds, 4), 0);
    ASSERT_TRUE(m_otherSpi.WaitForCount("OnRspQryTradingAccount", 1));
    m_otherSpi.Forget();
  }
  // Whether the other session heard the order sent with `orderRef` filled.
  bool OtherSessionHeardFilled(const std::string &orderRef) const {
    for (const SpiCall &c : m_otherSpi.calls()) {
      if (c.name != "OnRtnOrder") continue;
      const auto pushed = FieldOf<CThostFtdcOrderField>(c);
      if (orderRef == pushed.OrderRef && pushed.OrderStatus == '0') return true;
    }
    return false;
  }
  // The account's positions as the other session queries them: lots by
  // PosiDirection ('2' long, '3' short).
  std::map<int, int> OtherSessionPositions() {
    const size_t before = m_otherSpi.Count("OnRspQryInvestorPosition");
    CThostFtdcQryInvestorPositionField query{};
    EXPECT_EQ(m_other->ReqQryInvestorPosition(&query, 5), 0);
    std::map<int, int> lots;
    EXPECT_TRUE(m_otherSpi.WaitFor([&] {
      const std::vector<SpiCall> calls = m_otherSpi.calls();
      size_t seen = 0;
      for (const SpiCall &c : calls) {
        if (c.name == "OnRspQryInvestorPosition" && ++seen > before && c.last) return true;
      }
      return false;
    }));
    size_t seen = 0;
    for (const SpiCall &c : m_otherSpi.calls()) {
      if (c.name != "OnRspQryInvestorPosition" || ++seen <= before || !c.hasField) continue;
      const auto position = FieldOf<CThostFtdcInvestorPositionField>(c);
      if (position.Position > 0) lots[position.PosiDirection] += position.Position;
    }
    return lots;
  }
  // The other session buys one lot at market with `orderRef` and waits
  // until it is filled.
  void OtherSessionBuysOne(const std::string &orderRef) {
    CThostFtdcInputOrderField order{};
    SetText(order.InstrumentID, AContract().code);
    SetText(order.OrderRef, orderRef);
    order.OrderPriceType = '1';
    order.Direction = '0';
    order.CombOffsetFlag[0] = '0';
    order.VolumeTotalOriginal = 1;
    order.TimeCondition = '3';
    ASSERT_EQ(m_other->ReqOrderInsert(&order, 3), 0);
    ASSERT_TRUE(m_otherSpi.WaitFor([&] { return OtherSessionHeardFilled(orderRef); }));
  }
  // Returns once the follower has handled everything its front pushed
  // before: a fill query sent now is answered behind it.
  void SyncFollower() {
    const int trades = host.Count(EventTrade::EventID);
    ASSERT_EQ(nodify.QueryTrades(), 0);
    ASSERT_TRUE(PumpUntilCount(EventTrade::EventID, trades + 1));
  }
  // Runs the loop until `done`, also when what it waits for is a log line
  // of a library thread, which posts nothing to wake the loop.
  bool PumpUntilLogged(const std::function<bool()> &done) {
    for (int waited = 0; waited < 10000; waited += 10) {
      SOUI::SMessageLoop::PumpMessages();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
  }
  int FollowOrderLines() const {
    int n = 0;
    for (const std::wstring &line : log.Of(google::GLOG_INFO)) n += line.rfind(L"跟单下单日志", 0) == 0;
    return n;
  }

  static ScratchFolder *s_state;
  static simbroker::Broker *s_broker;
  CAccountNodify nodify;
  RecordingSpi m_otherSpi;
  CThostFtdcTraderApi *m_other = nullptr;
};

ScratchFolder *FollowReverseSessionTest::s_state = nullptr;
simbroker::Broker *FollowReverseSessionTest::s_broker = nullptr;

TEST_F(FollowReverseSessionTest, OnlyTheFollowersOwnClosingOrderOpensTheSecondLeg) {
  nodify.Connect(Account(2, L"sim002", L"123456", CtpPort()));
  ASSERT_TRUE(PumpUntil([&] { return nodify.IsLoggedIn(); }));
  ASSERT_NO_FATAL_FAILURE(LogInOtherSession());

  // The follower holds nothing, so its closing order is refused and never
  // fills; the other session's order of the same OrderRef fills.
  const int n = g_nFollowRequestId;
  nodify.FollowReverse(ReverseOfALong());
  ASSERT_TRUE(PumpUntilLogged([&] {
    for (const std::wstring &line : log.Of(google::GLOG_ERROR))
      if (line.rfind(L"报单录入失败[nRequestID:" + std::to_wstring(n) + L"]", 0) == 0) return true;
    return false;
  }));
  ASSERT_NO_FATAL_FAILURE(OtherSessionBuysOne(std::to_string(n)));
  ASSERT_TRUE(PumpUntilLogged([&] { return log.Count(google::GLOG_INFO, L"报单引用:" + std::to_wstring(n)) >= 1; }));
  ASSERT_NO_FATAL_FAILURE(SyncFollower());
  EXPECT_EQ(FollowOrderLines(), 0) << "another session's order opened the reverse's second leg";

  // The account now holds the long: the follower's own reverse closes it and
  // opens the short once its close is filled.
  nodify.FollowReverse(ReverseOfALong());
  EXPECT_TRUE(PumpUntilLogged([&] { return FollowOrderLines() == 1; }));
}

// The follower's link stops bringing anything back right after its
// reverse's close went out, and drops; the close fills meanwhile. Logged
// in again, the follower hears of the fill in the resumed pushes and opens
// the second leg; resumed once more at a later login, the same fill opens
// nothing more.
TEST_F(FollowReverseSessionTest, TheSecondLegOpensWhenTheCloseFilledWhileTheLinkWasDown) {
  peers::RelayPeer link(CtpPort());
  nodify.Connect(Account(1, L"sim001", L"123456", link.Port()));
  ASSERT_TRUE(PumpUntilState(L"登陆成功"));
  ASSERT_NO_FATAL_FAILURE(LogInOtherSession("sim001"));
  ASSERT_NO_FATAL_FAILURE(OtherSessionBuysOne("long"));
  ASSERT_NO_FATAL_FAILURE(SyncFollower());

  link.DropFromServer(true);
  const int n = g_nFollowRequestId;
  nodify.FollowReverse(ReverseOfALong());
  ASSERT_TRUE(m_otherSpi.WaitFor([&] { return OtherSessionHeardFilled(std::to_string(n)); }));
  link.Cut();
  link.DropFromServer(false);

  ASSERT_TRUE(PumpUntilState(L"登陆成功", 2));
  ASSERT_TRUE(PumpUntilLogged([&] { return FollowOrderLines() == 1; })) << "the second leg was not opened";
  ASSERT_TRUE(m_otherSpi.WaitFor([&] { return OtherSessionHeardFilled(""); }));
  EXPECT_EQ(OtherSessionPositions(), (std::map<int, int>{{'3', 1}})) << "the follower should end short 1";

  link.Cut();
  ASSERT_TRUE(PumpUntilState(L"登陆成功", 3));
  ASSERT_NO_FATAL_FAILURE(SyncFollower());
  EXPECT_EQ(FollowOrderLines(), 1) << "a resumed fill opened the second leg again";
  EXPECT_EQ(OtherSessionPositions(), (std::map<int, int>{{'3', 1}}));
}

}  // namespace
