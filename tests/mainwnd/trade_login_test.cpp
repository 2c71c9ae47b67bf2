// The trade button and the trade login as the main window runs them: the
// pane's states, the login dialog's result, the session it opens (risk
// disclosure, login mark, favourites upload, saved draw orders), the
// trade link's handlers, the account's settings on the trade pane, and the
// restart.
#include "Utils/DBManager.h"
#include "Utils/DrawOrderManager.h"
#include "Utils/HttpEntity.h"
#include "Utils/HttpRequestId.h"
#include "Utils/ProgramPath.h"
#include "Window/ContOperate/ChangePwdDlg.h"
#include "Window/ContOperate/PactDlg.h"
#include "Window/ContOperate/TransLoginDlg.h"
#include "Window/DrawOrderConfirmDlg.h"

#include "http/LogCapture.h"
#include "mainwnd/trade_session_fixture.h"
#include "support/scratch_folder.h"

#include <soui/SMessageLoop.h>
#include <soui/controls/SButtonCtrls.h>
#include <soui/controls/SSplitWnd.h>
#include <soui/controls/STabCtrl.h>
#include <win32/mutex.h>
#include <win32/process.h>
#include <win32/systemtime.h>

#include <sqlite3.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The wall clock is pinned to this second, so acceptance times in the tests can be written
// relative to it, such as 60 seconds before or 3600 after.
constexpr int64_t kNowSeconds = 1'800'000'000;
// The same account is spelled out in the mutex name "8888-pc-wp-10086" and in the SQL text of the
// transaction test, so a change here has to be made there too.
constexpr wchar_t kAccount[] = L"10086";
constexpr int64_t kUserId = 7;

// Whether a mutex of that name is held (by this process or another).
bool MutexHeld(const wchar_t *name) {
  // CreateMutexW opens a mutex that already exists and creates one that does not, so the probe may
  // itself be the only holder. It has to be closed again, or the next call would report the name
  // as held.
  HANDLE probe = CreateMutexW(nullptr, FALSE, name);
  // The error code is read at once, because the CloseHandle below may overwrite it.
  const bool held = GetLastError() == ERROR_ALREADY_EXISTS;
  if (probe != nullptr) CloseHandle(probe);
  return held;
}

// Runs the main window with its modal dialogs answered by Answer, which logs each one in m_dialogs
// and returns the result the test has set. The defaults accept everything, so a test changes only
// the answer it is about.
class TradeLoginTest : public TradeSessionFixture {
 protected:
  void SetUp() override {
    TradeSessionFixture::SetUp();
    // The clock hook works in milliseconds while the test constants are in seconds, hence the
    // factor of 1000.
    win32::SetWallClock([] { return kNowSeconds * 1000; });
    CUserInfo *user = CUserInfo::GetInstance();
    user->SetAccount(kAccount);
    user->SetBrokerId(L"8888");
    user->SetToken(L"tok");
    user->SetNick(L"小王");
    user->SetUserId(kUserId);
    // An acceptance one minute old keeps the risk agreement from being asked. Tests that want the
    // agreement set the time to 0 or into the future.
    CUserConfig::GetInstance()->SetRiskDisclosureTime(kNowSeconds - 60);
    m_boxes.AnswerDialogs([this](SOUI::SHostDialog *dialog) { return Answer(dialog); });
    OpenMainWindow();
    // Counts the commands the refresh button receives, which is how a refresh started by the login
    // becomes visible. The counter hangs on this window's button: after a test closes and reopens
    // the window, the new button is not counted.
    Find(L"btn_refresh_jy")
        ->GetEventSet()
        ->subscribeEvent(SOUI::EventCmd::EventID, &ClickCounter::OnClick, &m_refreshes);
  }
  void TearDown() override {
    TradeSessionFixture::TearDown();
    win32::SetWallClock(nullptr);
    // The manager is a singleton, so orders left in it would be seen by the next test.
    DrawOrderManager::GetInstance()->Clear();
  }

  // Stands in for the user at each modal dialog: the kind is recorded first, then the hook runs as
  // if the dialog were still open, then the result is returned. A kind that is not expected is
  // logged as "other" and cancelled, so comparisons of m_dialogs reveal it.
  int Answer(SOUI::SHostDialog *dialog) {
    if (dynamic_cast<CTransLoginDlg *>(dialog) != nullptr) {
      m_dialogs.push_back(L"login");
      if (m_insideLogin) m_insideLogin();
      return m_loginResult;
    }
    if (dynamic_cast<CPactDlg *>(dialog) != nullptr) {
      m_dialogs.push_back(L"pact");
      if (m_insidePact) m_insidePact();
      return m_pactResult;
    }
    if (dynamic_cast<CDrawOrderConfirmDlg *>(dialog) != nullptr) {
      m_dialogs.push_back(L"draw orders");
      return m_drawOrdersResult;
    }
    m_dialogs.push_back(L"other");
    return IDCANCEL;
  }

  // A click on the trade button (through its binding).
  void PressTrade() { Find(L"btn_trade")->FireCommand(); }
  bool PaneShown() { return static_cast<SOUI::SSplitWnd *>(Find(L"spr_main"))->IsPaneVisible(1); }
  // How far the chart area stops above the bottom of its pane.
  int QuotationGap() {
    // Brings the layout up to date first; the rectangles below could otherwise date from before
    // the pane was shown or hidden.
    m_window->UpdateWindow();
    SOUI::SWindow *quotation = Find(L"lay_quotation");
    // With the parent's client area ending at 600 and the chart area at 569, the gap is 31; 0
    // means the chart area reaches the bottom.
    return quotation->GetParent()->GetClientRect().bottom - quotation->GetWindowRect().bottom;
  }
  int UserIcon() { return static_cast<SOUI::SImageWnd *>(Find(L"img_user"))->GetIcon(); }
  std::wstring UserTip() { return Find(L"img_user")->GetToolTipText().c_str(); }
  // Logs out as the trade close does, leaving the pane hidden.
  void LoseSession() {
    // Only the login state and the pane change. Account, broker and token stay, so the next
    // PressTrade finds a hidden pane with no login and runs the login dialog again for the same
    // account.
    CUserInfo::GetInstance()->SetLoginState(0);
    static_cast<SOUI::SSplitWnd *>(Find(L"spr_main"))->HidePane(1);
  }

  int m_loginResult = IDOK;
  int m_pactResult = IDOK;
  int m_drawOrdersResult = IDOK;
  // Optional hooks that run inside the dialog, before its result reaches the window, to look at
  // the state halfway through a login.
  std::function<void()> m_insideLogin;
  std::function<void()> m_insidePact;
  std::vector<std::wstring> m_dialogs;
  ClickCounter m_refreshes;
};

// ---- the trade button

TEST_F(TradeLoginTest, TheTradeButtonFollowsThePaneAndTheLoginState) {
  struct Case {
    const char *label;
    bool streamline;
    bool paneShown;
    int loginState;
    bool paneAfter;
    int gapAfter;  // -1: not looked at
  };
  // The remaining combination, a hidden pane without a login, is left out because it opens the
  // login dialog; the login tests below cover it.
  const Case cases[] = {
      {"streamlined: nothing", true, true, 2, true, -1},
      {"shown, logged in: hidden, room for the bar", false, true, 2, false, 31},
      {"shown, no login: hidden, no room", false, true, 0, false, 0},
      {"hidden, logged in: shown", false, false, 2, true, 0},
  };
  // Both buttons must behave alike, so the four cases run once for each, eight runs in all.
  for (const wchar_t *button : {L"btn_trade", L"btn_login_quit"}) {
    for (const Case &c : cases) {
      SCOPED_TRACE(c.label);
      CUserConfig::GetInstance()->SetStreamline(c.streamline);
      CUserInfo::GetInstance()->SetLoginState(c.loginState);
      auto *split = static_cast<SOUI::SSplitWnd *>(Find(L"spr_main"));
      // The pane is put into its starting state explicitly, since the case before has usually
      // toggled it.
      if (c.paneShown)
        split->ShowPane(1);
      else
        split->HidePane(1);
      Find(button)->FireCommand();
      EXPECT_EQ(PaneShown(), c.paneAfter);
      if (c.gapAfter >= 0) {
        EXPECT_EQ(QuotationGap(), c.gapAfter);
      }
    }
  }
  EXPECT_TRUE(m_dialogs.empty());
}

TEST_F(TradeLoginTest, WithoutTheMainSplitterTheButtonFails) {
  SOUI::SWindow *split = Find(L"spr_main");
  // Takes the splitter out of the window tree, so the handler's lookup finds nothing. The handler
  // is then called directly because its return value is what counts here.
  split->GetParent()->DestroyChild(split);
  EXPECT_FALSE(m_window->OnTradeButton(nullptr));
  // In streamlined mode the handler succeeds even with the splitter gone, so that mode must be
  // decided before the splitter is needed.
  CUserConfig::GetInstance()->SetStreamline(true);
  EXPECT_TRUE(m_window->OnTradeButton(nullptr));
}

// ---- the login

TEST_F(TradeLoginTest, TheTradeLinkIsTheDialogsWhileItRunsAndTheWindowsOnceAfterwards) {
  m_insideLogin = [this] {
    auto *login = new EventLogin(nullptr);
    login->m_success = true;
    // The casts give the three events one common type, without which the braced list could not be
    // deduced.
    for (SOUI::EventArgs *event :
         {static_cast<SOUI::EventArgs *>(new EventFrontDisconnected(nullptr)),
          static_cast<SOUI::EventArgs *>(new EventFrontConnected(nullptr)), static_cast<SOUI::EventArgs *>(login)}) {
      SOUI::SNotifyCenter::getSingleton().FireEventAsync(event);
      event->Release();
    }
    // Delivers the queued events while the dialog is still running. Left in the queue, they would
    // arrive after the window had subscribed, and the test would prove nothing.
    SOUI::SMessageLoop::PumpMessages();
    // None reached the main window.
    EXPECT_EQ(UserIcon(), 0);
    EXPECT_EQ(m_refreshes.clicks, 0);
  };
  PressTrade();
  // The hook expects no refresh so far, which no longer holds at the second login, so it must not
  // run again.
  m_insideLogin = nullptr;
  ASSERT_EQ(m_dialogs, std::vector<std::wstring>{L"login"});
  EXPECT_EQ(m_refreshes.clicks, 1);

  // A second login after the session was lost subscribes them again, once.
  LoseSession();
  PressTrade();
  EXPECT_EQ(m_refreshes.clicks, 2);

  struct Step {
    SOUI::EventArgs *event;
    int icon;
    const wchar_t *tip;
    int refreshes;
  };
  auto *good = new EventLogin(nullptr);
  good->m_success = true;
  // The counts are running totals: two logins have made 2, and the good result adds one for 3. A
  // handler left subscribed twice would make it 4.
  const Step steps[] = {
      {new EventFrontDisconnected(nullptr), 0, L"交易已断开，正在努力重连中...", 2},
      {new EventFrontConnected(nullptr), 1, L"用户正在认证中...", 2},
      {good, 2, L"交易已连接", 3},
  };
  for (const Step &step : steps) {
    FireEvent(step.event);
    EXPECT_EQ(UserIcon(), step.icon);
    EXPECT_EQ(UserTip(), step.tip);
    EXPECT_EQ(m_refreshes.clicks, step.refreshes);
  }
}

TEST_F(TradeLoginTest, ACancelledLoginChangesNothingAndLeavesTheLinkUnsubscribed) {
  // A complete login comes first, so that the cancelled one has an earlier subscription to leave
  // behind if it were not removed.
  PressTrade();
  LoseSession();
  // The first login left the icon at 2; it is set to 0 so that any change by the cancelled login
  // shows.
  static_cast<SOUI::SImageWnd *>(Find(L"img_user"))->SetIcon(0);
  m_loginResult = IDCANCEL;
  m_refreshes.clicks = 0;
  PressTrade();
  EXPECT_FALSE(PaneShown());
  EXPECT_EQ(CUserInfo::GetInstance()->GetLoginState(), 0);
  EXPECT_EQ(m_refreshes.clicks, 0);
  // A subscribed window would turn the icon to 1 on this event, so an icon still at 0 shows that
  // no handler ran.
  FireEvent(new EventFrontConnected(nullptr));
  EXPECT_EQ(UserIcon(), 0);
}

TEST_F(TradeLoginTest, AGoodLoginOpensTheSession) {
  // The hook looks at the window between the accepted login dialog and the answer to the
  // agreement, which fixes the order of the steps: nothing of the session may exist before the
  // user has agreed.
  m_insidePact = [this] {
    // The link and the refresh come before the agreement; the session after.
    EXPECT_EQ(UserIcon(), 2);
    EXPECT_EQ(m_refreshes.clicks, 1);
    EXPECT_EQ(CUserInfo::GetInstance()->GetLoginState(), 0);
    EXPECT_FALSE(MutexHeld(L"8888-pc-wp-10086"));
  };
  CUserConfig::GetInstance()->SetRiskDisclosureTime(0);
  PressTrade();
  EXPECT_EQ(m_dialogs, (std::vector<std::wstring>{L"login", L"pact"}));
  EXPECT_EQ(UserIcon(), 2);
  EXPECT_EQ(UserTip(), L"交易已连接");
  EXPECT_EQ(CUserInfo::GetInstance()->GetLoginState(), 2);
  EXPECT_EQ(static_cast<SOUI::STabCtrl *>(Find(L"tab_login"))->GetCurSel(), 1);
  EXPECT_TRUE(PaneShown());
  EXPECT_TRUE(MutexHeld(L"8888-pc-wp-10086"));
  EXPECT_EQ(Find(L"edt_username")->GetWindowText(), kAccount);
  EXPECT_EQ(TextIn(L"lay_status_chart", L"txt_name"), L"小王");
  EXPECT_EQ(TextIn(L"lay_status", L"txt_name"), L"小王");
  EXPECT_TRUE(m_boxes.Take().empty());

  // The mark goes with the window.
  CloseMainWindow();
  EXPECT_FALSE(MutexHeld(L"8888-pc-wp-10086"));
}

// The window's trade-link slots go with it: the notify centre, which
// outlives it, holds none of them afterwards (comparing the slots calls
// nothing).
TEST_F(TradeLoginTest, TheTradeLinkSlotsGoWithTheWindow) {
  PressTrade();
  ASSERT_EQ(CUserInfo::GetInstance()->GetLoginState(), 2);
  // Kept only as an identity for matching slots; it must not be dereferenced once the window is
  // closed.
  CMainDlg *gone = m_window.get();
  CloseMainWindow();
  SOUI::SNotifyCenter &center = SOUI::SNotifyCenter::getSingleton();
  // unsubscribeEvent returns true only when it found the slot, so false means the window had
  // already removed it.
  EXPECT_FALSE(center.unsubscribeEvent(EventFrontConnected::EventID,
                                       SOUI::Subscriber(&CMainDlg::OnTradeFrontConnected, gone)));
  EXPECT_FALSE(center.unsubscribeEvent(EventFrontDisconnected::EventID,
                                       SOUI::Subscriber(&CMainDlg::OnTradeFrontDisconnected, gone)));
  EXPECT_FALSE(center.unsubscribeEvent(EventLogin::EventID, SOUI::Subscriber(&CMainDlg::OnTradeLoginResult, gone)));
}

TEST_F(TradeLoginTest, ALoginMarkThatCannotBeMadeLeavesOneWarningAndTheLoginGoesOn) {
  // Names of more than 240 bytes cannot be held.
  CUserInfo::GetInstance()->SetBrokerId(std::wstring(250, L'b'));
  // The capture has to exist before the login, since it can only hold what is logged during its
  // lifetime.
  LogCapture log;
  PressTrade();
  EXPECT_EQ(CUserInfo::GetInstance()->GetLoginState(), 2);
  EXPECT_TRUE(PaneShown());
  int warnings = 0;
  for (const LogCapture::Line &line : log.Lines())
    warnings += line.severity == google::GLOG_WARNING && line.text.find("single-login mark") != std::string::npos;
  EXPECT_EQ(warnings, 1);
}

TEST_F(TradeLoginTest, AnEmptyNickShowsTheAccount) {
  CUserInfo::GetInstance()->SetNick(L"");
  PressTrade();
  EXPECT_EQ(TextIn(L"lay_status_chart", L"txt_name"), kAccount);
  EXPECT_EQ(TextIn(L"lay_status", L"txt_name"), kAccount);
}

// The login mark seen from another process: held while the logged-in
// program lives, gone when it dies without closing anything. The program
// is this test run again as a fresh process (not a fork of this threaded
// one) in this one's runtime folder, which logs in, says so through a pipe
// and waits to be killed.
constexpr char kLoginMarkHolder[] = "NORVIK_TEST_LOGIN_MARK_HOLDER";

TEST_F(TradeLoginTest, AnotherProcessSeesTheLoginMarkUntilItsHolderDies) {
  // Only the spawned process has this variable, whose value is the number of the inherited pipe
  // descriptor. There the same test body plays the holder and never gets past this branch.
  if (const char *holderPipe = getenv(kLoginMarkHolder)) {
    PressTrade();
    // Sends the login state rather than a bare signal, so the parent can tell a completed login
    // (2) from a process that merely started.
    const char state = static_cast<char>(CUserInfo::GetInstance()->GetLoginState());
    (void)!write(std::atoi(holderPipe), &state, 1);
    // The holder must not return: an orderly teardown would release the mark, and the test is
    // about a process that dies without doing so.
    for (;;) pause();
  }
  int loggedIn[2];
  ASSERT_EQ(pipe2(loggedIn, O_CLOEXEC), 0);
  const int holderEnd = dup(loggedIn[1]);  // without O_CLOEXEC: the holder keeps it
  ASSERT_GE(holderEnd, 0);
  const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
  // Limits the new process to this one test, which then takes the holder branch above.
  const std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
  const std::string holderVariable = std::string(kLoginMarkHolder) + "=" + std::to_string(holderEnd);
  const std::string sharedVariable = std::string(kSharedRuntimeFolder) + "=1";
  // Killed, the holder removes nothing: what it writes (its program folder,
  // its captcha picture) goes into a folder of this process's.
  ScratchTempFolder holderScratch("norvik-login-holder");
  // The vector holds only pointers, so the two variable strings above must live until posix_spawn
  // has run. The closing null pointer ends the list.
  std::vector<char *> env;
  for (char **e = environ; *e != nullptr; ++e) env.push_back(*e);
  env.push_back(const_cast<char *>(holderVariable.c_str()));
  env.push_back(const_cast<char *>(sharedVariable.c_str()));
  env.push_back(nullptr);
  // This link leads to the running test binary, so its path need not be known.
  char self[] = "/proc/self/exe";
  char *argv[] = {self, const_cast<char *>(filter.c_str()), nullptr};
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  // Keeps the holder's own test report out of this run's output.
  posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t holder = -1;
  const int spawned = posix_spawn(&holder, self, &quiet, nullptr, argv, env.data());
  posix_spawn_file_actions_destroy(&quiet);
  // Both write ends are closed here so that the holder has the only one left. If it dies early,
  // the read then returns 0 bytes at once instead of waiting out the 60 seconds.
  close(holderEnd);
  close(loggedIn[1]);
  ASSERT_EQ(spawned, 0);
  struct pollfd ready = {loggedIn[0], POLLIN, 0};
  char state = 0;
  const bool reported = poll(&ready, 1, 60000) == 1 && read(loggedIn[0], &state, 1) == 1;
  close(loggedIn[0]);
  // These checks do not abort the test, because the holder still has to be killed and reaped
  // below.
  EXPECT_TRUE(reported);
  EXPECT_EQ(state, 2);
  EXPECT_TRUE(MutexHeld(L"8888-pc-wp-10086"));

  kill(holder, SIGKILL);
  int status = 0;
  // Waiting comes before the mutex is probed: kill only sends the signal, and the mark may outlast
  // it until the process has really ended.
  ASSERT_EQ(waitpid(holder, &status, 0), holder);
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_FALSE(MutexHeld(L"8888-pc-wp-10086"));
}

TEST_F(TradeLoginTest, TheAgreementIsAskedUntilAcceptedAndDecliningEndsTheProgram) {
  struct Case {
    int64_t accepted;
    bool asked;
  };
  // An acceptance counts when it is set and not in the future. With the clock at 1,800,000,000,
  // both 0 and a time one hour ahead bring the question, while one second ago and this very second
  // do not.
  for (const Case &c :
       {Case{0, true}, Case{kNowSeconds + 3600, true}, Case{kNowSeconds - 1, false}, Case{kNowSeconds, false}}) {
    SCOPED_TRACE(c.accepted);
    m_dialogs.clear();
    CUserConfig::GetInstance()->SetRiskDisclosureTime(c.accepted);
    LoseSession();
    PressTrade();
    EXPECT_EQ(m_dialogs.size(), c.asked ? 2u : 1u);
  }
  // The accepted logins above left their mark with the old window. A fresh one is needed for the
  // check at the end that a declined agreement takes no mark.
  CloseMainWindow();
  OpenMainWindow();
  LoseSession();
  CUserConfig::GetInstance()->SetRiskDisclosureTime(0);
  m_pactResult = IDCANCEL;
  PressTrade();
  EXPECT_EQ(m_window->GetHwnd(), nullptr);
  EXPECT_EQ(CUserInfo::GetInstance()->GetLoginState(), 0);
  EXPECT_FALSE(MutexHeld(L"8888-pc-wp-10086"));
}

COptionalRecord Favourite(const wchar_t *contract, int isMain) {
  COptionalRecord row;
  row.m_exchangeNo = L"SHFE";
  row.m_commodityNo = L"cu";
  // The type is uploaded as its character code, so 'F' appears as "70" in the expected parameters
  // below.
  row.m_commodityType = 'F';
  row.m_contractNo = contract;
  row.m_isMain = isMain;
  return row;
}

TEST_F(TradeLoginTest, LocalFavouritesAreUploadedOnceAndMarkedWithTheAccount) {
  ASSERT_TRUE(DBInsertOptional(Favourite(L"2501", 0)));
  ASSERT_TRUE(DBInsertOptional(Favourite(L"2502", 1)));
  // This row already belongs to an account and must not be uploaded, which is why 2503 is missing
  // from the expected uploads.
  DBInsertOptionalWithAccount(Favourite(L"2503", 0), L"other");
  // Discards what the window posted while opening, so that only the login's requests are looked
  // at.
  m_requests.Take();
  PressTrade();
  std::vector<std::vector<std::wstring>> uploads;
  for (const PostedRequest &request : m_requests.Take()) {
    if (request.requestId != OptionUpload) continue;
    auto *entity = dynamic_cast<CTemplateHttpEntity *>(request.entity.get());
    ASSERT_NE(entity, nullptr);
    uploads.push_back({entity->GetToken(), entity->GetParam1(), entity->GetParam2(), entity->GetParam3(),
                       entity->GetParam4(), entity->GetParam5()});
  }
  EXPECT_EQ(uploads, (std::vector<std::vector<std::wstring>>{{L"tok", L"SHFE", L"cu", L"70", L"2501", L"0"},
                                                             {L"tok", L"SHFE", L"cu", L"70", L"2502", L"1"}}));
  std::vector<COptionalRecord> left;
  DBSelectOptionalWithoutAccount(left);
  EXPECT_TRUE(left.empty());

  LoseSession();
  PressTrade();
  for (const PostedRequest &request : m_requests.Take()) EXPECT_NE(request.requestId, OptionUpload);
}

// The marks are written in one transaction: a second connection to the
// database sees none of them while the uploads go out, and all of them once
// they have (marks committed one by one show up as 0, 1, 2).
TEST_F(TradeLoginTest, TheFavouritesAreMarkedInOneTransaction) {
  for (const wchar_t *contract : {L"2501", L"2502", L"2503"}) ASSERT_TRUE(DBInsertOptional(Favourite(contract, 0)));
  // A separate connection sees only committed rows, whereas the program's own would also see its
  // open transaction.
  sqlite3 *observer = nullptr;
  ASSERT_EQ(sqlite3_open_v2((m_db.Folder().Path() + "data.db").c_str(), &observer, SQLITE_OPEN_READONLY, nullptr),
            SQLITE_OK);
  // Returns -1 when the query yields no row, so a failed query cannot pass for a count of 0.
  auto marked = [observer] {
    sqlite3_stmt *count = nullptr;
    sqlite3_prepare_v2(observer, "select count(*) from optional where ACCOUNT = '10086';", -1, &count, nullptr);
    const int rows = sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int(count, 0) : -1;
    sqlite3_finalize(count);
    return rows;
  };
  std::vector<int> seenAtUploads;
  // Counts the marks at the moment each upload is posted. The recorder refers to local variables,
  // so it has to be removed before they go out of scope.
  SetHttpRequestRecorder([&](int id, HWND, std::unique_ptr<CHttpHttpEntity>) {
    if (id == OptionUpload) seenAtUploads.push_back(marked());
  });
  PressTrade();
  SetHttpRequestRecorder(nullptr);
  EXPECT_EQ(seenAtUploads, (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(marked(), 3);
  sqlite3_close(observer);
}

TEST_F(TradeLoginTest, TheFavouritesAreQueriedOnlyWhenTheirTabIsChosen) {
  for (bool customize : {false, true}) {
    SCOPED_TRACE(customize);
    CUserConfig::GetInstance()->SetCustomize(customize);
    LoseSession();
    m_requests.Take();
    PressTrade();
    int queries = 0;
    for (const PostedRequest &request : m_requests.Take()) queries += request.requestId == OptionQuery ? 1 : 0;
    // With the favourites tab: once from the tab's own command as the
    // panels are set up, once after the upload of the local favourites.
    EXPECT_EQ(queries, customize ? 2 : 0);
    EXPECT_EQ(Find(L"rdo_custom")->IsChecked() != FALSE, customize);
  }
}

CDrawOrderRecord SavedDrawOrder() {
  CDrawOrderRecord order;
  order.m_contractKey = L"SHFE.F.cu.2501";
  order.m_hands = 1;
  order.m_type = 1;
  order.m_method = 1;
  order.m_price = 70000;
  return order;
}

TEST_F(TradeLoginTest, SavedDrawOrdersAreKeptOrDeletedAsTheUserChooses) {
  DrawOrderManager *manager = DrawOrderManager::GetInstance();
  // None saved: no question, the manager is left alone.
  manager->AddOrder(SavedDrawOrder());
  PressTrade();
  EXPECT_EQ(m_dialogs, std::vector<std::wstring>{L"login"});
  // The order put in by hand is still there, so a login without saved orders neither clears nor
  // reloads the manager.
  EXPECT_EQ(manager->GetOrders().size(), 1u);

  for (int answer : {IDOK, IDCANCEL}) {
    SCOPED_TRACE(answer);
    CDrawOrderRecord saved = SavedDrawOrder();
    ASSERT_TRUE(DBInsertDrawOrder(kUserId, saved));
    m_dialogs.clear();
    m_drawOrdersResult = answer;
    LoseSession();
    PressTrade();
    EXPECT_EQ(m_dialogs, (std::vector<std::wstring>{L"login", L"draw orders"}));
    std::vector<CDrawOrderRecord> stored;
    DBSelectDrawOrdersOfAccount(kUserId, stored);
    EXPECT_EQ(stored.size(), answer == IDOK ? 1u : 0u);
    // The manager's content is replaced, not extended: it already holds one order when the first
    // round starts, and keeping the saved one leaves 1, not 2. Declining leaves 0 in both places.
    EXPECT_EQ(manager->GetOrders().size(), stored.size());
    // Removes the kept order so that the next round again starts with exactly one saved.
    DBDeleteDrawOrdersOfAccount(kUserId);
  }
}

// ---- the account's settings on the trade pane

// The settings page's radios and the boards' price combos, as the layouts
// declare them.
class TradePanelsTest : public TradeLoginTest {
 protected:
  bool Checked(const wchar_t *name) { return Find(name)->IsChecked() != FALSE; }

  static constexpr const wchar_t *kCombos[] = {L"cbv_quick_price", L"cbv_three_price", L"cbv_tradition_price"};
};

TEST_F(TradePanelsTest, EverySettingReachesItsControls) {
  struct Flag {
    void (*set)(CUserConfig &, bool);
    const wchar_t *whenSet;
    const wchar_t *whenNotSet;
  };
  const Flag flags[] = {
      {[](CUserConfig &c, bool on) { c.SetOrderVerify(on); }, L"rdo_orderconfirm_yes", L"rdo_orderconfirm_no"},
      {[](CUserConfig &c, bool on) { c.SetCustomize(on); }, L"rdo_customcontract_yes", L"rdo_customcontract_no"},
      {[](CUserConfig &c, bool on) { c.SetStreamline(on); }, L"rdo_streamline_yes", L"rdo_streamline_no"},
      {[](CUserConfig &c, bool on) { c.SetOrderTip(on); }, L"rdo_ordertip_yes", L"rdo_ordertip_no"},
      {[](CUserConfig &c, bool on) { c.SetLimitPrice(on); }, L"rdo_fixedprice", L"rdo_marketprice"},
  };
  CUserConfig *config = CUserConfig::GetInstance();
  // Running both values shows that the controls are also switched back, not just switched on.
  for (bool on : {true, false}) {
    SCOPED_TRACE(on);
    for (const Flag &flag : flags) flag.set(*config, on);
    m_window->InitTradePanels();
    for (const Flag &flag : flags) {
      EXPECT_EQ(Checked(flag.whenSet), on);
      EXPECT_EQ(Checked(flag.whenNotSet), !on);
    }
    EXPECT_EQ(Checked(L"rdo_custom"), on);
    EXPECT_EQ(Checked(L"rdo_international"), !on);
    for (const wchar_t *combo : kCombos)
      EXPECT_EQ(std::wstring(Find(combo)->GetWindowText().c_str()), on ? L"对手价" : L"市价") << combo;
  }
}

TEST_F(TradePanelsTest, TheOrderTypeChoosesTheBoardRadioAndPage) {
  struct Case {
    int orderType;
    const wchar_t *radio;
    int page;
  };
  // The order of the rows matters: type 7 has no page of its own, so the expected 0 is the page
  // the row before it selected.
  const Case cases[] = {{1, L"rdo_three", 1}, {2, L"rdo_tradition", 2}, {0, L"rdo_quick", 0}, {7, nullptr, 0}};
  auto *boards = static_cast<SOUI::STabCtrl *>(Find(L"tab_ordertype"));
  for (const Case &c : cases) {
    SCOPED_TRACE(c.orderType);
    // All radios are cleared first; otherwise the choice of the previous case could still stand
    // and hide a radio that was not set.
    for (const wchar_t *radio : {L"rdo_quick", L"rdo_three", L"rdo_tradition"})
      static_cast<SOUI::SCheckableBase *>(Find(radio))->SetCheckState(FALSE);
    CUserConfig::GetInstance()->SetOrderType(c.orderType);
    m_window->InitTradePanels();
    for (const wchar_t *radio : {L"rdo_quick", L"rdo_three", L"rdo_tradition"})
      EXPECT_EQ(Checked(radio), c.radio != nullptr && std::wstring(radio) == c.radio);
    EXPECT_EQ(boards->GetCurSel(), c.page);  // a page that does not exist leaves the last one
  }
}

TEST_F(TradePanelsTest, EachFundPairFollowsItsSettingInBothBars) {
  struct Field {
    void (*set)(CUserConfig &, bool);
    const wchar_t *valueText;
  };
  const Field fields[] = {
      {[](CUserConfig &c, bool on) { c.SetAvailableField(on); }, L"txt_kyzj"},
      {[](CUserConfig &c, bool on) { c.SetEquityField(on); }, L"txt_yhqy"},
      {[](CUserConfig &c, bool on) { c.SetMarkcloseprofitField(on); }, L"txt_dspcyk"},
      {[](CUserConfig &c, bool on) { c.SetFeeField(on); }, L"txt_sxf"},
      {[](CUserConfig &c, bool on) { c.SetFloatprofitField(on); }, L"txt_fdyk"},
      {[](CUserConfig &c, bool on) { c.SetMarkfloatprofitField(on); }, L"txt_dsccyk"},
      {[](CUserConfig &c, bool on) { c.SetOccupydepositField(on); }, L"txt_zybzj"},
      {[](CUserConfig &c, bool on) { c.SetFrozendepositField(on); }, L"txt_djbzj"},
      {[](CUserConfig &c, bool on) { c.SetRiskField(on); }, L"txt_fxd"},
      {[](CUserConfig &c, bool on) { c.SetCurrencyField(on); }, L"txt_currency"},
  };
  CUserConfig *config = CUserConfig::GetInstance();
  // Exactly one field is on in each round, so a setting wired to the wrong pair shows up twice:
  // its own pair is hidden and another is visible.
  for (size_t shown = 0; shown < std::size(fields); ++shown) {
    for (size_t i = 0; i < std::size(fields); ++i) fields[i].set(*config, i == shown);
    m_window->InitTradePanels();
    for (size_t i = 0; i < std::size(fields); ++i) {
      // The value's parent holds the whole pair. IsVisible(FALSE) asks for that window's own flag
      // without its ancestors, so a status bar that is itself hidden does not affect the result.
      for (const wchar_t *bar : {L"lay_status", L"lay_status_chart"})
        EXPECT_EQ(FindIn(bar, fields[i].valueText)->GetParent()->IsVisible(FALSE) != FALSE, i == shown);
    }
  }
}

// ---- the trade login's answer, the restart and the password dialog

TEST_F(TradeLoginTest, AFailedAuthenticationTellsTheUserAndRestarts) {
  // The login has to come first because it subscribes the window to the trade link's events;
  // without it the refusal would reach nobody.
  PressTrade();
  std::vector<win32::LaunchRequest> launches;
  // The recorder writes into a local vector and is therefore taken out again before the checks.
  win32::SetLaunchRecorder([&](const win32::LaunchRequest &request) { launches.push_back(request); });
  auto *refused = new EventLogin(nullptr);
  refused->m_success = false;
  FireEvent(refused);
  win32::SetLaunchRecorder(nullptr);
  EXPECT_EQ(m_boxes.Take(), (std::vector<ShownMessageBox>{{kProductTitle, L"与服务器认证失败,请重新登录", 0x30}}));
  EXPECT_EQ(m_window->GetHwnd(), nullptr);
  ASSERT_EQ(launches.size(), 1u);
}

TEST_F(TradeLoginTest, TheRestartStartsTheProgramItselfWithoutArguments) {
  std::vector<win32::LaunchRequest> launches;
  win32::SetLaunchRecorder([&](const win32::LaunchRequest &request) { launches.push_back(request); });
  m_window->RestartProgram();
  win32::SetLaunchRecorder(nullptr);
  EXPECT_EQ(m_window->GetHwnd(), nullptr);
  ASSERT_EQ(launches.size(), 1u);
  EXPECT_EQ(launches[0].function, L"CreateProcessW");
  EXPECT_EQ(launches[0].target, ProgramFilePath());
  // The command line holds the quoted program path alone; the quotes keep a path with spaces in
  // one piece.
  EXPECT_EQ(launches[0].arguments, L"\"" + ProgramFilePath() + L"\"");
  EXPECT_EQ(launches[0].flags, CREATE_NO_WINDOW);
}

TEST_F(TradeLoginTest, ThePasswordDialogsResultIsReturned) {
  // The password dialog is none of the kinds Answer knows, so it is logged as "other" and
  // cancelled, and that IDCANCEL must come back unchanged.
  EXPECT_EQ(ShowChangePwdDlg(m_window->GetHwnd()), IDCANCEL);
  EXPECT_EQ(m_dialogs, std::vector<std::wstring>{L"other"});
}

}  // namespace
