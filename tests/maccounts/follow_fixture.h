// What the follower-connection tests share: a notify centre with the
// recording host on the test thread (the UI thread), the program log and
// the debugger traces captured, the library's timers 100 times faster, and
// helpers to sign an account in on a scripted front.
#pragma once

#include <glog/logging.h>
#include <gtest/gtest.h>
#include <soui/SMessageLoop.h>
#include <soui/SNotifyCenter.h>
#include <win32/debug_output.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "Utils/Encoding.h"
#include "Window/MAccounts/AccountNodify.h"
#include "evpp/time_scale.h"
#include "maccounts/follow_front.h"
#include "maccounts/follow_host.h"
#include "maccounts/stepping_wall_clock.h"
#include "support/private_runtime_folder.h"
#include "support/time_scale.h"

// The program log while it lives, every line converted to wide text.
class FollowLog : public google::LogSink {
 public:
  FollowLog() { google::AddLogSink(this); }
  ~FollowLog() override { google::RemoveLogSink(this); }
  using google::LogSink::send;
  void send(google::LogSeverity severity, const char *, const char *, int, const google::LogMessageTime &,
            const char *message, size_t length) override {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_lines.push_back({severity, std::string(message, length)});
    }
    m_changed.notify_all();
  }
  // Waits until `count` lines equal `text`: a line written on a library
  // thread right after an event may come after the event's handler.
  bool Wait(google::LogSeverity severity, const std::wstring &text, int count = 1) const {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::seconds(10), [&] {
      int n = 0;
      for (const auto &[s, line] : m_lines) n += s == severity && AnsiToWide(line) == text;
      return n >= count;
    });
  }
  // Lines of `severity` equal to `text` once read back from the system code page.
  int Count(google::LogSeverity severity, const std::wstring &text) const {
    int n = 0;
    for (const auto &[s, line] : Lines()) n += s == severity && AnsiToWide(line) == text;
    return n;
  }
  int CountSeverity(google::LogSeverity severity) const {
    int n = 0;
    for (const auto &line : Lines()) n += line.first == severity;
    return n;
  }
  // The lines of `severity` as wide text.
  std::vector<std::wstring> Of(google::LogSeverity severity) const {
    std::vector<std::wstring> of;
    for (const auto &[s, line] : Lines())
      if (s == severity) of.push_back(AnsiToWide(line));
    return of;
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lines.clear();
  }
  std::vector<std::pair<google::LogSeverity, std::string>> Lines() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines;
  }

 private:
  mutable std::mutex m_mutex;
  mutable std::condition_variable m_changed;
  std::vector<std::pair<google::LogSeverity, std::string>> m_lines;
};

// The debugger traces (the library's diagnostics) while it lives.
class FollowTraces {
 public:
  FollowTraces() {
    SetDebugOutputListener([this](const wchar_t *text) {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_traces.emplace_back(text);
    });
  }
  ~FollowTraces() { SetDebugOutputListener({}); }
  std::vector<std::wstring> Traces() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_traces;
  }

 private:
  mutable std::mutex m_mutex;
  std::vector<std::wstring> m_traces;
};

// The notify centre's window opens this process's session socket there.
inline PrivateRuntimeFolder g_followRuntimeFolder;

class FollowTest : public ::testing::Test {
 protected:
  static constexpr DWORD kWaitMs = 10000;

  static void SetUpTestSuite() { SetUpFollowTestProcess(); }

  static CAccountRecord Account(int64_t id, const std::wstring &account, const std::wstring &password, uint16_t port,
                                const std::wstring &address = L"127.0.0.1") {
    CAccountRecord record;
    record.m_id = id;
    record.m_address = address;
    record.m_port = port;
    record.m_account = account;
    record.m_password = password;
    record.m_nickname = L"nick-" + account;
    return record;
  }

  bool PumpUntil(const std::function<bool()> &done) { return SOUI::SMessageLoop::PumpUntil(done, kWaitMs); }
  bool PumpUntilState(const std::wstring &state, int count = 1) {
    return PumpUntil([&] {
      int n = 0;
      for (const std::wstring &s : host.States()) n += s == state;
      return n >= count;
    });
  }
  bool PumpUntilCount(int id, int count) { return PumpUntil([&] { return host.Count(id) >= count; }); }

  static void Script(FollowFront &front) { front.AddTwoMarkets(); }

  // Connects `nodify` to `front` and waits until the login and the
  // instrument queries of the login's exchanges have been answered (the
  // front answers them in the order they come, before anything sent later).
  void SignIn(CAccountNodify &nodify, FollowFront &front, const CAccountRecord &record, int logins = 1) {
    nodify.Connect(record);
    ASSERT_TRUE(front.WaitRequests(kCtpReqQryInstrument, 2 * logins));
    ASSERT_TRUE(PumpUntil([&] { return nodify.IsLoggedIn(); }));
  }

  // Returns once the library has handled everything the front sent before
  // and the front has received everything the library sent before: the
  // front answers a fill query (its event reaches the host), then a second
  // fill query from here must reach the front behind all else.
  void Sync(CAccountNodify &nodify, FollowFront &front) {
    const int trades = host.Count(EventTrade::EventID);
    front.Send(kCtpRspQryTradeLast, 0, echoStruct::CThostFtdcTradeField());
    ASSERT_TRUE(PumpUntilCount(EventTrade::EventID, trades + 1));
    const size_t queries = front.Requests(kCtpReqQryTrade).size();
    ASSERT_EQ(nodify.QueryTrades(), 0);
    ASSERT_TRUE(front.WaitRequests(kCtpReqQryTrade, queries + 1));
  }

  SOUI::SNotifyCenter center;
  FollowHost host{center};
  FollowLog log;
  FollowTraces traces;
  ScopedTimeScale timeScale{evpp::SetTimeScale, 0.01};
};
