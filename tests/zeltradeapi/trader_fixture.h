#pragma once
// A trader API object wired to the test front, with a callback object that
// records every callback the library makes and a listener for the library's
// debugger traces.

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "ThostFtdcTraderApi.h"
#include "peers/CtpFrontPeer.h"
#include "evpp/time_scale.h"
#include "support/time_scale.h"

using peers::CtpFrontPeer;

// One callback as the callback object saw it.
struct SpiCall {
  SpiCall(const char *callback = "") : name(callback) {}
  std::string name;
  bool hasField = false;
  std::string field;  // the structure's bytes, when there was one
  bool hasInfo = false;
  CThostFtdcRspInfoField info{};
  int requestId = 0;
  bool last = false;
  int reason = 0;
  std::chrono::steady_clock::time_point at;
};

class RecordingSpi : public CThostFtdcTraderSpi {
 public:
  void OnFrontConnected() override { Record({"OnFrontConnected"}); }
  void OnFrontDisconnected(int nReason) override {
    SpiCall call{"OnFrontDisconnected"};
    call.reason = nReason;
    Record(call);
  }

#define ZEL_RECORD_ANSWER(Callback, Field)                                                  \
  void Callback(Field *pField, CThostFtdcRspInfoField *pRspInfo, int nRequestID, bool bIsLast) override { \
    RecordAnswer(#Callback, pField, sizeof(Field), pRspInfo, nRequestID, bIsLast);            \
  }
  ZEL_RECORD_ANSWER(OnRspAuthenticate, CThostFtdcRspAuthenticateField)
  ZEL_RECORD_ANSWER(OnRspUserLogin, CThostFtdcRspUserLoginField)
  ZEL_RECORD_ANSWER(OnRspUserPasswordUpdate, CThostFtdcUserPasswordUpdateField)
  ZEL_RECORD_ANSWER(OnRspOrderInsert, CThostFtdcInputOrderField)
  ZEL_RECORD_ANSWER(OnRspOrderAction, CThostFtdcInputOrderActionField)
  ZEL_RECORD_ANSWER(OnRspQryOrder, CThostFtdcOrderField)
  ZEL_RECORD_ANSWER(OnRspQryTrade, CThostFtdcTradeField)
  ZEL_RECORD_ANSWER(OnRspQryInvestorPosition, CThostFtdcInvestorPositionField)
  ZEL_RECORD_ANSWER(OnRspQryTradingAccount, CThostFtdcTradingAccountField)
  ZEL_RECORD_ANSWER(OnRspQryInstrumentMarginRate, CThostFtdcInstrumentMarginRateField)
  ZEL_RECORD_ANSWER(OnRspQryInstrumentCommissionRate, CThostFtdcInstrumentCommissionRateField)
  ZEL_RECORD_ANSWER(OnRspQryExchange, CThostFtdcExchangeField)
  ZEL_RECORD_ANSWER(OnRspQryProduct, CThostFtdcProductField)
  ZEL_RECORD_ANSWER(OnRspQryInstrument, CThostFtdcInstrumentField)
  ZEL_RECORD_ANSWER(OnRspQryDepthMarketData, CThostFtdcDepthMarketDataField)
  ZEL_RECORD_ANSWER(OnRspQryInvestorPositionDetail, CThostFtdcInvestorPositionDetailField)
#undef ZEL_RECORD_ANSWER

  void OnRtnOrder(CThostFtdcOrderField *pOrder) override {
    RecordAnswer("OnRtnOrder", pOrder, sizeof(*pOrder), nullptr, 0, false);
  }
  void OnRtnTrade(CThostFtdcTradeField *pTrade) override {
    RecordAnswer("OnRtnTrade", pTrade, sizeof(*pTrade), nullptr, 0, false);
  }
  // Every other callback is a fault: the library must never make it.
  void OnRspError(CThostFtdcRspInfoField *, int, bool) override { Record({"OnRspError"}); }
  void OnHeartBeatWarning(int) override { Record({"OnHeartBeatWarning"}); }

  std::vector<SpiCall> calls() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls;
  }
  size_t Count(const std::string &name) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    size_t n = 0;
    for (const auto &c : m_calls) n += c.name == name;
    return n;
  }
  // The calls other than the connection events.
  std::vector<SpiCall> Answers() const {
    std::vector<SpiCall> out;
    for (auto &c : calls())
      if (c.name != "OnFrontConnected" && c.name != "OnFrontDisconnected") out.push_back(c);
    return out;
  }
  // `pred` runs without the lock (it reads the calls through the locked
  // getters); a call recorded while it runs is seen by its count, so the
  // wait never sleeps through it.
  bool WaitFor(const std::function<bool()> &pred, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
      const uint64_t seen = m_recorded;
      lock.unlock();
      if (pred()) return true;
      lock.lock();
      if (!m_changed.wait_until(lock, deadline, [&] { return m_recorded != seen; })) {
        lock.unlock();
        return pred();
      }
    }
  }
  bool WaitForCount(const std::string &name, size_t n) const {
    return WaitFor([&] { return Count(name) >= n; });
  }

  // Drops every call recorded so far: counts start again from 0.
  void Forget() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.clear();
  }

  // Runs on the library's thread inside the next callbacks, after recording.
  void SetHook(std::function<void(const SpiCall &)> hook) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_hook = std::move(hook);
  }

 protected:
  void RecordAnswer(const char *name, const void *field, size_t size, const CThostFtdcRspInfoField *info, int id,
                    bool last) {
    SpiCall call{name};
    call.hasField = field != nullptr;
    if (field != nullptr) call.field.assign(static_cast<const char *>(field), size);
    call.hasInfo = info != nullptr;
    if (info != nullptr) call.info = *info;
    call.requestId = id;
    call.last = last;
    Record(call);
  }
  void Record(SpiCall call) {
    call.at = std::chrono::steady_clock::now();
    std::function<void(const SpiCall &)> hook;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_calls.push_back(call);
      ++m_recorded;
      hook = m_hook;
    }
    m_changed.notify_all();
    if (hook) hook(call);
  }

 private:
  mutable std::mutex m_mutex;
  mutable std::condition_variable m_changed;
  std::vector<SpiCall> m_calls;
  uint64_t m_recorded = 0;  // calls recorded since construction, Forget or not
  std::function<void(const SpiCall &)> m_hook;
};

// Collects the debugger output of the process while it lives.
class TraceRecorder {
 public:
  TraceRecorder() {
    SetDebugOutputListener([this](const wchar_t *text) {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_traces.emplace_back(text);
    });
  }
  ~TraceRecorder() { SetDebugOutputListener(nullptr); }
  std::vector<std::wstring> traces() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_traces;
  }
  size_t Count(const std::wstring &text) const {
    size_t n = 0;
    for (const auto &t : traces()) n += t == text;
    return n;
  }

 private:
  mutable std::mutex m_mutex;
  std::vector<std::wstring> m_traces;
};

// Front, callback object and API object; timers run 100 times faster than
// real time (3 s reconnect -> 30 ms, 20 s heartbeat -> 200 ms) unless a test
// chooses another scale before Connect.
class TraderTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (m_api != nullptr) m_api->Release();
    m_api = nullptr;
  }

  // Create, RegisterSpi, Init, RegisterFront with the front's address.
  void Start(bool registerSpi = true) {
    m_api = CThostFtdcTraderApi::CreateFtdcTraderApi("");
    if (registerSpi) m_api->RegisterSpi(&m_spi);
    m_api->Init();
    std::string address = m_front.Address();
    m_api->RegisterFront(address.data());
  }
  // Start and wait until the library reports the connection.
  void Connect() {
    Start();
    ASSERT_TRUE(m_spi.WaitForCount("OnFrontConnected", 1));
    ASSERT_TRUE(m_front.WaitFor([&] { return m_front.Accepted() == 1; }));
  }

  // The packages the front received, heartbeats left out.
  std::vector<CtpFrontPeer::Received> Requests() const {
    std::vector<CtpFrontPeer::Received> out;
    for (auto &p : m_front.Packages())
      if (p.header.command != kCtpHeartbeat) out.push_back(p);
    return out;
  }

  // A period long enough for anything the library were about to do to happen.
  static void Settle() { std::this_thread::sleep_for(std::chrono::milliseconds(300)); }

  TraceRecorder m_traces;
  CtpFrontPeer m_front;
  RecordingSpi m_spi;
  CThostFtdcTraderApi *m_api = nullptr;
  ScopedTimeScale m_timeScale{evpp::SetTimeScale, 0.01};
};
