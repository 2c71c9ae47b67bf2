// A render target that paints into a real one and records what a chart
// draws: every polyline with its pen, every text with its colour and place,
// and the "antiAlias" setting at each step, so that paint tests assert the
// geometry the code meant rather than anti-aliased pixels.
#pragma once

#include <string>
#include <vector>

#include "soui/render/IRender.h"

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

class RecordingRenderTarget : public SOUI::TRefCounted<SOUI::IRenderTarget> {
 public:
  explicit RecordingRenderTarget(SOUI::IRenderTarget *inner) : m_inner(inner) {}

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

  bool CreatePen(int style, COLORREF color, int width, SOUI::IPen **pen) override {
    return m_inner->CreatePen(style, color, width, pen);
  }
  bool CreateSolidColorBrush(COLORREF color, SOUI::IBrush **brush) override {
    return m_inner->CreateSolidColorBrush(color, brush);
  }
  bool SelectObject(SOUI::IRenderObj *obj, SOUI::IRenderObj **previous = nullptr) override {
    return m_inner->SelectObject(obj, previous);
  }
  SOUI::IRenderObj *GetCurrentObject(SOUI::RenderObjType type) const override {
    return m_inner->GetCurrentObject(type);
  }
  void DrawLines(const POINT *pts, int count) override {
    RecordedLine line;
    if (auto *pen = static_cast<SOUI::IPen *>(m_inner->GetCurrentObject(SOUI::OT_PEN))) {
      line.colour = pen->GetColor();
      line.style = pen->GetStyle();
      line.width = pen->GetWidth();
    }
    line.antiAlias = antiAlias;
    line.points.assign(pts, pts + count);
    lines.push_back(line);
    m_inner->DrawLines(pts, count);
  }
  void DrawRectangle(const RECT *rc) override { m_inner->DrawRectangle(rc); }
  void FillRectangle(const RECT *rc) override { m_inner->FillRectangle(rc); }
  void FillSolidRect(const RECT *rc, COLORREF color) override { m_inner->FillSolidRect(rc, color); }
  void DrawEllipse(const RECT *rc) override { m_inner->DrawEllipse(rc); }
  void FillEllipse(const RECT *rc) override { m_inner->FillEllipse(rc); }
  void DrawArc(const RECT *rc, float start, float sweep, bool useCenter) override {
    m_inner->DrawArc(rc, start, sweep, useCenter);
  }
  void DrawPath(const SOUI::IPath *path) override { m_inner->DrawPath(path); }
  COLORREF SetTextColor(COLORREF color) override {
    textColours.push_back(color);
    return m_inner->SetTextColor(color);
  }
  COLORREF GetTextColor() const override { return m_inner->GetTextColor(); }
  bool MeasureText(const wchar_t *text, int len, SIZE *size) override { return m_inner->MeasureText(text, len, size); }
  bool MeasureTextInk(const wchar_t *text, int len, RECT *ink) override {
    return m_inner->MeasureTextInk(text, len, ink);
  }
  bool TextOut(int x, int y, const wchar_t *text, int len = -1) override {
    texts.push_back({len < 0 ? std::wstring(text) : std::wstring(text, len), m_inner->GetTextColor(), {x, y, x, y}, 0});
    return m_inner->TextOut(x, y, text, len);
  }
  int DrawText(const wchar_t *text, int len, RECT *rc, UINT format) override {
    texts.push_back({len < 0 ? std::wstring(text) : std::wstring(text, len), m_inner->GetTextColor(), *rc, format});
    return m_inner->DrawText(text, len, rc, format);
  }
  void DrawBitmap(const RECT *dst, SOUI::IBitmap *bitmap, int xSrc, int ySrc, BYTE alpha = 0xFF) override {
    m_inner->DrawBitmap(dst, bitmap, xSrc, ySrc, alpha);
  }
  void DrawBitmapEx(const RECT *dst, SOUI::IBitmap *bitmap, const RECT *src, UINT mode, BYTE alpha = 0xFF) override {
    m_inner->DrawBitmapEx(dst, bitmap, src, mode, alpha);
  }
  void DrawBitmap9Patch(const RECT *dst, SOUI::IBitmap *bitmap, const RECT *src, const RECT *margins, UINT mode,
                        BYTE alpha = 0xFF) override {
    m_inner->DrawBitmap9Patch(dst, bitmap, src, margins, mode, alpha);
  }
  void PushClipRect(const RECT *rc, UINT mode = RGN_AND) override { m_inner->PushClipRect(rc, mode); }
  void PopClip() override { m_inner->PopClip(); }
  void GetClipBox(RECT *rc) const override { m_inner->GetClipBox(rc); }
  void SetViewportOrg(POINT org) override { m_inner->SetViewportOrg(org); }
  void GetViewportOrg(POINT *org) const override { m_inner->GetViewportOrg(org); }
  void OffsetViewportOrg(int dx, int dy, POINT *old = nullptr) override { m_inner->OffsetViewportOrg(dx, dy, old); }
  COLORREF GetPixel(int x, int y) override { return m_inner->GetPixel(x, y); }
  SIZE GetSize() const override { return m_inner->GetSize(); }
  bool SaveAsPng(const wchar_t *path) override { return m_inner->SaveAsPng(path); }
  bool SetAttribute(const wchar_t *name, const wchar_t *value) override {
    if (std::wstring(name) == L"antiAlias") {
      antiAliasValues.push_back(value);
      antiAlias = std::wstring(value) == L"true";
    }
    return m_inner->SetAttribute(name, value);
  }

 private:
  SOUI::IRenderTarget *m_inner;
};
