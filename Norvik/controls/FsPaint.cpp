/*
 * Strokes use whichever pen is selected, so a caller keeps a ScopedPen alive around Line or
 * Polyline. The Text functions build a box around the anchor point and let DrawText align within
 * it, while AxisLabel measures its text and computes the corner itself.
 */
#include "controls/FsPaint.h"

namespace fs_paint {

namespace {

// Half the height of the box a label is centred in: larger than any chart
// font, so that the text never wraps or clips.
constexpr int kHalfBox = 64;
constexpr int kWideBox = 4096;
constexpr UINT kOneLine = DT_SINGLELINE | DT_NOCLIP;

// The target keeps this text colour afterwards, unlike with AxisLabel.
void Text(SOUI::IRenderTarget *rt, const std::wstring &text, COLORREF colour, RECT rc, UINT format) {
  rt->SetTextColor(colour);
  rt->DrawText(text.c_str(), static_cast<int>(text.size()), &rc, format | kOneLine);
}

}  // namespace

ScopedPen::ScopedPen(SOUI::IRenderTarget *rt, COLORREF colour, int style) : m_rt(rt) {
  SOUI::RefPtr<SOUI::IPen> pen;
  // If no pen is created, m_previous stays null and the destructor selects nothing back.
  if (m_rt->CreatePen(style, colour, 1, pen.Receive())) m_rt->SelectObject(pen.get(), m_previous.Receive());
}

ScopedPen::~ScopedPen() {
  if (m_previous) m_rt->SelectObject(m_previous.get());
}

void Line(SOUI::IRenderTarget *rt, int x0, int y0, int x1, int y1) {
  const POINT pts[2] = {{x0, y0}, {x1, y1}};
  rt->DrawLines(pts, 2);
}

void Polyline(SOUI::IRenderTarget *rt, const std::vector<POINT> &points) {
  // Fewer than two points make no segment.
  if (points.size() >= 2) rt->DrawLines(points.data(), static_cast<int>(points.size()));
}

void TextRightOf(SOUI::IRenderTarget *rt, const std::wstring &text, COLORREF colour, int right, int centreY) {
  Text(rt, text, colour, RECT{right - kWideBox, centreY - kHalfBox, right, centreY + kHalfBox}, DT_RIGHT | DT_VCENTER);
}

void TextLeftAt(SOUI::IRenderTarget *rt, const std::wstring &text, COLORREF colour, int left, int centreY) {
  Text(rt, text, colour, RECT{left, centreY - kHalfBox, left + kWideBox, centreY + kHalfBox}, DT_LEFT | DT_VCENTER);
}

void TextCentredOn(SOUI::IRenderTarget *rt, const std::wstring &text, COLORREF colour, int centreX, int top) {
  // Equal widths on both sides put the box's middle exactly on centreX.
  Text(rt, text, colour, RECT{centreX - kWideBox, top, centreX + kWideBox, top + 2 * kHalfBox}, DT_CENTER | DT_TOP);
}

void AxisLabel(SOUI::IRenderTarget *rt, const SOUI::SStringW &text, COLORREF colour, int right, int centreY) {
  SIZE size{0, 0};
  rt->MeasureText(text, text.GetLength(), &size);
  const COLORREF previous = rt->SetTextColor(colour);
  // With right = 73, centreY = 50 and a 20 by 13 text, drawing starts at (53, 44).
  rt->TextOut(right - size.cx, centreY - size.cy / 2, text, text.GetLength());
  rt->SetTextColor(previous);
}

}  // namespace fs_paint
