// The K-line window's bar series with 5,000 bars held, in the chart layout
// with its four sub panes shown:
//   - one accepted live bar (OnKline): the merge, the copy of the series
//     into the price area's adapter and the refresh of the newest values of
//     the main indicator and the sub panes; target under 1 ms per push;
//   - a first page of 5,000 bars in no order (SetBars): sorting, the copy
//     into the adapter and showing the newest bars; the copy of the page
//     handed over is included; target under 2 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>

#include "chart/IdxConfig.h"
#include "controls/KlViewWnd.h"
#include "controls/kline_window_scene.h"
#include "kline_bench_host.h"
#include "support/private_runtime_folder.h"

using namespace SOUI;

namespace {

PrivateRuntimeFolder g_runtimeFolder;

constexpr int kBars = 5000;

// The chart layout's K-line window showing a contract that is not in the
// market tree, so that no live-bar registration needs a quote session.
struct PushBench {
  PushBench() {
    RegisterOffscreenWidgets(*app);
    AddNorvikResources(*app);
    host->Create(nullptr, 0, 0, 1200, 800);
    host->ShowWindow(SW_SHOW);
    host->CreateChildren(L"<include src=\"LAYOUT:CHART_KL_VIEW\"/>");
    host->UpdateChildrenPosition();
    wnd = host->FindChildByName2<SKlViewWnd>(L"spr_klview");
    if (wnd == nullptr || wnd->GetKlView() == nullptr) return;
    CContractInfo contract;
    contract.m_commodity.m_exchange.m_exchangeNo = L"SHFE";
    contract.m_commodity.m_commodityNo = L"rb";
    contract.m_contractNo = L"2701";
    contract.m_commodity.m_tickSize = 1;
    wnd->SetContract(contract, 0);
  }
  bool Ready(benchmark::State &state) const {
    if (wnd != nullptr && wnd->GetKlView() != nullptr) return true;
    state.SkipWithError("no K-line window");
    return false;
  }

  std::unique_ptr<SApplication> app = std::make_unique<SApplication>();
  CIdxConfig config;
  std::unique_ptr<SHostWnd> host = std::make_unique<SHostWnd>();  // goes before the application
  SKlViewWnd *wnd = nullptr;
};

void BM_KlinePush(benchmark::State &state) {
  PushBench bench;
  if (!bench.Ready(state)) return;
  bench.wnd->SetBars(WaveBars(kBars));
  bench.host->UpdateWindow();
  FillVisibleScene(*bench.wnd);
  const CKlineBar newest = bench.wnd->GetBarSeries().Bars().back();
  KlinePush push;
  push.m_exchangeNo = L"SHFE";
  push.m_commodityNo = L"rb";
  push.m_contractNo = L"2701";
  push.m_time = newest.time.GetTime();
  push.m_open = newest.open;
  push.m_high = newest.high + 10;
  push.m_low = newest.low - 10;
  push.m_volume = 100;
  int k = 0;
  for (auto _ : state) {
    // The running bar ticks up and down.
    push.m_close = newest.close + (k % 7) - 3;
    push.m_volume += 1;
    bench.wnd->OnKline(push);
    ++k;
  }
  state.counters["bars"] = static_cast<double>(bench.wnd->GetBarSeries().Bars().size());
}
BENCHMARK(BM_KlinePush)->Unit(benchmark::kMicrosecond);

void BM_KlineSetBars(benchmark::State &state) {
  PushBench bench;
  if (!bench.Ready(state)) return;
  std::vector<CKlineBar> page = WaveBars(kBars);
  std::shuffle(page.begin(), page.end(), std::mt19937(45));
  for (auto _ : state) bench.wnd->SetBars(page);
}
BENCHMARK(BM_KlineSetBars)->Unit(benchmark::kMicrosecond);

}  // namespace
