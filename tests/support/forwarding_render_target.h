// A render target that passes every call to a real one. Test targets derive
// from it and override only the calls they note, so each says what it
// records and nothing else.
#pragma once

#include "soui/render/IRender.h"

// Hands each drawing, measuring and state call straight to the inner target and returns its
// answer, keeping no drawing state here. Selected objects, text colour, clips and viewport origin
// therefore live in the inner target, and the getters read them back from there. The class is
// reference-counted itself but holds the inner target by plain pointer, so releasing this object
// leaves the inner one's count alone.
class ForwardingRenderTarget : public SOUI::TRefCounted<SOUI::IRenderTarget> {
 public:
  // Paints into `inner`, which must outlive this one.
  explicit ForwardingRenderTarget(SOUI::IRenderTarget *inner) : m_inner(inner) {}

  // Pens and brushes are made by the inner target, so they are its own kind of object when
  // SelectObject hands them back to it.
  bool CreatePen(int style, COLORREF color, int width, SOUI::IPen **pen) override {
    return m_inner->CreatePen(style, color, width, pen);
  }
  bool CreateSolidColorBrush(COLORREF color, SOUI::IBrush **brush) override {
    return m_inner->CreateSolidColorBrush(color, brush);
  }
  // Default arguments follow the static type of the caller's pointer, so they are repeated here
  // for calls made through this class.
  bool SelectObject(SOUI::IRenderObj *obj, SOUI::IRenderObj **previous = nullptr) override {
    return m_inner->SelectObject(obj, previous);
  }
  SOUI::IRenderObj *GetCurrentObject(SOUI::RenderObjType type) const override {
    return m_inner->GetCurrentObject(type);
  }
  void DrawLines(const POINT *pts, int count) override { m_inner->DrawLines(pts, count); }
  void DrawRectangle(const RECT *rc) override { m_inner->DrawRectangle(rc); }
  void FillRectangle(const RECT *rc) override { m_inner->FillRectangle(rc); }
  void FillSolidRect(const RECT *rc, COLORREF color) override { m_inner->FillSolidRect(rc, color); }
  void DrawEllipse(const RECT *rc) override { m_inner->DrawEllipse(rc); }
  void FillEllipse(const RECT *rc) override { m_inner->FillEllipse(rc); }
  void DrawArc(const RECT *rc, float start, float sweep, bool useCenter) override {
    m_inner->DrawArc(rc, start, sweep, useCenter);
  }
  void DrawPath(const SOUI::IPath *path) override { m_inner->DrawPath(path); }
  COLORREF SetTextColor(COLORREF color) override { return m_inner->SetTextColor(color); }
  COLORREF GetTextColor() const override { return m_inner->GetTextColor(); }
  bool MeasureText(const wchar_t *text, int len, SIZE *size) override { return m_inner->MeasureText(text, len, size); }
  bool MeasureTextInk(const wchar_t *text, int len, RECT *ink) override {
    return m_inner->MeasureTextInk(text, len, ink);
  }
  bool TextOut(int x, int y, const wchar_t *text, int len = -1) override { return m_inner->TextOut(x, y, text, len); }
  // `rc` is not const: whatever the inner target writes into it reaches the caller, so an override
  // that forwards a copy would lose that.
  int DrawText(const wchar_t *text, int len, RECT *rc, UINT format) override {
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
  // An override that stops forwarding this must stop forwarding PopClip too, or the inner target
  // gets pops without pushes.
  void PushClipRect(const RECT *rc, UINT mode = RGN_AND) override { m_inner->PushClipRect(rc, mode); }
  void PopClip() override { m_inner->PopClip(); }
  void GetClipBox(RECT *rc) const override { m_inner->GetClipBox(rc); }
  void SetViewportOrg(POINT org) override { m_inner->SetViewportOrg(org); }
  void GetViewportOrg(POINT *org) const override { m_inner->GetViewportOrg(org); }
  void OffsetViewportOrg(int dx, int dy, POINT *old = nullptr) override { m_inner->OffsetViewportOrg(dx, dy, old); }
  COLORREF GetPixel(int x, int y) override { return m_inner->GetPixel(x, y); }
  SIZE GetSize() const override { return m_inner->GetSize(); }
  bool SaveAsPng(const wchar_t *path) override { return m_inner->SaveAsPng(path); }
  bool SetAttribute(const wchar_t *name, const wchar_t *value) override { return m_inner->SetAttribute(name, value); }

 protected:
  // Lets an override draw without passing through the derived class's own overrides: calling
  // FillSolidRect on this object from within its override would recurse, while
  // inner()->FillSolidRect does not.
  SOUI::IRenderTarget *inner() const { return m_inner; }

 private:
  // Not owned: no reference is added or released here.
  SOUI::IRenderTarget *m_inner;
};
