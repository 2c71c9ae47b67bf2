// The drawing model: the factory's type table, the anchors' screen points
// recomputed from bar time and price, and the hit test.
#include <memory>
#include <string>

#include "DrawBox/DrawOrderLine.h"
#include "DrawBox/DrawTools.h"
#include "drawbox/drawing_fixture.h"

namespace {

using DrawingModelTest = DrawingTest;

// The codes are written as numbers, not as the kDrawLine constants, so renumbering a constant
// shows up here. These drawings are not appended to the overlay, so the test owns and frees them.
// A new drawing has neither anchors nor a figure until it is loaded or placed.
TEST_F(DrawingModelTest, FactoryBuildsTheToolOfEachTypeCode) {
  struct {
    int type;
    const wchar_t *name;
    int anchors;
  } const table[] = {
      {10001, L"线段", 2},   {10002, L"直线", 2},   {10003, L"水平", 1},   {10004, L"垂直", 1},
      {10005, L"射线", 2},   {10006, L"上45度", 1}, {10007, L"下45度", 1}, {10008, L"平行线", 3},
      {10009, L"通道线", 3}, {10010, L"三角形", 3}, {10011, L"矩形", 2},   {10012, L"圆", 2},
      {10013, L"椭圆", 2},   {10014, L"圆弧", 2},   {10015, L"甘氏线", 2}, {10016, L"阻速线", 2},
      {10017, L"对称角", 2}, {10018, L"多圆弧", 2},
  };
  for (const auto &row : table) {
    SCOPED_TRACE(row.type);
    std::unique_ptr<CDrawLine> drawing(CreateDrawLine(row.type, &m_host, m_overlay.get()));
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(drawing->GetType(), row.type);
    EXPECT_EQ(drawing->GetName(), row.name);
    EXPECT_EQ(drawing->GetAnchorsNeeded(), row.anchors);
    EXPECT_TRUE(drawing->GetAnchors().empty());
    EXPECT_TRUE(drawing->GetPath()->isEmpty());
  }
  // 10003 is the horizontal line at a price, 10004 the vertical one at a bar.
  std::unique_ptr<CDrawLine> priceLevel(CreateDrawLine(10003, &m_host, m_overlay.get()));
  // The class names run across the figures: the level line at a price is a CDrawLineVertical, and
  // the upright line at a bar is a CDrawLineHorizontal. Matching the casts to the names would
  // fail.
  EXPECT_NE(dynamic_cast<CDrawLineVertical *>(priceLevel.get()), nullptr);
  std::unique_ptr<CDrawLine> timeLevel(CreateDrawLine(10004, &m_host, m_overlay.get()));
  EXPECT_NE(dynamic_cast<CDrawLineHorizontal *>(timeLevel.get()), nullptr);

  // 10019 is the draw-order line's own type, yet the factory returns null for it: that line also
  // needs hands and an order type, which CreateDrawLine has no parameters for. The other values
  // lie just outside the range or far from it.
  for (int type : {10019, 10000, 10020, 0, -1}) EXPECT_EQ(CreateDrawLine(type, &m_host, m_overlay.get()), nullptr) << type;
}

// The look is there right after construction, without a Load. Hands and order type come from the
// constructor and can be changed later.
TEST_F(DrawingModelTest, DrawOrderLineHasItsFixedLook) {
  CDrawOrderLine line(&m_host, m_overlay.get(), 5, 2);
  EXPECT_EQ(line.GetType(), 10019);
  EXPECT_EQ(line.GetName(), L"画线下单线");
  EXPECT_EQ(line.GetAnchorsNeeded(), 1);
  EXPECT_EQ(line.GetAttributes().m_show, 1);
  EXPECT_EQ(line.GetAttributes().m_selectColor, 0xff901effu);
  EXPECT_EQ(line.GetAttributes().m_color, 0xffffffffu);
  EXPECT_EQ(line.GetAttributes().m_size, 2);
  EXPECT_EQ(line.GetAttributes().m_style, 1);
  EXPECT_EQ(line.GetHands(), 5);
  EXPECT_EQ(line.GetOrderType(), 2);
  line.SetHands(7);
  line.SetOrderType(4);
  EXPECT_EQ(line.GetHands(), 7);
  EXPECT_EQ(line.GetOrderType(), 4);
}

// Near 4100 a float moves in steps of about 0.0005, so the extra 0.0000001 is lost. A host
// conversion fed with the double would yield 0.9999998, cut to row 0.
TEST_F(DrawingModelTest, AnchorsSitAtTheirBarsCentreAndTheirPriceInSinglePrecision) {
  CDrawLine *drawing = Make(kDrawLineSegment);
  CDrawLineAttRecord attributes;
  attributes.m_show = 1;
  CDrawLinePointRecord a;
  a.m_time = ChartHostStub::BarTime(3);
  // 4099.5000001 in double precision would be y 0; in single it is 4099.5,
  // y 1.
  a.m_price = 4099.5000001;
  CDrawLinePointRecord b;
  b.m_time = ChartHostStub::BarTime(10);
  b.m_price = 3950;
  drawing->Load(attributes, {a, b});

  ASSERT_EQ(drawing->GetAnchors().size(), 2u);
  const CDrawAnchor &first = drawing->GetAnchors()[0];
  EXPECT_EQ(first.m_x, ChartHostStub::BarX(3));
  EXPECT_EQ(first.m_y, 1);
  EXPECT_EQ(first.m_handle.left, first.m_x - 4);
  EXPECT_EQ(first.m_handle.top, first.m_y - 4);
  EXPECT_EQ(first.m_handle.right, first.m_x + 4);
  EXPECT_EQ(first.m_handle.bottom, first.m_y + 4);
  EXPECT_EQ(drawing->GetAnchors()[1].m_x, ChartHostStub::BarX(10));
  EXPECT_EQ(drawing->GetAnchors()[1].m_y, 300);
  // The second anchor is converted last, so the host has its price on record: 3950, which is (4100
  // - 3950) * 2 = row 300.
  EXPECT_EQ(m_host.lastPriceToY, 3950.0f);
  EXPECT_FALSE(drawing->GetPath()->isEmpty());

  drawing->Load(attributes, {a});
  EXPECT_EQ(drawing->GetAnchors().size(), 1u) << "a load replaces the anchors";
}

// Five bars keep bar 2 (x 100) but drop bar 12, so one missing anchor is enough to empty the whole
// figure. The anchors keep their time and price, which is why restoring the bars and recomputing
// is all it takes. The probe (150, 175) is the segment's midpoint, clear of both handles.
TEST_F(DrawingModelTest, AnAnchorWithoutItsBarLeavesTheFigureUnpaintedAndUnhit) {
  CDrawLine *drawing = Loaded(kDrawLineSegment, {{100, 200}, {200, 150}});
  ASSERT_TRUE(drawing->HitTest(POINT{150, 175}));
  EXPECT_EQ(drawing->GetHitPart(), CDrawLine::kHitFigure);

  m_host.SetBars(5);  // bar 12 (x 200) is no longer loaded
  drawing->Recompute(true);
  EXPECT_TRUE(drawing->GetPath()->isEmpty());
  EXPECT_FALSE(drawing->HitTest(POINT{150, 175}));
  EXPECT_EQ(drawing->GetHitPart(), CDrawLine::kHitNothing);

  m_host.SetBars(40);
  drawing->Recompute(true);
  EXPECT_TRUE(drawing->HitTest(POINT{150, 175})) << "a later recompute brings it back";
}

// This anchor has a price but no bar time, so it must not depend on a bar lookup. Its x is 10 px
// inside the plot area, 75 + 10 = 85, and the probe at x 400 is far from that handle, so only the
// line can be hit.
TEST_F(DrawingModelTest, DrawOrderLineSitsInsideThePlotAreaWithoutBars) {
  m_host.SetBars(0);
  CDrawOrderLine *line = OrderLine(1, 1, 4000);
  ASSERT_EQ(line->GetAnchors().size(), 1u);
  EXPECT_EQ(line->GetAnchors()[0].m_x, 85);
  EXPECT_EQ(line->GetAnchors()[0].m_y, 200);
  EXPECT_FALSE(line->GetPath()->isEmpty());
  EXPECT_TRUE(line->HitTest(POINT{400, 201}));
  EXPECT_EQ(line->GetHitPart(), CDrawLine::kHitFigure);
}

// HitTest stores what it found, so GetHitPart and GetHitHandle describe the latest call. A handle
// includes its left and top edges but not its right and bottom ones: around (100, 200) it covers x
// 96 to 103 and y 196 to 203.
TEST_F(DrawingModelTest, HitTestTakesHandlesFirstThenThePath) {
  // A 2-px segment from (100, 200) to (200, 200); a second drawing's anchors
  // overlap: (100, 200) and (105, 203).
  CDrawLine *segment = Loaded(kDrawLineSegment, {{100, 200}, {200, 200}});
  struct {
    const char *what;
    POINT pt;
    int part;
    int handle;
  } const cases[] = {
      {"handle's top-left corner", {96, 196}, CDrawLine::kHitHandle, 0},
      {"inside the second handle", {199, 203}, CDrawLine::kHitHandle, 1},
      {"handle's right edge misses it, the line is near", {104, 200}, CDrawLine::kHitFigure, 0},
      {"4 px from the segment", {150, 204}, CDrawLine::kHitFigure, 0},
      {"6 px from the segment", {150, 206}, CDrawLine::kHitNothing, 0},
      {"far away", {300, 100}, CDrawLine::kHitNothing, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(segment->HitTest(c.pt), c.part != CDrawLine::kHitNothing);
    EXPECT_EQ(segment->GetHitPart(), c.part);
    // The handle index is compared only for handle hits; the 0 in the other rows is a filler.
    if (c.part == CDrawLine::kHitHandle) {
      EXPECT_EQ(segment->GetHitHandle(), c.handle);
    }
  }

  // The bottom edge of a handle misses it too: away from any line.
  CDrawLine *point = Loaded(kDrawLineUp45, {{100, 100}});
  EXPECT_TRUE(point->HitTest(POINT{100, 103}));
  EXPECT_EQ(point->GetHitPart(), CDrawLine::kHitHandle);
  // x 96 is still within the handle's columns, so only y 104 rules it out. The line starts at
  // (100, 100), about 5.7 px away, which is too far for a figure hit.
  EXPECT_FALSE(point->HitTest(POINT{96, 104})) << "bottom edge, and clear of the rising line";

  // Overlapping handles: the anchor placed first wins.
  CDrawLine *triangle = Loaded(kDrawLineTriangle, {{100, 100}, {100, 103}, {150, 150}});
  // (100, 101) lies in the handles of both the first anchor, rows 96 to 103, and the second, rows
  // 99 to 106.
  EXPECT_TRUE(triangle->HitTest(POINT{100, 101}));
  EXPECT_EQ(triangle->GetHitPart(), CDrawLine::kHitHandle);
  EXPECT_EQ(triangle->GetHitHandle(), 0);
}

// The inner probe is 50 px from each side of the rectangle, so nearness to an outline cannot
// explain the hit.
TEST_F(DrawingModelTest, ClosedFiguresAreHitInside) {
  CDrawLine *rectangle = Loaded(kDrawLineRectangle, {{100, 100}, {200, 200}});
  EXPECT_TRUE(rectangle->HitTest(POINT{150, 150}));
  EXPECT_EQ(rectangle->GetHitPart(), CDrawLine::kHitFigure);
  EXPECT_FALSE(rectangle->HitTest(POINT{250, 150}));

  CDrawLine *triangle = Loaded(kDrawLineTriangle, {{100, 200}, {200, 200}, {150, 100}});
  EXPECT_TRUE(triangle->HitTest(POINT{150, 170}));
  EXPECT_EQ(triangle->GetHitPart(), CDrawLine::kHitFigure);
  // (110, 120) is within the triangle's bounding box but outside its left side, which is at x 140
  // on that row, so testing the box alone would fail here.
  EXPECT_FALSE(triangle->HitTest(POINT{110, 120}));
}

}  // namespace
