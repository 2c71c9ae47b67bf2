// The main window's start: construction (which loads the market tree from
// the local database) to the end of OnInitDialog, with 20,000 contracts in
// the tree (target: under 300 ms).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Common/MarketModel.h"
#include "Window/MainDlg.h"
#include "main_window_bench_scene.h"

namespace {

void BM_OpenMainWindow(benchmark::State &state) {
  MainWindowBenchScene scene("norvik-main-bench");
  if (!scene.Ready()) {
    state.SkipWithError("no scratch database");
    return;
  }
  FillBenchCodeTables();
  scene.StartApplication();

  for (auto _ : state) {
    auto window = MainWindowBenchScene::OpenMainWindow();
    state.PauseTiming();
    if (MarketTree.empty()) state.SkipWithError("the market tree is empty");
    window->DestroyWindow();
    window.reset();
    MainWindowBenchScene::DestroyPopups();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenMainWindow)->Unit(benchmark::kMillisecond);

}  // namespace
