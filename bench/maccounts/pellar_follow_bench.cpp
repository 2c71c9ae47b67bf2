// The caller's FollowOrder command through the Pellar program to its 10
// logged-in followers, each on its own front over loopback: from the
// caller's send until all 10 orders have arrived at their fronts (goal:
// median under 3 ms). Reports the median and the 99th percentile in
// microseconds; the iteration time is the arrival time.
#include <benchmark/benchmark.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "QXDatabase.h"
#include "Utils/ProgramPath.h"
#include "Window/MAccounts/FollowOrderRecord.h"
#include "maccounts/counting_front.h"
#include "peers/PellarCaller.h"
#include "support/private_runtime_folder.h"
#include "support/scratch_folder.h"

namespace {

constexpr int kFollowers = 10;
constexpr WPARAM kFollowOrder = 3, kSetFollow = 8, kExit = 998;

void BM_CallerOrderToTenFollowers(benchmark::State &state) {
  // With the signal ignored, a write to a socket or pipe whose other end has closed returns an
  // error instead of ending the benchmark.
  signal(SIGPIPE, SIG_IGN);
  PrivateRuntimeFolder runtime;
  ScratchFolder folder("pellar-bench");
  const std::string program = folder.File("Pellar");
  std::filesystem::copy_file(PELLAR_PROGRAM, program);

  std::vector<std::unique_ptr<CountingFront>> fronts;
  // The override names the copy in the scratch folder, so this process and the program started
  // below share one program path. The accounts are inserted before that start, under the same
  // L"7001" that goes on its command line.
  OverrideProgramFilePath(folder.WidePath() + L"Pellar");
  CQXDatabase &db = *CQXDatabase::GetInstance();
  db.Open(L"7001");
  for (int i = 0; i < kFollowers; ++i) {
    // The fronts live in this process, so g_arrived counts here the orders that the other process
    // sends.
    fronts.push_back(std::make_unique<CountingFront>());
    CAccountRecord account;
    account.m_address = L"127.0.0.1";
    account.m_port = fronts.back()->Port();
    account.m_account = L"F" + std::to_wstring(i + 1);
    account.m_password = L"pw";
    db.InsertAccount(account);
  }

  peers::PellarCaller caller;
  const pid_t pid = caller.Start(program, caller.CommandLine(L"bench", L"7001"));
  const HWND bridge = caller.WaitHello(10000);
  std::vector<unsigned char> record(kFollowOrderRecordSize);
  EncodeFollowOrderRecord(MakeFollowOrderRecord(L"SHFE", L"rb", L"2410", 'F', '2', 'B', 3561.0, 1, 'O'),
                          record.data());
  auto send = [&] { caller.Send(bridge, kFollowOrder, record.data(), kFollowOrderRecordSize); };

  // Orders reach only the followers logged in: send until one reaches all.
  bool ready = false;
  if (bridge != nullptr) {
    caller.Send(bridge, kSetFollow, nullptr, 0, 1);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!ready && std::chrono::steady_clock::now() < deadline) {
      // Each attempt counts from a fresh total. With 7 of 10 followers logged in, an order adds
      // only 7, the wait runs out and another order is sent.
      const long before = CountingFront::g_arrived.load(std::memory_order_acquire);
      send();
      ready = caller.PumpUntil(
          [&] { return CountingFront::g_arrived.load(std::memory_order_acquire) >= before + kFollowers; }, 200);
    }
  }
  if (!ready) {
    state.SkipWithError("Pellar's followers did not all log in");
  } else {
    std::vector<double> arrivalMicros;
    for (auto _ : state) {
      // Read before the send, so that no quick arrival is missed: from 40, the wait ends at 50.
      const long before = CountingFront::g_arrived.load(std::memory_order_acquire);
      const auto start = std::chrono::steady_clock::now();
      send();
      // Spinning keeps the delay of a sleep or wake-up out of the measured time, and the next
      // order starts only once this one has reached every front.
      while (CountingFront::g_arrived.load(std::memory_order_acquire) < before + kFollowers) {
      }
      const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
      state.SetIterationTime(took.count());
      arrivalMicros.push_back(std::chrono::duration<double, std::micro>(took).count());
    }
    // Of 1000 sorted times, this takes index 500, and the 99th percentile index 990, with nine
    // values above it.
    state.counters["arrival_median_us"] = Percentile(arrivalMicros, 50);
    state.counters["arrival_p99_us"] = Percentile(arrivalMicros, 99);
  }
  // Also reached when the sign-in failed, so the program is told to exit before the fronts and the
  // folder are destroyed.
  if (bridge != nullptr) caller.Send(bridge, kExit, nullptr, 0);
  caller.WaitExit(pid, 10000);
  OverrideProgramFilePath(L"");
}
BENCHMARK(BM_CallerOrderToTenFollowers)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1000);

}  // namespace
