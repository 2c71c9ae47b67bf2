// A follower's reverse against the simulated broker's CTP front, where the
// account's orders of every session are pushed to every subscribed session
// and a subscription resumes the day's pushes: the opening leg follows the
// follower's own closing order only, known by the FrontID and SessionID of
// the session that placed it and its OrderRef, once, also when the close
// filled while the follower's link was down.
#include <glog/logging.h>
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Window/MAccounts/AccountNodify.h"
#include "Window/MAccounts/FollowOrderRecord.h"
#include "maccounts/follow_fixture.h"
#include "peers/RelayPeer.h"
#include "simbroker/ctp_session.h"
#include "simbroker/start_broker.h"
#include "support/scratch_folder.h"

namespace {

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
  void TearDown() override { nodify.Disconnect(); }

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
  void LogInOtherSession(const std::string &account) {
    m_other = std::make_unique<CtpSession>(s_broker->CtpAddress(), account);
  }
  // Whether the other session heard the order sent with `orderRef` filled.
  bool OtherSessionHeardFilled(const std::string &orderRef) const {
    return m_other->Heard([&](const CtpSession::Pushed &o) { return orderRef == o.OrderRef && o.OrderStatus == '0'; });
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
  std::unique_ptr<CtpSession> m_other;
};

ScratchFolder *FollowReverseSessionTest::s_state = nullptr;
simbroker::Broker *FollowReverseSessionTest::s_broker = nullptr;

TEST_F(FollowReverseSessionTest, OnlyTheFollowersOwnClosingOrderOpensTheSecondLeg) {
  nodify.Connect(Account(2, L"sim002", L"123456", CtpPort()));
  ASSERT_TRUE(PumpUntil([&] { return nodify.IsLoggedIn(); }));
  ASSERT_NO_FATAL_FAILURE(LogInOtherSession("sim002"));

  // The follower holds nothing, so its closing order is refused and never
  // fills; the other session's order of the same OrderRef fills.
  const int n = g_nFollowRequestId;
  nodify.FollowReverse(ReverseOfALong());
  ASSERT_TRUE(PumpUntilLogged([&] {
    for (const std::wstring &line : log.Of(google::GLOG_ERROR))
      if (line.rfind(L"报单录入失败[nRequestID:" + std::to_wstring(n) + L"]", 0) == 0) return true;
    return false;
  }));
  ASSERT_NO_FATAL_FAILURE(m_other->Trade(AContract().code, '0', '0', 1, std::to_string(n)));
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
  ASSERT_NO_FATAL_FAILURE(m_other->Trade(AContract().code, '0', '0', 1, "long"));
  ASSERT_NO_FATAL_FAILURE(SyncFollower());

  link.DropFromServer(true);
  const int n = g_nFollowRequestId;
  nodify.FollowReverse(ReverseOfALong());
  ASSERT_TRUE(m_other->Spi().WaitFor([&] { return OtherSessionHeardFilled(std::to_string(n)); }));
  link.Cut();
  link.DropFromServer(false);

  ASSERT_TRUE(PumpUntilState(L"登陆成功", 2));
  ASSERT_TRUE(PumpUntilLogged([&] { return FollowOrderLines() == 1; })) << "the second leg was not opened";
  // The opening took the next request number, its OrderRef.
  ASSERT_TRUE(m_other->Spi().WaitFor([&] { return OtherSessionHeardFilled(std::to_string(n + 1)); }));
  EXPECT_EQ(m_other->Positions(), (std::map<int, int>{{'3', 1}})) << "the follower should end short 1";

  link.Cut();
  ASSERT_TRUE(PumpUntilState(L"登陆成功", 3));
  ASSERT_NO_FATAL_FAILURE(SyncFollower());
  EXPECT_EQ(FollowOrderLines(), 1) << "a resumed fill opened the second leg again";
  EXPECT_EQ(m_other->Positions(), (std::map<int, int>{{'3', 1}}));
}

}  // namespace
