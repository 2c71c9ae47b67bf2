// Norvik's start-up and shutdown, run in the test's process off screen:
// the steps in order through the progress lines, where the start-up screen
// and the update check lead (to its end against the simulated broker), and
// the starts that cannot go on.
#include "program_fixture.h"

#include "Common/AppEvents.h"
#include "Utils/Configuration.h"
#include "Utils/DBManager.h"
#include "Utils/HttpSettings.h"
#include "Window/ContOperate/PactDlg.h"

#include "peers/UpdatePeer.h"
#include "peers/http/HttpPeer.h"
#include "simbroker/start_broker.h"
#include "support/xvfb_display.h"

#include <soui/SApplication.h>
#include <soui/SMessageLoop.h>
#include <soui/SWkeWebkit.h>
#include <soui/controls/SProgress.h>
#include <soui/controls/STabCtrl.h>
#include <sqlite3.h>
#include <win32/process.h>
#include <wininet.h>

#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

namespace {

using Lines = std::vector<std::wstring>;

// The element names of the program's widget classes but the web view.
constexpr const wchar_t *kWidgetElements[] = {
    L"shellnotifyicon", L"radio2",      L"group2",           L"fsview",         L"fsvolview",      L"fsdrawview",
    L"fsviewwnd",       L"klinectl",    L"kassistview",      L"kldrawview",     L"klview",         L"klviewwnd",
    L"comboview2",      L"freeMoveWindow", L"combobox2",     L"mclistview2",    L"quotesmclistview", L"switch",
    L"spinex",          L"charview",    L"charviewinfo",     L"quoteview",      L"qtext",          L"chartviewsplit",
    L"newSplitWnd",     L"edit2",       L"dateTimePicker2",  L"linelist",       L"linebox",        L"posline",
    L"floatline",       L"floatprofittext", L"progressRing", L"qxline",
};

TEST_F(ProgramTest, StartsThroughEveryStepAndEndsWithTheMainWindowsLoopResult) {
  WriteConfig();
  bool eventsBeforeScreen = false;
  std::string workingFolder;
  bool mainWindowShown = false;
  int widgetClasses = 0;
  bool webView = false;
  const int exitCode = Run(
      [&](SOUI::SHostDialog *dialog) {
        // The web-view engine lies beside the test program, as it lies
        // beside Norvik: its class is there with the other 34.
        for (const wchar_t *element : kWidgetElements)
          widgetClasses += SOUI::SApplication::getSingleton().HasFactory(element) ? 1 : 0;
        webView = SOUI::SApplication::getSingleton().HasFactory(L"wkeWebkit");
        SOUI::SNotifyCenter &center = SOUI::SNotifyCenter::getSingleton();
        eventsBeforeScreen = true;
        for (DWORD id : kSessionEvents) eventsBeforeScreen = eventsBeforeScreen && center.isEventPresent(id);
        char cwd[4096] = {};
        workingFolder = getcwd(cwd, sizeof cwd) != nullptr ? std::string(cwd) + "/" : std::string();
        dialog->EndDialog(1);
      },
      [&](CMainDlg &window) {
        mainWindowShown = window.IsVisible();
        PostQuitMessage(7);  // the exit code the loop hands back
      });

  EXPECT_EQ(exitCode, 7);
  EXPECT_TRUE(mainWindowShown);
  EXPECT_EQ(widgetClasses, 34);
  EXPECT_TRUE(webView);
  EXPECT_TRUE(eventsBeforeScreen);
  EXPECT_EQ(std::filesystem::canonical(workingFolder), std::filesystem::canonical(m_folder.Path()));
  EXPECT_EQ(Progress(), (Lines{L"运行开始", L"进入登录界面", L"退出登录界面", L"进入主界面", L"退出主界面", L"运行结束"}));
  EXPECT_TRUE(m_boxes.empty());
  // The version block of the program file is what start-up reads; the
  // test program carries none, so the version stays empty.
  EXPECT_STREQ(CConfiguration::GetInstance()->GetFileVersion(), L"");
}

// The web view start-up registers shows the risk disclosure page in the
// agreement dialog: its text is drawn in the dialog's white body.
TEST_F(ProgramTest, TheAgreementDialogDrawsThePageThroughTheEngineBesideTheProgram) {
  peers::HttpPeer pages{peers::PeerOptions{}};
  pages.Respond("/risk", [](const peers::RecordedRequest &) {
    peers::PeerReply reply;
    reply.body =
        "<html><head><meta charset=\"utf-8\"></head><body style=\"color:#000000\">"
        "<h1>期货交易风险说明书</h1><p>期货交易采用保证金交易方式，具有高杠杆性。</p></body></html>";
    return reply;
  });
  WriteConfig(pages.BaseUrl());  // the risk page's address follows the web address
  bool loaded = false;
  int textPixels = 0;
  Run(
      [&](SOUI::SHostDialog *dialog) {
        if (dynamic_cast<CPactDlg *>(dialog) == nullptr) return dialog->EndDialog(1);
        auto *view = dialog->FindChildByName2<SOUI::SWkeWebkit>(L"wke_test");
        if (view != nullptr && view->GetWebView() != nullptr) {
          loaded = SOUI::SMessageLoop::PumpUntil([view] { return !view->GetWebView()->IsLoading(); }, 10000);
          SOUI::SMessageLoop::PumpUntil([] { return false; }, 100);  // the frame that takes the page in
          dialog->UpdateWindow();
          const SOUI::CRect body = view->GetWindowRect();
          for (int y = body.top; y < body.bottom; ++y) {
            for (int x = body.left; x < body.right; ++x)
              textPixels += (dialog->GetRenderTarget()->GetPixel(x, y) & 0x00FFFFFF) == 0 ? 1 : 0;
          }
        }
        dialog->EndDialog(IDCANCEL);
      },
      [&](CMainDlg &window) {
        CConfiguration::GetInstance()->SetRiskUrl(L"/risk");
        CPactDlg agreement;
        agreement.DoModal(window.GetHwnd());
        window.DestroyWindow();
      });
  EXPECT_TRUE(loaded);
  EXPECT_GT(textPixels, 100);
  ASSERT_EQ(pages.Requests().size(), 1u);
}

// The log holds order bodies and broker information: its folder and files
// are the owner's alone.
TEST_F(ProgramTest, TheLogIsTheOwnersAlone) {
  WriteConfig();
  EXPECT_EQ(Run(EndScreenWith(2)), 0);
  struct stat info {};
  ASSERT_EQ(stat(m_folder.File("Log").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  int files = 0;
  for (const auto &entry : std::filesystem::directory_iterator(m_folder.File("Log"))) {
    if (!entry.is_regular_file() || entry.is_symlink()) continue;
    ++files;
    ASSERT_EQ(stat(entry.path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << entry.path();
  }
  EXPECT_GT(files, 0);
}

TEST_F(ProgramTest, AClosedMainWindowEndsTheRunWithZero) {
  WriteConfig();
  EXPECT_EQ(Run(EndScreenWith(1)), 0);
  EXPECT_EQ(Progress().back(), L"运行结束");
}

// Records the ids of the events an event map of the notify centre hears.
struct EventRecorder {
  bool OnEvent(SOUI::EventArgs *e) {
    ids.push_back(static_cast<DWORD>(e->GetID()));
    return false;
  }
  std::vector<DWORD> ids;
};

// The sixteen session events fired as the sessions fire them: made on a
// worker thread, queued for the UI thread, the firer's reference released.
template <class... Events>
void FireFromAWorker() {
  std::thread([] {
    (
        [] {
          auto *event = new Events(nullptr);
          SOUI::SNotifyCenter::getSingleton().FireEventAsync(event);
          event->Release();
        }(),
        ...);
  }).join();
}

void FireTheSessionEvents() {
  FireFromAWorker<EventFrontConnected, EventFrontDisconnected, EventLogin, EventLogout, EventFundUpdate,
                  EventOrderUpdate, EventTradeUpdate, EventPositionUpdate, EventPositionFloat, EventDelay,
                  EventQuoteFrontConnected, EventQuotFrontDisconnected, EventQuote, EventQuoteKline,
                  EventQuoteDetail, EventQuoteDelay>();
}

// A session event fired before its declaration is dropped: a session that
// existed before start-up declared its events would lose its first ones.
// Start-up declares them before the sessions exist, so from the start-up
// screen on every one reaches the UI thread.
TEST_F(ProgramTest, SessionEventsAreLostBeforeTheirDeclarationAndDeliveredAfterStartupsOwn) {
  EventRecorder early;
  {
    SOUI::SNotifyCenter center;
    center.RegisterEventMap(SOUI::Subscriber(&EventRecorder::OnEvent, &early));
    FireTheSessionEvents();
    SOUI::SMessageLoop::PumpMessages();
  }
  EXPECT_TRUE(early.ids.empty());

  WriteConfig();
  EventRecorder running;
  EXPECT_EQ(Run([&](SOUI::SHostDialog *dialog) {
              SOUI::SNotifyCenter::getSingleton().RegisterEventMap(
                  SOUI::Subscriber(&EventRecorder::OnEvent, &running));
              FireTheSessionEvents();
              SOUI::SMessageLoop::PumpUntil([&] { return running.ids.size() >= std::size(kSessionEvents); }, 10000);
              SOUI::SNotifyCenter::getSingleton().UnregisterEventMap(
                  SOUI::Subscriber(&EventRecorder::OnEvent, &running));
              dialog->EndDialog(2);  // the quote connection ended the screen with 1 meanwhile
            }),
            0);
  EXPECT_EQ(running.ids, std::vector<DWORD>(std::begin(kSessionEvents), std::end(kSessionEvents)));
}

class ScreenResultTest : public ProgramTest, public testing::WithParamInterface<int> {};

TEST_P(ScreenResultTest, AStartupScreenEndingWithAnythingButOneSkipsTheMainWindow) {
  WriteConfig();
  bool mainWindowMade = false;
  EXPECT_EQ(Run(EndScreenWith(GetParam()), [&](CMainDlg &) { mainWindowMade = true; }), 0);
  EXPECT_FALSE(mainWindowMade);
  EXPECT_EQ(Progress(), (Lines{L"运行开始", L"进入登录界面", L"退出登录界面", L"运行结束"}));
}

INSTANTIATE_TEST_SUITE_P(Results, ScreenResultTest, testing::Values(2, 0, -1, IDCANCEL + 1));

TEST_F(ProgramTest, AnUpdateThatEndsTheProgramSkipsTheStartupScreen) {
  WriteConfig();
  peers::UpdatePeer updates;
  peers::UpdateReply offer;
  offer.body = R"({"url":"https://127.0.0.1:1/setup.exe","version":"2.0.0.0","md5":"","remark":"","isForce":true})";
  updates.Script("/v1/soft/getsoftlastversion", offer);
  SetUpdateServiceAddress(Utf8ToWide(updates.BaseUrl()));
  WriteBytes(m_folder.File("version.ini"), "[EXE]\nKey=norvik\nVersion=1.0.0.0\n");

  std::vector<std::string> dialogs;
  EXPECT_EQ(Run([&](SOUI::SHostDialog *dialog) {
              // Closing the offer without skipping it ends the program.
              dialogs.push_back(dynamic_cast<CQXUpdateDlg *>(dialog) != nullptr ? "update" : "other");
              dialog->EndDialog(IDCANCEL);
            }),
            0);
  EXPECT_EQ(dialogs, std::vector<std::string>{"update"});
  EXPECT_EQ(Progress(), (Lines{L"运行开始", L"进入登录界面", L"退出登录界面", L"运行结束"}));
}

TEST_F(ProgramTest, WithoutTheStartupConfigurationTheMessageShowsAndTheStartFails) {
  bool screenShown = false;
  EXPECT_EQ(Run([&](SOUI::SHostDialog *dialog) {
              screenShown = true;
              dialog->EndDialog(2);
            }),
            kExitStartFailed);
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0].text, L"配置文件加载失败，请检查程序是否完整");
  EXPECT_EQ(m_boxes[0].caption, L"系统提示");
  EXPECT_FALSE(screenShown);
  // The folders are made before the file is read; logging never started.
  for (const char *folder : {"Log", "User", "BrokerId"}) EXPECT_TRUE(std::filesystem::is_directory(m_folder.File(folder)));
  EXPECT_TRUE(std::filesystem::is_empty(m_folder.File("Log")));
}

TEST_F(ProgramTest, ADatabaseThatCannotBeOpenedIsNamedAndTheStartFails) {
  WriteConfig();
  std::filesystem::create_directory(m_folder.File("data.db"));  // not a database file
  EXPECT_EQ(Run(EndScreenWith(2)), kExitStartFailed);
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_NE(m_boxes[0].text.find(L"data.db"), std::wstring::npos);
  EXPECT_EQ(m_boxes[0].caption, L"系统提示");
}

// How many of this process's open files are `path`.
int TimesOpen(const std::string &path) {
  int count = 0;
  for (const auto &entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code unreadable;
    count += std::filesystem::read_symlink(entry.path(), unreadable) == path ? 1 : 0;
  }
  return count;
}

// Another program that keeps the file is waited for: a hold that ends while
// the start waits (two programs started together) lets the start go on; one
// that lasts is named as the cause once the wait is over.
TEST_F(ProgramTest, ADatabaseAnotherProgramHoldsIsNamedAndTheStartFails) {
  WriteConfig();
  const std::string path = std::filesystem::canonical(m_folder.Path()).string() + "/data.db";
  sqlite3 *other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; CREATE TABLE held(x);", nullptr, nullptr, nullptr), SQLITE_OK);
  // Let go once the start has the file open too, and so is at the hold.
  std::thread release([&] {
    for (int waited = 0; waited < 10000 && TimesOpen(path) < 2; waited += 10)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr);
  });
  bool screenShown = false;
  const int afterShortHold = Run([&](SOUI::SHostDialog *dialog) {
    screenShown = true;
    dialog->EndDialog(2);
  });
  release.join();
  EXPECT_EQ(afterShortHold, 0);
  EXPECT_TRUE(screenShown);
  EXPECT_TRUE(m_boxes.empty());

  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; CREATE TABLE held2(x);", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_EQ(Run(EndScreenWith(2)), kExitStartFailed);
  sqlite3_close(other);
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0].text, L"本地数据库 data.db 正被另一个程序使用，请关闭它后再启动");
}

// A damaged file does not stop the start: it is kept aside, a new one made,
// and the trader told so once.
TEST_F(ProgramTest, ADamagedDatabaseIsKeptAsideAndTheTraderToldOnce) {
  WriteConfig();
  std::ofstream(m_folder.File("data.db"), std::ios::binary) << std::string(4096, 'x');
  bool screenShown = false;
  EXPECT_EQ(Run([&](SOUI::SHostDialog *dialog) {
              screenShown = true;
              dialog->EndDialog(2);
            }),
            0);
  EXPECT_TRUE(screenShown);
  ASSERT_EQ(m_boxes.size(), 1u);
  const std::wstring kept = DBDamagedFileKept();
  ASSERT_FALSE(kept.empty());
  EXPECT_NE(m_boxes[0].text.find(L"本地数据库 data.db 已损坏，已另存为 " + kept), std::wstring::npos) << m_boxes[0].text;
  EXPECT_NE(m_boxes[0].text.find(L"合约数据将重新下载"), std::wstring::npos);
  EXPECT_EQ(m_boxes[0].caption, L"系统提示");
  EXPECT_TRUE(std::filesystem::exists(WideToUtf8(kept)));
  // Logging is up before the database is opened: the log names the file.
  EXPECT_TRUE(LogHas(L"data.db is damaged; kept as " + kept)) << "not in the log";
}

// The reason is the trader's language, as the box around it; the log
// keeps it too.
TEST_F(ProgramTest, AnUnusableSettingsFileIsNamedAndTheStartFails) {
  WriteConfig();
  WriteSettings(R"({"MarketDataAdress":"http://127.0.0.1:60001"})");
  EXPECT_EQ(Run(EndScreenWith(2)), kExitStartFailed);
  ASSERT_EQ(m_boxes.size(), 1u);
  const std::wstring text = L"安装设置文件 Installation.json 无法使用：含有未知的键 \"MarketDataAdress\"";
  EXPECT_EQ(m_boxes[0].text, text);
  EXPECT_TRUE(LogHas(text)) << "not in the log";
}

// A box before anything else could start (no start-up configuration) is
// the program's own: its button speaks the program's language.
TEST_F(ProgramTest, TheFirstBoxSpeaksTheProgramsLanguage) {
  if (XvfbDisplay::FindXvfb().empty()) GTEST_SKIP() << "Xvfb is not installed";
  XvfbDisplay display;
  std::string error;
  ASSERT_TRUE(display.Start(10000, &error)) << error;
  SOUI::SHostWnd::SetDefaultBackend(SOUI::kHostX11);
  SOUI::SetMessageBoxHook([](HWND, const SOUI::SStringW &, const SOUI::SStringW &, UINT) { return 0; });
  std::wstring button;
  EXPECT_EQ(Run([&](SOUI::SHostDialog *dialog) {
              if (SOUI::SWindow *ok = dialog->FindChildByID(IDOK)) button = ok->GetWindowText().c_str();
              dialog->EndDialog(IDOK);
            }),
            kExitStartFailed);
  EXPECT_EQ(button, L"确定");
}

// Ends whatever message loop runs after ten seconds, with 99: a loop left
// waiting for a window that never came fails the test instead of hanging it.
class LoopGuard : public win32::IMessageHandler {
 public:
  LoopGuard() {
    m_hwnd = win32::CreateMessageWindow(this);
    SetTimer(m_hwnd, 1, 10000, nullptr);
  }
  ~LoopGuard() { DestroyWindow(m_hwnd); }

  LRESULT HandleMessage(HWND, UINT message, WPARAM, LPARAM) override {
    if (message != WM_TIMER) return 0;
    KillTimer(m_hwnd, 1);
    PostQuitMessage(99);
    return 0;
  }

 private:
  HWND m_hwnd = nullptr;
};

// A window the run cannot go on without that the display will not take (an
// X server at its client limit, or one gone) ends the program with 1 and is
// named on standard error and in the log, instead of a quiet 0 or a message
// loop that waits for a window that never came.
enum class MissingWindow { kStartupScreen, kUpdateDialog, kMainWindow };

class WindowNotMadeTest : public ProgramTest,
                          public testing::WithParamInterface<std::pair<MissingWindow, const char *>> {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    if (const char *name = getenv("DISPLAY")) m_display = name;
  }
  void TearDown() override {
    if (m_display) setenv("DISPLAY", m_display->c_str(), 1);
    ProgramTest::TearDown();
  }
  // From here on every window is made on an X display that cannot be
  // reached.
  static void LoseTheDisplay() {
    unsetenv("DISPLAY");
    SOUI::SHostWnd::SetDefaultBackend(SOUI::kHostX11);
  }

  std::optional<std::string> m_display;
};

TEST_P(WindowNotMadeTest, EndsTheRunWithOneAndSaysWhichWindow) {
  const auto [missing, named] = GetParam();
  WriteConfig();
  peers::UpdatePeer updates;
  if (missing == MissingWindow::kUpdateDialog) {
    peers::UpdateReply offer;
    offer.body = R"({"url":"https://127.0.0.1:1/setup.exe","version":"2.0","md5":"","remark":"","isForce":true})";
    updates.Script("/v1/soft/getsoftlastversion", offer);
    SetUpdateServiceAddress(Utf8ToWide(updates.BaseUrl()));
    WriteBytes(m_folder.File("version.ini"), "[EXE]\nKey=norvik\nVersion=1.0\n");
  }
  if (missing != MissingWindow::kMainWindow) LoseTheDisplay();
  LoopGuard guard;

  testing::internal::CaptureStderr();
  const int exitCode = Run([&](SOUI::SHostDialog *dialog) {
    LoseTheDisplay();  // the main window comes after the screen
    dialog->EndDialog(1);
  });
  const std::string standardError = testing::internal::GetCapturedStderr();
  EXPECT_EQ(exitCode, kExitStartFailed);
  const std::string line = std::string(named) + " cannot be made on the X display";
  EXPECT_NE(standardError.find(line), std::string::npos) << standardError;
  EXPECT_TRUE(LogHas(Utf8ToWide(line))) << "not in the log";
  EXPECT_EQ(Progress().back(), L"运行结束");
}

std::string MissingWindowName(const testing::TestParamInfo<std::pair<MissingWindow, const char *>> &info) {
  static const char *const kNames[] = {"StartupScreen", "UpdateDialog", "MainWindow"};
  return kNames[static_cast<int>(info.param.first)];
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowNotMadeTest,
                         testing::Values(std::make_pair(MissingWindow::kStartupScreen, "the start-up screen"),
                                         std::make_pair(MissingWindow::kUpdateDialog, "the update dialog"),
                                         std::make_pair(MissingWindow::kMainWindow, "the main window")),
                         MissingWindowName);

// Drives the update dialog as a user does: a click on "立即升级" once it is
// shown. It keeps the pages the dialog turns to, and ends the dialog when it
// turns back to its first page (the update went nowhere) or after a minute.
class UpdateClicker : public win32::IMessageHandler {
 public:
  explicit UpdateClicker(SOUI::SHostDialog *dialog) : m_dialog(dialog), m_start(std::chrono::steady_clock::now()) {
    dialog->FindChildByName2<SOUI::STabCtrl>(L"tab_update")
        ->GetEventSet()
        ->subscribeEvent(SOUI::EventTabSelChanged::EventID, &UpdateClicker::OnPage, this);
    const SOUI::CPoint at = dialog->FindChildByName(L"btn_update")->GetWindowRect().CenterPoint();
    for (UINT message : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP})
      dialog->PostMessage(message, message == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(at.x, at.y));
    m_hwnd = win32::CreateMessageWindow(this);
    SetTimer(m_hwnd, 1, 20, nullptr);
  }
  ~UpdateClicker() { DestroyWindow(m_hwnd); }

  const std::vector<int> &Pages() const { return m_pages; }
  // What the progress ring shows now.
  int Ring() const { return m_dialog->FindChildByName2<SOUI::SProgress>(L"prog_ring")->GetValue(); }
  // The dialog is ending on its own: leave it alone.
  void Release() { m_released = true; }

  LRESULT HandleMessage(HWND, UINT message, WPARAM, LPARAM) override {
    if (message != WM_TIMER || m_released) return 0;
    const bool backOnFirst = !m_pages.empty() && m_pages.back() == 0;
    if (backOnFirst || std::chrono::steady_clock::now() - m_start > std::chrono::minutes(1)) {
      m_dialog->EndDialog(IDCANCEL);
      m_released = true;
    }
    return 0;
  }

 private:
  bool OnPage(SOUI::EventArgs *e) {
    m_pages.push_back(static_cast<int>(static_cast<SOUI::EventTabSelChanged *>(e)->uNewSel));
    return false;
  }

  SOUI::SHostDialog *m_dialog;
  const std::chrono::steady_clock::time_point m_start;
  std::vector<int> m_pages;
  bool m_released = false;
  HWND m_hwnd = nullptr;
};

// The simulated broker's offered update followed to its end, the
// installation set up as scripts/run sets it up: the check over https
// trusting the broker's own authority, "立即升级", the progress page whose
// ring reaches 100, the installer downloaded into the temporary folder,
// checked and started with "/silent /restart"; then the program ends
// without its start-up screen.
TEST_F(ProgramTest, TheBrokersOfferedUpdateIsDownloadedAndItsInstallerStarted) {
  ScratchFolder state("norvik-update-broker");
  std::unique_ptr<simbroker::Broker> broker(
      StartBroker(state.Path() + "keys", 1, 1, simbroker::kDefaultStartMinute, true));
  ASSERT_NE(broker, nullptr);
  WriteConfig();
  WriteSettings(nlohmann::json{{"UpdateServiceAddress", broker->UpdateUrl()},
                               {"HttpTrustFile", broker->UpdateAuthorityFile()}}
                    .dump());
  WriteBytes(m_folder.File("version.ini"), "[EXE]\nKey=norvik\nVersion=1.0.0\n");
  std::unique_ptr<UpdateClicker> clicker;
  std::vector<win32::LaunchRequest> launched;
  int ringAtLaunch = -1;
  win32::SetLaunchRecorder([&](const win32::LaunchRequest &request) {
    launched.push_back(request);
    ringAtLaunch = clicker->Ring();
    clicker->Release();
  });

  const int exitCode = Run([&](SOUI::SHostDialog *dialog) {
    if (dynamic_cast<CQXUpdateDlg *>(dialog) != nullptr)
      clicker = std::make_unique<UpdateClicker>(dialog);
    else
      dialog->EndDialog(IDCANCEL);
  });
  win32::SetLaunchRecorder(nullptr);
  SetHttpTrustFile("");
  wininet::SetTrustFile("");

  EXPECT_EQ(exitCode, 0);
  ASSERT_NE(clicker, nullptr) << "no update was offered";
  EXPECT_EQ(clicker->Pages(), std::vector<int>{1}) << "the progress page, and never the first again";
  ASSERT_EQ(launched.size(), 1u);
  EXPECT_EQ(ringAtLaunch, 100);
  EXPECT_EQ(launched[0].function, L"ShellExecuteW");
  EXPECT_EQ(launched[0].parameters, L"/silent /restart");
  EXPECT_EQ(WideToUtf8(launched[0].target).rfind(m_temporary.Path(), 0), 0u);
  EXPECT_EQ(Progress(), (Lines{L"运行开始", L"进入登录界面", L"退出登录界面", L"运行结束"}));
}

}  // namespace
