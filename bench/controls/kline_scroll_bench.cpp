// One scroll step of the K-line price area through 5,000 bars at a window
// width of 1,366 pixels: the visible items are rebuilt (reused by bar, the
// rest from the bin), the K-line window's refresh runs and the host
// repaints, as when the user drags the chart. Before timing, one pass from
// the newest bar to the oldest checks that no item is made beyond the
// first page ("panels" must not exceed "visible", the most items in sight).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <set>
#include <vector>

#include "kline_bench_host.h"
#include "support/private_runtime_folder.h"

namespace {

PrivateRuntimeFolder g_runtimeFolder;

constexpr int kBars = 5000;

std::vector<CKlineBar> Bars() {
  std::vector<CKlineBar> bars(kBars);
  for (int i = 0; i < kBars; ++i) {
    bars[i].time = CTime(2021, 1, 4, 9, 0, 0) + CTimeSpan(0, 0, i, 0);
    bars[i].open = 4000 + i % 50;
    bars[i].close = bars[i].open + (i % 2 == 0 ? 3 : -3);
    bars[i].high = bars[i].open + 5;
    bars[i].low = bars[i].open - 5;
  }
  return bars;
}

void BM_KlineScrollStep(benchmark::State &state) {
  KlineBenchHost bench(kPriceAreaLayout, 1366, 400);
  if (!bench.Ready(state)) return;
  SOUI::SHostWnd *host = bench.host.get();
  SOUI::SKlView *view = bench.view;
  CKlMcAdapter *adapter = bench.adapter;
  adapter->SetBars(Bars());
  adapter->notifyDataSetChanged();
  view->ScrollToBar(kBars);
  host->UpdateWindow();

  std::set<SOUI::SItemPanel *> panels;
  int visible = view->GetVisibleCount();
  while (view->GetFirstVisibleIndex() > 0) {
    view->ScrollBy(view->GetItemWidth());
    visible = std::max(visible, view->GetVisibleCount());
    for (int i = 0; i < view->GetVisibleCount(); ++i)
      panels.insert(view->GetItemByIndex(view->GetFirstVisibleIndex() + i));
  }
  state.counters["visible"] = visible;
  state.counters["panels"] = static_cast<double>(panels.size());
  if (static_cast<int>(panels.size()) > visible) state.SkipWithError("items were made beyond the first page");

  int step = view->GetItemWidth();
  for (auto _ : state) {
    // Back and forth between the ends, one bar per step.
    if (view->GetFirstVisibleIndex() == 0) step = -view->GetItemWidth();
    else if (view->IsLastBarVisible()) step = view->GetItemWidth();
    view->ScrollBy(step);
  }
}
BENCHMARK(BM_KlineScrollStep)->Unit(benchmark::kMicrosecond);

}  // namespace
