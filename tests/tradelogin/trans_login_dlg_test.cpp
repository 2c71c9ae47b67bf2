// The trade login dialog through the real REST service and trade session
// against the trading back-end peer and the trade push peer: the checks
// before a request, the single-login probe, request 5 as the back-end reads
// it, each kind of reply, the session's events, the status text's timer and
// the contact layer.
#include "trans_login_fixture.h"

#include "config/config_files.h"

#include "Common/proto.pb.h"
#include "Utils/CurrencyRates.h"
#include "Utils/Encoding.h"
#include "Utils/HttpRequestId.h"
#include "Utils/SavedLogin.h"
#include "Utils/LookupHostQuery.h"
#include "Utils/UserConfig.h"
#include "support/timer_clock.h"

#include <glog/logging.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <nlohmann/json.hpp>
#include <win32/mutex.h>
#include <win32/systemtime.h>

#include <netdb.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

using Strings = std::vector<std::wstring>;

constexpr char kLoginPath[] = "/v1/user/login";
constexpr char kCaptchaPath[] = "/v1/verifycode/new";
// One text serves both an empty reply and an unusable one. The tests tell the two apart by whether
// the inputs come back and whether a new captcha is asked for.
constexpr wchar_t kTimeOut[] = L"登录请求超时，请检查网络是否正常";
// The controls that a running login disables. The remember box is left out because it stays
// enabled.
constexpr const wchar_t *kInputs[] = {L"cbx_account", L"edt_passwd", L"edt_code", L"btn_login"};

// Both arguments are pasted in as raw JSON, so the caller supplies the quotes: GoodReply("\"1\"")
// makes Id a text, and GoodReply("1", "5") makes Account a number.
std::string GoodReply(const std::string &id = "10086", const std::string &account = "\"ACC01\"") {
  return R"({"code":0,"msg":"ok","data":{"Id":)" + id + R"(,"Account":)" + account +
         R"(,"Nick":"张三","Remark":"备注","Token":"tok-secret-1","Rates":[{"Currency":"USD","Rate":7.1},)"
         R"({"Currency":"HKD","Rate":0.91}]}})";
}

// Each case opens a new dialog and must leave exactly one status text, so "正在登录中..." was not shown
// either. The checks run within the click itself: nothing is pumped before the text is read.
TEST_F(TransLoginDlgTest, InputsAreCheckedInOrderAndNothingIsSent) {
  struct Case {
    const char *what;
    bool tradeAddress;
    std::wstring account, password, captcha;
    const wchar_t *status;
  };
  const std::wstring long64(64, L'x');
  const Case cases[] = {
      {"no trade address, broker id typed", false, L"acc", L"pw", L"1", L"服务商代码不存在，请确认后重试"},
      {"empty account", true, L"", L"pw", L"1", L"账号或密码不能为空"},
      {"empty password", true, L"acc", L"", L"1", L"账号或密码不能为空"},
      {"account of 64", true, long64, L"pw", L"1", L"账号、密码或验证码过长"},
      {"password of 64", true, L"acc", long64, L"1", L"账号、密码或验证码过长"},
      {"captcha of 64", true, L"acc", L"pw", long64, L"账号、密码或验证码过长"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Set anew in every round, because the first case blanks the address that SetUp had pointed at
    // the trade peer.
    CConfiguration::GetInstance()->SetTradeUrl(c.tradeAddress ? Utf8ToWide(m_trade.BaseUrl()) : L"");
    RecordingTransLoginDlg dlg;
    Open(dlg);
    Type(dlg, L"cbx_brokerid", kBrokerId);
    LogIn(dlg, c.account, c.password, c.captcha);
    EXPECT_EQ(dlg.statuses, Strings{c.status});
    EXPECT_TRUE(Enabled(dlg, L"btn_login"));
  }
  EXPECT_TRUE(m_trade.Requests().empty());
  EXPECT_TRUE(m_boxes.empty());
}

TEST_F(TransLoginDlgTest, EnterInTheAccountPasswordOrCaptchaRunsTheLogin) {
  // Without a trade address a login stops at its first check, within the key press. Every Enter
  // therefore leaves one text to count, and the inputs stay enabled for the next round.
  CConfiguration::GetInstance()->SetTradeUrl(L"");
  RecordingTransLoginDlg dlg;
  Open(dlg);
  KitDriver driver(&dlg);
  for (const wchar_t *name : {L"cbx_account", L"edt_passwd", L"edt_code"}) {
    driver.Click(name);
    driver.Key(VK_RETURN);
  }
  EXPECT_EQ(dlg.statuses, Strings(3, L"服务商代码不存在，请确认后重试"));
}

TEST_F(TransLoginDlgTest, AnAccountLoggedInElsewhereStopsTheLoginWithTheBox) {
  // The test's own mutex stands in for another running client. Its name is the broker id,
  // "-pc-wp-" and the account exactly as typed, blanks included.
  HANDLE held = CreateMutexW(nullptr, TRUE, L"8888-pc-wp- acc ");
  ASSERT_NE(held, nullptr);
  {
    RecordingTransLoginDlg dlg;
    Open(dlg);
    LogIn(dlg, L" acc ", L"pw");
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, L" acc 已登录，请勿重复登录");
    EXPECT_EQ(m_boxes[0].caption, L"系统提示");
    EXPECT_TRUE(dlg.statuses.empty());
    EXPECT_TRUE(Enabled(dlg, L"btn_login"));
  }
  CloseHandle(held);
  EXPECT_TRUE(m_trade.Requests().empty());

  // The same account under another broker goes on, probed with its blanks.
  CUserInfo::GetInstance()->SetBrokerId(L"9999");
  // The mutex is held under broker 8888 again while the user's broker is now 9999, so the login
  // probes another name and finds it free.
  held = CreateMutexW(nullptr, TRUE, L"8888-pc-wp- acc ");
  RecordingTransLoginDlg dlg;
  Open(dlg);
  LogIn(dlg, L" acc ", L"pw");
  // Still the one box from the first half.
  EXPECT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(dlg.statuses, Strings{L"正在登录中..."});
  CloseHandle(held);
  // The probe left nothing behind.
  HANDLE after = CreateMutexW(nullptr, TRUE, L"9999-pc-wp- acc ");
  // CreateMutexW reports ERROR_ALREADY_EXISTS when the name is still in use, so success here shows
  // that the login closed its probe. The error is read before another call can replace it.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  CloseHandle(after);
  ASSERT_TRUE(PumpUntil([&] { return BodiesAt(kLoginPath).size() == 1; }));
  EXPECT_EQ(nlohmann::json::parse(BodiesAt(kLoginPath)[0])["Account"], " acc ");
}

TEST_F(TransLoginDlgTest, TheRequestCarriesTheInputsTheMacAndTheAddressInOrder) {
  RecordingTransLoginDlg dlg;
  Open(dlg);
  LogIn(dlg, L"acc", L"密码pw", L"5678");
  EXPECT_EQ(dlg.statuses, Strings{L"正在登录中..."});
  // The inputs are disabled within the click, before the request has reached the back-end.
  for (const wchar_t *name : kInputs) EXPECT_FALSE(Enabled(dlg, name)) << WideToUtf8(name);
  EXPECT_TRUE(Enabled(dlg, L"ck_remember"));
  // The typed password is stored before a reply has come.
  EXPECT_EQ(CUserInfo::GetInstance()->GetPassword(), std::wstring(L"密码pw"));
  ASSERT_TRUE(PumpUntil([&] { return BodiesAt(kLoginPath).size() == 1; }));
  // Compared as text, not as parsed JSON, so the order of the fields counts too. The fixture's
  // interface file holds the hardware address in lower case; the request carries it in upper case.
  EXPECT_EQ(BodiesAt(kLoginPath)[0],
            R"({"Account":"acc","Password":"密码pw","Captcha":"5678","CaptchaId":"captcha-id-1","Platform":1,)"
            R"("Mac":"00:1A:2B:3C:4D:5E","Ip":"127.0.0.1"})");
  // Starts as true, so that the false expected below must come from Header itself.
  bool found = true;
  m_trade.Requests()[0].Header("Authorization", &found);
  EXPECT_FALSE(found);
}

TEST_F(TransLoginDlgTest, AnAddressThatDoesNotResolveIsSentEmpty) {
  // Names under .invalid are reserved and do not resolve, so the look-up fails whatever network
  // the test runs on.
  SetLookupHost("no-such-host.invalid");
  std::filesystem::remove_all(m_folder.Path() + "net");  // and no interface either
  RecordingTransLoginDlg dlg;
  Open(dlg);
  LogIn(dlg, L"acc", L"pw");
  ASSERT_TRUE(PumpUntil([&] { return BodiesAt(kLoginPath).size() == 1; }));
  const auto body = nlohmann::json::parse(BodiesAt(kLoginPath)[0]);
  EXPECT_EQ(body["Ip"], "");
  EXPECT_EQ(body["Mac"], "");
}

// A resolver that holds its answer until the test lets it go, at most
// kResolverHoldMs: a look-up made on the UI thread then ends the test's click
// late instead of hanging it.
constexpr auto kResolverHoldMs = std::chrono::milliseconds(3000);
// Shared by the test's thread and the look-up threads, with every access under the lock. A look-up
// is under way while asked is greater than answered. The one condition variable announces both the
// release and a new answer, so each waiter checks its own predicate.
struct HeldResolverState {
  std::mutex lock;
  std::condition_variable changed;
  bool released = false;
  int asked = 0;
  int answered = 0;
};
// Global because the resolver is installed as a plain function, which has no object to keep its
// state in. It also outlives the HeldResolver of a test whose look-up is still finishing.
HeldResolverState g_resolver;

// Runs on the thread that makes the look-up. The wait gives the lock up, so the test can read the
// counters and release it meanwhile; getaddrinfo then runs with the lock held, and a reader waits
// until the answer is counted.
int HeldResolve(const char *node, const char *service, const addrinfo *hints, addrinfo **answer) {
  std::unique_lock<std::mutex> lock(g_resolver.lock);
  ++g_resolver.asked;
  g_resolver.changed.wait_for(lock, kResolverHoldMs, [] { return g_resolver.released; });
  const int rc = getaddrinfo(node, service, hints, answer);
  ++g_resolver.answered;
  g_resolver.changed.notify_all();
  return rc;
}

// Installs the held resolver for the length of a test. Only one may live at a time, since they
// would share g_resolver.
class HeldResolver {
 public:
  HeldResolver() {
    {
      // The state is reset before the resolver is installed, so no look-up can be counted and then
      // wiped out.
      std::lock_guard<std::mutex> lock(g_resolver.lock);
      g_resolver.released = false;
      g_resolver.asked = g_resolver.answered = 0;
    }
    SetAddressResolver(&HeldResolve);
  }
  ~HeldResolver() {
    // Released first, so that a look-up still waiting ends now. Otherwise the fixture's TearDown,
    // which joins the look-up threads, could wait for the rest of the hold.
    Release();
    SetAddressResolver(nullptr);
  }
  void Release() {
    std::lock_guard<std::mutex> lock(g_resolver.lock);
    g_resolver.released = true;
    g_resolver.changed.notify_all();
  }
  // Holds later look-ups again but keeps the counters, so they go on counting over several
  // dialogs.
  void Hold() {
    std::lock_guard<std::mutex> lock(g_resolver.lock);
    g_resolver.released = false;
  }
  int Asked() {
    std::lock_guard<std::mutex> lock(g_resolver.lock);
    return g_resolver.asked;
  }
  int Answered() {
    std::lock_guard<std::mutex> lock(g_resolver.lock);
    return g_resolver.answered;
  }
  // Waits for the total since construction to reach the count, and gives false after ten seconds.
  // That is longer than kResolverHoldMs, so a look-up that is not released can still be counted in
  // time.
  bool WaitAnswered(int count) {
    std::unique_lock<std::mutex> lock(g_resolver.lock);
    return g_resolver.changed.wait_for(lock, std::chrono::seconds(10), [&] { return g_resolver.answered >= count; });
  }
};

// The client address is looked up off the UI thread: while the resolver
// keeps the dialog's login waiting, the dialog goes on handling its input
// with the inputs disabled, and the request leaves, as it always did, once
// the address is known. A dialog closed meanwhile sends nothing.
TEST_F(TransLoginDlgTest, ASlowAddressLookUpDoesNotHoldTheDialog) {
  HeldResolver resolver;
  {
    RecordingTransLoginDlg dlg;
    Open(dlg);
    LogIn(dlg, L"acc", L"pw", L"5678");
    // A look-up on the UI thread would return only after the 3000 ms hold, and LogIn with it,
    // leaving 1 here instead of 0.
    EXPECT_EQ(resolver.Answered(), 0) << "the login waited for the resolver on the UI thread";
    EXPECT_EQ(dlg.statuses, Strings{L"正在登录中..."});
    for (const wchar_t *name : kInputs) EXPECT_FALSE(Enabled(dlg, name)) << WideToUtf8(name);
    // Enter again while the look-up runs starts nothing more.
    KitDriver driver(&dlg);
    driver.Click(L"edt_code");
    driver.Key(VK_RETURN);
    SOUI::SMessageLoop::PumpMessages();
    EXPECT_TRUE(BodiesAt(kLoginPath).empty());

    resolver.Release();
    ASSERT_TRUE(PumpUntil([&] { return BodiesAt(kLoginPath).size() == 1; }));
    // One look-up in all: the second Enter did not start another.
    EXPECT_EQ(resolver.Asked(), 1);
    EXPECT_EQ(BodiesAt(kLoginPath)[0],
              R"({"Account":"acc","Password":"pw","Captcha":"5678","CaptchaId":"captcha-id-1","Platform":1,)"
              R"("Mac":"00:1A:2B:3C:4D:5E","Ip":"127.0.0.1"})");
  }

  // The first login is over and its dialog gone, so the resolver can be closed again for the
  // second dialog.
  resolver.Hold();
  {
    RecordingTransLoginDlg dlg;
    Open(dlg);
    LogIn(dlg, L"acc", L"pw", L"5678");
  }  // closed while the look-up runs
  resolver.Release();
  // Two counts the look-ups of both dialogs. The single request expected below is then the first
  // dialog's.
  ASSERT_TRUE(resolver.WaitAnswered(2));
  SOUI::SMessageLoop::PumpMessages();
  EXPECT_EQ(BodiesAt(kLoginPath).size(), 1u);
}

// A look-up still running when the program ends is waited for: its thread
// does not run on into static destruction to post there.
TEST_F(TransLoginDlgTest, TheProgramsEndWaitsForALookUpStillRunning) {
  HeldResolver resolver;
  {
    RecordingTransLoginDlg dlg;
    Open(dlg);
    LogIn(dlg, L"acc", L"pw", L"5678");
  }  // closed while the look-up runs
  EXPECT_EQ(resolver.Answered(), 0);
  // The resolver answers by itself after kResolverHoldMs.
  WaitForLookUps();
  // Nothing has called Release yet, so only the 3000 ms time-out can have let the look-up go. A
  // count of 1 right after WaitForLookUps shows that it blocked until then.
  EXPECT_EQ(resolver.Answered(), 1);
  SOUI::SMessageLoop::PumpMessages();
  EXPECT_TRUE(BodiesAt(kLoginPath).empty());
}

TEST_F(TransLoginDlgTest, AnEmptyReplyLeavesTheInputsDisabled) {
  m_trade.Script(kLoginPath, {500, "", {}});
  RecordingTransLoginDlg dlg;
  Open(dlg);
  LogIn(dlg, L"acc", L"pw");
  // The first text is "正在登录中...", the second the outcome. The same count marks the end of a login
  // in the tests below.
  ASSERT_TRUE(PumpUntil([&] { return dlg.statuses.size() == 2; }));
  EXPECT_EQ(dlg.statuses.back(), kTimeOut);
  for (const wchar_t *name : kInputs) EXPECT_FALSE(Enabled(dlg, name)) << WideToUtf8(name);
  SOUI::SMessageLoop::PumpMessages();
  // No new captcha is asked for here, unlike after a refused or unusable reply.
  EXPECT_TRUE(BodiesAt(kCaptchaPath).empty());
}

TEST_F(TransLoginDlgTest, ARefusedOrUnusableReplyStoresNothingAndAsksForANewCaptcha) {
  struct Case {
    const char *what;
    std::string body;
    const wchar_t *status;
    // The default lets most cases leave the broker id out. The last one sets its own, because the
    // id becomes a file name under BrokerId.
    const wchar_t *brokerId = kBrokerId;
  };
  const Case cases[] = {
      {"refused", R"({"code":17,"msg":"验证码错误"})", L"验证码错误"},
      {"refused without a text", R"({"code":17})", L""},
      {"not JSON", "<html>", kTimeOut},
      {"no code", R"({"msg":"ok"})", kTimeOut},
      {"code is text", R"({"code":"0","data":{}})", kTimeOut},
      {"no Token", R"({"code":0,"data":{"Id":1,"Account":"a","Nick":"","Remark":""}})", kTimeOut},
      {"Id is text", GoodReply("\"1\""), kTimeOut},
      {"Account is a number", GoodReply("1", "5"), kTimeOut},
      {"a rate without a number", R"({"code":0,"data":{"Id":1,"Account":"a","Nick":"","Remark":"","Token":"t",)"
                                  R"("Rates":[{"Currency":"USD"}]}})", kTimeOut},
      {"account climbing out", GoodReply("1", "\"../x\""), kTimeOut},
      {"account with a separator", GoodReply("1", "\"a/b\""), kTimeOut},
      {"broker id climbing out", GoodReply(), kTimeOut, L"../b"},
  };
  // The peer keeps its requests for the whole test, so the expected number grows by one with each
  // case.
  size_t captchas = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the round before stored, the password among it, and the broker id with it, which
    // is why the id is set again afterwards.
    CUserInfo::GetInstance()->Reset();
    CUserInfo::GetInstance()->SetBrokerId(c.brokerId);
    m_trade.Script(kLoginPath, {200, c.body, {}});
    RecordingTransLoginDlg dlg;
    Open(dlg);
    LogIn(dlg, L"acc", L"pw");
    ASSERT_TRUE(PumpUntil([&] { return dlg.statuses.size() == 2; }));
    EXPECT_EQ(dlg.statuses.back(), c.status);
    for (const wchar_t *name : kInputs) EXPECT_TRUE(Enabled(dlg, name)) << WideToUtf8(name);
    EXPECT_EQ(TextOf(dlg, L"txt_verify"), L"加载中...");
    ASSERT_TRUE(PumpUntil([&] { return BodiesAt(kCaptchaPath).size() == captchas + 1; }));
    ++captchas;
    EXPECT_EQ(CUserInfo::GetInstance()->GetToken(), std::wstring());
    EXPECT_EQ(CUserInfo::GetInstance()->GetUserId(), 0);
  }
  // SetUp's start-up created both folders, so empty means that no case wrote a file. An account of
  // "../x" joined to User/ would have landed at "x" beside them, which the last check covers.
  EXPECT_TRUE(std::filesystem::is_empty(m_folder.Path() + "BrokerId"));
  EXPECT_TRUE(std::filesystem::is_empty(m_folder.Path() + "User"));
  EXPECT_FALSE(std::filesystem::exists(m_folder.Path() + "x"));
}

TEST_F(TransLoginDlgTest, AGoodLoginStoresTheSessionWritesTheFilesAndAuthenticatesTheTradeLink) {
  // The clock counts milliseconds, while the broker file holds whole seconds: 1718000000123 is
  // written as "1718000000".
  win32::SetWallClock([] { return int64_t{1718000000123}; });
  std::filesystem::create_directories(m_folder.Path() + "User/ACC01");
  std::ofstream(m_folder.Path() + "User/ACC01/Config.json") << R"({"orderverify":false})";
  // The opposite of what the account's file says, so the false found at the end can only have come
  // from reading that file during the login.
  CUserConfig::GetInstance()->SetOrderVerify(true);
  LogLines log;
  m_trade.Script(kLoginPath, {200, GoodReply(), {}});
  RecordingTransLoginDlg dlg;
  // The login is driven from inside DoModal, so that its result can be the IDOK which the
  // authenticated session ends the dialog with.
  SOUI::SHostDialog::SetModalHook([&](SOUI::SHostDialog *) {
    LogIn(dlg, L"acc01", L"pw-1", L"1234", true);
    // Looked for anywhere in the list, because the session's own texts may already have followed
    // it.
    ASSERT_TRUE(PumpUntil([&] {
      return std::find(dlg.statuses.begin(), dlg.statuses.end(), L"登陆成功，正在连接交易服务...") != dlg.statuses.end();
    }));
    // The reply must not go out before the request for it has arrived, so the test waits for the
    // authentication frame first.
    ASSERT_TRUE(m_push.WaitFrames([](const std::vector<peers::RecordedFrame> &frames) {
      return std::any_of(frames.begin(), frames.end(),
                         [](const peers::RecordedFrame &f) { return f.type == QX_TRADE_SDK::REQ_OPT_AUTH; });
    }));
    QX_TRADE_SDK::CZELRspUserAuthField ok;
    ok.set_msg("ok");
    ASSERT_TRUE(m_push.SendFrame(QX_TRADE_SDK::RSP_OPT_AUTH, 0, ok.SerializeAsString(), 0));
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  // Put back before the checks below, since a failing ASSERT would leave the test with the fixed
  // clock still in place.
  win32::SetWallClock(nullptr);

  EXPECT_EQ(dlg.statuses[0], L"正在登录中...");
  EXPECT_EQ(dlg.statuses[1], L"登陆成功，正在连接交易服务...");
  EXPECT_NE(std::find(dlg.statuses.begin(), dlg.statuses.end(), L"交易服务器连接成功,正在认证用户..."),
            dlg.statuses.end());
  CUserInfo *user = CUserInfo::GetInstance();
  EXPECT_EQ(user->GetUserId(), 10086);
  // The account is the reply's "ACC01", not the "acc01" that was typed. The user's folder is named
  // after it too.
  EXPECT_EQ(user->GetAccount(), std::wstring(L"ACC01"));
  EXPECT_EQ(user->GetPassword(), std::wstring(L"pw-1"));
  EXPECT_EQ(user->GetNick(), std::wstring(L"张三"));
  EXPECT_EQ(user->GetRemark(), std::wstring(L"备注"));
  EXPECT_EQ(user->GetToken(), std::wstring(L"tok-secret-1"));
  EXPECT_EQ(user->GetLoginState(), 0);  // the main window sets it
  EXPECT_DOUBLE_EQ(CCurrencyRates::GetInstance()->GetRate(L"USD"), 7.1);
  // Asked for in lower case although the reply says "HKD": the look-up ignores case.
  EXPECT_DOUBLE_EQ(CCurrencyRates::GetInstance()->GetRate(L"hkd"), 0.91);

  EXPECT_EQ(ReadBytes(m_folder.Path() + "BrokerId/8888"), "1718000000");
  struct stat brokerFile {};
  ASSERT_EQ(stat((m_folder.Path() + "BrokerId/8888").c_str(), &brokerFile), 0);
  EXPECT_EQ(brokerFile.st_mode & 0777, 0600u);  // the owner's alone
  CSavedLogin saved;
  ASSERT_TRUE(ReadAccountFile(m_folder.WidePath() + L"User/ACC01", saved));
  EXPECT_EQ(saved.account, L"ACC01");
  EXPECT_EQ(saved.password, L"pw-1");
  EXPECT_FALSE(CUserConfig::GetInstance()->GetOrderVerify());  // the account's own settings
  // The token went to the push server, never to the log; nor did the password.
  const auto auths = m_push.Frames();
  auto auth = std::find_if(auths.begin(), auths.end(),
                           [](const peers::RecordedFrame &f) { return f.type == QX_TRADE_SDK::REQ_OPT_AUTH; });
  QX_TRADE_SDK::CZELReqUserAuthField sent;
  ASSERT_TRUE(sent.ParseFromString(auth->body));
  EXPECT_EQ(sent.token(), "tok-secret-1");
  // An empty capture would make the two checks below pass without showing anything.
  EXPECT_GT(log.Count(), 0u);
  EXPECT_FALSE(log.AnyHolds("tok-secret-1"));
  EXPECT_FALSE(log.AnyHolds("pw-1"));
}

TEST_F(TransLoginDlgTest, TheUserIdIsReadOverTheWhole64BitRangeAndThePasswordKeptOnlyWhenRemembered) {
  // 4294967297 is 2^32 + 1, so an id cut to 32 bits would read as 1.
  m_trade.Script(kLoginPath, {200, GoodReply("4294967297"), {}});
  RecordingTransLoginDlg dlg;
  Open(dlg);
  LogIn(dlg, L"acc01", L"pw-1");
  ASSERT_TRUE(PumpUntil([&] { return dlg.statuses.size() == 2; }));
  EXPECT_EQ(CUserInfo::GetInstance()->GetUserId(), int64_t{4294967297});
  CSavedLogin saved;
  ASSERT_TRUE(ReadAccountFile(m_folder.WidePath() + L"User/ACC01", saved));
  // The account file is written even without the remember box, only with an empty password.
  EXPECT_EQ(saved.password, L"");
  EXPECT_TRUE(std::filesystem::exists(m_folder.Path() + "BrokerId/8888"));
}

TEST_F(TransLoginDlgTest, SessionEventsShowTheirTextsAndOnlyASuccessEndsTheDialog) {
  RecordingTransLoginDlg dlg;
  // Events are queued here and delivered by the pump. The test made each one with new, so it drops
  // its own reference once the event is handed over.
  auto fire = [&](SOUI::EventArgs *e) {
    m_center.FireEventAsync(e);
    e->Release();
  };
  SOUI::SHostDialog::SetModalHook([&](SOUI::SHostDialog *) {
    dlg.EnableInputs(false);  // connecting
    fire(new EventFrontConnected(nullptr));
    auto *refused = new EventLogin(nullptr);
    refused->m_message = L"";
    fire(refused);
    ASSERT_TRUE(PumpUntil([&] { return Enabled(dlg, L"btn_login"); }));
    // Disabled once more, so that the second refusal has to enable the inputs itself.
    dlg.EnableInputs(false);
    auto *named = new EventLogin(nullptr);
    named->m_message = L"令牌无效";
    fire(named);
    fire(new EventFrontDisconnected(nullptr));
    ASSERT_TRUE(PumpUntil([&] { return dlg.statuses.back() == L"与交易服务器连接失败"; }));
    EXPECT_TRUE(Enabled(dlg, L"btn_login"));  // enabled by the refusal, left as it was
    auto *good = new EventLogin(nullptr);
    good->m_success = true;
    fire(good);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  // The success adds no text of its own: it only ends the dialog. The extra parentheses keep the
  // macro from splitting the list at its commas.
  EXPECT_EQ(dlg.statuses, (Strings{L"交易服务器连接成功,正在认证用户...", L"", L"令牌无效", L"与交易服务器连接失败"}));
}

TEST_F(TransLoginDlgTest, AClosedDialogHearsNoEventsAndFreesItsQueuedReplies) {
  {
    RecordingTransLoginDlg dlg;
    Open(dlg);
    // Posted but not pumped, so the reply is still queued when the dialog goes. Had it been
    // handled, the token checked at the end would be set.
    dlg.PostMessage(UM_HTTP_RESPONSE, UserLogin, reinterpret_cast<LPARAM>(new HttpResult(GoodReply().c_str())));
  }
  for (SOUI::EventArgs *e : {static_cast<SOUI::EventArgs *>(new EventFrontConnected(nullptr)),
                             static_cast<SOUI::EventArgs *>(new EventLogin(nullptr))}) {
    // Fired synchronously, so a dialog that was still registered would be called here, after its
    // destruction.
    m_center.FireEventSync(e);
    e->Release();
  }
  SOUI::SMessageLoop::PumpMessages();
  EXPECT_EQ(CUserInfo::GetInstance()->GetToken(), std::wstring());
}

TEST_F(TransLoginDlgTest, TheStatusClearsFiveSecondsAfterTheLastText) {
  FakeTimerClock clock;
  RecordingTransLoginDlg dlg;
  Open(dlg);
  // Takes the messages that are due, timer messages among them, and returns instead of waiting
  // when there are none.
  auto drain = [] {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  };
  dlg.ShowStatus(L"一");
  clock.Advance(3000);
  drain();
  dlg.ShowStatus(L"二");
  // The second text came at 3000, so this is 7999. A timer left from the first text would have
  // fired at 5000 and cleared the second; the right one is due at 8000.
  clock.Advance(4999);
  drain();
  EXPECT_EQ(TextOf(dlg, L"txt_error"), L"二");
  clock.Advance(1);
  drain();
  EXPECT_EQ(TextOf(dlg, L"txt_error"), L"");
}

TEST_F(TransLoginDlgTest, TheContactLayerTakesTheFocusAndEachButtonHidesIt) {
  RecordingTransLoginDlg dlg;
  Open(dlg);
  KitDriver driver(&dlg);
  // The layer's parent is what gets shown and hidden, so its visibility is the one to check.
  SOUI::SWindow *layer = dlg.FindChildByName(L"ly_contact")->GetParent();
  for (const wchar_t *button : {L"btn_close_notify", L"btn_ok_notify", L"btn_cancel_notify"}) {
    SCOPED_TRACE(WideToUtf8(button));
    // The focus is put into the password first, so that its loss is the link's doing. The dialog
    // is reused, so each round also shows that the layer opens again.
    driver.Click(L"edt_passwd");
    ASSERT_TRUE(dlg.FindChildByName(L"edt_passwd")->IsFocused());
    driver.Click(L"lk_forget");
    EXPECT_TRUE(layer->IsVisible(TRUE));
    for (const wchar_t *name : {L"cbx_brokerid", L"cbx_account", L"edt_passwd", L"edt_code"}) {
      EXPECT_FALSE(dlg.FindChildByName(name)->IsFocused()) << WideToUtf8(name);
    }
    driver.Click(button);
    EXPECT_FALSE(layer->IsVisible(TRUE));
  }
}

TEST_F(TransLoginDlgTest, TheCloseButtonEndsTheDialogWithTwoInEveryState) {
  m_trade.Script(kLoginPath, {500, "", {}});
  // State 0 closes an idle dialog, 1 one that waits for its reply, and 2 one whose inputs stay
  // disabled after an empty reply.
  for (int state = 0; state < 3; ++state) {
    SCOPED_TRACE(state);
    RecordingTransLoginDlg dlg;
    SOUI::SHostDialog::SetModalHook([&](SOUI::SHostDialog *) {
      if (state >= 1) LogIn(dlg, L"acc", L"pw");  // waiting for the reply
      if (state == 2) {  // stalled
        ASSERT_TRUE(PumpUntil([&] { return dlg.statuses.back() == kTimeOut; }));
      }
      KitDriver(&dlg).Click(L"btn_close");
    });
    // IDCANCEL is the two of the test's name.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  }
}

}  // namespace
