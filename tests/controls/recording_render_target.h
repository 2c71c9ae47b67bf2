// A render target that paints into a real one and records what a chart
// draws: every polyline with its pen, every text with its colour and place,
// and the "antiAlias" setting at each step, so that paint tests assert the
// geometry the code meant rather than anti-aliased pixels.
#pragma once

#include <string>
#include <vector>

#include "support/forwarding_render_target.h"

struct RecordedLine {
  COLORREF colour = 0;
  int style = PS_SOLID;
  int width = 1;
  bool antiAlias = true;
  std::vector<POINT> points;
};

struct RecordedText {
  std::wstring text;
  COLORREF colour = 0;
  RECT rc{0, 0, 0, 0};  // TextOut: (x, y, x, y)
  UINT format = 0;
};

class RecordingRenderTarget : public ForwardingRenderTarget {
 public:
  using ForwardingRenderTarget::ForwardingRenderTarget;

  std::vector<RecordedLine> lines;
  std::vector<RecordedText> texts;
  std::vector<std::wstring> antiAliasValues;  // each value set, in order
  std::vector<COLORREF> textColours;          // each text colour set, in order
  bool antiAlias = true;

  // The texts recorded, in order.
  std::vector<std::wstring> Texts() const {
    std::vector<std::wstring> out;
    for (const RecordedText &t : texts) out.push_back(t.text);
    return out;
  }
  const RecordedText *FindText(const std::wstring &text) const {
    for (const RecordedText &t : texts)
      if (t.text == text) return &t;
    return nullptr;
  }
  std::vector<RecordedLine> LinesOf(COLORREF colour) const {
    std::vector<RecordedLine> out;
    for (const RecordedLine &l : lines)
      if (l.colour == colour) out.push_back(l);
    return out;
  }

  void DrawLines(const POINT *pts, int count) override {
    RecordedLine line;
    if (auto *pen = static_cast<SOUI::IPen *>(inner()->GetCurrentObject(SOUI::OT_PEN))) {
      line.colour = pen->GetColor();
      line.style = pen->GetStyle();
      line.width = pen->GetWidth();
    }
    line.antiAlias = antiAlias;
    line.points.assign(pts, pts + count);
    lines.push_back(line);
    inner()->DrawLines(pts, count);
  }
  COLORREF SetTextColor(COLORREF color) override {
    textColours.push_back(color);
    return inner()->SetTextColor(color);
  }
  bool TextOut(int x, int y, const wchar_t *text, int len = -1) override {
    texts.push_back({len < 0 ? std::wstring(text) : std::wstring(text, len), inner()->GetTextColor(), {x, y, x, y}, 0});
    return inner()->TextOut(x, y, text, len);
  }
  int DrawText(const wchar_t *text, int len, RECT *rc, UINT format) override {
    texts.push_back({len < 0 ? std::wstring(text) : std::wstring(text, len), inner()->GetTextColor(), *rc, format});
    return inner()->DrawText(text, len, rc, format);
  }
  bool SetAttribute(const wchar_t *name, const wchar_t *value) override {
    if (std::wstring(name) == L"antiAlias") {
      antiAliasValues.push_back(value);
      antiAlias = std::wstring(value) == L"true";
    }
    return inner()->SetAttribute(name, value);
  }
};
