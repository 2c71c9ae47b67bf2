/*
 * Paints lines, shapes, text and bitmaps on a Cairo surface, writing straight into its memory
 * where a shape comes down to whole pixels and going through Cairo otherwise. Callers' coordinates
 * are relative to the viewport origin, while the clip stack is kept in device pixels. Pushing or
 * popping a clip does not touch Cairo, so each path that draws through Cairo calls SyncClip first.
 * Direct writes flush the surface before and mark it dirty after, which lets both ways mix on one
 * surface.
 */
#include "CairoRenderTarget.h"

#include <pango/pangocairo.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>

#include "LayoutCache.h"
#include "SPath.h"
#include "TextScan.h"
#include "Utf8.h"

namespace SOUI {
namespace {

// Geometric pens end as their style says; cosmetic pens end flat.
cairo_line_cap_t LineCap(int style) {
  if ((style & PS_TYPE_MASK) != PS_GEOMETRIC) return CAIRO_LINE_CAP_BUTT;
  // The round cap is the default because its Win32 flag is zero: a geometric pen that names no cap
  // has it.
  switch (style & PS_ENDCAP_MASK) {
    case PS_ENDCAP_SQUARE: return CAIRO_LINE_CAP_SQUARE;
    case PS_ENDCAP_FLAT: return CAIRO_LINE_CAP_BUTT;
    default: return CAIRO_LINE_CAP_ROUND;
  }
}

// Dash patterns of the Win32 pen styles in pixels of a 1-pixel pen; wider
// pens stretch them by their width.
constexpr double kDash[] = {18, 6};
// Entries alternate between painted and skipped lengths, starting painted. Their number is even,
// so starting over keeps that alternation.
constexpr double kDot[] = {3, 3};
constexpr double kDashDot[] = {9, 6, 3, 6};
// The longest pattern; the buffer in ApplyPen has room for exactly these six entries.
constexpr double kDashDotDot[] = {9, 3, 3, 3, 3, 3};

// The shortest row, in pixels, that Pixman's fill paints faster than a loop.
constexpr int kVectorFillRow = 16;

// Cairo's 16-bit channel of a colour fraction, which its solid sources
// carry to Pixman, which paints the top 8 bits.
uint32_t CairoChannel(double fraction) { return static_cast<uint16_t>(fraction * 65535.0 + 0.5) >> 8; }

// a * b / 255 rounded as Pixman rounds it.
uint32_t MulUn8(uint32_t a, uint32_t b) {
  // For 255 * 255, t is 65153 and the result 255; for 128 * 127, t is 16384 and the result 64, the
  // exact value being 63.75.
  const uint32_t t = a * b + 0x80;
  return ((t >> 8) + t) >> 8;
}

// The dash pattern of a Win32 pen style: none (count 0) for a solid pen,
// count -1 for a style without one.
struct DashPattern {
  const double *pattern;
  int count;
};

// StraightSegmentBoxes refuses a count of -1, while ApplyPen treats it as no dashes.
DashPattern PenDashes(int style) {
  switch (style & PS_STYLE_MASK) {
    case PS_SOLID: return {nullptr, 0};
    case PS_DASH: return {kDash, static_cast<int>(std::size(kDash))};
    case PS_DOT: return {kDot, static_cast<int>(std::size(kDot))};
    case PS_DASHDOT: return {kDashDot, static_cast<int>(std::size(kDashDot))};
    case PS_DASHDOTDOT: return {kDashDotDot, static_cast<int>(std::size(kDashDotDot))};
    default: return {nullptr, -1};
  }
}

// Swaps reversed edges so that widths and heights are never negative: left 10 and right 4 become 4
// and 10.
RECT Normalized(const RECT &rc) {
  RECT r = rc;
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  return r;
}

template <class T>
void HandOver(RefPtr<T> &slot, T *next, IRenderObj **previous) {
  // Holding the former object here keeps it alive until the caller, if it asked, has been given a
  // reference of its own to release.
  RefPtr<T> old = slot;
  slot = RefPtr<T>(next);
  if (previous) {
    *previous = old.get();
    if (*previous) (*previous)->AddRef();
  }
}

}  // namespace

// The target keeps its own reference to the surface, so the caller still has to release the one it
// holds. A pen, a brush and a font are selected from the start, so drawing never meets an empty
// slot.
CairoRenderTarget::CairoRenderTarget(cairo_surface_t *surface, int width, int height)
    : m_surface(cairo_surface_reference(surface)),
      m_cr(cairo_create(surface)),
      // Targets over images share their thread's layouts; others keep one
      // made for their own surface.
      m_layout(cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE ? nullptr
                                                                            : pango_cairo_create_layout(m_cr)),
      m_width(width),
      m_height(height),
      m_pen(RefPtr<IPen>::Adopt(new SPen(PS_SOLID, RGBA(0, 0, 0, 0xFF), 1))),
      m_brush(RefPtr<IBrush>::Adopt(new SBrush(RGBA(0xFF, 0xFF, 0xFF, 0xFF)))),
      m_font(RefPtr<IFont>::Adopt(new CairoFont(FontDesc(), 100))) {
  // The bottom of the stack is the whole target. PopClip leaves it in place, so back() is valid at
  // any time, and PushClipRect starts from it for RGN_COPY.
  m_clips.push_back(RECT{0, 0, width, height});
  m_cairoClip = m_clips.back();
  if (cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE) {
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    // Both formats hold a pixel in 32 bits with the colours in the same places, which is what
    // PixelSource writes.
    const bool fourBytes = format == CAIRO_FORMAT_ARGB32 || format == CAIRO_FORMAT_RGB24;
    // The clip is the only bound on direct writes and is limited to the given size, so that size
    // must fit inside the image.
    if (fourBytes && width <= cairo_image_surface_get_width(surface) &&
        height <= cairo_image_surface_get_height(surface)) {
      m_pixels = reinterpret_cast<uint32_t *>(cairo_image_surface_get_data(surface));
      // The stride is in bytes and can exceed the visible row; 400 bytes make 100 pixels.
      m_rowPixels = cairo_image_surface_get_stride(surface) / 4;
    }
  }
}

CairoRenderTarget::~CairoRenderTarget() {
  // Null for image targets, whose layouts come from the thread's cache.
  if (m_layout != nullptr) g_object_unref(m_layout);
  cairo_destroy(m_cr);
  cairo_surface_destroy(m_surface);
}

// ---- objects

bool CairoRenderTarget::CreatePen(int style, COLORREF color, int width, IPen **pen) {
  if (!pen) return false;
  *pen = new SPen(style, color, width);
  return true;
}

bool CairoRenderTarget::CreateSolidColorBrush(COLORREF color, IBrush **brush) {
  if (!brush) return false;
  *brush = new SBrush(color);
  return true;
}

// Dispatches on the object's own type. When it returns false, neither the selection nor the
// previous pointer has been changed.
bool CairoRenderTarget::SelectObject(IRenderObj *obj, IRenderObj **previous) {
  if (!obj) return false;
  switch (obj->ObjectType()) {
    case OT_PEN:
      HandOver<IPen>(m_pen, static_cast<IPen *>(obj), previous);
      return true;
    case OT_BRUSH:
      HandOver<IBrush>(m_brush, static_cast<IBrush *>(obj), previous);
      return true;
    case OT_FONT:
      // Text is laid out with the Pango description only our fonts carry.
      if (!dynamic_cast<CairoFont *>(obj)) return false;
      HandOver<IFont>(m_font, static_cast<IFont *>(obj), previous);
      return true;
    default:
      return false;
  }
}

// The pointer is borrowed, unlike the one SelectObject hands back, which carries a reference.
IRenderObj *CairoRenderTarget::GetCurrentObject(RenderObjType type) const {
  switch (type) {
    case OT_PEN:
      return m_pen.get();
    case OT_BRUSH:
      return m_brush.get();
    case OT_FONT:
      return m_font.get();
    default:
      return nullptr;
  }
}

// ---- Cairo state

void CairoRenderTarget::ApplyOrigin() {
  // Starting from the identity makes the origin absolute; otherwise successive origins would add
  // up.
  cairo_identity_matrix(m_cr);
  cairo_translate(m_cr, m_org.x, m_org.y);
}

void CairoRenderTarget::SyncClip() {
  const RECT &clip = m_clips.back();
  // Many drawings under one clip cost only this comparison.
  if (EqualRect(&clip, &m_cairoClip)) return;
  // Cairo can only narrow a clip, so a wider or different one needs a reset first.
  cairo_reset_clip(m_cr);
  // The clip is in device pixels, so the origin must be out of the matrix while its path is built;
  // ApplyOrigin puts it back.
  cairo_identity_matrix(m_cr);
  cairo_new_path(m_cr);
  cairo_rectangle(m_cr, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
  cairo_clip(m_cr);
  ApplyOrigin();
  m_cairoClip = clip;
}

// False means nothing was painted and the caller has to draw through Cairo.
bool CairoRenderTarget::FillOpaque(const RECT &rc, COLORREF color) {
  if (GetAValue(color) != 0xFF) return false;
  return FillPixels(&rc, 1, color);
}

// Returns false only when the memory is out of reach. Rectangles that are clipped away entirely
// still count as done, so callers do not paint them again through Cairo.
bool CairoRenderTarget::FillPixels(const RECT *rects, size_t count, COLORREF color) {
  if (m_pixels == nullptr) return false;
  const PixelSource source = PixelSource::Of(color);
  // Drawing that Cairo still holds back has to land before the memory is read or written.
  cairo_surface_flush(m_surface);
  RECT dirty{0, 0, 0, 0};
  for (size_t i = 0; i < count; ++i) {
    RECT device = rects[i];
    // Moves the rectangle into the clip's device pixels: with the origin at 10,20 a box 0,0 to 5,5
    // becomes 10,20 to 15,25.
    OffsetRect(&device, m_org.x, m_org.y);
    RECT box;
    if (!IntersectRect(&box, &device, &m_clips.back())) continue;
    WritePixels(box, source);
    // UnionRect ignores an empty rectangle, so the zero start does not stretch the dirty area to
    // the corner of the surface.
    UnionRect(&dirty, &dirty, &box);
  }
  if (!IsRectEmpty(&dirty))
    cairo_surface_mark_dirty_rectangle(m_surface, dirty.left, dirty.top, dirty.right - dirty.left,
                                       dirty.bottom - dirty.top);
  return true;
}

CairoRenderTarget::PixelSource CairoRenderTarget::PixelSource::Of(COLORREF color) {
  // Premultiplied as Cairo premultiplies a source colour.
  const double alpha = GetAValue(color) / 255.0;
  PixelSource source;
  // Half-transparent pure red, alpha 128, gives 128 for both alpha and red, so argb is 0x80800000.
  source.alpha = CairoChannel(alpha);
  source.argb = source.alpha << 24 | CairoChannel(GetRValue(color) / 255.0 * alpha) << 16 |
                CairoChannel(GetGValue(color) / 255.0 * alpha) << 8 | CairoChannel(GetBValue(color) / 255.0 * alpha);
  return source;
}

uint32_t CairoRenderTarget::PixelSource::Over(uint32_t destination) const {
  // Pixman's OVER: the source plus what its alpha leaves of the destination.
  const uint32_t keep = 0xFF - alpha;
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t channel = ((argb >> shift) & 0xFF) + MulUn8((destination >> shift) & 0xFF, keep);
    // The limit stops a rounding excess from carrying into the next channel.
    out |= std::min(channel, 0xFFu) << shift;
  }
  return out;
}

// The box must already be clipped and not empty, as FillPixels ensures; nothing here checks
// bounds.
void CairoRenderTarget::WritePixels(const RECT &box, const PixelSource &source) {
  const int width = box.right - box.left;
  if (source.alpha == 0xFF) {
    // Pixman's fill is vectorised, which pays on long rows; on the short
    // rows of a dot or a candle its setup costs more than a loop of our own.
    if (width >= kVectorFillRow &&
        pixman_fill(m_pixels, m_rowPixels, 32, box.left, box.top, width, box.bottom - box.top, source.argb))
      return;
    // Also reached when pixman_fill declines by returning false.
    for (LONG y = box.top; y < box.bottom; ++y) std::fill_n(m_pixels + y * m_rowPixels + box.left, width, source.argb);
    return;
  }
  for (LONG y = box.top; y < box.bottom; ++y) {
    uint32_t *pixel = m_pixels + y * m_rowPixels + box.left;
    for (int x = 0; x < width; ++x, ++pixel) *pixel = source.Over(*pixel);
  }
}

// Works out the pixels of a horizontal or vertical segment without Cairo. False leaves the list
// untouched and the segment to be stroked; true with an empty list means there is nothing to
// paint.
bool CairoRenderTarget::StraightSegmentBoxes(const POINT &from, const POINT &to, std::vector<RECT> *boxes) const {
  const int style = m_pen->GetStyle();
  // Anti-aliasing needs partly covered pixels, and geometric pens may have caps that reach past
  // the ends; the boxes can express neither.
  if (m_antiAlias || (style & PS_TYPE_MASK) == PS_GEOMETRIC) return false;
  if (from.x != to.x && from.y != to.y) return false;
  const DashPattern dashes = PenDashes(style);
  if (dashes.count < 0) return false;
  // Stroked hard-edged, the pen paints the pixels whose centres lie in its
  // outline, taking an edge through a centre on the left or top side only.
  // The outline is `width` pixels across the segment, centred on it (odd
  // widths shifted half a pixel, as stroked), and along it runs from the
  // first point toward the second, in dashes of the pattern when it has one.
  const int width = std::max(1, m_pen->GetWidth());
  const double shift = width % 2 ? 0.5 : 0.0;
  const bool horizontal = from.y == to.y;
  const double start = (horizontal ? from.x : from.y) + shift;
  const double end = (horizontal ? to.x : to.y) + shift;
  const double across = (horizontal ? from.y : from.x) + shift;
  // At y = 5 a width of 1 gives row 5 alone (5 up to 6), and a width of 2 gives rows 4 and 5 (4 up
  // to 6).
  const LONG acrossFirst = static_cast<LONG>(std::ceil(across - width / 2.0 - 0.5));
  const LONG acrossLast = static_cast<LONG>(std::ceil(across + width / 2.0 - 0.5));
  const double length = std::abs(end - start);
  const double direction = end < start ? -1.0 : 1.0;
  auto AddDash = [&](double from, double to) {
    const double a = start + direction * from, b = start + direction * to;
    // From x = 2 to 10 with width 1 the ends are 2.5 and 10.5, which gives pixels 2 to 9. Drawn
    // from 10 to 2 the same pixels come out.
    const LONG first = static_cast<LONG>(std::ceil(std::min(a, b) - 0.5));
    const LONG last = static_cast<LONG>(std::ceil(std::max(a, b) - 0.5));
    // Both ends fall together when the segment has no length.
    if (first >= last) return;
    boxes->push_back(horizontal ? RECT{first, acrossFirst, last, acrossLast}
                                : RECT{acrossFirst, first, acrossLast, last});
  };
  boxes->clear();
  if (dashes.count == 0) {
    AddDash(0, length);
    return true;
  }
  double at = 0;
  // Even entries are painted and odd ones skipped. PS_DASH at width 1 over a length of 30 paints 0
  // to 18, skips to 24 and paints up to 30. Each entry is positive and the width at least 1, so
  // the loop ends.
  for (int i = 0; at < length; i = (i + 1) % dashes.count) {
    const double next = std::min(length, at + dashes.pattern[i] * width);
    if (i % 2 == 0) AddDash(at, next);
    at = next;
  }
  return true;
}

void CairoRenderTarget::FillBoxes(const std::vector<RECT> &boxes, COLORREF color) {
  // Direct painting blends each box separately, which is right for translucent pens because the
  // dashes of a segment do not overlap.
  if (boxes.empty() || FillPixels(boxes.data(), boxes.size(), color)) return;
  SyncClip();
  SetSourceColor(color);
  cairo_new_path(m_cr);
  for (const RECT &r : boxes) cairo_rectangle(m_cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
  cairo_fill(m_cr);
}

// Cairo takes the colour straight and premultiplies it itself, which direct painting has to do in
// PixelSource::Of.
void CairoRenderTarget::SetSourceColor(COLORREF color) {
  cairo_set_source_rgba(m_cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0,
                        GetAValue(color) / 255.0);
}

// Loads the whole pen into Cairo and returns the width actually used, at least 1, from which
// StrokeFigures derives its half-pixel shift.
int CairoRenderTarget::ApplyPen() {
  const int width = std::max(1, m_pen->GetWidth());
  SetSourceColor(m_pen->GetColor());
  cairo_set_line_width(m_cr, width);
  cairo_set_line_cap(m_cr, LineCap(m_pen->GetStyle()));
  cairo_set_line_join(m_cr, CAIRO_LINE_JOIN_MITER);
  cairo_set_antialias(m_cr, m_antiAlias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
  const DashPattern pen = PenDashes(m_pen->GetStyle());
  double dashes[6];
  // A dotted pen 3 pixels wide gets 9 on and 9 off.
  for (int i = 0; i < pen.count; ++i) dashes[i] = pen.pattern[i] * width;
  // A count of zero switches dashing off, which also clears the pattern of the pen used before.
  cairo_set_dash(m_cr, dashes, std::max(0, pen.count), 0.0);
  return width;
}

// Expects one entry in closed for each figure. The figures go into a single stroke, so a
// translucent pen does not darken where they cross.
void CairoRenderTarget::StrokeFigures(const std::vector<std::vector<PointF>> &figures,
                                      const std::vector<bool> &closed) {
  SyncClip();
  const int width = ApplyPen();
  // An odd-width stroke centred on a pixel boundary would smear over two
  // rows; centring it on the pixel's middle paints exactly the pixels GDI
  // paints for the same coordinates.
  const double shift = width % 2 ? 0.5 : 0.0;
  cairo_new_path(m_cr);
  for (size_t f = 0; f < figures.size(); ++f) {
    const std::vector<PointF> &pts = figures[f];
    if (pts.empty()) continue;
    cairo_move_to(m_cr, pts[0].x + shift, pts[0].y + shift);
    for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(m_cr, pts[i].x + shift, pts[i].y + shift);
    // Closing joins the last point to the first with a proper corner; drawing a line back would
    // leave two ends there.
    if (closed[f]) cairo_close_path(m_cr);
  }
  cairo_stroke(m_cr);
}

void CairoRenderTarget::FillPolygon(const std::vector<PointF> &pts, COLORREF color) {
  if (pts.empty()) return;
  SyncClip();
  SetSourceColor(color);
  // Set on each call, since the context keeps whatever the last stroke or fill left. No half-pixel
  // shift is added here: a fill covers the area between its edges and has no width to centre.
  cairo_set_antialias(m_cr, m_antiAlias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
  cairo_new_path(m_cr);
  cairo_move_to(m_cr, pts[0].x, pts[0].y);
  for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(m_cr, pts[i].x, pts[i].y);
  cairo_close_path(m_cr);
  cairo_fill(m_cr);
}

// ---- shapes

void CairoRenderTarget::DrawLines(const POINT *pts, int count) {
  if (!pts || count < 2) return;
  // Longer polylines go to Cairo, which draws the joins between their segments.
  if (count == 2 && StraightSegmentBoxes(pts[0], pts[1], &m_boxes)) {
    FillBoxes(m_boxes, m_pen->GetColor());
    return;
  }
  std::vector<PointF> line;
  line.reserve(count);
  for (int i = 0; i < count; ++i) line.push_back({static_cast<double>(pts[i].x), static_cast<double>(pts[i].y)});
  StrokeFigures({std::move(line)}, {false});
}

void CairoRenderTarget::DrawRectangle(const RECT *rc) {
  const RECT r = Normalized(*rc);
  const int width = std::max(1, m_pen->GetWidth());
  if (r.right - r.left <= width || r.bottom - r.top <= width) {
    // Too small for a hollow: the outline covers the whole rectangle.
    FillSolidRect(&r, m_pen->GetColor());
    return;
  }
  // The outline lies inside the rectangle: its outer edge on the edges, so
  // a solid one is four bands of whole pixels.
  if ((m_pen->GetStyle() & PS_STYLE_MASK) == PS_SOLID) {
    const RECT top{r.left, r.top, r.right, r.top + width};
    const RECT bottom{r.left, r.bottom - width, r.right, r.bottom};
    // The side bands leave out the rows of the top and bottom bands. For 0,0 to 10,10 and width 2,
    // the left band is x 0 to 2, y 2 to 8.
    const RECT left{r.left, r.top + width, r.left + width, r.bottom - width};
    const RECT right{r.right - width, r.top + width, r.right, r.bottom - width};
    // Either every band goes straight to the pixels or none does.
    if (FillOpaque(top, m_pen->GetColor())) {
      FillOpaque(bottom, m_pen->GetColor());
      FillOpaque(left, m_pen->GetColor());
      FillOpaque(right, m_pen->GetColor());
      return;
    }
  }
  SyncClip();
  ApplyPen();
  // Cairo centres a stroke on its path, so the path is moved in by half the width. Between 0 and
  // 10 with width 2 it runs at 1 and 9, and the stroke covers 0 to 2 and 8 to 10.
  const double half = width / 2.0;
  cairo_new_path(m_cr);
  cairo_rectangle(m_cr, r.left + half, r.top + half, r.right - r.left - width, r.bottom - r.top - width);
  cairo_stroke(m_cr);
}

void CairoRenderTarget::FillRectangle(const RECT *rc) { FillSolidRect(rc, m_brush->GetColor()); }

void CairoRenderTarget::FillSolidRect(const RECT *rc, COLORREF color) {
  const RECT r = Normalized(*rc);
  if (FillOpaque(r, color)) return;
  SyncClip();
  SetSourceColor(color);
  cairo_new_path(m_cr);
  cairo_rectangle(m_cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
  cairo_fill(m_cr);
}

void CairoRenderTarget::DrawEllipse(const RECT *rc) { DrawArc(rc, 0.0f, 360.0f, false); }

void CairoRenderTarget::FillEllipse(const RECT *rc) {
  const RECT r = Normalized(*rc);
  std::vector<PointF> pts;
  // Centre and radii stay fractional, so a rectangle 5 pixels wide is still filled symmetrically
  // about 2.5.
  AppendArcPoints((r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0, (r.right - r.left) / 2.0,
                  (r.bottom - r.top) / 2.0, 0.0, 360.0, &pts);
  FillPolygon(pts, m_brush->GetColor());
}

void CairoRenderTarget::DrawArc(const RECT *rc, float startAngle, float sweepAngle, bool useCenter) {
  const RECT r = Normalized(*rc);
  const int width = std::max(1, m_pen->GetWidth());
  // A cosmetic pen's stroke stays inside rc, as with rectangles; a
  // geometric pen's is centred on the ellipse. Odd widths are shifted by
  // half a pixel when stroked, so the centre is taken back by as much.
  const bool geometric = (m_pen->GetStyle() & PS_TYPE_MASK) == PS_GEOMETRIC;
  const double inset = geometric ? 0.0 : width / 2.0;
  const double shift = width % 2 ? 0.5 : 0.0;
  // For a cosmetic pen of width 1 in 0 to 10, the centre and radius are both 4.5, so the path runs
  // from 0 to 9. The later shift makes that 0.5 to 9.5, and the stroke fills 0 to 10.
  const double cx = (r.left + r.right) / 2.0 - shift;
  const double cy = (r.top + r.bottom) / 2.0 - shift;
  // A pen wider than the rectangle would make the radius negative.
  const double rx = std::max(0.0, (r.right - r.left) / 2.0 - inset);
  const double ry = std::max(0.0, (r.bottom - r.top) / 2.0 - inset);
  std::vector<PointF> pts;
  // With the centre as first point, closing the figure draws both straight sides of the pie.
  if (useCenter) pts.push_back({cx, cy});
  AppendArcPoints(cx, cy, rx, ry, startAngle, sweepAngle, &pts);
  // A full turn is closed so that the outline has no ends where it meets.
  const bool full = !useCenter && (sweepAngle >= 360.0f || sweepAngle <= -360.0f);
  StrokeFigures({std::move(pts)}, {useCenter || full});
}

void CairoRenderTarget::DrawPath(const IPath *path) {
  // Null and paths of another implementation both fail the cast and draw nothing.
  const auto *sp = dynamic_cast<const SPath *>(path);
  if (!sp || sp->isEmpty()) return;
  std::vector<std::vector<PointF>> figures;
  std::vector<bool> closed;
  for (const SPath::Figure &f : sp->Figures()) {
    figures.push_back(f.pts);
    closed.push_back(f.closed);
  }
  StrokeFigures(figures, closed);
}

// ---- text

COLORREF CairoRenderTarget::SetTextColor(COLORREF color) { return std::exchange(m_textColor, color); }

// The cast holds because the initial font is a CairoFont and SelectObject refuses others. Callers
// do not release the result, and they must use it before asking for another, since the target's
// own layout is set up anew on each call.
PangoLayout *CairoRenderTarget::Layout(const wchar_t *text, int len, const TextBox &box) {
  auto *font = static_cast<CairoFont *>(m_font.get());
  std::string utf8 = WideToUtf8(text, len);
  if (m_layout == nullptr) return LayoutCache::ForThisThread().Get(font, std::move(utf8), box);
  ConfigureLayout(m_layout, *font, utf8, box);
  return m_layout;
}

// Draws with the layout's top left corner at x, y. The caller has to call SyncClip beforehand.
void CairoRenderTarget::ShowLayout(PangoLayout *layout, double x, double y) {
  SetSourceColor(m_textColor);
  cairo_move_to(m_cr, x, y);
  pango_cairo_show_layout(m_cr, layout);
}

bool CairoRenderTarget::MeasureText(const wchar_t *text, int len, SIZE *size) {
  if (!size || !text) return false;
  int w = 0, h = 0;
  // The logical size, which includes spacing around the glyphs; MeasureTextInk gives the painted
  // area instead.
  pango_layout_get_pixel_size(Layout(text, len, TextBox{}), &w, &h);
  *size = SIZE{w, h};
  return true;
}

bool CairoRenderTarget::MeasureTextInk(const wchar_t *text, int len, RECT *ink) {
  if (!ink || !text) return false;
  PangoRectangle drawn;
  // Relative to where the text would be placed, so left and top need not be zero and can be
  // negative.
  pango_layout_get_pixel_extents(Layout(text, len, TextBox{}), &drawn, nullptr);
  *ink = RECT{drawn.x, drawn.y, drawn.x + drawn.width, drawn.y + drawn.height};
  return true;
}

bool CairoRenderTarget::TextOut(int x, int y, const wchar_t *text, int len) {
  if (!text) return false;
  PangoLayout *layout = Layout(text, len, TextBox{});
  SyncClip();
  ShowLayout(layout, x, y);
  return true;
}

int CairoRenderTarget::DrawText(const wchar_t *text, int len, RECT *rc, UINT format) {
  if (!rc || !text) return 0;
  TextBox box;
  box.singleLine = format & DT_SINGLELINE;
  const int boxWidth = std::max(0, static_cast<int>(rc->right - rc->left));
  // Pango needs a width only to wrap or shorten text. DT_SINGLELINE overrides DT_WORDBREAK, but an
  // ellipsis works with either.
  const bool fixedWidth = (format & DT_END_ELLIPSIS) || ((format & DT_WORDBREAK) && !box.singleLine);
  if (fixedWidth) {
    box.width = boxWidth;
    box.ellipsis = format & DT_END_ELLIPSIS;
  }
  if (format & DT_CENTER) box.align = PANGO_ALIGN_CENTER;
  else if (format & DT_RIGHT) box.align = PANGO_ALIGN_RIGHT;
  PangoLayout *layout = Layout(text, len, box);

  PangoRectangle ink, logical;
  pango_layout_get_pixel_extents(layout, &ink, &logical);
  // Only measures: the rectangle keeps its top left corner and takes the size of the text, and
  // nothing is painted.
  if (format & DT_CALCRECT) {
    rc->right = rc->left + logical.width;
    rc->bottom = rc->top + logical.height;
    return logical.height;
  }
  // Without a set width Pango aligns the lines among themselves only; the
  // block is placed in the box here.
  double x = rc->left - logical.x;
  if (!fixedWidth) {
    // Text 40 wide in a box of 100 moves 30 to the right when centred, and 60 when aligned right.
    if (box.align == PANGO_ALIGN_CENTER) x += (boxWidth - logical.width) / 2;
    else if (box.align == PANGO_ALIGN_RIGHT) x += boxWidth - logical.width;
  } else {
    x = rc->left;
  }
  double y = rc->top - logical.y;
  // Vertical placement applies to single lines only. Text 16 high in a box of 30 moves down 7; in
  // a box of 10 it moves up 3 and sticks out on both sides.
  if (box.singleLine && (format & DT_VCENTER)) y += (rc->bottom - rc->top - logical.height) / 2;
  else if (box.singleLine && (format & DT_BOTTOM)) y += rc->bottom - rc->top - logical.height;

  SyncClip();
  const bool clip = !(format & DT_NOCLIP);
  if (clip) {
    // The text's clip is undone by the restore below, so Cairo's clip again matches m_cairoClip.
    // Otherwise SyncClip would take the narrower clip for the recorded one.
    cairo_save(m_cr);
    cairo_new_path(m_cr);
    cairo_rectangle(m_cr, rc->left, rc->top, boxWidth, std::max(0, static_cast<int>(rc->bottom - rc->top)));
    cairo_clip(m_cr);
  }
  ShowLayout(layout, x, y);
  if (clip) cairo_restore(m_cr);
  return logical.height;
}

// ---- bitmaps

void CairoRenderTarget::PaintBitmapPart(cairo_surface_t *surface, const RECT &src, const RECT &dst, UINT expandMode,
                                        BYTE alpha) {
  const int sw = src.right - src.left, sh = src.bottom - src.top;
  const int dw = dst.right - dst.left, dh = dst.bottom - dst.top;
  // Empty cells of a nine-patch end here, and the scale below never divides by zero.
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
  // A sub-surface, so that padding and tiling repeat this part's own edges.
  cairo_surface_t *part = cairo_surface_create_for_rectangle(surface, src.left, src.top, sw, sh);
  // Must come before the save: a clip set inside it would be undone by the restore while
  // m_cairoClip still recorded it as set.
  SyncClip();
  cairo_save(m_cr);
  cairo_new_path(m_cr);
  cairo_rectangle(m_cr, dst.left, dst.top, dw, dh);
  cairo_clip(m_cr);
  if (expandMode == EM_STRETCH) {
    // The part is drawn at the scaled origin: 10 pixels stretched over 30 get a factor of 3.
    cairo_translate(m_cr, dst.left, dst.top);
    cairo_scale(m_cr, static_cast<double>(dw) / sw, static_cast<double>(dh) / sh);
    cairo_set_source_surface(m_cr, part, 0, 0);
    // Repeating the edge pixels keeps the bilinear filter from mixing in transparency along the
    // border.
    cairo_pattern_set_extend(cairo_get_source(m_cr), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(cairo_get_source(m_cr), CAIRO_FILTER_BILINEAR);
  } else {
    // Not scaled: the part starts at the destination's top left corner. It is repeated for
    // EM_TILE; otherwise it is drawn once, and what lies beyond it stays as it was.
    cairo_set_source_surface(m_cr, part, dst.left, dst.top);
    cairo_pattern_set_extend(cairo_get_source(m_cr),
                             expandMode == EM_TILE ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_NONE);
  }
  cairo_paint_with_alpha(m_cr, alpha / 255.0);
  cairo_restore(m_cr);
  cairo_surface_destroy(part);
}

void CairoRenderTarget::DrawBitmap(const RECT *dst, IBitmap *bitmap, int xSrc, int ySrc, BYTE alpha) {
  // From the given point to the bitmap's far corner. A null bitmap yields zeros here and is turned
  // away by DrawBitmapEx.
  const RECT src{xSrc, ySrc, bitmap ? bitmap->Width() : 0, bitmap ? bitmap->Height() : 0};
  DrawBitmapEx(dst, bitmap, &src, EM_NULL, alpha);
}

void CairoRenderTarget::DrawBitmapEx(const RECT *dst, IBitmap *bitmap, const RECT *src, UINT expandMode,
                                     BYTE alpha) {
  auto *bmp = dynamic_cast<CairoBitmap *>(bitmap);
  if (!bmp || !bmp->Surface() || !dst) return;
  const RECT whole{0, 0, bmp->Width(), bmp->Height()};
  RECT part = whole;
  // The source is cut to the bitmap, and without any overlap nothing is drawn. When stretching,
  // what remains fills the whole destination.
  if (src && !IntersectRect(&part, src, &whole)) return;
  PaintBitmapPart(bmp->Surface(), part, Normalized(*dst), expandMode, alpha);
}

void CairoRenderTarget::DrawBitmap9Patch(const RECT *dst, IBitmap *bitmap, const RECT *src, const RECT *margins,
                                         UINT expandMode, BYTE alpha) {
  auto *bmp = dynamic_cast<CairoBitmap *>(bitmap);
  if (!bmp || !bmp->Surface() || !dst || !margins) return;
  const RECT whole{0, 0, bmp->Width(), bmp->Height()};
  RECT s = whole;
  if (src && !IntersectRect(&s, src, &whole)) return;
  const RECT d = Normalized(*dst);
  const RECT m = *margins;
  // Where the destination is narrower than both margins, the corners share
  // it in their proportion and are cut.
  auto Split = [](LONG from, LONG to, LONG first, LONG last, LONG out[4]) {
    out[0] = from;
    out[3] = to;
    // Margins 10 and 20 on 0 to 100 give 0, 10, 80, 100.
    out[1] = from + first;
    out[2] = to - last;
    if (out[1] > out[2]) {
      const LONG total = first + last;
      // Margins 10 and 30 on 0 to 20 meet at 20 * 10 / 40 = 5, which leaves no middle.
      out[1] = out[2] = total > 0 ? from + (to - from) * first / total : from;
    }
  };
  LONG sx[4], sy[4], dx[4], dy[4];
  Split(s.left, s.right, m.left, m.right, sx);
  Split(s.top, s.bottom, m.top, m.bottom, sy);
  Split(d.left, d.right, m.left, m.right, dx);
  Split(d.top, d.bottom, m.top, m.bottom, dy);
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      const RECT sp{sx[col], sy[row], sx[col + 1], sy[row + 1]};
      const RECT dp{dx[col], dy[row], dx[col + 1], dy[row + 1]};
      // Corners keep their own size, while the edges and the centre follow the expand mode.
      const bool corner = row != 1 && col != 1;
      PaintBitmapPart(bmp->Surface(), sp, dp, corner ? static_cast<UINT>(EM_NULL) : expandMode, alpha);
    }
  }
}

// ---- clipping and viewport

void CairoRenderTarget::PushClipRect(const RECT *rc, UINT mode) {
  RECT device = Normalized(*rc);
  // Fixed in device pixels at this moment, so later moves of the origin leave the clip where it
  // is.
  OffsetRect(&device, m_org.x, m_org.y);
  // RGN_COPY ignores the current clip but still stays within the target; other modes narrow the
  // current one.
  const RECT base = mode == RGN_COPY ? m_clips.front() : m_clips.back();
  RECT clip;
  IntersectRect(&clip, &device, &base);
  // Pushed even when empty, so that each push has its pop.
  m_clips.push_back(clip);
}

void CairoRenderTarget::PopClip() {
  if (m_clips.size() > 1) m_clips.pop_back();
}

void CairoRenderTarget::GetClipBox(RECT *rc) const {
  *rc = m_clips.back();
  // Back to the caller's coordinates, the reverse of the shift in PushClipRect.
  OffsetRect(rc, -m_org.x, -m_org.y);
}

void CairoRenderTarget::SetViewportOrg(POINT org) {
  m_org = org;
  ApplyOrigin();
}

void CairoRenderTarget::OffsetViewportOrg(int dx, int dy, POINT *old) {
  // Stored before the move, so passing it to SetViewportOrg restores the earlier origin.
  if (old) *old = m_org;
  SetViewportOrg(POINT{m_org.x + dx, m_org.y + dy});
}

// ---- surface

COLORREF CairoRenderTarget::GetPixel(int x, int y) {
  x += m_org.x;
  y += m_org.y;
  // Tested after the origin is added, against the target's size and not the clip.
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return CLR_INVALID;
  cairo_surface_flush(m_surface);
  const cairo_rectangle_int_t one{x, y, 1, 1};
  // Mapping a single pixel also works for surfaces that are not images, without copying all of
  // them.
  cairo_surface_t *image = cairo_surface_map_to_image(m_surface, &one);
  const uint32_t argb = *reinterpret_cast<const uint32_t *>(cairo_image_surface_get_data(image));
  const bool hasAlpha = cairo_image_surface_get_format(image) == CAIRO_FORMAT_ARGB32;
  cairo_surface_unmap_image(m_surface, image);
  // Without an alpha channel the top byte has no meaning, so the pixel counts as opaque.
  const unsigned a = hasAlpha ? argb >> 24 : 0xFF;
  // A fully transparent pixel has no colour to recover, and the division below needs a nonzero
  // alpha.
  if (a == 0) return 0;
  // Cairo keeps colour premultiplied by alpha; callers get it straight.
  auto straight = [a](unsigned c) { return static_cast<BYTE>(std::min(255u, (c * 255 + a / 2) / a)); };
  return RGBA(straight((argb >> 16) & 0xFF), straight((argb >> 8) & 0xFF), straight(argb & 0xFF), a);
}

bool CairoRenderTarget::SaveAsPng(const wchar_t *path) {
  if (!path) return false;
  cairo_surface_flush(m_surface);
  return cairo_surface_write_to_png(m_surface, WideToUtf8(path).c_str()) == CAIRO_STATUS_SUCCESS;
}

// Knows the one attribute antiAlias and ignores case in name and value. An unknown value returns
// false and keeps the current setting.
bool CairoRenderTarget::SetAttribute(const wchar_t *name, const wchar_t *value) {
  if (!name || !value || !EqualsNoCase(name, L"antiAlias")) return false;
  if (EqualsNoCase(value, L"true") || EqualsNoCase(value, L"1")) {
    m_antiAlias = true;
  } else if (EqualsNoCase(value, L"false") || EqualsNoCase(value, L"0")) {
    m_antiAlias = false;
  } else {
    return false;
  }
  return true;
}

}  // namespace SOUI
