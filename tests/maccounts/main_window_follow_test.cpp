// The main window's part in the follower windows: it makes both when it
// initialises, hidden and owned by it, and deletes both when it goes.
#include <gtest/gtest.h>

#include "Window/MAccounts/AccountDlg.h"
#include "Window/MAccounts/OrderDlg.h"
#include "support/main_window_fixture.h"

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

}  // namespace
