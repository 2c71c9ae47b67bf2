/*
 * Draws a short code as a PNG held in memory. CaptchaPng seeds one Draws from the code and takes
 * its offsets, angles and colours from it, the digits first and then Noise, so an added or moved
 * draw changes what comes after it.
 */
#include "CaptchaPicture.h"

#include <cairo.h>

#include <cmath>
#include <cstdint>

namespace simbroker {
namespace {

// A number in [0, 1) that follows from the code and the draw's number.
class Draws {
 public:
  explicit Draws(const std::string &code) {
    for (unsigned char c : code) m_state = (m_state ^ c) * 0x100000001B3ull;
  }
  double Next() {
    uint64_t x = (m_state += 0x9E3779B97F4A7C15ull);
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    // The last shift leaves 53 bits, as many as a double holds exactly, and the divisor is 2^53,
    // so the result stays below 1.
    return static_cast<double>((x ^ (x >> 31)) >> 11) / 9007199254740992.0;
  }
  double Between(double low, double high) { return low + (high - low) * Next(); }

 private:
  uint64_t m_state = 0xCBF29CE484222325ull;
};

// Cairo hands over the PNG in pieces, so each call adds to the string.
cairo_status_t Append(void *closure, const unsigned char *data, unsigned int length) {
  static_cast<std::string *>(closure)->append(reinterpret_cast<const char *>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

void Noise(cairo_t *cr, Draws &draws) {
  for (int i = 0; i < 3; ++i) {
    cairo_set_source_rgb(cr, draws.Between(0.3, 0.7), draws.Between(0.3, 0.7), draws.Between(0.3, 0.7));
    cairo_set_line_width(cr, 1);
    cairo_move_to(cr, 0, draws.Between(0, kCaptchaHeight));
    cairo_curve_to(cr, kCaptchaWidth / 3.0, draws.Between(0, kCaptchaHeight), 2 * kCaptchaWidth / 3.0,
                   draws.Between(0, kCaptchaHeight), kCaptchaWidth, draws.Between(0, kCaptchaHeight));
    cairo_stroke(cr);
  }
  for (int i = 0; i < 60; ++i) {
    cairo_set_source_rgb(cr, draws.Between(0.2, 0.8), draws.Between(0.2, 0.8), draws.Between(0.2, 0.8));
    // Whole coordinates make the square cover exactly one pixel instead of blending into its
    // neighbours.
    const double x = std::floor(draws.Between(0, kCaptchaWidth));
    const double y = std::floor(draws.Between(0, kCaptchaHeight));
    cairo_rectangle(cr, x, y, 1, 1);
    cairo_fill(cr);
  }
}

}  // namespace

std::string CaptchaPng(const std::string &code) {
  cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kCaptchaWidth, kCaptchaHeight);
  cairo_t *cr = cairo_create(surface);
  Draws draws(code);
  cairo_set_source_rgb(cr, 0.93, 0.94, 0.90);
  cairo_paint(cr);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 21);
  // The digits share the width, each in its own slot.
  const double slot = (kCaptchaWidth - 12.0) / static_cast<double>(code.empty() ? 1 : code.size());
  for (size_t i = 0; i < code.size(); ++i) {
    const char digit[2] = {code[i], '\0'};
    cairo_text_extents_t extents;
    cairo_text_extents(cr, digit, &extents);
    cairo_save(cr);
    // With four digits a slot is (100 - 12) / 4 = 22 wide and the centres lie at 17, 39, 61 and
    // 83. Save and restore confine this shift and the turn to one digit.
    cairo_translate(cr, 6 + slot * (static_cast<double>(i) + 0.5), kCaptchaHeight / 2.0 + draws.Between(-2, 2));
    cairo_rotate(cr, draws.Between(-0.3, 0.3));
    cairo_set_source_rgb(cr, draws.Between(0, 0.35), draws.Between(0.05, 0.35), draws.Between(0.2, 0.55));
    // The extents are measured from the text origin, so this puts the middle of the digit's ink on
    // the point it is turned about.
    cairo_move_to(cr, -extents.x_bearing - extents.width / 2, -extents.y_bearing - extents.height / 2);
    cairo_show_text(cr, digit);
    cairo_restore(cr);
  }
  Noise(cr, draws);
  std::string png;
  cairo_surface_flush(surface);
  // A cairo context keeps its first error, so one test here covers the drawing calls above.
  if (cairo_status(cr) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_write_to_png_stream(surface, Append, &png) != CAIRO_STATUS_SUCCESS) {
    png.clear();
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return png;
}

}  // namespace simbroker
