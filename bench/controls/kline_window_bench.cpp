// The whole K-line window of the chart layout at 1,366 x 768 pixels with
// 5,000 bars loaded: the price area with its five moving averages and the
// sub panes MACD, KDJ and RSI (the VOL pane hidden), everything computed by
// the window's own refresh of the visible bars.
//   BM_KlineWindowFrame: one frame of the whole window with the crosshair
//     on, target under 8 ms;
//   BM_KlineWindowScrollStep: one scroll step of one bar, back and forth
//     along the series, with the refresh of the curves, the panes and the
//     labels that comes with it and the repaint the price area asks for at
//     once while it is dragged, target under 2 ms;
//   BM_KlineWindowRefresh: that refresh alone, at the newest bars.
#include <benchmark/benchmark.h>

#include <memory>

#include "chart/IdxConfig.h"
#include "controls/KDrawView.h"
#include "controls/KlViewWnd.h"
#include "controls/kline_window_scene.h"
#include "kline_bench_host.h"
#include "support/private_runtime_folder.h"

using namespace SOUI;

namespace {

PrivateRuntimeFolder g_runtimeFolder;

constexpr int kBars = 5000;
constexpr int kWidth = 1366;
constexpr int kHeight = 768;

// The window of the chart layout showing the newest of kBars bars; the
// benchmark is skipped when the layout lacks the window or its parts.
class WindowScene {
 public:
  explicit WindowScene(benchmark::State &state) {
    RegisterOffscreenWidgets(*m_app);
    AddNorvikResources(*m_app);
    m_host->Create(nullptr, 0, 0, kWidth, kHeight);
    m_host->ShowWindow(SW_SHOW);
    m_host->CreateChildren(L"<include src=\"LAYOUT:CHART_KL_VIEW\"/>");
    m_host->UpdateChildrenPosition();
    wnd = m_host->FindChildByName2<SKlViewWnd>(L"spr_klview");
    if (wnd == nullptr || wnd->GetKlView() == nullptr || wnd->GetDrawView() == nullptr) {
      state.SkipWithError("no K-line window");
      wnd = nullptr;
      return;
    }
    view = wnd->GetKlView();
    CContractInfo contract;
    contract.m_commodity.m_tickSize = 1;
    wnd->SetContract(contract, 1);
    wnd->HidePane(1);  // VOL
    wnd->SetBars(WaveBars(kBars));
    m_host->UpdateWindow();
    state.counters["visible"] = view->GetVisibleCount();
  }
  SHostWnd &Host() { return *m_host; }

  SKlViewWnd *wnd = nullptr;
  SKlView *view = nullptr;

 private:
  std::unique_ptr<CIdxConfig> m_config = std::make_unique<CIdxConfig>();
  std::unique_ptr<SApplication> m_app = std::make_unique<SApplication>();
  std::unique_ptr<SHostWnd> m_host = std::make_unique<SHostWnd>();  // goes before the application
};

void BM_KlineWindowFrame(benchmark::State &state) {
  WindowScene scene(state);
  if (scene.wnd == nullptr) return;
  scene.wnd->MoveCursor(true);  // the crosshair on the newest bar
  scene.Host().UpdateWindow();
  for (auto _ : state) {
    scene.wnd->Invalidate();
    scene.Host().UpdateWindow();
  }
}
BENCHMARK(BM_KlineWindowFrame)->Unit(benchmark::kMicrosecond);

void BM_KlineWindowScrollStep(benchmark::State &state) {
  WindowScene scene(state);
  if (scene.wnd == nullptr) return;
  SKlView &view = *scene.view;
  const int pitch = view.GetItemWidth();
  int step = pitch;
  for (auto _ : state) {
    // Back and forth between the ends, one bar per step.
    if (view.GetFirstVisibleIndex() == 0)
      step = -pitch;
    else if (view.IsLastBarVisible())
      step = pitch;
    view.ScrollBy(step);
  }
}
BENCHMARK(BM_KlineWindowScrollStep)->Unit(benchmark::kMicrosecond);

void BM_KlineWindowRefresh(benchmark::State &state) {
  WindowScene scene(state);
  if (scene.wnd == nullptr) return;
  for (auto _ : state) scene.wnd->UpdateSubIndicatorTexts();
}
BENCHMARK(BM_KlineWindowRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace
