// The shared line geometry's guard against coordinates the path cannot
// take: ends beyond the limit move back along their segment.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "DrawBox/LineGeometry.h"
#include "drawbox/recording_path.h"

namespace {

TEST(LineGeometryTest, SegmentEndsBeyondTheLimitAreCutKeepingTheDirection) {
  const double limit = kCoordLimit;  // 1,048,576
  struct {
    const char *what;
    double x0, y0, x1, y1;
    std::vector<std::string> ops;
  } const cases[] = {
      {"inside: truncated only", 0, 250.9, 475, -177.5, {"open 0,250 475,-177"}},
      {"far end beyond", 100, 200, 475, -37574800, {"open 100,200 110,-1048576"}},
      {"near end beyond", 475, 4 * limit, 0, 0, {"open 118,1048576 0,0"}},
      {"ends beyond on either side", 0, -4 * limit, 400, 4 * limit, {"open 150,-1048576 250,1048576"}},
      {"both beyond on one side", 0, 2 * limit, 475, 3 * limit, {}},
      {"not a number", 0, 0, 475, std::nan(""), {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    RecordingPath path;
    AddSegment(&path, c.x0, c.y0, c.x1, c.y1);
    EXPECT_EQ(path.ops, c.ops);
  }
}

}  // namespace
