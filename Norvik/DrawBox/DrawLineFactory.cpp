/*
 * Makes drawing objects from type codes through a constant table that pairs each code with a
 * creating function. CreateDrawLine walks the table and calls the function of the matching row, so
 * a further tool needs a row here or its code yields null.
 */
#include "DrawBox/DrawLineFactory.h"

#include "DrawBox/DrawTools.h"

namespace {

template <class Tool>
CDrawLine *Make(CDrawPointChange *host, CQXLine *owner) {
  return new Tool(host, owner);
}

struct ToolRow {
  int32_t type;
  CDrawLine *(*make)(CDrawPointChange *host, CQXLine *owner);
};

// Codes 10003 and 10004 look crossed but are right: the price level is drawn by CDrawLineVertical
// and the time level by CDrawLineHorizontal.
constexpr ToolRow kTools[] = {
    {kDrawLineSegment, Make<CDrawLineSegment>},     {kDrawLineStraight, Make<CDrawLineStraight>},
    {kDrawLinePriceLevel, Make<CDrawLineVertical>}, {kDrawLineTimeLevel, Make<CDrawLineHorizontal>},
    {kDrawLineRay, Make<CDrawLineRay>},             {kDrawLineUp45, Make<CDrawLineUp45>},
    {kDrawLineDown45, Make<CDrawLineDown45>},       {kDrawLineParallel, Make<CDrawLineParallel>},
    {kDrawLineChannel, Make<CDrawLineChannel>},     {kDrawLineTriangle, Make<CDrawLineTriangle>},
    {kDrawLineRectangle, Make<CDrawLineRectangle>}, {kDrawLineCircle, Make<CDrawLineCircle>},
    {kDrawLineOval, Make<CDrawLineOval>},           {kDrawLineArc, Make<CDrawLineArc>},
    {kDrawLineGann, Make<CDrawLineGann>},           {kDrawLineStop, Make<CDrawLineStop>},
    {kDrawLineSymmetric, Make<CDrawLineSymmetric>}, {kDrawLineCircleArc, Make<CDrawLineCircleArc>},
};

}  // namespace

CDrawLine *CreateDrawLine(int32_t type, CDrawPointChange *host, CQXLine *owner) {
  for (const ToolRow &row : kTools) {
    if (row.type == type) return row.make(host, owner);
  }
  return nullptr;
}
