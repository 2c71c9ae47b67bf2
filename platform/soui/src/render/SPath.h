// The render path: figures kept as flattened polylines, so that painting
// and the point test see the same geometry.
#pragma once

#include <vector>

#include "PathGeometry.h"
#include "soui/render/IRender.h"

namespace SOUI {

class SPath : public TRefCounted<IPath> {
 public:
  struct Figure {
    std::vector<PointF> pts;
    bool closed = false;
  };

  RenderObjType ObjectType() const override { return OT_PATH; }

  void reset() override { m_figures.clear(); }
  bool isEmpty() const override { return m_figures.empty(); }
  void addPoly(const POINT *pts, int count, bool close) override;
  void addRect(const RECT *rc) override;
  void addOval(const RECT *rc) override;
  void addCircle(float x, float y, float radius) override;
  void addArc(const RECT *oval, float startAngle, float sweepAngle) override;
  bool hitTest(float x, float y, float penWidth) const override;

  const std::vector<Figure> &Figures() const { return m_figures; }

 private:
  std::vector<Figure> m_figures;
};

}  // namespace SOUI
