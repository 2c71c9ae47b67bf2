// The K-line window of the price-area benchmarks, off screen: Norvik's
// widget classes, the built-in indicator parameters, a host of the given
// size built from `layout`, and the price area with the adapter the window
// attached to it. The benchmarks of the chart layout add Norvik's resources
// to their application.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "Norvik/WidgetClasses.h"
#include "chart/IdxConfig.h"
#include "controls/KlMcAdapter.h"
#include "controls/KlView.h"
#include "controls/KlViewWnd.h"
#include "soui/SApplication.h"
#include "soui/SHostWnd.h"
#include "support/norvik_application.h"

// The K-line window with only its price area, items holding the candle.
inline constexpr wchar_t kPriceAreaLayout[] =
    L"<klviewwnd name=\"spr_klview\" pos=\"0,0,-0,-0\"><pane>"
    L"<klview name=\"kl_view\" pos=\"0,0,-0,-0\"><template>"
    L"<window name=\"col1\" pos=\"0,0,-0,-0\"><klinectl name=\"klctl\" pos=\"0,0,-0,-0\"/></window>"
    L"</template></klview></pane></klviewwnd>";

struct KlineBenchHost {
  KlineBenchHost(const wchar_t *layout, int width, int height) {
    RegisterOffscreenWidgets(*app);
    host->Create(nullptr, 0, 0, width, height);
    host->ShowWindow(SW_SHOW);
    host->CreateChildren(layout);
    host->UpdateChildrenPosition();
    wnd = host->FindChildByName2<SOUI::SKlViewWnd>(L"spr_klview");
    view = host->FindChildByName2<SOUI::SKlView>(L"kl_view");
    adapter = view != nullptr ? dynamic_cast<CKlMcAdapter *>(view->GetAdapter()) : nullptr;
  }
  // False, with the benchmark skipped, when the layout has no price area
  // with its adapter.
  bool Ready(benchmark::State &state) const {
    if (wnd != nullptr && adapter != nullptr) return true;
    state.SkipWithError("no price area with its adapter");
    return false;
  }

  std::unique_ptr<CIdxConfig> config = std::make_unique<CIdxConfig>();  // read by the window's refresh
  std::unique_ptr<SOUI::SApplication> app = std::make_unique<SOUI::SApplication>();
  std::unique_ptr<SOUI::SHostWnd> host = std::make_unique<SOUI::SHostWnd>();  // goes before the application
  SOUI::SKlViewWnd *wnd = nullptr;
  SOUI::SKlView *view = nullptr;
  CKlMcAdapter *adapter = nullptr;
};

// `count` bars a minute apart from 2021-01-04 09:00 whose prices swing
// slowly around 4000 (40 either way over about 190 bars), as a chart shows
// a quiet session.
inline std::vector<CKlineBar> WavyBars(int count) {
  std::vector<CKlineBar> bars(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    CKlineBar &bar = bars[static_cast<size_t>(i)];
    bar.time = CTime(2021, 1, 4, 9, 0, 0) + CTimeSpan(0, 0, i, 0);
    bar.open = 4000 + std::round(40 * std::sin(i / 30.0));
    bar.close = bar.open + (i % 3 - 1) * 4;
    bar.high = std::max(bar.open, bar.close) + 3;
    bar.low = std::min(bar.open, bar.close) - 3;
  }
  return bars;
}
