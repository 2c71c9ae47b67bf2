// GDI geometry and colour types, pen styles and text-format flags, with the
// Win32 values. Header-only: the rectangle helpers are small and inline.
//
// Rectangles are half-open as in Win32: a RECT covers the pixels
// left..right-1 and top..bottom-1, so PtInRect excludes the right and bottom
// edges and a rectangle with right <= left or bottom <= top is empty.
#pragma once

#include "win32/types.h"

typedef struct tagPOINT {
  LONG x;
  LONG y;
} POINT, *LPPOINT;

typedef struct tagSIZE {
  LONG cx;
  LONG cy;
} SIZE, *LPSIZE;

typedef struct tagRECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
} RECT, *LPRECT;
typedef const RECT *LPCRECT;

// 0x00BBGGRR: red in the lowest byte. The painting kit reads the top byte as
// the colour's opacity (see soui/render/color.h).
typedef DWORD COLORREF;

#define RGB(r, g, b)                                                                              \
  (static_cast<COLORREF>(static_cast<BYTE>(r) | (static_cast<WORD>(static_cast<BYTE>(g)) << 8) | \
                         (static_cast<DWORD>(static_cast<BYTE>(b)) << 16)))
#define GetRValue(rgb) (static_cast<BYTE>(rgb))
#define GetGValue(rgb) (static_cast<BYTE>(static_cast<WORD>(rgb) >> 8))
#define GetBValue(rgb) (static_cast<BYTE>((rgb) >> 16))

// Pen styles.
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_STYLE_MASK 0x0000000F
// End caps, honoured by geometric pens; cosmetic pens end flat.
#define PS_ENDCAP_ROUND 0x00000000
#define PS_ENDCAP_SQUARE 0x00000100
#define PS_ENDCAP_FLAT 0x00000200
#define PS_ENDCAP_MASK 0x00000F00
// A geometric pen strokes centred on the figure's outline; a cosmetic one
// (the default) keeps the stroke of a rectangle or ellipse inside it.
#define PS_COSMETIC 0x00000000
#define PS_GEOMETRIC 0x00010000
#define PS_TYPE_MASK 0x000F0000

// Clip combination modes.
// GetPixel outside the surface.
#define CLR_INVALID 0xFFFFFFFF

#define RGN_AND 1
#define RGN_COPY 5

// DrawText formats.
#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_NOCLIP 0x00000100
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800
#define DT_END_ELLIPSIS 0x00008000

inline BOOL SetRect(LPRECT rc, int left, int top, int right, int bottom) {
  rc->left = left;
  rc->top = top;
  rc->right = right;
  rc->bottom = bottom;
  return TRUE;
}

inline BOOL SetRectEmpty(LPRECT rc) { return SetRect(rc, 0, 0, 0, 0); }

inline BOOL CopyRect(LPRECT dst, LPCRECT src) {
  *dst = *src;
  return TRUE;
}

inline BOOL IsRectEmpty(LPCRECT rc) { return rc->right <= rc->left || rc->bottom <= rc->top; }

inline BOOL EqualRect(LPCRECT a, LPCRECT b) {
  return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

inline BOOL PtInRect(LPCRECT rc, POINT pt) {
  return pt.x >= rc->left && pt.x < rc->right && pt.y >= rc->top && pt.y < rc->bottom;
}

inline BOOL OffsetRect(LPRECT rc, int dx, int dy) {
  rc->left += dx;
  rc->right += dx;
  rc->top += dy;
  rc->bottom += dy;
  return TRUE;
}

inline BOOL InflateRect(LPRECT rc, int dx, int dy) {
  rc->left -= dx;
  rc->right += dx;
  rc->top -= dy;
  rc->bottom += dy;
  return TRUE;
}

// The overlap of a and b; empty rectangles give an all-zero result and FALSE.
inline BOOL IntersectRect(LPRECT dst, LPCRECT a, LPCRECT b) {
  RECT r;
  r.left = a->left > b->left ? a->left : b->left;
  r.top = a->top > b->top ? a->top : b->top;
  r.right = a->right < b->right ? a->right : b->right;
  r.bottom = a->bottom < b->bottom ? a->bottom : b->bottom;
  if (IsRectEmpty(&r)) {
    SetRectEmpty(dst);
    return FALSE;
  }
  *dst = r;
  return TRUE;
}

// The smallest rectangle holding both; an empty operand is ignored.
inline BOOL UnionRect(LPRECT dst, LPCRECT a, LPCRECT b) {
  if (IsRectEmpty(a)) {
    if (IsRectEmpty(b)) {
      SetRectEmpty(dst);
      return FALSE;
    }
    *dst = *b;
    return TRUE;
  }
  if (IsRectEmpty(b)) {
    *dst = *a;
    return TRUE;
  }
  RECT r;
  r.left = a->left < b->left ? a->left : b->left;
  r.top = a->top < b->top ? a->top : b->top;
  r.right = a->right > b->right ? a->right : b->right;
  r.bottom = a->bottom > b->bottom ? a->bottom : b->bottom;
  *dst = r;
  return TRUE;
}
