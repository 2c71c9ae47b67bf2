// An off-screen render target over an opaque black image, with helpers to
// read what was painted.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "soui/render/render_cairo.h"

inline bool operator==(const RECT &a, const RECT &b) { return EqualRect(&a, &b) != FALSE; }
inline void PrintTo(const RECT &rc, std::ostream *os) {
  *os << "{" << rc.left << ", " << rc.top << ", " << rc.right << ", " << rc.bottom << "}";
}

namespace SOUI::testing {

constexpr COLORREF kBlack = RGBA(0, 0, 0, 0xFF);
constexpr COLORREF kWhite = RGBA(0xFF, 0xFF, 0xFF, 0xFF);
constexpr COLORREF kRed = RGBA(0xFF, 0, 0, 0xFF);

class RenderFixture : public ::testing::Test {
 protected:
  void SetUp() override { MakeTarget(100, 100); }

  void MakeTarget(int w, int h) {
    ASSERT_TRUE(CreateRenderFactory_Cairo(m_factory.Receive()));
    ASSERT_TRUE(m_factory->CreateRenderTarget(w, h, m_rt.Receive()));
    const RECT all{0, 0, w, h};
    m_rt->FillSolidRect(&all, kBlack);
  }

  // Selects a new pen and keeps it selected.
  void UsePen(int style, COLORREF color, int width) {
    RefPtr<IPen> pen;
    ASSERT_TRUE(m_rt->CreatePen(style, color, width, pen.Receive()));
    m_rt->SelectObject(pen.get());
  }

  bool Painted(int x, int y) { return m_rt->GetPixel(x, y) != kBlack; }

  // The painted pixels of row y (columns 0..width-1) as a '#'/'.' string.
  std::string Row(int y, int from = 0, int to = -1) {
    if (to < 0) to = m_rt->GetSize().cx;
    std::string s;
    for (int x = from; x < to; ++x) s += Painted(x, y) ? '#' : '.';
    return s;
  }

  // The bounding box of every painted pixel; empty when nothing was painted.
  RECT PaintedBox() {
    RECT box{0, 0, 0, 0};
    const SIZE size = m_rt->GetSize();
    for (int y = 0; y < size.cy; ++y) {
      for (int x = 0; x < size.cx; ++x) {
        if (!Painted(x, y)) continue;
        const RECT px{x, y, x + 1, y + 1};
        UnionRect(&box, &box, &px);
      }
    }
    return box;
  }

  RefPtr<IRenderFactory> m_factory;
  RefPtr<IRenderTarget> m_rt;
};

}  // namespace SOUI::testing
