// The render target on a Cairo surface with Pango text.
//
// State kept here, not in Cairo's own save stack: the pen, brush, font,
// text colour, anti-aliasing switch and viewport origin are applied to the
// Cairo context at every call, so nothing drawn depends on Cairo's saved
// state.
//
// A repaint pushes and pops a clip for every window it visits, most of
// which draw nothing through Cairo: the clip stack is kept here and reaches
// Cairo only when something is drawn through it (SyncClip). Opaque
// pixel-aligned rectangles and hard-edged horizontal or vertical lines of
// any pen style and colour, which make most of a chart (candle bodies,
// wicks, dotted grid lines), are written straight into the image's pixels.
#pragma once

#include <cairo.h>
#include <pango/pango.h>

#include <cstdint>
#include <vector>

#include "CairoObjects.h"
#include "LayoutCache.h"
#include "PathGeometry.h"
#include "soui/render/IRender.h"

namespace SOUI {

class CairoRenderTarget : public TRefCounted<IRenderTarget> {
 public:
  CairoRenderTarget(cairo_surface_t *surface, int width, int height);
  ~CairoRenderTarget() override;

  bool CreatePen(int style, COLORREF color, int width, IPen **pen) override;
  bool CreateSolidColorBrush(COLORREF color, IBrush **brush) override;
  bool SelectObject(IRenderObj *obj, IRenderObj **previous) override;
  IRenderObj *GetCurrentObject(RenderObjType type) const override;

  void DrawLines(const POINT *pts, int count) override;
  void DrawRectangle(const RECT *rc) override;
  void FillRectangle(const RECT *rc) override;
  void FillSolidRect(const RECT *rc, COLORREF color) override;
  void DrawEllipse(const RECT *rc) override;
  void FillEllipse(const RECT *rc) override;
  void DrawArc(const RECT *rc, float startAngle, float sweepAngle, bool useCenter) override;
  void DrawPath(const IPath *path) override;

  COLORREF SetTextColor(COLORREF color) override;
  COLORREF GetTextColor() const override { return m_textColor; }
  bool MeasureText(const wchar_t *text, int len, SIZE *size) override;
  bool MeasureTextInk(const wchar_t *text, int len, RECT *ink) override;
  bool TextOut(int x, int y, const wchar_t *text, int len) override;
  int DrawText(const wchar_t *text, int len, RECT *rc, UINT format) override;

  void DrawBitmap(const RECT *dst, IBitmap *bitmap, int xSrc, int ySrc, BYTE alpha) override;
  void DrawBitmapEx(const RECT *dst, IBitmap *bitmap, const RECT *src, UINT expandMode, BYTE alpha) override;
  void DrawBitmap9Patch(const RECT *dst, IBitmap *bitmap, const RECT *src, const RECT *margins, UINT expandMode,
                        BYTE alpha) override;

  void PushClipRect(const RECT *rc, UINT mode) override;
  void PopClip() override;
  void GetClipBox(RECT *rc) const override;

  void SetViewportOrg(POINT org) override;
  void GetViewportOrg(POINT *org) const override { *org = m_org; }
  void OffsetViewportOrg(int dx, int dy, POINT *old) override;

  COLORREF GetPixel(int x, int y) override;
  SIZE GetSize() const override { return SIZE{m_width, m_height}; }
  bool SaveAsPng(const wchar_t *path) override;
  bool SetAttribute(const wchar_t *name, const wchar_t *value) override;

 private:
  void ApplyOrigin();
  // Gives Cairo the clip on top of the stack before it draws.
  void SyncClip();
  // A colour as Cairo hands a solid source to Pixman: premultiplied 8-bit
  // channels, composited over a pixel with Pixman's rounding.
  struct PixelSource {
    static PixelSource Of(COLORREF color);
    uint32_t Over(uint32_t destination) const;
    uint32_t argb;
    uint32_t alpha;
  };
  // Paints rc (logical coordinates, normalised) in an opaque colour straight
  // into the pixels, cut by the clip; false where only Cairo can paint it
  // (a translucent colour, a surface that is not an image in memory).
  bool FillOpaque(const RECT &rc, COLORREF color);
  // Paints the rectangles (logical, normalised) in the colour straight into
  // the pixels, cut by the clip, as Cairo would composite them; false, with
  // nothing painted, when the surface is not an image in memory.
  bool FillPixels(const RECT *rects, size_t count, COLORREF color);
  // Paints a device box inside the surface.
  void WritePixels(const RECT &box, const PixelSource &source);
  // The pixel boxes a cosmetic pen covers on a horizontal or vertical
  // segment stroked hard-edged: one for a solid pen, one per dash of a
  // styled one; false for any other line.
  bool StraightSegmentBoxes(const POINT &from, const POINT &to, std::vector<RECT> *boxes) const;
  // Paints whole-pixel boxes that do not overlap (logical coordinates).
  void FillBoxes(const std::vector<RECT> &boxes, COLORREF color);
  void SetSourceColor(COLORREF color);
  // Sets up the pen's stroke; returns the pen's painted width.
  int ApplyPen();
  void StrokeFigures(const std::vector<std::vector<PointF>> &figures, const std::vector<bool> &closed);
  void FillPolygon(const std::vector<PointF> &pts, COLORREF color);
  // The text laid out in the current font and the box.
  PangoLayout *Layout(const wchar_t *text, int len, const TextBox &box);
  void ShowLayout(PangoLayout *layout, double x, double y);
  void PaintBitmapPart(cairo_surface_t *surface, const RECT &src, const RECT &dst, UINT expandMode, BYTE alpha);

  cairo_surface_t *m_surface;
  cairo_t *m_cr;
  PangoLayout *m_layout;  // null over an image: the thread's LayoutCache lays out
  int m_width;
  int m_height;

  RefPtr<IPen> m_pen;
  RefPtr<IBrush> m_brush;
  RefPtr<IFont> m_font;
  COLORREF m_textColor = RGBA(0, 0, 0, 0xFF);
  bool m_antiAlias = true;
  POINT m_org{0, 0};
  // Device rectangles of the pushed clips, the whole surface at the bottom.
  std::vector<RECT> m_clips;
  // The clip Cairo holds (device rectangle).
  RECT m_cairoClip;
  // The image's 32-bit pixels and row length in pixels; null when the
  // surface is not an image in memory.
  uint32_t *m_pixels = nullptr;
  int m_rowPixels = 0;
  // Scratch room for the boxes of a straight line, kept between lines.
  std::vector<RECT> m_boxes;
};

}  // namespace SOUI
