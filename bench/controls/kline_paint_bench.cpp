// One frame of the K-line price area: 5,000 bars loaded, the newest ones in
// a plot area of 1,291 x 300 pixels (about 215 candles at 6 pixels), with
// the price grid and its labels and five moving-average curves. The target
// is under 3 ms per frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "kline_bench_host.h"
#include "support/private_runtime_folder.h"

namespace {

PrivateRuntimeFolder g_runtimeFolder;

constexpr int kBars = 5000;
constexpr int kCurves = 5;

const wchar_t kLayout[] =
    L"<klviewwnd name=\"spr_klview\" pos=\"0,0,-0,-0\"><pane>"
    L"<klview name=\"kl_view\" pos=\"0,0,-0,-0\"><template>"
    L"<window name=\"col1\" pos=\"0,0,-0,-0\" clipClient=\"1\"><klinectl name=\"klctl\" pos=\"0,0,-0,-0\"/></window>"
    L"</template></klview></pane></klviewwnd>";

void BM_KlinePaintFrame(benchmark::State &state) {
  KlineBenchHost bench(kLayout, 75 + 1291, 300);
  if (!bench.Ready(state)) return;
  SOUI::SHostWnd *host = bench.host.get();
  SOUI::SKlView *view = bench.view;
  CKlMcAdapter *adapter = bench.adapter;
  CContractInfo contract;
  contract.m_commodity.m_tickSize = 1;
  bench.wnd->SetContract(contract, 1);
  adapter->SetBars(WavyBars(kBars));
  adapter->notifyDataSetChanged();
  view->ScrollToBar(kBars);
  view->SetPriceRange(4050, 3950);
  // Five curves through the visible bars, as the window's refresh leaves them.
  view->SetMainIndicator(1);
  for (int s = 0; s < kCurves; ++s) {
    for (int i = 0; i < view->GetVisibleCount(); ++i) {
      const int index = view->GetFirstVisibleIndex() + i;
      CKlCurvePoint point;
      point.value = 4000 + 30 * std::sin((index + 7 * s) / 25.0);
      point.itemRect = view->GetItemRect(index);
      view->m_series[s].push_back(point);
    }
  }
  state.counters["visible"] = view->GetVisibleCount();
  for (auto _ : state) {
    view->Invalidate();
    host->UpdateWindow();
  }
}
BENCHMARK(BM_KlinePaintFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
