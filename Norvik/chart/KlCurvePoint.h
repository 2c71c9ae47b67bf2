// One point of a main-indicator curve of the K-line price area's visible
// bars. Polyline series use value and itemRect (the bar item's rectangle in
// the price area's host pixels) and leave the rest 0; segment series use
// x1, price1, x2, price2 and leave value 0 and itemRect empty.
#pragma once

#include <cstdint>

#include <soui/render/geometry.h>

struct CKlCurvePoint {
  double value = 0;
  SOUI::CRect itemRect;
  int32_t x1 = 0;
  double price1 = 0;
  int32_t x2 = 0;
  double price2 = 0;
};
