// The main window with one follower on its own front, logged in before the
// test begins; Order(i) waits for the follower's i-th order and reads it.
// The follow switch stays off unless a test turns it on; TearDown turns it
// off and removes the follower.
#pragma once

#include <gtest/gtest.h>

#include "Window/MAccounts/AccountNodifyManager.h"
#include "maccounts/follow_front.h"
#include "support/main_window_fixture.h"

class MainWindowFollowerFixture : public MainWindowFixture {
 protected:
  static constexpr int kFollowerId = 7;

  static void SetUpTestSuite() { SetUpFollowTestProcess(); }

  void SetUp() override {
    MainWindowFixture::SetUp();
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
    MainWindowFixture::TearDown();
  }

  // The body of the follower's `index`-th order, once it has arrived.
  echoStruct::CThostFtdcInputOrderField Order(size_t index) {
    EXPECT_TRUE(m_front.WaitRequests(kCtpReqOrderInsert, index + 1));
    const auto orders = m_front.Requests(kCtpReqOrderInsert);
    if (orders.size() <= index) return {};
    return FollowFront::Body<echoStruct::CThostFtdcInputOrderField>(orders[index]);
  }

  FollowFront m_front;
};
