// CDrawAnchor: one anchor of a drawing on a K-line chart. The stored part
// (bar time and price) is what the anchor means; the screen point and its
// grip are recomputed from it whenever the chart moves.
#pragma once

#include "Utils/DBRecords.h"

#include <windows.h>

#include <cstdint>

struct CDrawAnchor {
  // Half the side of the square grip drawn and hit-tested for an anchor.
  static constexpr int32_t kHandleHalf = 4;

  // Moves the screen point and its grip together.
  void SetScreenPoint(int32_t x, int32_t y) {
    m_x = x;
    m_y = y;
    m_handle = RECT{x - kHandleHalf, y - kHandleHalf, x + kHandleHalf, y + kHandleHalf};
  }
  // Whether `pt` lies on the grip: its left and top edges belong to it, its
  // right and bottom edges do not.
  bool HandleContains(POINT pt) const {
    return pt.x >= m_handle.left && pt.x < m_handle.right && pt.y >= m_handle.top && pt.y < m_handle.bottom;
  }
  POINT ScreenPoint() const { return POINT{m_x, m_y}; }

  // The screen point, in the host window's client coordinates.
  int32_t m_x = 0;
  int32_t m_y = 0;
  // (x - 4, y - 4, x + 4, y + 4): the grip drawn and hit-tested.
  RECT m_handle{0, 0, 0, 0};
  CDrawLinePointRecord m_point;
  // The bar under the anchor when the mouse last set it.
  int32_t m_barIndex = 0;
};
