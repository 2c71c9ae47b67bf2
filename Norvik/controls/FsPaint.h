// Painting helpers shared by the chart widgets (time-sharing and K-line):
// crisp 1-pixel strokes while a chart paints, pens selected for a scope, and
// one-line labels aligned on a point.
#pragma once

#include <string>
#include <vector>

#include "soui/SString.h"
#include "soui/render/IRender.h"

namespace fs_paint {

// Chart colours (alpha in the top byte).
constexpr COLORREF kRed = RGBA(255, 0, 0, 255);
constexpr COLORREF kDimRed = RGBA(255, 0, 0, 150);
constexpr COLORREF kGreen = RGBA(0, 255, 0, 255);
constexpr COLORREF kYellow = RGBA(255, 255, 0, 255);
constexpr COLORREF kCyan = RGBA(0, 255, 255, 255);
constexpr COLORREF kWhite = RGBA(255, 255, 255, 255);
constexpr COLORREF kCurveWhite = RGBA(255, 255, 255, 180);
constexpr COLORREF kCrosshairGrey = RGBA(0xC0, 0xC0, 0xC0, 255);
constexpr COLORREF kLabelBlue = RGBA(0, 0, 255, 255);

// Turns the render target's "antiAlias" off for the scope of a chart's paint
// and back on after it.
class HardEdges {
 public:
  explicit HardEdges(SOUI::IRenderTarget *rt) : m_rt(rt) { m_rt->SetAttribute(L"antiAlias", L"false"); }
  ~HardEdges() { m_rt->SetAttribute(L"antiAlias", L"true"); }
  HardEdges(const HardEdges &) = delete;
  HardEdges &operator=(const HardEdges &) = delete;

 private:
  SOUI::IRenderTarget *m_rt;
};

// A 1-pixel pen selected for the scope; the previous pen comes back after.
class ScopedPen {
 public:
  ScopedPen(SOUI::IRenderTarget *rt, COLORREF colour, int style = PS_SOLID);
  ~ScopedPen();
  ScopedPen(const ScopedPen &) = delete;
  ScopedPen &operator=(const ScopedPen &) = delete;

 private:
  SOUI::IRenderTarget *m_rt;
  SOUI::RefPtr<SOUI::IRenderObj> m_previous;
};

// A segment or a polyline in the selected pen.
void Line(SOUI::IRenderTarget *rt, int x0, int y0, int x1, int y1);
void Polyline(SOUI::IRenderTarget *rt, const std::vector<POINT> &points);

// One line of text in the current font and `colour`: ending at x (right
// aligned) or starting at x, centred vertically on y.
void TextRightOf(SOUI::IRenderTarget *rt, const std::wstring &text, COLORREF colour, int right, int centreY);
void TextLeftAt(SOUI::IRenderTarget *rt, const std::wstring &text, COLORREF colour, int left, int centreY);
// Centred horizontally on x with its top at y.
void TextCentredOn(SOUI::IRenderTarget *rt, const std::wstring &text, COLORREF colour, int centreX, int top);
// A chart's scale label: one line measured in the current font, ending at
// `right` and centred on y by its measured height, in `colour`; the text
// colour it found is restored after.
void AxisLabel(SOUI::IRenderTarget *rt, const SOUI::SStringW &text, COLORREF colour, int right, int centreY);

}  // namespace fs_paint
