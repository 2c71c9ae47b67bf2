// One chart-like frame on a 1366x768 off-screen target: a background,
// 2000 one-pixel line segments (a dotted grid and polylines) drawn with
// anti-aliasing off, and 200 text runs (price labels and Chinese captions).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "soui/render/render_cairo.h"

namespace {

using namespace SOUI;

constexpr int kWidth = 1366;
constexpr int kHeight = 768;
constexpr int kSegments = 2000;
constexpr int kTextRuns = 200;

struct Scene {
  std::vector<POINT> curve;  // the 1960 segments that are not grid lines
  std::vector<std::wstring> labels;
};

Scene MakeScene() {
  Scene s;
  for (int i = 0; i <= kSegments - 40; ++i) {
    s.curve.push_back(POINT{75 + (i * 1280) / (kSegments - 40), 100 + (i * 7919 % 500)});
  }
  for (int i = 0; i < kTextRuns; ++i) {
    wchar_t text[32];
    if (i % 4 == 0) {
      std::swprintf(text, 32, L"成交量 %d", 1000 + i * 37);
    } else {
      std::swprintf(text, 32, L"%.2f", 3456.78 + i * 0.37);
    }
    s.labels.push_back(text);
  }
  return s;
}

void PaintFrame(IRenderTarget *rt, const Scene &s, IPen *grid, IPen *line) {
  const RECT all{0, 0, kWidth, kHeight};
  rt->FillSolidRect(&all, RGBA(10, 12, 20, 255));
  rt->SetAttribute(L"antiAlias", L"false");
  IRenderObj *old = nullptr;
  rt->SelectObject(grid, &old);
  // 40 grid lines, 20 each way.
  for (int i = 0; i < 20; ++i) {
    const POINT h[] = {{75, 20 + i * 37}, {kWidth, 20 + i * 37}};
    rt->DrawLines(h, 2);
    const POINT v[] = {{75 + i * 64, 0}, {75 + i * 64, kHeight}};
    rt->DrawLines(v, 2);
  }
  rt->SelectObject(line);
  // The rest as polylines of 390 segments, like indicator curves.
  const int n = static_cast<int>(s.curve.size());
  for (int from = 0; from < n - 1; from += 390) {
    const int count = std::min(391, n - from);
    rt->DrawLines(&s.curve[from], count);
  }
  rt->SetAttribute(L"antiAlias", L"true");
  const COLORREF oldText = rt->SetTextColor(RGBA(255, 255, 255, 255));
  for (int i = 0; i < kTextRuns; ++i) {
    rt->TextOut((i % 10) * 130 + 2, (i / 10) * 37 + 4, s.labels[i].c_str());
  }
  rt->SetTextColor(oldText);
  rt->SelectObject(old);
  old->Release();
}

void BM_PaintChartFrame(benchmark::State &state) {
  RefPtr<IRenderFactory> factory;
  CreateRenderFactory_Cairo(factory.Receive());
  RefPtr<IRenderTarget> rt;
  factory->CreateRenderTarget(kWidth, kHeight, rt.Receive());
  RefPtr<IPen> grid, line;
  rt->CreatePen(PS_DOT, RGBA(255, 0, 0, 150), 1, grid.Receive());
  rt->CreatePen(PS_SOLID, RGBA(255, 254, 84, 255), 1, line.Receive());
  const Scene scene = MakeScene();
  for (auto _ : state) {
    PaintFrame(rt.get(), scene, grid.get(), line.get());
    // Reading a pixel flushes Cairo, so the frame's work is all counted.
    benchmark::DoNotOptimize(rt->GetPixel(0, 0));
  }
  if (const char *png = std::getenv("RENDER_BENCH_PNG")) {
    const std::string path(png);
    rt->SaveAsPng(std::wstring(path.begin(), path.end()).c_str());
  }
}
BENCHMARK(BM_PaintChartFrame)->Unit(benchmark::kMillisecond);

}  // namespace
