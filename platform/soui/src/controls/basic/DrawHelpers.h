// Small painting and attribute helpers shared by the basic controls.
#pragma once

#include "soui/SString.h"
#include "soui/SWindow.h"
#include "soui/render/IRender.h"

#include <windows.h>

namespace SOUI {

class SApplication;

SApplication *BasicApp();

void DrawFrame(IRenderTarget *pRT, const RECT &rc, COLORREF cr);
void DrawPolyline(IRenderTarget *pRT, const POINT *pts, int count, COLORREF cr, int width);
void FillEllipseColor(IRenderTarget *pRT, const RECT &rc, COLORREF cr);
void DrawEllipseColor(IRenderTarget *pRT, const RECT &rc, COLORREF cr);

}  // namespace SOUI
