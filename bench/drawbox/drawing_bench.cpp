// The drawings of a K-line chart of 5,000 bars at a window width of 1,366
// pixels: 200 drawings of every tool, anchored on bars spread over the
// whole series, or (argument in_view 1) all on the bars the chart shows.
// - BM_RecomputeAllAfterZoom: one wheel step, then the overlay's
//   RecomputeAll (only the recomputation is timed). Before timing, every
//   anchor's x is checked against the first bar of exactly its time
//   (counter "mismatches", which must be 0). Target: under 2 ms.
// - BM_HitTestAtOnePoint: every drawing's hit test at one point that none
//   of them covers, as a mouse move over an empty part of the chart does.
//   Target: under 0.5 ms.
// - BM_PaintOverlay: the overlay's paint of its 200 drawings (size 2, the
//   horizontal lines labelled) into the host's render target. Target:
//   under 4 ms per frame, also with every drawing in view.
// - BM_MouseMoveOverDrawings: a mouse move of the overlay, alternately
//   onto the grip of the first and of the last drawing: the hit test of
//   the drawings before it and the change of the highlight. Target: under
//   1 ms, also with every drawing in view.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "DrawBox/DrawLine.h"
#include "DrawBox/DrawLineFactory.h"
#include "DrawBox/QXLine.h"
#include "controls/kline_bench_host.h"
#include "support/private_runtime_folder.h"

namespace {

PrivateRuntimeFolder g_runtimeFolder;

constexpr int kBars = 5000;
constexpr int kDrawings = 200;

// The chart with its overlay holding 200 drawings of the eighteen tools in
// turn, each anchor on a bar of its own across the series, or across the
// bars in view when `inView`.
struct DrawingBench {
  explicit DrawingBench(bool inView = false) : chart(kPriceAreaLayout, 1366, 400) {
    if (chart.view == nullptr || chart.adapter == nullptr) return;
    bars = WavyBars(kBars);
    chart.adapter->SetBars(bars);
    chart.adapter->notifyDataSetChanged();
    chart.view->ScrollToBar(kBars);
    chart.host->UpdateWindow();
    SOUI::CRect rc = chart.view->GetClientRect();
    rc.left += SOUI::SKlView::kLabelStrip;
    overlay->Move(&rc);
    overlay->SetHost(chart.view);
    const size_t first = inView ? static_cast<size_t>(chart.view->GetFirstVisibleIndex()) : 0;
    const size_t span = inView ? static_cast<size_t>(chart.view->GetVisibleCount()) : bars.size();
    for (int i = 0; i < kDrawings; ++i) {
      CDrawLine *drawing = CreateDrawLine(10001 + i % 18, chart.view, overlay.get());
      CDrawLineAttRecord attributes;
      attributes.m_show = 1;
      attributes.m_size = 2;
      std::vector<CDrawLinePointRecord> points(static_cast<size_t>(drawing->GetAnchorsNeeded()));
      for (size_t k = 0; k < points.size(); ++k) {
        const size_t bar = first + (static_cast<size_t>(i) * 25 + k * 7) % span;
        points[k].m_time = bars[bar].time.GetTime();
        points[k].m_price = bars[bar].close + 10 * static_cast<double>(k);
      }
      drawing->Load(attributes, points);
      overlay->AppendDrawing(drawing);
    }
  }
  bool Ready(benchmark::State &state) const { return chart.Ready(state); }

  // Anchors whose x is not the centre of the first bar with their time.
  int Mismatches() const {
    const SOUI::CRect c = chart.view->GetClientRect();
    const double p = chart.view->GetItemWidth();
    const int pos = chart.view->GetScrollPos(FALSE);
    int mismatches = 0;
    for (const auto &drawing : overlay->GetDrawings()) {
      for (const CDrawAnchor &anchor : drawing->GetAnchors()) {
        size_t first = 0;
        while (first < bars.size() && bars[first].time.GetTime() != anchor.m_point.m_time) ++first;
        const int x = static_cast<int>(c.left + p * static_cast<double>(first) + SOUI::SKlView::kLabelStrip - pos + p * 0.5);
        if (first == bars.size() || anchor.m_x != x) ++mismatches;
      }
    }
    return mismatches;
  }

  KlineBenchHost chart;
  std::unique_ptr<CQXLine> overlay = std::make_unique<CQXLine>();
  std::vector<CKlineBar> bars;
};

void BM_RecomputeAllAfterZoom(benchmark::State &state) {
  DrawingBench bench;
  if (!bench.Ready(state)) return;
  bench.chart.view->Zoom(SOUI::SKlView::kZoomStep);
  bench.overlay->RecomputeAll();
  state.counters["mismatches"] = bench.Mismatches();
  int step = -SOUI::SKlView::kZoomStep;
  for (auto _ : state) {
    state.PauseTiming();
    bench.chart.view->Zoom(step);
    step = -step;
    state.ResumeTiming();
    bench.overlay->RecomputeAll();
  }
}
BENCHMARK(BM_RecomputeAllAfterZoom)->Unit(benchmark::kMicrosecond);

void BM_HitTestAtOnePoint(benchmark::State &state) {
  DrawingBench bench;
  if (!bench.Ready(state)) return;
  // The top-left corner of the plot area, where no drawing lies.
  const SOUI::CRect c = bench.chart.view->GetClientRect();
  const POINT pt{c.left + SOUI::SKlView::kLabelStrip + 1, c.top + 1};
  int hits = 0;
  for (auto _ : state) {
    for (const auto &drawing : bench.overlay->GetDrawings()) hits += drawing->HitTest(pt) ? 1 : 0;
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = hits;
}
BENCHMARK(BM_HitTestAtOnePoint)->Unit(benchmark::kMicrosecond);

void BM_PaintOverlay(benchmark::State &state) {
  DrawingBench bench(state.range(0) != 0);
  if (!bench.Ready(state)) return;
  SOUI::IRenderTarget *target = bench.chart.host->GetRenderTarget();
  for (auto _ : state) bench.overlay->SSendMessage(WM_PAINT, reinterpret_cast<WPARAM>(target));
}
BENCHMARK(BM_PaintOverlay)->ArgName("in_view")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_MouseMoveOverDrawings(benchmark::State &state) {
  DrawingBench bench(state.range(0) != 0);
  if (!bench.Ready(state)) return;
  const POINT ends[] = {bench.overlay->GetDrawings().front()->GetAnchors()[0].ScreenPoint(),
                        bench.overlay->GetDrawings().back()->GetAnchors()[0].ScreenPoint()};
  size_t next = 0;
  for (auto _ : state) {
    bench.overlay->SSendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(ends[next].x, ends[next].y));
    next = 1 - next;
  }
  state.counters["highlighted"] = bench.overlay->GetHighlighted() != nullptr ? 1 : 0;
}
BENCHMARK(BM_MouseMoveOverDrawings)->ArgName("in_view")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
