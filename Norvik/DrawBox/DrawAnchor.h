// CDrawAnchor: one anchor of a drawing on a K-line chart. The stored part
// (bar time and price) is what the anchor means; the screen point and its
// grip are recomputed from it whenever the chart moves.
#pragma once

#include "Utils/DBRecords.h"

#include <windows.h>

#include <cstdint>

struct CDrawAnchor {
  // The screen point, in the host window's client coordinates.
  int32_t m_x = 0;
  int32_t m_y = 0;
  // (x - 4, y - 4, x + 4, y + 4): the grip drawn and hit-tested.
  RECT m_handle{0, 0, 0, 0};
  CDrawLinePointRecord m_point;
  // The bar under the anchor when the mouse last set it.
  int32_t m_barIndex = 0;
};
