// One follower on its own front, added to a main-window fixture and logged
// in once that fixture is set up: WithLoggedInFollower<MainWindowFixture>
// for the window as tests open it, WithLoggedInFollower<BoardFixture> for the
// order boards ready to order. Order(i) waits for the follower's i-th order
// and reads it. The follow switch stays off unless a test turns it on;
// TearDown turns it off and removes the follower before the base fixture's
// own tear-down.
#pragma once

#include <gtest/gtest.h>

#include "Window/MAccounts/AccountNodifyManager.h"
#include "maccounts/follow_front.h"
#include "support/main_window_fixture.h"

template <class Base>
class WithLoggedInFollower : public Base {
 protected:
  static constexpr int kFollowerId = 7;

  static void SetUpTestSuite() { SetUpFollowTestProcess(); }

  void SetUp() override {
    Base::SetUp();
    if (testing::Test::HasFatalFailure()) return;
    m_front.AddTwoMarkets();
    CAccountRecord account;
    account.m_id = kFollowerId;
    account.m_address = L"127.0.0.1";
    account.m_port = m_front.Port();
    account.m_account = L"F7";
    account.m_password = L"pw";
    AccountNodifyAdd(account);
    ASSERT_TRUE(SOUI::SMessageLoop::PumpUntil([] { return AccountNodifyFind(kFollowerId)->IsLoggedIn(); }, 10000));
  }
  void TearDown() override {
    AccountNodifySetFollow(false);
    AccountNodifyRemove(kFollowerId);
    Base::TearDown();
  }

  // The body of the follower's `index`-th order, once it has arrived.
  echoStruct::CThostFtdcInputOrderField Order(size_t index) {
    EXPECT_TRUE(m_front.WaitRequests(kCtpReqOrderInsert, index + 1));
    const auto orders = m_front.Requests(kCtpReqOrderInsert);
    if (orders.size() <= index) return {};
    return FollowFront::Body<echoStruct::CThostFtdcInputOrderField>(orders[index]);
  }

  // The follower's orders so far, counted once every request sent before
  // this call has arrived: the follower's connection keeps the order of its
  // requests, so a trade query sent now comes after all of them.
  size_t SettledOrderCount() {
    const size_t queries = m_front.Requests(kCtpReqQryTrade).size();
    EXPECT_EQ(AccountNodifyQueryTrades(kFollowerId), 0);
    EXPECT_TRUE(m_front.WaitRequests(kCtpReqQryTrade, queries + 1));
    return m_front.Requests(kCtpReqOrderInsert).size();
  }

  FollowFront m_front;
};

using MainWindowFollowerFixture = WithLoggedInFollower<MainWindowFixture>;
