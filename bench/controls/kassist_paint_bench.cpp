// One frame of a MACD sub-indicator pane: 1,291 x 120 pixels of plot right
// of the label strip, 215 bars 6 pixels apart (as many as the price area
// shows above it) with their DIFF, DEA and MACD bar from the indicator
// series of 5,000 bars: three grid lines with their labels, 215 bars and
// two curves. The target is under 0.5 ms per frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "chart/IndicatorSeries.h"
#include "controls/KAssistView.h"
#include "kline_bench_host.h"
#include "support/private_runtime_folder.h"

namespace {

PrivateRuntimeFolder g_runtimeFolder;

constexpr int kBars = 5000;
constexpr int kVisible = 215;
constexpr int kPitch = 6;
constexpr int kPlotWidth = 1291;
constexpr int kHeight = 120;

// The pane under a price area of no height in the K-line window's one pane,
// so that the frame is the sub pane's alone.
const wchar_t kLayout[] =
    L"<klviewwnd name=\"spr_klview\" pos=\"0,0,-0,-0\"><pane>"
    L"<klview name=\"kl_view\" pos=\"0,0,-0,@0\"><template>"
    L"<window name=\"col1\" pos=\"0,0,-0,-0\"/></template></klview>"
    L"<kassistview name=\"ka_1\" idx=\"2\" pos=\"0,0,-0,-0\"/>"
    L"</pane></klviewwnd>";

void BM_MacdPanePaintFrame(benchmark::State &state) {
  KlineBenchHost bench(kLayout, SOUI::CKAssistView::kLabelStrip + kPlotWidth, kHeight);
  if (!bench.Ready(state)) return;
  auto *pane = bench.host->FindChildByName2<SOUI::CKAssistView>(L"ka_1");
  CContractInfo contract;
  contract.m_commodity.m_tickSize = 1;
  bench.wnd->SetContract(contract, 1);
  const std::vector<CKlineBar> bars = WavyBars(kBars);
  std::vector<MacdValue> macd(kVisible);
  CalcMacdSeries(bars, 12, 26, 9, kPriceClose, kBars - kVisible, macd);
  const SOUI::CRect rc = pane->GetWindowRect();
  for (int i = 0; i < kVisible; ++i) {
    const CKlineBar &bar = bars[kBars - kVisible + i];
    const int left = rc.left + SOUI::CKAssistView::kLabelStrip + 1 + i * kPitch;
    const COLORREF colour = bar.close < bar.open   ? RGBA(0, 0xF0, 0xF0, 255)
                            : bar.close > bar.open ? RGBA(0xFF, 0x3C, 0x3C, 255)
                                                   : RGBA(0xE7, 0xE7, 0xE7, 255);
    pane->AddPoint(macd[i].dif, macd[i].dea, macd[i].macd, colour, SOUI::CRect(left, 0, left + kPitch - 1, 300),
                   bar.time);
  }
  pane->RecomputeRange();
  state.counters["points"] = static_cast<double>(pane->GetPoints().size());
  for (auto _ : state) {
    pane->Invalidate();
    bench.host->UpdateWindow();
  }
}
BENCHMARK(BM_MacdPanePaintFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
