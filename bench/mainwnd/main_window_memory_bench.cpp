// The main window's resident memory with 20,000 contracts in the local
// database (target: under 150 MB for the whole process). Reported as
// counters of one run: the process's resident size with the window shown
// and painted, and what opening the window added to the application
// before it. Memory is read from /proc, so the figures are Linux's.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "Common/MarketModel.h"
#include "Window/MainDlg.h"
#include "main_window_bench_scene.h"

namespace {

// The process's resident set in megabytes (VmRSS), 0 when unreadable.
double ResidentMegabytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;  // in kB
  }
  return 0;
}

void BM_MainWindowResidentMemory(benchmark::State &state) {
  MainWindowBenchScene scene("norvik-memory-bench");
  if (!scene.Ready()) {
    state.SkipWithError("no scratch database");
    return;
  }
  FillBenchCodeTables();
  scene.StartApplication();
  const double before = ResidentMegabytes();

  for (auto _ : state) {
    auto window = MainWindowBenchScene::OpenMainWindow();
    window->ShowWindow(SW_SHOWNORMAL);
    window->UpdateWindow();  // every visible widget laid out and painted once
    if (MarketTree.empty()) state.SkipWithError("the market tree is empty");
    const double resident = ResidentMegabytes();
    state.counters["resident_MB"] = resident;
    state.counters["window_MB"] = resident - before;
    window->DestroyWindow();
    window.reset();
    MainWindowBenchScene::DestroyPopups();
  }
}
// One run: a second window would find the first one's caches.
BENCHMARK(BM_MainWindowResidentMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
