// The paint of the sub-indicator pane off screen: the axis, each code's grid
// lines and labels with and without points, its curves with their colours
// and x rules, the MACD bars, the volume bars in their thin and full shapes,
// and what a pane outside a K-line window paints. Lines and texts are read
// from a recording target, bars also from the host's pixels.
#include "kassist_view_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using SOUI::CRect;
using SOUI::RefPtr;

constexpr COLORREF kAxisRed = RGBA(255, 0, 0, 255);
constexpr COLORREF kGrid = RGBA(255, 0, 0, 150);
constexpr COLORREF kWhite = RGBA(255, 255, 255, 255);
constexpr COLORREF kYellow = RGBA(255, 255, 0, 255);
constexpr COLORREF kOlive = RGBA(0xDC, 0xDC, 0x0A, 255);
constexpr COLORREF kMagenta = RGBA(255, 0, 255, 255);
constexpr COLORREF kCyan = RGBA(0, 0xF0, 0xF0, 255);
constexpr COLORREF kRising = RGBA(0xFF, 0x3C, 0x3C, 255);
constexpr COLORREF kFlat = RGBA(0xE7, 0xE7, 0xE7, 255);

// Records the text colours set, to see each label put the colour back.
class TextColourLog : public RecordingRenderTarget {
 public:
  using RecordingRenderTarget::RecordingRenderTarget;
  COLORREF SetTextColor(COLORREF color) override {
    set.push_back(color);
    return RecordingRenderTarget::SetTextColor(color);
  }
  std::vector<COLORREF> set;
};

// Points in a comparable form.
std::vector<SOUI::CPoint> Pts(const std::vector<POINT> &points) { return {points.begin(), points.end()}; }

class AssistPaintTest : public AssistViewFixture {
 protected:
  static std::vector<int> GridRows(const RecordingRenderTarget &rec) {
    std::vector<int> rows;
    for (const RecordedLine &l : rec.LinesOf(kGrid)) rows.push_back(l.points[0].y);
    return rows;
  }
  // The solid lines that are curves: more than two points.
  static std::vector<RecordedLine> Curves(const RecordingRenderTarget &rec) {
    std::vector<RecordedLine> curves;
    for (const RecordedLine &l : rec.lines)
      if (l.points.size() > 2) curves.push_back(l);
    return curves;
  }
};

TEST_F(AssistPaintTest, TheAxisIsASolidRedLineAtSeventyFive) {
  for (bool inWindow : {true, false}) {
    for (int code : {0, 2, 12}) {
      BuildPane(code, inWindow);
      RefPtr<RecordingRenderTarget> rec = Record();
      ASSERT_FALSE(rec->lines.empty());
      const RecordedLine &axis = rec->lines[0];
      EXPECT_EQ(axis.colour, kAxisRed);
      EXPECT_EQ(axis.style, PS_SOLID);
      EXPECT_FALSE(axis.antiAlias);
      EXPECT_EQ(Pts(axis.points), Pts({{kAxis, T}, {kAxis, B}}));
      EXPECT_EQ(rec->antiAliasValues.back(), L"true");
      for (int y : {T, T + 30, B - 1}) EXPECT_EQ(Pixel(kAxis, y), Rgb(kAxisRed)) << y;
      EXPECT_EQ(Pixel(kAxis - 1, T + 30), 0u);
      EXPECT_EQ(Pixel(kAxis + 1, T + 30), 0u);
    }
  }
}

// Without points each code still draws its grid lines at fixed heights,
// unlabelled: the empty range is no value's (a MACD of too few bars reads
// no "0 0 0"). RSI labels its fixed lines.
TEST_F(AssistPaintTest, EmptyPanesDrawTheirGridLinesAndLabelsOnly) {
  const struct {
    int code;
    std::vector<int> rows;
    std::vector<std::wstring> labels;
  } cases[] = {
      {0, {B}, {}},
      {1, {B}, {}},
      {2, {T + 10, T + 60, B - 10}, {}},
      {3, {T + 60}, {}},
      {4, {T + 24, T + 60, T + 96}, {L"80", L"50", L"20"}},  // RSI's fixed lines
      {5, {T + 10, T + 60, B - 10}, {}},
      {6, {T + 10, T + 60, B - 10}, {}},
      {7, {T + 60}, {}},
      {8, {T + 60}, {}},
      {9, {T + 60}, {}},
      {10, {T + 60}, {}},
      {11, {T + 10, T + 60, B - 10}, {}},
      {12, {}, {}},
  };
  for (const auto &c : cases) {
    BuildPane(c.code);
    RefPtr<TextColourLog> rec = Record<TextColourLog>();
    EXPECT_EQ(GridRows(*rec.get()), c.rows) << c.code;
    EXPECT_EQ(rec->Texts(), c.labels) << c.code;
    EXPECT_EQ(rec->lines.size(), 1 + c.rows.size()) << c.code;  // the axis and the grid, nothing more
    for (const RecordedLine &l : rec->LinesOf(kGrid)) {
      EXPECT_EQ(l.style, PS_DOT);
      EXPECT_FALSE(l.antiAlias);
      EXPECT_EQ(Pts(l.points), Pts({{kAxis, l.points[0].y}, {R, l.points[0].y}})) << c.code;
    }
    for (size_t i = 0; i < rec->texts.size(); ++i) {
      const RecordedText &t = rec->texts[i];
      EXPECT_EQ(t.colour, kWhite);
      SIZE size;
      rec->MeasureText(t.text.c_str(), -1, &size);
      EXPECT_EQ(t.rc.left + size.cx, kAxis - 2) << t.text;
      EXPECT_EQ(t.rc.top + size.cy / 2, c.rows[i]) << t.text;
    }
    // White for each label, and the colour found put back right after it.
    size_t whites = 0;
    for (size_t i = 0; i < rec->set.size(); ++i) {
      if (rec->set[i] != kWhite) continue;
      ++whites;
      ASSERT_LT(i + 1, rec->set.size()) << c.code;
      EXPECT_NE(rec->set[i + 1], kWhite) << c.code;
    }
    EXPECT_EQ(whites, c.labels.size()) << c.code;
    EXPECT_EQ(rec->antiAliasValues.back(), L"true") << c.code;
  }
}

TEST_F(AssistPaintTest, LabelsReadFromTheRange) {
  const struct {
    const char *what;
    int code;
    std::vector<Values> points;
    std::vector<std::wstring> labels;
  } cases[] = {
      // value(T + 10) = 0.0004, value(B - 10) = -0.0006 (rounded), middle -0.0001
      {"BIAS: as many decimals as show a digit", 6, {{0.0005, -0.0007}}, {L"0.0004", L"-0.00", L"-0.001"}},
      // value(B - 10) = -166.67: one minus sign
      {"CCI", 5, {{100}, {-200}}, {L"166.67", L"0", L"-166.67"}},
      {"MACD in the price format", 2, {{1.2, -0.6, 0}}, {L"1.00", L"0", L"-1.00"}},
      {"VOL: half the max, truncated", 0, {{1001}}, {L"500"}},
      {"VR: half the max", 1, {{1001}}, {L"500.50"}},
      {"KDJ: the middle, truncated", 3, {{99, 0, 0}}, {L"49"}},
      {"OBV: the middle of its own range", 7, {{1000}, {1500}}, {L"1250"}},
      {"OBV: truncated toward zero", 7, {{-1001}, {-2}}, {L"-501"}},
      {"WR", 8, {{-10}}, {L"-50.00"}},
  };
  for (const auto &c : cases) {
    BuildPane(c.code);
    Fill(c.points);
    RefPtr<RecordingRenderTarget> rec = Record();
    EXPECT_EQ(rec->Texts(), c.labels) << c.what;
  }
}

// Each code's curves in order with their colours, through every point.
TEST_F(AssistPaintTest, EachCodeDrawsItsCurvesInItsColours) {
  const struct {
    int code;
    std::vector<COLORREF> colours;
  } cases[] = {
      {1, {kWhite}},          {2, {kWhite, kYellow}},  {3, {kWhite, kYellow, kMagenta}},
      {4, {kWhite}},          {5, {kWhite}},           {6, {kWhite, kOlive, kMagenta}},
      {7, {kWhite}},          {8, {kWhite}},           {9, {kWhite, kOlive}},
      {10, {kWhite, kOlive}}, {11, {kWhite}},
  };
  for (const auto &c : cases) {
    BuildPane(c.code);
    Fill({{-10, -20, -30}, {30, 20, 10}, {-5, -15, -25}});
    RefPtr<RecordingRenderTarget> rec = Record();
    const std::vector<RecordedLine> curves = Curves(*rec.get());
    ASSERT_EQ(curves.size(), c.colours.size()) << c.code;
    for (size_t i = 0; i < curves.size(); ++i) {
      EXPECT_EQ(curves[i].colour, c.colours[i]) << c.code << " curve " << i;
      EXPECT_EQ(curves[i].style, PS_SOLID);
      EXPECT_FALSE(curves[i].antiAlias);
      ASSERT_EQ(curves[i].points.size(), 3u);
    }
    // The first curve runs through value1 (value2 for the MACD bars pane).
    const double first[3] = {c.code == 11 ? -20.0 : -10.0, c.code == 11 ? 20.0 : 30.0, c.code == 11 ? -15.0 : -5.0};
    for (int k = 0; k < 3; ++k) EXPECT_EQ(curves[0].points[k].y, m_pane->ValueToY(first[k])) << c.code;
  }
}

// A bar left of the axis: OBV and WR keep its centre, the others raise it.
TEST_F(AssistPaintTest, CurvePointsLeftOfTheAxis) {
  const CRect hidden(kAxis - 15, 0, kAxis - 5, 300);  // centre kAxis - 10
  const CRect visible = BarRect(3);
  const int centre = CentreOf(visible);
  const struct {
    int code;
    int leftX, rightX;
  } cases[] = {
      {1, kAxis, centre},      {4, kAxis, centre},      {5, kAxis, centre},           // at axis
      {3, kAxis + 1, centre},  {6, kAxis + 1, centre},  {9, kAxis + 1, centre},       // past axis
      {10, kAxis + 1, centre}, {2, kAxis, centre + 1},  {11, kAxis, centre + 1},      // shifted
      {7, kAxis - 10, centre}, {8, kAxis - 10, centre},                               // free
  };
  for (const auto &c : cases) {
    BuildPane(c.code);
    m_pane->ClearPoints();
    m_pane->AddPoint(-10, 10, 5, kRising, hidden, BarTime(0));
    m_pane->AddPoint(-20, 20, -5, kRising, CRect(hidden.right, 0, visible.left, 300), BarTime(1));
    m_pane->AddPoint(-30, 30, 5, kRising, visible, BarTime(2));
    m_pane->RecomputeRange();
    RefPtr<RecordingRenderTarget> rec = Record();
    const std::vector<RecordedLine> curves = Curves(*rec.get());
    ASSERT_FALSE(curves.empty()) << c.code;
    for (const RecordedLine &curve : curves) {
      EXPECT_EQ(curve.points[0].x, c.leftX) << c.code;
      EXPECT_EQ(curve.points[2].x, c.rightX) << c.code;
    }
  }
}

TEST_F(AssistPaintTest, MacdBarsAreRedAboveZeroAndCyanOtherwise) {
  for (int code : {2, 11}) {
    BuildPane(code);
    const std::vector<double> bars = {0, 2, -1, 0.5};
    std::vector<Values> points;
    for (double v : bars) points.push_back(code == 2 ? Values{0.1, 0.1, v} : Values{v, 0.1, 0});
    Fill(points);
    RefPtr<RecordingRenderTarget> rec = Record();
    std::vector<RecordedLine> upright;
    for (const RecordedLine &l : rec->lines)
      if (l.points.size() == 2 && l.points[0].x == l.points[1].x && l.points[0].x != kAxis) upright.push_back(l);
    ASSERT_EQ(upright.size(), bars.size()) << code;
    for (size_t i = 0; i < bars.size(); ++i) {
      const int x = CentreOf(BarRect(static_cast<int>(i)));
      auto it = std::find_if(upright.begin(), upright.end(), [&](const RecordedLine &l) { return l.points[0].x == x; });
      ASSERT_NE(it, upright.end()) << code << " bar " << i;
      EXPECT_EQ(it->colour, bars[i] > 0 ? kAxisRed : kCyan) << code << " bar " << i;
      EXPECT_EQ(it->style, PS_SOLID);
      EXPECT_EQ(it->points[0].y, m_pane->ValueToY(0));
      EXPECT_EQ(it->points[1].y, m_pane->ValueToY(bars[i]));
    }
    // On the screen too.
    m_pane->Invalidate();
    Paint();
    EXPECT_EQ(Pixel(CentreOf(BarRect(1)), m_pane->ValueToY(2) + 2), Rgb(kAxisRed)) << code;
    EXPECT_EQ(Pixel(CentreOf(BarRect(2)), m_pane->ValueToY(-1) - 2), Rgb(kCyan)) << code;
  }
}

// Volume bars from the host's pixels: falling filled and 1 pixel wider on
// the left, rising and flat hollow.
TEST_F(AssistPaintTest, VolumeBarsFilledWhenFallingHollowOtherwise) {
  BuildPane(SOUI::kSubVol);
  m_pane->ClearPoints();
  const COLORREF colours[4] = {kRising, kCyan, kRising, kFlat};
  for (int i = 1; i < 4; ++i) m_pane->AddPoint(1000, 0, 0, colours[i], BarRect(i), BarTime(i));
  m_pane->AddPoint(500, 0, 0, kRising, BarRect(4), BarTime(4));
  m_pane->RecomputeRange();
  m_pane->Invalidate();
  Paint();
  const int row = T + 40;  // clear of the grid line at y(500)
  const CRect falling = BarRect(1);
  for (int x = falling.left; x < falling.right; ++x) EXPECT_EQ(Pixel(x, row), Rgb(kCyan)) << x;
  EXPECT_EQ(Pixel(falling.left - 1, row), 0u);
  EXPECT_EQ(Pixel(falling.left + 3, T), Rgb(kCyan));  // the top
  for (int i : {2, 3}) {
    const CRect bar = BarRect(i);
    EXPECT_EQ(Pixel(bar.left, row), 0u) << i;  // the outline starts a pixel in
    EXPECT_EQ(Pixel(bar.left + 1, row), Rgb(colours[i])) << i;
    EXPECT_EQ(Pixel(bar.left + 4, row), 0u) << i;  // hollow
    EXPECT_EQ(Pixel(bar.left + 4, T), Rgb(colours[i])) << i;
  }
  // Half the volume reaches half way up.
  EXPECT_EQ(Pixel(BarRect(4).left + 1, T + 65), Rgb(kRising));
  EXPECT_EQ(Pixel(BarRect(4).left + 1, T + 55), 0u);
}

// Bars under 2 pixels in either direction are single lines.
TEST_F(AssistPaintTest, ThinVolumeBarsAreLines) {
  BuildPane(SOUI::kSubVol);
  const CRect wide = BarRect(0);                                             // 7 wide after the 1 in
  const CRect narrow(BarRect(1).left, 0, BarRect(1).left + 2, 300);          // 1 wide
  const CRect clipped(R - 4, 0, R + 20, 300);                                // past the right edge: R - 3 to R - 1
  const struct {
    const char *what;
    CRect bar;
    double volume;
    std::vector<POINT> line;
  } cases[] = {
      {"a volume of 0", wide, 0, {{wide.left + 1, B - 1}, {wide.right, B - 1}}},
      {"flat and wide", wide, 1, {{wide.left + 1, B - 1}, {wide.right, B - 1}}},
      {"narrow and high", narrow, 800, {{narrow.left + 1, 0 /* y(800) */}, {narrow.left + 1, B - 1}}},
      {"narrow and flat", narrow, 0, {{narrow.left + 1, B - 1}, {narrow.left + 1, B}}},
      {"cut at the right edge", clipped, 0, {{R - 3, B - 1}, {R - 1, B - 1}}},
  };
  for (const auto &c : cases) {
    m_pane->ClearPoints();
    m_pane->AddPoint(c.volume, 0, 0, kFlat, c.bar, BarTime(0));
    m_pane->AddPoint(1000, 0, 0, kFlat, BarRect(20), BarTime(1));  // max 1000
    m_pane->RecomputeRange();
    RefPtr<RecordingRenderTarget> rec = Record();
    std::vector<POINT> expected = c.line;
    if (c.volume == 800) expected[0].y = m_pane->ValueToY(800);
    const std::vector<RecordedLine> lines = rec->LinesOf(kFlat);
    ASSERT_FALSE(lines.empty()) << c.what;
    EXPECT_EQ(Pts(lines[0].points), Pts(expected)) << c.what;
    EXPECT_EQ(lines[0].style, PS_SOLID);
  }
}

TEST_F(AssistPaintTest, VolumeBarsStayRightOfTheAxis) {
  BuildPane(SOUI::kSubVol);
  m_pane->ClearPoints();
  m_pane->AddPoint(1000, 0, 0, kRising, CRect(kAxis - 6, 0, kAxis + 4, 300), BarTime(0));  // astride the axis
  m_pane->AddPoint(1000, 0, 0, kRising, CRect(kAxis - 20, 0, kAxis - 10, 300), BarTime(1));  // behind the labels
  m_pane->RecomputeRange();
  m_pane->Invalidate();
  Paint();
  EXPECT_EQ(Pixel(kAxis + 1, T + 30), Rgb(kRising));  // its outline starts past the axis
  EXPECT_EQ(Pixel(kAxis - 10, T + 30), 0u);
  EXPECT_EQ(Pixel(kAxis - 20, T + 30), 0u);
}

TEST_F(AssistPaintTest, OutsideAKlineWindowOnlyTheVolumePaints) {
  for (int code = 0; code < SOUI::kSubIndicatorCount; ++code) {
    BuildPane(code, false);
    Fill({{100, 50, -50}, {200, -20, 20}});
    RefPtr<RecordingRenderTarget> rec = Record();
    if (code == SOUI::kSubVol) {
      EXPECT_EQ(rec->Texts(), std::vector<std::wstring>{L"100"});
      EXPECT_EQ(GridRows(*rec.get()).size(), 1u);
    } else {
      EXPECT_TRUE(rec->texts.empty()) << code;
      EXPECT_EQ(rec->lines.size(), 1u) << code;  // the axis
    }
  }
}

}  // namespace
