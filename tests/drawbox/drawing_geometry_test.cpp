// The figure each tool builds, read from the path's figure operations: one
// case table per tool, anchors at bar centres of the stub chart, the
// overlay's right edge at 475 and its bottom at 300.
#include <string>
#include <vector>

#include "DrawBox/DrawOrderLine.h"
#include "drawbox/drawing_fixture.h"
#include "drawbox/recording_path.h"

namespace {

// A row states a figure by the drawing operations expected, so both coordinates and order count.
// Check loads a drawing of the tool from the stored anchors, lets it build into a RecordingPath
// and compares the recorded strings. With fewer anchors than the tool needs, the row tests the
// preview, where `pending` is the mouse position that stands in for the next anchor; with all
// anchors placed, `pending` is ignored. Empty ops mean that the tool draws nothing.
struct GeometryCase {
  const char *what;
  std::vector<POINT> anchors;
  POINT pending;
  std::vector<std::string> ops;
};

class DrawingGeometryTest : public DrawingTest {
 protected:
  // Loaded hands each drawing to the overlay, which keeps it until TearDown. The raw pointer must
  // not be deleted here, and the drawings of earlier rows stay alive beside the current one.
  void Check(int type, const std::vector<GeometryCase> &cases) {
    for (const GeometryCase &c : cases) {
      SCOPED_TRACE(c.what);
      CDrawLine *drawing = Loaded(type, c.anchors, c.pending);
      RecordingPath path;
      drawing->BuildPath(&path);
      EXPECT_EQ(path.ops, c.ops);
      // The drawing's own path holds as many figures as were recorded.
      EXPECT_EQ(drawing->GetPath()->isEmpty(), c.ops.empty());
    }
  }
};

// The preview takes the mouse as it is: x 153 is no bar centre (those lie at 80 + 10 i), yet the
// segment ends there.
TEST_F(DrawingGeometryTest, SegmentFollowsTheMouseThenJoinsItsAnchors) {
  Check(kDrawLineSegment, {
                              {"creating", {{100, 200}}, {153, 101}, {"open 100,200 153,101"}},
                              {"complete", {{100, 200}, {200, 150}}, {0, 0}, {"open 100,200 200,150"}},
                          });
}

// Two points give the slope, here -0.5, and the line is extended to x 0 and x 475: 200 + 50 = 250
// and 200 - 187.5 = 12.5, cut to 12. The third row ends at -177.5 and expects -177, which rounding
// down would turn into -178. Equal x values have no slope, so that case runs from top to bottom
// instead.
TEST_F(DrawingGeometryTest, StraightLineRunsAcrossTheOverlay) {
  Check(kDrawLineStraight,
        {
            {"creating", {{100, 200}}, {200, 150}, {"open 0,250 475,12"}},
            {"complete", {{100, 200}, {200, 150}}, {0, 0}, {"open 0,250 475,12"}},
            {"truncated towards zero", {{100, 10}, {200, -40}}, {0, 0}, {"open 0,60 475,-177"}},
            {"one x: vertical across", {{100, 200}, {100, 100}}, {0, 0}, {"open 100,0 100,300"}},
        });
}

// Row 201 is stored as price 4100 - 201 / 2.0 = 3999.5 and must come back as the same row. The
// line starts at x 0, not at the plot area's left edge 75.
TEST_F(DrawingGeometryTest, HorizontalAndVerticalLinesSpanTheOverlay) {
  Check(kDrawLinePriceLevel, {{"at the price", {{100, 201}}, {0, 0}, {"open 0,201 475,201"}}});
  Check(kDrawLineTimeLevel, {{"at the bar", {{100, 201}}, {0, 0}, {"open 100,0 100,300"}}});
}

TEST_F(DrawingGeometryTest, HorizontalLineLabelsItsPriceWithTwoDecimals) {
  CDrawLine *drawing = Loaded(kDrawLinePriceLevel, {{100, 201}});
  ASSERT_EQ(drawing->GetLabels().size(), 1u);
  EXPECT_EQ(drawing->GetLabels()[0].m_pos.x, 475);
  EXPECT_EQ(drawing->GetLabels()[0].m_pos.y, 201);
  EXPECT_EQ(drawing->GetLabels()[0].m_text, L"3999.50");  // the chart's own format has one decimal
  drawing->Recompute(true);
  EXPECT_EQ(drawing->GetLabels().size(), 1u) << "labels are rebuilt, not added to";
}

// The second point only gives the direction; the ray passes through it to the edge on that side.
// Leftwards from (300, 200) with slope 0.5 it reaches 200 - 150 = 50 at x 0. With equal x values
// the sign of the y difference picks the top or the bottom.
TEST_F(DrawingGeometryTest, RayRunsToTheEdgeOnItsSecondPointsSide) {
  Check(kDrawLineRay, {
                          {"creating, to the right", {{100, 200}}, {200, 150}, {"open 100,200 475,12"}},
                          {"to the right", {{100, 200}, {200, 150}}, {0, 0}, {"open 100,200 475,12"}},
                          {"to the left", {{300, 200}, {200, 150}}, {0, 0}, {"open 300,200 0,50"}},
                          {"one x, up", {{100, 200}, {100, 100}}, {0, 0}, {"open 100,200 100,0"}},
                          {"one x, down", {{100, 200}, {100, 250}}, {0, 0}, {"open 100,200 100,300"}},
                      });
}

// The y limit is 1048576 either way from zero as seen here at the top. Cutting y alone would bend
// the line, so x moves with it: 1048776 px of height at 100200 px per column is 10.47 columns, and
// 100 + 10.47 is cut to 110.
TEST_F(DrawingGeometryTest, SteepLinesAreCutAtTheCoordinateLimitKeepingTheirDirection) {
  // Through (101, -100000) the ray would reach y -37,574,800 at the right edge.
  Check(kDrawLineRay, {{"steep", {{100, 200}}, {101, -100000}, {"open 100,200 110,-1048576"}}});
}

// The slope is one pixel per pixel, so 375 columns to the right edge change y by 375: 200 - 375 =
// -175 and 200 + 375 = 575. Neither end is clipped to the overlay's height.
TEST_F(DrawingGeometryTest, FortyFiveDegreeLinesRunToTheRightEdge) {
  Check(kDrawLineUp45, {{"up", {{100, 200}}, {0, 0}, {"open 100,200 475,-175"}}});
  Check(kDrawLineDown45, {{"down", {{100, 200}}, {0, 0}, {"open 100,200 475,575"}}});
}

// The parallel takes the base's slope through the third point: from (150, 100) at -0.5 it meets x
// 0 at 175 and x 475 at -62.5, cut to -62. A vertical base has no slope to copy, so its parallel
// is the vertical at the third point's x.
TEST_F(DrawingGeometryTest, ParallelDrawsTheBaseAndOneParallel) {
  Check(kDrawLineParallel,
        {
            {"one anchor: the line to the mouse", {{100, 200}}, {200, 150}, {"open 0,250 475,12"}},
            {"two anchors: parallel through the mouse",
             {{100, 200}, {200, 150}},
             {150, 100},
             {"open 0,250 475,12", "open 0,175 475,-62"}},
            {"complete", {{100, 200}, {200, 150}, {150, 100}}, {0, 0}, {"open 0,250 475,12", "open 0,175 475,-62"}},
            {"vertical base", {{100, 200}, {100, 100}, {150, 120}}, {0, 0}, {"open 100,0 100,300", "open 150,0 150,300"}},
        });
}

// At x 150 the base is at 175 and C at 100, hence the 75 px. The mirror line is the base moved
// down by that much, 325 at x 0 and 87.5, cut to 87, at x 475. For a vertical base the offset is
// taken in x: C is 50 px to the right, so the mirror lies at 50.
TEST_F(DrawingGeometryTest, ChannelMirrorsTheParallelAtEqualVerticalDistance) {
  // C lies 75 px above the base at its x; the mirror line passes 75 px below.
  Check(kDrawLineChannel,
        {
            {"complete",
             {{100, 200}, {200, 150}, {150, 100}},
             {0, 0},
             {"open 0,250 475,12", "open 0,175 475,-62", "open 0,325 475,87"}},
            {"vertical base: mirrored sideways",
             {{100, 200}, {100, 100}, {150, 120}},
             {0, 0},
             {"open 100,0 100,300", "open 150,0 150,300", "open 50,0 50,300"}},
        });
}

TEST_F(DrawingGeometryTest, TriangleClosesOnceTwoAnchorsArePlaced) {
  Check(kDrawLineTriangle,
        {
            {"one anchor: open", {{100, 200}}, {150, 100}, {"open 100,200 150,100"}},
            {"two anchors: closed with the mouse", {{100, 200}, {200, 250}}, {150, 100}, {"closed 100,200 200,250 150,100"}},
            {"complete", {{100, 200}, {200, 250}, {150, 120}}, {0, 0}, {"closed 100,200 200,250 150,120"}},
        });
}

// Rectangle and oval pass their corners on in the order placed, even when left exceeds right. The
// circle has its centre at the first anchor and runs through the second: offsets 30 and 40 give
// 50, offsets 10 and 1 give the root of 101, 10.050. A zero radius draws nothing.
TEST_F(DrawingGeometryTest, RectangleOvalAndCircle) {
  Check(kDrawLineRectangle, {{"corners as placed", {{200, 100}, {100, 250}}, {0, 0}, {"rect 200,100,100,250"}}});
  Check(kDrawLineOval, {{"in the anchors' rectangle", {{100, 200}, {200, 150}}, {0, 0}, {"oval 100,200,200,150"}}});
  Check(kDrawLineCircle, {
                             {"radius 50", {{100, 200}, {130, 240}}, {0, 0}, {"circle 100,200 r=50.000"}},
                             {"radius unrounded", {{100, 200}, {110, 201}}, {0, 0}, {"circle 100,200 r=10.050"}},
                             {"coincident points", {{100, 200}, {100, 200}}, {0, 0}, {}},
                         });
}

// The ellipse is as wide as the two x values are apart and centred on the first point's y, with
// the y difference as half height: 200 and 250 give 150 to 250. Angles run clockwise from the
// right, so 0+180 is the lower half. No width or no height leaves no figure.
TEST_F(DrawingGeometryTest, ArcIsTheHalfEllipseOnTheSecondPointsSide) {
  Check(kDrawLineArc, {
                          {"below: lower half", {{100, 200}, {200, 250}}, {0, 0}, {"arc 100,150,200,250 0+180"}},
                          {"above: upper half", {{100, 200}, {200, 150}}, {0, 0}, {"arc 100,150,200,250 180+180"}},
                          {"left and below", {{200, 200}, {100, 260}}, {0, 0}, {"arc 100,140,200,260 0+180"}},
                          {"preview: the mouse is the second point", {{100, 200}}, {200, 250}, {"arc 100,150,200,250 0+180"}},
                          {"one x", {{100, 200}, {100, 250}}, {0, 0}, {}},
                          {"one price", {{100, 200}, {200, 200}}, {0, 0}, {}},
                      });
}

// Four lines take 1/8, 1/4, 1/3 and 1/2 of the height over the full width, the fifth goes through
// the second point, and four take the same parts of the width at full height. The parts are whole
// pixels: a third of 80 is 26, so the third line ends at 200 - 375 * 26 / 80, cut to 78. A second
// point that is not to the right, or is level, leaves a single line.
TEST_F(DrawingGeometryTest, GannFanDrawsNineLinesInOrder) {
  // With a width of 5 px, 1/4 and 1/3 both become 1 px, so two lines coincide at -18550, and 1/2
  // becomes 2 px.
  const std::vector<std::string> narrow = {
      "open 100,200 475,-250",   "open 100,200 475,-700",   "open 100,200 475,-1000",
      "open 100,200 475,-1675",  "open 100,200 475,-3550",  "open 100,200 100,0",  // 1/8 of 5 px: straight up
      "open 100,200 475,-18550", "open 100,200 475,-18550", "open 100,200 475,-9175"};
  Check(kDrawLineGann,
        {
            {"up and right",
             {{100, 200}, {180, 120}},
             {0, 0},
             {"open 100,200 475,153", "open 100,200 475,106", "open 100,200 475,78", "open 100,200 475,12",
              "open 100,200 475,-175", "open 100,200 475,-2800", "open 100,200 475,-1300", "open 100,200 475,-953",
              "open 100,200 475,-550"}},
            {"narrower than 8 px", {{100, 200}}, {105, 150}, narrow},
            {"second point left and above", {{100, 200}, {90, 150}}, {0, 0}, {"open 100,200 100,0"}},
            {"second point straight below", {{100, 200}, {100, 250}}, {0, 0}, {"open 100,200 100,300"}},
            {"second point level", {{100, 200}, {200, 200}}, {0, 0}, {"open 100,200 475,200"}},
        });
}

// The height of 60 px is split into 20, 40 and 60 over a width of 80. Over 375 columns these fall
// 93.75, 187.5 and 281.25 px, giving 293, 387 and 481.
TEST_F(DrawingGeometryTest, SpeedLinesDrawThirdsThenTheSecondPoint) {
  Check(kDrawLineStop,
        {
            {"down and right",
             {{100, 200}, {180, 260}},
             {0, 0},
             {"open 100,200 475,293", "open 100,200 475,387", "open 100,200 475,481"}},
            {"second point left and below", {{100, 200}, {90, 250}}, {0, 0}, {"open 100,200 100,300"}},
            {"second point level", {{100, 200}, {200, 200}}, {0, 0}, {"open 100,200 475,200"}},
        });
}

// The second anchor is the apex. From it come a vertical back to A's row and the mirrored leg,
// which goes on away from A: slope 2 over 325 columns gives 100 + 650 = 750. With the apex
// straight above A, the mirrored leg runs down to the bottom edge.
TEST_F(DrawingGeometryTest, SymmetricAngleMirrorsItsLegToTheEdge) {
  Check(kDrawLineSymmetric,
        {
            {"apex right of A",
             {{100, 200}, {150, 100}},
             {0, 0},
             {"open 100,200 150,100", "open 150,100 150,200", "open 150,100 475,750"}},
            {"apex left of A",
             {{300, 200}, {250, 100}},
             {0, 0},
             {"open 300,200 250,100", "open 250,100 250,200", "open 250,100 0,600"}},
            {"apex above A",
             {{100, 200}, {100, 100}},
             {0, 0},
             {"open 100,200 100,100", "open 100,100 100,200", "open 100,100 100,300"}},
        });
}

// The arcs are centred on S, the second point, and open towards A. A distance of 50 gives radii
// 18, 25 and 31, which match 3/8, 1/2 and 5/8 of it with the fraction dropped.
TEST_F(DrawingGeometryTest, ConcentricHalfCirclesLieOnAsSide) {
  Check(kDrawLineCircleArc,
        {
            {"S above A: lower halves",
             {{100, 200}, {130, 160}},
             {0, 0},
             {"open 100,200 130,160", "arc 112,142,148,178 0+180", "arc 105,135,155,185 0+180",
              "arc 99,129,161,191 0+180"}},
            {"S below A: upper halves",
             {{100, 200}, {130, 240}},
             {0, 0},
             {"open 100,200 130,240", "arc 112,222,148,258 180+180", "arc 105,215,155,265 180+180",
              "arc 99,209,161,271 180+180"}},
            {"coincident points", {{100, 200}, {100, 200}}, {0, 0}, {}},
        });
}

// The label joins the order type's words, the number of hands and the price; type 0 has no words,
// so its label starts with the count. The line itself starts at x 0, but the label sits at the
// plot area's left edge, 75.
TEST_F(DrawingGeometryTest, DrawOrderLineSpansTheOverlayWithItsLabelAtTheLeft) {
  struct {
    int orderType;
    const wchar_t *label;
  } const cases[] = {
      {1, L"买开3手 3999.5"}, {2, L"卖开3手 3999.5"}, {3, L"买平3手 3999.5"},
      {4, L"卖平3手 3999.5"}, {5, L"反3手 3999.5"},   {0, L"3手 3999.5"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.orderType);
    CDrawOrderLine *line = OrderLine(3, c.orderType, 3999.5);
    RecordingPath path;
    line->BuildPath(&path);
    EXPECT_EQ(path.ops, std::vector<std::string>{"open 0,201 475,201"});
    ASSERT_EQ(line->GetLabels().size(), 1u);
    EXPECT_EQ(line->GetLabels()[0].m_pos.x, 75);
    EXPECT_EQ(line->GetLabels()[0].m_pos.y, 201);
    EXPECT_EQ(line->GetLabels()[0].m_text, c.label);
  }
}

}  // namespace
