// One order of the main account copied to 10 logged-in followers, each on
// its own front over loopback: how long the broadcast holds the UI thread
// (goal: under 0.5 ms) and how long until all 10 orders have arrived at
// their fronts (goal: median under 2 ms). Reports the medians and the 99th
// percentiles in microseconds; the iteration time is the arrival time.

#include <benchmark/benchmark.h>
#include <glog/logging.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "ThostFtdcUserApiProto.pb.h"
#include "Window/MAccounts/AccountNodifyManager.h"
#include "peers/CtpFrontPeer.h"

namespace {

using peers::CtpFrontPeer;

constexpr int kFollowers = 10;

// A front that accepts the sign-in and counts the orders it receives.
class CountingFront {
 public:
  CountingFront() {
    m_peer.SetPackageHandler([](CtpFrontPeer &peer, const CtpFrontPeer::Received &p) {
      if (p.header.command == kCtpReqAuthenticate) {
        peer.SendFromHandler(p, CtpFrontPeer::Encode(kCtpRspAuthenticate, 0,
                                                     echoStruct::CThostFtdcRspAuthenticateField()));
      } else if (p.header.command == kCtpReqUserLogin) {
        peer.SendFromHandler(p, CtpFrontPeer::Encode(kCtpRspUserLogin, 0, echoStruct::CThostFtdcRspUserLoginField()));
      } else if (p.header.command == kCtpReqOrderInsert) {
        g_arrived.fetch_add(1, std::memory_order_release);
      }
    });
  }
  uint16_t Port() const { return m_peer.Port(); }
  static std::atomic<long> g_arrived;

 private:
  CtpFrontPeer m_peer;
};
std::atomic<long> CountingFront::g_arrived{0};

double Percentile(std::vector<double> values, size_t percent) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, values.size() * percent / 100)];
}

void BM_BroadcastOrderToTenFollowers(benchmark::State &state) {
  // The follow log goes to files in a folder of its own, as in the program.
  char folder[] = "/tmp/follow-bench-XXXXXX";
  if (mkdtemp(folder) != nullptr) FLAGS_log_dir = folder;
  if (!google::IsGoogleLoggingInitialized()) google::InitGoogleLogging("follow_broadcast_bench");

  std::vector<std::unique_ptr<CountingFront>> fronts;
  for (int i = 0; i < kFollowers; ++i) {
    fronts.push_back(std::make_unique<CountingFront>());
    CAccountRecord account;
    account.m_id = i + 1;
    account.m_address = L"127.0.0.1";
    account.m_port = fronts.back()->Port();
    account.m_account = L"F" + std::to_wstring(i + 1);
    account.m_password = L"pw";
    AccountNodifyAdd(account);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  auto allLoggedIn = [] {
    for (int id = 1; id <= kFollowers; ++id)
      if (!AccountNodifyFind(id)->IsLoggedIn()) return false;
    return true;
  };
  while (!allLoggedIn() && std::chrono::steady_clock::now() < deadline) {
  }
  if (!allLoggedIn()) {
    state.SkipWithError("the followers did not log in");
  } else {
    AccountNodifySetFollow(true);
    const CFollowOrderRecord record =
        MakeFollowOrderRecord(L"SHFE", L"rb", L"2410", 'F', '2', 'B', 3561.0, 1, 'O');
    std::vector<double> uiMicros, arrivalMicros;
    for (auto _ : state) {
      const long before = CountingFront::g_arrived.load(std::memory_order_acquire);
      const auto start = std::chrono::steady_clock::now();
      AccountNodifyBroadcastOrder(record);
      const auto returned = std::chrono::steady_clock::now();
      while (CountingFront::g_arrived.load(std::memory_order_acquire) < before + kFollowers) {
      }
      const auto arrived = std::chrono::steady_clock::now();
      const std::chrono::duration<double> took = arrived - start;
      state.SetIterationTime(took.count());
      uiMicros.push_back(std::chrono::duration<double, std::micro>(returned - start).count());
      arrivalMicros.push_back(std::chrono::duration<double, std::micro>(took).count());
    }
    state.counters["ui_median_us"] = Percentile(uiMicros, 50);
    state.counters["ui_p99_us"] = Percentile(uiMicros, 99);
    state.counters["arrival_median_us"] = Percentile(arrivalMicros, 50);
    state.counters["arrival_p99_us"] = Percentile(arrivalMicros, 99);
  }
  AccountNodifySetFollow(false);
  for (int id = 1; id <= kFollowers; ++id) AccountNodifyRemove(id);
}
BENCHMARK(BM_BroadcastOrderToTenFollowers)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace
