// The eighteen drawing tools of the drawing palette: one class per type
// code, each setting its name, type code and the number of anchors it
// needs, and building its own figure (BuildPath; the figures are described
// beside each group's code). CreateDrawLine (DrawLineFactory.h) makes them
// from a type code.
//
// In the figures A, B and C are the placed anchors' screen points and P the
// pending point (the mouse) standing in for the next missing anchor, so a
// drawing under construction follows the mouse.
#pragma once

#include "DrawBox/DrawLine.h"

// One tool class whose constructor sets what the type table gives it.
#define NORVIK_DRAW_TOOL(theclass, typeCode, label, anchors)                                         \
  class theclass : public CDrawLine {                                                                \
   public:                                                                                           \
    theclass(CDrawPointChange *host, CQXLine *owner) : CDrawLine(label, typeCode, anchors, host, owner) {} \
    void BuildPath(SOUI::IPath *path) override;                                                      \
  };

NORVIK_DRAW_TOOL(CDrawLineSegment, kDrawLineSegment, L"线段", 2)
NORVIK_DRAW_TOOL(CDrawLineStraight, kDrawLineStraight, L"直线", 2)
NORVIK_DRAW_TOOL(CDrawLineHorizontal, kDrawLineTimeLevel, L"垂直", 1)
NORVIK_DRAW_TOOL(CDrawLineRay, kDrawLineRay, L"射线", 2)
NORVIK_DRAW_TOOL(CDrawLineUp45, kDrawLineUp45, L"上45度", 1)
NORVIK_DRAW_TOOL(CDrawLineDown45, kDrawLineDown45, L"下45度", 1)
NORVIK_DRAW_TOOL(CDrawLineParallel, kDrawLineParallel, L"平行线", 3)
NORVIK_DRAW_TOOL(CDrawLineChannel, kDrawLineChannel, L"通道线", 3)
NORVIK_DRAW_TOOL(CDrawLineTriangle, kDrawLineTriangle, L"三角形", 3)
NORVIK_DRAW_TOOL(CDrawLineRectangle, kDrawLineRectangle, L"矩形", 2)
NORVIK_DRAW_TOOL(CDrawLineCircle, kDrawLineCircle, L"圆", 2)
NORVIK_DRAW_TOOL(CDrawLineOval, kDrawLineOval, L"椭圆", 2)
NORVIK_DRAW_TOOL(CDrawLineArc, kDrawLineArc, L"圆弧", 2)
NORVIK_DRAW_TOOL(CDrawLineGann, kDrawLineGann, L"甘氏线", 2)
NORVIK_DRAW_TOOL(CDrawLineStop, kDrawLineStop, L"阻速线", 2)
NORVIK_DRAW_TOOL(CDrawLineSymmetric, kDrawLineSymmetric, L"对称角", 2)
NORVIK_DRAW_TOOL(CDrawLineCircleArc, kDrawLineCircleArc, L"多圆弧", 2)

#undef NORVIK_DRAW_TOOL

// Type 10003, "水平": a horizontal line at the anchor's price with the price
// written above its right end. (The class and type names keep their
// historical pairing: this is the horizontal line.)
class CDrawLineVertical : public CDrawLine {
 public:
  CDrawLineVertical(CDrawPointChange *host, CQXLine *owner)
      : CDrawLine(L"水平", kDrawLinePriceLevel, 1, host, owner) {}
  void BuildPath(SOUI::IPath *path) override;

 protected:
  void DrawLabels(SOUI::IRenderTarget *pRT, COLORREF color) override;
};
