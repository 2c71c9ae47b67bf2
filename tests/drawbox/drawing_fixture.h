// The drawing tests' scene: the application (for the render factory and the
// font pool), a drawing overlay over the plot area (75, 0, 475, 300) of a
// chart of 40 known bars (chart_host_stub.h), and helpers that place a
// drawing's anchors through the mouse as the overlay does.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "DrawBox/DrawLine.h"
#include "DrawBox/DrawLineFactory.h"
#include "DrawBox/DrawOrderLine.h"
#include "DrawBox/QXLine.h"
#include "drawbox/chart_host_stub.h"
#include "support/ui_fixture.h"

class DrawingTest : public UiFixture {
 protected:
  static constexpr RECT kOverlay{75, 0, 475, 300};

  void SetUp() override {
    UiFixture::SetUp();
    m_overlay = std::make_unique<CQXLine>();
    m_overlay->Move(&kOverlay);
    m_overlay->SetHost(&m_host);
  }
  void TearDown() override {
    m_overlay.reset();
    UiFixture::TearDown();
  }

  // A new drawing of `type`, owned by the overlay.
  CDrawLine *Make(int type) {
    CDrawLine *drawing = CreateDrawLine(type, &m_host, m_overlay.get());
    if (drawing != nullptr) m_overlay->AppendDrawing(drawing);
    return drawing;
  }
  // The stored point of an anchor at a bar's centre x (80 + 10 i) and a
  // pixel row y.
  static CDrawLinePointRecord PointAt(POINT pt, int64_t id = 0) {
    CDrawLinePointRecord point;
    point.m_id = id;
    point.m_time = ChartHostStub::BarTime((pt.x - ChartHostStub::BarX(0)) / ChartHostStub::kPitch);
    point.m_price = 4100 - pt.y / 2.0;
    return point;
  }
  // A drawing of `type` loaded from stored anchors at `anchors` (bar
  // centres), shown in `color`; while it lacks anchors the mouse rests at
  // `pending`.
  CDrawLine *Loaded(int type, const std::vector<POINT> &anchors, POINT pending = {0, 0}, uint32_t color = 0xff00ff00) {
    CDrawLine *drawing = Make(type);
    CDrawLineAttRecord attributes;
    attributes.m_type = type;
    attributes.m_show = 1;
    attributes.m_color = color;
    attributes.m_selectColor = 0xff901eff;
    attributes.m_size = 2;
    std::vector<CDrawLinePointRecord> points;
    for (const POINT &pt : anchors) points.push_back(PointAt(pt));
    drawing->Load(attributes, points);
    if (!drawing->IsComplete()) drawing->OnMouseMove(0, pending);
    return drawing;
  }
  // A draw-order line as the overlay loads one from a draw order, owned by
  // the overlay.
  CDrawOrderLine *OrderLine(int32_t hands, int32_t orderType, double price, int64_t id = 9) {
    auto *line = new CDrawOrderLine(&m_host, m_overlay.get(), hands, orderType);
    m_overlay->AppendDrawing(line);
    CDrawLinePointRecord point;
    point.m_id = id;
    point.m_price = price;
    line->AddAnchor(point);
    return line;
  }
  // Places anchors at `points` with a press and a release each, as a
  // creation with the mouse does; the mouse then rests at `pending`.
  void Place(CDrawLine *drawing, const std::vector<POINT> &points, POINT pending) {
    for (const POINT &pt : points) {
      drawing->OnMouseMove(0, pt);
      drawing->OnMouseDown(0, pt);
      drawing->OnMouseUp(0, pt);
    }
    if (!drawing->IsComplete()) drawing->OnMouseMove(0, pending);
  }
  // The point of bar i at `price`, where a click places an anchor that
  // stays put when it snaps to its bar.
  static POINT At(int bar, double price) { return POINT{ChartHostStub::BarX(bar), ChartHostStub::Y(price)}; }

  ChartHostStub m_host;
  std::unique_ptr<CQXLine> m_overlay;
};
