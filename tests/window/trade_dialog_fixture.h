// The fixture of the dialogs that talk to the trading back-end: the dialog
// fixture with the REST service pointed at a trading back-end peer, an
// account logged in (account, password, token in the session record) with
// its settings folder, and window timers and the wall clock under the
// test's control.
#pragma once

#include "Utils/HttpService.h"
#include "Utils/UserConfig.h"
#include "Utils/UserInfo.h"

#include "support/http_peer_test.h"
#include "support/scratch_folder.h"
#include "support/timer_clock.h"
#include "window/dialog_fixture.h"

#include <soui/SMessageLoop.h>
#include <win32/systemtime.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

inline constexpr char kTradeDialogsAppId[] = "NorvikTradeDialogsApp";
inline constexpr wchar_t kAccount[] = L"ACC01";
inline constexpr wchar_t kPassword[] = L"Old-Pass1";
inline constexpr wchar_t kToken[] = L"tok-secret-1";
inline constexpr wchar_t kTimeOutText[] = L"请求超时，请检查网络是否正常";

class TradeDialogTest : public DialogTest {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(StartHttpService(), 1); }
  static void TearDownTestSuite() { StopHttpService(); }

  void SetUp() override {
    DialogTest::SetUp();
    HttpPeerTest::UseServices({"", m_trade.BaseUrl(), "", ""}, kTradeDialogsAppId);
    CUserInfo *user = CUserInfo::GetInstance();
    user->Reset();
    user->SetLoginState(2);
    user->SetAccount(kAccount);
    user->SetPassword(kPassword);
    user->SetToken(kToken);
    std::filesystem::create_directory(m_folder.Path() + "ACC01");
    CUserConfig::GetInstance()->Load(m_folder.WidePath() + kAccount);
  }
  void TearDown() override {
    SetWebAddressSource(nullptr);
    SetTradeUrlSource(nullptr);
    win32::SetWallClock(nullptr);
    CUserInfo::GetInstance()->Reset();
    CUserConfig::GetInstance()->SetDefaults();
    DialogTest::TearDown();
  }

  // Creates the dialog and runs its start as DoModal would, without the
  // modal loop.
  static void Open(SOUI::SHostDialog &dlg) {
    ASSERT_NE(dlg.Create(nullptr), nullptr);
    dlg.SendMessage(WM_INITDIALOG, reinterpret_cast<WPARAM>(dlg.GetHwnd()), 0);
    dlg.UpdateWindow();  // lays the controls out, so clicks find them
  }
  static SOUI::SWindow *Find(SOUI::SHostWnd &host, const wchar_t *name) {
    SOUI::SWindow *control = host.FindChildByName(name);
    EXPECT_NE(control, nullptr);
    return control;
  }
  static std::wstring TextOf(SOUI::SHostWnd &host, const wchar_t *name) {
    SOUI::SWindow *control = Find(host, name);
    return control != nullptr ? control->GetWindowText().c_str() : L"";
  }
  static void Type(SOUI::SHostWnd &host, const wchar_t *name, const std::wstring &text) {
    if (SOUI::SWindow *control = Find(host, name)) control->SetWindowText(text.c_str());
  }
  static bool Enabled(SOUI::SHostWnd &host, const wchar_t *name) {
    SOUI::SWindow *control = Find(host, name);
    return control != nullptr && !control->IsDisabled(TRUE);
  }

  static bool PumpUntil(const std::function<bool()> &done) { return SOUI::SMessageLoop::PumpUntil(done, 10000); }
  // Runs every message ready now, timers that fell due included.
  static void Drain() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }

  // The bodies the trading back-end received at `path`, opened.
  std::vector<nlohmann::json> BodiesAt(const std::string &path) const {
    std::vector<nlohmann::json> bodies;
    for (const peers::RecordedRequest &r : m_trade.Requests()) {
      if (r.path == path) bodies.push_back(nlohmann::json::parse(r.envelope.ok ? r.envelope.body : r.body, nullptr, false));
    }
    return bodies;
  }

  ScratchFolder m_folder{"trade-dialogs"};
  peers::HttpPeer m_trade{HttpPeerTest::EnvelopeOptions(kTradeDialogsAppId)};
  FakeTimerClock m_clock;
};
