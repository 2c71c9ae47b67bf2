// The follower-account window over a scratch account table and, where an
// account connects, the CTP-protocol test front: listing, choosing, adding,
// changing and deleting accounts, their errors, the states and the log.
#include <gtest/gtest.h>
#include <soui/SHostDialog.h>
#include <soui/controls/SRichEdit.h>
#include <win32/systemtime.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Utils/DBStatement.h"
#include "Utils/Encoding.h"
#include "Window/MAccounts/AccountDlg.h"
#include "maccounts/follow_window_fixture.h"

namespace {

// The tests work the window the way a user does: Type fills the edits, a click presses a button,
// and the outcome is read from the error text, the list, the account table and the requests the
// front received. Comparing these places shows whether a refused or failed action left traces in
// one of them.
class AccountDlgTest : public FollowWindowTest {
 protected:
  // The base fixture is set up first. The front is a member and exists by then, so the tests can
  // use its port in the accounts they store.
  void SetUp() override {
    FollowWindowTest::SetUp();
    front.AddTwoMarkets();
  }

  std::unique_ptr<CAccountDlg> Open() { return FollowWindowTest::Open<CAccountDlg>(); }

  struct Edits {
    std::wstring address, port, account, password, nickname;
  };
  // Sets all five edits, so nothing typed for an earlier case, or filled in by choosing a row, is
  // left over.
  static void Type(KitDriver &drive, const Edits &edits) {
    drive.Find(L"edt_address")->SetWindowText(edits.address.c_str());
    drive.Find(L"edt_port")->SetWindowText(edits.port.c_str());
    drive.Find(L"edt_account")->SetWindowText(edits.account.c_str());
    drive.Find(L"edt_passwd")->SetWindowText(edits.password.c_str());
    drive.Find(L"edt_nickname")->SetWindowText(edits.nickname.c_str());
  }
  // Types each case's values and presses `button`: the case's error shows.
  struct Refusal {
    Edits edits;
    std::wstring error;
  };
  // The cases share one window, and each error must replace the one before it. Neighbouring cases
  // therefore need different texts, or a button that did nothing would pass unnoticed.
  static void ExpectRefusals(KitDriver &drive, const wchar_t *button, const std::vector<Refusal> &cases) {
    for (const Refusal &c : cases) {
      // The trace message is narrow text, hence the conversion.
      SCOPED_TRACE(WideToAnsi(c.error));
      Type(drive, c.edits);
      drive.Click(button);
      EXPECT_EQ(Text(drive, L"txt_error"), c.error);
    }
  }
  static std::wstring Text(KitDriver &drive, const wchar_t *name) { return drive.Find(name)->GetWindowText().c_str(); }
  static SOUI::SMCListView *Accounts(KitDriver &drive) { return drive.Find<SOUI::SMCListView>(L"mc_account"); }

  // What the table holds, by account text.
  static std::vector<std::wstring> StoredAccounts() {
    std::vector<CAccountRecord> records;
    DBSelectAccounts(records);
    std::vector<std::wstring> accounts;
    for (const CAccountRecord &r : records) accounts.push_back(r.m_account);
    return accounts;
  }
  // What the list shows, by account cell.
  static std::vector<std::wstring> ListedAccounts(CAccountDlg &dlg, KitDriver &drive) {
    std::vector<std::wstring> accounts;
    for (int i = 0; i < Rows(Accounts(drive)); ++i) accounts.push_back(Cell(dlg, Accounts(drive), i, L"txt_account"));
    return accounts;
  }
  // Makes every statement of `what` ("insert", "update", "delete") on the
  // account table fail, as a full or broken disk would.
  static void RefuseStatements(const char *what) {
    // For "insert" this gives a trigger named refuse_insert that runs before insert on account and
    // aborts the statement. The verb in the name lets triggers for several kinds stand side by
    // side. The iterator pair widens char by char, enough for these ASCII words.
    const std::wstring sql = L"create trigger refuse_" + std::wstring(what, what + strlen(what)) + L" before " +
                             std::wstring(what, what + strlen(what)) +
                             L" on account begin select raise(abort, 'refused'); end;";
    DBStatement trigger(sql.c_str());
    // A fatal failure only leaves this helper, not the test, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(trigger.Execute());
  }

  FollowFront front;
};

TEST_F(AccountDlgTest, IsMadeHiddenOwnedAndListsTheStoredAccountsWithoutConnecting) {
  const CAccountRecord first = Store(L"S001", front.Port());
  const CAccountRecord second = Store(L"S002", front.Port());
  EXPECT_EQ(CAccountDlg::GetInstance(), nullptr);
  // Built directly and not through Open, because the state before the first ShowWindow is what is
  // checked here.
  auto dlg = std::make_unique<CAccountDlg>(owner.GetHwnd());
  EXPECT_EQ(CAccountDlg::GetInstance(), dlg.get());
  EXPECT_FALSE(dlg->IsWindowVisible());
  EXPECT_EQ(dlg->GetOwnerHwnd(), owner.GetHwnd());
  EXPECT_EQ(dlg->GetTitle(), SOUI::SStringW(L"澜岳"));
  EXPECT_TRUE(center.isEventPresent(EventAccountST::EventID));

  dlg->ShowWindow(SW_SHOW);
  KitDriver drive(dlg.get());
  ASSERT_EQ(Rows(Accounts(drive)), 2);
  // The second row is read: its number cell counts from 1, so row index 1 shows 2. The status
  // stays empty because nothing has connected.
  const std::vector<std::pair<const wchar_t *, std::wstring>> cells = {
      {L"txt_number", L"2"}, {L"txt_address", L"127.0.0.1"}, {L"txt_port", std::to_wstring(front.Port())},
      {L"txt_account", L"S002"}, {L"txt_nickname", L"备注S002"}, {L"txt_status", L""}};
  for (const auto &[name, text] : cells) EXPECT_EQ(Cell(*dlg, Accounts(drive), 1, name), text) << name;
  // Listing a stored account must not start a connection, so neither id has a notify object and
  // the front has received nothing.
  EXPECT_EQ(AccountNodifyFind(static_cast<int>(first.m_id)), nullptr);
  EXPECT_EQ(AccountNodifyFind(static_cast<int>(second.m_id)), nullptr);
  EXPECT_TRUE(front.AllRequests().empty());
  ExpectLooksLikeReference(*dlg, "account_window");

  // Destroying the window must also clear the instance pointer, or GetInstance would return a
  // dangling one.
  dlg.reset();
  EXPECT_EQ(CAccountDlg::GetInstance(), nullptr);
}

TEST_F(AccountDlgTest, ChoosingARowFillsTheEditsAndThePasswordStaysInItsMaskedEdit) {
  Store(L"S001", 41205, L"pw-secret");
  auto dlg = Open();
  KitDriver drive(dlg.get());
  // Choosing the row is what fills the edits; nothing is typed in this test.
  ClickRow(drive, *dlg, Accounts(drive), 0);
  EXPECT_EQ(Text(drive, L"edt_address"), L"127.0.0.1");
  EXPECT_EQ(Text(drive, L"edt_port"), L"41205");
  EXPECT_EQ(Text(drive, L"edt_account"), L"S001");
  EXPECT_EQ(Text(drive, L"edt_passwd"), L"pw-secret");
  EXPECT_EQ(Text(drive, L"edt_nickname"), L"备注S001");

  // The password neither copies nor cuts out of its edit.
  auto *password = drive.Find<SOUI::SRichEdit>(L"edt_passwd");
  // A known marker on the clipboard: if copying worked, it would be replaced by the password.
  SOUI::SetClipboardText(L"before");
  // Selects the whole text. Without a selection there would be nothing to copy, and the check
  // would prove nothing.
  password->SetSel(0, -1);
  password->Copy();
  password->Cut();
  EXPECT_EQ(SOUI::GetClipboardText(), SOUI::SStringW(L"before"));
  // Cut must leave the text in place as well as keep it off the clipboard.
  EXPECT_EQ(Text(drive, L"edt_passwd"), L"pw-secret");

  // No cell shows it, and the table keeps it enciphered.
  for (const wchar_t *cell : {L"txt_number", L"txt_address", L"txt_port", L"txt_account", L"txt_nickname",
                              L"txt_status"})
    EXPECT_EQ(Cell(*dlg, Accounts(drive), 0, cell).find(L"pw-secret"), std::wstring::npos);
  DBStatement stored(L"select password from account;");
  ASSERT_TRUE(stored.NextRow());
  EXPECT_EQ(stored.ColumnUtf8(0).find("pw-secret"), std::string::npos);
  // An empty column would pass the check above too, so this makes sure that something was stored.
  EXPECT_FALSE(stored.ColumnUtf8(0).empty());
  ExpectLooksLikeReference(*dlg, "account_window_chosen");
}

TEST_F(AccountDlgTest, AddRefusesTheFirstMissingOrWrongValue) {
  Store(L"S001", front.Port());
  const std::wstring port = std::to_wstring(front.Port());
  auto dlg = Open();
  KitDriver drive(dlg.get());
  // The values are checked in the order address, port, account, password, and the first fault is
  // the one shown. The case with S001 has two faults, an account already stored and no password,
  // and the stored account wins.
  ExpectRefusals(drive, L"btn_add",
                 {
                     {{L"", port, L"A1", L"pw", L""}, L"添加的地址不能为空"},
                     {{L"front.example", port, L"A1", L"pw", L""}, L"添加的地址须为IPv4地址"},
                     {{L"127.0.0.1", L"", L"A1", L"pw", L""}, L"添加的端口不能为空"},
                     {{L"127.0.0.1", port, L"", L"pw", L""}, L"添加的账号不能为空"},
                     {{L"127.0.0.1", port, L"S001", L"", L""}, L"添加的账号已存在"},
                     {{L"127.0.0.1", port, L"A1", L"", L""}, L"密码不能为空"},
                 });
  // After all refusals the table and the list hold only the first account, and the front has seen
  // no request.
  EXPECT_EQ(StoredAccounts(), std::vector<std::wstring>{L"S001"});
  EXPECT_EQ(Rows(Accounts(drive)), 1);
  EXPECT_TRUE(front.AllRequests().empty());
}

TEST_F(AccountDlgTest, AnAddedAccountSignsInAndItsLogShowsNewestFirst) {
  auto dlg = Open();
  KitDriver drive(dlg.get());
  Type(drive, {L"127.0.0.1", std::to_wstring(front.Port()), L"A009", L"pw-secret", L"九号"});
  drive.Click(L"btn_add");
  EXPECT_EQ(Text(drive, L"txt_error"), L"");
  std::vector<CAccountRecord> stored;
  DBSelectAccounts(stored);
  ASSERT_EQ(stored.size(), 1u);
  RemoveLater(stored[0].m_id);
  EXPECT_EQ(stored[0].m_account, L"A009");
  // Read back through DBSelectAccounts the password is plain again, although the column itself is
  // enciphered.
  EXPECT_EQ(stored[0].m_password, L"pw-secret");
  EXPECT_NE(AccountNodifyFind(static_cast<int>(stored[0].m_id)), nullptr);
  ASSERT_EQ(Rows(Accounts(drive)), 1);

  // The sign-in runs over a real connection, so the request has to be waited for before its body
  // can be read.
  ASSERT_TRUE(front.WaitRequests(kCtpReqUserLogin, 1));
  EXPECT_EQ(FollowFront::Body<echoStruct::CThostFtdcReqUserLoginField>(front.Requests(kCtpReqUserLogin)[0]).userid(),
            "A009");
  // The status changes only after the front's replies have come back, so the test pumps until it
  // does instead of reading the cell once.
  ASSERT_TRUE(PumpUntil([&] { return Cell(*dlg, Accounts(drive), 0, L"txt_status") == L"登陆成功"; }));
  // The log lives as long as the process: this account's lines are the newest.
  const auto log = Rows(drive.Find<SOUI::SListCtrl>(L"lc_log"));
  // At least three, not exactly three, since lines from earlier tests in the same process may
  // follow below.
  ASSERT_GE(log.size(), 3u);
  const std::vector<std::wstring> lines = {L"A009 登陆成功", L"A009 认证成功", L"A009 连接服务器成功"};
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(log[i][1], lines[i]);
    // rfind with position 0 tests for a prefix. Seconds and milliseconds are left open because the
    // fixture's clock moves on between lines.
    EXPECT_EQ(log[i][0].rfind(L"2024-3-5 09:07:", 0), 0u) << log[i][0];
    if (i > 0) {
      // Comparing the times as text works because they share the prefix up to the minute, and what
      // follows has a fixed width, as in 08.045. The line above must be the later one.
      EXPECT_GT(log[i - 1][0], log[i][0]);
    }
  }
  for (const auto &row : log)
    for (const std::wstring &cell : row) EXPECT_EQ(cell.find(L"pw-secret"), std::wstring::npos);
}

// A sign-in within one millisecond: the log shows each of its lines, newest
// on top, all with the same time.
TEST_F(AccountDlgTest, LinesOfOneMillisecondAllShowNewestFirst) {
  auto dlg = Open();
  KitDriver drive(dlg.get());
  // A clock that stands still: 3600 * 1000 milliseconds after 09:07:08.045 is 10:07:08.045, the
  // time expected on each line below. With equal times the order cannot come from the time text,
  // so it must come from the order in which the lines were logged.
  win32::SetWallClock([] { return SteppingWallClock::kMarch5At090708045 + 3600 * 1000; });
  Type(drive, {L"127.0.0.1", std::to_wstring(front.Port()), L"A010", L"pw", L""});
  drive.Click(L"btn_add");
  std::vector<CAccountRecord> stored;
  DBSelectAccounts(stored);
  ASSERT_EQ(stored.size(), 1u);
  RemoveLater(stored[0].m_id);
  ASSERT_TRUE(PumpUntil([&] { return Cell(*dlg, Accounts(drive), 0, L"txt_status") == L"登陆成功"; }));
  SteppingWallClock stepping;  // the fixture's clock again
  const auto log = Rows(drive.Find<SOUI::SListCtrl>(L"lc_log"));
  ASSERT_GE(log.size(), 3u);
  const std::vector<std::wstring> lines = {L"A010 登陆成功", L"A010 认证成功", L"A010 连接服务器成功"};
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(log[i][1], lines[i]);
    EXPECT_EQ(log[i][0], L"2024-3-5 10:07:08.045");
  }
}

TEST_F(AccountDlgTest, AFailedInsertIsReportedAndTheAccountNeitherListedNorConnected) {
  auto dlg = Open();
  KitDriver drive(dlg.get());
  ASSERT_NO_FATAL_FAILURE(RefuseStatements("insert"));
  // Trying a second account shows that the first failure left nothing behind that changes the next
  // attempt.
  for (const wchar_t *account : {L"A1", L"A2"}) {
    Type(drive, {L"127.0.0.1", std::to_wstring(front.Port()), account, L"pw", L""});
    drive.Click(L"btn_add");
    EXPECT_EQ(Text(drive, L"txt_error"), L"添加账号失败");
  }
  EXPECT_EQ(Rows(Accounts(drive)), 0);
  // No row was made, so no id was given out; a connection must not turn up under id 0 instead.
  EXPECT_EQ(AccountNodifyFind(0), nullptr);
  EXPECT_TRUE(StoredAccounts().empty());
}

TEST_F(AccountDlgTest, UpdateRefusesTheFirstMissingOrWrongValue) {
  Store(L"S001", front.Port());
  Store(L"S002", front.Port());
  const std::wstring port = std::to_wstring(front.Port());
  auto dlg = Open();
  KitDriver drive(dlg.get());
  // The edits hold good values, yet the update is refused: the account to change is given by the
  // chosen row, not by the account text.
  Type(drive, {L"127.0.0.1", port, L"S001", L"pw", L""});
  drive.Click(L"btn_update");
  EXPECT_EQ(Text(drive, L"txt_error"), L"请在账号列表选择要更新的账号");

  // The choice must last through all the refusals below, since the row is clicked only once.
  ClickRow(drive, *dlg, Accounts(drive), 0);
  // The order is the same as for adding. S002 is refused because it belongs to the other row.
  ExpectRefusals(drive, L"btn_update",
                 {
                     {{L"", port, L"S001", L"pw", L""}, L"修改的地址不能为空"},
                     {{L"localhost", port, L"S001", L"pw", L""}, L"修改的地址须为IPv4地址"},
                     {{L"127.0.0.1", L"", L"S001", L"pw", L""}, L"修改的端口不能为空"},
                     {{L"127.0.0.1", port, L"", L"pw", L""}, L"修改的账号不能为空"},
                     {{L"127.0.0.1", port, L"S002", L"pw", L""}, L"修改的账号已存在，其使用其他账号"},
                     {{L"127.0.0.1", port, L"S001", L"", L""}, L"修改的密码不能为空"},
                 });
  EXPECT_EQ(ListedAccounts(*dlg, drive), (std::vector<std::wstring>{L"S001", L"S002"}));
  EXPECT_EQ(StoredAccounts(), (std::vector<std::wstring>{L"S001", L"S002"}));

  // The row's own account text is no other account's.
  Type(drive, {L"10.0.0.1", L"7", L"S001", L"new-pw", L"改过"});
  drive.Click(L"btn_update");
  EXPECT_EQ(Text(drive, L"txt_error"), L"修改的密码不能为空");  // the last error's 5 seconds still run
  // As the error text still shows the earlier refusal, success is read from the cells and the
  // table.
  EXPECT_EQ(Cell(*dlg, Accounts(drive), 0, L"txt_nickname"), L"改过");
  EXPECT_EQ(Cell(*dlg, Accounts(drive), 0, L"txt_address"), L"10.0.0.1");
  std::vector<CAccountRecord> stored;
  DBSelectAccounts(stored);
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].m_port, 7);
  EXPECT_EQ(stored[0].m_password, L"new-pw");
  EXPECT_EQ(stored[0].m_nickname, L"改过");
}

TEST_F(AccountDlgTest, UpdatingAConnectedAccountSignsItInAgainWithTheNewValues) {
  // A second front on another port, so a sign-in with the new values can be told apart from one
  // with the old.
  FollowFront moved;
  moved.AddTwoMarkets();
  auto dlg = Open();
  KitDriver drive(dlg.get());
  Type(drive, {L"127.0.0.1", std::to_wstring(front.Port()), L"A009", L"old-pw", L""});
  drive.Click(L"btn_add");
  std::vector<CAccountRecord> stored;
  DBSelectAccounts(stored);
  ASSERT_EQ(stored.size(), 1u);
  RemoveLater(stored[0].m_id);
  // The first sign-in must have reached the old front, so that the update meets an account that is
  // already connecting.
  ASSERT_TRUE(front.WaitRequests(kCtpReqUserLogin, 1));

  // Choosing the row fills all the edits from the account, so only the port and the password have
  // to be changed.
  ClickRow(drive, *dlg, Accounts(drive), 0);
  drive.Find(L"edt_port")->SetWindowText(std::to_wstring(moved.Port()).c_str());
  drive.Find(L"edt_passwd")->SetWindowText(L"new-pw");
  drive.Click(L"btn_update");
  // A request at the second front shows that the new port is in use without the window being
  // opened again; its body then shows the new password.
  ASSERT_TRUE(moved.WaitRequests(kCtpReqUserLogin, 1));
  EXPECT_EQ(FollowFront::Body<echoStruct::CThostFtdcReqUserLoginField>(moved.Requests(kCtpReqUserLogin)[0]).password(),
            "new-pw");
  ASSERT_TRUE(PumpUntil([&] { return Cell(*dlg, Accounts(drive), 0, L"txt_status") == L"登陆成功"; }));
  EXPECT_EQ(Cell(*dlg, Accounts(drive), 0, L"txt_port"), std::to_wstring(moved.Port()));
}

TEST_F(AccountDlgTest, DeleteRemovesTheRowTheTableRowAndTheConnectionWithoutAsking) {
  Store(L"S001", front.Port());
  auto dlg = Open();
  KitDriver drive(dlg.get());
  // Without a chosen row, delete gives the same message as update.
  drive.Click(L"btn_del");
  EXPECT_EQ(Text(drive, L"txt_error"), L"请在账号列表选择要更新的账号");

  Type(drive, {L"127.0.0.1", std::to_wstring(front.Port()), L"A009", L"pw", L""});
  drive.Click(L"btn_add");
  std::vector<CAccountRecord> stored;
  DBSelectAccounts(stored);
  ASSERT_EQ(stored.size(), 2u);
  // S001 was stored first, so the added account is second in the table and has index 1 in the
  // list.
  const int id = static_cast<int>(stored[1].m_id);
  ASSERT_TRUE(PumpUntil([&] { return Cell(*dlg, Accounts(drive), 1, L"txt_status") == L"登陆成功"; }));

  int questions = 0;
  // Counts each modal dialog and closes it with OK at once. Should a question appear, the test
  // would fail on the count instead of hanging.
  SOUI::SHostDialog::SetModalHook([&](SOUI::SHostDialog *shown) {
    ++questions;
    shown->EndDialog(IDOK);
  });
  ClickRow(drive, *dlg, Accounts(drive), 1);
  drive.Click(L"btn_del");
  EXPECT_EQ(questions, 0);
  // One click must clear all three places: the connection by id, the table row and the list row.
  // S001 stays in both the table and the list.
  EXPECT_EQ(AccountNodifyFind(id), nullptr);
  EXPECT_EQ(StoredAccounts(), std::vector<std::wstring>{L"S001"});
  EXPECT_EQ(ListedAccounts(*dlg, drive), std::vector<std::wstring>{L"S001"});
}

TEST_F(AccountDlgTest, FailedChangesAreReportedAndTheListKeepsWhatTheTableHolds) {
  Store(L"S001", front.Port());
  auto dlg = Open();
  KitDriver drive(dlg.get());
  ClickRow(drive, *dlg, Accounts(drive), 0);
  // Set only now, so that the account is stored and its row chosen before changes begin to fail.
  ASSERT_NO_FATAL_FAILURE(RefuseStatements("update"));
  ASSERT_NO_FATAL_FAILURE(RefuseStatements("delete"));
  drive.Find(L"edt_nickname")->SetWindowText(L"改过");
  drive.Click(L"btn_update");
  EXPECT_EQ(Text(drive, L"txt_error"), L"修改账号失败");
  // The cell keeps the old nickname: the list may follow a change only after the table has taken
  // it.
  EXPECT_EQ(Cell(*dlg, Accounts(drive), 0, L"txt_nickname"), L"备注S001");
  drive.Click(L"btn_del");
  // The new error replaces the one before it at once, without waiting for its time to run out.
  EXPECT_EQ(Text(drive, L"txt_error"), L"删除账号失败");
  EXPECT_EQ(ListedAccounts(*dlg, drive), std::vector<std::wstring>{L"S001"});
  EXPECT_EQ(StoredAccounts(), std::vector<std::wstring>{L"S001"});
}

}  // namespace
