// Norvik's shutdown leaves no REST reply behind. A reply already queued for
// the start-up screen when it closes is freed by the screen's drain; one
// that comes back after the windows are gone is freed by the REST worker,
// which start-up stops only after destroying the windows and which finishes
// the request in hand first. A reply left unfreed is a leak that the
// sanitizer build's leak check reports at the end of the test; the tests
// check here what can be seen without it.
#include "program_fixture.h"

#include "Utils/HttpService.h"

#include "support/http_peer_test.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr char kShutdownAppId[] = "NorvikShutdown";
constexpr char kUpdateTime[] = "/v1/user/updatetime";  // the start-up screen's first request

// Whether a REST reply waits in this thread's queue for `window` (any window
// when null).
bool ReplyQueued(HWND window) {
  MSG msg;
  return PeekMessageW(&msg, window, UM_HTTP_RESPONSE, UM_HTTP_RESPONSE, PM_NOREMOVE) != FALSE;
}

// Waits for `done` without running the message loop; false after 10 s.
template <class Done>
bool WaitWithoutPumping(Done done) {
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

class ShutdownTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    WriteConfig();
    WriteSettings(R"({"EnvelopeAppId":)" + nlohmann::json(kShutdownAppId).dump() + R"(,"EnvelopePublicKey":)" +
                  nlohmann::json(HttpPeerTest::Keys().publicPem).dump() + R"(,"MarketDataAddress":)" +
                  nlohmann::json(m_peer.BaseUrl()).dump() + "}");
  }
  void TearDown() override {
    SOUI::SHostWnd::SetMessageHook(nullptr);
    ProgramTest::TearDown();
  }

  peers::HttpPeer m_peer{HttpPeerTest::EnvelopeOptions(kShutdownAppId)};
};

TEST_F(ShutdownTest, AReplyQueuedWhenTheStartupScreenClosesIsFreedByItsDrain) {
  bool queuedAtClose = false;
  EXPECT_EQ(Run([&](SOUI::SHostDialog *dialog) {
              // The screen's first reply arrives and is left waiting; the
              // screen then ends before its loop takes it.
              queuedAtClose = WaitWithoutPumping([&] { return ReplyQueued(dialog->GetHwnd()); });
              dialog->EndDialog(2);
            }),
            0);
  EXPECT_TRUE(queuedAtClose);
  EXPECT_FALSE(ReplyQueued(nullptr));
}

TEST_F(ShutdownTest, AReplyThatComesBackAfterTheWindowsAreGoneIsFreedByTheWorker) {
  // The service holds its answer until the start-up screen's window is
  // destroyed, so the request is still in hand when the windows go.
  std::mutex mutex;
  std::condition_variable changed;
  bool screenGone = false;
  std::atomic<bool> asked{false}, answered{false};
  SOUI::SHostWnd::SetMessageHook([&](SOUI::SHostWnd *host, UINT message, WPARAM, LPARAM) {
    if (message != WM_DESTROY || dynamic_cast<CLoginDlg *>(host) == nullptr) return;
    std::lock_guard<std::mutex> lock(mutex);
    screenGone = true;
    changed.notify_all();
  });
  m_peer.Respond(kUpdateTime, [&](const peers::RecordedRequest &) {
    asked = true;
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait_for(lock, 10s, [&] { return screenGone; });
    answered = true;
    return peers::PeerReply{};
  });

  EXPECT_EQ(Run([&](SOUI::SHostDialog *dialog) {
              WaitWithoutPumping([&] { return asked.load(); });
              dialog->EndDialog(2);
            }),
            0);
  // The program ended only after the request in hand was answered, and
  // the answer went to no window.
  EXPECT_TRUE(screenGone);
  EXPECT_TRUE(answered);
  ASSERT_EQ(m_peer.Requests().size(), 1u);
  EXPECT_EQ(m_peer.Requests()[0].path, kUpdateTime);
  EXPECT_FALSE(ReplyQueued(nullptr));
}

}  // namespace
