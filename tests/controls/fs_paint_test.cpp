// What the time-sharing chart draws, on a recording render target: the
// frame, title and time axis of the window, the price pane's axis, grid,
// curve and average line, the volume bars and the crosshair's labels.
#include "fs_chart_fixture.h"
#include "recording_render_target.h"

#include <gtest/gtest.h>

#include "chart/FsPriceSeries.h"
#include "controls/FsPaint.h"

namespace {

using namespace SOUI;

// Paints one window and its children on a target that notes each line, text and smoothing change,
// then checks those notes against the chart's own geometry. The tests set a contract and minute
// data first, since the panes take their x positions from the chart's minute index and their y
// positions from the axis those prices give. Lines are told apart by colour, so a test looks up
// the frame, grid, curve or crosshair through its colour constant. A recording does not follow
// later changes; after a push the pane has to be recorded again.
class FsPaintTest : public FsChartFixture {
 protected:
  // Paints `w` and its subtree on a fresh recording target.
  RefPtr<RecordingRenderTarget> Record(SWindow *w) {
    RefPtr<IRenderTarget> surface;
    EXPECT_TRUE(m_app->GetRenderFactory()->CreateRenderTarget(kWidth, kHeight, surface.Receive()));
    m_surfaces.push_back(surface);
    auto recorder = RefPtr<RecordingRenderTarget>::Adopt(new RecordingRenderTarget(surface.get()));
    // The window's own rectangle bounds the repaint, so recording a pane leaves out its siblings,
    // such as the overlay.
    const CRect rc = w->GetWindowRect();
    w->RedrawRegion(recorder.get(), &rc);
    return recorder;
  }
  // Endpoints are compared in drawing order: the same line drawn from right to left does not
  // match, nor does a curve of more than two points.
  static bool IsSegment(const RecordedLine &l, int x0, int y0, int x1, int y1) {
    return l.points.size() == 2 && l.points[0].x == x0 && l.points[0].y == y0 && l.points[1].x == x1 &&
           l.points[1].y == y1;
  }
  // Returns a count rather than a yes or no, so that a line drawn twice fails a test that expects
  // 1.
  static int CountSegments(const std::vector<RecordedLine> &lines, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (const RecordedLine &l : lines) n += IsSegment(l, x0, y0, x1, y1);
    return n;
  }
  static int CentreX(const RecordedText &t) { return (t.rc.left + t.rc.right) / 2; }

  // The recorder gets a bare pointer to its surface. Keeping the surfaces here holds them until
  // the fixture goes, after the recorders local to a test.
  std::vector<RefPtr<IRenderTarget>> m_surfaces;
};

TEST_F(FsPaintTest, FrameTitleAndTimeAxisWithANightSession) {
  AddContract(Info(L"2701", kNightSessions), Quote(10, 10, "2026-12-16 10:00:00"));
  m_chart->SetContract(Info(L"2701", kNightSessions));
  RefPtr<RecordingRenderTarget> rec = Record(m_chart);

  const int left = 75, right = kWidth - 60, top = 20, bottom = kHeight - kFsTimeBand;
  const std::vector<RecordedLine> red = rec->LinesOf(fs_paint::kRed);
  EXPECT_EQ(CountSegments(red, left, top, right, top), 1);
  // Unlike the top line, which stops at the two axes, the bottom line crosses the whole window.
  EXPECT_EQ(CountSegments(red, 0, bottom, kWidth, bottom), 1);
  EXPECT_EQ(CountSegments(red, left, 0, left, bottom), 1);
  EXPECT_EQ(CountSegments(red, right, 0, right, bottom), 1);
  for (const RecordedLine &l : red) EXPECT_FALSE(l.antiAlias);

  const RecordedText *title = rec->FindText(L"分时走势");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->colour, fs_paint::kWhite);
  EXPECT_EQ(title->rc.left, left + 5);
  EXPECT_EQ(title->rc.top, 5);
  const RecordedText *average = rec->FindText(L"均线");
  ASSERT_NE(average, nullptr);
  EXPECT_EQ(average->colour, fs_paint::kYellow);
  EXPECT_GT(average->rc.left, title->rc.left + 15);

  // Labels name the session times while the index starts a minute later, so 21:00 is centred on
  // the slot of 21:01. The end of one session and the start of the next share one label at 09:01,
  // because no room is left between them on the axis.
  const RecordedText *open = rec->FindText(L"21:00");
  const RecordedText *pause = rec->FindText(L"23:00/09:00");
  const RecordedText *close = rec->FindText(L"15:00");
  ASSERT_TRUE(open && pause && close);
  const int x0901 = m_chart->XOfMinute(At(16, 9, 1));
  EXPECT_EQ(CentreX(*open), left);
  EXPECT_EQ(CentreX(*pause), x0901);
  EXPECT_EQ(CentreX(*close), right);
  // In the band under the plot, its line whole above the bottom edge.
  EXPECT_GE(pause->rc.top, bottom);
  EXPECT_LE(pause->rc.top, bottom + 2);
  // Two sessions have one break, hence one dotted line; the start and the end of the day get none.
  int dotted = 0;
  for (const RecordedLine &l : red) dotted += l.style == PS_DOT;
  EXPECT_EQ(dotted, 1);
  EXPECT_EQ(CountSegments(red, x0901, top, x0901, bottom), 1);

  // Every chart widget paints with hard edges and gives smoothing back.
  ASSERT_FALSE(rec->antiAliasValues.empty());
  // Strict alternation also shows that the pairs do not nest: a child painted before its parent
  // restored smoothing would give two false values in a row.
  for (size_t i = 0; i < rec->antiAliasValues.size(); ++i)
    EXPECT_EQ(rec->antiAliasValues[i], i % 2 == 0 ? L"false" : L"true") << i;
  EXPECT_TRUE(rec->antiAlias);
}

TEST_F(FsPaintTest, PricePaneDrawsAxisGridCurveAndAverage) {
  AddContract(Info(L"2701"), Quote(100, 100, "2026-12-16 10:00:00"));
  m_chart->SetContract(Info(L"2701"));
  m_chart->SetMinuteData({Point(16, 9, 1, 100, 1), Point(16, 9, 2, 103, 1), Point(16, 9, 5, 98, 1)});
  // The farthest price (103) and a tenth for room either side of 100.
  EXPECT_DOUBLE_EQ(PricePane()->GetAxisTop(), 103.3);
  // The axis is symmetric around the base price. 103 is 3 away and 98 only 2, so 3 wins for both
  // sides, and with a tenth added the range is 100 plus and minus 3.3.
  EXPECT_DOUBLE_EQ(PricePane()->GetAxisBottom(), 96.7);
  const CRect plot = PricePane()->PlotRect();
  EXPECT_GT(PricePane()->PriceToY(103), plot.top);
  EXPECT_LT(PricePane()->PriceToY(97), plot.bottom);

  RefPtr<RecordingRenderTarget> rec = Record(PricePane());
  // Halving from the bottom matters for an odd height: it puts the line one row lower than halving
  // from the top would.
  const int middle = plot.bottom - plot.Height() / 2;
  EXPECT_EQ(CountSegments(rec->LinesOf(fs_paint::kRed), plot.left - 1, middle, plot.right, middle), 1);
  ASSERT_NE(rec->FindText(L"100"), nullptr);
  ASSERT_NE(rec->FindText(L"0.00%"), nullptr);
  EXPECT_EQ(rec->FindText(L"0.00%")->colour, fs_paint::kWhite);

  const std::vector<FsGridLine> grid = FsPriceGrid(plot);
  ASSERT_FALSE(grid.empty());
  EXPECT_EQ(rec->LinesOf(fs_paint::kDimRed).size(), grid.size());
  int red = 0, green = 0;
  // Each grid line above the middle must have one red label with a plus, and each line below it
  // one green label with a minus. The length check passes over a bare sign.
  for (const RecordedText &t : rec->texts) {
    if (t.text.size() > 1 && t.text[0] == L'+') red += t.colour == fs_paint::kRed;
    if (t.text.size() > 1 && t.text[0] == L'-') green += t.colour == fs_paint::kGreen;
  }
  int above = 0;
  for (const FsGridLine &g : grid) above += g.above;
  EXPECT_EQ(red, above);
  EXPECT_EQ(green, static_cast<int>(grid.size()) - above);

  std::vector<RecordedLine> curve = rec->LinesOf(fs_paint::kCurveWhite);
  ASSERT_EQ(curve.size(), 1u);
  EXPECT_EQ(curve[0].points.size(), 5u);  // 09:01 ... 09:05, the gap filled
  EXPECT_EQ(curve[0].points[1].y, PricePane()->PriceToY(103));
  ASSERT_EQ(rec->LinesOf(fs_paint::kYellow).size(), 1u);
  EXPECT_EQ(rec->LinesOf(fs_paint::kYellow)[0].points.size(), 5u);

  // A pushed minute after a gap: the curve runs flat at 98 up to 09:07.
  PricePane()->OnMinutePush(Point(16, 9, 8, 99, 1));
  rec = Record(PricePane());
  curve = rec->LinesOf(fs_paint::kCurveWhite);
  ASSERT_EQ(curve.size(), 1u);
  // Seven and not eight: the five minutes up to 09:05, then 09:07 and 09:08. A push adds only the
  // minute just before itself, which is enough to keep the line flat, so 09:06 has no point of its
  // own.
  ASSERT_EQ(curve[0].points.size(), 7u);
  EXPECT_EQ(curve[0].points[5].x, m_chart->XOfMinute(At(16, 9, 7)));
  EXPECT_EQ(curve[0].points[5].y, PricePane()->PriceToY(98));
  EXPECT_EQ(curve[0].points[6].x, m_chart->XOfMinute(At(16, 9, 8)));

  // A minute without an x (in the break) ends the paint there.
  PricePane()->OnMinutePush(Point(16, 10, 20, 99, 1));
  rec = Record(PricePane());
  curve = rec->LinesOf(fs_paint::kCurveWhite);
  ASSERT_EQ(curve.size(), 1u);
  EXPECT_EQ(curve[0].points.size(), 7u);
  // The average line is drawn after the curve, so a paint that ends early still shows the curve up
  // to that minute but no average at all.
  EXPECT_TRUE(rec->LinesOf(fs_paint::kYellow).empty());
}

TEST_F(FsPaintTest, WithoutABasePriceTheAxisWaitsForASpan) {
  AddContract(Info(L"2701"), Quote(0, 0, "2026-12-16 10:00:00"));
  m_chart->SetContract(Info(L"2701"));
  // Equal prices and a base price of 0 leave a span of zero, on which no price could be given a
  // row. The pane then skips the grid and the curve.
  m_chart->SetMinuteData({Point(16, 9, 1, 100, 1), Point(16, 9, 2, 100, 1)});
  EXPECT_FALSE(PricePane()->HasAxisSpan());
  RefPtr<RecordingRenderTarget> rec = Record(PricePane());
  EXPECT_TRUE(rec->LinesOf(fs_paint::kCurveWhite).empty());
  EXPECT_TRUE(rec->LinesOf(fs_paint::kDimRed).empty());
  EXPECT_NE(rec->FindText(L"100"), nullptr);  // the middle label still names the price

  // Without a base price the axis spans the day's low to high with room;
  // the middle label is their mean and the percent labels read 0.
  m_chart->SetMinuteData({Point(16, 9, 1, 12, 1), Point(16, 9, 2, 10, 1)});
  // The mean of 12 and 10 is 11 and each lies 1 away; with a tenth added that makes 11 plus and
  // minus 1.1.
  EXPECT_DOUBLE_EQ(PricePane()->GetAxisTop(), 12.1);
  EXPECT_DOUBLE_EQ(PricePane()->GetAxisBottom(), 9.9);
  rec = Record(PricePane());
  EXPECT_NE(rec->FindText(L"11"), nullptr);
  EXPECT_EQ(rec->LinesOf(fs_paint::kCurveWhite).size(), 1u);
  for (const RecordedText &t : rec->texts) {
    if (t.text.find(L'%') != std::wstring::npos) {
      EXPECT_NE(t.text.find(L"0.00%"), std::wstring::npos);
    }
  }
}

TEST_F(FsPaintTest, VolumeBarsAreRedWhiteAndCyan) {
  AddContract(Info(L"2701"), Quote(10, 10, "2026-12-16 10:00:00"));
  m_chart->SetContract(Info(L"2701"));
  // The colour follows the price against the minute before: 09:02 repeats 10 and is white, 09:03
  // falls to 9 and is cyan although its volume rises from 3 to 4. 09:01 has no minute before it
  // and is red.
  m_chart->SetMinuteData({Point(16, 9, 1, 10, 5), Point(16, 9, 2, 10, 3), Point(16, 9, 3, 9, 4)});
  RefPtr<RecordingRenderTarget> rec = Record(VolPane());
  const CRect plot = VolPane()->PlotRect();
  std::vector<std::pair<int, COLORREF>> bars;
  // Bars are picked out by shape: vertical and ending on the bottom of the plot, which leaves out
  // the horizontal grid lines.
  for (const RecordedLine &l : rec->lines)
    if (l.points.size() == 2 && l.points[0].x == l.points[1].x && l.points[1].y == plot.bottom)
      bars.emplace_back(l.points[0].x, l.colour);
  ASSERT_EQ(bars.size(), 3u);
  EXPECT_EQ(bars[0], std::make_pair(m_chart->XOfMinute(At(16, 9, 1)), fs_paint::kRed));
  EXPECT_EQ(bars[1], std::make_pair(m_chart->XOfMinute(At(16, 9, 2)), fs_paint::kWhite));
  EXPECT_EQ(bars[2], std::make_pair(m_chart->XOfMinute(At(16, 9, 3)), fs_paint::kCyan));
  // One grid line per whole 65 pixels of height, so a plot 140 high would have 2.
  EXPECT_EQ(rec->LinesOf(fs_paint::kDimRed).size(), static_cast<size_t>(plot.Height() / 65));
}

TEST_F(FsPaintTest, CrosshairLabelsStayInsideThePlot) {
  AddContract(Info(L"2701"), Quote(10, 10, "2026-12-16 10:00:00"));
  m_chart->SetContract(Info(L"2701"));
  m_chart->SetMinuteData({Point(16, 9, 1, 10, 5), Point(16, 9, 2, 11, 3)});
  const int y = m_chart->GetPricePaneRect().top + 100;
  // The 225 minutes are spread over 665 pixels, about 3 apart, so 76 is nearest to 09:01 at 75. A
  // time label centred there would reach past the left axis, which is the case tested here.
  m_drive->DoubleClickAt(76, y);
  m_drive->MoveTo(76, y);
  RefPtr<RecordingRenderTarget> rec = Record(m_chart->GetDrawView());
  const std::vector<RecordedLine> grey = rec->LinesOf(fs_paint::kCrosshairGrey);
  EXPECT_EQ(CountSegments(grey, 75, y, kWidth - 60, y), 1);
  EXPECT_EQ(CountSegments(grey, 76, 20, 76, kHeight - kFsTimeBand), 1);
  const RecordedText *time = rec->FindText(L"2026-12-16 09:01:00");
  ASSERT_NE(time, nullptr);
  EXPECT_EQ(time->rc.left, 75 + 1);  // the box moved right to start at the plot
  EXPECT_EQ(time->rc.top, kHeight - kFsTimeBand + 1);
  // The text is taken from the overlay itself, so this checks where the label stands, in the
  // margin right of the plot, and not its number.
  const RecordedText *value = rec->FindText(m_chart->GetDrawView()->ValueLabelAt(y).c_str());
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->rc.left, kWidth - 58 + 2);
  EXPECT_EQ(value->rc.top, y + 1);
}

}  // namespace
