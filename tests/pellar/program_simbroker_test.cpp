// Pellar's followers on the simulated broker's CTP front, Pellar started
// and driven by a caller as its users do: a follow reverse opens the second
// leg on every follower, also on one whose link was down while its close
// filled.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CtpPackage.h"
#include "peers/RelayPeer.h"
#include "program_fixture.h"
#include "simbroker/ctp_session.h"
#include "simbroker/start_broker.h"

namespace {

uint16_t PortOf(const std::string &address) {
  return static_cast<uint16_t>(std::stoi(address.substr(address.rfind(':') + 1)));
}

// Whether a follower has logged in through `link` since the link's
// connection `connection` was made: its subscription follows the login.
bool SubscribedThrough(const peers::RelayPeer &link, size_t connection) {
  evpp::Buffer input;
  const std::string bytes = link.BytesFrom(connection);
  input.Append(bytes.data(), bytes.size());
  CtpPackage package;
  while (package.Decode(&input))
    if (package.header().command == kCtpSubscribePrivateTopic) return true;
  return false;
}

class PellarSimbrokerTest : public PellarProgramTest {
 protected:
  void SetUp() override { ASSERT_NE(m_broker, nullptr); }

  // Stores one follower account a link, each with the test accounts'
  // password, in the program folder's User/7001/data.db.
  void StoreFollowers(const std::vector<std::pair<std::wstring, uint16_t>> &followers) {
    OverrideProgramFilePath(m_folder.WidePath() + L"Pellar");
    CQXDatabase &db = *CQXDatabase::GetInstance();
    ASSERT_TRUE(db.Open(L"7001"));
    for (const auto &[account, port] : followers) {
      CAccountRecord record;
      record.m_address = L"127.0.0.1";
      record.m_port = port;
      record.m_account = account;
      record.m_password = L"123456";
      record.m_nickname = L"跟单";
      ASSERT_GT(db.InsertAccount(record), 0);
    }
  }

  const simbroker::Contract &AContract() const { return m_broker->GetMarket().Contracts().front(); }
  CFollowOrderRecord ReverseOfALong(int lots) const {
    const simbroker::Contract &c = AContract();
    const simbroker::Commodity &m = m_broker->GetMarket().CommodityOf(c);
    return MakeFollowReverseRecord(AnsiToWide(m.exchangeNo), AnsiToWide(m.no), AnsiToWide(c.no), m.type, 'B', lots);
  }

  ScratchFolder m_state{"pellar-simbroker"};
  std::unique_ptr<simbroker::Broker> m_broker{StartBroker(m_state.Path() + "keys", 3, 1)};
};

// Two followers hold a long of 2; the main account reverses. One
// follower's link brings nothing back once the reverse was sent and then
// drops, while its close fills: logged in again, that follower still opens
// its short, and both end short 2.
TEST_F(PellarSimbrokerTest, AReverseOpensTheSecondLegAlsoOnAFollowerWhoseLinkDroppedMeanwhile) {
  const uint16_t front = PortOf(m_broker->CtpAddress());
  peers::RelayPeer cut(front), kept(front);
  ASSERT_NO_FATAL_FAILURE(StoreFollowers({{L"sim001", cut.Port()}, {L"sim002", kept.Port()}}));
  CtpSession first(m_broker->CtpAddress(), "sim001"), second(m_broker->CtpAddress(), "sim002");
  for (CtpSession *account : {&first, &second}) {
    ASSERT_NO_FATAL_FAILURE(account->Trade(AContract().code, '0', '0', 2, "long"));
  }

  peers::PellarCaller caller;
  const pid_t pid = Start(caller);
  const HWND bridge = caller.WaitHello(kWaitMs);
  ASSERT_NE(bridge, nullptr);
  ASSERT_TRUE(cut.WaitFor([&] { return SubscribedThrough(cut, 0); }, std::chrono::milliseconds(kWaitMs)));
  ASSERT_TRUE(kept.WaitFor([&] { return SubscribedThrough(kept, 0); }, std::chrono::milliseconds(kWaitMs)));

  caller.Send(bridge, Code(BridgeCommand::SetFollow), nullptr, 0, 1);
  cut.DropFromServer(true);
  const auto reverse = Bytes(ReverseOfALong(2));
  EXPECT_EQ(caller.Send(bridge, Code(BridgeCommand::FollowReverse), reverse.data(), kFollowOrderRecordSize), 0);
  auto closed = [](const CtpSession::Pushed &o) { return o.CombOffsetFlag[0] == '1' && o.OrderStatus == '0'; };
  ASSERT_TRUE(first.WaitHeard(closed));
  cut.Cut();
  cut.DropFromServer(false);

  // Each follower's short, once its follower has heard its close filled.
  auto shortOpened = [](const CtpSession::Pushed &o) {
    return o.Direction == '1' && o.CombOffsetFlag[0] == '0' && o.OrderStatus == '0';
  };
  EXPECT_TRUE(second.WaitHeard(shortOpened));
  EXPECT_TRUE(first.WaitHeard(shortOpened)) << "the follower whose link dropped stayed flat";
  EXPECT_EQ(first.Positions(), (std::map<int, int>{{'3', 2}}));
  EXPECT_EQ(second.Positions(), (std::map<int, int>{{'3', 2}}));

  caller.DestroyWindow();
  EXPECT_EQ(caller.Send(bridge, Code(BridgeCommand::Exit), nullptr, 0), 0);
  EXPECT_EQ(caller.WaitExit(pid, kWaitMs), 0);
}

}  // namespace
