// The sub-indicator pane off screen: its "idx" attribute, the value range
// of each scale with the y mapping both ways, the ranges that map nothing,
// the live update of the newest point and the events it reports.
#include "kassist_view_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using SOUI::CPoint;
using SOUI::CRect;
using SOUI::CAssistPoint;
using SOUI::CKAssistView;

class AssistViewTest : public AssistViewFixture {};

TEST_F(AssistViewTest, TheIdxAttributeReadsDecimalAndHexadecimal) {
  const struct {
    const wchar_t *text;
    int code;
  } cases[] = {{L"3", 3}, {L"0x0A", 10}, {L"0x2", 2}};
  for (const auto &c : cases) {
    BuildPane(c.text);
    EXPECT_EQ(m_pane->GetIndicator(), c.code) << c.text;
  }
  // Any case, also at run time; other attributes still reach the window.
  EXPECT_EQ(m_pane->SetAttribute(L"IDX", L"7"), S_OK);
  EXPECT_EQ(m_pane->GetIndicator(), 7);
  EXPECT_EQ(m_pane->SetAttribute(L"show", L"0"), S_OK);
  EXPECT_FALSE(m_pane->IsVisible(FALSE));
}

TEST_F(AssistViewTest, APaneWithoutIdxShowsVolume) {
  BuildLayout(L"<kassistview name=\"ka_1\" pos=\"5,20,-0,-0\"/>");
  EXPECT_EQ(m_pane->GetIndicator(), SOUI::kSubVol);
  EXPECT_EQ(m_pane->GetMax(), 0);
  EXPECT_EQ(m_pane->GetMin(), 0);
  EXPECT_TRUE(m_pane->GetPoints().empty());
}

// One table over the scales: the range of some points, then values mapped
// to y and y read back as values (T = 20, H = 120, B = 140).
TEST_F(AssistViewTest, RangesAndMappingsOfEachScale) {
  struct ToY {
    double value;
    int y;
  };
  struct ToValue {
    int y;
    double value;
  };
  const struct {
    const char *what;
    int code;
    std::vector<Values> points;
    double max, min;
    std::vector<ToY> toY;
    std::vector<ToValue> toValue;
  } cases[] = {
      {"VOL", 0, {{0}, {500}, {1000}}, 1000, 0, {{500, T + 60}, {0, B}, {1000, T}}, {{T + 60, 500}, {B, 0}}},
      {"VR ignores negatives", 1, {{-5}, {40}}, 40, 0, {{20, T + 60}}, {{T, 40}}},
      {"RSI 0 to 100 whatever its values", 4, {{-5}, {40}}, 100, 0, {{50, T + 60}, {100, T}, {0, B}},
       {{T, 100}, {B, 0}}},
      {"MACD -3 to 1", 2, {{1, -3, 0.5}, {0.2, -1, -2}}, 1, -3,
       {{0, T + 60}, {3, T}, {-3, B}, {1, T + 40}}, {{T, 3}, {B, -3}, {T + 60, 0}}},
      {"|max| = |min|", 5, {{2}, {-2}}, 2, -2, {{2, T}, {-2, B}, {0, T + 60}}, {{T + 30, 1}}},
      {"CCI wider below", 5, {{50}, {-200}}, 50, -200, {{200, T}, {-200, B}}, {{T + 60, 0}}},
      {"DMA wider above", 9, {{4, 1}, {-1, -2}}, 4, -2, {{4, T}, {-4, B}}, {{B, -4}}},
      {"OBV 1000 to 1500", 7, {{1000}, {1200}, {1500}}, 1500, 1000,
       {{1000, B}, {1500, T}, {1250, T + 60}}, {{T + 60, 1250}, {B, 1000}}},
      {"OBV all below 0", 7, {{-300}, {-100}}, -100, -300, {{-200, T + 60}}, {{T, -100}}},
      {"KDJ above 0", 3, {{20, 50, 80}, {30, 60, 70}}, 80, 0, {{40, T + 60}}, {{B, 0}}},
      {"BIAS", 6, {{0.5, -1, 0}, {1, 0, -0.5}}, 1, -1, {{0, T + 60}}, {{T, 1}}},
      {"PSY", 10, {{25, 75}}, 75, 0, {{37.5, T + 60}}, {{T, 75}}},
      {"MACD bars: value3 out of range", 11, {{2, -1, 50}, {1, -4, -70}}, 2, -4,
       {{4, T}, {-4, B}, {0, T + 60}}, {{T, 4}}},
      {"WR: 0 on top, -100 at the bottom", 8, {{-20}, {-80}}, 100, 0,
       {{0, T}, {-100, B}, {-50, T + 60}, {-25, T + 30}}, {{T, 0}, {B, -100}, {T + 60, -50}}},
  };
  BuildPane(0);
  for (const auto &c : cases) {
    m_pane->SetIndicator(c.code);
    Fill(c.points);
    EXPECT_EQ(m_pane->GetMax(), c.max) << c.what;
    EXPECT_EQ(m_pane->GetMin(), c.min) << c.what;
    for (const ToY &m : c.toY) EXPECT_EQ(m_pane->ValueToY(m.value), m.y) << c.what << " value " << m.value;
    for (const ToValue &m : c.toValue)
      EXPECT_DOUBLE_EQ(m_pane->YToValue(m.y), m.value) << c.what << " y " << m.y;
  }
  m_pane->SetIndicator(SOUI::kSubWr);
  EXPECT_FALSE(std::signbit(m_pane->YToValue(T)));  // "0.00", never "-0.00"
}

TEST_F(AssistViewTest, YIsTruncatedTowardZero) {
  BuildPane(0);
  Fill({{0}, {7}});
  // 20 + 120 - 120 x 1 / 7 = 122.857...
  EXPECT_EQ(m_pane->ValueToY(1), 122);
  // (140 - 100) x 7 / 120 = 2.333...
  EXPECT_DOUBLE_EQ(m_pane->YToValue(100), 40.0 * 7 / 120);
}

// Ranges that map nothing put every value at the bottom and read 0, and no
// value, however wild, leaves an unusable y.
TEST_F(AssistViewTest, RangesThatMapNothing) {
  const struct {
    const char *what;
    int code;
    std::vector<Values> points;
  } cases[] = {
      {"no points, zero-based", 0, {}},
      {"no points, symmetric", 2, {}},
      {"no points, min-max", 3, {}},
      {"no points, OBV", 7, {}},
      {"zero-based max 0", 1, {{0}, {0}}},
      {"equal OBV bounds", 7, {{1500}, {1500}}},
      {"symmetric all 0", 9, {{0, 0}}},
      {"a code past 11", 12, {{5, 6, 7}}},
      {"a negative code", -1, {{5, 6, 7}}},
  };
  BuildPane(0);
  for (const auto &c : cases) {
    m_pane->SetIndicator(c.code);
    Fill(c.points);
    for (double v : {-1e9, -1.0, 0.0, 2.0, 1e9}) EXPECT_EQ(m_pane->ValueToY(v), B) << c.what << " " << v;
    for (int y : {T, T + 60, B, 0, 1000}) EXPECT_EQ(m_pane->YToValue(y), 0) << c.what << " " << y;
  }
  // A code outside 0 to 11 has no range at all.
  m_pane->SetIndicator(12);
  Fill({{5, 6, 7}});
  EXPECT_EQ(m_pane->GetMax(), 0);
  EXPECT_EQ(m_pane->GetMin(), 0);

  // Unusable values stay out of the range and off the pixels.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  m_pane->SetIndicator(SOUI::kSubObv);
  Fill({{nan}, {inf}, {1000}, {2000}});
  EXPECT_EQ(m_pane->GetMax(), 2000);
  EXPECT_EQ(m_pane->GetMin(), 1000);
  EXPECT_EQ(m_pane->ValueToY(nan), B);
  const int far = m_pane->ValueToY(1e300);
  EXPECT_LT(far, T);
  EXPECT_GT(far, -(1 << 29));
  EXPECT_GT(m_pane->ValueToY(-1e300), B);
  EXPECT_LT(m_pane->ValueToY(-1e300), 1 << 29);
}

TEST_F(AssistViewTest, APaneOfNoHeightMapsNothing) {
  BuildPane(0);
  m_pane->SetAttribute(L"pos", L"5,20,-0,@0");
  m_host->UpdateChildrenPosition();
  ASSERT_EQ(m_pane->GetWindowRect().Height(), 0);
  Fill({{0}, {500}, {1000}});
  EXPECT_EQ(m_pane->ValueToY(500), T);  // its bottom is its top
  EXPECT_EQ(m_pane->YToValue(T), 0);
  m_pane->SetIndicator(SOUI::kSubWr);
  EXPECT_EQ(m_pane->ValueToY(-50), T);
  EXPECT_EQ(m_pane->YToValue(T + 5), 0);
}

class AssistUpdateTest : public AssistViewFixture {
 protected:
  void SetUp() override {
    AssistViewFixture::SetUp();
    BuildPane(SOUI::kSubMacd);
    Fill({{1, 0.5, -1}, {0.5, 0.2, 2}, {-1, -0.5, 3}, {0.2, 0.1, -2}});  // max 3, min -2
    m_pane->Invalidate();
    Paint();
    m_host->invalidated.clear();
  }
  // The pane's picture on the host.
  std::vector<COLORREF> Picture() const {
    std::vector<COLORREF> pixels;
    for (int y = T; y < B; ++y)
      for (int x = L; x < R; ++x) pixels.push_back(Pixel(x, y));
    return pixels;
  }
};

TEST_F(AssistUpdateTest, AnUnknownTimeChangesNothing) {
  m_pane->UpdatePoint(9, 9, 9, 0, BarTime(10));
  EXPECT_TRUE(m_host->invalidated.empty());
  EXPECT_EQ(m_pane->GetMax(), 3);
  for (const CAssistPoint &p : m_pane->GetPoints()) EXPECT_NE(p.value1, 9);
}

TEST_F(AssistUpdateTest, ValuesInsideTheRangeRepaintTheBarsStripOnly) {
  const COLORREF falling = RGBA(0, 0xF0, 0xF0, 255);
  m_pane->UpdatePoint(2.5, -1.5, 1, falling, BarTime(2));
  const CAssistPoint &p = m_pane->GetPoints()[2];
  EXPECT_EQ(p.value1, 2.5);
  EXPECT_EQ(p.value2, -1.5);
  EXPECT_EQ(p.value3, 1);
  EXPECT_EQ(p.colour, falling);
  EXPECT_EQ(m_pane->GetMax(), 3);
  EXPECT_EQ(m_pane->GetMin(), -2);
  // The full pane height, across the bar and the curve segments that reach
  // its centre from its neighbours' centres.
  ASSERT_EQ(m_host->invalidated.size(), 1u);
  EXPECT_EQ(m_host->invalidated[0], CRect(BarRect(1).left, T, BarRect(3).right + 1, B));
}

// The newest bar's point is the last one; after its strip is repainted
// nothing of its old curves stays on the screen.
TEST_F(AssistUpdateTest, AStripRepaintLeavesThePictureOfAFullOne) {
  m_pane->UpdatePoint(-2, 2, -1.5, 0, BarTime(3));
  ASSERT_EQ(m_host->invalidated.size(), 1u);
  EXPECT_EQ(m_host->invalidated[0], CRect(BarRect(2).left, T, BarRect(3).right + 1, B));
  Paint();
  const std::vector<COLORREF> partial = Picture();
  m_pane->Invalidate();
  Paint();
  EXPECT_EQ(partial, Picture());
}

TEST_F(AssistUpdateTest, AValueOutsideTheRangeRescalesTheWholePane) {
  const struct {
    Values values;
    double max, min;
  } cases[] = {
      {{0.2, 0.1, 5}, 5, -1},   // above max; the -2 was replaced
      {{-6, 0.1, 1}, 3, -6},    // below min; the 5 was replaced
  };
  for (const auto &c : cases) {
    m_host->invalidated.clear();
    m_pane->UpdatePoint(c.values.v1, c.values.v2, c.values.v3, 0, BarTime(3));
    EXPECT_EQ(m_pane->GetMax(), c.max);
    EXPECT_EQ(m_pane->GetMin(), c.min);
    ASSERT_EQ(m_host->invalidated.size(), 1u);
    EXPECT_EQ(m_host->invalidated[0], CRect(L, T, R, B));
  }
}

TEST_F(AssistViewTest, ReportsMovesAndDoubleClicksInHostPixels) {
  BuildPane(SOUI::kSubMacd);
  struct Recorder {
    CKAssistView *pane;
    std::vector<CPoint> moves;
    std::vector<CPoint> clicks;
    bool OnMove(SOUI::EventSwndMouseMove *e) {
      EXPECT_EQ(e->sender, pane);
      moves.push_back(CPoint(e->pt));
      return false;
    }
    bool OnDoubleClick(EventLButtonDBClick *e) {
      EXPECT_EQ(e->sender, pane);
      EXPECT_EQ(e->idFrom, pane->GetID());
      clicks.push_back(CPoint(e->m_x, e->m_y));
      return false;
    }
  } recorder{m_pane, {}, {}};
  for (DWORD id : {9002u, 10000002u}) EXPECT_TRUE(m_pane->GetEventSet()->isEventPresent(id)) << id;
  m_pane->GetEventSet()->subscribeEvent(SOUI::EventSwndMouseMove::EventID, &Recorder::OnMove, &recorder);
  m_pane->GetEventSet()->subscribeEvent(EventLButtonDBClick::EventID, &Recorder::OnDoubleClick, &recorder);
  KitDriver driver(m_host.get());
  driver.MoveTo(200, 50);
  driver.MoveTo(210, 130);
  EXPECT_EQ(recorder.moves, (std::vector<CPoint>{CPoint(200, 50), CPoint(210, 130)}));
  driver.Post(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(300, 100));
  EXPECT_EQ(recorder.clicks, std::vector<CPoint>{CPoint(300, 100)});
}

}  // namespace
