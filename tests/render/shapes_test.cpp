// Pixel checks of lines, rectangles, arcs, pens, clipping, alpha and the
// viewport with anti-aliasing off, where every pixel is either painted or
// not.
#include <vector>

#include "render_fixture.h"

namespace SOUI::testing {
namespace {

class ShapesTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    ASSERT_TRUE(m_rt->SetAttribute(L"antiAlias", L"false"));
    UsePen(PS_SOLID, kWhite, 1);
  }
  void Line(int x0, int y0, int x1, int y1) {
    const POINT pts[] = {{x0, y0}, {x1, y1}};
    m_rt->DrawLines(pts, 2);
  }
};

TEST_F(ShapesTest, OnePixelLinesCoverExactlyTheirRowOrColumn) {
  Line(10, 20, 30, 20);
  EXPECT_EQ(PaintedBox(), (RECT{10, 20, 30, 21}));  // end point excluded, as in GDI

  const RECT all{0, 0, 100, 100};
  m_rt->FillSolidRect(&all, kBlack);
  Line(40, 5, 40, 50);
  EXPECT_EQ(PaintedBox(), (RECT{40, 5, 41, 50}));
}

TEST_F(ShapesTest, ThreePixelLineIsCentredOnItsRow) {
  UsePen(PS_SOLID, kWhite, 3);
  Line(10, 20, 30, 20);
  EXPECT_EQ(PaintedBox(), (RECT{10, 19, 30, 22}));
}

TEST_F(ShapesTest, PolylineVisitsEveryPoint) {
  const POINT pts[] = {{10, 10}, {50, 10}, {50, 60}};
  m_rt->DrawLines(pts, 3);
  EXPECT_TRUE(Painted(30, 10));
  EXPECT_TRUE(Painted(50, 35));
  EXPECT_FALSE(Painted(30, 35));
  EXPECT_EQ(PaintedBox(), (RECT{10, 10, 51, 60}));
}

TEST_F(ShapesTest, RectangleOutlineAndFillCoverTheRectanglesOwnPixels) {
  const RECT rc{10, 10, 30, 25};
  m_rt->DrawRectangle(&rc);
  EXPECT_EQ(PaintedBox(), rc);
  EXPECT_EQ(Row(10, 10, 30), std::string(20, '#'));
  EXPECT_EQ(Row(17, 9, 31), ".#" + std::string(18, '.') + "#.");
  EXPECT_EQ(Row(24, 10, 30), std::string(20, '#'));

  RefPtr<IBrush> brush;
  ASSERT_TRUE(m_rt->CreateSolidColorBrush(kRed, brush.Receive()));
  m_rt->SelectObject(brush.get());
  const RECT inner{50, 50, 60, 55};
  m_rt->FillRectangle(&inner);
  EXPECT_EQ(m_rt->GetPixel(50, 50), kRed);
  EXPECT_EQ(m_rt->GetPixel(59, 54), kRed);
  EXPECT_EQ(m_rt->GetPixel(60, 54), kBlack);
  EXPECT_EQ(m_rt->GetPixel(59, 55), kBlack);
}

TEST_F(ShapesTest, UnnormalisedRectangleIsDrawnAsNormalised) {
  const RECT rc{30, 25, 10, 10};
  m_rt->DrawRectangle(&rc);
  EXPECT_EQ(PaintedBox(), (RECT{10, 10, 30, 25}));
}

// One row of a 1-pixel pen of each style from x = 0 to 60.
TEST_F(ShapesTest, PenStylesLeaveGapsWhereTheirPatternsSay) {
  struct Case {
    int style;
    const char *row;
  } cases[] = {
      {PS_SOLID, "############################################################"},
      {PS_DASH, "##################......##################......############"},
      {PS_DOT, "###...###...###...###...###...###...###...###...###...###..."},
      {PS_DASHDOT, "#########......###......#########......###......#########..."},
      {PS_DASHDOTDOT, "#########...###...###...#########...###...###...#########..."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.style);
    const RECT all{0, 0, 100, 100};
    m_rt->FillSolidRect(&all, kBlack);
    UsePen(c.style, kWhite, 1);
    Line(0, 5, 60, 5);
    EXPECT_EQ(Row(5, 0, 60), c.row);
  }
}

TEST_F(ShapesTest, WidePenStretchesItsDashes) {
  UsePen(PS_DOT, kWhite, 2);
  Line(0, 5, 24, 5);
  EXPECT_EQ(Row(5, 0, 24), "######......######......");
}

TEST_F(ShapesTest, SelectObjectHandsBackThePreviousPen) {
  RefPtr<IPen> first, second;
  ASSERT_TRUE(m_rt->CreatePen(PS_SOLID, kRed, 1, first.Receive()));
  ASSERT_TRUE(m_rt->CreatePen(PS_DASH, kWhite, 2, second.Receive()));
  m_rt->SelectObject(first.get());
  IRenderObj *previous = nullptr;
  ASSERT_TRUE(m_rt->SelectObject(second.get(), &previous));
  EXPECT_EQ(previous, first.get());
  EXPECT_EQ(m_rt->GetCurrentObject(OT_PEN), second.get());
  m_rt->SelectObject(previous);
  previous->Release();
  Line(0, 5, 10, 5);
  EXPECT_EQ(m_rt->GetPixel(5, 5), kRed);

  RefPtr<IPath> path;
  ASSERT_TRUE(m_factory->CreatePath(path.Receive()));
  EXPECT_FALSE(m_rt->SelectObject(path.get()));
}

TEST_F(ShapesTest, PushedClipCutsDrawingAndPopRestoresIt) {
  const RECT clip{20, 20, 40, 40};
  m_rt->PushClipRect(&clip, RGN_AND);
  const RECT all{0, 0, 100, 100};
  m_rt->FillSolidRect(&all, kRed);
  EXPECT_EQ(PaintedBox(), clip);

  const RECT inner{30, 0, 100, 35};
  m_rt->PushClipRect(&inner, RGN_AND);
  RECT box;
  m_rt->GetClipBox(&box);
  EXPECT_EQ(box, (RECT{30, 20, 40, 35}));
  m_rt->PopClip();
  m_rt->GetClipBox(&box);
  EXPECT_EQ(box, clip);

  m_rt->PopClip();
  m_rt->GetClipBox(&box);
  EXPECT_EQ(box, all);
  Line(0, 90, 100, 90);
  EXPECT_EQ(Row(90), std::string(100, '#'));
}

TEST_F(ShapesTest, ClipReplacedWithRgnCopy) {
  const RECT first{0, 0, 10, 10};
  const RECT second{50, 50, 60, 60};
  m_rt->PushClipRect(&first, RGN_AND);
  m_rt->PushClipRect(&second, RGN_COPY);
  const RECT all{0, 0, 100, 100};
  m_rt->FillSolidRect(&all, kRed);
  EXPECT_EQ(PaintedBox(), second);
  m_rt->PopClip();
  m_rt->PopClip();
}

TEST_F(ShapesTest, TranslucentRedOverBlackBlends) {
  const RECT rc{0, 0, 10, 10};
  m_rt->FillSolidRect(&rc, RGBA(255, 0, 0, 150));
  const COLORREF px = m_rt->GetPixel(5, 5);
  EXPECT_NEAR(GetRValue(px), 150, 1);
  EXPECT_EQ(GetGValue(px), 0);
  EXPECT_EQ(GetBValue(px), 0);
  EXPECT_EQ(GetAValue(px), 255);

  UsePen(PS_SOLID, RGBA(255, 0, 0, 150), 1);
  Line(20, 20, 40, 20);
  EXPECT_NEAR(GetRValue(m_rt->GetPixel(30, 20)), 150, 1);
}

TEST_F(ShapesTest, ViewportOffsetShiftsDrawingButNotPushedClips) {
  POINT old{-1, -1};
  m_rt->OffsetViewportOrg(10, 20, &old);
  EXPECT_EQ(old.x, 0);
  POINT org;
  m_rt->GetViewportOrg(&org);
  EXPECT_EQ(org.x, 10);
  EXPECT_EQ(org.y, 20);

  const RECT rc{0, 0, 5, 5};
  m_rt->FillSolidRect(&rc, kRed);
  m_rt->SetViewportOrg(POINT{0, 0});
  EXPECT_EQ(PaintedBox(), (RECT{10, 20, 15, 25}));

  // A clip pushed under one origin stays put on the surface when the origin
  // moves, and the clip box follows the logical coordinates.
  m_rt->SetViewportOrg(POINT{50, 50});
  const RECT clip{0, 0, 10, 10};
  m_rt->PushClipRect(&clip, RGN_AND);
  m_rt->SetViewportOrg(POINT{40, 40});
  RECT box;
  m_rt->GetClipBox(&box);
  EXPECT_EQ(box, (RECT{10, 10, 20, 20}));
  const RECT wide{0, 0, 100, 100};
  m_rt->FillSolidRect(&wide, kWhite);
  m_rt->PopClip();
  m_rt->SetViewportOrg(POINT{0, 0});
  EXPECT_EQ(m_rt->GetPixel(55, 55), kWhite);
  EXPECT_EQ(m_rt->GetPixel(45, 45), kBlack);
  EXPECT_EQ(m_rt->GetPixel(61, 61), kBlack);
}

// Opaque straight lines and solid outlines are written into the pixels
// directly; a translucent colour of the same shape still goes through
// Cairo's stroke. Both must cover the same pixels, in every width and
// direction, under a clip and a moved origin.
TEST_F(ShapesTest, DirectPixelShapesCoverWhatCairoStrokes) {
  struct Shape {
    int width;
    RECT r;         // the segment from (left, top) to (right, bottom), or the outline
    bool outline;
  };
  const Shape shapes[] = {
      {1, {10, 20, 30, 20}, false}, {1, {30, 20, 10, 20}, false}, {1, {40, 5, 40, 50}, false},
      {1, {40, 50, 40, 5}, false},  {2, {10, 20, 30, 20}, false}, {3, {40, 50, 40, 5}, false},
      {4, {10, 20, 30, 20}, false}, {2, {40, 5, 40, 50}, false},  {4, {40, 50, 40, 5}, false},
      {3, {7, 7, 7, 7}, false},     {1, {2, 90, 99, 90}, false},
      {1, {10, 10, 30, 25}, true},  {2, {10, 10, 30, 25}, true},  {3, {30, 25, 10, 10}, true},
      {1, {60, 60, 62, 70}, true},  {4, {5, 50, 95, 95}, true},
  };
  const RECT clip{5, 8, 88, 80};
  for (const Shape &shape : shapes) {
    std::string pictures[2];
    for (int pass = 0; pass < 2; ++pass) {
      MakeTarget(100, 100);
      ASSERT_TRUE(m_rt->SetAttribute(L"antiAlias", L"false"));
      UsePen(PS_SOLID, pass == 0 ? kWhite : RGBA(0xFF, 0xFF, 0xFF, 0x80), shape.width);
      m_rt->PushClipRect(&clip, RGN_AND);
      m_rt->SetViewportOrg(POINT{3, -2});
      if (shape.outline) m_rt->DrawRectangle(&shape.r);
      else Line(shape.r.left, shape.r.top, shape.r.right, shape.r.bottom);
      m_rt->SetViewportOrg(POINT{0, 0});
      m_rt->PopClip();
      for (int y = 0; y < 100; ++y) pictures[pass] += Row(y) + "\n";
    }
    EXPECT_EQ(pictures[0], pictures[1]) << "width " << shape.width << (shape.outline ? " outline " : " line ")
                                        << ::testing::PrintToString(shape.r);
  }
}

// Horizontal and vertical lines of every pen style are painted as
// whole-pixel boxes, one per dash, without Cairo's stroker. They must give
// the pixels, colour for colour, that Cairo's stroke of the same segment
// gives (drawn here as a path), in both directions, every width, opaque or
// blended over a background, under a clip and a moved origin.
TEST_F(ShapesTest, StraightLinesPaintWhatCairoStrokes) {
  const int styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT};
  const RECT segments[] = {
      {2, 20, 57, 20}, {57, 21, 2, 21}, {30, 3, 30, 58}, {31, 58, 31, 3}, {4, 40, 11, 40}, {9, 9, 9, 9},
  };
  const COLORREF colours[] = {kWhite, RGBA(255, 0, 0, 150), RGBA(200, 100, 37, 150), RGBA(17, 230, 129, 0x80),
                              RGBA(255, 255, 255, 1)};
  const RECT clip{5, 8, 50, 55};
  constexpr int kSize = 60;
  for (const int style : styles) {
    for (const int width : {1, 2, 3}) {
      for (const RECT &segment : segments) {
        for (const COLORREF colour : colours) {
          std::vector<COLORREF> pictures[2];
          for (int pass = 0; pass < 2; ++pass) {
            MakeTarget(kSize, kSize);
            const RECT all{0, 0, kSize, kSize};
            m_rt->FillSolidRect(&all, RGBA(40, 90, 160, 255));
            ASSERT_TRUE(m_rt->SetAttribute(L"antiAlias", L"false"));
            UsePen(style, colour, width);
            m_rt->PushClipRect(&clip, RGN_AND);
            m_rt->SetViewportOrg(POINT{3, -2});
            const POINT ends[] = {{segment.left, segment.top}, {segment.right, segment.bottom}};
            if (pass == 0) {
              m_rt->DrawLines(ends, 2);
            } else {
              RefPtr<IPath> path;
              ASSERT_TRUE(m_factory->CreatePath(path.Receive()));
              path->addPoly(ends, 2, false);
              m_rt->DrawPath(path.get());
            }
            m_rt->SetViewportOrg(POINT{0, 0});
            m_rt->PopClip();
            for (int y = 0; y < kSize; ++y)
              for (int x = 0; x < kSize; ++x) pictures[pass].push_back(m_rt->GetPixel(x, y));
          }
          EXPECT_TRUE(pictures[0] == pictures[1])
              << "style " << style << " width " << width << " colour " << std::hex << colour << std::dec << " "
              << ::testing::PrintToString(segment);
        }
      }
    }
  }
}

// Clips reach Cairo only when Cairo draws: a clip pushed and popped with
// nothing drawn, or drawn into only through the pixels, must not linger in
// what Cairo draws afterwards, and a popped inner clip must give way to the
// outer one.
TEST_F(ShapesTest, CairoDrawingFollowsTheClipStackAfterPops) {
  const RECT outer{10, 10, 90, 90};
  const RECT inner{40, 40, 50, 50};
  const POINT diagonal[] = {{0, 0}, {100, 100}};
  m_rt->PushClipRect(&outer, RGN_AND);
  m_rt->PushClipRect(&inner, RGN_AND);
  m_rt->DrawLines(diagonal, 2);  // Cairo now holds the inner clip
  EXPECT_EQ(PaintedBox(), inner);
  m_rt->PopClip();
  m_rt->DrawLines(diagonal, 2);
  EXPECT_EQ(PaintedBox(), outer);
  m_rt->PopClip();

  const RECT all{0, 0, 100, 100};
  m_rt->FillSolidRect(&all, kBlack);
  m_rt->PushClipRect(&inner, RGN_AND);
  m_rt->FillSolidRect(&all, kRed);  // straight to the pixels
  m_rt->PopClip();
  m_rt->PushClipRect(&outer, RGN_AND);
  m_rt->PopClip();
  m_rt->DrawLines(diagonal, 2);
  EXPECT_EQ(m_rt->GetPixel(5, 5), kWhite);
  EXPECT_EQ(m_rt->GetPixel(95, 95), kWhite);
  EXPECT_EQ(m_rt->GetPixel(45, 44), kRed);
}

TEST_F(ShapesTest, ArcFromZeroSweeping180IsTheLowerHalf) {
  const RECT rc{20, 20, 80, 80};
  m_rt->DrawArc(&rc, 0.0f, 180.0f, false);
  const RECT box = PaintedBox();
  EXPECT_GE(box.top, 49);
  EXPECT_EQ(box.bottom, 80);
  EXPECT_EQ(box.left, 20);
  EXPECT_EQ(box.right, 80);
  EXPECT_TRUE(Painted(50, 79));

  m_rt->FillSolidRect(&rc, kBlack);
  m_rt->DrawArc(&rc, -90.0f, 90.0f, false);  // 12 o'clock to 3 o'clock
  const RECT quarter = PaintedBox();
  EXPECT_GE(quarter.left, 49);
  EXPECT_LE(quarter.bottom, 51);
  EXPECT_TRUE(Painted(50, 20));
}

// A ring's arc: a geometric pen strokes centred on the ellipse, so a pen 10
// wide on a rectangle inset by 5 fills the outer square exactly; its flat
// ends stop at the arc's end angles.
TEST_F(ShapesTest, GeometricPenArcIsCentredOnTheEllipseWithFlatEnds) {
  UsePen(PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_SOLID, kWhite, 10);
  const RECT rc{15, 15, 85, 85};
  m_rt->DrawArc(&rc, 0.0f, 360.0f, false);
  EXPECT_EQ(PaintedBox(), (RECT{10, 10, 90, 90}));
  EXPECT_FALSE(Painted(50, 50));
  EXPECT_TRUE(Painted(50, 12));

  const RECT all{0, 0, 100, 100};
  m_rt->FillSolidRect(&all, kBlack);
  m_rt->DrawArc(&rc, -90.0f, 90.0f, false);  // the top to 3 o'clock, clockwise
  EXPECT_TRUE(Painted(52, 12));
  EXPECT_TRUE(Painted(87, 48));
  EXPECT_FALSE(Painted(47, 12));  // the flat start: nothing left of the top
  EXPECT_FALSE(Painted(87, 53));  // nor below 3 o'clock
  EXPECT_FALSE(Painted(13, 50));

  // A cosmetic pen of the same width stays inside the rectangle.
  m_rt->FillSolidRect(&all, kBlack);
  UsePen(PS_SOLID, kWhite, 10);
  m_rt->DrawArc(&rc, 0.0f, 360.0f, false);
  EXPECT_EQ(PaintedBox(), rc);
}

TEST_F(ShapesTest, EllipseStaysInsideItsRectangle) {
  const RECT rc{10, 30, 90, 70};
  m_rt->DrawEllipse(&rc);
  EXPECT_EQ(PaintedBox(), rc);
  EXPECT_FALSE(Painted(50, 50));

  RefPtr<IBrush> brush;
  ASSERT_TRUE(m_rt->CreateSolidColorBrush(kRed, brush.Receive()));
  m_rt->SelectObject(brush.get());
  m_rt->FillEllipse(&rc);
  EXPECT_EQ(m_rt->GetPixel(50, 50), kRed);
  EXPECT_EQ(m_rt->GetPixel(11, 31), kBlack);
}

TEST_F(ShapesTest, AntiAliasSwitchChangesEdgePixels) {
  EXPECT_FALSE(m_rt->SetAttribute(L"antiAlias", L"maybe"));
  EXPECT_FALSE(m_rt->SetAttribute(L"colour", L"true"));
  ASSERT_TRUE(m_rt->SetAttribute(L"antiAlias", L"true"));
  const POINT pts[] = {{0, 0}, {90, 30}};
  m_rt->DrawLines(pts, 2);
  int partial = 0;
  for (int x = 0; x < 90; ++x) {
    for (int y = 0; y < 32; ++y) {
      const BYTE r = GetRValue(m_rt->GetPixel(x, y));
      if (r > 0 && r < 255) ++partial;
    }
  }
  EXPECT_GT(partial, 0);

  const RECT all{0, 0, 100, 100};
  m_rt->FillSolidRect(&all, kBlack);
  ASSERT_TRUE(m_rt->SetAttribute(L"antiAlias", L"false"));
  m_rt->DrawLines(pts, 2);
  for (int x = 0; x < 90; ++x) {
    for (int y = 0; y < 32; ++y) {
      const BYTE r = GetRValue(m_rt->GetPixel(x, y));
      ASSERT_TRUE(r == 0 || r == 255) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace SOUI::testing
