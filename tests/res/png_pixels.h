// Decoded PNG pictures for pixel checks (Cairo's ARGB32, premultiplied).
#pragma once

#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

struct PngPixels {
  int width = 0, height = 0;
  std::vector<uint32_t> argb;  // row by row

  uint32_t At(int x, int y) const { return argb[static_cast<size_t>(y) * width + x]; }
  // Whether the cells (x0, y0) and (x1, y1) of size w x h hold the same pixels.
  bool SameCells(int x0, int y0, int x1, int y1, int w, int h) const {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (At(x0 + x, y0 + y) != At(x1 + x, y1 + y)) return false;
    return true;
  }
};

// False when `bytes` is not a PNG picture.
inline bool DecodePng(const std::vector<char> &bytes, PngPixels *out) {
  struct Reader {
    const std::vector<char> *bytes;
    size_t pos;
  } reader{&bytes, 0};
  auto read = [](void *closure, unsigned char *data, unsigned int length) {
    auto *r = static_cast<Reader *>(closure);
    if (r->pos + length > r->bytes->size()) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, r->bytes->data() + r->pos, length);
    r->pos += length;
    return CAIRO_STATUS_SUCCESS;
  };
  cairo_surface_t *surface = cairo_image_surface_create_from_png_stream(read, &reader);
  const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  if (ok) {
    cairo_surface_flush(surface);
    out->width = cairo_image_surface_get_width(surface);
    out->height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char *data = cairo_image_surface_get_data(surface);
    out->argb.resize(static_cast<size_t>(out->width) * out->height);
    for (int y = 0; y < out->height; ++y)
      std::memcpy(&out->argb[static_cast<size_t>(y) * out->width], data + static_cast<size_t>(y) * stride,
                  static_cast<size_t>(out->width) * 4);
  }
  cairo_surface_destroy(surface);
  return ok;
}
