// What every trade login dialog test sets up as start-up and the broker
// choice do: Norvik's resources, a scratch program folder with its
// configuration (User/ and BrokerId/ created), the notify centre, the REST
// service pointed at an environment peer and a trading back-end peer, the
// trade session with its
// client, and the trade addresses of a good broker-information reply naming
// that peer and the trade push peer. The hardware address comes from a fake
// interface folder; the client address from the look-up host "localhost".
#pragma once

#include "Common/TradeTCPApi.h"
#include "Utils/Configuration.h"
#include "Utils/HttpResult.h"
#include "Utils/HttpService.h"
#include "Utils/LookupHostQuery.h"
#include "Utils/ProgramPath.h"
#include "Utils/SysUtils.h"
#include "Utils/UserInfo.h"
#include "Window/ContOperate/TransLoginDlg.h"

#include "config/config_files.h"
#include "http/LogCapture.h"
#include "peers/FramePeer.h"
#include "res/norvik_ui_fixture.h"
#include "support/http_peer_test.h"
#include "support/kit_driver.h"
#include "support/scratch_folder.h"

#include <glog/logging.h>
#include <soui/SMessageBox.h>
#include <soui/SMessageLoop.h>
#include <soui/SNotifyCenter.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

inline constexpr char kTradeAppId[] = "NorvikTradeLoginApp";
inline constexpr wchar_t kBrokerId[] = L"8888";

// The dialog with every status text it showed, in order.
class RecordingTransLoginDlg : public CTransLoginDlg {
 public:
  void ShowStatus(const wchar_t *text) override {
    statuses.emplace_back(text);
    CTransLoginDlg::ShowStatus(text);
  }
  std::vector<std::wstring> statuses;
};

// The log lines written while it lives, searched by text.
class LogLines : public LogCapture {
 public:
  bool AnyHolds(const std::string &text, int severity = -1) const {
    for (const Line &line : Lines()) {
      if (line.text.find(text) != std::string::npos && (severity < 0 || line.severity == severity)) return true;
    }
    return false;
  }
  size_t CountHolding(const std::string &text) const {
    const std::vector<Line> lines = Lines();
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const Line &line) {
      return line.text.find(text) != std::string::npos;
    }));
  }
  size_t Count() const { return Lines().size(); }
};

// A message box as the hook saw it.
struct ShownBox {
  std::wstring text;
  std::wstring caption;
};

class TransLoginDlgTest : public NorvikUiFixture {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(StartHttpService(), 1); }
  static void TearDownTestSuite() { StopHttpService(); }

  void SetUp() override {
    NorvikUiFixture::SetUp();
    OverrideProgramFilePath(m_folder.WidePath() + L"Norvik");
    UseConfiguration("");
    HttpPeerTest::UseServices({m_environment.BaseUrl(), "", "", ""}, kTradeAppId);
    SetTradeUrlSource([] { return CConfiguration::GetInstance()->GetTradeUrl(); });
    CConfiguration::GetInstance()->SetTradeUrl(Utf8ToWide(m_trade.BaseUrl()));
    CConfiguration::GetInstance()->SetQuoteUrl(Utf8ToWide(m_push.Address()));
    CUserInfo::GetInstance()->Reset();
    CUserInfo::GetInstance()->SetBrokerId(kBrokerId);
    SetLookupHost("localhost");
    AddInterface("eth0", "0x1003", "00:1a:2b:3c:4d:5e");
    CTransLoginDlg::SetNetworkInterfaceRoot(m_folder.Path() + "net");
    SOUI::SetMessageBoxHook([this](HWND, const SOUI::SStringW &text, const SOUI::SStringW &caption, UINT) {
      m_boxes.push_back({text.c_str(), caption.c_str()});
      return IDOK;
    });
    m_session.CreateApi();
    // The captcha pictures go into a temporary folder of the test's own.
    if (const char *tmp = std::getenv("TMPDIR")) m_savedTmp = tmp;
    setenv("TMPDIR", m_tmp.Path().c_str(), 1);
  }
  void TearDown() override {
    // The login's address look-up threads are joined, as the program's
    // shutdown joins them.
    WaitForLookUps();
    if (m_savedTmp.empty()) {
      unsetenv("TMPDIR");
    } else {
      setenv("TMPDIR", m_savedTmp.c_str(), 1);
    }
    SOUI::SetMessageBoxHook(nullptr);
    SOUI::SHostDialog::SetModalHook(nullptr);
    SetWebAddressSource(nullptr);
    SetTradeUrlSource(nullptr);
    CConfiguration::GetInstance()->SetTradeUrl(L"");
    CConfiguration::GetInstance()->SetQuoteUrl(L"");
    OverrideProgramFilePath(L"");
    NorvikUiFixture::TearDown();
  }

  // The start-up configuration with `brokerId` as its fixed broker id,
  // environment type 3 and platform type 4.
  void UseConfiguration(const std::string &brokerId) {
    WriteBytes(m_folder.Path() + "Config.json",
               SealLayers(R"({"description":"Norvik","web.address":"http://unused","flag":0,"etype":3,"ptype":4,)"
                          R"("brokerid":")" + brokerId + R"("})",
                          false));
    ASSERT_EQ(CConfiguration::GetInstance()->Load(), 1);
  }

  void AddInterface(const std::string &name, const std::string &flags, const std::string &address) {
    const std::string folder = m_folder.Path() + "net/" + name;
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/flags") << flags << "\n";
    std::ofstream(folder + "/address") << address << "\n";
  }

  // Creates the dialog and runs its start as DoModal would, without the
  // modal loop.
  static void Open(CTransLoginDlg &dlg) {
    ASSERT_NE(dlg.Create(nullptr), nullptr);
    dlg.SendMessage(WM_INITDIALOG, reinterpret_cast<WPARAM>(dlg.GetHwnd()), 0);
    dlg.UpdateWindow();  // lays the controls out, so clicks find them
  }
  static void Type(CTransLoginDlg &dlg, const wchar_t *name, const std::wstring &text) {
    SOUI::SWindow *control = dlg.FindChildByName(name);
    ASSERT_NE(control, nullptr);
    control->SetWindowText(text.c_str());
  }
  // Account, the remember box (typing an account sets it from the account's
  // saved login), password and captcha, then the login button.
  static void LogIn(CTransLoginDlg &dlg, const std::wstring &account, const std::wstring &password,
                    const std::wstring &captcha = L"1234", bool remember = false) {
    Type(dlg, L"cbx_account", account);
    dlg.FindChildByName(L"ck_remember")->SetCheck(remember ? TRUE : FALSE);
    Type(dlg, L"edt_passwd", password);
    Type(dlg, L"edt_code", captcha);
    Type(dlg, L"edt_verifyid", L"captcha-id-1");
    KitDriver(&dlg).Click(L"btn_login");
  }
  static bool Enabled(CTransLoginDlg &dlg, const wchar_t *name) {
    SOUI::SWindow *control = dlg.FindChildByName(name);
    return control != nullptr && !control->IsDisabled(TRUE);
  }
  static std::wstring TextOf(CTransLoginDlg &dlg, const wchar_t *name) {
    SOUI::SWindow *control = dlg.FindChildByName(name);
    return control != nullptr ? control->GetWindowText().c_str() : L"";
  }

  bool PumpUntil(const std::function<bool()> &done) { return SOUI::SMessageLoop::PumpUntil(done, 10000); }
  // The requests the trading back-end received at `path`, opened.
  std::vector<std::string> BodiesAt(const std::string &path) const {
    std::vector<std::string> bodies;
    for (const peers::RecordedRequest &r : m_trade.Requests()) {
      if (r.path == path) bodies.push_back(r.envelope.ok ? r.envelope.body : r.body);
    }
    return bodies;
  }

  ScratchFolder m_folder{"trans-login"};
  ScratchFolder m_tmp{"trans-login-tmp"};
  std::string m_savedTmp;
  SOUI::SNotifyCenter m_center;
  peers::HttpPeer m_environment{peers::PeerOptions{}};
  peers::HttpPeer m_trade{HttpPeerTest::EnvelopeOptions(kTradeAppId)};
  peers::FramePeer m_push{peers::Protocol::kTrade};
  CTradeTCPApi m_session;
  std::vector<ShownBox> m_boxes;
};
