// Reference pictures of windows are compared by the mean colour of each 8x8
// block, so glyph-level font differences between machines do not count
// while layout, colour and state changes do.
#pragma once

#include "soui/render/IRender.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

// The mean colour of each whole 8x8 block of `rt`'s top-left width x height
// pixels, row by row.
inline std::vector<COLORREF> BlockMeans(SOUI::IRenderTarget *rt, int width, int height) {
  std::vector<COLORREF> means;
  for (int by = 0; by + 8 <= height; by += 8)
    for (int bx = 0; bx + 8 <= width; bx += 8) {
      int sum[3] = {0, 0, 0};
      for (int y = by; y < by + 8; ++y)
        for (int x = bx; x < bx + 8; ++x) {
          const COLORREF c = rt->GetPixel(x, y);
          sum[0] += GetRValue(c);
          sum[1] += GetGValue(c);
          sum[2] += GetBValue(c);
        }
      means.push_back(RGB(sum[0] / 64, sum[1] / 64, sum[2] / 64));
    }
  return means;
}

// How many blocks of two pictures of the same size differ by more than
// `tolerance` in some channel of their means.
inline int CountDifferingBlocks(SOUI::IRenderTarget *a, SOUI::IRenderTarget *b, int width, int height,
                                int tolerance = 40) {
  const std::vector<COLORREF> ma = BlockMeans(a, width, height);
  const std::vector<COLORREF> mb = BlockMeans(b, width, height);
  int differing = 0;
  for (size_t i = 0; i < ma.size() && i < mb.size(); ++i) {
    const int d = std::max({std::abs(GetRValue(ma[i]) - GetRValue(mb[i])), std::abs(GetGValue(ma[i]) - GetGValue(mb[i])),
                            std::abs(GetBValue(ma[i]) - GetBValue(mb[i]))});
    differing += d > tolerance;
  }
  return differing;
}
