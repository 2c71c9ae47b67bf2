// The K-line window's visible-range pass with 300 bars in view at the
// newest end of a 5,000-bar series, for each main indicator (the argument:
// 1 MA组合, 2 BOLL, 3 PUBU, 4 VEZ全形量化, 5 DDHX高低点划线). It runs on every
// relayout of the bars, so while the chart is dragged it must stay well
// inside one frame at 60 frames per second: under 2 ms a pass.
//   BM_VisibleRangePass: the pass alone, over the bars and the items'
//     rectangles.
//   BM_LayoutVisibleBars: the window's pass as a relayout runs it, with the
//     candles' arrows, the overlay's marks and the repaint request.
#include <benchmark/benchmark.h>

#include <vector>

#include "chart/VisibleRangePass.h"
#include "kline_bench_host.h"
#include "support/private_runtime_folder.h"

namespace {

PrivateRuntimeFolder g_runtimeFolder;

constexpr int kBars = 5000;
constexpr int kInView = 300;
constexpr int kPitch = 6;  // the items' default width, no divider

// The price area with exactly kInView items in sight, and the overlay with
// its marks.
const wchar_t kLayout[] =
    L"<klviewwnd name=\"spr_klview\" pos=\"0,0,-0,-0\"><pane>"
    L"<klview name=\"kl_view\" pos=\"0,0,-0,-0\"><template>"
    L"<window name=\"col1\" pos=\"0,0,-0,-0\"><klinectl name=\"klctl\" pos=\"0,0,-0,-0\">"
    L"<img name=\"img_up\" pos=\"0,0,-0,@12\" show=\"0\"/><img name=\"img_down\" pos=\"0,0,-0,@12\" show=\"0\"/>"
    L"</klinectl></window>"
    L"</template></klview></pane>"
    L"<kldrawview name=\"kld_view\" msgTransparent=\"1\">"
    L"<img name=\"img_khigh\" pos=\"0,0,@30,@1\" show=\"0\"/><text name=\"txt_khigh\" pos=\"0,0\" show=\"0\"/>"
    L"<img name=\"img_klow\" pos=\"0,0,@30,@1\" show=\"0\"/><text name=\"txt_klow\" pos=\"0,0\" show=\"0\"/>"
    L"</kldrawview></klviewwnd>";

void BM_VisibleRangePass(benchmark::State &state) {
  const std::vector<CKlineBar> bars = WavyBars(kBars);
  std::vector<SOUI::CRect> items;
  for (int k = 0; k < kInView; ++k) items.emplace_back(75 + k * kPitch, 0, 75 + (k + 1) * kPitch, 400);
  KlMainParams params;  // the built-in defaults
  const uint32_t ma[] = {5, 10, 20, 40, 60}, pubu[] = {4, 6, 9, 13, 18, 24};
  std::copy(std::begin(ma), std::end(ma), params.ma);
  std::copy(std::begin(pubu), std::end(pubu), params.pubu);
  params.bollN = params.bollM = 26;
  params.bollP = 2;
  params.macdShort = 12;
  params.macdLong = 26;
  params.macdM = 9;
  std::vector<CKlCurvePoint> series[kKlSeriesCount];
  const KlVisibleBars view{bars, kBars - kInView, items};
  for (auto _ : state) {
    KlVisibleRange range = VisibleRangePass(view, static_cast<int32_t>(state.range(0)), params, series);
    benchmark::DoNotOptimize(range);
  }
}
BENCHMARK(BM_VisibleRangePass)->DenseRange(kKlMainMa, kKlMainDdhx)->Unit(benchmark::kMicrosecond);

void BM_LayoutVisibleBars(benchmark::State &state) {
  KlineBenchHost bench(kLayout, SOUI::SKlView::kLabelStrip + kInView * kPitch, 400);
  if (!bench.Ready(state)) return;
  bench.adapter->SetBars(WavyBars(kBars));
  bench.adapter->notifyDataSetChanged();
  bench.view->ScrollToBar(kBars);
  bench.host->UpdateWindow();
  bench.view->SetMainIndicator(static_cast<int>(state.range(0)));
  state.counters["visible"] = bench.view->GetVisibleCount();
  state.counters["first"] = bench.view->GetFirstVisibleIndex();
  for (auto _ : state) bench.wnd->LayoutVisibleBars();
}
BENCHMARK(BM_LayoutVisibleBars)->DenseRange(kKlMainMa, kKlMainDdhx)->Unit(benchmark::kMicrosecond);

}  // namespace
