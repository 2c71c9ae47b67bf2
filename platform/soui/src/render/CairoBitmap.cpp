#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "CairoObjects.h"
#include "Utf8.h"

namespace SOUI {
namespace {

// A PNG's signature and its header chunk, which the format puts first: the
// bytes that declare the picture's size.
constexpr size_t kPngHeadBytes = 24;

uint32_t BigEndian32(const unsigned char *bytes) {
  return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
         static_cast<uint32_t>(bytes[2]) << 8 | static_cast<uint32_t>(bytes[3]);
}

// Whether `head` begins a PNG whose declared size is within
// IBitmap::kMaxPixels. The decoder makes the whole surface a picture declares
// before it reads a row, and a file of a few bytes can declare gigabytes.
bool DeclaresAllowedSize(const unsigned char *head, size_t size) {
  static constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (size < kPngHeadBytes || std::memcmp(head, kSignature, sizeof kSignature) != 0 ||
      std::memcmp(head + 12, "IHDR", 4) != 0)
    return false;
  const uint64_t width = BigEndian32(head + 16);
  const uint64_t height = BigEndian32(head + 20);
  return width * height <= IBitmap::kMaxPixels;
}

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

cairo_status_t ReadFromFile(void *closure, unsigned char *out, unsigned int length) {
  return std::fread(out, 1, length, static_cast<FILE *>(closure)) == length ? CAIRO_STATUS_SUCCESS
                                                                            : CAIRO_STATUS_READ_ERROR;
}

struct FileCloser {
  void operator()(FILE *file) const { std::fclose(file); }
};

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
  // The size is checked and the picture decoded from one opening of the
  // file, so that what is decoded is what was checked.
  std::unique_ptr<FILE, FileCloser> file(std::fopen(WideToUtf8(path).c_str(), "rb"));
  if (!file) return false;
  unsigned char head[kPngHeadBytes];
  const size_t read = std::fread(head, 1, sizeof head, file.get());
  if (!DeclaresAllowedSize(head, read) || std::fseek(file.get(), 0, SEEK_SET) != 0) return false;
  return Adopt(cairo_image_surface_create_from_png_stream(ReadFromFile, file.get()));
}

bool CairoBitmap::LoadFromMemory(const void *data, size_t size) {
  if (!data) return false;
  const auto *bytes = static_cast<const unsigned char *>(data);
  if (!DeclaresAllowedSize(bytes, size)) return false;
  MemoryReader reader{bytes, size};
  return Adopt(cairo_image_surface_create_from_png_stream(ReadFromMemory, &reader));
}

int CairoBitmap::Width() const { return m_surface ? cairo_image_surface_get_width(m_surface) : 0; }

int CairoBitmap::Height() const { return m_surface ? cairo_image_surface_get_height(m_surface) : 0; }

}  // namespace SOUI
