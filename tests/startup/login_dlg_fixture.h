// What every start-up screen test sets up as the program's start-up does:
// Norvik's resources, an open scratch database with a configuration whose
// description is the product title, the notify centre, the indicator
// configuration created with new, the quote session with its client, and
// the process's REST service pointed at a market-data peer and an
// environment peer. The quote server peer stands by for the connection.
#pragma once

#include "Common/QuoteTCPApi.h"
#include "Utils/Configuration.h"
#include "Utils/DBManager.h"
#include "Utils/HttpResult.h"
#include "Utils/HttpService.h"
#include "Window/LoginDlg.h"
#include "chart/IdxConfig.h"

#include "config/config_files.h"
#include "peers/FramePeer.h"
#include "res/norvik_ui_fixture.h"
#include "support/http_peer_test.h"
#include "support/kit_driver.h"
#include "support/scratch_database.h"
#include "support/time_scale.h"

#include <soui/SMessageLoop.h>
#include <soui/SNotifyCenter.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

inline constexpr char kQuoteToken[] = "startup.quote.token";
inline constexpr char kAppId[] = "NorvikStartupApp";
inline constexpr wchar_t kProductTitle[] = L"澜岳期货交易终端";

// The quote client reads its settings once, when the first one is made.
inline const bool g_quoteSettingsSet = [] {
  SetQXTradeApiTimeScale();
  setenv("QXTRADEAPI_RESOLVERS", "", 1);
  setenv("QXTRADEAPI_QUOTE_TOKEN", kQuoteToken, 1);
  return true;
}();

// The screen with every status text it showed, in order.
class RecordingLoginDlg : public CLoginDlg {
 public:
  void SetStatus(const wchar_t *text) override {
    statuses.emplace_back(text);
    CLoginDlg::SetStatus(text);
  }
  std::vector<std::wstring> statuses;
};

// Holds a peer's answer until the test opens it.
class Gate {
 public:
  void Wait() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_open; });
  }
  void Open() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_open = true;
    m_changed.notify_all();
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_open = false;
};

// True once `done` holds (checked every 2 ms, within 10 s); the UI queue is
// left alone.
inline bool WaitFor(const std::function<bool()> &done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

inline std::string Success(const std::string &data) { return R"({"code":0,"msg":"ok","data":)" + data + "}"; }

class LoginDlgTest : public NorvikUiFixture {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(StartHttpService(), 1); }
  static void TearDownTestSuite() { StopHttpService(); }

  void SetUp() override {
    NorvikUiFixture::SetUp();
    ASSERT_TRUE(m_database.Opened());
    WriteBytes(m_database.Folder().Path() + "Config.json",
               SealLayers(Utf8ToAnsi(R"({"description":"澜岳期货交易终端","web.address":"http://unused",)"
                                     R"("flag":0,"etype":0,"ptype":0,"brokerid":""})"),
                          false));
    ASSERT_EQ(CConfiguration::GetInstance()->Load(), 1);
    HttpPeerTest::UseServices({m_environment.BaseUrl(), "", m_marketData.BaseUrl(), ""}, kAppId);
    m_idxConfig = new CIdxConfig();
    m_quote.CreateApi();
  }
  void TearDown() override {
    m_gate.Open();
    delete m_idxConfig;
    SetWebAddressSource(nullptr);
    SetTradeUrlSource(nullptr);
    NorvikUiFixture::TearDown();
  }

  // Creates the screen and runs its start as DoModal would, without the
  // modal loop: the test hands it the replies it wants with Inject.
  void Open(RecordingLoginDlg &dlg) {
    ASSERT_NE(dlg.Create(nullptr), nullptr);
    dlg.SendMessage(WM_INITDIALOG, reinterpret_cast<WPARAM>(dlg.GetHwnd()), 0);
  }
  static void Inject(RecordingLoginDlg &dlg, int requestId, const std::string &body) {
    dlg.SendMessage(UM_HTTP_RESPONSE, requestId, reinterpret_cast<LPARAM>(new HttpResult(body.c_str())));
  }

  // The requests a peer received, as path and opened (or plain) body.
  static std::vector<std::pair<std::string, std::string>> Seen(const peers::HttpPeer &peer) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const peers::RecordedRequest &r : peer.Requests()) {
      out.emplace_back(r.path, r.envelope.ok ? r.envelope.body : r.body);
    }
    return out;
  }
  static bool WaitRequests(const peers::HttpPeer &peer, size_t count) {
    return WaitFor([&] { return peer.Requests().size() >= count; });
  }

  // Rows of a table (and condition), counted on a connection of the test's own.
  int CountRows(const char *table) const {
    sqlite3 *db = nullptr;
    int count = -1;
    if (sqlite3_open_v2((m_database.Folder().Path() + "data.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
      sqlite3_stmt *statement = nullptr;
      const std::string sql = std::string("SELECT COUNT(*) FROM ") + table;
      if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
          sqlite3_step(statement) == SQLITE_ROW) {
        count = sqlite3_column_int(statement, 0);
      }
      sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return count;
  }

  // Runs the screen until `reached` holds, then clicks its close button;
  // returns DoModal's result.
  INT_PTR RunAndClose(RecordingLoginDlg &dlg, const std::function<bool()> &reached) {
    SOUI::SHostDialog::SetModalHook([&](SOUI::SHostDialog *) {
      EXPECT_TRUE(SOUI::SMessageLoop::PumpUntil(reached, 20000));
      dlg.UpdateWindow();
      KitDriver(&dlg).ClickAt(dlg.FindChildByID(2)->GetWindowRect().CenterPoint());
    });
    const INT_PTR result = dlg.DoModal();
    SOUI::SHostDialog::SetModalHook(nullptr);
    return result;
  }
  static std::function<bool()> Shows(RecordingLoginDlg &dlg, const wchar_t *text) {
    return [&dlg, text] { return std::find(dlg.statuses.begin(), dlg.statuses.end(), text) != dlg.statuses.end(); };
  }

  // A quote-server list naming the quote server peer.
  std::string QuoteServerList() const {
    return Success(R"([{"Id":1,"Name":"行情一","QuoteHost":"127.0.0.1","QuotePort":)" +
                   std::to_string(m_quotePeer.Port()) + "}]");
  }

  ScratchDatabase m_database;
  SOUI::SNotifyCenter m_center;
  peers::HttpPeer m_marketData{HttpPeerTest::EnvelopeOptions(kAppId)};
  peers::HttpPeer m_environment{peers::PeerOptions{}};
  peers::FramePeer m_quotePeer{peers::Protocol::kQuote};
  CQuoteTCPApi m_quote;
  CIdxConfig *m_idxConfig = nullptr;
  Gate m_gate;  // opened before the peers go
};
