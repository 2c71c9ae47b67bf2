// A render target that paints through a real one and notes the arcs and
// texts drawn, with the pen each arc was drawn with, so that a widget's
// painting can be checked by its geometry as well as by its pixels.
#pragma once

#include "soui/render/IRender.h"

#include <string>
#include <vector>

class RecordingRenderTarget : public SOUI::TRefCounted<SOUI::IRenderTarget> {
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

  // Paints into `target`, which must outlive this one.
  explicit RecordingRenderTarget(SOUI::IRenderTarget *target) : m_t(target) {}

  std::vector<Arc> arcs;
  std::vector<Text> texts;

  bool CreatePen(int style, COLORREF color, int width, SOUI::IPen **pen) override {
    return m_t->CreatePen(style, color, width, pen);
  }
  bool CreateSolidColorBrush(COLORREF color, SOUI::IBrush **brush) override {
    return m_t->CreateSolidColorBrush(color, brush);
  }
  bool SelectObject(SOUI::IRenderObj *obj, SOUI::IRenderObj **previous) override {
    return m_t->SelectObject(obj, previous);
  }
  SOUI::IRenderObj *GetCurrentObject(SOUI::RenderObjType type) const override { return m_t->GetCurrentObject(type); }
  void DrawLines(const POINT *pts, int count) override { m_t->DrawLines(pts, count); }
  void DrawRectangle(const RECT *rc) override { m_t->DrawRectangle(rc); }
  void FillRectangle(const RECT *rc) override { m_t->FillRectangle(rc); }
  void FillSolidRect(const RECT *rc, COLORREF color) override { m_t->FillSolidRect(rc, color); }
  void DrawEllipse(const RECT *rc) override { m_t->DrawEllipse(rc); }
  void FillEllipse(const RECT *rc) override { m_t->FillEllipse(rc); }
  void DrawArc(const RECT *rc, float startAngle, float sweepAngle, bool useCenter) override {
    auto *pen = static_cast<SOUI::IPen *>(m_t->GetCurrentObject(SOUI::OT_PEN));
    arcs.push_back(Arc{*rc, startAngle, sweepAngle, pen ? pen->GetStyle() : -1, pen ? pen->GetWidth() : -1,
                       pen ? pen->GetColor() : 0});
    m_t->DrawArc(rc, startAngle, sweepAngle, useCenter);
  }
  void DrawPath(const SOUI::IPath *path) override { m_t->DrawPath(path); }
  COLORREF SetTextColor(COLORREF color) override { return m_t->SetTextColor(color); }
  COLORREF GetTextColor() const override { return m_t->GetTextColor(); }
  bool MeasureText(const wchar_t *text, int len, SIZE *size) override { return m_t->MeasureText(text, len, size); }
  bool MeasureTextInk(const wchar_t *text, int len, RECT *ink) override {
    return m_t->MeasureTextInk(text, len, ink);
  }
  bool TextOut(int x, int y, const wchar_t *text, int len) override {
    texts.push_back(Text{len < 0 ? std::wstring(text) : std::wstring(text, len), RECT{x, y, x, y}, 0});
    return m_t->TextOut(x, y, text, len);
  }
  int DrawText(const wchar_t *text, int len, RECT *rc, UINT format) override {
    texts.push_back(Text{len < 0 ? std::wstring(text) : std::wstring(text, len), *rc, format});
    return m_t->DrawText(text, len, rc, format);
  }
  void DrawBitmap(const RECT *dst, SOUI::IBitmap *bitmap, int xSrc, int ySrc, BYTE alpha) override {
    m_t->DrawBitmap(dst, bitmap, xSrc, ySrc, alpha);
  }
  void DrawBitmapEx(const RECT *dst, SOUI::IBitmap *bitmap, const RECT *src, UINT expandMode, BYTE alpha) override {
    m_t->DrawBitmapEx(dst, bitmap, src, expandMode, alpha);
  }
  void DrawBitmap9Patch(const RECT *dst, SOUI::IBitmap *bitmap, const RECT *src, const RECT *margins, UINT expandMode,
                        BYTE alpha) override {
    m_t->DrawBitmap9Patch(dst, bitmap, src, margins, expandMode, alpha);
  }
  void PushClipRect(const RECT *rc, UINT mode) override { m_t->PushClipRect(rc, mode); }
  void PopClip() override { m_t->PopClip(); }
  void GetClipBox(RECT *rc) const override { m_t->GetClipBox(rc); }
  void SetViewportOrg(POINT org) override { m_t->SetViewportOrg(org); }
  void GetViewportOrg(POINT *org) const override { m_t->GetViewportOrg(org); }
  void OffsetViewportOrg(int dx, int dy, POINT *old) override { m_t->OffsetViewportOrg(dx, dy, old); }
  COLORREF GetPixel(int x, int y) override { return m_t->GetPixel(x, y); }
  SIZE GetSize() const override { return m_t->GetSize(); }
  bool SaveAsPng(const wchar_t *path) override { return m_t->SaveAsPng(path); }
  bool SetAttribute(const wchar_t *name, const wchar_t *value) override { return m_t->SetAttribute(name, value); }

 private:
  SOUI::IRenderTarget *m_t;
};
