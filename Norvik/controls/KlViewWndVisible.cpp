// The K-line window's visible-range pass: gathers the bars in view, their
// items and the main indicator from "kl_view" and the parameters from
// CIdxConfig, runs the pass (chart/VisibleRangePass.h) and writes the price
// range, the curves, the candles' arrows, the bars' cached main-chart values
// and the overlay's marks back.
#include <algorithm>
#include <vector>

#include "chart/IdxConfig.h"
#include "chart/VisibleRangePass.h"
#include "controls/KlMcAdapter.h"
#include "controls/KlView.h"
#include "controls/KlViewWnd.h"
#include "controls/KlineCtl.h"

namespace SOUI {

namespace {

// The current values; a negative one reads as a period no series has.
uint32_t Period(const CIdxParam &p) { return static_cast<uint32_t>(p.m_value); }

KlMainParams CurrentParams() {
  const CIdxConfig &config = CIdxConfig::getSingleton();
  KlMainParams params;
  const auto ma = config.GetMa();
  for (size_t k = 0; k < ma.size(); ++k) params.ma[k] = Period(ma[k]);
  const auto boll = config.GetBoll();
  params.bollN = Period(boll[0]);
  params.bollM = Period(boll[1]);
  params.bollP = boll[2].m_value;
  const auto pubu = config.GetPubu();
  for (size_t k = 0; k < pubu.size(); ++k) params.pubu[k] = Period(pubu[k]);
  const auto macd = config.GetMacd();
  params.macdShort = Period(macd[0]);
  params.macdLong = Period(macd[1]);
  params.macdM = Period(macd[2]);
  return params;
}

}  // namespace

void SKlViewWnd::LayoutVisibleBars() {
  CKlMcAdapter *adapter = Bars();
  if (adapter == nullptr) return;
  SKlView &view = *m_pKlView;

  // The bar at the scroll position comes with the first item in view; the
  // items are walked as far as both they and the bars after it go.
  SKlViewItemLocator *locator = view.GetItemLocator();
  const int first = locator != nullptr ? locator->Position2Item(view.GetScrollPos(FALSE)) : -1;
  const int firstItem = view.GetFirstVisibleIndex();
  const int itemCount = std::min(firstItem + view.GetVisibleCount() - first, view.GetVisibleCount());
  std::vector<CRect> items;
  for (int k = 0; k < itemCount; ++k) items.push_back(view.GetItemRect(firstItem + k));

  const KlVisibleRange range = VisibleRangePass(KlVisibleBars{adapter->GetBars(), first, items},
                                                view.GetMainIndicator(), CurrentParams(), view.m_series);
  adapter->CacheMainValues(first, range.values);
  view.SetPriceRange(range.high, range.low);
  for (size_t k = 0; k < range.signals.size(); ++k) {
    SItemPanel *item = view.GetItemByIndex(firstItem + static_cast<int>(k));
    if (auto *candle = item != nullptr ? item->FindChildByName2<SKlineCtl>(L"klctl") : nullptr)
      candle->SetMarks(range.signals[k].buy, range.signals[k].sell);
  }
  view.Invalidate();
  if (m_pDrawView != nullptr)
    m_pDrawView->SetHighLow(range.highMark.price, range.highMark.x, range.lowMark.price, range.lowMark.x);
}

}  // namespace SOUI
