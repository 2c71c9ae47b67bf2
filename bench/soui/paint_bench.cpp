// A full repaint of a 1366x768 host window whose one child paints what a
// busy chart does per frame: 2000 one-pixel line segments (anti-aliasing off,
// as the chart paints) and 200 short text runs. Reports the time per frame.
#include "soui/SApplication.h"
#include "soui/SHostWnd.h"
#include "soui/SMessageLoop.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace SOUI;

namespace {

// What the child paints: bit 1 the segments, bit 2 the text runs.
enum { kLines = 1, kTexts = 2 };

class ChartLike : public SWindow {
 public:
  explicit ChartLike(int parts) : m_parts(parts) {
    for (int i = 0; i < 2000; ++i) {
      const int x = (i * 37) % 1366, y = (i * 53) % 768;
      m_lines.push_back(POINT{x, y});
      m_lines.push_back(POINT{(x + 40 + i % 90) % 1366, (y + 25 + i % 60) % 768});
    }
    for (int i = 0; i < 200; ++i) m_texts.push_back(L"IF2406 " + std::to_wstring(3500 + i) + L".2 成交");
  }

 protected:
  void OnPaint(IRenderTarget *rt) override {
    SPainter painter;
    BeforePaint(rt, painter);
    rt->SetAttribute(L"antiAlias", L"false");
    RefPtr<IPen> pen;
    rt->CreatePen(PS_SOLID, RGBA(255, 60, 60, 255), 1, pen.Receive());
    RefPtr<IRenderObj> old;
    rt->SelectObject(pen.get(), old.Receive());
    if (m_parts & kLines)
      for (size_t i = 0; i < m_lines.size(); i += 2) rt->DrawLines(&m_lines[i], 2);
    rt->SetAttribute(L"antiAlias", L"true");
    rt->SetTextColor(RGBA(255, 255, 255, 255));
    for (size_t i = 0; (m_parts & kTexts) && i < m_texts.size(); ++i)
      rt->TextOut(static_cast<int>(i % 10) * 130, static_cast<int>(i / 10) * 36, m_texts[i].c_str());
    if (old) rt->SelectObject(old.get());
    AfterPaint(rt, painter);
  }

 private:
  int m_parts;
  std::vector<POINT> m_lines;
  std::vector<std::wstring> m_texts;
};

void BM_PaintChartFrame(benchmark::State &state) {
  SHostWnd::SetDefaultBackend(kHostOffscreen);
  SApplication app;
  SHostWnd host;
  host.Create(nullptr, 0, 0, 1366, 768);
  auto *chart = new ChartLike(static_cast<int>(state.range(0)));
  host.InsertChild(chart);
  chart->SetAttribute(L"pos", L"0,0,-0,-0");
  chart->SetAttribute(L"colorBkgnd", L"#0A0C15");
  host.UpdateWindow();
  for (auto _ : state) {
    host.Invalidate();
    host.UpdateWindow();
  }
  SMessageLoop::PumpMessages();
  static const char *const kLabels[] = {"", "segments only", "text runs only", "2000 segments, 200 text runs"};
  state.SetLabel(kLabels[state.range(0)]);
}
BENCHMARK(BM_PaintChartFrame)->Arg(kLines | kTexts)->Arg(kLines)->Arg(kTexts)->Unit(benchmark::kMillisecond);

}  // namespace
