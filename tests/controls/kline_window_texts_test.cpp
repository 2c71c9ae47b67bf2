// The K-line window's title-bar texts: the main indicator's titles, values
// and label visibility, the sub panes' titles after a parameter change, the
// newest main-indicator points, and what the crosshair writes (the detail
// record, the cursor value, the sub panes' and the main values of the bar
// under it).
#include "kline_window_fixture.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using namespace SOUI;

// Feeds known points and prices to the window and reads back its labels. SetUp loads 120 bars,
// enough for the longest average of 60, and keeps a copy in m_bars from which the expected values
// are computed.
class KlTextsTest : public KlWindowFixture {
 protected:
  void SetUp() override {
    KlWindowFixture::SetUp();
    m_wnd->SetContract(Info(0.1), 1);
    m_bars = Bars(120);
    Load(m_bars);
    // Comes after Load, whose visible-range pass would overwrite it.
    m_view->SetPriceRange(4200, 3800);
  }
  std::wstring Label(const wchar_t *name) const { return Text(m_wnd, name); }
  // One point per visible item on `series`, valued `base` + the bar's
  // index, in place of what the visible-range pass put there.
  void FillSeries(int series, double base) {
    m_view->m_series[series].clear();
    for (int i = m_view->GetFirstVisibleIndex(); i < m_view->GetFirstVisibleIndex() + m_view->GetVisibleCount(); ++i) {
      CKlCurvePoint p;
      // The value carries the bar's index, so a label shows which bar it was read from: base 4000
      // at bar 70 gives 4070.
      p.value = base + i;
      p.itemRect = m_view->GetItemRect(i);
      m_view->m_series[series].push_back(p);
    }
  }
  // Works out the average apart from the code under test. `n` must lie between 1 and the number of
  // bars, since the unsigned subtraction would wrap round for a larger one.
  double SimpleAverageOfCloses(int n) const {
    double sum = 0;
    for (size_t i = m_bars.size() - static_cast<size_t>(n); i < m_bars.size(); ++i) sum += m_bars[i].close;
    return sum / n;
  }

  std::vector<CKlineBar> m_bars;
};

TEST_F(KlTextsTest, MainWritersTitleTheirParametersAndSwitchTheLastLabels) {
  // The first value lies exactly between two one-decimal prices and is expected to read 4001.2.
  const double ma[5] = {4001.25, 4002, 4003, 4004, 4005};
  m_wnd->SetMaTexts(ma);
  EXPECT_EQ(Label(L"txt_kl_name"), L"MA组合(5,10,20,40,60)");
  EXPECT_EQ(Label(L"txt_kl_index1"), L"MA5 4001.2");
  EXPECT_EQ(Label(L"txt_kl_index5"), L"MA60 4005.0");
  EXPECT_FALSE(Shown(L"txt_kl_index6"));

  // The arguments come as middle, top and bottom, the same order as the labels. Just three labels
  // are in use, so the other three are hidden.
  m_wnd->SetBollTexts(4000, 4010.5, 3990);
  EXPECT_EQ(Label(L"txt_kl_name"), L"BOLL(26,26,2)");
  EXPECT_EQ(Label(L"txt_kl_index1"), L"MID 4000.0");
  EXPECT_EQ(Label(L"txt_kl_index2"), L"TOP 4010.5");
  EXPECT_EQ(Label(L"txt_kl_index3"), L"BOTTOM 3990.0");
  for (const wchar_t *name : {L"txt_kl_index4", L"txt_kl_index5", L"txt_kl_index6"}) EXPECT_FALSE(Shown(name));

  // Going back to MA has to show labels 4 and 5 again, which BOLL hid, but not label 6, as there
  // are five averages.
  m_wnd->SetMaTexts(ma);
  EXPECT_TRUE(Shown(L"txt_kl_index4"));
  EXPECT_TRUE(Shown(L"txt_kl_index5"));
  EXPECT_FALSE(Shown(L"txt_kl_index6"));

  const double pubu[6] = {1, 2, 3, 4, 5, 6};
  m_wnd->SetPubuTexts(pubu);
  EXPECT_EQ(Label(L"txt_kl_name"), L"PUBU(4,6,9,13,18,24)");
  EXPECT_EQ(Label(L"txt_kl_index6"), L"PB6 6.0");
  for (const wchar_t *name : {L"txt_kl_index4", L"txt_kl_index5", L"txt_kl_index6"}) EXPECT_TRUE(Shown(name));
}

TEST_F(KlTextsTest, SubTitlesFollowTheParametersInEveryPaneShownOrNot) {
  m_config->SetMacd({10, 1, 100}, {20, 1, 100}, {5, 1, 100});
  m_config->SetRsi({6, 1, 100}, {12, 1, 100});
  // Pane 3 is made a second MACD pane and then hidden. Its title must be renewed too, or it would
  // be out of date when the pane is shown again.
  Sub(3)->SetIndicator(kSubMacd);
  m_wnd->HidePane(3);
  Sub(1)->SetIndicator(kSubPsy);
  m_wnd->RefreshSubIndicatorTitles();
  // The title puts the second MACD parameter first: 10, 20 and 5 are written as (20,10,5).
  EXPECT_EQ(Text(Pane(2), L"txt_kv_name"), L"MACD(20,10,5)");
  EXPECT_EQ(Text(Pane(3), L"txt_kv_name"), L"MACD(20,10,5)");
  EXPECT_EQ(Text(Pane(4), L"txt_kv_name"), L"RSI(12)");
  EXPECT_EQ(Text(Pane(1), L"txt_kv_name"), L"PSY(12,6)");
}

TEST_F(KlTextsTest, TheNewestMaPointsTakeTheAverageOfTheClosesAndWidenTheRange) {
  // The last point is replaced only while the newest bar is in view, so the test depends on this.
  ASSERT_EQ(m_view->GetFirstVisibleIndex() + m_view->GetVisibleCount(), static_cast<int>(m_bars.size()));
  for (int k = 0; k < 5; ++k) FillSeries(k, 1000 * (k + 1));  // values far off, to be replaced
  m_view->SetPriceRange(4010, 4005);
  m_wnd->RefreshLastMainIndicator();
  const int n[5] = {5, 10, 20, 40, 60};
  for (int k = 0; k < 5; ++k) EXPECT_DOUBLE_EQ(m_view->m_series[k].back().value, SimpleAverageOfCloses(n[k])) << k;
  const double lowest = std::min({SimpleAverageOfCloses(5), SimpleAverageOfCloses(10), SimpleAverageOfCloses(20),
                                  SimpleAverageOfCloses(40), SimpleAverageOfCloses(60)});
  // The low takes in the new last points alone. The older points of the first line, which start
  // from 1000, would have pulled it down much further.
  EXPECT_DOUBLE_EQ(m_view->GetVisibleLow(), std::min(4005.0, lowest));
  EXPECT_EQ(Label(L"txt_kl_index1"), FsFormat(L"MA5 %.1f", SimpleAverageOfCloses(5)));
}

TEST_F(KlTextsTest, WithTheNewestBarOutOfViewTheLastPointsAreWrittenUnchanged) {
  m_view->ScrollToBar(0);
  // Repaints so that the scroll has taken effect before the visible range is read.
  m_host->UpdateWindow();
  ASSERT_LT(m_view->GetFirstVisibleIndex() + m_view->GetVisibleCount(), static_cast<int>(m_bars.size()));
  for (int k = 0; k < 5; ++k) FillSeries(k, 100 * (k + 1));
  // With the newest bar out of view the last point belongs to an older bar. Overwriting it with
  // the newest average would bend the line, so the label must show the value already there.
  const double last = m_view->m_series[0].back().value;
  m_wnd->RefreshLastMainIndicator();
  EXPECT_EQ(m_view->m_series[0].back().value, last);
  EXPECT_EQ(Label(L"txt_kl_index1"), FsFormat(L"MA5 %.1f", last));
}

TEST_F(KlTextsTest, TooFewBarsForBollLeaveItsPointsAndTheRange) {
  // Ten bars are too few for a BOLL period of 26. The points are put in by hand after loading, to
  // show that a failed calculation keeps them and leaves the range alone.
  Load(Bars(10));
  m_view->SetMainIndicator(2);
  for (int k = 5; k < 8; ++k) FillSeries(k, 4000);
  m_view->SetPriceRange(4010, 3990);
  const double mid = m_view->m_series[5].back().value;
  m_wnd->RefreshLastMainIndicator();
  EXPECT_EQ(m_view->m_series[5].back().value, mid);
  EXPECT_EQ(m_view->GetVisibleHigh(), 4010);
  EXPECT_EQ(m_view->GetVisibleLow(), 3990);
  EXPECT_EQ(Label(L"txt_kl_index1"), FsFormat(L"MID %.1f", mid));
}

// An average longer than the bars there are has no line: its readout shows
// "--" and the others still show their values.
TEST_F(KlTextsTest, AnEmptyMaLineReadsDashesAndLeavesTheOthers) {
  // Index 2 is the 20-bar average. Loading had filled it, so it is cleared by hand below.
  for (int k = 0; k < 5; ++k)
    if (k != 2) FillSeries(k, 4000);
  m_view->m_series[2].clear();
  m_wnd->RefreshLastMainIndicator();
  EXPECT_EQ(Label(L"txt_kl_index1"), FsFormat(L"MA5 %.1f", m_view->m_series[0].back().value));
  EXPECT_EQ(Label(L"txt_kl_index3"), L"MA20 --");
}

// CursorDetail is static and works on the bars it is given, so no window is built.
TEST(KlCursorDetailTest, ChangeIsAgainstTheBarBeforeAndNeverDividesByZero) {
  std::vector<CKlineBar> bars(3);
  bars[0].close = 4000;
  bars[1].close = 4040;
  bars[1].open = 4001;
  bars[1].volume = 7;
  bars[1].amount = 9;
  bars[2].close = 10;
  bars[1].time = CTime(2026, 12, 16, 9, 1, 0);
  // Bar 0 has no bar before it, so its change, percentage and reference close are all 0, while the
  // cursor value is passed through.
  const CKlDetailRecord first = SKlViewWnd::CursorDetail(bars, 0, 1.5);
  EXPECT_EQ(first.change, 0);
  EXPECT_EQ(first.changePercent, 0);
  EXPECT_EQ(first.closeRef, 0);
  EXPECT_EQ(first.cursorValue, 1.5);
  const CKlDetailRecord second = SKlViewWnd::CursorDetail(bars, 1, 0);
  EXPECT_EQ(second.timeText, L"2026-12-16 09:01:00");
  // 4040 - 4000 = 40, and 40 / 4000 is 1 percent. The open interest is taken from the bar's
  // `amount`.
  EXPECT_EQ(second.change, 40);
  EXPECT_DOUBLE_EQ(second.changePercent, 1);
  EXPECT_EQ(second.closeRef, 4000);
  EXPECT_EQ(second.open, 4001);
  EXPECT_EQ(second.volume, 7);
  EXPECT_EQ(second.openInterest, 9);
  // With a previous close of 0 the percentage has no meaning and must come out as 0.
  bars[1].close = 0;
  EXPECT_EQ(SKlViewWnd::CursorDetail(bars, 2, 0).changePercent, 0);
  // Index 3 is one past the last bar and gives an empty record.
  EXPECT_TRUE(SKlViewWnd::CursorDetail(bars, 3, 0).timeText.IsEmpty());
}

// Puts one known point into each sub pane, all on the same bar, so a label can show either that
// point or nothing from the data loaded before.
class KlCursorTextsTest : public KlTextsTest {
 protected:
  void SetUp() override {
    KlTextsTest::SetUp();
    // One point each in place of what the refresh of the visible bars left.
    for (int i = 1; i <= 4; ++i) Sub(i)->ClearPoints();
    // The sixth bar in view, not the first, so that mixing up a position in view with a bar index
    // would show. The x is the centre of its item, clear of the neighbours.
    m_index = m_view->GetFirstVisibleIndex() + 5;
    m_x = m_view->GetItemRect(m_index).CenterPoint().x;
    const CKlineBar &bar = m_bars[static_cast<size_t>(m_index)];
    Sub(1)->AddPoint(123.7, 0, 0, 0, m_view->GetItemRect(m_index), bar.time);
    Sub(2)->AddPoint(1.5, 2.25, 3, 0, m_view->GetItemRect(m_index), bar.time);
    Sub(3)->SetIndicator(kSubObv);
    Sub(3)->AddPoint(5, 6, 7, 0, m_view->GetItemRect(m_index), bar.time);
    Sub(4)->SetIndicator(kSubMacdBar);
    Sub(4)->AddPoint(1, 2, 0, 0, m_view->GetItemRect(m_index), bar.time);
    for (int i = 1; i <= 4; ++i) Sub(i)->RecomputeRange();
  }
  std::wstring ValueLabel() const { return Text(m_wnd->GetDrawView(), L"txt_data"); }
  int m_index = 0;
  int m_x = 0;
};

TEST_F(KlCursorTextsTest, SubPaneLabelsFollowTheirIndicatorsTable) {
  // This indicator writes no value label, so a text put there beforehand must still stand
  // afterwards.
  Pane(3)->FindChildByName(L"txt_kv_index1")->SetWindowText(L"obv");
  m_wnd->UpdateCursorTexts(m_x, m_view->GetWindowRect().CenterPoint().y);
  // The volume 123.7 has its fraction cut off; rounding would give 124.
  EXPECT_EQ(Text(Pane(1), L"txt_kv_index1"), L"123");
  EXPECT_EQ(Text(Pane(2), L"txt_kv_index1"), L"DIFF 1.50");
  EXPECT_EQ(Text(Pane(2), L"txt_kv_index2"), L"DEA 2.25");
  // The third MACD value is written without a name in front, unlike the first two.
  EXPECT_EQ(Text(Pane(2), L"txt_kv_index3"), L"3.00");
  EXPECT_EQ(Text(Pane(3), L"txt_kv_index1"), L"obv");
  EXPECT_EQ(Text(Pane(4), L"txt_kv_index1"), L"MACD 1.00");
  EXPECT_EQ(Text(Pane(4), L"txt_kv_index2"), L"Q 2.00");
}

TEST_F(KlCursorTextsTest, TheCursorValueIsThePriceOrTheValueOfTheLastPaneUnderIt) {
  m_wnd->GetDrawView()->ShowCrosshair();
  // The same x is used with three heights: in the price view the label shows a price, in a sub
  // pane a value on that pane's scale, and in the chartless strip 0.0.
  const int inPrice = m_view->GetClientRect().top + 40;
  m_wnd->UpdateCursorTexts(m_x, inPrice);
  EXPECT_EQ(ValueLabel(), FsFormat(L"%.1f", m_view->YToPrice(inPrice)));
  const int inSub = Sub(2)->GetWindowRect().top + 10;
  m_wnd->UpdateCursorTexts(m_x, inSub);
  EXPECT_EQ(ValueLabel(), FsFormat(L"%.1f", Sub(2)->YToValue(inSub)));
  const int inStrip = Pane(5)->GetWindowRect().CenterPoint().y;
  m_wnd->UpdateCursorTexts(m_x, inStrip);
  EXPECT_EQ(ValueLabel(), L"0.0");
}

TEST_F(KlCursorTextsTest, MainLabelsTakeThePointsOfTheItemUnderTheCursor) {
  FillSeries(0, 4000);
  FillSeries(1, 4100);
  m_wnd->UpdateCursorTexts(m_x, m_view->GetWindowRect().CenterPoint().y);
  // The filled value is the base plus the bar's index, so this matches only if the label took the
  // point of the item under the cursor.
  EXPECT_EQ(Label(L"txt_kl_index1"), FsFormat(L"MA5 %.1f", 4000.0 + m_index));
  EXPECT_EQ(Label(L"txt_kl_index2"), FsFormat(L"MA10 %.1f", 4100.0 + m_index));
  EXPECT_EQ(Label(L"txt_kl_index3"), L"MA20 --");
  EXPECT_EQ(Text(m_wnd->GetDrawView(), L"txt_close"), FsFormat(L"%.1f", m_bars[static_cast<size_t>(m_index)].close));
}

}  // namespace
