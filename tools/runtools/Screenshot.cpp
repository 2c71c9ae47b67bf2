// norvik-screenshot <file.png>: saves what the X server of $DISPLAY shows
// (its first screen's root window) as a PNG picture. Exit code 1 with a
// message when it cannot.
#include <X11/Xlib.h>
#include <cairo-xlib.h>
#include <cairo.h>

#include <cstdio>

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: norvik-screenshot <file.png>\n");
    return 2;
  }
  Display *display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "norvik-screenshot: cannot open the X display\n");
    return 1;
  }
  const int screen = DefaultScreen(display);
  cairo_surface_t *root =
      cairo_xlib_surface_create(display, RootWindow(display, screen), DefaultVisual(display, screen),
                                DisplayWidth(display, screen), DisplayHeight(display, screen));
  const cairo_status_t status = cairo_surface_write_to_png(root, argv[1]);
  cairo_surface_destroy(root);
  XCloseDisplay(display);
  if (status != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "norvik-screenshot: %s: %s\n", argv[1], cairo_status_to_string(status));
    return 1;
  }
  return 0;
}
