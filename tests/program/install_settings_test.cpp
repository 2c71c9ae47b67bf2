// The installation settings file beside the program: read at start-up
// before the REST service starts, so the start-up screen's first request
// reaches the configured market-data service sealed for its key; without
// the file every setting keeps its default, and a file with a fault is
// applied not at all.
#include "program_fixture.h"

#include "InstallSettings.h"
#include "Utils/HttpSettings.h"
#include "Utils/SysUtils.h"
#include "Utils/UpdateService.h"
#include "Window/MAccounts/CtpAuthCode.h"

#include "Utils/Configuration.h"
#include "Window/ContOperate/PactDlg.h"

#include "peers/http/HttpPeer.h"
#include "peers/http/TestPki.h"
#include "support/http_peer_test.h"

#include <soui/SMessageLoop.h>
#include <soui/SWkeWebkit.h>
#include <wininet.h>

#include <fstream>

#include <nlohmann/json.hpp>

namespace {

constexpr char kAppId[] = "NorvikInstallation";

// Puts back every setting the file can change, so that the cases also pass
// one after another in one process.
class InstallSettingsTest : public ProgramTest {
 protected:
  void TearDown() override {
    ProgramTest::TearDown();
    SetEnvelopeAppId(m_appId);
    SetEnvelopePublicKey(m_publicKey);
    SetMarketDataAddress(m_marketData);
    SetManagementAddress(m_management);
    SetUpdateServiceAddress(m_update);
    SetHttpTimeLimit(m_timeLimit);
    SetHttpTrustFile(m_trustFile);
    wininet::SetTrustFile(m_trustFile);  // the file sets both
    SetLookupHost(m_lookupHost);
    SetSystemCodePage(m_codePage);
    SetCtpAuthCode(m_authCode);
  }

  static std::string Quoted(const std::string &text) { return nlohmann::json(text).dump(); }

 private:
  const std::string m_appId = GetEnvelopeAppId();
  const std::string m_publicKey = GetEnvelopePublicKey();
  const std::wstring m_marketData = GetMarketDataAddress();
  const std::wstring m_management = GetManagementAddress();
  const std::wstring m_update = GetUpdateServiceAddress();
  const long m_timeLimit = GetHttpTimeLimit();
  const std::string m_trustFile = GetHttpTrustFile();
  const std::string m_lookupHost = GetLookupHost();
  const UINT m_codePage = GetACP();
  const std::string m_authCode = GetCtpAuthCode();
};

TEST_F(InstallSettingsTest, TheStartupScreensFirstRequestReachesTheConfiguredServiceInAnEnvelopeItOpens) {
  peers::HttpPeer marketData(HttpPeerTest::EnvelopeOptions(kAppId));
  peers::HttpPeer update{peers::PeerOptions()};
  WriteConfig();
  WriteSettings(R"({"EnvelopeAppId":)" + Quoted(kAppId) +
                R"(,"EnvelopePublicKey":)" + Quoted(HttpPeerTest::Keys().publicPem) +
                R"(,"MarketDataAddress":)" + Quoted(marketData.BaseUrl()) +
                R"(,"UpdateServiceAddress":)" + Quoted(update.BaseUrl()) +
                R"(,"ManagementAddress":"http://127.0.0.1:1/v1/software/get/update","HttpTimeLimitMs":4000,)"
                R"("HttpTrustFile":"/nowhere/ca.pem","LookupHost":"lookup.example","SystemCodePage":54936})");

  const auto updateTimeAsked = [&] {
    for (const peers::RecordedRequest &request : marketData.Requests()) {
      if (request.path == "/v1/user/updatetime") return true;
    }
    return false;
  };
  EXPECT_EQ(Run([&](SOUI::SHostDialog *dialog) {
              SOUI::SMessageLoop::PumpUntil(updateTimeAsked, 10000);
              dialog->EndDialog(2);
            }),
            0);

  std::vector<peers::RecordedRequest> requests = marketData.Requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests[0].path, "/v1/user/updatetime");
  EXPECT_TRUE(requests[0].envelope.ok) << requests[0].envelope.error;
  EXPECT_EQ(GetManagementAddress(), L"http://127.0.0.1:1/v1/software/get/update");
  EXPECT_EQ(GetHttpTimeLimit(), 4000);
  // The update check went to the configured update service.
  EXPECT_EQ(GetUpdateServiceAddress(), Utf8ToWide(update.BaseUrl()));
  const std::vector<peers::RecordedRequest> checks = update.Requests();
  ASSERT_EQ(checks.size(), 1u);
  EXPECT_EQ(checks[0].path, "/v1/soft/getsoftlastversion");
  EXPECT_EQ(checks[0].body, R"({"key":""})");
  EXPECT_EQ(GetHttpTrustFile(), "/nowhere/ca.pem");
  EXPECT_EQ(GetLookupHost(), "lookup.example");
  EXPECT_EQ(GetACP(), 54936u);
  // Neither the application id nor the key is written to the log.
  for (const std::wstring &line : Log()) {
    EXPECT_EQ(line.find(Utf8ToWide(kAppId)), std::wstring::npos);
    EXPECT_EQ(line.find(L"BEGIN PUBLIC KEY"), std::wstring::npos);
  }
}

TEST_F(InstallSettingsTest, WithoutTheFileEverySettingKeepsItsDefault) {
  WriteConfig("http://127.0.0.1:18100");
  EXPECT_EQ(Run(EndScreenWith(2)), 0);
  EXPECT_EQ(GetEnvelopeAppId(), "");
  EXPECT_EQ(GetEnvelopePublicKey(), "");
  EXPECT_EQ(GetMarketDataAddress(), L"http://127.0.0.1:60001");
  EXPECT_EQ(GetManagementAddress(), L"http://127.0.0.1:20190/v1/software/get/update");
  EXPECT_EQ(GetHttpTimeLimit(), 30000);
  EXPECT_EQ(GetHttpTrustFile(), "");
  EXPECT_EQ(GetLookupHost(), "localhost");
  EXPECT_EQ(GetACP(), 936u);
  // The environment and trading addresses come from the configuration.
  EXPECT_EQ(CurrentWebAddress(), L"http://127.0.0.1:18100");
}

// The web view fetches with the installation's trusted authorities, as the
// REST client does: a broker's https page under a certificate of its own
// authority shows in the agreement dialog.
TEST_F(InstallSettingsTest, TheWebViewTrustsTheInstallationsAuthorities) {
  peers::TestCertificateAuthority authority;
  const peers::ServerIdentity identity = authority.Issue("localhost", "127.0.0.1");
  peers::PeerOptions tls;
  tls.certificatePem = identity.certificatePem;
  tls.privateKeyPem = identity.privateKeyPem;
  peers::HttpPeer pages(tls);
  pages.Respond("/risk", [](const peers::RecordedRequest &) {
    peers::PeerReply reply;
    reply.body = "<html><body><h1>期货交易风险说明书</h1><p>期货交易采用保证金交易方式。</p></body></html>";
    return reply;
  });
  const std::string trustFile = m_folder.File("authority.pem");
  std::ofstream(trustFile) << authority.CertificatePem();
  WriteSettings(R"({"HttpTrustFile":)" + Quoted(trustFile) + "}");
  WriteConfig(pages.BaseUrl("localhost"));  // the risk page's address follows the web address

  int contentHeight = -1;
  Run(
      [&](SOUI::SHostDialog *dialog) {
        if (dynamic_cast<CPactDlg *>(dialog) == nullptr) return dialog->EndDialog(1);
        auto *view = dialog->FindChildByName2<SOUI::SWkeWebkit>(L"wke_test");
        if (view != nullptr && view->GetWebView() != nullptr &&
            SOUI::SMessageLoop::PumpUntil([view] { return !view->GetWebView()->IsLoading(); }, 10000))
          contentHeight = view->GetWebView()->ContentHeight();
        dialog->EndDialog(IDCANCEL);
      },
      [&](CMainDlg &window) {
        CConfiguration::GetInstance()->SetRiskUrl(L"/risk");
        CPactDlg agreement;
        agreement.DoModal(window.GetHwnd());
        window.DestroyWindow();
      });
  EXPECT_GT(contentHeight, 0);
  int pageRequests = 0;
  for (const peers::RecordedRequest &request : pages.Requests()) pageRequests += request.path == "/risk" ? 1 : 0;
  EXPECT_EQ(pageRequests, 1);
}

struct BadFile {
  const char *name;
  const char *text;
  const char *error;
};

class BadSettingsTest : public InstallSettingsTest, public testing::WithParamInterface<BadFile> {};

TEST_P(BadSettingsTest, IsReportedAndNothingOfItApplied) {
  WriteSettings(GetParam().text);
  std::string error;
  EXPECT_FALSE(ApplyInstallSettings(Utf8ToWide(m_folder.File("Installation.json")), &error));
  EXPECT_EQ(error, GetParam().error);
  EXPECT_EQ(GetLookupHost(), "localhost");  // the good key before the fault stays unapplied
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadSettingsTest,
    testing::Values(
        BadFile{"CutShort", R"({"LookupHost":"a.example",)", "不是 JSON 对象"},
        BadFile{"AnArray", R"(["LookupHost"])", "不是 JSON 对象"},
        BadFile{"UnknownKey", R"({"LookupHost":"a.example","lookuphost":"b"})", "含有未知的键 \"lookuphost\""},
        BadFile{"NumberForText", R"({"LookupHost":"a.example","EnvelopeAppId":7})",
                "\"EnvelopeAppId\" 应为字符串"},
        BadFile{"ZeroTimeLimit", R"({"LookupHost":"a.example","HttpTimeLimitMs":0})",
                "\"HttpTimeLimitMs\" 应为正整数"},
        BadFile{"NegativeTimeLimit", R"({"LookupHost":"a.example","HttpTimeLimitMs":-5})",
                "\"HttpTimeLimitMs\" 应为正整数"},
        BadFile{"TextForNumber", R"({"LookupHost":"a.example","SystemCodePage":"936"})",
                "\"SystemCodePage\" 应为正整数"},
        BadFile{"LowerCaseAuthCode", R"({"LookupHost":"a.example","CtpAuthCode":"0123456789abcdef"})",
                "\"CtpAuthCode\" 应为16位大写十六进制字符"},
        BadFile{"ShortAuthCode", R"({"LookupHost":"a.example","CtpAuthCode":"0123456789ABCDE"})",
                "\"CtpAuthCode\" 应为16位大写十六进制字符"}),
    [](const testing::TestParamInfo<BadFile> &info) { return std::string(info.param.name); });

// The follower accounts authenticate with the code the broker issued to
// the installation, set without rebuilding; the code is never logged.
TEST_F(InstallSettingsTest, TheCtpAuthenticationCodeIsTheInstallationsAndNeverLogged) {
  const std::string issued = "0123456789ABCDEF";
  WriteSettings(R"({"CtpAuthCode":")" + issued + R"("})");
  WriteConfig("http://127.0.0.1:18100");
  EXPECT_EQ(Run(EndScreenWith(2)), 0);
  EXPECT_EQ(GetCtpAuthCode(), issued);
  for (const std::wstring &line : Log()) EXPECT_EQ(line.find(Utf8ToWide(issued)), std::wstring::npos);
}

TEST_F(InstallSettingsTest, AnEmptyObjectKeepsTheDefaults) {
  WriteSettings("{}");
  std::string error;
  EXPECT_TRUE(ApplyInstallSettings(Utf8ToWide(m_folder.File("Installation.json")), &error));
  EXPECT_EQ(GetHttpTimeLimit(), 30000);
}

}  // namespace
