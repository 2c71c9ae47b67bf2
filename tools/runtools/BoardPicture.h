// Whether a picture of the screen shows the main window with rows on its
// quote board: the window is found as the first pixel that is not black
// down the screen's middle column (its title bar's top edge; the screen
// around it is black), and the board's first three rows lie at a fixed
// distance under that edge, below the column titles. Rows are there when
// enough of that band is bright (text on the board's dark ground). Shared
// by scripts/run's check and the program's smoke test.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>

namespace board_picture {

// The band of the first three rows, in pixels under the title bar's top
// edge, and how wide a stretch from the window's left edge is looked at.
inline constexpr int kRowsTop = 110;
inline constexpr int kRowsBottom = 180;
inline constexpr int kWidth = 1000;
// A row of contract texts lights a few hundred pixels.
inline constexpr int kEnoughBrightPixels = 200;

// `pixel(x, y)` gives 0xRRGGBB. The number of bright pixels in the rows'
// band; 0 when no window is on the screen.
inline int RowPixels(const std::function<uint32_t(int, int)> &pixel, int width, int height) {
  int top = 0;
  while (top < height && pixel(width / 2, top) == 0) ++top;
  int left = 0;
  while (left < width && top < height && pixel(left, top + 5) == 0) ++left;
  if (top + kRowsBottom > height || left >= width) return 0;
  int bright = 0;
  for (int y = top + kRowsTop; y < top + kRowsBottom; ++y) {
    for (int x = left; x < std::min(width, left + kWidth); ++x) {
      const uint32_t p = pixel(x, y);
      if (std::max({(p >> 16) & 0xFFu, (p >> 8) & 0xFFu, p & 0xFFu}) > 150) ++bright;
    }
  }
  return bright;
}

inline bool ShowsBoardRows(const std::function<uint32_t(int, int)> &pixel, int width, int height) {
  return RowPixels(pixel, width, height) >= kEnoughBrightPixels;
}

}  // namespace board_picture
