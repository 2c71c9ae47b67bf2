// The kit's painting interfaces: a render factory makes render targets and
// the objects they paint with (pens, brushes, fonts, paths, bitmaps).
//
// Ownership: every Create... call hands the caller one reference in its
// out-parameter (see RefCounted.h); a render target keeps its own reference
// to each selected object. All painting objects belong to the painting
// (UI) thread.
//
// Coordinates are pixels, y grows downwards. Pixel semantics follow GDI:
// a 1-pixel line from (x0, y) to (x1, y) covers the row y from x0 up to,
// not including, x1; DrawRectangle's outline and FillRectangle cover the
// half-open rectangle's own pixels.
#pragma once

#include <cstdint>

#include "soui/render/RefCounted.h"
#include "soui/render/color.h"
#include "soui/render/fontdesc.h"
#include "win32/gdi.h"

namespace SOUI {

enum RenderObjType { OT_PEN = 1, OT_BRUSH, OT_FONT, OT_BITMAP, OT_PATH };

// How DrawBitmapEx and DrawBitmap9Patch fill a part larger than its source.
enum ExpandMode { EM_NULL = 0, EM_STRETCH = 1, EM_TILE = 2 };

struct IRenderObj : IRefCounted {
  virtual RenderObjType ObjectType() const = 0;
};

// A pen: Win32 style PS_SOLID..PS_DASHDOTDOT, colour word, width in pixels
// (0 paints as 1); other style numbers paint solid. Dash lengths grow with
// the width. A cosmetic pen ends flat and keeps the outline of a rectangle,
// ellipse or arc inside its rectangle; PS_GEOMETRIC centres the stroke on
// the outline and ends as PS_ENDCAP_ROUND (the default), _SQUARE or _FLAT
// say (win32/gdi.h).
struct IPen : IRenderObj {
  virtual int GetStyle() const = 0;
  virtual COLORREF GetColor() const = 0;
  virtual int GetWidth() const = 0;
};

struct IBrush : IRenderObj {
  virtual COLORREF GetColor() const = 0;
};

struct IFont : IRenderObj {
  virtual const FontDesc &GetDesc() const = 0;
  // The font's height in pixels (size at the scale it was made for).
  virtual int PixelSize() const = 0;
  // The family that actually draws the text, as the font system chose it
  // (for "微软雅黑" one of the Noto CJK families). UTF-8.
  virtual std::string ResolvedFamily() const = 0;
};

// A bitmap with straight (non-premultiplied) colour words when read, PNG
// when loaded. Empty (0x0) until a load succeeds.
struct IBitmap : IRenderObj {
  // The largest picture loaded, in pixels (a 64 MiB surface). Pictures come
  // from peers too (a captcha, a web page's), and a small file can declare
  // a surface of gigabytes.
  static constexpr uint64_t kMaxPixels = 4096 * 4096;

  // Loads a PNG file; false when the file is missing, not a PNG or declares
  // more than kMaxPixels, and the bitmap keeps what it held.
  virtual bool LoadFromFile(const wchar_t *path) = 0;
  // The same from PNG bytes in memory.
  virtual bool LoadFromMemory(const void *data, size_t size) = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual SIZE Size() const = 0;
};

// A geometric path of figures, in the coordinates of the render target it
// is painted on. Angles are in degrees, 0 at 3 o'clock, growing clockwise
// on screen (y down), so an arc from 0 sweeping 180 is the lower half.
struct IPath : IRenderObj {
  // Removes every figure.
  virtual void reset() = 0;
  virtual bool isEmpty() const = 0;
  // A polyline through `count` points; closed makes it a polygon. Fewer
  // than two points add nothing.
  virtual void addPoly(const POINT *pts, int count, bool close) = 0;
  // A closed rectangle through the four corners; the corners may come in
  // any order.
  virtual void addRect(const RECT *rc) = 0;
  // The closed ellipse inscribed in `rc` (corners in any order).
  virtual void addOval(const RECT *rc) = 0;
  virtual void addCircle(float x, float y, float radius) = 0;
  // An open arc of the ellipse inscribed in `oval`.
  virtual void addArc(const RECT *oval, float startAngle, float sweepAngle) = 0;
  // True when (x, y) lies within max(penWidth, 5) pixels of any figure's
  // outline, or inside a closed figure (polygon, rectangle, oval, circle).
  // Open polylines and arcs are hit only near their stroke.
  virtual bool hitTest(float x, float y, float penWidth = 1.0f) const = 0;
};

struct IRenderTarget : IRefCounted {
  // ---- objects
  virtual bool CreatePen(int style, COLORREF color, int width, IPen **pen) = 0;
  virtual bool CreateSolidColorBrush(COLORREF color, IBrush **brush) = 0;
  // Makes `obj` current for its kind (pen, brush or font) and, when
  // `previous` is given, hands back the one it replaces with a reference the
  // caller owns (null when there was none). Paths and bitmaps are not
  // selectable: false.
  virtual bool SelectObject(IRenderObj *obj, IRenderObj **previous = nullptr) = 0;
  // The current object of a kind, without adding a reference.
  virtual IRenderObj *GetCurrentObject(RenderObjType type) const = 0;

  // ---- shapes (outlines with the pen, fills with the brush)
  virtual void DrawLines(const POINT *pts, int count) = 0;
  virtual void DrawRectangle(const RECT *rc) = 0;
  virtual void FillRectangle(const RECT *rc) = 0;
  virtual void FillSolidRect(const RECT *rc, COLORREF color) = 0;
  virtual void DrawEllipse(const RECT *rc) = 0;
  virtual void FillEllipse(const RECT *rc) = 0;
  // An arc of the ellipse inscribed in `rc`, angles in degrees as for
  // IPath; with useCenter the two radii to its ends are drawn too (a pie
  // outline).
  virtual void DrawArc(const RECT *rc, float startAngle, float sweepAngle, bool useCenter) = 0;
  virtual void DrawPath(const IPath *path) = 0;

  // ---- text, in the selected font and the text colour
  virtual COLORREF SetTextColor(COLORREF color) = 0;
  virtual COLORREF GetTextColor() const = 0;
  // The text's logical extent: advance width and line height. len -1 means
  // up to the terminating zero.
  virtual bool MeasureText(const wchar_t *text, int len, SIZE *size) = 0;
  // Where the text's pixels fall when TextOut draws it at (0, 0): its ink,
  // which a font with a tall ascent leaves well below the line's top. A
  // target that cannot tell gives the logical extent.
  virtual bool MeasureTextInk(const wchar_t *text, int len, RECT *ink) {
    SIZE size{0, 0};
    if (ink == nullptr || !MeasureText(text, len, &size)) return false;
    *ink = RECT{0, 0, size.cx, size.cy};
    return true;
  }
  // Draws the text with its top-left corner at (x, y), as one line.
  virtual bool TextOut(int x, int y, const wchar_t *text, int len = -1) = 0;
  // Draws the text in `rc` with DT_* flags: DT_LEFT/DT_CENTER/DT_RIGHT,
  // DT_TOP/DT_VCENTER/DT_BOTTOM (the vertical ones with DT_SINGLELINE, as
  // in Win32), DT_SINGLELINE (one line, line breaks not honoured),
  // DT_WORDBREAK, DT_END_ELLIPSIS, DT_NOCLIP (otherwise the text is cut at
  // `rc`), DT_CALCRECT (draws nothing; sets rc's right and bottom to fit the
  // text). '&' is drawn as it stands. Returns the height of the text.
  virtual int DrawText(const wchar_t *text, int len, RECT *rc, UINT format) = 0;

  // ---- bitmaps; alpha scales the bitmap's own opacity
  // Copies the bitmap unscaled from (xSrc, ySrc) into `dst`, cut at `dst`.
  virtual void DrawBitmap(const RECT *dst, IBitmap *bitmap, int xSrc, int ySrc, BYTE alpha = 0xFF) = 0;
  // Fits the `src` part of the bitmap (the whole one when null) into `dst`
  // by stretching or tiling it (EM_NULL copies it unscaled).
  virtual void DrawBitmapEx(const RECT *dst, IBitmap *bitmap, const RECT *src, UINT expandMode,
                            BYTE alpha = 0xFF) = 0;
  // A nine-part frame: `margins` (left, top, right, bottom widths) cut the
  // `src` part into corners drawn unscaled, edges and a middle stretched or
  // tiled to `dst`.
  virtual void DrawBitmap9Patch(const RECT *dst, IBitmap *bitmap, const RECT *src, const RECT *margins,
                                UINT expandMode, BYTE alpha = 0xFF) = 0;

  // ---- clipping, a stack; rectangles in the current coordinates
  // RGN_AND intersects with the current clip, RGN_COPY replaces it.
  virtual void PushClipRect(const RECT *rc, UINT mode = RGN_AND) = 0;
  virtual void PopClip() = 0;
  // The bounding box of the current clip in the current coordinates.
  virtual void GetClipBox(RECT *rc) const = 0;

  // ---- viewport: the device position of the logical origin. Clips already
  // pushed stay where they are on the surface.
  virtual void SetViewportOrg(POINT org) = 0;
  virtual void GetViewportOrg(POINT *org) const = 0;
  virtual void OffsetViewportOrg(int dx, int dy, POINT *old = nullptr) = 0;

  // ---- pixels of the surface (logical coordinates), straight colour words
  virtual COLORREF GetPixel(int x, int y) = 0;
  virtual SIZE GetSize() const = 0;
  // Writes the surface as a PNG file; false when it cannot be written.
  virtual bool SaveAsPng(const wchar_t *path) = 0;

  // "antiAlias": "true"/"1" smooths shapes, "false"/"0" paints them with
  // hard pixel edges (text stays smooth). Returns false for an unknown name
  // or value.
  virtual bool SetAttribute(const wchar_t *name, const wchar_t *value) = 0;
};

// The image decoder start-up hands to the render factory. The pictures are
// PNG, which the Cairo back-end reads itself, so this decoder adds no
// formats: the render factory holds it for its owner, as start-up expects.
struct IImgDecoderFactory : IRefCounted {};

struct IRenderFactory : IRefCounted {
  // An off-screen target over a new, transparent ARGB image of w x h.
  virtual bool CreateRenderTarget(int width, int height, IRenderTarget **rt) = 0;
  virtual bool CreatePath(IPath **path) = 0;
  // A font for `desc` at `scale` percent (100 = normal density).
  virtual bool CreateFont(const FontDesc &desc, int scale, IFont **font) = 0;
  virtual bool CreateBitmap(IBitmap **bitmap) = 0;
  // Holds `decoder` (a reference of its own, let go when replaced or when
  // the factory goes; null lets go now); the holder's is the caller's.
  virtual void SetImgDecoderFactory(IImgDecoderFactory *decoder) = 0;
  virtual IImgDecoderFactory *GetImgDecoderFactory() = 0;
};

}  // namespace SOUI
