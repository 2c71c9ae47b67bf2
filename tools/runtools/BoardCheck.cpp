// norvik-board-check <screen.png>: exit code 0 when the picture (a PNG of
// the screen, as scripts/run saves it) shows the main window with rows on
// its quote board, 1 with a message otherwise.
#include "BoardPicture.h"

#include <cairo.h>

#include <cstdio>

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: norvik-board-check <screen.png>\n");
    return 2;
  }
  cairo_surface_t *picture = cairo_image_surface_create_from_png(argv[1]);
  if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "norvik-board-check: %s: %s\n", argv[1], cairo_status_to_string(cairo_surface_status(picture)));
    cairo_surface_destroy(picture);
    return 1;
  }
  cairo_surface_flush(picture);
  const unsigned char *data = cairo_image_surface_get_data(picture);
  const int stride = cairo_image_surface_get_stride(picture);
  const auto pixel = [&](int x, int y) {
    return *reinterpret_cast<const uint32_t *>(data + y * stride + x * 4) & 0xFFFFFF;
  };
  const bool rows = board_picture::ShowsBoardRows(pixel, cairo_image_surface_get_width(picture),
                                                  cairo_image_surface_get_height(picture));
  cairo_surface_destroy(picture);
  if (!rows) {
    std::fprintf(stderr, "norvik-board-check: %s shows no quote board with rows\n", argv[1]);
    return 1;
  }
  return 0;
}
