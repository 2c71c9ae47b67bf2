// The password change as the main window runs it from its system menu: the
// dialog's outcome once the back-end accepted the change, whatever closes
// it, and the saved login the restarted program starts from.
#include "Utils/Configuration.h"
#include "Utils/HttpRequestId.h"
#include "Utils/HttpResult.h"
#include "Utils/SavedLogin.h"
#include "Utils/UserInfo.h"
#include "Window/ContOperate/ChangePwdDlg.h"

#include "support/main_window_fixture.h"
#include "support/time_scale.h"

#include <soui/SMessageLoop.h>
#include <soui/controls/SMenuEx.h>
#include <win32/process.h>
#include <win32/window.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kPasswordItem = 103;
constexpr wchar_t kPasswordAccount[] = L"10086";

class PasswordChangeTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    CUserInfo *user = CUserInfo::GetInstance();
    user->Reset();
    user->SetAccount(kPasswordAccount);
    user->SetPassword(L"old-pw");
    user->SetToken(L"tok");
    user->SetLoginState(2);
    OpenMainWindow();
    SOUI::SHostDialog::SetModalHook([this](SOUI::SHostDialog *dialog) {
      if (auto *box = dynamic_cast<CNMessageBox *>(dialog)) {
        m_shown.emplace_back(box->GetText());
        box->EndDialog(IDOK);
      } else if (auto *change = dynamic_cast<CChangePwdDlg *>(dialog)) {
        m_drive(*change);
      } else {
        dialog->EndDialog(IDCANCEL);
      }
    });
    win32::SetLaunchRecorder([this](const win32::LaunchRequest &) { ++m_launches; });
  }
  void TearDown() override {
    win32::SetLaunchRecorder(nullptr);
    SOUI::SHostDialog::SetModalHook(nullptr);
    SOUI::SMenuEx::SetTrackHook(nullptr);
    CUserInfo::GetInstance()->Reset();
    MainWindowFixture::TearDown();
  }

  void ChoosePasswordChange() {
    SOUI::SMenuEx::SetTrackHook([](SOUI::SMenuEx *) { return kPasswordItem; });
    KitDriver(m_window.get()).Click(L"btn_sys");
  }
  // Types the change and sends it; the back-end accepts it.
  static void ChangeAccepted(CChangePwdDlg &dialog, const wchar_t *newPassword) {
    dialog.FindChildByName(L"edt_oldpasswd")->SetWindowText(L"old-pw");
    dialog.FindChildByName(L"edt_newpasswd")->SetWindowText(newPassword);
    dialog.FindChildByName(L"edt_repasswd")->SetWindowText(newPassword);
    KitDriver(&dialog).Click(L"btn_sure");
    PostMessageW(dialog.GetHwnd(), UM_HTTP_RESPONSE, static_cast<WPARAM>(UserPassUpdate),
                 reinterpret_cast<LPARAM>(new HttpResult(R"({"code":0,"msg":"ok"})")));
    SOUI::SMessageLoop::PumpMessages();
  }

  ScopedTimeScale m_timers{win32::SetTimeScale};  // the wait before the dialog ends
  std::function<void(CChangePwdDlg &)> m_drive;
  std::vector<std::wstring> m_shown;
  int m_launches = 0;
};

// After the back-end took the new password, the dialog's close button and
// the window manager's close both end it as a success: the main window
// tells the user and restarts.
TEST_F(PasswordChangeTest, EveryCloseAfterTheAcceptedChangeReportsSuccess) {
  struct Case {
    const char *label;
    std::function<void(CChangePwdDlg &)> close;
  };
  const Case cases[] = {
      {"window manager", [](CChangePwdDlg &dialog) { dialog.SendMessage(WM_CLOSE); }},
      {"close button", [](CChangePwdDlg &dialog) { KitDriver(&dialog).Click(L"btn_close"); }},
      {"the wait's end", [](CChangePwdDlg &dialog) {
         SOUI::SMessageLoop::PumpUntil([&] { return !dialog.IsModalRunning(); }, 10000);
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    if (m_window == nullptr) OpenMainWindow();
    m_shown.clear();
    m_launches = 0;
    m_drive = [&](CChangePwdDlg &dialog) {
      ChangeAccepted(dialog, L"new-pw");
      c.close(dialog);
    };
    ChoosePasswordChange();
    EXPECT_EQ(m_shown, std::vector<std::wstring>{L"密码修改成功，请重启软件"});
    EXPECT_EQ(m_launches, 1);
    CloseMainWindow();
  }
}

// A window-manager close before any change is a cancel: nothing is shown.
TEST_F(PasswordChangeTest, AWindowCloseBeforeTheChangeCancels) {
  m_drive = [](CChangePwdDlg &dialog) { dialog.SendMessage(WM_CLOSE); };
  ChoosePasswordChange();
  EXPECT_TRUE(m_shown.empty());
  EXPECT_EQ(m_launches, 0);
}


// The restarted program's first login starts from the saved login: a
// remembered password is the new one, a password not remembered stays
// unsaved.
TEST_F(PasswordChangeTest, TheSavedLoginTakesTheNewPassword) {
  const std::wstring folder = std::wstring(CConfiguration::GetInstance()->GetUserDir()) + kPasswordAccount;
  std::filesystem::create_directories(WideToUtf8(folder));
  for (bool remembered : {true, false}) {
    SCOPED_TRACE(remembered);
    if (m_window == nullptr) OpenMainWindow();
    m_launches = 0;
    CUserInfo::GetInstance()->SetPassword(L"old-pw");
    CUserInfo::GetInstance()->SaveAccountFile(remembered);
    m_drive = [](CChangePwdDlg &dialog) {
      ChangeAccepted(dialog, L"  new-pw ");
      dialog.SendMessage(WM_CLOSE);
    };
    ChoosePasswordChange();
    EXPECT_EQ(m_launches, 1);
    CSavedLogin saved;
    ASSERT_TRUE(ReadAccountFile(folder, saved));
    EXPECT_EQ(saved.account, kPasswordAccount);
    EXPECT_EQ(saved.password, remembered ? L"new-pw" : L"");
    EXPECT_EQ(saved.passwordState,
              remembered ? SavedPasswordState::kRemembered : SavedPasswordState::kNotRemembered);
    CloseMainWindow();
  }
}

}  // namespace
