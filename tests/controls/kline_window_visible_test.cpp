// The K-line window's visible-range pass on the chart layout with bars: the
// MA lines of the bars in view, the lines of every curve indicator against
// the single-bar formulas, the range and the marks on the overlay, the VEZ
// arrows on the candles, the DDHX segments as the chart scrolls, and the
// pass without bars or with fewer bars than items.
#include "kline_window_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <tuple>
#include <utility>

#include "chart/HighLowPointCalc.h"
#include "chart/Indicators.h"
#include "chart/VisibleRangePass.h"
#include "controls/KlineCtl.h"

namespace {

using namespace SOUI;

class KlVisibleTest : public KlWindowFixture {
 protected:
  void SetUp() override {
    KlWindowFixture::SetUp();
    m_wnd->SetContract(Info(1), 1);
  }

  // `count` bars whose closes swing around 4000 (40 either way over about
  // 50 bars) with a small ripple, so that the MACD turns now and then.
  static std::vector<CKlineBar> Wavy(int count) {
    std::vector<CKlineBar> bars = Bars(count);
    for (int i = 0; i < count; ++i) {
      CKlineBar &bar = bars[static_cast<size_t>(i)];
      bar.close = 4000 + std::round(40 * std::sin(i / 8.0)) + (i % 3) * 2;
      bar.high = std::max(bar.open, bar.close) + 1 + i % 4;
      bar.low = std::min(bar.open, bar.close) - 1 - i % 5;
    }
    return bars;
  }
  const std::vector<CKlineBar> &Shown() const { return Adapter()->GetBars(); }
  int First() const { return m_view->GetFirstVisibleIndex(); }
  int Count() const { return m_view->GetVisibleCount(); }
  int Centre(int index) const {
    const CRect rc = m_view->GetItemRect(index);
    return rc.left + rc.Width() / 2;
  }
  SKlineCtl *Candle(int index) const {
    SItemPanel *item = m_view->GetItemByIndex(index);
    return item != nullptr ? item->FindChildByName2<SKlineCtl>(L"klctl") : nullptr;
  }
  SWindow *Overlay(const wchar_t *name) const { return m_wnd->GetDrawView()->FindChildByName(name); }
  // Shows a new main indicator as its menu does; the next relayout runs the
  // pass.
  void ShowIndicator(int code) {
    m_view->SetMainIndicator(code);
    m_wnd->LayoutVisibleBars();
  }
};

TEST_F(KlVisibleTest, MaLinesStartWhereTheirAverageHasBars) {
  Load(Bars(100));
  for (int k = 0; k < 30; ++k) m_view->Zoom(SKlView::kZoomStep);  // wide bars: few in view
  m_view->ScrollToBar(3);
  m_host->UpdateWindow();
  ASSERT_EQ(First(), 3);
  ASSERT_LT(First() + Count(), 40) << "no bar in view has 40 bars up to it";

  const std::vector<CKlCurvePoint> &ma5 = m_view->m_series[kKlMaSeries];
  ASSERT_EQ(static_cast<int>(ma5.size()), Count() - 1);  // bar 3 has only 4 bars up to it
  for (size_t k = 0; k < ma5.size(); ++k) {
    const int index = 4 + static_cast<int>(k);
    double want = 0;
    ASSERT_TRUE(CalcMa(Shown(), 5, kMaSimple, kPriceClose, static_cast<uint32_t>(index), want));
    EXPECT_NEAR(ma5[k].value, want, 1e-9) << index;
    EXPECT_EQ(ma5[k].itemRect, m_view->GetItemRect(index)) << index;
  }
  EXPECT_TRUE(m_view->m_series[kKlMaSeries + 3].empty());
  EXPECT_TRUE(m_view->m_series[kKlMaSeries + 4].empty());
}

// Each line holds one point per bar in view whose formula has a value the
// line keeps, and the range covers the bars and every point drawn. Closes
// alternating between 1 and -1 give averages over even windows of exactly 0
// and negative values on the other lines.
TEST_F(KlVisibleTest, CurvesKeepTheirValuesAndWidenTheRange) {
  std::vector<CKlineBar> bars = Bars(200);
  for (size_t i = 0; i < bars.size(); ++i) {
    bars[i].close = bars[i].open = i % 2 == 0 ? 1 : -1;
    bars[i].high = bars[i].close + 1;
    bars[i].low = bars[i].close - 1;
  }
  Load(bars);
  const CIdxConfig &config = CIdxConfig::getSingleton();
  const auto ma = config.GetMa();
  const auto boll = config.GetBoll();
  const auto pubu = config.GetPubu();
  auto period = [](const CIdxParam &p) { return static_cast<uint32_t>(p.m_value); };
  // The value of line k at bar q, and whether the formula has one.
  using Formula = std::function<bool(int k, uint32_t q, double &v)>;
  const struct {
    int code;
    int firstSeries, lines;
    Formula formula;
    bool keepNegative, hasZeros;
  } cases[] = {
      {kKlMainMa, kKlMaSeries, 5,
       [&](int k, uint32_t q, double &v) { return CalcMa(Shown(), period(ma[k]), kMaSimple, kPriceClose, q, v); },
       false, true},
      {kKlMainBoll, kKlBollSeries, 3,
       [&](int k, uint32_t q, double &v) {
         BollValue b;
         if (!CalcBoll(Shown(), period(boll[0]), period(boll[1]), boll[2].m_value, kMaSimple, kPriceClose, q, b))
           return false;
         v = k == 0 ? b.mid : k == 1 ? b.top : b.bottom;
         return true;
       },
       true, true},
      {kKlMainPubu, kKlPubuSeries, 6,
       [&](int k, uint32_t q, double &v) { return CalcPubu(Shown(), period(pubu[k]), kPriceClose, q, v); }, true,
       false},
  };
  for (const auto &c : cases) {
    ShowIndicator(c.code);
    double high = Shown()[static_cast<size_t>(First())].high, low = Shown()[static_cast<size_t>(First())].low;
    int negatives = 0, zeros = 0;
    for (int k = 0; k < c.lines; ++k) {
      const std::vector<CKlCurvePoint> &line = m_view->m_series[c.firstSeries + k];
      size_t p = 0;
      for (int i = First(); i < First() + Count(); ++i) {
        double v = 0;
        if (!c.formula(k, static_cast<uint32_t>(i), v)) continue;
        v = std::round(v * 1e9) / 1e9;  // sums that cancel land on 0
        zeros += v == 0;
        if (v == 0 || (v < 0 && !c.keepNegative)) continue;
        negatives += v < 0;
        ASSERT_LT(p, line.size()) << c.code << " line " << k << " bar " << i;
        EXPECT_NEAR(line[p].value, v, 1e-9) << c.code << " line " << k << " bar " << i;
        EXPECT_EQ(line[p].itemRect, m_view->GetItemRect(i));
        high = std::max(high, line[p].value);
        low = std::min(low, line[p].value);
        ++p;
      }
      EXPECT_EQ(p, line.size()) << c.code << " line " << k;
    }
    EXPECT_TRUE(!c.hasZeros || zeros > 0) << c.code << ": values of 0 left out";
    EXPECT_TRUE(!c.keepNegative || negatives > 0) << c.code << ": negative values kept";
    for (int i = First(); i < First() + Count(); ++i) {
      const CKlineBar &bar = Shown()[static_cast<size_t>(i)];
      high = std::max({high, bar.high, bar.open, bar.close});
      low = std::min({low, bar.low, bar.open, bar.close});
    }
    EXPECT_EQ(m_view->GetVisibleHigh(), high) << c.code;
    EXPECT_EQ(m_view->GetVisibleLow(), low) << c.code;
  }
}

// The marks stand at the centres of the highest high and the lowest low;
// of equal ones the leftmost keeps the mark, for every indicator.
TEST_F(KlVisibleTest, MarksStandAtTheLeftmostExtreme) {
  Load(Bars(200));
  const int f = First();
  std::vector<CKlineBar> bars = Shown();
  bars[static_cast<size_t>(f)].high = bars[static_cast<size_t>(f) + 6].high = 4500;
  bars[static_cast<size_t>(f) + 3].low = bars[static_cast<size_t>(f) + 5].low = 3500;
  Adapter()->SetBars(bars);
  for (int code = kKlMainMa; code <= kKlMainDdhx; ++code) {
    ShowIndicator(code);
    EXPECT_EQ(m_wnd->GetDrawView()->GetHighPrice(), 4500) << code;
    EXPECT_EQ(m_wnd->GetDrawView()->GetLowPrice(), 3500) << code;
    // Left of the overlay's middle a mark's image starts at its x.
    EXPECT_EQ(Overlay(L"img_khigh")->GetWindowRect().left, Centre(f)) << code;
    EXPECT_EQ(Overlay(L"img_klow")->GetWindowRect().left, Centre(f + 3)) << code;
    EXPECT_TRUE(Overlay(L"img_khigh")->IsVisible(FALSE));
  }
}

// A buy arrow where the MACD rises after a bar that did not, a sell arrow
// where it falls after a rising one; every other indicator clears them.
TEST_F(KlVisibleTest, VezArrowsFollowTheMacdTurns) {
  Load(Wavy(300));
  ShowIndicator(kKlMainVez);
  const auto p = CIdxConfig::getSingleton().GetMacd();
  auto turn = [&](int i) {
    MacdTurn t;
    CalcMacdTurn(Shown(), static_cast<uint32_t>(p[0].m_value), static_cast<uint32_t>(p[1].m_value),
                 static_cast<uint32_t>(p[2].m_value), kPriceClose, static_cast<uint32_t>(i), t);
    return t;
  };
  int buys = 0, sells = 0, quietRises = 0;
  for (int i = First(); i < First() + Count(); ++i) {
    const MacdTurn before = turn(i - 1), now = turn(i);
    const double buy = before.rising == 0 && now.rising == 1 ? 1 : 0;
    const double sell = before.rising == 1 && now.falling == 1 ? 1 : 0;
    ASSERT_NE(Candle(i), nullptr);
    EXPECT_EQ(Candle(i)->GetUpMark(), buy) << i;
    EXPECT_EQ(Candle(i)->GetDownMark(), sell) << i;
    buys += buy != 0;
    sells += sell != 0;
    quietRises += now.rising == 1 && buy == 0;
  }
  EXPECT_GT(buys, 0);
  EXPECT_GT(sells, 0);
  EXPECT_GT(quietRises, 0) << "a rise after a rise gets no arrow";

  ShowIndicator(kKlMainMa);
  for (int i = First(); i < First() + Count(); ++i)
    ASSERT_TRUE(Candle(i)->GetUpMark() == 0 && Candle(i)->GetDownMark() == 0) << i;
}

// The calculator's segments over the bars in view, drawn between the
// centres of their bars; as the chart scrolls, segments come and go.
TEST_F(KlVisibleTest, DdhxSegmentsFollowTheBarsInView) {
  Load(Wavy(300));
  m_view->SetMainIndicator(kKlMainDdhx);
  using Segment = std::tuple<int, int, int>;  // series, start bar, end bar
  struct View {
    int first, last;
    std::set<Segment> drawn;
  };
  auto segmentsInView = [&]() {
    std::vector<HighLowBar> inView;
    for (int i = First(); i < First() + Count(); ++i)
      inView.push_back({Shown()[static_cast<size_t>(i)].high, Shown()[static_cast<size_t>(i)].low});
    HighLowPointCalc calc;
    calc.Compute(inView);
    View view{First(), First() + Count() - 1, {}};
    const std::pair<int, std::vector<PivotSegment>> lists[] = {{kKlRisingSeries, calc.GetRisingSegments()},
                                                               {kKlFallingSeries, calc.GetFallingSegments()}};
    for (const auto &[series, want] : lists) {
      const std::vector<CKlCurvePoint> &got = m_view->m_series[series];
      EXPECT_EQ(got.size(), want.size()) << series;
      for (size_t k = 0; k < std::min(got.size(), want.size()); ++k) {
        const int start = First() + want[k].startBar, end = First() + want[k].endBar;
        EXPECT_EQ(got[k].x1, Centre(start));
        EXPECT_EQ(got[k].price1, want[k].startPrice);
        EXPECT_EQ(got[k].x2, Centre(end));
        EXPECT_EQ(got[k].price2, want[k].endPrice);
        EXPECT_EQ(got[k].value, 0);
        view.drawn.insert({series, start, end});
      }
    }
    return view;
  };
  std::vector<View> views;
  for (int scrolledTo : {300, 280, 260, 240, 220}) {
    m_view->ScrollToBar(scrolledTo - Count());
    m_host->UpdateWindow();
    views.push_back(segmentsInView());
    EXPECT_FALSE(views.back().drawn.empty()) << scrolledTo;
  }
  // A segment whose bars are in view at two places is drawn at only one:
  // the turning points depend on the bars in view.
  int cameOrWent = 0;
  for (size_t a = 1; a < views.size(); ++a) {
    const int from = std::max(views[a].first, views[a - 1].first), to = std::min(views[a].last, views[a - 1].last);
    auto inBoth = [&](const Segment &s) { return std::get<1>(s) >= from && std::get<2>(s) <= to; };
    for (const View *one : {&views[a], &views[a - 1]}) {
      const View *other = one == &views[a] ? &views[a - 1] : &views[a];
      for (const Segment &s : one->drawn) cameOrWent += inBoth(s) && other->drawn.count(s) == 0;
    }
  }
  EXPECT_GT(cameOrWent, 0);
}

// Without bars nothing is walked: the range is 0 and the marks, shown a
// moment before, are hidden.
TEST_F(KlVisibleTest, WithoutBarsTheRangeIsEmptyAndTheMarksHidden) {
  Load(Bars(200));
  ASSERT_TRUE(Overlay(L"img_khigh")->IsVisible(FALSE));
  ASSERT_TRUE(Overlay(L"img_klow")->IsVisible(FALSE));
  Load({});
  EXPECT_EQ(m_view->GetVisibleHigh(), 0);
  EXPECT_EQ(m_view->GetVisibleLow(), 0);
  EXPECT_TRUE(m_view->m_series[kKlMaSeries].empty());
  for (const wchar_t *mark : {L"img_khigh", L"txt_khigh", L"img_klow", L"txt_klow"})
    EXPECT_FALSE(Overlay(mark)->IsVisible(FALSE)) << mark;
}

// Bars replaced behind the items' back: the pass walks only the bars that
// are there.
TEST_F(KlVisibleTest, FewerBarsThanItemsAreWalkedSafely) {
  Load(Bars(200));
  const int f = First();
  ASSERT_GT(Count(), 10);
  std::vector<CKlineBar> fewer = Bars(f + 5);
  Adapter()->SetBars(fewer);
  m_wnd->LayoutVisibleBars();
  double high = 0;
  for (int i = f; i < f + 5; ++i) high = std::max(high, fewer[static_cast<size_t>(i)].high);
  EXPECT_EQ(m_view->GetVisibleHigh(), high);
  EXPECT_EQ(m_view->m_series[kKlMaSeries].size(), 5u);

  Adapter()->SetBars(Bars(f));
  m_wnd->LayoutVisibleBars();
  EXPECT_EQ(m_view->GetVisibleHigh(), 0);
  EXPECT_FALSE(Overlay(L"img_khigh")->IsVisible(FALSE));
}

}  // namespace
