#include <cstring>

#include "CairoObjects.h"
#include "Utf8.h"

namespace SOUI {
namespace {

struct MemoryReader {
  const unsigned char *data;
  size_t left;
};

cairo_status_t ReadFromMemory(void *closure, unsigned char *out, unsigned int length) {
  auto *reader = static_cast<MemoryReader *>(closure);
  if (length > reader->left) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(out, reader->data, length);
  reader->data += length;
  reader->left -= length;
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

CairoBitmap::~CairoBitmap() {
  if (m_surface) cairo_surface_destroy(m_surface);
}

bool CairoBitmap::Adopt(cairo_surface_t *loaded) {
  if (cairo_surface_status(loaded) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(loaded);
    return false;
  }
  if (m_surface) cairo_surface_destroy(m_surface);
  m_surface = loaded;
  return true;
}

bool CairoBitmap::LoadFromFile(const wchar_t *path) {
  if (!path) return false;
  return Adopt(cairo_image_surface_create_from_png(WideToUtf8(path).c_str()));
}

bool CairoBitmap::LoadFromMemory(const void *data, size_t size) {
  if (!data) return false;
  MemoryReader reader{static_cast<const unsigned char *>(data), size};
  return Adopt(cairo_image_surface_create_from_png_stream(ReadFromMemory, &reader));
}

int CairoBitmap::Width() const { return m_surface ? cairo_image_surface_get_width(m_surface) : 0; }

int CairoBitmap::Height() const { return m_surface ? cairo_image_surface_get_height(m_surface) : 0; }

}  // namespace SOUI
