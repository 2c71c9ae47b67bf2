// The caller's follow commands through the bridge to the followers' fronts:
// the module as Pellar builds it, two followers on CTP-protocol test fronts.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Window/MAccounts/AccountNodifyManager.h"
#include "maccounts/follow_fixture.h"
#include "pellar/bridge_windows.h"

namespace {

class BridgeFollowTest : public FollowTest {
 protected:
  BridgeFollowTest() {
    for (auto &front : fronts) Script(*front);
  }
  ~BridgeFollowTest() override {
    AccountNodifySetFollow(false);
    for (int id = 1; id <= 2; ++id) AccountNodifyRemove(id);
  }

  void AddFollowers() {
    for (int i = 0; i < 2; ++i)
      AccountNodifyAdd(Account(i + 1, L"F" + std::to_wstring(i + 1), L"pw", fronts[i]->Port()));
    ASSERT_TRUE(PumpUntilState(L"登陆成功", 2));
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(fronts[i]->WaitRequests(kCtpReqQryInstrument, 2));
  }

  // Runs the posted follow work, then waits until everything each follower
  // sent has reached its front.
  void Settle() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    for (int i = 0; i < 2; ++i) ASSERT_NO_FATAL_FAILURE(Sync(*AccountNodifyFind(i + 1), *fronts[i]));
  }

  std::vector<echoStruct::CThostFtdcInputOrderField> Orders(int front) const {
    std::vector<echoStruct::CThostFtdcInputOrderField> orders;
    for (const auto &request : fronts[front]->Requests(kCtpReqOrderInsert))
      orders.push_back(FollowFront::Body<echoStruct::CThostFtdcInputOrderField>(request));
    return orders;
  }

  static CFollowOrderRecord Order(int side, int quantity) {
    return MakeFollowOrderRecord(L"SHFE", L"rb", L"2305", 'F', '2', side, 3500, quantity, 'O');
  }

  std::vector<std::unique_ptr<FollowFront>> fronts = [] {
    std::vector<std::unique_ptr<FollowFront>> made;
    for (int i = 0; i < 2; ++i) made.push_back(std::make_unique<FollowFront>());
    return made;
  }();
  TestCaller caller;
  TestBridge bridge{caller.window.Handle()};
};

TEST_F(BridgeFollowTest, SwitchedOffTheCallersOrdersReachNoFollower) {
  ASSERT_NO_FATAL_FAILURE(AddFollowers());
  bridge.Send(BridgeCommand::SetFollow, nullptr, 0, 0);
  bridge.SendRecord(BridgeCommand::FollowOrder, Order('B', 1));
  ASSERT_NO_FATAL_FAILURE(Settle());
  for (int i = 0; i < 2; ++i) EXPECT_TRUE(Orders(i).empty());
}

TEST_F(BridgeFollowTest, SwitchedOnEveryFollowerPlacesEachOrderOnceInOrder) {
  ASSERT_NO_FATAL_FAILURE(AddFollowers());
  bridge.Send(BridgeCommand::SetFollow, nullptr, 0, 1);
  bridge.SendRecord(BridgeCommand::FollowOrder, Order('B', 1));
  bridge.SendRecord(BridgeCommand::FollowOrder, Order('X', 5));  // no side a front knows
  bridge.SendRecord(BridgeCommand::FollowOrder, Order('S', 2));
  ASSERT_NO_FATAL_FAILURE(Settle());
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const auto orders = Orders(i);
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(orders[0].direction(), '0');
    EXPECT_EQ(orders[0].volumetotaloriginal(), 1);
    EXPECT_EQ(orders[1].direction(), '1');
    EXPECT_EQ(orders[1].volumetotaloriginal(), 2);
  }
}

TEST_F(BridgeFollowTest, ReverseAndCancelReachTheFollowers) {
  ASSERT_NO_FATAL_FAILURE(AddFollowers());
  bridge.Send(BridgeCommand::SetFollow, nullptr, 0, 1);
  bridge.SendRecord(BridgeCommand::FollowReverse,
                    MakeFollowReverseRecord(L"SHFE", L"rb", L"2305", 'F', 'S', 4));
  bridge.SendRecord(BridgeCommand::FollowCancel, Order('B', 1));
  ASSERT_NO_FATAL_FAILURE(Settle());
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const auto orders = Orders(i);
    ASSERT_EQ(orders.size(), 1u);  // the reverse's opening order; no position to close
    EXPECT_EQ(orders[0].direction(), '0');
    EXPECT_EQ(orders[0].volumetotaloriginal(), 4);
    EXPECT_EQ(fronts[i]->Requests(kCtpReqQryOrder).size(), 1u);  // the cancel looks the order up
  }
  EXPECT_EQ(log.Count(google::GLOG_INFO, L"收到撤单请求"), 1);
}

// An Exit right behind an order (the caller's last order before it quits)
// still places the order: the queued command runs as the bridge closes.
TEST_F(BridgeFollowTest, AnOrderQueuedBeforeExitStillReachesTheFollowers) {
  ASSERT_NO_FATAL_FAILURE(AddFollowers());
  bridge.Send(BridgeCommand::SetFollow, nullptr, 0, 1);
  bridge.SendRecord(BridgeCommand::FollowOrder, Order('B', 3));
  bridge.Send(BridgeCommand::Exit, nullptr, 0);
  EXPECT_FALSE(IsWindow(bridge.window.Handle()));
  ASSERT_NO_FATAL_FAILURE(Settle());
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const auto orders = Orders(i);
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].volumetotaloriginal(), 3);
  }
}

}  // namespace
