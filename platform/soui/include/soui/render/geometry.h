// The kit's point, size and rectangle classes: the Win32 structures with
// the usual member helpers. Rectangles are half-open (right and bottom edges
// excluded), as in win32/gdi.h.
#pragma once

#include "win32/gdi.h"

namespace SOUI {

class CPoint : public POINT {
 public:
  // A default-built point is the origin, so it holds defined values, unlike a bare POINT left
  // uninitialised.
  CPoint() : POINT{0, 0} {}
  CPoint(int x0, int y0) : POINT{x0, y0} {}
  CPoint(POINT pt) : POINT(pt) {}

  void Offset(int dx, int dy) {
    x += dx;
    y += dy;
  }
  void SetPoint(int x0, int y0) {
    x = x0;
    y = y0;
  }
  bool operator==(POINT pt) const { return x == pt.x && y == pt.y; }
  bool operator!=(POINT pt) const { return !(*this == pt); }
  CPoint operator+(POINT pt) const { return CPoint(x + pt.x, y + pt.y); }
  CPoint operator-(POINT pt) const { return CPoint(x - pt.x, y - pt.y); }
  CPoint operator-() const { return CPoint(-x, -y); }
  CPoint &operator+=(POINT pt) {
    Offset(pt.x, pt.y);
    return *this;
  }
  CPoint &operator-=(POINT pt) {
    Offset(-pt.x, -pt.y);
    return *this;
  }
};

class CSize : public SIZE {
 public:
  CSize() : SIZE{0, 0} {}
  CSize(int cx0, int cy0) : SIZE{cx0, cy0} {}
  CSize(SIZE sz) : SIZE(sz) {}

  void SetSize(int cx0, int cy0) {
    cx = cx0;
    cy = cy0;
  }
  bool operator==(SIZE sz) const { return cx == sz.cx && cy == sz.cy; }
  bool operator!=(SIZE sz) const { return !(*this == sz); }
};

class CRect : public RECT {
 public:
  CRect() : RECT{0, 0, 0, 0} {}
  CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
  CRect(const RECT &rc) : RECT(rc) {}
  // The far edges come from adding the size: origin (10, 20) with size 30 x 40 gives right 40 and
  // bottom 60, both excluded, so Width() and Height() return 30 and 40 again.
  CRect(POINT pt, SIZE sz) : RECT{pt.x, pt.y, pt.x + sz.cx, pt.y + sz.cy} {}
  CRect(POINT topLeft, POINT bottomRight) : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

  // With these conversions a CRect can be passed as it stands where a rectangle pointer is
  // expected; the pointer refers to this object, so a callee writing through it changes the
  // rectangle.
  operator LPRECT() { return this; }
  operator LPCRECT() const { return this; }

  // Negative while the edges are crossed; NormalizeRect puts them in order.
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  CSize Size() const { return CSize(Width(), Height()); }
  CPoint TopLeft() const { return CPoint(left, top); }
  CPoint BottomRight() const { return CPoint(right, bottom); }
  // Integer division drops the half towards zero: edges 0 and 5 give 2, edges -5 and 0 give -2.
  CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }

  bool IsRectEmpty() const { return ::IsRectEmpty(this) != FALSE; }
  // Stricter than IsRectEmpty: (5, 5, 5, 5) has no area and is empty, but is not null.
  bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  bool PtInRect(POINT pt) const { return ::PtInRect(this, pt) != FALSE; }
  bool EqualRect(LPCRECT rc) const { return ::EqualRect(this, rc) != FALSE; }

  void SetRect(int l, int t, int r, int b) { ::SetRect(this, l, t, r, b); }
  void SetRectEmpty() { ::SetRectEmpty(this); }
  void MoveToXY(int x, int y) {
    // Shifting by the distance to the target keeps the size: (10, 10, 30, 20) moved to (0, 5)
    // shifts by (-10, -5) and becomes (0, 5, 20, 15).
    OffsetRect(x - left, y - top);
  }
  void MoveToX(int x) { OffsetRect(x - left, 0); }
  void MoveToY(int y) { OffsetRect(0, y - top); }

  void OffsetRect(int dx, int dy) { ::OffsetRect(this, dx, dy); }
  void OffsetRect(POINT pt) { ::OffsetRect(this, pt.x, pt.y); }
  // Both sides move, so the width grows by twice dx and the height by twice dy.
  void InflateRect(int dx, int dy) { ::InflateRect(this, dx, dy); }
  // Each amount pushes its own edge outwards, and DeflateRect reuses this with negated amounts.
  // Nothing stops edges from crossing: taking 6 off both the left and right of a rectangle 10 wide
  // leaves a width of -2.
  void InflateRect(int l, int t, int r, int b) {
    left -= l;
    top -= t;
    right += r;
    bottom += b;
  }
  void InflateRect(LPCRECT rc) { InflateRect(rc->left, rc->top, rc->right, rc->bottom); }
  void DeflateRect(int dx, int dy) { ::InflateRect(this, -dx, -dy); }
  void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }
  void DeflateRect(LPCRECT rc) { DeflateRect(rc->left, rc->top, rc->right, rc->bottom); }

  // Swaps edges so that left <= right and top <= bottom.
  void NormalizeRect() {
    if (left > right) {
      const LONG t = left;
      left = right;
      right = t;
    }
    if (top > bottom) {
      const LONG t = top;
      top = bottom;
      bottom = t;
    }
  }
  // The result replaces this rectangle; false means the two share no area.
  bool IntersectRect(LPCRECT a, LPCRECT b) { return ::IntersectRect(this, a, b) != FALSE; }
  // The result is the smallest rectangle around both, so it also covers any gap between them.
  bool UnionRect(LPCRECT a, LPCRECT b) { return ::UnionRect(this, a, b) != FALSE; }

  // A CRect beside a CRect takes this one: with only the RECT form, C++20's
  // reversed comparison leaves two equally good candidates.
  bool operator==(const CRect &rc) const { return EqualRect(&rc); }
  bool operator==(const RECT &rc) const { return EqualRect(&rc); }
  bool operator!=(const RECT &rc) const { return !EqualRect(&rc); }
  CRect &operator&=(const RECT &rc) {
    // This rectangle is both operand and destination, so its old value is lost even when the
    // overlap is empty.
    IntersectRect(this, &rc);
    return *this;
  }
  CRect &operator|=(const RECT &rc) {
    UnionRect(this, &rc);
    return *this;
  }
  CRect operator&(const RECT &rc) const {
    CRect r;
    r.IntersectRect(this, &rc);
    return r;
  }
  CRect operator|(const RECT &rc) const {
    CRect r;
    r.UnionRect(this, &rc);
    return r;
  }
};

}  // namespace SOUI
