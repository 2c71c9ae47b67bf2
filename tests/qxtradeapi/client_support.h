// Shared pieces of the client tests: the settings the library reads once
// (scaled timing, no public name servers, a test token) and a Spi that
// records what its client reports.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/time_scale.h"

namespace qxtest {

// At the tests' time scale (0.05): reconnect pause 150 ms, heartbeat 250 ms.
constexpr std::chrono::milliseconds kPause{static_cast<int>(3000 * kTestTimeScale)};
constexpr std::chrono::milliseconds kTick{static_cast<int>(5000 * kTestTimeScale)};
constexpr char kToken[] = "test.quote.token";

struct Received {
  int type, code, requestId;
  std::string body;
};

// Records every callback; Wait* block (bounded) until a condition holds.
template <typename SpiBase>
class RecordingSpi : public SpiBase {
 public:
  void OnFrontConnected() override {
    Change([&] { ++connected; connectedAt.push_back(Now()); });
    if (onConnected) onConnected();
  }
  void OnFrontDisconnected() override { Change([&] { ++disconnected; disconnectedAt.push_back(Now()); }); }
  int OnRecv(int type, int code, const char *data, int len, int requestId) override {
    Change([&] { received.push_back({type, code, requestId, std::string(data, static_cast<size_t>(len))}); });
    if (onRecv) onRecv(type);
    return 0;
  }
  void OnPing(int ms) override { Change([&] { pings.push_back(ms); }); }

  bool Wait(const std::function<bool()> &pred, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    std::unique_lock<std::mutex> lock(mutex);
    return changed.wait_for(lock, limit, pred);
  }
  template <typename T>
  T Read(const std::function<T()> &get) {
    std::lock_guard<std::mutex> lock(mutex);
    return get();
  }

  std::mutex mutex;
  std::condition_variable changed;
  int connected = 0, disconnected = 0;
  std::vector<std::chrono::steady_clock::time_point> connectedAt, disconnectedAt;
  std::vector<Received> received;
  std::vector<int> pings;
  std::function<void()> onConnected;    // runs on the worker, outside the lock
  std::function<void(int)> onRecv;      // runs on the worker, outside the lock

 private:
  static std::chrono::steady_clock::time_point Now() { return std::chrono::steady_clock::now(); }
  template <typename F>
  void Change(F f) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      f();
    }
    changed.notify_all();
  }
};

// Polls `pred` (which reads another thread's state through its own lock).
inline bool Eventually(const std::function<bool()> &pred, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (pred()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return pred();
}

}  // namespace qxtest
