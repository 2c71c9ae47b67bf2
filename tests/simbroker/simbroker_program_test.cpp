// norvik-simbroker as a program: options, where it listens, the keys it
// keeps between runs, and a clean stop on SIGTERM and SIGINT.
#include "Utils/HttpEntity.h"
#include "Utils/HttpEnvelope.h"
#include "Utils/HttpRequestDispatch.h"
#include "Utils/HttpRequestId.h"
#include "Utils/UpdateService.h"
#include "Utils/WininetHttp.h"

#include "Market.h"
#include "SimClock.h"

#include "peers/TcpPeer.h"
#include "support/http_peer_test.h"
#include "support/scratch_folder.h"
#include "wininet.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

using nlohmann::json;

std::string ReadFile(const std::string &path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A program run as a child with its output on a pipe.
class ChildProcess {
 public:
  ChildProcess(const char *program, std::vector<std::string> args) {
    int out[2];
    if (pipe(out) != 0) return;
    m_pid = fork();
    if (m_pid == 0) {
      dup2(out[1], 1);
      close(out[0]);
      close(out[1]);
      std::vector<char *> argv{const_cast<char *>(program)};
      for (std::string &a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(program, argv.data());
      _exit(127);
    }
    close(out[1]);
    m_out = fdopen(out[0], "r");
  }
  ~ChildProcess() {
    if (m_pid > 0 && !m_reaped) {
      kill(m_pid, SIGKILL);
      waitpid(m_pid, nullptr, 0);
    }
    if (m_out != nullptr) fclose(m_out);
  }

  // The next line of its output without the newline; false at its end.
  bool ReadLine(std::string *line) {
    char buffer[1024];
    if (m_out == nullptr || fgets(buffer, sizeof buffer, m_out) == nullptr) return false;
    *line = buffer;
    if (!line->empty() && line->back() == '\n') line->pop_back();
    return true;
  }
  // The URL printed after `what` ("environment service: http://...").
  std::string UrlOf(const std::string &what) {
    for (std::string line; ReadLine(&line);) {
      if (line.rfind(what + ": ", 0) == 0) return line.substr(what.size() + 2);
    }
    return "";
  }
  // Sends `signal` and returns the exit status (-1 unless it exited).
  int Stop(int signal) {
    kill(m_pid, signal);
    return Wait();
  }
  int Wait() {
    int status = 0;
    waitpid(m_pid, &status, 0);
    m_reaped = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t m_pid = -1;
  bool m_reaped = false;
  FILE *m_out = nullptr;
};

struct BrokerProcess : ChildProcess {
  explicit BrokerProcess(std::vector<std::string> args) : ChildProcess(SIMBROKER_PROGRAM, std::move(args)) {}
};

class SimBrokerProgramTest : public HttpPeerTest {
 protected:
  std::vector<std::string> Args() const {
    return {"--environment-port", "0", "--trade-port", "0", "--push-port", "0", "--quote-port", "0",
            "--ctp-port", "0", "--market-port", "0", "--update-port", "0", "--management-port", "0",
            "--state-folder", m_state.Path() + "s"};
  }
  ScratchFolder m_state{"norvik-simbroker-program"};
};

TEST_F(SimBrokerProgramTest, ServesUntilTermAndKeepsItsKeysForTheNextRun) {
  std::string firstKeys;
  for (int signal : {SIGTERM, SIGINT}) {
    BrokerProcess broker(Args());
    const std::string environment = broker.UrlOf("environment service");
    const std::string marketData = broker.UrlOf("market-data service");
    ASSERT_FALSE(environment.empty());
    ASSERT_FALSE(marketData.empty());
    const std::string keysText = ReadFile(m_state.Path() + "s/norvik.json");
    const json keys = json::parse(keysText, nullptr, false);
    ASSERT_TRUE(keys.is_object()) << keysText;
    if (firstKeys.empty()) firstKeys = keysText;
    EXPECT_EQ(keysText, firstKeys) << "the second run reads the keys of the first";

    UseServices({environment, "", marketData, ""}, keys["AppId"], keys["EnvelopePublicKey"]);
    std::unique_ptr<HttpResult> reply(CallRequest(AllExchange, nullptr));
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(json::parse(reply->Body, nullptr, false).value("code", -1), 0) << reply->Body;
    EXPECT_EQ(broker.Stop(signal), 0);
  }
}

TEST_F(SimBrokerProgramTest, RefusesBadOptions) {
  const std::vector<std::vector<std::string>> bad = {
      {"--seed"}, {"--seed", "x"}, {"--market-port", "70000"}, {"--time-scale", "0"}, {"--frobnicate", "1"},
      {"--start-time", "25:00"}, {"--update-port", "-1"}};
  for (const auto &args : bad) {
    BrokerProcess broker(args);
    EXPECT_EQ(broker.Wait(), 2) << args[0];
  }
  // A port that is taken ends the program with a message, not a crash.
  peers::ClosedPort taken;
  BrokerProcess busy({"--environment-port", "0", "--trade-port", "0", "--push-port", "0", "--quote-port", "0",
                      "--ctp-port", "0", "--update-port", "0", "--management-port", "0", "--market-port",
                      std::to_string(taken.Port()), "--state-folder",
                      m_state.Path() + "s"});
  EXPECT_EQ(busy.Wait(), 1);

  BrokerProcess help({"--help"});
  std::string line;
  ASSERT_TRUE(help.ReadLine(&line));
  EXPECT_NE(line.find("usage"), std::string::npos);
  EXPECT_EQ(help.Wait(), 0);
}

// A state folder that others may write is refused, not changed; a missing
// one is made for the owner alone, and one of the owner's keeps its mode.
TEST_F(SimBrokerProgramTest, TheStateFolderIsTheOwnersOrRefused) {
  struct Case {
    const char *name;
    mode_t mode;  // 0: missing
    int exit;
    mode_t after;
  } cases[] = {{"missing", 0, 0, 0700}, {"shared", 0777, 1, 0777}, {"group-writable", 0770, 1, 0770},
               {"the owner's, readable by all", 0755, 0, 0755}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = m_state.Path() + "state-" + std::to_string(c.mode) + "/inner";
    if (c.mode != 0) {
      ASSERT_EQ(mkdir((m_state.Path() + "state-" + std::to_string(c.mode)).c_str(), 0700), 0);
      ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
      ASSERT_EQ(chmod(folder.c_str(), c.mode), 0);
    }
    std::vector<std::string> args = Args();
    args.back() = folder;
    BrokerProcess broker(args);
    if (c.exit == 0) {
      EXPECT_FALSE(broker.UrlOf("environment service").empty());
      EXPECT_EQ(broker.Stop(SIGTERM), 0);
    } else {
      EXPECT_EQ(broker.Wait(), c.exit);
    }
    struct stat info {};
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, c.after);
  }
}

// The update check and request 53 find their services: no update by
// default, a newer version with an installer whose digest matches when the
// broker offers one.
TEST_F(SimBrokerProgramTest, TheUpdateServicesAnswerTheUpdateCheckAndTheManagementRequest) {
  for (const bool offer : {false, true}) {
    SCOPED_TRACE(offer ? "offered" : "not offered");
    std::vector<std::string> args = Args();
    if (offer) args.push_back("--offer-update");
    BrokerProcess broker(args);
    const std::string update = broker.UrlOf("update service");
    const std::string management = broker.UrlOf("management service");
    ASSERT_FALSE(update.empty());
    ASSERT_FALSE(management.empty());
    // The broker's own authority vouches for the update service.
    const std::string authority = broker.UrlOf("update authority");
    ASSERT_FALSE(authority.empty());
    wininet::SetTrustFile(authority);
    SetUpdateServiceAddress(Utf8ToWide(update));
    SetManagementAddress(Utf8ToWide(management));

    const UpdateInfo info = QueryLatestVersion(L"norvik");
    CTemplateHttpEntity platform;
    platform.SetParam1(L"1");
    std::unique_ptr<HttpResult> reply(CallRequest(SoftwareUpdate, &platform));
    ASSERT_NE(reply, nullptr);
    const json managed = json::parse(reply->Body, nullptr, false);
    ASSERT_EQ(managed.value("code", -1), 0) << reply->Body;
    EXPECT_EQ(managed["data"]["Platform"], 1);
    if (!offer) {
      EXPECT_EQ(info.version, L"");
      EXPECT_EQ(managed["data"]["Version"], "");
    } else {
      EXPECT_EQ(info.version, L"2.0.0");
      EXPECT_FALSE(info.isForce);
      EXPECT_FALSE(info.remark.empty());
      EXPECT_EQ(managed["data"]["Version"], "2.0.0");
      EXPECT_EQ(Utf8ToWide(managed["data"]["Url"].get<std::string>()), info.url);
      // Over https from the broker's own authority, which the installation
      // trusts: the installer downloads whole, matches its digest and may
      // be started.
      EXPECT_EQ(info.url.rfind(L"https://127.0.0.1:", 0), 0u);
      const std::wstring file = Utf8ToWide(m_state.Path() + "setup.sh");
      CWininetHttp http;
      ASSERT_TRUE(http.DownloadToFile(info.url.c_str(), file.c_str())) << http.GetErrorCode();
      std::string digest = Md5ToHex(ReadFile(m_state.Path() + "setup.sh"));
      std::transform(digest.begin(), digest.end(), digest.begin(), [](unsigned char c) { return std::tolower(c); });
      EXPECT_EQ(Utf8ToWide(digest), info.md5);
      EXPECT_TRUE(MayStartInstaller(info.url, file, info.md5));
    }
    wininet::SetTrustFile("");
    EXPECT_EQ(broker.Stop(SIGTERM), 0);
  }
}

// A CTP program written from the published interface subscribes its
// private topic before Init: on the broker it hears its market order
// through to all traded, and its trade.
TEST_F(SimBrokerProgramTest, ACtpProgramThatSubscribesBeforeInitHearsItsOrderFilled) {
  BrokerProcess broker(Args());
  const std::string front = broker.UrlOf("CTP front");
  ASSERT_FALSE(front.empty());
  // The catalogue of the broker's default seed, whose clock starts inside
  // every session.
  const simbroker::Market market(1, simbroker::ClockStart(1));
  ChildProcess client(CTP_ORDER_CLIENT, {front, "sim001", "123456", market.Contracts().front().code});
  std::string heard;
  for (std::string line; client.ReadLine(&line);) heard += line + "\n";
  EXPECT_EQ(client.Wait(), 0) << heard;
  EXPECT_NE(heard.find(" ref 1 status 0 traded 1\n"), std::string::npos) << heard;
  EXPECT_NE(heard.find("trade "), std::string::npos) << heard;
  EXPECT_EQ(broker.Stop(SIGTERM), 0);
}

}  // namespace
