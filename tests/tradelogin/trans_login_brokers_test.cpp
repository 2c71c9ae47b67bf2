// The trade login's preparation through the real REST service: the broker
// list and the broker-information request at the environment peer, its
// reply setting the trade addresses, and the picture captcha from the
// trading back-end peer with each of its failures.
#include "trans_login_fixture.h"

#include "config/config_files.h"

#include "Utils/Encoding.h"
#include "Utils/HttpSettings.h"

#include <gtest/gtest.h>
#include <soui/controls/SComboBox.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using Strings = std::vector<std::wstring>;

// These paths serve twice: they select which request a peer's scripted reply answers, and they
// pick the matching entries out of the recorded requests by exact comparison.
constexpr char kBrokerInfoPath[] = "/v1/environmental/get/brokerinfo/v1";
constexpr char kCaptchaPath[] = "/v1/verifycode/new";
constexpr wchar_t kLoading[] = L"加载中...";
constexpr wchar_t kRetry[] = L"加载失败请重试";

// Sets a file's access and modification times, in seconds.
void SetTimes(const std::string &path, time_t access, time_t modification) {
  // The order is fixed by utimensat: entry 0 is the access time and entry 1 the modification time.
  // A failed assertion here returns from this helper only, so the calling test runs on, already
  // marked as failed.
  const struct timespec times[2] = {{access, 0}, {modification, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// Two peers stand behind these tests: m_environment answers the broker-information request, and
// m_trade answers the captcha id and its picture. A test scripts the replies first, then opens the
// dialog or acts on it, and pumps messages until the effect shows.
class TransLoginBrokersTest : public TransLoginDlgTest {
 protected:
  // The broker-information bodies the environment peer received.
  std::vector<std::string> BrokerInfoBodies() const {
    // The list is rebuilt from the peer's whole record on each call, so a PumpUntil condition can
    // poll it. Requests to other paths are left out, and ClearRequests starts the count again from
    // zero.
    std::vector<std::string> bodies;
    for (const peers::RecordedRequest &r : m_environment.Requests()) {
      if (r.path == kBrokerInfoPath) bodies.push_back(r.body);
    }
    return bodies;
  }
  // Bodies are compared as whole strings, so the order of the fields and the lack of spaces are
  // part of what the tests check. The id goes in unescaped, which suits the plain digits and
  // letters used here.
  static std::string BrokerInfoBody(const std::string &brokerId) {
    return R"({"BrokerId":")" + brokerId + R"(","EnvironmentalType":3,"PlatAttr":4})";
  }
  // A good broker-information reply naming the trade peer and the push peer.
  std::string GoodBrokerInfo(const std::string &brokerId = "9999") const {
    const std::string push = m_push.Address();  // "tcp://127.0.0.1:<port>"
    const size_t colon = push.rfind(':');
    return R"({"code":0,"msg":"ok","data":{"BrokerId":")" + brokerId + R"(","TradeUrl":"http://127.0.0.1",)"
           R"("TradePort":")" + std::to_string(m_trade.Port()) + R"(","QuoteUrl":")" +
           push.substr(6, colon - 6) + R"(","QuotePort":")" + push.substr(colon + 1) +
           R"(","RiskUrl":"/risk?name=x"}})";
  }
  static std::wstring Text(CTransLoginDlg &dlg, const wchar_t *name) {
    return dlg.FindChildByName(name)->GetWindowText().c_str();
  }
  // FALSE asks for the window's own visible state without looking at its parents.
  static bool Shown(CTransLoginDlg &dlg, const wchar_t *name) { return dlg.FindChildByName(name)->IsVisible(FALSE); }
  // Serves the captcha `id` and its picture.
  void ServeCaptcha(const std::string &id, const peers::PeerReply &picture) {
    // Loading a captcha takes two requests: the first reply carries the id in "data", and the
    // picture is then fetched under a path built from that id. Both replies must be in place
    // before the load starts.
    m_trade.Script(kCaptchaPath, {200, R"({"code":0,"msg":"ok","data":")" + id + R"("})", {}});
    m_trade.Script("/v1/verifycode/get/" + id + ".png", picture);
  }
  static peers::PeerReply Picture() {
    return {200, ReadBytes(std::string(NORVIK_TRADELOGIN_FIXTURES) + "/captcha.png"), {}};
  }
};

TEST_F(TransLoginBrokersTest, AFixedBrokerIdIsTheOnlyEntryAndIsAskedForAtOnce) {
  // The blanks around the id are there on purpose: the entry and the request below must both carry
  // "9999" without them.
  UseConfiguration(" 9999 ");
  std::ofstream(m_folder.Path() + "BrokerId/7777") << "1";  // not listed beside a fixed id
  RecordingTransLoginDlg dlg;
  Open(dlg);
  auto *brokers = dlg.FindChildByName2<SOUI::SComboBox>(L"cbx_brokerid");
  ASSERT_EQ(brokers->GetCount(), 1);
  EXPECT_EQ(brokers->GetLBText(0), L"9999");
  EXPECT_EQ(brokers->GetCurSel(), 0);
  EXPECT_FALSE(Enabled(dlg, L"cbx_brokerid"));
  // The request goes out while messages are pumped, so the test has to wait for it. Asserting the
  // size also makes the index 0 below valid.
  ASSERT_TRUE(PumpUntil([&] { return BrokerInfoBodies().size() == 1; }));
  EXPECT_EQ(BrokerInfoBodies()[0], BrokerInfoBody("9999"));
  const peers::RecordedRequest request = m_environment.Requests()[0];
  EXPECT_FALSE(request.envelope.ok);
  // Starts as true so that the false expected below can only come from the Header call, which
  // shows that the request carries no Authorization header.
  bool found = true;
  request.Header("Authorization", &found);
  EXPECT_FALSE(found);
}

TEST_F(TransLoginBrokersTest, WithoutBrokersNothingIsAskedUntilEachTypedCharacter) {
  for (bool folder : {true, false}) {
    SCOPED_TRACE(folder ? "empty BrokerId folder" : "no BrokerId folder");
    if (!folder) std::filesystem::remove_all(m_folder.Path() + "BrokerId");
    // The second round would otherwise still count the three requests of the first, and both the
    // check for none and the wait for three would fail.
    m_environment.ClearRequests();
    RecordingTransLoginDlg dlg;
    Open(dlg);
    SOUI::SMessageLoop::PumpMessages();
    EXPECT_EQ(dlg.FindChildByName2<SOUI::SComboBox>(L"cbx_brokerid")->GetCount(), 0);
    EXPECT_TRUE(BrokerInfoBodies().empty());
    KitDriver driver(&dlg);
    driver.Click(L"cbx_brokerid");
    // Each character is a change of its own and sends the text so far: "8", "88", "88a". The
    // letter shows that an id need not be all digits.
    for (wchar_t c : std::wstring(L"88a")) driver.Char(c);
    ASSERT_TRUE(PumpUntil([&] { return BrokerInfoBodies().size() == 3; }));
    EXPECT_EQ(BrokerInfoBodies(),
              (std::vector<std::string>{BrokerInfoBody("8"), BrokerInfoBody("88"), BrokerInfoBody("88a")}));
  }
}

TEST_F(TransLoginBrokersTest, ABrokerIdOf64CharactersIsNotAskedFor) {
  RecordingTransLoginDlg dlg;
  Open(dlg);
  // The too long id is typed first, so the request for the 63 characters comes after the point
  // where one for 64 would have been sent. Pumping once more before the comparison lets a surplus
  // request show up.
  Type(dlg, L"cbx_brokerid", std::wstring(64, L'7'));
  Type(dlg, L"cbx_brokerid", std::wstring(63, L'7'));
  ASSERT_TRUE(PumpUntil([&] { return BrokerInfoBodies().size() == 1; }));
  SOUI::SMessageLoop::PumpMessages();
  EXPECT_EQ(BrokerInfoBodies(), std::vector<std::string>{BrokerInfoBody(std::string(63, '7'))});
}

TEST_F(TransLoginBrokersTest, BrokerFilesAreListedLastUsedFirstAndTheFirstIsAskedFor) {
  // Access times may not move on this mount: the later of the two times counts.
  const std::string dir = m_folder.Path() + "BrokerId/";
  // All three files hold the same text, so the expected order can only come from their times. The
  // times are set after the writing, which would otherwise replace them.
  for (const char *name : {"1111", "2222", "3333"}) std::ofstream(dir + name) << "1718000000";
  // The later times are 5000 for 1111, 6000 for 2222 and 20 for 3333, which gives 2222, 1111,
  // 3333. By modification time alone 1111 would come first.
  SetTimes(dir + "1111", 1000, 5000);  // used at 5000
  SetTimes(dir + "2222", 6000, 100);   // used at 6000
  SetTimes(dir + "3333", 10, 20);
  // Made last and with current times, this folder would head the list if it were counted.
  std::filesystem::create_directory(dir + "4444");  // a folder is no broker
  RecordingTransLoginDlg dlg;
  Open(dlg);
  auto *brokers = dlg.FindChildByName2<SOUI::SComboBox>(L"cbx_brokerid");
  ASSERT_EQ(brokers->GetCount(), 3);
  EXPECT_EQ((Strings{brokers->GetLBText(0).c_str(), brokers->GetLBText(1).c_str(), brokers->GetLBText(2).c_str()}),
            (Strings{L"2222", L"1111", L"3333"}));
  EXPECT_EQ(brokers->GetWindowText(), L"2222");
  EXPECT_TRUE(Enabled(dlg, L"cbx_brokerid"));
  ASSERT_TRUE(PumpUntil([&] { return !BrokerInfoBodies().empty(); }));
  SOUI::SMessageLoop::PumpMessages();
  EXPECT_EQ(BrokerInfoBodies(), std::vector<std::string>{BrokerInfoBody("2222")});
  // Choosing another asks for it.
  brokers->SetCurSel(2);
  ASSERT_TRUE(PumpUntil([&] { return BrokerInfoBodies().size() == 2; }));
  EXPECT_EQ(BrokerInfoBodies()[1], BrokerInfoBody("3333"));
}

TEST_F(TransLoginBrokersTest, BrokerInformationSetsTheAddressesAndEachOtherReplyAsItShould) {
  CConfiguration *config = CConfiguration::GetInstance();
  // These settings live in singletons, so they are emptied first; what is found in them afterwards
  // must come from the reply.
  config->SetTradeUrl(L"");
  config->SetQuoteUrl(L"");
  CUserInfo::GetInstance()->SetBrokerId(L"");
  ServeCaptcha("cap-1", Picture());
  LogLines log;
  RecordingTransLoginDlg dlg;
  Open(dlg);
  // Each reply is logged once it is handled.
  size_t handled = 0;
  // Scripts the reply, changes the typed id to trigger a request ("990", "991" and so on), then
  // waits until the log holds one more reply line. `handled` is raised before the wait because the
  // count must include this reply.
  auto ask = [&](const peers::PeerReply &reply) {
    m_environment.Script(kBrokerInfoPath, reply);
    Type(dlg, L"cbx_brokerid", L"99" + std::to_wstring(handled));  // a change each time
    ++handled;
    ASSERT_TRUE(PumpUntil([&] { return log.CountHolding(WideToAnsi(L"服务商信息:")) == handled; }));
  };

  ask({200, GoodBrokerInfo(), {}});
  // The typed id was "990", so "9999" shows that the stored id is taken from the reply and not
  // from the field.
  EXPECT_EQ(CUserInfo::GetInstance()->GetBrokerId(), std::wstring(L"9999"));
  EXPECT_EQ(config->GetTradeUrl(), Utf8ToWide(m_trade.BaseUrl()));
  EXPECT_EQ(config->GetQuoteUrl(), Utf8ToWide(m_push.Address()));
  EXPECT_NE(config->GetRiskUrl().find(L"/risk?name=x"), std::wstring::npos);
  EXPECT_TRUE(log.AnyHolds(WideToAnsi(L"服务商信息:") + GoodBrokerInfo()));
  // Nothing was clicked: the good reply alone starts the captcha load.
  ASSERT_TRUE(PumpUntil([&] { return Shown(dlg, L"img_verify"); }));
  EXPECT_EQ(BodiesAt(kCaptchaPath).size(), 1u);
  EXPECT_TRUE(dlg.statuses.empty());

  // Not JSON, or a value missing: nothing changes, no captcha.
  const std::string noRisk = R"({"code":0,"data":{"BrokerId":"1","TradeUrl":"x","TradePort":"1","QuoteUrl":"y",)"
                             R"("QuotePort":"2"}})";
  for (const std::string &body : {std::string("<html>"), noRisk, std::string(R"({"code":0,"data":"x"})")}) {
    SCOPED_TRACE(body);
    ask({200, body, {}});
    EXPECT_EQ(config->GetTradeUrl(), Utf8ToWide(m_trade.BaseUrl()));
    EXPECT_EQ(config->GetQuoteUrl(), Utf8ToWide(m_push.Address()));
    EXPECT_EQ(CUserInfo::GetInstance()->GetBrokerId(), std::wstring(L"9999"));
  }
  // An empty body (the call failed): the time-out text, the addresses kept.
  ask({500, "", {}});
  EXPECT_EQ(dlg.statuses, Strings{L"获取服务商信息超时，请检查网络是否正常"});
  EXPECT_EQ(config->GetTradeUrl(), Utf8ToWide(m_trade.BaseUrl()));

  // Refused: both addresses emptied without a word, and the login says why.
  ask({200, R"({"code":404,"msg":"无此服务商"})", {}});
  EXPECT_EQ(config->GetTradeUrl(), L"");
  EXPECT_EQ(config->GetQuoteUrl(), L"");
  EXPECT_EQ(dlg.statuses.size(), 1u);
  LogIn(dlg, L"acc", L"pw");
  EXPECT_EQ(dlg.statuses.back(), L"服务商代码不存在，请确认后重试");
  SOUI::SMessageLoop::PumpMessages();
  EXPECT_EQ(BodiesAt(kCaptchaPath).size(), 1u);
  // One good reply, three unusable ones, one empty and one refused make six; the empty body is
  // logged too.
  EXPECT_EQ(log.CountHolding(WideToAnsi(L"服务商信息:")), 6u);
}

TEST_F(TransLoginBrokersTest, TheCaptchaLoadsIntoThePictureAndAClickLoadsANewOne) {
  ServeCaptcha("cap-7", Picture());
  RecordingTransLoginDlg dlg;
  Open(dlg);
  KitDriver driver(&dlg);
  SOUI::SWindow *text = dlg.FindChildByName(L"txt_verify");
  SOUI::SWindow *image = dlg.FindChildByName(L"img_verify");
  text->FireCommand();
  // Checked before any message is pumped: the loading text must appear within the click itself,
  // not when a reply arrives.
  EXPECT_EQ(Text(dlg, L"txt_verify"), kLoading);
  EXPECT_TRUE(Enabled(dlg, L"txt_verify"));
  EXPECT_TRUE(Shown(dlg, L"txt_verify"));
  EXPECT_FALSE(Shown(dlg, L"img_verify"));
  ASSERT_TRUE(PumpUntil([&] { return Shown(dlg, L"img_verify"); }));
  EXPECT_FALSE(Shown(dlg, L"txt_verify"));
  EXPECT_EQ(Text(dlg, L"edt_verifyid"), L"cap-7");
  bool fetched = false;
  for (const peers::RecordedRequest &r : m_trade.Requests()) {
    fetched |= r.method == "GET" && r.path == "/v1/verifycode/get/cap-7.png";
  }
  EXPECT_TRUE(fetched);
  // The window must be painted with the new picture before a pixel is read from it.
  dlg.UpdateWindow();
  const SOUI::CRect rc = image->GetWindowRect();
  EXPECT_EQ(driver.Pixel(rc.CenterPoint().x, rc.CenterPoint().y), RGB(0x33, 0x66, 0xCC));
  EXPECT_TRUE(dlg.statuses.empty());

  // A click on the picture: hidden until the next one has loaded.
  ServeCaptcha("cap-8", Picture());
  driver.ClickAt(rc.CenterPoint());
  EXPECT_FALSE(Shown(dlg, L"img_verify"));
  EXPECT_EQ(Text(dlg, L"txt_verify"), kLoading);
  ASSERT_TRUE(PumpUntil([&] { return Shown(dlg, L"img_verify"); }));
  EXPECT_EQ(Text(dlg, L"edt_verifyid"), L"cap-8");

  // The picture is in a file of this process's own, which goes with the
  // dialog.
  const std::string folder = m_tmp.Path() + "norvik-" + std::to_string(getuid()) + "/";
  const std::string file = folder + "zel-" + std::to_string(getpid()) + ".png";
  EXPECT_EQ(ReadBytes(file), Picture().body);
  dlg.DestroyWindow();
  // is_empty throws if the folder does not exist, so this line expects the folder to stay and only
  // the file in it to go.
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

// The picture's path is the file system's bytes (UTF-8): a temporary folder
// named in any script loads like any other.
TEST_F(TransLoginBrokersTest, TheCaptchaLoadsWhateverTheTemporaryFolderIsCalled) {
  for (const char *name : {"验证码 临时", "café"}) {
    SCOPED_TRACE(name);
    const std::string tmp = m_tmp.Path() + name;
    std::filesystem::create_directories(tmp);
    setenv("TMPDIR", tmp.c_str(), 1);
    ServeCaptcha("cap-9", Picture());
    RecordingTransLoginDlg dlg;
    Open(dlg);
    dlg.FindChildByName(L"txt_verify")->FireCommand();
    // A status text ends the wait as well, so a failed load is reported at once with its message
    // and not only after the wait runs out.
    EXPECT_TRUE(PumpUntil([&] { return Shown(dlg, L"img_verify") || !dlg.statuses.empty(); }));
    EXPECT_TRUE(Shown(dlg, L"img_verify"));
    EXPECT_EQ(dlg.statuses, std::vector<std::wstring>{});
  }
}

TEST_F(TransLoginBrokersTest, EveryCaptchaFailureEndsInTheRetryFace) {
  // With a limit of 500 ms, the picture delayed by 3000 ms runs into the time-out. The setting is
  // not tied to a dialog, so it is put back after the loop for later tests.
  SetHttpTimeLimit(500);
  struct Case {
    const char *what;
    peers::PeerReply id;
    peers::PeerReply picture;
    const wchar_t *status;
    // A failure before an id arrives leaves "old-id" in the field; once the id was received,
    // "cap-9" stays there even though its picture failed.
    const wchar_t *captchaId;  // in edt_verifyid afterwards
  };
  const peers::PeerReply good = {200, R"({"code":0,"data":"cap-9"})", {}};
  const Case cases[] = {
      {"no captcha id", {500, "", {}}, Picture(), L"获取验证码信息超时，请检查网络是否正常", L"old-id"},
      {"captcha id refused", {200, R"({"code":3,"msg":"验证码服务繁忙"})", {}}, Picture(), L"验证码服务繁忙", L"old-id"},
      {"captcha id not a text", {200, R"({"code":0,"data":{}})", {}}, Picture(),
       L"获取验证码信息超时，请检查网络是否正常", L"old-id"},
      {"picture missing", good, {404, "", {}}, L"下载验证码失败，请检查路径是否合法", L"cap-9"},
      {"picture too slow", good, {200, Picture().body, std::chrono::milliseconds(3000)},
       L"下载验证码失败，请检查路径是否合法", L"cap-9"},
      {"no picture", good, {200, "GIF89a not a png", {}}, L"加载验证码失败!", L"cap-9"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    LogLines log;
    m_trade.Script(kCaptchaPath, c.id);
    m_trade.Script("/v1/verifycode/get/cap-9.png", c.picture);
    RecordingTransLoginDlg dlg;
    Open(dlg);
    Type(dlg, L"edt_verifyid", L"old-id");
    dlg.FindChildByName(L"txt_verify")->FireCommand();
    ASSERT_TRUE(PumpUntil([&] { return Text(dlg, L"txt_verify") == kRetry; }));
    EXPECT_EQ(dlg.statuses, Strings{c.status});
    EXPECT_TRUE(Enabled(dlg, L"txt_verify"));
    EXPECT_TRUE(Shown(dlg, L"txt_verify"));
    EXPECT_FALSE(Shown(dlg, L"img_verify"));
    EXPECT_EQ(Text(dlg, L"edt_verifyid"), c.captchaId);
    // True for the missing and the slow picture, where no file was downloaded. The undecodable one
    // did arrive, so the error line must be absent there, as it must when the id itself failed.
    const bool noPath = std::wstring(c.status) == L"下载验证码失败，请检查路径是否合法";
    EXPECT_EQ(log.AnyHolds(WideToAnsi(L"验证码下载路径为空"), google::GLOG_ERROR), noPath);
  }
  SetHttpTimeLimit(30000);
}

}  // namespace
