// A render target that paints through a real one and notes the arcs and
// texts drawn, with the pen each arc was drawn with, so that a widget's
// painting can be checked by its geometry as well as by its pixels.
#pragma once

#include "support/forwarding_render_target.h"

#include <string>
#include <vector>

class RecordingRenderTarget : public ForwardingRenderTarget {
 public:
  struct Arc {
    RECT rc;
    float start, sweep;
    int penStyle, penWidth;
    COLORREF penColor;
  };
  struct Text {
    std::wstring text;
    RECT rc;
    UINT format;
  };

  using ForwardingRenderTarget::ForwardingRenderTarget;

  std::vector<Arc> arcs;
  std::vector<Text> texts;

  void DrawArc(const RECT *rc, float startAngle, float sweepAngle, bool useCenter) override {
    auto *pen = static_cast<SOUI::IPen *>(inner()->GetCurrentObject(SOUI::OT_PEN));
    arcs.push_back(Arc{*rc, startAngle, sweepAngle, pen ? pen->GetStyle() : -1, pen ? pen->GetWidth() : -1,
                       pen ? pen->GetColor() : 0});
    inner()->DrawArc(rc, startAngle, sweepAngle, useCenter);
  }
  bool TextOut(int x, int y, const wchar_t *text, int len = -1) override {
    texts.push_back(Text{len < 0 ? std::wstring(text) : std::wstring(text, len), RECT{x, y, x, y}, 0});
    return inner()->TextOut(x, y, text, len);
  }
  int DrawText(const wchar_t *text, int len, RECT *rc, UINT format) override {
    texts.push_back(Text{len < 0 ? std::wstring(text) : std::wstring(text, len), *rc, format});
    return inner()->DrawText(text, len, rc, format);
  }
};
