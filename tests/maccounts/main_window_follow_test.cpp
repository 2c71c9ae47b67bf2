// The main window's part in following: it makes both follower windows when
// it initialises, hidden and owned by it, and deletes both when it goes; its
// three follow operations reach a logged-in follower's front as the orders
// and the order query of the records they build.
#include <gtest/gtest.h>

#include "Utils/UserInfo.h"
#include "Window/MAccounts/AccountDlg.h"
#include "Window/MAccounts/AccountNodifyManager.h"
#include "Window/MAccounts/OrderDlg.h"
#include "maccounts/main_window_follower.h"
#include "support/main_window_fixture.h"
#include "support/market_contract.h"

#include <soui/controls/SMenuEx.h>

namespace {

using MainWindowFollowTest = MainWindowFixture;

TEST_F(MainWindowFollowTest, InitialisationMakesBothFollowerWindowsAndTheEndDeletesThem) {
  EXPECT_EQ(CAccountDlg::GetInstance(), nullptr);
  EXPECT_EQ(COrderDlg::GetInstance(), nullptr);
  CMainDlg &main = OpenMainWindow();
  CAccountDlg *accounts = CAccountDlg::GetInstance();
  COrderDlg *orders = COrderDlg::GetInstance();
  ASSERT_NE(accounts, nullptr);
  ASSERT_NE(orders, nullptr);
  for (SOUI::SHostWnd *follower : {static_cast<SOUI::SHostWnd *>(accounts), static_cast<SOUI::SHostWnd *>(orders)}) {
    EXPECT_NE(follower->GetHwnd(), nullptr);
    EXPECT_EQ(follower->GetOwnerHwnd(), main.GetHwnd());
    EXPECT_FALSE(follower->IsWindowVisible());
  }
  CloseMainWindow();
  EXPECT_EQ(CAccountDlg::GetInstance(), nullptr);
  EXPECT_EQ(COrderDlg::GetInstance(), nullptr);
}

TEST_F(MainWindowFollowTest, TheSystemMenuCentresAndShowsEachFollowerWindowOnceLoggedIn) {
  CMainDlg &main = OpenMainWindow();
  main.ShowWindow(SW_SHOW);
  CUserInfo::GetInstance()->SetLoginState(2);
  struct Item {
    int id;
    SOUI::SHostWnd *window;
  };
  for (const Item &item : {Item{104, CAccountDlg::GetInstance()}, Item{105, COrderDlg::GetInstance()}}) {
    ASSERT_FALSE(item.window->IsWindowVisible());
    SOUI::SMenuEx::SetTrackHook([&](SOUI::SMenuEx *) { return item.id; });
    KitDriver(&main).Click(L"btn_sys");
    SOUI::SMenuEx::SetTrackHook(nullptr);
    EXPECT_TRUE(item.window->IsWindowVisible()) << item.id;
    // Screen rectangles of the two host windows.
    const SOUI::CRect shown = item.window->GetWindowRect();
    const SOUI::CRect owner = main.GetWindowRect();
    EXPECT_NEAR(shown.CenterPoint().x, owner.CenterPoint().x, 1) << item.id;
    EXPECT_NEAR(shown.CenterPoint().y, owner.CenterPoint().y, 1) << item.id;
  }
  CUserInfo::GetInstance()->SetLoginState(0);
}

// A follower on its own front, logged in while the main window is open.
using MainWindowFollowOrdersTest = MainWindowFollowerFixture;

TEST_F(MainWindowFollowOrdersTest, EachOperationReachesTheFollowerAsItsRecord) {
  CMainDlg &main = OpenMainWindow();
  AccountNodifySetFollow(true);

  main.FollowPlaceOrder(L"SHFE", L"rb", L"2305", 'F', '2', 'S', 3500.2, 3, 'C');
  const auto order = Order(0);
  EXPECT_EQ(order.instrumentid(), "rb2305");
  EXPECT_EQ(order.exchangeid(), "SHFE");
  EXPECT_EQ(order.orderpricetype(), '2');
  EXPECT_EQ(order.direction(), '1');
  EXPECT_EQ(order.comboffsetflag(), "1");
  EXPECT_EQ(order.limitprice(), 3500.2);
  EXPECT_EQ(order.volumetotaloriginal(), 3);

  // A reverse of a 2-hand long closes it at market first; contract and
  // commodity are cut to ten characters.
  main.FollowReverseOrder(L"SHFE", L"rb", L"2305abcdefghij", 'F', 'B', 2);
  const auto reverse = Order(1);
  EXPECT_EQ(reverse.instrumentid(), "rb2305abcdef");
  EXPECT_EQ(reverse.orderpricetype(), '1');
  EXPECT_EQ(reverse.direction(), '1');
  EXPECT_EQ(reverse.comboffsetflag(), "1");
  EXPECT_EQ(reverse.limitprice(), 0);
  EXPECT_EQ(reverse.volumetotaloriginal(), 2);

  // A cancel starts with the follower's order query.
  main.FollowCancelOrder(L"SHFE", L"rb", L"2305", 'F', '2', 'S', 3500.2, 3, 'C');
  EXPECT_TRUE(m_front.WaitRequests(kCtpReqQryOrder, 1));
}

TEST_F(MainWindowFollowOrdersTest, SubmittedOrderReachesTheFollowerWithTheSameValues) {
  CMainDlg &main = OpenMainWindow();
  AccountNodifySetFollow(true);
  const CContract &contract = AddMarketContract(L"SHFE", 'F', L"rb", L"2305", 1);
  main.SubmitOrder(contract, 'B', 'O', '2', 2, 3600);
  const auto order = Order(0);
  EXPECT_EQ(order.instrumentid(), "rb2305");
  EXPECT_EQ(order.exchangeid(), "SHFE");
  EXPECT_EQ(order.orderpricetype(), '2');
  EXPECT_EQ(order.direction(), '0');
  EXPECT_EQ(order.comboffsetflag(), "0");
  EXPECT_EQ(order.limitprice(), 3600);
  EXPECT_EQ(order.volumetotaloriginal(), 2);
}

TEST_F(MainWindowFollowOrdersTest, SwitchedOffTheOperationsSendNothing) {
  CMainDlg &main = OpenMainWindow();
  main.FollowPlaceOrder(L"SHFE", L"rb", L"2305", 'F', '2', 'S', 3500.2, 3, 'C');
  main.FollowReverseOrder(L"SHFE", L"rb", L"2305", 'F', 'B', 2);
  main.FollowCancelOrder(L"SHFE", L"rb", L"2305", 'F', '2', 'S', 3500.2, 3, 'C');
  EXPECT_EQ(SettledOrderCount(), 0u);
  EXPECT_TRUE(m_front.Requests(kCtpReqQryOrder).empty());
}

}  // namespace
