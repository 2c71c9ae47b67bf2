// The kit's rectangle helpers, half-open as in Win32.
#include <gtest/gtest.h>

#include "render_fixture.h"
#include "soui/render/geometry.h"

namespace SOUI {
namespace {

// The right and bottom edges lie outside: x = 29 is in and x = 30 is not. A rectangle of zero
// width is empty whatever its height.
TEST(CRectTest, EdgesAreHalfOpen) {
  const CRect rc(10, 20, 30, 40);
  EXPECT_EQ(rc.Width(), 20);
  EXPECT_EQ(rc.Height(), 20);
  EXPECT_TRUE(rc.PtInRect(CPoint(10, 20)));
  EXPECT_TRUE(rc.PtInRect(CPoint(29, 39)));
  EXPECT_FALSE(rc.PtInRect(CPoint(30, 25)));
  EXPECT_FALSE(rc.PtInRect(CPoint(15, 40)));
  EXPECT_TRUE(CRect(5, 5, 5, 9).IsRectEmpty());
  EXPECT_EQ(rc.CenterPoint(), CPoint(20, 30));
}

// Each step works on the result of the one before, so their order matters.
TEST(CRectTest, MovesGrowsShrinksAndNormalises) {
  CRect rc(30, 40, 10, 20);
  EXPECT_TRUE(rc.IsRectEmpty());
  rc.NormalizeRect();
  EXPECT_EQ(rc, CRect(10, 20, 30, 40));
  rc.OffsetRect(5, -5);
  EXPECT_EQ(rc, CRect(15, 15, 35, 35));
  // The arguments go left, top, right, bottom, each moving its edge inwards: 35 - 3 = 32 on the
  // right.
  rc.DeflateRect(1, 2, 3, 4);
  EXPECT_EQ(rc, CRect(16, 17, 32, 31));
  rc.InflateRect(2, 2);
  EXPECT_EQ(rc, CRect(14, 15, 34, 33));
  rc.MoveToXY(0, 0);
  EXPECT_EQ(rc, CRect(0, 0, 20, 18));
}

TEST(CRectTest, IntersectAndUnion) {
  CRect out;
  EXPECT_TRUE(out.IntersectRect(CRect(0, 0, 10, 10), CRect(5, 5, 20, 20)));
  EXPECT_EQ(out, CRect(5, 5, 10, 10));
  EXPECT_FALSE(out.IntersectRect(CRect(0, 0, 10, 10), CRect(10, 0, 20, 10)));  // touching only
  // The failed intersection must clear the earlier result still held in out.
  EXPECT_TRUE(out.IsRectNull());
  EXPECT_TRUE(out.UnionRect(CRect(0, 0, 10, 10), CRect(20, 5, 30, 8)));
  EXPECT_EQ(out, CRect(0, 0, 30, 10));
  // An empty operand adds nothing; otherwise the union would stretch to (0, 0).
  EXPECT_EQ(CRect(0, 0, 0, 0) | CRect(1, 2, 3, 4), CRect(1, 2, 3, 4));
}

}  // namespace
}  // namespace SOUI
