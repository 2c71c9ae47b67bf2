// The Norvik program itself on a private X server against the simulated
// broker, as scripts/run starts it: a program folder with the installation
// settings and the enciphered start-up configuration pointing at the
// broker, the broker's quote token in the environment. The program syncs
// the broker's code tables, connects its quote server and shows the main
// window, whose quote board lists the broker's contracts. Skipped when
// Xvfb is not installed.
#include "BoardPicture.h"
#include "Utils/Encoding.h"

#include "config/config_files.h"
#include "simbroker/start_broker.h"
#include "support/scratch_folder.h"
#include "support/xvfb_display.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

namespace {

constexpr auto kStartLimit = std::chrono::seconds(60);

// Polls `done` every 100 ms until it holds or `limit` passes.
bool WaitFor(const std::function<bool()> &done, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return true;
}

// The program's INFO log, whole.
std::string ReadLog(const std::string &logFolder) {
  std::string text;
  std::error_code ignored;
  for (const auto &entry : std::filesystem::directory_iterator(logFolder, ignored)) {
    if (!entry.is_regular_file() || entry.is_symlink()) continue;
    std::ifstream file(entry.path());
    text += std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  }
  return text;
}

// Whether the screen shows the main window with rows on its quote board.
bool ScreenShowsBoardRows(Display *display) {
  const int screen = DefaultScreen(display);
  const int width = DisplayWidth(display, screen), height = DisplayHeight(display, screen);
  XImage *image = XGetImage(display, RootWindow(display, screen), 0, 0, width, height, AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  const bool rows = board_picture::ShowsBoardRows(
      [image](int x, int y) { return static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF); }, width, height);
  XDestroyImage(image);
  return rows;
}

class ProgramX11Test : public testing::Test {
 protected:
  void SetUp() override {
    if (XvfbDisplay::FindXvfb().empty()) GTEST_SKIP() << "Xvfb is not installed";
    std::string error;
    ASSERT_TRUE(m_display.Start(10000, &error, "1400x900x24")) << error;
  }
  void TearDown() override {
    if (m_program > 0) {
      kill(m_program, SIGTERM);
      waitpid(m_program, nullptr, 0);
    }
  }

  // The program file copied into the scratch folder, so that its folder
  // (where it reads its files) is the test's.
  void InstallProgram(const simbroker::Broker &broker, const simbroker::BrokerKeys &keys) {
    std::filesystem::copy_file(NORVIK_PROGRAM, m_folder.File("Norvik"));
    const nlohmann::json settings = {{"EnvelopeAppId", keys.appId},
                                     {"EnvelopePublicKey", keys.publicPem},
                                     {"MarketDataAddress", broker.MarketDataUrl()},
                                     {"LookupHost", "localhost"}};
    WriteBytes(m_folder.File("Installation.json"), settings.dump());
    WriteBytes(m_folder.File("Config.json"),
               SealLayers(Utf8ToAnsi(R"({"description":"诺维克期货","web.address":")" + broker.EnvironmentUrl() +
                                     R"(","flag":0,"etype":0,"ptype":0,"brokerid":"8888"})"),
                          false));
  }

  void Start(const simbroker::BrokerKeys &keys) {
    setenv("QXTRADEAPI_QUOTE_TOKEN", keys.quoteToken.c_str(), 1);
    setenv("QXTRADEAPI_RESOLVERS", "", 1);
    const std::string program = m_folder.File("Norvik");
    m_program = fork();
    if (m_program == 0) {
      prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlives a test that died
      execl(program.c_str(), "Norvik", static_cast<char *>(nullptr));
      _exit(127);
    }
    ASSERT_GT(m_program, 0);
  }

  bool ProgramRuns() { return m_program > 0 && waitpid(m_program, nullptr, WNOHANG) == 0; }

  XvfbDisplay m_display;
  ScratchFolder m_folder{"norvik-program-x11"};
  pid_t m_program = -1;
};

TEST_F(ProgramX11Test, ReachesTheMainWindowWithTheBrokersContractsOnTheQuoteBoard) {
  std::unique_ptr<simbroker::Broker> broker(StartBroker(m_folder.File("keys"), 1, 1.0));
  ASSERT_NE(broker, nullptr);
  simbroker::BrokerKeys keys;
  std::string error;
  ASSERT_TRUE(simbroker::LoadOrCreateKeys(m_folder.File("keys"), &keys, &error)) << error;
  InstallProgram(*broker, keys);
  Start(keys);

  const std::string mainWindowLine = WideToAnsi(L"进入主界面");
  ASSERT_TRUE(WaitFor([&] { return ReadLog(m_folder.File("Log")).find(mainWindowLine) != std::string::npos; },
                      kStartLimit))
      << ReadLog(m_folder.File("Log"));
  EXPECT_TRUE(WaitFor([&] { return ScreenShowsBoardRows(m_display.Peer()); }, std::chrono::seconds(20)));
  EXPECT_TRUE(ProgramRuns());
}

TEST(ProgramDisplayTest, WithoutAnXDisplayItSaysSoAndEndsWithFailure) {
  int output[2];
  ASSERT_EQ(pipe(output), 0);
  const pid_t program = fork();
  if (program == 0) {
    dup2(output[1], STDERR_FILENO);
    unsetenv("DISPLAY");
    execl(NORVIK_PROGRAM, "Norvik", static_cast<char *>(nullptr));
    _exit(127);
  }
  close(output[1]);
  std::string text;
  char buffer[256];
  for (ssize_t n; (n = read(output[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  close(output[0]);
  int status = 0;
  ASSERT_EQ(waitpid(program, &status, 0), program);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(text.find("no X display"), std::string::npos) << text;
}

}  // namespace
