// Pellar as an integrator meets it: the build installed into a scratch
// prefix, the example caller (docs/examples/pellar_caller.cpp) built against
// the installed win32 layer alone through pkg-config, and run against the
// installed Pellar with a follower account on the simulated broker's CTP
// front: the follower receives the caller's order.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "QXDatabase.h"
#include "Utils/Encoding.h"
#include "Utils/ProgramPath.h"
#include "simbroker/broker_fixture.h"
#include "support/private_runtime_folder.h"

extern char **environ;

namespace {

PrivateRuntimeFolder g_runtimeFolder;

constexpr auto kWait = std::chrono::seconds(60);

std::string ReadText(const std::filesystem::path &path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A program started without a shell, its output to `output`, its standard
// input the read end of `input` when given; without an X display, so that
// Pellar's windows stay off screen. The process id, or -1.
pid_t Spawn(const std::vector<std::string> &words, const std::string &output, int input = -1) {
  std::vector<std::string> args = words;
  std::vector<char *> argv;
  for (std::string &word : args) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::vector<char *> envp;
  for (char **e = environ; *e != nullptr; ++e)
    if (std::strncmp(*e, "DISPLAY=", 8) != 0) envp.push_back(*e);
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (input >= 0) posix_spawn_file_actions_adddup2(&actions, input, 0);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// The exit code of `pid`, 128 + n when signal n ended it; -1 (and the
// process killed) when it does not end in time.
int WaitExit(pid_t pid) {
  const auto deadline = std::chrono::steady_clock::now() + kWait;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) != pid) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Runs a program to its end; its exit code, with its output in *out.
int RunToEnd(const std::vector<std::string> &words, const std::string &outputFile, std::string *out) {
  const pid_t pid = Spawn(words, outputFile);
  const int code = pid < 0 ? -1 : WaitExit(pid);
  *out = ReadText(outputFile);
  return code;
}

// The caller's end, whatever the test's outcome: its input closed (it then
// goes on through its commands and ends Pellar), and waited for.
struct CallerEnd {
  int input;
  pid_t pid;
  ~CallerEnd() {
    close(input);
    if (pid > 0) WaitExit(pid);
  }
};

std::vector<std::string> Words(const std::string &text) {
  std::istringstream split(text);
  std::vector<std::string> words;
  for (std::string word; split >> word;) words.push_back(word);
  return words;
}

class PellarInstalledCallerTest : public simbroker_test::BrokerTest {
 protected:
  ~PellarInstalledCallerTest() override { OverrideProgramFilePath(L""); }

  // Pellar's log files, each named, with their text.
  std::string PellarLog() const {
    std::string text;
    std::error_code ignored;
    for (const auto &entry : std::filesystem::directory_iterator(m_pellar + "Log", ignored))
      if (!entry.is_symlink()) text += "== " + entry.path().filename().string() + "\n" + ReadText(entry.path());
    return text;
  }

  ScratchFolder m_work{"pellar-installed-caller"};
  const std::string m_prefix = m_work.File("prefix/");
  // The installed Pellar folder, moved to a name in Chinese (the folder
  // starts wherever it lies): with the key and the account in Chinese too,
  // the caller hands them to Pellar as the shell gave them to it, in the
  // locale's encoding.
  const std::string m_pellar = m_prefix + WideToUtf8(L"多账号/");
};

TEST_F(PellarInstalledCallerTest, TheExampleCallerBuiltFromTheInstalledFilesHasTheFollowerBuy) {
  std::string out;
  ASSERT_EQ(RunToEnd({CMAKE_PROGRAM, "--install", BUILD_DIR, "--prefix", m_prefix}, m_work.File("install.txt"), &out), 0)
      << out;

  // The caller sees the installed pkg-config file and headers only.
  setenv("PKG_CONFIG_PATH", (m_prefix + "lib/pkgconfig").c_str(), 1);
  ASSERT_EQ(RunToEnd({"pkg-config", "--cflags", "--libs", "norvik-win32"}, m_work.File("flags.txt"), &out), 0) << out;
  std::vector<std::string> compile{CALLER_CXX, "-std=c++20"};
  for (const std::string &flag : Words(CALLER_FLAGS)) compile.push_back(flag);
  compile.push_back(EXAMPLE_CALLER);
  for (const std::string &flag : Words(out)) compile.push_back(flag);
  const std::string caller = m_work.File("pellar-caller");
  compile.insert(compile.end(), {"-o", caller});
  ASSERT_EQ(RunToEnd(compile, m_work.File("compile.txt"), &out), 0) << out;

  // The follower account sim002 on the broker's CTP front, in the database
  // of the installed Pellar for the account key 7001.
  std::filesystem::rename(m_prefix + "Pellar", m_pellar);
  OverrideProgramFilePath(Utf8ToWide(m_pellar + "Pellar"));
  const std::wstring account = L"账户7001";
  ASSERT_TRUE(CQXDatabase::GetInstance()->Open(account));
  const std::string ctp = s_broker->CtpAddress();
  CAccountRecord follower;
  follower.m_address = L"127.0.0.1";
  follower.m_port = std::stoi(ctp.substr(ctp.rfind(':') + 1));
  follower.m_account = L"sim002";
  follower.m_password = L"123456";
  follower.m_nickname = L"二号";
  ASSERT_GT(CQXDatabase::GetInstance()->InsertAccount(follower), 0);

  const simbroker::Market &market = s_broker->GetMarket();
  const simbroker::Contract &contract = market.Contracts().front();
  const simbroker::Commodity &commodity = market.CommodityOf(contract);
  int enter[2];
  ASSERT_EQ(pipe(enter), 0);
  // The caller reads its arguments in the locale's encoding: UTF-8 here.
  const char *locale = std::getenv("LC_ALL");
  const std::string savedLocale = locale != nullptr ? locale : "";
  setenv("LC_ALL", "C.UTF-8", 1);
  const pid_t pid = Spawn({caller, m_pellar + "Pellar", WideToUtf8(L"跟单-") + std::to_string(getpid()),
                           WideToUtf8(account), commodity.exchangeNo, commodity.no, contract.no},
                          m_work.File("caller.txt"), enter[0]);
  if (locale != nullptr)
    setenv("LC_ALL", savedLocale.c_str(), 1);
  else
    unsetenv("LC_ALL");
  close(enter[0]);
  ASSERT_GT(pid, 0);
  // A write to a caller that has ended fails instead of ending the test.
  signal(SIGPIPE, SIG_IGN);
  CallerEnd end{enter[1], pid};

  // The caller waits for a line until the follower has signed in, which
  // Pellar's log tells (in UTF-8 or in the system code page, GBK); then it
  // sends the order.
  const std::string signedIn = "sim002:" + WideToUtf8(L"登陆成功");
  const std::string signedInGbk = "sim002:" + WideToAnsi(L"登陆成功");
  auto signedInSeen = [&] {
    const std::string log = PellarLog();
    return log.find(signedIn) != std::string::npos || log.find(signedInGbk) != std::string::npos;
  };
  const auto deadline = std::chrono::steady_clock::now() + kWait;
  while (!signedInSeen() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(signedInSeen()) << ReadText(m_work.File("caller.txt")) << PellarLog();
  // The log files are named after the account as the caller gave it.
  EXPECT_NE(PellarLog().find(WideToUtf8(account) + "_\n"), std::string::npos) << PellarLog();
  ASSERT_EQ(write(enter[1], "\n", 1), 1);

  // sim002's own orders: the one lot bought at the market.
  int code = 0;
  const std::wstring token = Login(L"sim002", L"123456", &code);
  ASSERT_EQ(code, 0);
  const nlohmann::json orders =
      QueryUntil(TodayOrder, token, [](const nlohmann::json &reply) { return !reply["data"].empty(); });
  EXPECT_EQ(orders["data"].size(), 1u) << orders << PellarLog();
  if (!orders["data"].empty()) {
    const nlohmann::json &order = orders["data"][0];
    EXPECT_EQ(order["ContractNo"], contract.no);
    EXPECT_EQ(order["OrderSide"], 'B');
    EXPECT_EQ(order["OrderQty"], 1);
  }

  // The next line ends Pellar, and the caller with it.
  ASSERT_EQ(write(enter[1], "\n", 1), 1);
  EXPECT_EQ(WaitExit(pid), 0) << ReadText(m_work.File("caller.txt")) << PellarLog();
  end.pid = -1;
}

}  // namespace
