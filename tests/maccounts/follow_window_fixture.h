// What the follower-window tests share: Norvik's resources and widgets, a
// notify centre, a scratch database, window timers on a clock the test
// moves, an owner window in the main window's place, a stepping wall clock
// for the follower log, and helpers to read the windows' lists.
#pragma once

#include <gtest/gtest.h>
#include <soui/SMessageLoop.h>
#include <soui/SNotifyCenter.h>
#include <soui/controls/SListCtrl.h>
#include <soui/controls/SListView.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Utils/DBManager.h"
#include "Window/MAccounts/AccountNodifyManager.h"
#include "evpp/time_scale.h"
#include "maccounts/follow_front.h"
#include "maccounts/stepping_wall_clock.h"
#include "support/kit_driver.h"
#include "support/scratch_database.h"
#include "support/time_scale.h"
#include "support/timer_clock.h"
#include "window/dialog_fixture.h"

class FollowWindowTest : public DialogTest {
 protected:
  static constexpr DWORD kWaitMs = 10000;
  static void SetUpTestSuite() { SetUpFollowTestProcess(); }

  void SetUp() override {
    DialogTest::SetUp();
    ASSERT_TRUE(database.Opened());
    owner.Create(nullptr);
  }
  void TearDown() override {
    for (int64_t id : m_added) AccountNodifyRemove(static_cast<int>(id));
    owner.DestroyWindow();
    DialogTest::TearDown();
  }

  // Makes the window owned by `owner` and shows it, as the main window's
  // menu does.
  template <class Dlg>
  std::unique_ptr<Dlg> Open() {
    auto dlg = std::make_unique<Dlg>(owner.GetHwnd());
    dlg->ShowWindow(SW_SHOW);
    dlg->UpdateWindow();
    return dlg;
  }

  // Stores an account in the table and returns it with its id.
  CAccountRecord Store(const std::wstring &account, uint16_t port, const std::wstring &password = L"pw-secret") {
    CAccountRecord record;
    record.m_address = L"127.0.0.1";
    record.m_port = port;
    record.m_account = account;
    record.m_password = password;
    record.m_nickname = L"备注" + account;
    record.m_id = DBInsertAccount(record);
    EXPECT_GT(record.m_id, 0);
    return record;
  }
  // Connects an account as the follower-account window does, and removes
  // it when the test ends.
  void Connect(const CAccountRecord &record) {
    AccountNodifyAdd(record);
    m_added.push_back(record.m_id);
  }
  void RemoveLater(int64_t id) { m_added.push_back(id); }

  bool PumpUntil(const std::function<bool()> &done) { return SOUI::SMessageLoop::PumpUntil(done, kWaitMs); }
  // Runs the window timers that fall due within `ms`.
  void Elapse(ULONGLONG ms) {
    timers.Advance(ms);
    SOUI::SMessageLoop::PumpMessages();
  }

  // The text of cell `name` in row `row` of `list`, as drawn: the list is
  // painted first, so the row must be in sight.
  static std::wstring Cell(SOUI::SHostWnd &host, SOUI::SMCListView *list, int row, const wchar_t *name) {
    host.UpdateWindow();
    SOUI::SItemPanel *panel = list != nullptr ? list->GetItemPanel(row) : nullptr;
    SOUI::SWindow *cell = panel != nullptr ? panel->FindChildByName(name) : nullptr;
    EXPECT_NE(cell, nullptr) << "no cell in row " << row;
    return cell != nullptr ? std::wstring(cell->GetWindowText().c_str()) : std::wstring();
  }
  static int Rows(SOUI::SMCListView *list) {
    return list != nullptr && list->GetAdapter() != nullptr ? list->GetAdapter()->getCount() : -1;
  }
  // Every cell of every row of a list control.
  static std::vector<std::vector<std::wstring>> Rows(SOUI::SListCtrl *list) {
    std::vector<std::vector<std::wstring>> rows;
    for (int i = 0; list != nullptr && i < list->GetItemCount(); ++i) {
      std::vector<std::wstring> cells;
      for (int c = 0; c < list->GetColumnCount(); ++c) cells.emplace_back(list->GetSubItemText(i, c).c_str());
      rows.push_back(cells);
    }
    return rows;
  }
  // Clicks row `row` of `list` as the user does.
  static void ClickRow(KitDriver &drive, SOUI::SHostWnd &host, SOUI::SMCListView *list, int row) {
    host.UpdateWindow();
    drive.ClickAt(list->GetItemRect(row).CenterPoint());
  }

  SOUI::SNotifyCenter center;
  ScratchDatabase database;
  FakeTimerClock timers;
  ScopedTimeScale timeScale{evpp::SetTimeScale, 0.01};
  SOUI::SHostWnd owner{L"LAYOUT:XML_MESSAGEBOX"};  // the main window's place
  SteppingWallClock wallClock;  // the follower log's lines never share a time

 private:
  std::vector<int64_t> m_added;  // connections to remove at the end
};
