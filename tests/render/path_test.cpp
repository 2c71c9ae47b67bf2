// The render path's figures and point test: within max(pen width, 5)
// pixels of an outline, or inside a closed figure.
#include <gtest/gtest.h>

#include "render_fixture.h"

namespace SOUI::testing {
namespace {

// The factory reference is dropped on return, so the path has to work without its caller holding
// the factory.
RefPtr<IPath> NewPath() {
  RefPtr<IRenderFactory> factory;
  CreateRenderFactory_Cairo(factory.Receive());
  RefPtr<IPath> path;
  factory->CreatePath(path.Receive());
  return path;
}

// One probe point: what names it in the failure message, and hit is the answer expected for that
// pen width.
struct HitCase {
  const char *what;
  float x, y, penWidth;
  bool hit;
};

// Uses EXPECT rather than ASSERT, so one wrong point does not hide the results of those after it.
void ExpectHits(const IPath *path, std::initializer_list<HitCase> cases) {
  for (const HitCase &c : cases) {
    EXPECT_EQ(path->hitTest(c.x, c.y, c.penWidth), c.hit) << c.what << " (" << c.x << "," << c.y << ")";
  }
}

// A single point makes no segment and leaves the path empty. After reset even (1, 1), an end of
// the removed line, is no longer hit.
TEST(PathTest, EmptyUntilAFigureIsAddedAndAfterReset) {
  RefPtr<IPath> path = NewPath();
  EXPECT_TRUE(path->isEmpty());
  const POINT one[] = {{1, 1}};
  path->addPoly(one, 1, false);
  EXPECT_TRUE(path->isEmpty());
  const POINT two[] = {{1, 1}, {5, 5}};
  path->addPoly(two, 2, false);
  EXPECT_FALSE(path->isEmpty());
  path->reset();
  EXPECT_TRUE(path->isEmpty());
  EXPECT_FALSE(path->hitTest(1, 1, 1));
}

// The tolerance is inclusive and uses the whole pen width, not half: a pen of 1 reaches max(1, 5)
// = 5 pixels, so y = 15 hits and y = 16 misses, while a pen of 8 reaches y = 18. The point (55,
// 55) lies on the line that would close the figure, which an open polyline must not count.
TEST(PathTest, OpenPolylineIsHitNearItsStrokeOnly) {
  RefPtr<IPath> path = NewPath();
  const POINT pts[] = {{10, 10}, {100, 10}, {100, 100}};
  path->addPoly(pts, 3, false);
  ExpectHits(path.get(), {
                             {"on the first segment", 50, 10, 1, true},
                             {"on the corner", 100, 10, 1, true},
                             {"5 px off, thin pen", 50, 15, 1, true},
                             {"6 px off, thin pen", 50, 16, 1, false},
                             {"8 px off, 8 px pen", 50, 18, 8, true},
                             {"9 px off, 8 px pen", 50, 19, 8, false},
                             {"beyond the start", 4, 10, 1, false},
                             {"inside the open corner", 60, 60, 1, false},
                             {"near the unclosed side", 55, 55, 1, false},
                         });
}

// Closing adds both the last side and the interior. The point (50, 54) is outside the triangle,
// but only 4 / sqrt(2), about 2.8 pixels, from the side that closing adds.
TEST(PathTest, ClosedFiguresAreHitInsideAndNearTheOutline) {
  RefPtr<IPath> triangle = NewPath();
  const POINT tri[] = {{10, 10}, {100, 10}, {100, 100}};
  triangle->addPoly(tri, 3, true);
  ExpectHits(triangle.get(), {
                                 {"inside", 80, 30, 1, true},
                                 {"on the closing side", 55, 55, 1, true},
                                 {"near the closing side", 50, 54, 1, true},
                                 {"outside", 20, 80, 1, false},
                             });

  RefPtr<IPath> rect = NewPath();
  // Taken as x 20 to 60 and y 10 to 50, so x = 16 is 4 pixels off the left edge and hits, while x
  // = 10 is 10 off and misses.
  const RECT rc{60, 50, 20, 10};  // corners reversed
  rect->addRect(&rc);
  ExpectHits(rect.get(), {
                             {"inside", 40, 30, 1, true},
                             {"near the left edge outside", 16, 30, 1, true},
                             {"far left", 10, 30, 1, false},
                             {"below", 40, 60, 1, false},
                         });

  RefPtr<IPath> oval = NewPath();
  // The point (10, 10) is in the bounding box but gives (90/100)^2 + (40/50)^2 = 1.45, above 1 and
  // so outside the ellipse.
  const RECT ov{0, 0, 200, 100};  // centre (100, 50), radii 100 and 50
  oval->addOval(&ov);
  ExpectHits(oval.get(), {
                             {"centre", 100, 50, 1, true},
                             {"inside near the end", 195, 50, 1, true},
                             {"just outside the end", 204, 50, 1, true},
                             {"outside the end", 206, 50, 1, false},
                             {"box corner outside the ellipse", 10, 10, 1, false},
                         });

  // The radius keeps its fraction: the right end is at 70.5, so x = 75 is 4.5 away and hits, and x
  // = 77 is 6.5 away and misses. The point (70, 70) is inside the bounding box but about 7.8
  // pixels beyond the circle.
  RefPtr<IPath> circle = NewPath();
  circle->addCircle(50.0f, 50.0f, 20.5f);
  ExpectHits(circle.get(), {
                               {"centre", 50, 50, 1, true},
                               {"outside within tolerance", 75, 50, 1, true},
                               {"outside", 77, 50, 1, false},
                               {"diagonal outside", 70, 70, 1, false},
                           });
}

// Angles start at the right end and, with y pointing down, a positive sweep passes through the
// bottom. The point (50, 60) lies between the arc and its chord, so it would hit if the arc were
// closed.
TEST(PathTest, ArcIsAnOpenStroke) {
  RefPtr<IPath> path = NewPath();
  const RECT oval{0, 0, 100, 100};
  path->addArc(&oval, 0.0f, 180.0f);  // the lower half
  ExpectHits(path.get(), {
                             {"bottom of the arc", 50, 100, 1, true},
                             {"right end", 100, 50, 1, true},
                             {"top of the full circle", 50, 0, 1, false},
                             {"centre, not on the stroke", 50, 60, 1, false},
                         });
}

// The figures stay separate: a line joining the end of the first, (100, 10), to the start of the
// second, (0, 50), would pass exactly through (50, 30), which must miss.
TEST(PathTest, SeveralFiguresAreAllTested) {
  RefPtr<IPath> path = NewPath();
  const POINT a[] = {{0, 10}, {100, 10}};
  const POINT b[] = {{0, 50}, {100, 50}};
  path->addPoly(a, 2, false);
  path->addPoly(b, 2, false);
  ExpectHits(path.get(), {{"first", 50, 12, 1, true}, {"second", 50, 48, 1, true}, {"between", 50, 30, 1, false}});
}

// Adds nothing to the fixture; it gives the drawing test a suite name apart from the plain
// PathTest cases, which need no target.
class DrawPathTest : public RenderFixture {};

TEST_F(DrawPathTest, StrokesEveryFigureWithTheSelectedPen) {
  // Without anti-aliasing a pixel is either the full pen colour or untouched, which the exact
  // comparisons below rely on.
  m_rt->SetAttribute(L"antiAlias", L"false");
  UsePen(PS_SOLID, kRed, 1);
  RefPtr<IPath> path;
  ASSERT_TRUE(m_factory->CreatePath(path.Receive()));
  // Drawing an empty path must leave the target as it was.
  m_rt->DrawPath(path.get());
  EXPECT_EQ(PaintedBox(), (RECT{0, 0, 0, 0}));

  const POINT line[] = {{10, 10}, {40, 10}};
  path->addPoly(line, 2, false);
  const RECT rc{50, 50, 80, 70};
  path->addRect(&rc);
  // One call strokes both figures, the open line and the rectangle, with the pen selected above.
  m_rt->DrawPath(path.get());
  EXPECT_EQ(m_rt->GetPixel(25, 10), kRed);
  EXPECT_EQ(m_rt->GetPixel(65, 50), kRed);
  EXPECT_EQ(m_rt->GetPixel(80, 60), kRed);  // path rectangles are geometric: the right edge is drawn at x = 80
  EXPECT_EQ(m_rt->GetPixel(65, 60), kBlack);  // stroked, not filled
}

}  // namespace
}  // namespace SOUI::testing
