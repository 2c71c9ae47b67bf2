// The Cairo back-end's painting objects.
#pragma once

#include <cairo.h>
#include <pango/pango.h>

#include <string>

#include "soui/render/IRender.h"

namespace SOUI {

// Immutable once made, so a pen can stay selected in several targets. The width is kept as given;
// the render target raises it to at least 1 when drawing.
class SPen : public TRefCounted<IPen> {
 public:
  SPen(int style, COLORREF color, int width) : m_style(style), m_color(color), m_width(width) {}
  RenderObjType ObjectType() const override { return OT_PEN; }
  int GetStyle() const override { return m_style; }
  COLORREF GetColor() const override { return m_color; }
  int GetWidth() const override { return m_width; }

 private:
  int m_style;
  COLORREF m_color;
  int m_width;
};

// A single solid colour, fixed at construction.
class SBrush : public TRefCounted<IBrush> {
 public:
  explicit SBrush(COLORREF color) : m_color(color) {}
  RenderObjType ObjectType() const override { return OT_BRUSH; }
  COLORREF GetColor() const override { return m_color; }

 private:
  COLORREF m_color;
};

// A Pango font description for the descriptor at a scale, plus the
// underline/strike attributes Pango keeps apart from the description.
class CairoFont : public TRefCounted<IFont> {
 public:
  CairoFont(const FontDesc &desc, int scale);
  ~CairoFont() override;
  RenderObjType ObjectType() const override { return OT_FONT; }
  const FontDesc &GetDesc() const override { return m_desc; }
  int PixelSize() const override { return m_pixelSize; }
  std::string ResolvedFamily() const override;

  // Both pointers stay owned by the font and are valid only as long as it lives.
  const PangoFontDescription *Description() const { return m_pango; }
  PangoAttrList *Attributes() const { return m_attrs; }

 private:
  FontDesc m_desc;
  // The scaled size in pixels, at least 1, whereas m_desc keeps the unscaled request.
  int m_pixelSize;
  PangoFontDescription *m_pango;
  PangoAttrList *m_attrs;
};

// A premultiplied ARGB32 image surface; null until a load succeeds.
class CairoBitmap : public TRefCounted<IBitmap> {
 public:
  ~CairoBitmap() override;
  RenderObjType ObjectType() const override { return OT_BITMAP; }
  bool LoadFromFile(const wchar_t *path) override;
  bool LoadFromMemory(const void *data, size_t size) override;
  int Width() const override;
  int Height() const override;
  SIZE Size() const override { return SIZE{Width(), Height()}; }

  // Borrowed, and null before the first successful load; a later successful load destroys the
  // surface it replaces.
  cairo_surface_t *Surface() const { return m_surface; }

 private:
  // Takes ownership of the surface whatever the outcome: a failed one is destroyed and the earlier
  // picture stays, a good one replaces it.
  bool Adopt(cairo_surface_t *loaded);

  cairo_surface_t *m_surface = nullptr;
};

}  // namespace SOUI
