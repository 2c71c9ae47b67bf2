// The follow manager with several followers on their own fronts: the
// switch, who receives a broadcast, adding, finding, updating and removing
// connections. The records are built as the main window's three follow
// operations build them.
#include <glog/logging.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Window/MAccounts/AccountNodifyManager.h"
#include "maccounts/follow_fixture.h"

namespace {

class FollowManagerTest : public FollowTest {
 protected:
  FollowManagerTest() {
    for (auto &front : fronts) Script(*front);
  }
  ~FollowManagerTest() override {
    AccountNodifySetFollow(false);
    for (int id = 1; id <= 3; ++id) AccountNodifyRemove(id);
  }

  // Followers 1 and 2 log in; follower 3's front refuses its login.
  void AddThreeFollowers() {
    fronts[2]->RefuseLogin(3, "密码错误");
    for (int i = 0; i < 3; ++i)
      AccountNodifyAdd(Account(i + 1, L"F" + std::to_wstring(i + 1), L"pw", fronts[i]->Port()));
    ASSERT_TRUE(PumpUntilState(L"登陆成功", 2));
    ASSERT_TRUE(PumpUntilState(L"登陆失败", 1));
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(fronts[i]->WaitRequests(kCtpReqQryInstrument, 2));
  }

  // Everything each logged-in follower sent before has reached its front.
  void SyncAll() {
    for (int i = 0; i < 2; ++i) ASSERT_NO_FATAL_FAILURE(Sync(*AccountNodifyFind(i + 1), *fronts[i]));
  }

  // The threads of this process.
  static size_t ThreadCount() {
    size_t count = 0;
    for ([[maybe_unused]] const auto &task : std::filesystem::directory_iterator("/proc/self/task")) ++count;
    return count;
  }

  size_t Sent(int front, int command) const { return fronts[front]->Requests(command).size(); }

  std::vector<std::unique_ptr<FollowFront>> fronts = [] {
    std::vector<std::unique_ptr<FollowFront>> made;
    for (int i = 0; i < 3; ++i) made.push_back(std::make_unique<FollowFront>());
    return made;
  }();
};

TEST_F(FollowManagerTest, SwitchedOffNothingReachesAnyFollower) {
  ASSERT_NO_FATAL_FAILURE(AddThreeFollowers());
  EXPECT_FALSE(AccountNodifyGetFollow());
  AccountNodifyBroadcastOrder(MakeFollowOrderRecord(L"SHFE", L"rb", L"2305", 'F', '2', 'B', 3500, 1, 'O'));
  AccountNodifyBroadcastReverse(MakeFollowReverseRecord(L"SHFE", L"rb", L"2305", 'F', 'B', 1));
  const CFollowOrderRecord cancel = MakeFollowOrderRecord(L"SHFE", L"rb", L"2305", 'F', '2', 'B', 3500, 1, 'O');
  AccountNodifyBroadcastCancel(&cancel);
  ASSERT_NO_FATAL_FAILURE(SyncAll());
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Sent(i, kCtpReqOrderInsert), 0u);
    EXPECT_EQ(Sent(i, kCtpReqQryOrder), 0u);
  }
  EXPECT_EQ(log.Count(google::GLOG_INFO, L"收到撤单请求"), 0);
}

TEST_F(FollowManagerTest, SwitchedOnEveryLoggedInFollowerAndOnlyThoseFollow) {
  ASSERT_NO_FATAL_FAILURE(AddThreeFollowers());
  AccountNodifySetFollow(true);
  EXPECT_TRUE(AccountNodifyGetFollow());
  ASSERT_FALSE(AccountNodifyFind(3)->IsLoggedIn());

  AccountNodifyBroadcastOrder(MakeFollowOrderRecord(L"SHFE", L"rb", L"2305", 'F', '2', 'S', 3501, 2, 'C'));
  const int n = g_nFollowRequestId;
  AccountNodifyBroadcastReverse(MakeFollowReverseRecord(L"SHFE", L"rb", L"2305", 'F', 'S', 4));
  const CFollowOrderRecord cancel = MakeFollowOrderRecord(L"SHFE", L"rb", L"2305", 'F', '2', 'S', 3501, 2, 'C');
  AccountNodifyBroadcastCancel(&cancel);
  ASSERT_NO_FATAL_FAILURE(SyncAll());
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const auto orders = fronts[i]->Requests(kCtpReqOrderInsert);
    ASSERT_EQ(orders.size(), 2u);
    const auto order = FollowFront::Body<echoStruct::CThostFtdcInputOrderField>(orders[0]);
    EXPECT_EQ(order.direction(), '1');
    EXPECT_EQ(order.comboffsetflag(), "1");
    EXPECT_EQ(order.limitprice(), 3501);
    EXPECT_EQ(order.volumetotaloriginal(), 2);
    const auto reverse = FollowFront::Body<echoStruct::CThostFtdcInputOrderField>(orders[1]);
    EXPECT_EQ(reverse.direction(), '0');
    EXPECT_EQ(reverse.volumetotaloriginal(), 4);
    // Request numbers run across the accounts: the reverse took n and n + 1,
    // the cancel n + 2 and n + 3.
    EXPECT_EQ(orders[1].header.requestId, n + i);
    EXPECT_EQ(fronts[i]->Requests(kCtpReqQryOrder).at(0).header.requestId, n + 2 + i);
  }
  EXPECT_EQ(Sent(2, kCtpReqOrderInsert), 0u);
  EXPECT_EQ(Sent(2, kCtpReqQryOrder), 0u);
  EXPECT_EQ(g_nFollowRequestId, n + 4);
  EXPECT_EQ(log.Count(google::GLOG_INFO, L"收到撤单请求"), 1);
}

// A follower's row id is 64-bit: its connection is found, queried and
// removed by the whole id, never by its low 32 bits.
TEST_F(FollowManagerTest, ConnectionsAreFoundByTheirWholeId) {
  const int64_t id = (int64_t{1} << 32) + 1;
  AccountNodifyAdd(Account(id, L"F1", L"pw", fronts[0]->Port()));
  ASSERT_TRUE(PumpUntilState(L"登陆成功"));
  ASSERT_NE(AccountNodifyFind(id), nullptr);
  EXPECT_EQ(AccountNodifyFind(id)->GetAccountId(), id);
  EXPECT_EQ(AccountNodifyFind(1), nullptr);
  AccountNodifyRemove(1);
  EXPECT_NE(AccountNodifyFind(id), nullptr);
  AccountNodifyRemove(id);
  EXPECT_EQ(AccountNodifyFind(id), nullptr);
}

TEST_F(FollowManagerTest, AddingAnIdTwiceKeepsOneConnectionAndUnknownIdsDoNothing) {
  AccountNodifyAdd(Account(1, L"F1", L"pw", fronts[0]->Port()));
  AccountNodifyAdd(Account(1, L"F1-again", L"pw", fronts[1]->Port()));
  ASSERT_TRUE(PumpUntilState(L"登陆成功"));
  ASSERT_NE(AccountNodifyFind(1), nullptr);
  EXPECT_EQ(AccountNodifyFind(1)->GetAccountId(), 1);
  EXPECT_EQ(fronts[0]->peer().Accepted(), 1u);
  EXPECT_EQ(fronts[1]->peer().Accepted(), 0u);

  EXPECT_EQ(AccountNodifyFind(99), nullptr);
  AccountNodifyRemove(99);
  EXPECT_EQ(AccountNodifyQueryPositions(99), 0);
  EXPECT_EQ(AccountNodifyQueryOrders(99), 0);
  EXPECT_EQ(AccountNodifyQueryTrades(99), 0);
  EXPECT_NE(AccountNodifyFind(1), nullptr);

  // The known id's queries reach its front.
  EXPECT_EQ(AccountNodifyQueryPositions(1), 0);
  EXPECT_EQ(AccountNodifyQueryOrders(1), 0);
  EXPECT_EQ(AccountNodifyQueryTrades(1), 0);
  EXPECT_TRUE(fronts[0]->WaitRequests(kCtpReqQryTrade, 1));
  EXPECT_EQ(Sent(0, kCtpReqQryInvestorPosition), 1u);
  EXPECT_EQ(Sent(0, kCtpReqQryOrder), 1u);
}

TEST_F(FollowManagerTest, RemoveEndsTheLinkAndNoCallbackFollows) {
  AccountNodifyAdd(Account(1, L"F1", L"pw", fronts[0]->Port()));
  ASSERT_TRUE(PumpUntilState(L"登陆成功"));
  // The front keeps pushing while the connection goes away.
  echoStruct::CThostFtdcOrderField order;
  order.set_orderstatus('3');
  for (int i = 0; i < 200; ++i) fronts[0]->Send(kCtpRtnOrder, 0, order);
  AccountNodifyRemove(1);
  EXPECT_EQ(AccountNodifyFind(1), nullptr);
  EXPECT_TRUE(fronts[0]->peer().WaitFor([&] { return fronts[0]->peer().Closed() == 1; }));
  // No reconnection: the link is gone for good.
  SOUI::SMessageLoop::PumpUntil([] { return false; }, 100);
  EXPECT_EQ(fronts[0]->peer().Accepted(), 1u);
}

// What a program does before it ends: when the call returns, every
// connection's library thread has ended, so none runs on into static
// destruction.
TEST_F(FollowManagerTest, RemoveAllEndsEveryConnectionAndItsThreadAtOnce) {
  const size_t threadsBefore = ThreadCount();
  ASSERT_NO_FATAL_FAILURE(AddThreeFollowers());
  ASSERT_GT(ThreadCount(), threadsBefore);
  AccountNodifyRemoveAll();
  EXPECT_EQ(ThreadCount(), threadsBefore);
  for (int id = 1; id <= 3; ++id) EXPECT_EQ(AccountNodifyFind(id), nullptr) << id;
  for (auto &front : fronts) EXPECT_TRUE(front->peer().WaitFor([&] { return front->peer().Closed() == 1; }));
}

TEST_F(FollowManagerTest, UpdateOfTheSameIdSignsInAgainWithTheNewValues) {
  AccountNodifyAdd(Account(1, L"F1", L"old-pw", fronts[0]->Port()));
  ASSERT_TRUE(PumpUntilState(L"登陆成功"));
  CAccountNodify *nodify = AccountNodifyFind(1);
  ASSERT_TRUE(nodify->IsLoggedIn());

  // Another id: nothing.
  nodify->Update(Account(2, L"other", L"pw", fronts[1]->Port()));
  EXPECT_TRUE(nodify->IsLoggedIn());
  EXPECT_EQ(nodify->GetAccountId(), 1);

  nodify->Update(Account(1, L"F1-new", L"new-pw", fronts[1]->Port()));
  // The old library object was released inside Update: its link is closed.
  EXPECT_FALSE(nodify->IsLoggedIn());
  EXPECT_TRUE(fronts[0]->peer().WaitFor([&] { return fronts[0]->peer().Closed() == 1; }));
  ASSERT_TRUE(PumpUntilState(L"登陆成功", 2));
  EXPECT_TRUE(nodify->IsLoggedIn());
  EXPECT_EQ(AccountNodifyFind(1), nodify);
  const auto login =
      FollowFront::Body<echoStruct::CThostFtdcReqUserLoginField>(fronts[1]->Requests(kCtpReqUserLogin).at(0));
  EXPECT_EQ(login.userid(), WideToAnsi(L"F1-new"));
  EXPECT_EQ(login.password(), "new-pw");
  EXPECT_EQ(fronts[0]->peer().Accepted(), 1u);
  EXPECT_EQ(fronts[0]->Requests(kCtpReqUserLogin).size(), 1u);
}

}  // namespace
