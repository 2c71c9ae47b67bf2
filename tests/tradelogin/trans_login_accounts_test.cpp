// The trade login's saved accounts through the real dialog: the list of the
// User folder's accounts, the password filled from a saved login (chosen or
// typed), saved logins that do not read, the drop-down's height, and the
// deletion of an account with its folder.
#include "trans_login_fixture.h"

#include "Utils/Encoding.h"
#include "Utils/SavedLogin.h"
#include "Utils/StoredDataKey.h"
#include "Window/Adapter/AccountAdapter.h"

#include <gtest/gtest.h>
#include <soui/controls/SComboView.h>
#include <soui/controls/SListView.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

namespace {

using Strings = std::vector<std::wstring>;

class TransLoginAccountsTest : public TransLoginDlgTest {
 protected:
  std::string UserDir() const { return m_folder.Path() + "User/"; }
  // Saves `account` as a good login would, used at `when` (seconds).
  void Save(const std::wstring &account, const std::wstring &password, time_t when = 1000) {
    CUserInfo *user = CUserInfo::GetInstance();
    user->SetAccount(account);
    user->SetPassword(password);
    std::filesystem::create_directories(UserDir() + WideToUtf8(account));
    user->SaveAccountFile(!password.empty());
    const struct timespec times[2] = {{when, 0}, {when, 0}};
    for (const std::string &path : {UserDir() + WideToUtf8(account) + "/Account.json", UserDir() + WideToUtf8(account)}) {
      ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }
  }
  static SOUI::SComboView *Box(CTransLoginDlg &dlg) { return dlg.FindChildByName2<SOUI::SComboView>(L"cbx_account"); }
  static std::wstring AccountText(CTransLoginDlg &dlg) { return Box(dlg)->GetWindowText().c_str(); }
  static Strings Names(CTransLoginDlg &dlg) {
    Strings names;
    SOUI::SComboView *box = Box(dlg);
    for (int i = 0; i < box->GetCount(); ++i) names.emplace_back(box->GetLBText(i).c_str());
    return names;
  }
  static bool Remembered(CTransLoginDlg &dlg) { return dlg.FindChildByName(L"ck_remember")->IsChecked() != FALSE; }
  // The drop-down's height, opened and closed again.
  static int DropHeight(CTransLoginDlg &dlg) {
    SOUI::SComboView *box = Box(dlg);
    box->DropDown();
    const int height = box->GetDropDownWnd()->GetWindowRect().Height();
    box->CloseUp();
    return height;
  }
  // Clicks the delete button of row `row` in the open drop-down, answering
  // the question with `answer`; returns what the box said.
  ShownBox Delete(CTransLoginDlg &dlg, int row, int answer) {
    ShownBox asked;
    SOUI::SHostDialog::SetModalHook([&](SOUI::SHostDialog *box) {
      asked = {box->FindChildByName(L"txt_msg")->GetWindowText().c_str(),
               box->FindChildByName(L"txt_caption")->GetWindowText().c_str()};
      box->EndDialog(answer);
    });
    SOUI::SComboView *combo = Box(dlg);
    combo->DropDown();
    SOUI::SWindow *panel = combo->GetListView()->GetItemPanel(row);
    EXPECT_NE(panel, nullptr);
    if (panel != nullptr) panel->FindChildByName(L"btn_delaccount")->FireCommand();
    combo->CloseUp();
    SOUI::SHostDialog::SetModalHook(nullptr);
    return asked;
  }
};

TEST_F(TransLoginAccountsTest, SavedAccountsAreListedLastUsedFirstAndTheFirstFillsThePassword) {
  Save(L"8001", L"pw-8001", 1000);
  Save(L"资金8002", L"", 3000);
  Save(L"8003", L"密码8003", 2000);
  std::filesystem::create_directories(UserDir() + "8004");  // no Account.json
  std::ofstream(UserDir() + "8005") << "a plain file";
  // The folder's times stay old; the file's modification counts.
  const struct timespec times[2] = {{UTIME_OMIT, 0}, {5000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, (UserDir() + "8001/Account.json").c_str(), times, 0), 0);
  LogLines log;
  {
    RecordingTransLoginDlg dlg;
    Open(dlg);
    EXPECT_EQ(Names(dlg), (Strings{L"8001", L"资金8002", L"8003"}));
    EXPECT_EQ(Box(dlg)->GetCurSel(), 0);
    EXPECT_EQ(AccountText(dlg), L"8001");
    EXPECT_EQ(TextOf(dlg, L"edt_passwd"), L"pw-8001");
    EXPECT_TRUE(Remembered(dlg));
    // Another choice: its password, or none when it was not remembered.
    Box(dlg)->SetCurSel(2);
    EXPECT_EQ(TextOf(dlg, L"edt_passwd"), L"密码8003");
    EXPECT_TRUE(Remembered(dlg));
    Box(dlg)->SetCurSel(1);
    EXPECT_EQ(TextOf(dlg, L"edt_passwd"), L"");
    EXPECT_FALSE(Remembered(dlg));
  }
  // The first account without a remembered password empties and unchecks.
  Save(L"资金8002", L"", 9000);
  RecordingTransLoginDlg dlg;
  Open(dlg);
  EXPECT_EQ(Names(dlg)[0], L"资金8002");
  EXPECT_EQ(TextOf(dlg, L"edt_passwd"), L"");
  EXPECT_FALSE(Remembered(dlg));
  // Reading the passwords logged neither them nor the key.
  ASSERT_FALSE(StoredDataKey().empty());
  EXPECT_FALSE(log.AnyHolds(StoredDataKey()));
  EXPECT_FALSE(log.AnyHolds(StoredDataKey().substr(0, 16)));
  EXPECT_FALSE(log.AnyHolds("pw-8001"));
}

TEST_F(TransLoginAccountsTest, ATypedAccountFillsFromItsFileOrEmptiesTheFields) {
  const std::wstring passwords[] = {L"Abc-123", L"中文密码", std::wstring(700, L'p')};
  for (const std::wstring &password : passwords) {
    SCOPED_TRACE(password.size());
    Save(L"8001", password);
    RecordingTransLoginDlg dlg;
    Open(dlg);
    Type(dlg, L"edt_passwd", L"typed");
    Type(dlg, L"cbx_account", L"nobody");
    EXPECT_EQ(TextOf(dlg, L"edt_passwd"), L"");
    EXPECT_FALSE(Remembered(dlg));
    Type(dlg, L"cbx_account", L"8001");
    EXPECT_EQ(TextOf(dlg, L"edt_passwd"), password);
    EXPECT_TRUE(Remembered(dlg));
    // A name that would climb out of the User folder has no saved login.
    Type(dlg, L"cbx_account", L"../User/8001");
    EXPECT_EQ(TextOf(dlg, L"edt_passwd"), L"");
  }
}

TEST_F(TransLoginAccountsTest, ASavedLoginThatDoesNotReadLeavesTheFields) {
  std::string good;
  ASSERT_TRUE(StoredPasswordText(L"secret", good));
  const std::pair<const char *, std::string> cases[] = {
      {"not JSON", "{\"account\":"},
      {"no passwd", R"({"account":"8001"})"},
      {"passwd a number", R"({"account":"8001","passwd":5})"},
      {"not hex", R"({"account":"8001","passwd":"ZZ)" + good.substr(2) + "\"}"},
      {"odd length", R"({"account":"8001","passwd":")" + good.substr(1) + "\"}"},
      {"over 4096 digits", R"({"account":"8001","passwd":")" + good + good + good + "\"}"},
      {"rubbish", R"({"account":"8001","passwd":")" + std::string(2048, 'E') + "\"}"},
  };
  std::filesystem::create_directories(UserDir() + "8001");
  for (const auto &[what, file] : cases) {
    SCOPED_TRACE(what);
    WriteBytes(UserDir() + "8001/Account.json", file);
    RecordingTransLoginDlg dlg;
    Open(dlg);  // selects 8001 and reads it
    Type(dlg, L"edt_passwd", L"kept");
    dlg.FindChildByName(L"ck_remember")->SetCheck(TRUE);
    Type(dlg, L"cbx_account", L"8001");
    EXPECT_EQ(TextOf(dlg, L"edt_passwd"), L"kept");
    EXPECT_TRUE(Remembered(dlg));
  }
}

TEST_F(TransLoginAccountsTest, AFileOfTheEarlierWriterThatLostLeadingZeroBytesReadsBack) {
  std::filesystem::create_directories(UserDir() + "8002");
  std::filesystem::copy_file(std::string(NORVIK_TRADELOGIN_FIXTURES) + "/earlier_writer_Account.json",
                             UserDir() + "8002/Account.json");
  RecordingTransLoginDlg dlg;
  Open(dlg);
  EXPECT_EQ(TextOf(dlg, L"edt_passwd"), L"老密码1");
  EXPECT_TRUE(Remembered(dlg));
}

TEST_F(TransLoginAccountsTest, TheDropDownGrowsWithTheAccountsUpToSix) {
  for (int n = 0; n <= 7; ++n) {
    SCOPED_TRACE(n);
    if (n > 0) Save(L"80" + std::to_wstring(n), L"");
    RecordingTransLoginDlg dlg;
    Open(dlg);
    EXPECT_EQ(DropHeight(dlg), n < 6 ? n * 35 + 10 : 185);
  }
}

TEST_F(TransLoginAccountsTest, DeletingAnAccountAsksThenRemovesItsEntryAndFolderTree) {
  Save(L"8001", L"pw-1", 3000);
  Save(L"8002", L"pw-2", 2000);
  Save(L"8003", L"pw-3", 1000);
  std::filesystem::create_directories(UserDir() + "8001/a/b");
  std::ofstream(UserDir() + "8001/a/b/deep.txt") << "x";
  std::ofstream(UserDir() + "8001/Config.json") << "{}";
  // Links inside the folder go as links; what they point at stays.
  const std::string outside = m_folder.Path() + "outside";
  std::filesystem::create_directories(outside);
  std::ofstream(outside + "/keep.txt") << "keep";
  std::filesystem::create_directory_symlink(outside, UserDir() + "8001/linked-folder");
  std::filesystem::create_symlink(outside + "/keep.txt", UserDir() + "8001/a/linked-file");

  RecordingTransLoginDlg dlg;
  Open(dlg);
  ASSERT_EQ(Names(dlg), (Strings{L"8001", L"8002", L"8003"}));

  // Not confirmed: nothing changes.
  ShownBox asked = Delete(dlg, 0, IDCANCEL);
  EXPECT_EQ(asked.caption, L"删除账号信息提示");
  EXPECT_EQ(asked.text, L"您确认要删除8001的所有信息吗?");
  EXPECT_EQ(Names(dlg), (Strings{L"8001", L"8002", L"8003"}));
  EXPECT_TRUE(std::filesystem::exists(UserDir() + "8001/Account.json"));

  // Another account than the chosen one: the choice stays.
  Box(dlg)->SetCurSel(2);
  EXPECT_EQ(Delete(dlg, 1, IDOK).text, L"您确认要删除8002的所有信息吗?");
  EXPECT_EQ(Names(dlg), (Strings{L"8001", L"8003"}));
  EXPECT_FALSE(std::filesystem::exists(UserDir() + "8002"));
  EXPECT_EQ(AccountText(dlg), L"8003");
  EXPECT_EQ(Box(dlg)->GetCurSel(), 1);
  EXPECT_EQ(TextOf(dlg, L"edt_passwd"), L"pw-3");
  EXPECT_EQ(DropHeight(dlg), 2 * 35 + 10);

  // The chosen one: the new first account is chosen and fills the password.
  Box(dlg)->SetCurSel(0);
  Delete(dlg, 0, IDOK);
  EXPECT_EQ(Names(dlg), Strings{L"8003"});
  EXPECT_FALSE(std::filesystem::exists(UserDir() + "8001"));
  EXPECT_FALSE(std::filesystem::is_symlink(UserDir() + "8001/linked-folder"));
  EXPECT_EQ(ReadFileToWide(Utf8ToWide(outside + "/keep.txt").c_str(), -1), L"keep");
  EXPECT_EQ(Box(dlg)->GetCurSel(), 0);
  EXPECT_EQ(AccountText(dlg), L"8003");
  EXPECT_EQ(TextOf(dlg, L"edt_passwd"), L"pw-3");
  EXPECT_EQ(DropHeight(dlg), 35 + 10);
}

}  // namespace
