// The K-line window's texts for one mouse move with the crosshair on
// (UpdateCursorTexts): 300 bars in view and the four sub panes of the chart
// layout shown, each with a point per visible bar; the cursor walks along
// the bars over the MACD pane. The target is under 0.5 ms per move.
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

constexpr int kBars = 2000;
constexpr int kVisible = 300;
// The label strip, the price area's right margin and 300 bars of 6 pixels.
constexpr int kWidth = 75 + 40 + kVisible * 6;

void BM_KlineCursorTexts(benchmark::State &state) {
  auto app = std::make_unique<SApplication>();
  RegisterOffscreenWidgets(*app);
  AddNorvikResources(*app);
  CIdxConfig config;
  {
    SHostWnd host;
    host.Create(nullptr, 0, 0, kWidth, 800);
    host.ShowWindow(SW_SHOW);
    host.CreateChildren(L"<include src=\"LAYOUT:CHART_KL_VIEW\"/>");
    host.UpdateChildrenPosition();
    auto *wnd = host.FindChildByName2<SKlViewWnd>(L"spr_klview");
    if (wnd == nullptr || wnd->GetKlView() == nullptr || wnd->GetDrawView() == nullptr) {
      state.SkipWithError("no K-line window");
      return;
    }
    SKlView *view = wnd->GetKlView();
    CContractInfo contract;
    contract.m_commodity.m_tickSize = 1;
    wnd->SetContract(contract, 1);
    auto *adapter = dynamic_cast<CKlMcAdapter *>(view->GetAdapter());
    adapter->SetBars(WaveBars(kBars));
    adapter->notifyDataSetChanged();
    view->ScrollToBar(kBars);
    host.UpdateWindow();
    FillVisibleScene(*wnd);
    host.UpdateWindow();
    wnd->GetDrawView()->ShowCrosshair();
    state.counters["visible"] = view->GetVisibleCount();

    const int first = view->GetFirstVisibleIndex();
    const int count = std::min(view->GetVisibleCount(), kVisible);
    const int y = wnd->GetPane(2)->GetWindowRect().CenterPoint().y;
    int k = 0;
    for (auto _ : state) {
      wnd->UpdateCursorTexts(view->GetItemRect(first + k).CenterPoint().x, y);
      k = (k + 1) % count;
    }
  }
}
BENCHMARK(BM_KlineCursorTexts)->Unit(benchmark::kMicrosecond);

}  // namespace
