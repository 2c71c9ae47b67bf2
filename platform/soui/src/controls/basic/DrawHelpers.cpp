/*
 * Paints one-colour outlines and shapes for the basic controls. The frame is four filled strips
 * and needs no pen; the other helpers make a pen or brush for the one call, select it, draw and
 * select the former object again. When the pen or brush cannot be made, nothing is drawn.
 */
#include "DrawHelpers.h"

#include "soui/render/color.h"
#include "soui/SApplication.h"
#include "soui/controls/BasicEvents.h"

namespace SOUI {

SApplication *BasicApp() { return SApplication::getSingletonPtr(); }

// The strips lie inside the rectangle, whose right and bottom are exclusive: for 0, 0, 10, 10 the
// bottom strip runs from 9 to 10.
void DrawFrame(IRenderTarget *pRT, const RECT &rc, COLORREF cr) {
  const RECT top{rc.left, rc.top, rc.right, rc.top + 1};
  const RECT bottom{rc.left, rc.bottom - 1, rc.right, rc.bottom};
  const RECT left{rc.left, rc.top, rc.left + 1, rc.bottom};
  const RECT right{rc.right - 1, rc.top, rc.right, rc.bottom};
  pRT->FillSolidRect(&top, cr);
  pRT->FillSolidRect(&bottom, cr);
  pRT->FillSolidRect(&left, cr);
  pRT->FillSolidRect(&right, cr);
}

void DrawPolyline(IRenderTarget *pRT, const POINT *pts, int count, COLORREF cr, int width) {
  RefPtr<IPen> pen;
  if (!pRT->CreatePen(PS_SOLID, cr, width, pen.Receive())) return;
  RefPtr<IRenderObj> old;
  pRT->SelectObject(pen.get(), old.Receive());
  pRT->DrawLines(pts, count);
  if (old) pRT->SelectObject(old.get());
}

void FillEllipseColor(IRenderTarget *pRT, const RECT &rc, COLORREF cr) {
  RefPtr<IBrush> brush;
  if (!pRT->CreateSolidColorBrush(cr, brush.Receive())) return;
  RefPtr<IRenderObj> old;
  pRT->SelectObject(brush.get(), old.Receive());
  pRT->FillEllipse(&rc);
  if (old) pRT->SelectObject(old.get());
}

void DrawEllipseColor(IRenderTarget *pRT, const RECT &rc, COLORREF cr) {
  RefPtr<IPen> pen;
  if (!pRT->CreatePen(PS_SOLID, cr, 1, pen.Receive())) return;
  RefPtr<IRenderObj> old;
  pRT->SelectObject(pen.get(), old.Receive());
  pRT->DrawEllipse(&rc);
  if (old) pRT->SelectObject(old.get());
}

}  // namespace SOUI
