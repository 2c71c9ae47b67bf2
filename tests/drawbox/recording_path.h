// A render path that writes down the figure operations it receives, one
// text per operation, so that a tool's geometry reads as a table:
//   "open 0,200 475,200"  "closed 80,200 90,150 100,210"
//   "rect 80,200,100,150"  "oval ..."  "circle 80,200 r=50.000"
//   "arc 80,150,100,250 0+180"
#pragma once

#include <soui/render/IRender.h>

#include <cstdio>
#include <string>
#include <vector>

// Each add call becomes one line of text in a public list and nothing is drawn, so a geometry test
// compares strings instead of pixels. Emptiness and reset work on that same list, so a path that
// was cleared and received no figure afterwards reads as empty.
class RecordingPath : public SOUI::TRefCounted<SOUI::IPath> {
 public:
  std::vector<std::string> ops;

  SOUI::RenderObjType ObjectType() const override { return SOUI::OT_PATH; }
  void reset() override { ops.clear(); }
  bool isEmpty() const override { return ops.empty(); }
  void addPoly(const POINT *pts, int count, bool close) override {
    std::string op = close ? "closed" : "open";
    // Every point brings its own leading space, so a call with count 0 leaves the bare word "open"
    // or "closed".
    for (int i = 0; i < count; ++i) op += " " + std::to_string(pts[i].x) + "," + std::to_string(pts[i].y);
    ops.push_back(op);
  }
  void addRect(const RECT *rc) override { ops.push_back("rect " + Rect(*rc)); }
  void addOval(const RECT *rc) override { ops.push_back("oval " + Rect(*rc)); }
  void addCircle(float x, float y, float radius) override {
    char text[96];
    // The centre drops trailing zeros while the radius keeps three decimals, so a radius of 50
    // reads "50.000".
    std::snprintf(text, sizeof(text), "circle %g,%g r=%.3f", x, y, radius);
    ops.push_back(text);
  }
  void addArc(const RECT *oval, float startAngle, float sweepAngle) override {
    char text[32];
    std::snprintf(text, sizeof(text), " %g+%g", startAngle, sweepAngle);
    ops.push_back("arc " + Rect(*oval) + text);
  }
  // Every point misses, so hit testing cannot be checked through this path.
  bool hitTest(float, float, float) const override { return false; }

 private:
  static std::string Rect(const RECT &rc) {
    return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
           std::to_string(rc.bottom);
  }
};
