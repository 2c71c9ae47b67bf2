// The paint of the K-line price area off screen, recorded: the price grid
// and its labels (centre rounding, room for further lines, the tick size of
// 0, the text colour given back), the divider skin in the gaps between
// bars, and the curves of each main indicator with their corrections.
#include "kline_view_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using SOUI::CRect;
using SOUI::RefPtr;

constexpr COLORREF kGrid = RGBA(255, 0, 0, 150);
constexpr COLORREF kWhite = RGBA(255, 255, 255, 255);

class KlineViewPaintTest : public KlineViewFixture {
 protected:
  // The K-line window `height` pixels high showing a contract of `tick`
  // between the axis bounds `bottom` and `top`.
  void ShowAxis(double tick, double bottom, double top, int height = kHeight) {
    BuildWindow();
    m_host->MoveWindow(0, 0, kWidth, height);
    m_wnd->SetContract(Contract(tick), 1);
    m_view->SetPriceRange(top - tick, bottom + tick);
    ASSERT_EQ(Client().Height(), height);
  }
  // Paints the price area and its items on a fresh recording target.
  RefPtr<RecordingRenderTarget> Record() { return RecordPaint(m_view); }
  // The y of each grid line, in drawing order.
  static std::vector<int> GridRows(const RecordingRenderTarget &rec) {
    std::vector<int> rows;
    for (const RecordedLine &l : rec.LinesOf(kGrid)) rows.push_back(l.points[0].y);
    return rows;
  }
};

TEST_F(KlineViewPaintTest, TheCentreLineSitsOnTheNearestMultipleOfTenTicks) {
  const struct {
    double bottom, top;
    const wchar_t *centre;
  } cases[] = {
      {3950, 4070, L"4010"},  // the middle is a multiple already
      {3951, 4070, L"4010"},  // 4010.5: a remainder under half a step rounds down
      {3960, 4070, L"4020"},  // 4015: exactly half a step rounds up
  };
  for (const auto &c : cases) {
    ShowAxis(1, c.bottom, c.top);
    RefPtr<RecordingRenderTarget> rec = Record();
    ASSERT_FALSE(rec->texts.empty());
    EXPECT_EQ(rec->texts[0].text, c.centre) << c.bottom;
    EXPECT_EQ(GridRows(*rec.get()).at(0), m_view->PriceToY(std::wcstod(c.centre, nullptr))) << c.bottom;
    m_adapter->Release();
    m_adapter = nullptr;
  }
}

TEST_F(KlineViewPaintTest, GridLinesAndLabelsWithoutBars) {
  ShowAxis(1, 3950, 4070);
  RefPtr<RecordingRenderTarget> rec = Record();
  const CRect c = Client();
  EXPECT_EQ(GridRows(*rec.get()), (std::vector<int>{150, 75, 225}));
  EXPECT_EQ(rec->Texts(), (std::vector<std::wstring>{L"4010", L"4040", L"3980"}));
  for (const RecordedLine &l : rec->LinesOf(kGrid)) {
    EXPECT_EQ(l.style, PS_DOT);
    EXPECT_FALSE(l.antiAlias);
    ASSERT_EQ(l.points.size(), 2u);
    EXPECT_EQ(l.points[0].x, c.left + 75);
    EXPECT_EQ(l.points[1].x, c.right + 40);  // into the margin right of the view
    EXPECT_EQ(l.points[1].y, l.points[0].y);
  }
  EXPECT_EQ(rec->lines.size(), rec->LinesOf(kGrid).size());  // no bars, no curves
  for (size_t i = 0; i < rec->texts.size(); ++i) {
    const RecordedText &t = rec->texts[i];
    EXPECT_EQ(t.colour, kWhite);
    SIZE size;
    rec->MeasureText(t.text.c_str(), -1, &size);
    EXPECT_EQ(t.rc.left + size.cx, c.left + 73) << t.text;  // right-aligned 2 px left of the plot
    EXPECT_EQ(t.rc.top + size.cy / 2, GridRows(*rec.get())[i]) << t.text;
  }
  EXPECT_EQ(rec->antiAliasValues.back(), L"true");
}

TEST_F(KlineViewPaintTest, FurtherLinesNeedHalfAHeightOfFiftyPixels) {
  const struct {
    int height;
    double tick;
    size_t lines;
  } cases[] = {
      {196, 1, 1},     // 49 pixels on each side of the centre: the centre line alone
      {200, 1, 3},     // 50: one line each way, the next one would be on the edge
      {302, 0.01, 5},  // two lines each way, the most there can be
  };
  for (const auto &c : cases) {
    ShowAxis(c.tick, 3950, 4070, c.height);
    RefPtr<RecordingRenderTarget> rec = Record();
    const std::vector<int> rows = GridRows(*rec.get());
    EXPECT_EQ(rows.size(), c.lines) << c.height;
    for (int y : rows) {
      EXPECT_GT(y, Client().top) << c.height;
      EXPECT_LT(y, Client().bottom) << c.height;
    }
    m_adapter->Release();
    m_adapter = nullptr;
  }
}

TEST_F(KlineViewPaintTest, WithoutATickSizeOnlyTheUnroundedCentreLineShows) {
  ShowAxis(0, 3950, 4071);
  RefPtr<RecordingRenderTarget> rec = Record();
  ASSERT_EQ(GridRows(*rec.get()).size(), 1u);
  EXPECT_EQ(GridRows(*rec.get())[0], m_view->PriceToY(4010.5));
  ASSERT_EQ(rec->texts.size(), 1u);
  EXPECT_EQ(rec->texts[0].text.find(L"nan"), std::wstring::npos);
  EXPECT_EQ(rec->texts[0].text.substr(0, 4), L"4010");
}

TEST_F(KlineViewPaintTest, EachLabelGivesBackTheTextColourItFound) {
  ShowAxis(1, 3950, 4070);
  const COLORREF own = RGBA(1, 2, 3, 255);
  m_view->SetAttribute(L"colorText", L"#010203");
  RefPtr<RecordingRenderTarget> rec = Record();
  ASSERT_EQ(rec->texts.size(), 3u);
  for (const RecordedText &t : rec->texts) EXPECT_EQ(t.colour, kWhite) << t.text;
  // The view's colour, then white and back to it around each label.
  const std::vector<COLORREF> &set = rec->textColours;
  ASSERT_FALSE(set.empty());
  EXPECT_EQ(set.front(), own);
  int labels = 0;
  for (size_t i = 0; i < set.size(); ++i) {
    if (set[i] != kWhite) continue;
    ++labels;
    ASSERT_LT(i + 1, set.size());
    EXPECT_EQ(set[i + 1], own) << i;
  }
  EXPECT_EQ(labels, 3);
}

TEST_F(KlineViewPaintTest, TheDividerSkinFillsTheGapsBetweenBars) {
  pugi::xml_document skins;
  ASSERT_TRUE(skins.load_string("<skins><colorrect name=\"kl_divider\" normal=\"#00FF00\"/></skins>"));
  m_app->GetUiDef().LoadSkins(skins.document_element());
  BuildWindow(L"dividerSkin=\"kl_divider\" dividerSize=\"2\"");
  Load(MakeBars(200));
  const KitDriver driver(m_host.get());
  const int y = Client().top + 10;  // above the candles
  const CRect bar = m_view->GetItemRect(190);
  ASSERT_EQ(bar.Width(), 6);
  EXPECT_EQ(driver.Pixel(bar.left, y), 0x000000u);
  EXPECT_EQ(driver.Pixel(bar.right - 1, y), 0x000000u);
  EXPECT_EQ(driver.Pixel(bar.right, y), 0x00FF00u);  // the gap of 2 pixels
  EXPECT_EQ(driver.Pixel(bar.right + 1, Client().bottom - 1), 0x00FF00u);
  EXPECT_EQ(driver.Pixel(bar.right + 2, y), 0x000000u);  // the next bar
  EXPECT_EQ(driver.Pixel(Client().left + 40, y), 0x000000u);  // the strip has none
}

// Curves: every series holds two points whose values tell the series apart.
class KlineCurvePaintTest : public KlineViewPaintTest {
 protected:
  static constexpr COLORREF kColours[SOUI::SKlView::kSeriesCount] = {
      RGBA(255, 255, 255, 255), RGBA(255, 254, 84, 255),  RGBA(192, 56, 204, 255), RGBA(111, 220, 81, 255),
      RGBA(117, 97, 214, 255),  RGBA(255, 255, 255, 255), RGBA(255, 254, 84, 255), RGBA(255, 254, 84, 255),
      RGBA(255, 255, 255, 255), RGBA(255, 254, 84, 255),  RGBA(192, 56, 204, 255), RGBA(111, 220, 81, 255),
      RGBA(117, 97, 214, 255),  RGBA(255, 120, 0, 255),   RGBA(255, 254, 84, 255), RGBA(111, 220, 81, 255),
  };
  void SetUp() override {
    KlineViewPaintTest::SetUp();
    ShowAxis(1, 3950, 4070);
    Load(MakeBars(100));
    // The window's refresh of the bars in view took the range from them and
    // drew its MA lines: back to this axis, with two points in every series.
    m_view->SetPriceRange(4069, 3951);
    for (int s = 0; s < SOUI::SKlView::kSeriesCount; ++s) {
      m_view->m_series[s].clear();
      for (int k = 0; k < 2; ++k) {
        CKlCurvePoint p;
        p.value = p.price1 = p.price2 = SeriesPrice(s);
        p.itemRect = m_view->GetItemRect(90 + k);
        p.x1 = 300 + 10 * k;
        p.x2 = p.x1 + 5;
        m_view->m_series[s].push_back(p);
      }
    }
  }
  static double SeriesPrice(int s) { return 3960 + 6 * s; }
  // The series (0-based) whose points a solid line starts on.
  int SeriesOf(const RecordedLine &l) {
    for (int s = 0; s < SOUI::SKlView::kSeriesCount; ++s)
      if (l.points[0].y == m_view->PriceToY(SeriesPrice(s))) return s;
    return -1;
  }
};

TEST_F(KlineCurvePaintTest, EachMainIndicatorDrawsItsSeriesInTheirColours) {
  const struct {
    int code;
    std::set<int> series;  // 1-based
    size_t points;
  } cases[] = {
      {1, {1, 2, 3, 4, 5}, 2},  {2, {6, 7, 8}, 2},  {3, {9, 10, 11, 12, 13, 14}, 2},
      {4, {}, 0},               {5, {15, 16}, 2},
  };
  for (const auto &c : cases) {
    m_view->SetMainIndicator(c.code);
    RefPtr<RecordingRenderTarget> rec = Record();
    std::set<int> drawn;
    for (const RecordedLine &l : rec->lines) {
      const bool candle = l.points[0].x == l.points.back().x;  // wicks are upright
      if (l.style != PS_SOLID || candle) continue;
      const int s = SeriesOf(l);
      ASSERT_NE(s, -1) << c.code;
      drawn.insert(s + 1);
      EXPECT_EQ(l.colour, kColours[s]) << "series " << s + 1;
      EXPECT_EQ(l.points.size(), c.points);
      EXPECT_FALSE(l.antiAlias);
    }
    EXPECT_EQ(drawn, c.series) << c.code;
    EXPECT_EQ(rec->antiAliasValues.back(), L"true");
  }
}

TEST_F(KlineCurvePaintTest, PointsStayOutOfTheStripAndOnThePlotsHeight) {
  const CRect c = Client();
  for (auto &series : m_view->m_series) series.clear();
  CKlCurvePoint hidden;  // a bar whose centre lies on the plot's left edge
  hidden.itemRect = CRect(c.left + 72, c.top, c.left + 78, c.bottom);
  hidden.value = 4000;
  CKlCurvePoint below = hidden;  // a value under the axis
  below.itemRect = m_view->GetItemRect(95);
  below.value = 3000;
  CKlCurvePoint top = below;  // a value mapping to y = 0
  top.itemRect = m_view->GetItemRect(96);
  top.value = 4070;
  ASSERT_EQ(m_view->PriceToY(4070.0), 0);
  m_view->m_series[0] = {hidden, below, top};
  m_view->SetMainIndicator(1);
  RefPtr<RecordingRenderTarget> rec = Record();
  const std::vector<RecordedLine> lines = rec->LinesOf(kColours[0]);
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(lines[0].points.size(), 3u);
  EXPECT_EQ(lines[0].points[0].x, c.left + 76);
  EXPECT_EQ(lines[0].points[0].y, m_view->PriceToY(4000.0));
  EXPECT_EQ(lines[0].points[1].x, below.itemRect.left + below.itemRect.Width() / 2);
  EXPECT_EQ(lines[0].points[1].y, c.bottom);
  EXPECT_EQ(lines[0].points[2].y, c.bottom);

  // Segments: the start is corrected, the end is not.
  m_view->m_series[0].clear();
  CKlCurvePoint segment;
  segment.x1 = c.left + 10;
  segment.price1 = 3000;
  segment.x2 = c.left + 20;
  segment.price2 = 3000;
  m_view->m_series[14] = {segment};
  m_view->SetMainIndicator(5);
  rec = Record();
  const std::vector<RecordedLine> segments = rec->LinesOf(kColours[14]);
  ASSERT_EQ(segments.size(), 1u);
  EXPECT_EQ(segments[0].points[0].x, c.left + 76);
  EXPECT_EQ(segments[0].points[0].y, c.bottom);
  EXPECT_EQ(segments[0].points[1].x, c.left + 20);
  EXPECT_EQ(segments[0].points[1].y, m_view->PriceToY(3000.0));
}

}  // namespace
