// The update check and its dialog against the update service peer and an
// https peer serving the installer: what is offered, skipping, forced
// versions, and the download road to the installer's start.
#include "Window/QXUpdateDlg.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "peers/UpdatePeer.h"
#include "peers/http/HttpPeer.h"
#include "peers/http/TestPki.h"
#include "soui/SMessageLoop.h"
#include "soui/SNotifyCenter.h"
#include "soui/controls/SProgress.h"
#include "soui/controls/STabCtrl.h"
#include "Utils/Encoding.h"
#include "Utils/HttpEnvelope.h"
#include "win32/process.h"
#include "win32/profile.h"
#include "window/dialog_fixture.h"
#include "wininet.h"

using SOUI::SHostDialog;

namespace {

// Path that Offer scripts on the update service peer. The reply for the version check has to sit
// exactly here to be found.
const char kQueryPath[] = "/v1/soft/getsoftlastversion";

// Joins the arguments into the JSON without escaping them, so they are JSON source text. A caller
// that passes a backslash followed by r gets a real carriage return once the reply is parsed,
// which the line break test relies on.
std::string Reply(bool isForce, const std::string &version, const std::string &url, const std::string &md5) {
  return std::string("{\"isForce\":") + (isForce ? "true" : "false") + ",\"version\":\"" + version + "\",\"url\":\"" +
         url + "\",\"remark\":\"★ 修复已知问题\",\"md5\":\"" + md5 + "\"}";
}

// The pages a tab control turned to, in order.
struct PageLog {
  // The cast is valid because UpdateAndWait subscribes this handler to EventTabSelChanged alone.
  bool OnChanged(SOUI::EventArgs *e) {
    pages.push_back(static_cast<SOUI::EventTabSelChanged *>(e)->uNewSel);
    return false;
  }
  std::vector<UINT> pages;
};

// Each test gets a scratch folder as its current directory, because version.ini is addressed
// relative to it, and a second one as TMPDIR for the downloads. The current directory, TMPDIR, the
// trust file and the launch recorder belong to the whole process, so whatever SetUp changes
// TearDown has to put back, or later tests would inherit it.
class UpdateDialogTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    m_previousFolder = here;
    ASSERT_EQ(chdir(m_programFolder.Path().c_str()), 0);
    const char *tmp = std::getenv("TMPDIR");
    // Copied into a string before setenv below, which may invalidate the pointer that getenv
    // returned. An unset and an empty TMPDIR are both kept as an empty string.
    m_previousTmp = tmp ? tmp : "";
    setenv("TMPDIR", m_tempFolder.Path().c_str(), 1);
    // The authority that signs the https peers' certificates is made known to wininet through this
    // file. Without it the downloads over TLS would fail at the certificate.
    m_caFile = m_tempFolder.Write("update-ca.pem", m_ca.CertificatePem());
    wininet::SetTrustFile(m_caFile);
    SetUpdateServiceAddress(Utf8ToWide(m_service.BaseUrl()));
    // The recorder captures this fixture, so it must be removed in TearDown before the fixture
    // goes away.
    win32::SetLaunchRecorder([this](const win32::LaunchRequest &request) { m_launched.push_back(request); });
  }
  void TearDown() override {
    win32::SetLaunchRecorder(nullptr);
    wininet::SetTrustFile("");
    if (m_previousTmp.empty())
      unsetenv("TMPDIR");
    else
      setenv("TMPDIR", m_previousTmp.c_str(), 1);
    // Leaves the program folder while its ScratchFolder member still exists, since members are
    // destroyed only after TearDown.
    ASSERT_EQ(chdir(m_previousFolder.c_str()), 0);
    DialogTest::TearDown();
  }

  // Sets up both inputs of a check: the key, which is sent to the service in the request body, and
  // the version that the offered one is compared with.
  void WriteVersionFile(const wchar_t *key, const wchar_t *version) {
    ASSERT_TRUE(WritePrivateProfileStringW(L"EXE", L"Key", key, L".\\version.ini"));
    ASSERT_TRUE(WritePrivateProfileStringW(L"EXE", L"Version", version, L".\\version.ini"));
  }
  // Reads the file afresh on each call, so it shows what the dialog stored. A missing file or
  // entry gives an empty string.
  std::wstring InstalledVersion() {
    wchar_t text[512] = {};
    GetPrivateProfileStringW(L"EXE", L"Version", L"", text, 512, L".\\version.ini");
    return text;
  }
  void Offer(const std::string &reply) { m_service.Script(kQueryPath, peers::UpdateReply{200, "OK", {}, reply}); }

  // Runs CheckUpdate with `script` driving the dialog when it shows; counts
  // the showings.
  bool Check(CQXUpdateDlg &dialog, const std::function<void(KitDriver &, SHostDialog &)> &script) {
    // The hook takes the place of the user: it runs the script on the shown dialog, then makes
    // sure the dialog ends so that CheckUpdate can return. m_shown and m_leftOpen are not reset
    // here, so they add up over several checks in one test. If nothing is offered, the hook does
    // not run and m_shown stays as it was.
    SHostDialog::SetModalHook([&](SHostDialog *shown) {
      ++m_shown;
      KitDriver drive(shown);
      shown->UpdateWindow();
      script(drive, *shown);
      // Still visible means that the script's clicks did not end the dialog. That is remembered
      // for the test before the dialog is closed from here.
      if (shown->IsWindowVisible()) {
        m_leftOpen = true;
        shown->EndDialog(-1);
      }
    });
    const bool end = dialog.CheckUpdate();
    // The hook refers to this call's parameters by reference, so it must not outlive the call.
    SHostDialog::SetModalHook(nullptr);
    return end;
  }

  // Clicks "立即升级" (or presses Enter) and runs the loop until the
  // download has ended: the dialog closed or went back to its first page.
  // The download may end while the click is still being handled, so the
  // pages are followed as the tab control changes them.
  static void UpdateAndWait(KitDriver &drive, SHostDialog &shown, bool byEnter = false) {
    auto *tab = drive.Find<SOUI::STabCtrl>(L"tab_update");
    PageLog log;
    // Declares the event to the tab control's event set first, so that the subscription on the
    // next line has an event to attach to.
    tab->GetEventSet()->addEvent(SOUI::EventTabSelChanged::EventID, nullptr);
    tab->GetEventSet()->subscribeEvent(SOUI::EventTabSelChanged::EventID, &PageLog::OnChanged, &log);
    if (byEnter)
      drive.Key(VK_RETURN);
    else
      drive.Click(L"btn_update");
    // Page 0 is also the page the dialog starts on, so this condition alone cannot tell a download
    // that ended from one that never began. The page log checked below makes that difference.
    SOUI::SMessageLoop::PumpUntil([&] { return !shown.IsWindowVisible() || tab->GetCurSel() == 0; }, 20000);
    // The log is a local variable, so the subscription has to end before this function returns.
    tab->GetEventSet()->unsubscribeEvent(SOUI::EventTabSelChanged::EventID,
                                         SOUI::Subscriber(&PageLog::OnChanged, &log));
    ASSERT_FALSE(log.pages.empty());
    EXPECT_EQ(log.pages.front(), 1u);  // the download page came first
  }

  ScratchFolder m_programFolder{"update-program"};
  ScratchFolder m_tempFolder{"update-temp"};
  SOUI::SNotifyCenter m_center;
  peers::UpdatePeer m_service;
  peers::TestCertificateAuthority m_ca;
  std::string m_caFile;
  std::vector<win32::LaunchRequest> m_launched;
  int m_shown = 0;
  // Set when the script finished with the dialog still on screen. A test that checks more than
  // once must clear it itself.
  bool m_leftOpen = false;

 private:
  std::string m_previousFolder, m_previousTmp;
};

// Giving the peer a certificate and its key makes it serve https. The other options keep their
// defaults.
peers::PeerOptions Tls(const peers::ServerIdentity &identity) {
  peers::PeerOptions options;
  options.certificatePem = identity.certificatePem;
  options.privateKeyPem = identity.privateKeyPem;
  return options;
}

TEST_F(UpdateDialogTest, TheSameVersionOffersNothingAndAnotherIsOfferedEvenByLetterCase) {
  WriteVersionFile(L"k1", L"2.0.1");
  Offer(Reply(false, "2.0.1", "https://u/s.exe", "00"));
  {
    CQXUpdateDlg dialog;
    EXPECT_FALSE(Check(dialog, [](KitDriver &, SHostDialog &) {}));
    EXPECT_EQ(m_shown, 0);
  }
  // The two versions now differ only in RC against rc, and the offer must still appear, so the
  // comparison is by exact letters.
  Offer(Reply(false, "2.0.1-RC", "https://u/s.exe", "00"));
  WriteVersionFile(L"k1", L"2.0.1-rc");
  CQXUpdateDlg dialog;
  Check(dialog, [](KitDriver &drive, SHostDialog &) {
    EXPECT_EQ(std::wstring(drive.Find(L"txt_version")->GetWindowText().c_str()), L"2.0.1-RC");
    EXPECT_EQ(std::wstring(drive.Find(L"txt_update_info")->GetWindowText().c_str()), L"★ 修复已知问题");
  });
  // The count covers both checks, so 1 proves that only the second one showed the dialog.
  EXPECT_EQ(m_shown, 1);
  const auto requests = m_service.Requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.back().body, R"({"key":"k1"})");
}

TEST_F(UpdateDialogTest, SkippingStoresTheVersionSoTheNextStartOffersNothing) {
  WriteVersionFile(L"k1", L"2.0.0");
  Offer(Reply(false, "2.0.1", "https://u/s.exe", "00"));
  {
    CQXUpdateDlg dialog;
    // CheckUpdate returns false after a skip, which tells the program to carry on. True is the
    // answer when an installer was started and the program has to end.
    EXPECT_FALSE(Check(dialog, [](KitDriver &drive, SHostDialog &) {
      EXPECT_TRUE(drive.Find(L"btn_next_version")->IsVisible());
      drive.Click(L"btn_next_version");
    }));
    EXPECT_FALSE(m_leftOpen);
  }
  EXPECT_EQ(InstalledVersion(), L"2.0.1");
  CQXUpdateDlg next;
  // The file now holds 2.0.1, the same as the offer, so this check shows nothing and the count
  // below stays at 1.
  EXPECT_FALSE(Check(next, [](KitDriver &, SHostDialog &) {}));
  EXPECT_EQ(m_shown, 1);
}

TEST_F(UpdateDialogTest, AVersionHoldingALineBreakIsAFailedCheck) {
  WriteVersionFile(L"k1", L"2.0.0");
  // These are JSON escapes that become real line breaks after parsing. Written to version.ini, the
  // first would add a Key line of its own and the second a section header; the third ends in a
  // lone carriage return.
  for (const char *version : {"2.0.1\\r\\nKey=other", "2.0.1\\n[EXE]", "2.0.1\\r"}) {
    Offer(Reply(false, version, "https://u/s.exe", "00"));
    CQXUpdateDlg dialog;
    // If the dialog did show, this click would store the version, and the check of the installed
    // version below would notice it.
    EXPECT_FALSE(Check(dialog, [](KitDriver &drive, SHostDialog &) { drive.Click(L"btn_next_version"); }));
  }
  EXPECT_EQ(m_shown, 0);
  EXPECT_EQ(InstalledVersion(), L"2.0.0");
}

TEST_F(UpdateDialogTest, AForcedVersionHasNoSkipLink) {
  WriteVersionFile(L"k1", L"2.0.0");
  Offer(Reply(true, "2.0.1", "https://u/s.exe", "00"));
  CQXUpdateDlg dialog;
  Check(dialog, [](KitDriver &drive, SHostDialog &) { EXPECT_FALSE(drive.Find(L"btn_next_version")->IsVisible()); });
  EXPECT_EQ(m_shown, 1);
}

TEST_F(UpdateDialogTest, AVerifiedHttpsInstallerStartsWithItsParametersAndTheProgramEnds) {
  const std::string installer(10000, 'x');
  // The certificate names both the host name and the address, so it is valid whichever of them
  // BaseUrl uses.
  peers::HttpPeer files(Tls(m_ca.Issue("localhost", "127.0.0.1")));
  peers::PeerReply file;
  file.body = installer;
  files.Script("/setup.exe", file);
  WriteVersionFile(L"k1", L"2.0.0");
  Offer(Reply(false, "2.0.1", files.BaseUrl() + "/setup.exe", Md5ToHex(installer)));

  CQXUpdateDlg dialog;
  // Starts at -1 so that a script that never ran cannot pass for a finished ring.
  int ring = -1;
  EXPECT_TRUE(Check(dialog, [&](KitDriver &drive, SHostDialog &shown) {
    UpdateAndWait(drive, shown);
    // Read inside the hook, where the dialog has closed but its controls can still be reached.
    ring = drive.Find<SOUI::SProgress>(L"prog_ring")->GetValue();
  }));
  EXPECT_FALSE(m_leftOpen);
  EXPECT_EQ(ring, 100);
  ASSERT_EQ(m_launched.size(), 1u);
  EXPECT_EQ(m_launched[0].function, L"ShellExecuteW");
  EXPECT_EQ(m_launched[0].parameters, L"/silent /restart");
  const std::string path = WideToUtf8(m_launched[0].target);
  // With a start position of 0, rfind can match only at the beginning, so this is a test that the
  // path lies under the temporary folder set through TMPDIR.
  EXPECT_EQ(path.rfind(m_tempFolder.Path(), 0), 0u) << path;
  EXPECT_EQ(path.substr(path.size() - 4), ".exe");
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  // The mask keeps the permission bits. The installer may be read, written and run by its owner
  // and by nobody else.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  // Starting the installer leaves the stored version alone, unlike skipping.
  EXPECT_EQ(InstalledVersion(), L"2.0.0");
}

// "立即升级" is the offer's default button: Enter downloads and starts the
// installer, also where a forced version leaves nothing to skip.
TEST_F(UpdateDialogTest, EnterUpdatesNow) {
  const std::string installer(3000, 'z');
  peers::HttpPeer files(Tls(m_ca.Issue("localhost", "127.0.0.1")));
  peers::PeerReply file;
  file.body = installer;
  files.Script("/setup.exe", file);
  WriteVersionFile(L"k1", L"2.0.0");
  Offer(Reply(true, "2.0.1", files.BaseUrl() + "/setup.exe", Md5ToHex(installer)));

  CQXUpdateDlg dialog;
  EXPECT_TRUE(Check(dialog, [](KitDriver &drive, SHostDialog &shown) { UpdateAndWait(drive, shown, true); }));
  EXPECT_FALSE(m_leftOpen);
  EXPECT_EQ(m_launched.size(), 1u);
}

TEST_F(UpdateDialogTest, AnInstallerThatFailsItsChecksIsNeverStarted) {
  const std::string installer(5000, 'y');
  peers::HttpPeer files(Tls(m_ca.Issue("localhost", "127.0.0.1")));
  peers::PeerReply file;
  file.body = installer;
  files.Script("/setup.exe", file);
  // Serves the same bytes over plain http. With a matching digest in its case below, the scheme is
  // the only thing left to refuse.
  peers::UpdatePeer plain;
  plain.Script("/setup.exe", peers::UpdateReply{200, "OK", {}, installer});

  // Each case spoils one condition and keeps the others good, so a failure points at one check.
  // The missing.exe path has no scripted reply.
  struct Case {
    const char *what;
    std::string url, md5;
  } cases[] = {
      {"digest differs", files.BaseUrl() + "/setup.exe", Md5ToHex("other")},
      {"no digest", files.BaseUrl() + "/setup.exe", ""},
      {"over http", plain.BaseUrl() + "/setup.exe", Md5ToHex(installer)},
      {"download fails", files.BaseUrl() + "/missing.exe", Md5ToHex(installer)},
  };
  WriteVersionFile(L"k1", L"2.0.0");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Offer(Reply(false, "2.0.1", c.url, c.md5));
    // Cleared for each case, as Check only ever sets it.
    m_leftOpen = false;
    CQXUpdateDlg dialog;
    Check(dialog, [](KitDriver &drive, SHostDialog &shown) {
      UpdateAndWait(drive, shown);
      EXPECT_EQ(drive.Find<SOUI::STabCtrl>(L"tab_update")->GetCurSel(), 0);
    });
    EXPECT_TRUE(m_leftOpen);  // back on the first page, to retry or skip
    EXPECT_TRUE(m_launched.empty());
  }
}

TEST_F(UpdateDialogTest, TheDialogMatchesItsReferencePicture) {
  WriteVersionFile(L"k1", L"2.0.0");
  Offer(Reply(false, "2.0.1", "https://u/s.exe", "00"));
  CQXUpdateDlg dialog;
  // The picture is taken before any click, so it shows the offer page.
  Check(dialog, [&](KitDriver &, SHostDialog &shown) { ExpectLooksLikeReference(shown, "update_dialog"); });
}

}  // namespace
