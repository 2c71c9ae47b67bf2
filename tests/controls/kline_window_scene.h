// A K-line window showing a chart as the visible-range pass will leave it:
// bars on a slow wave, the visible high and low, the MA lines over the
// visible bars and every sub pane's points, computed with the built-in
// parameters. For the pictures, the smoke test and the benchmarks.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "chart/IdxConfig.h"
#include "chart/Indicators.h"
#include "controls/KAssistView.h"
#include "controls/KlMcAdapter.h"
#include "controls/KlView.h"
#include "controls/KlViewWnd.h"

// `count` bars a minute apart from 2026-12-16 09:00 on a wave around 4000.
inline std::vector<CKlineBar> WaveBars(int count) {
  // Each bar is written in place. `count` must not be negative, since the cast would turn it into
  // a huge size; 0 gives no bars.
  std::vector<CKlineBar> bars(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    CKlineBar &bar = bars[static_cast<size_t>(i)];
    // The two sines add up to at most 75, so centres stay between 3925 and 4075, and rounding
    // keeps the prices whole.
    const double centre = 4000 + std::round(60 * std::sin(i / 20.0) + 15 * std::sin(i / 3.0));
    bar.time = CTime(2026, 12, 16, 9, 0, 0) + CTimeSpan(0, 0, i, 0);
    // Every third bar, from bar 0 on, rises by 12 and the others fall by 8. Bar 0 has centre 4000,
    // so it opens at 3994, closes at 4006, and its high and low are 4009 and 3991.
    bar.open = centre - (i % 3 == 0 ? 6 : -4);
    bar.close = centre + (i % 3 == 0 ? 6 : -4);
    bar.high = std::max(bar.open, bar.close) + 3 + i % 4;
    bar.low = std::min(bar.open, bar.close) - 3 - i % 5;
    bar.volume = 50 + (i * 37) % 90;
    bar.amount = 1000 + i;
  }
  return bars;
}

// The bar's direction colour of the sub panes.
inline COLORREF SceneColour(const CKlineBar &bar) {
  if (bar.close > bar.open) return RGBA(0xFF, 0x3C, 0x3C, 0xFF);
  if (bar.close < bar.open) return RGBA(0x00, 0xF0, 0xF0, 0xFF);
  return RGBA(0xE7, 0xE7, 0xE7, 0xFF);
}

// Run it after layout, because it reads the visible range and the item rectangles from the view.
// The view's adapter must be a CKlMcAdapter holding a bar for each visible item. Old points are
// cleared first, so a second call doesn't double them.
inline void FillVisibleScene(SOUI::SKlViewWnd &wnd) {
  SOUI::SKlView *view = wnd.GetKlView();
  const std::vector<CKlineBar> &bars = dynamic_cast<CKlMcAdapter *>(view->GetAdapter())->GetBars();
  const CIdxConfig &config = CIdxConfig::getSingleton();
  const auto ma = config.GetMa();
  const auto macd = config.GetMacd();
  const auto kdj = config.GetKdj();
  const auto rsi = config.GetRsi();
  for (std::vector<CKlCurvePoint> &line : view->m_series) line.clear();
  std::vector<SOUI::CKAssistView *> subs;
  for (int i = 1; i < wnd.GetPaneCount(); ++i)
    if (auto *sub = wnd.GetPane(i)->FindChildByName2<SOUI::CKAssistView>(L"ka_1")) {
      sub->ClearPoints();
      subs.push_back(sub);
    }
  // The first visible bar replaces both zeros; kept as a start, a low of 0 would win over every
  // price.
  double high = 0, low = 0;
  const int first = view->GetFirstVisibleIndex();
  for (int i = first; i < first + view->GetVisibleCount(); ++i) {
    const CKlineBar &bar = bars[static_cast<size_t>(i)];
    high = i == first ? bar.high : std::max(high, bar.high);
    low = i == first ? bar.low : std::min(low, bar.low);
    const SOUI::CRect rect = view->GetItemRect(i);
    const uint32_t q = static_cast<uint32_t>(i);
    for (int k = 0; k < 5; ++k) {
      CKlCurvePoint point;
      point.itemRect = rect;
      // A bar with too few bars before it gets no point, so a line may start later than the chart
      // does.
      if (CalcMa(bars, static_cast<uint32_t>(ma[k].m_value), kMaSimple, kPriceClose, q, point.value))
        view->m_series[k].push_back(point);
    }
    for (SOUI::CKAssistView *sub : subs) {
      // Slots an indicator doesn't fill stay 0, and an unlisted one still gets a point of zeros,
      // so each sub pane has one point per visible bar.
      double v[3] = {0, 0, 0};
      switch (sub->GetIndicator()) {
        case SOUI::kSubVol: v[0] = bar.volume; break;
        case SOUI::kSubMacd: {
          MacdValue m;
          CalcMacd(bars, static_cast<uint32_t>(macd[0].m_value), static_cast<uint32_t>(macd[1].m_value),
                   static_cast<uint32_t>(macd[2].m_value), kPriceClose, q, m);
          v[0] = m.dif, v[1] = m.dea, v[2] = m.macd;
          break;
        }
        case SOUI::kSubKdj: {
          KdjValue k;
          CalcKdj(bars, static_cast<uint32_t>(kdj[0].m_value), static_cast<uint32_t>(kdj[1].m_value),
                  static_cast<uint32_t>(kdj[2].m_value), q, k);
          v[0] = k.k, v[1] = k.d, v[2] = k.j;
          break;
        }
        case SOUI::kSubRsi: CalcRsi(bars, static_cast<uint32_t>(rsi[0].m_value), kPriceClose, q, v[0]); break;
        default: break;
      }
      sub->AddPoint(v[0], v[1], v[2], SceneColour(bar), rect, bar.time);
    }
  }
  // This range covers the bars alone, not the MA values. The sub panes' ranges have to wait until
  // their points are in.
  view->SetPriceRange(high, low);
  for (SOUI::CKAssistView *sub : subs) sub->RecomputeRange();
  wnd.Invalidate();
}
