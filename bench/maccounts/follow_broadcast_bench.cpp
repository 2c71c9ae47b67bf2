// One order of the main account copied to 10 logged-in followers, each on
// its own front over loopback: how long the broadcast holds the UI thread
// (goal: under 0.5 ms) and how long until all 10 orders have arrived at
// their fronts (goal: median under 2 ms). Reports the medians and the 99th
// percentiles in microseconds; the iteration time is the arrival time.

#include <benchmark/benchmark.h>
#include <glog/logging.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Window/MAccounts/AccountNodifyManager.h"
#include "maccounts/counting_followers.h"

namespace {

constexpr int kFollowers = 10;

void BM_BroadcastOrderToTenFollowers(benchmark::State &state) {
  // The follow log goes to files in a folder of its own, as in the program.
  char folder[] = "/tmp/follow-bench-XXXXXX";
  if (mkdtemp(folder) != nullptr) FLAGS_log_dir = folder;
  if (!google::IsGoogleLoggingInitialized()) google::InitGoogleLogging("follow_broadcast_bench");

  const CountingFollowers followers(kFollowers, [] {});
  if (!followers.AllLoggedIn()) {
    state.SkipWithError("the followers did not log in");
  } else {
    AccountNodifySetFollow(true);
    const CFollowOrderRecord record = MakeFollowOrderRecord(L"SHFE", L"rb", L"2410", 'F', '2', 'B', 3561.0, 1, 'O');
    std::vector<double> uiMicros, arrivalMicros;
    for (auto _ : state) {
      const long before = CountingFront::g_arrived.load(std::memory_order_acquire);
      const auto start = std::chrono::steady_clock::now();
      AccountNodifyBroadcastOrder(record);
      const auto returned = std::chrono::steady_clock::now();
      while (CountingFront::g_arrived.load(std::memory_order_acquire) < before + kFollowers) {}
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
}
BENCHMARK(BM_BroadcastOrderToTenFollowers)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace
