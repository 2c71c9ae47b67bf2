// The K-line window's readouts: the refresh of the visible bars (the sub
// panes' points, titles and value labels, the announcement of the shown
// contract), the main readouts of one bar from its cached values, and the
// zoom of the window.
#include "kline_window_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

#include "chart/IndicatorSeries.h"

namespace {

using namespace SOUI;

// Position k pairs with entry k of the label array in SubCase, so the order has to stay 1, 2, 3.
constexpr const wchar_t *kSubLabels[3] = {L"txt_kv_index1", L"txt_kv_index2", L"txt_kv_index3"};

class KlReadoutsTest : public KlWindowFixture {
 protected:
  // The contract is set but no bars are loaded, so a test starts with an empty chart until it
  // calls Show. The default tick of 1 gives sub-pane values two decimals.
  void SetUp() override {
    KlWindowFixture::SetUp();
    m_wnd->SetContract(Info(), 1);
  }
  // The bars are kept in m_bars as well as loaded, so that expected values are calculated from the
  // same series the window shows.
  void Show(std::vector<CKlineBar> bars) {
    m_bars = std::move(bars);
    Load(m_bars);
  }
  int First() const { return m_view->GetFirstVisibleIndex(); }
  // Inclusive: with bar 180 first and 120 bars visible this gives 299.
  int Last() const { return First() + m_view->GetVisibleCount() - 1; }
  // Call it only while bars are shown. First() is -1 on an empty chart, and a negative index would
  // wrap to a huge unsigned one.
  uint32_t LastIndex() const { return static_cast<uint32_t>(Last()); }
  std::wstring Label(int pane, const wchar_t *name) const { return Text(Pane(pane), name); }
  // Passing FALSE asks for the label's own visible flag and leaves its parents out of the answer.
  bool LabelShown(int pane, const wchar_t *name) const {
    return Pane(pane)->FindChildByName(name)->IsVisible(FALSE) != FALSE;
  }
  // A MACD pane's values at the last visible bar, as its labels show them.
  MacdValue MacdAt(uint32_t q, uint32_t a = 12, uint32_t b = 26, uint32_t m = 9) const {
    // Calculated afresh from m_bars, independent of the points and labels under test. The defaults
    // are the 12, 26, 9 that the pane's title shows when no test has changed the configuration.
    MacdValue v;
    CalcMacd(m_bars, a, b, m, kPriceClose, q, v);
    return v;
  }

  // A live reference to the host's list, which keeps growing, so a test that counts announcements
  // clears the list first.
  const std::vector<KlShown> &Announced() const { return m_host->shown; }

  std::vector<CKlineBar> m_bars;
};

TEST_F(KlReadoutsTest, WithNoBarShownNothingIsClearedWrittenOrAnnounced) {
  // A planted point and a planted text serve as markers: if either is gone after the refresh, the
  // refresh cleared or wrote something.
  Sub(2)->AddPoint(1, 2, 3, 0, CRect(), CTime(2026, 12, 16, 9, 0, 0));
  Pane(2)->FindChildByName(L"txt_kv_index1")->SetWindowText(L"held");
  // Establishes the precondition: -1 is the first visible index when no bar is shown.
  ASSERT_EQ(m_view->GetFirstVisibleIndex(), -1);
  m_wnd->UpdateSubIndicatorTexts();
  EXPECT_EQ(Sub(2)->GetPoints().size(), 1u);
  EXPECT_EQ(Label(2, L"txt_kv_index1"), L"held");
  EXPECT_TRUE(Announced().empty());
}

TEST_F(KlReadoutsTest, AHiddenPaneKeepsItsPointsAndLabels) {
  Show(Bars(120));
  m_wnd->HidePane(3);
  // Whatever loading put into the pane is dropped first, so exactly one point is left. A size of 1
  // afterwards shows that the refresh neither cleared the pane nor filled it.
  Sub(3)->ClearPoints();
  Sub(3)->AddPoint(1, 2, 3, 0, CRect(), m_bars[0].time);
  Pane(3)->FindChildByName(L"txt_kv_index1")->SetWindowText(L"held");
  m_wnd->UpdateSubIndicatorTexts();
  EXPECT_EQ(Sub(3)->GetPoints().size(), 1u);
  EXPECT_EQ(Label(3, L"txt_kv_index1"), L"held");
  // Pane 2 is still visible and has been filled, which shows that the refresh did run and passed
  // over pane 3 only.
  EXPECT_EQ(Sub(2)->GetPoints().size(), static_cast<size_t>(m_view->GetVisibleCount()));
}

// The MACD pane gets one point per visible bar, in bar order, with the
// bar's item, time and direction colour, from the oldest bars (no DEA yet)
// to bars far from the start.
TEST_F(KlReadoutsTest, AMacdPaneGetsAPointPerVisibleBarAndLabelsTheLast) {
  // With 30 bars no DEA exists at all, since the first falls on index 33. With 60 the view holds
  // both sides of that limit, and 400 bars give a long history.
  for (int count : {30, 60, 400}) {
    SCOPED_TRACE(count);
    std::vector<CKlineBar> bars = Bars(count);
    // Bars() always closes 3 away from the open, so without this change no bar would reach the
    // third colour below.
    bars[7].close = bars[7].open;  // a level bar
    Show(bars);
    // Loading may already have announced the contract. Clearing here makes the count of one
    // further down belong to the explicit refresh.
    m_host->shown.clear();
    m_wnd->UpdateSubIndicatorTexts();

    const std::vector<CAssistPoint> &points = Sub(2)->GetPoints();
    ASSERT_EQ(points.size(), static_cast<size_t>(m_view->GetVisibleCount()));
    if (count <= 60) {
      // The short series fit into the view whole, so the early bars without a DEA really are among
      // the points checked.
      EXPECT_EQ(First(), 0);
    }
    for (size_t k = 0; k < points.size(); ++k) {
      // Point k belongs to bar First() + k, so a skipped, doubled or reordered bar shows up as a
      // mismatch in time or rectangle.
      const int i = First() + static_cast<int>(k);
      const CKlineBar &bar = m_bars[static_cast<size_t>(i)];
      const MacdValue m = MacdAt(static_cast<uint32_t>(i));
      EXPECT_EQ(points[k].time, bar.time) << i;
      EXPECT_EQ(points[k].barRect, m_view->GetItemRect(i)) << i;
      EXPECT_EQ(points[k].value1, m.dif) << i;
      EXPECT_EQ(points[k].value2, m.dea) << i;
      EXPECT_EQ(points[k].value3, m.macd) << i;
      // The 26-bar average first exists at index 25, and the DEA needs nine DIFF values, those of
      // bars 25 to 33. Index 33 is therefore the first with a DEA, and before it DEA and MACD are
      // 0.
      if (i < 33) {
        EXPECT_TRUE(points[k].value2 == 0 && points[k].value3 == 0) << i;
      }
      // Falling bars are cyan, rising ones red and level ones grey. Bar 0 (4000 to 4003) is red,
      // bar 1 (4001 to 3998) cyan and bar 7 grey.
      const COLORREF want = bar.open > bar.close   ? RGBA(0x00, 0xF0, 0xF0, 255)
                            : bar.close > bar.open ? RGBA(0xFF, 0x3C, 0x3C, 255)
                                                   : RGBA(0xE7, 0xE7, 0xE7, 255);
      EXPECT_EQ(points[k].colour, want) << i;
    }
    const MacdValue last = MacdAt(LastIndex());
    EXPECT_EQ(Label(2, L"txt_kv_name"), L"MACD(12,26,9)");
    EXPECT_EQ(Label(2, L"txt_kv_index1"), FsFormat(L"DIFF %.2f", last.dif));
    EXPECT_EQ(Label(2, L"txt_kv_index2"), FsFormat(L"DEA %.2f", last.dea));
    EXPECT_EQ(Label(2, L"txt_kv_index3"), FsFormat(L"%.2f", last.macd));
    EXPECT_EQ(Pane(2)->FindChildByName(L"txt_kv_index3")->GetTextColor(), RGBA(0xFF, 0xFF, 0xFF, 0xFF));

    // Announced to the owner during the call, once.
    ASSERT_EQ(Announced().size(), 1u);
    EXPECT_EQ(Announced()[0].exchangeNo, L"SHFE");
    EXPECT_EQ(Announced()[0].commodityNo, L"rb");
    EXPECT_EQ(Announced()[0].commodityType, 'F');
    EXPECT_EQ(Announced()[0].contractNo, L"2701");
  }
}

// One row per sub indicator: the title with the current parameters and
// the three labels (nullopt: hidden) for the last visible bar.
struct SubCase {
  int code;
  std::wstring title;
  // Calculates the expected texts for bar q when the row is run, so the table holds no figures
  // that depend on what Bars() produces.
  std::function<std::array<std::optional<std::wstring>, 3>(const KlineBars &, uint32_t)> labels;
};

// Two decimals are right only for contracts with fewer than three; the tick of 1 set in SetUp is
// one of them.
std::wstring F(double v) { return FsFormat(L"%.2f", v); }

// Turns a calculation with an out-parameter into an expression. The value starts at 0, so a
// formula that writes nothing yields 0.
template <class Calc>
double One(Calc calc) {
  double v = 0;
  calc(v);
  return v;
}

TEST_F(KlReadoutsTest, EverySubIndicatorTitlesAndLabelsItsPaneByTheTable) {
  // Periods other than the defaults, set before the bars are shown, prove that titles and values
  // follow the configuration. Of the two RSI periods, 6 and 12, the pane uses the second.
  m_config->SetMacd({10, 1, 100}, {20, 1, 100}, {5, 1, 100});
  m_config->SetRsi({6, 1, 100}, {12, 1, 100});
  Show(Bars(300));
  using Labels = std::array<std::optional<std::wstring>, 3>;
  const std::vector<SubCase> cases = {
      {kSubVol, L"VOL",
       [](const KlineBars &b, uint32_t q) {
         return Labels{FsFormat(L"%d", b[q].volume), {}, {}};
       }},
      {kSubVr, L"VR(26)",
       [](const KlineBars &b, uint32_t q) {
         return Labels{F(One([&](double &v) { CalcVr(b, 26, q, v); })), {}, {}};
       }},
      {kSubMacd, L"MACD(10,20,5)",
       [](const KlineBars &b, uint32_t q) {
         MacdValue m;
         CalcMacd(b, 10, 20, 5, kPriceClose, q, m);
         return Labels{L"DIFF " + F(m.dif), L"DEA " + F(m.dea), F(m.macd)};
       }},
      {kSubKdj, L"KDJ(9,3,3)",
       [](const KlineBars &b, uint32_t q) {
         KdjValue k;
         CalcKdj(b, 9, 3, 3, q, k);
         return Labels{L"K " + F(k.k), L"D " + F(k.d), L"J " + F(k.j)};
       }},
      {kSubRsi, L"RSI(12)",
       [](const KlineBars &b, uint32_t q) {
         return Labels{L"RSI" + F(One([&](double &v) { CalcRsi(b, 12, kPriceClose, q, v); })), {}, {}};
       }},
      {kSubCci, L"CCI(14)",
       [](const KlineBars &b, uint32_t q) {
         return Labels{L"CCI " + F(One([&](double &v) { CalcCci(b, 14, q, v); })), {}, {}};
       }},
      {kSubBias, L"BIAS(6,12,24)",
       [](const KlineBars &b, uint32_t q) {
         auto bias = [&](uint32_t n) { return F(One([&](double &v) { CalcBias(b, n, q, v); })); };
         return Labels{L"BIAS1 " + bias(6), L"BIAS2 " + bias(12), L"BIAS3 " + bias(24)};
       }},
      {kSubObv, L"OBV",
       [](const KlineBars &b, uint32_t q) {
         return Labels{FsFormat(L"%d", static_cast<int>(One([&](double &v) { CalcObv(b, q, v); }))), {}, {}};
       }},
      {kSubWr, L"WR(14)",
       [](const KlineBars &b, uint32_t q) {
         return Labels{L"WR " + F(One([&](double &v) { CalcWr(b, 14, q, v); })), {}, {}};
       }},
      {kSubDma, L"DMA(10,50,10)",
       [](const KlineBars &b, uint32_t q) {
         DmaValue d;
         CalcDma(b, 10, 50, 10, q, d);
         return Labels{L"DDD " + F(d.dma), L"AMA " + F(d.ama), {}};
       }},
      {kSubPsy, L"PSY(12,6)",
       [](const KlineBars &b, uint32_t q) {
         PsyValue p;
         CalcPsy(b, 12, 6, q, p);
         return Labels{L"PSY " + F(p.psy), L"PSYMA " + F(p.psyma), {}};
       }},
      {kSubMacdBar, L"MACD能量棒",
       [](const KlineBars &b, uint32_t q) {
         MacdPair p;
         CalcMacdPair(b, 10, 20, 5, kPriceClose, q, p);
         return Labels{L"MACD " + F(p.current), L"Q " + F(p.previous), {}};
       }},
  };
  // All rows share pane 1, so each one starts from the labels the previous row left and has to
  // show, hide and rewrite them itself.
  for (const SubCase &c : cases) {
    SCOPED_TRACE(c.code);
    Sub(1)->SetIndicator(c.code);
    m_wnd->UpdateSubIndicatorTexts();
    EXPECT_EQ(Label(1, L"txt_kv_name"), c.title);
    const auto want = c.labels(m_bars, LastIndex());
    for (int k = 0; k < 3; ++k) {
      const auto &text = want[static_cast<size_t>(k)];
      // A hidden label is checked for its visibility only; the text it may still hold is not
      // compared.
      EXPECT_EQ(LabelShown(1, kSubLabels[k]), text.has_value()) << k;
      if (text) {
        EXPECT_EQ(Label(1, kSubLabels[k]), *text) << k;
      }
    }
    // The third label is magenta for these two indicators, while the MACD pane's is white.
    if (c.code == kSubKdj || c.code == kSubBias) {
      EXPECT_EQ(Pane(1)->FindChildByName(L"txt_kv_index3")->GetTextColor(), RGBA(0xFF, 0x00, 0xFF, 0xFF));
    }
  }
  // Back to VOL and on to MACD: the labels come and go with the indicator.
  Sub(1)->SetIndicator(kSubVol);
  m_wnd->UpdateSubIndicatorTexts();
  EXPECT_FALSE(LabelShown(1, L"txt_kv_index2"));
  EXPECT_FALSE(LabelShown(1, L"txt_kv_index3"));
  Sub(1)->SetIndicator(kSubMacd);
  m_wnd->UpdateSubIndicatorTexts();
  EXPECT_TRUE(LabelShown(1, L"txt_kv_index2"));
  EXPECT_TRUE(LabelShown(1, L"txt_kv_index3"));
}

TEST_F(KlReadoutsTest, ANegativeObvShowsAsAWholeNumber) {
  std::vector<CKlineBar> bars = Bars(3);
  // The closes fall 10, 9, 8, so each later volume is subtracted: 0 - 1000 - 234 = -1234. The
  // first volume is 0, so the result doesn't depend on whether bar 0 counts.
  const int volumes[] = {0, 1000, 234};
  for (int i = 0; i < 3; ++i) {
    bars[static_cast<size_t>(i)].close = 10 - i;
    bars[static_cast<size_t>(i)].volume = volumes[i];
  }
  Show(bars);
  Sub(1)->SetIndicator(kSubObv);
  m_wnd->UpdateSubIndicatorTexts();
  EXPECT_EQ(Label(1, L"txt_kv_index1"), L"-1234");
}

// Sub-pane values show the contract's decimals when it has three or more,
// else two; PSYMA always two.
TEST_F(KlReadoutsTest, SubPaneValuesFollowTheTickSizesDecimals) {
  // A tick of 0.001 has three decimals and keeps them. 0.2 has one and 1 has none, and both are
  // raised to two.
  struct Case {
    double tick;
    const wchar_t *format;
  } cases[] = {{0.001, L"%.3f"}, {0.2, L"%.2f"}, {1, L"%.2f"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.tick);
    m_wnd->SetContract(Info(c.tick), 1);
    Show(Bars(200));
    Sub(1)->SetIndicator(kSubPsy);
    m_wnd->UpdateSubIndicatorTexts();
    const MacdValue m = MacdAt(LastIndex());
    // Pane 2 still shows MACD, so the rule is checked on two panes with different indicators.
    EXPECT_EQ(Label(2, L"txt_kv_index1"), L"DIFF " + FsFormat(c.format, m.dif));
    PsyValue p;
    CalcPsy(m_bars, 12, 6, LastIndex(), p);
    EXPECT_EQ(Label(1, L"txt_kv_index1"), L"PSY " + FsFormat(c.format, p.psy));
    EXPECT_EQ(Label(1, L"txt_kv_index2"), L"PSYMA " + FsFormat(L"%.2f", p.psyma));
  }
}

// Parameters kept as the dialog stored them: a formula that refuses its
// parameters gives 0, a smoothing of 0 smooths nothing, and no label ever
// shows "nan" or "inf".
TEST_F(KlReadoutsTest, UncheckedParametersGiveZerosNeverNanOrInfinity) {
  // The fast period of 500 is longer than both the slow one and the 200 bars loaded, and the
  // smoothing is 0.
  m_config->SetMacd({500, 1, 100}, {26, 1, 100}, {0, 1, 100});
  m_config->SetKdj({9, 1, 100}, {0, 1, 100}, {0, 1, 100});
  m_config->SetPsy({0, 1, 100}, {0, 1, 100});
  m_config->SetDma({10, 1, 100}, {50, 1, 100}, {0, 1, 100});
  m_config->SetVr({0, 1, 100});
  Show(Bars(200));
  // WR, CCI and BIAS keep their default parameters and run among the odd ones. BIAS has to stay
  // last, because the check after the loop reads the label it leaves behind.
  for (int code : {kSubMacd, kSubMacdBar, kSubKdj, kSubPsy, kSubDma, kSubVr, kSubWr, kSubCci, kSubBias}) {
    SCOPED_TRACE(code);
    Sub(1)->SetIndicator(code);
    m_wnd->UpdateSubIndicatorTexts();
    const std::vector<CAssistPoint> &points = Sub(1)->GetPoints();
    ASSERT_EQ(points.size(), static_cast<size_t>(m_view->GetVisibleCount()));
    // The points are checked as well as the labels, since they hold the values separately from the
    // text.
    for (const CAssistPoint &p : points)
      for (double v : {p.value1, p.value2, p.value3}) ASSERT_TRUE(std::isfinite(v));
    // The refused ones hold 0 at every bar.
    if (code == kSubMacd || code == kSubMacdBar || code == kSubPsy || code == kSubVr) {
      // KDJ and DMA are not in this group: only their smoothing is 0, and their main periods
      // remain usable.
      for (const CAssistPoint &p : points) EXPECT_TRUE(p.value1 == 0 && p.value2 == 0 && p.value3 == 0);
    }
    for (const wchar_t *name : kSubLabels) {
      std::wstring text = Label(1, name);
      // Lower case makes one search catch every spelling, such as "NaN" or "INF". Hidden labels
      // are searched too, as the text is read whether or not it is visible.
      for (wchar_t &ch : text) ch = static_cast<wchar_t>(std::towlower(ch));
      EXPECT_EQ(text.find(L"nan"), std::wstring::npos) << text;
      EXPECT_EQ(text.find(L"inf"), std::wstring::npos) << text;
    }
  }
  EXPECT_EQ(Label(1, L"txt_kv_index1"), L"BIAS1 " + F(One([&](double &v) { CalcBias(m_bars, 6, LastIndex(), v); })));
  // KDJ smoothed over 0 bars equals KDJ smoothed over 1.
  Sub(1)->SetIndicator(kSubKdj);
  m_wnd->UpdateSubIndicatorTexts();
  KdjValue k;
  // Expected with smoothings of 1 and 1 although the configuration holds 0 and 0.
  CalcKdj(m_bars, 9, 1, 1, LastIndex(), k);
  EXPECT_EQ(Label(1, L"txt_kv_index1"), L"K " + F(k.k));
}

// ---- main readouts of one bar

class KlMainReadoutsTest : public KlReadoutsTest {
 protected:
  // The base SetUp comes first because it creates m_config. Five different periods make a swapped
  // curve visible in both caption and value.
  void SetUp() override {
    KlReadoutsTest::SetUp();
    m_config->SetMa({3, 1, 100}, {7, 1, 100}, {11, 1, 100}, {13, 1, 100}, {17, 1, 100});
    Show(Bars(200));
  }
  // The last visible bar as the adapter holds it, after the refresh ran
  // with main indicator `code`.
  CKlineBar LastBarShowing(int code) {
    // The order matters: the refresh caches values for the indicator selected at that moment, and
    // the bar is copied out of the adapter only afterwards.
    m_view->SetMainIndicator(code);
    m_wnd->UpdateSubIndicatorTexts();
    CKlineBar bar;
    EXPECT_TRUE(Adapter()->GetBar(Last(), bar));
    return bar;
  }
  // The value of curve `series` at the last visible bar.
  double CurveAtLast(int series) const {
    // The curve's point is found by the bar's rectangle. If there is none the result is NaN, which
    // equals nothing and so fails the comparison.
    for (const CKlCurvePoint &p : m_view->m_series[series])
      if (p.itemRect == m_view->GetItemRect(Last())) return p.value;
    return std::nan("");
  }
  std::wstring P(double v) const { return FsFormat(m_wnd->GetPriceFormat().c_str(), v); }
  std::wstring Main(const wchar_t *name) const { return Text(m_wnd, name); }
  // Labels are numbered from 1 to 6, while curves and captions count from 0.
  std::wstring MainLabel(int k) const { return Main(FsFormat(L"txt_kl_index%d", k).c_str()); }
  bool MainShown(int k) const { return Shown(FsFormat(L"txt_kl_index%d", k).c_str()); }
};

TEST_F(KlMainReadoutsTest, MaBollAndPubuShowTheirCurvesValuesAtTheBar) {
  struct Case {
    int code;
    const wchar_t *title;
    std::vector<std::wstring> captions;  // labels 1.. shown; the rest hidden
    // One index serves both the cached array below and the view's m_series: 0 to 4 are MA, 5 to 7
    // BOLL, 8 to 13 PUBU. The second BOLL label reads 5 + 1 = 6, which is bollTop.
    int firstSeries;
  } cases[] = {
      {1, L"MA组合(3,7,11,13,17)", {L"MA3 ", L"MA7 ", L"MA11 ", L"MA13 ", L"MA17 "}, 0},
      {2, L"BOLL(26,2,2)", {L"MID ", L"TOP ", L"BOTTOM "}, 5},
      {3, L"PUBU(4,6,9,13,18,24)", {L"PB1 ", L"PB2 ", L"PB3 ", L"PB4 ", L"PB5 ", L"PB6 "}, 8},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.code);
    const CKlineBar bar = LastBarShowing(c.code);
    m_wnd->UpdateMainIndicatorTexts(bar);
    const double cached[] = {bar.ma[0],   bar.ma[1],   bar.ma[2],      bar.ma[3],   bar.ma[4],
                             bar.bollMid, bar.bollTop, bar.bollBottom, bar.pubu[0], bar.pubu[1],
                             bar.pubu[2], bar.pubu[3], bar.pubu[4],    bar.pubu[5]};
    EXPECT_EQ(Main(L"txt_kl_name"), c.title);
    for (int k = 1; k <= 6; ++k) {
      const size_t line = static_cast<size_t>(k - 1);
      EXPECT_EQ(MainShown(k), line < c.captions.size()) << k;
      if (line >= c.captions.size()) continue;
      const double value = cached[c.firstSeries + static_cast<int>(line)];
      // Rules out a cache that was never filled, whose zero would otherwise only show up as a
      // puzzling mismatch.
      EXPECT_NE(value, 0) << k;
      EXPECT_DOUBLE_EQ(value, CurveAtLast(c.firstSeries + static_cast<int>(line))) << k;
      EXPECT_EQ(MainLabel(k), c.captions[line] + P(value)) << k;
    }
  }
}

TEST_F(KlMainReadoutsTest, VezAndDdhxShowTheirFixedTextsAndAnotherCodeChangesNothing) {
  m_view->SetMainIndicator(4);
  // An empty bar is enough, as these indicators show fixed texts and take no values from it.
  m_wnd->UpdateMainIndicatorTexts(CKlineBar());
  EXPECT_EQ(Main(L"txt_kl_name"), L"全形量化");
  for (int k = 1; k <= 6; ++k) EXPECT_FALSE(MainShown(k)) << k;

  m_view->SetMainIndicator(5);
  m_wnd->UpdateMainIndicatorTexts(CKlineBar());
  EXPECT_EQ(Main(L"txt_kl_name"), L"高低点划线");
  EXPECT_EQ(MainLabel(2), L"浪折线上:-");
  EXPECT_EQ(MainLabel(4), L"浪折线下:-");
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(MainShown(k), k == 2 || k == 4) << k;

  // Depends on the step before: 6 is handled by no case, so title and labels must still be those
  // left by 5.
  m_view->SetMainIndicator(6);
  m_wnd->UpdateMainIndicatorTexts(CKlineBar());
  EXPECT_EQ(Main(L"txt_kl_name"), L"高低点划线");
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(MainShown(k), k == 2 || k == 4) << k;
}

// Every visible bar caches the values of the indicator shown, at the
// configured parameters.
TEST_F(KlMainReadoutsTest, EveryVisibleBarCachesTheValuesOfTheIndicatorShown) {
  for (int code : {1, 2, 3}) {
    SCOPED_TRACE(code);
    m_view->SetMainIndicator(code);
    m_wnd->UpdateSubIndicatorTexts();
    for (int i = First(); i <= Last(); ++i) {
      // Read from the adapter after the refresh, because that is where the cached values are;
      // m_bars is only the input for the comparison.
      const CKlineBar &bar = Adapter()->GetBars()[static_cast<size_t>(i)];
      const uint32_t q = static_cast<uint32_t>(i);
      double ma = 0, pubu = 0;
      BollValue boll;
      CalcMa(m_bars, 17, kMaSimple, kPriceClose, q, ma);
      CalcBoll(m_bars, 26, 26, 2, kMaSimple, kPriceClose, q, boll);
      CalcPubu(m_bars, 24, kPriceClose, q, pubu);
      // One value stands for each indicator: the 17-bar average, the upper band and the 24-bar
      // PUBU line, which are the last MA and the last PUBU entries.
      const double cached = code == 1 ? bar.ma[4] : code == 2 ? bar.bollTop : bar.pubu[5];
      EXPECT_NEAR(cached, code == 1 ? ma : code == 2 ? boll.top : pubu, 1e-9) << i;
    }
  }
}

TEST_F(KlWindowFixture, ZoomStepsTheScaleAndPutsTheDrawingsBackOnTheirBars) {
  m_wnd->SetContract(Info(), 1);
  Load(Bars(300));
  // Anchors are tied to bar times, but their x is in pixels, so it has to be worked out again
  // whenever the scale changes the bar width.
  AddSegment(250, 290);
  const int scale = m_view->GetItemLocator()->GetScale();
  m_wnd->Zoom(20);
  EXPECT_EQ(m_view->GetItemLocator()->GetScale(), scale + 20);
  EXPECT_TRUE(DrawingsOnTheirBars());
  // Two steps back from scale + 20 pass the starting scale and end at scale - 20, so zooming out
  // below the start is covered too.
  m_wnd->Zoom(-20);
  m_wnd->Zoom(-20);
  EXPECT_EQ(m_view->GetItemLocator()->GetScale(), scale - 20);
  EXPECT_TRUE(DrawingsOnTheirBars());
}

}  // namespace
