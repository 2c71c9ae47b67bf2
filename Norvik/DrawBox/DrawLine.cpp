/*
 * Turns mouse input and stored rows into anchors, and anchors into a render path that is
 * hit-tested and painted. HitTest remembers what was grabbed, and the move and release handlers
 * act on that, so it has to run before a drag. While dragging, times and prices are derived from
 * the mouse's pixels; on release they are committed, and for a drawing that stays the pixels are
 * derived from them again.
 */
#include "DrawBox/DrawLine.h"

#include <atltime.h>
#include <soui/SApplication.h>

#include <algorithm>

#include "DrawBox/QXLine.h"
#include "Utils/DBManager.h"
#include "controls/DrawPointChange.h"

namespace {

// The labels' font, at the overlay's scale, from the kit's font pool.
constexpr const wchar_t *kLabelFont =
    L"face:%s,bold:0,italic:0,underline:0,strike:0,size:12,style:StrokeAndFill,blurStyle:solid,blurRadius:3";
constexpr const wchar_t *kLabelFace = L"宋体";

}  // namespace

CDrawLine::CDrawLine(const wchar_t *name, int32_t type, int32_t anchorsNeeded, CDrawPointChange *host,
                     CQXLine *owner)
    : m_name(name), m_type(type), m_anchorsNeeded(anchorsNeeded), m_host(host), m_owner(owner) {
  SOUI::SApplication::getSingleton().GetRenderFactory()->CreatePath(m_path.Receive());
}

CDrawLine::~CDrawLine() = default;

// ---- screen points and hit test

bool CDrawLine::AnchorX(const CDrawAnchor &anchor, int &x) {
  return m_host->TimeToX(CTime(anchor.m_point.m_time), x);
}

// The path is emptied before any anchor is looked up, so a failed lookup leaves nothing drawn
// instead of a figure at old coordinates. With fromAnchors false the present screen points are
// kept, which lets a drag follow the mouse without jumping to bar centres.
void CDrawLine::Recompute(bool fromAnchors) {
  m_path->reset();
  if (fromAnchors) {
    for (CDrawAnchor &anchor : m_anchors) {
      int x = 0;
      if (!AnchorX(anchor, x)) return;
      anchor.SetScreenPoint(x, m_host->PriceToY(static_cast<float>(anchor.m_point.m_price)));
    }
  }
  // Until its first anchor a drawing has no figure.
  if (!m_anchors.empty()) BuildPath(m_path.get());
}

bool CDrawLine::IsDrawn() const { return m_attributes.m_show != 0 && !m_path->isEmpty(); }

bool CDrawLine::HitTest(POINT pt) {
  // What is not painted cannot be grabbed: after a recompute that stopped
  // early the grips still hold their old places.
  m_hitPart = kHitNothing;
  if (!IsDrawn()) return false;
  for (size_t i = 0; i < m_anchors.size(); ++i) {
    if (m_anchors[i].HandleContains(pt)) {
      m_hitPart = kHitHandle;
      m_hitHandle = static_cast<int32_t>(i);
      return true;
    }
  }
  if (m_path->hitTest(static_cast<float>(pt.x), static_cast<float>(pt.y), static_cast<float>(m_attributes.m_size))) {
    m_hitPart = kHitFigure;
    return true;
  }
  m_hitPart = kHitNothing;
  return false;
}

// ---- mouse

bool CDrawLine::OnMouseDown(UINT, POINT pt) {
  m_pressed = true;
  m_pressPoint = pt;
  if (m_anchors.empty()) {
    m_attributes.m_name = m_name.str();
    m_attributes.m_type = m_type;
    // Comes before the anchor is built, because the anchor's row copies m_attributes.m_id to refer
    // to this drawing.
    m_owner->InsertDrawing(m_attributes);
  }
  if (IsComplete()) {
    m_pressAnchors = m_anchors;
    return false;
  }
  CDrawAnchor anchor;
  anchor.SetScreenPoint(pt.x, pt.y);
  anchor.m_point.m_drawLineAttId = m_attributes.m_id;
  anchor.m_point.m_pos = static_cast<int32_t>(m_anchors.size());
  anchor.m_point.m_time = m_host->XToTime(pt.x, anchor.m_barIndex).GetTime();
  anchor.m_point.m_price = m_host->YToPrice(pt.y);
  // A failed insert is logged by the database layer; the anchor keeps id 0.
  DBInsertDrawLinePoint(anchor.m_point);
  m_anchors.push_back(anchor);
  return IsComplete();
}

void CDrawLine::OnMouseMove(UINT, POINT pt) {
  if (!IsComplete()) {
    m_pendingPoint = pt;
    Recompute(false);
    return;
  }
  if (!m_pressed) return;
  if (m_hitPart == kHitFigure) {
    MoveFigure(pt);
  } else if (m_hitPart == kHitHandle) {
    MoveHandle(pt);
  } else {
    return;
  }
  Recompute(false);
}

// Offsets are measured from the press and applied to the anchors copied then, so the moves of one
// drag do not add up. Pressed at (100, 50) with an anchor at (90, 60), a move to (107, 45) puts it
// at (97, 55), and a later move to (110, 50) at (100, 60).
void CDrawLine::MoveFigure(POINT pt) {
  const int dx = pt.x - m_pressPoint.x;
  const int dy = pt.y - m_pressPoint.y;
  // Load and AddAnchor change m_anchors without touching the press copy, so the two lists may
  // differ in length.
  const size_t n = std::min(m_anchors.size(), m_pressAnchors.size());
  for (size_t i = 0; i < n; ++i) {
    CDrawAnchor &anchor = m_anchors[i];
    const POINT moved{m_pressAnchors[i].m_x + dx, m_pressAnchors[i].m_y + dy};
    anchor.SetScreenPoint(moved.x, moved.y);
    anchor.m_barIndex = m_host->IndexAtPoint(moved);
    anchor.m_point.m_time = m_host->GetBarTime(anchor.m_barIndex).GetTime();
    anchor.m_point.m_price = m_host->YToPrice(moved.y);
  }
}

void CDrawLine::MoveHandle(POINT pt) {
  // The index dates from the last hit test, and Load may have left fewer anchors since.
  if (m_hitHandle < 0 || m_hitHandle >= static_cast<int32_t>(m_anchors.size())) return;
  CDrawAnchor &anchor = m_anchors[static_cast<size_t>(m_hitHandle)];
  anchor.SetScreenPoint(pt.x, pt.y);
  anchor.m_point.m_time = m_host->XToTime(pt.x, anchor.m_barIndex).GetTime();
  anchor.m_point.m_price = m_host->YToPrice(pt.y);
}

void CDrawLine::OnMouseUp(UINT, POINT) {
  m_pressed = false;
  if (IsComplete() && (m_hitPart == kHitFigure || m_hitPart == kHitHandle)) {
    if (!CommitMove()) return;  // the drawing may be gone
  }
  Recompute(true);
}

// Every anchor is written, even when a single grip was moved.
bool CDrawLine::CommitMove() {
  // A failed update is logged by the database layer; the drawing keeps
  // what it shows.
  for (const CDrawAnchor &anchor : m_anchors) DBUpdateDrawLinePoint(anchor.m_point);
  return true;
}

// ---- stored drawings

void CDrawLine::Load(const CDrawLineAttRecord &attributes, const std::vector<CDrawLinePointRecord> &points) {
  m_attributes = attributes;
  m_anchors.clear();
  // List order becomes the figure's point order; m_pos is not consulted, so the caller has to pass
  // the points in order.
  for (const CDrawLinePointRecord &point : points) {
    CDrawAnchor anchor;
    anchor.m_point = point;
    m_anchors.push_back(anchor);
  }
  Recompute(true);
}

void CDrawLine::AddAnchor(const CDrawLinePointRecord &point) {
  CDrawAnchor anchor;
  anchor.m_point = point;
  m_anchors.push_back(anchor);
  Recompute(true);
}

// ---- figure helpers

POINT CDrawLine::FigurePoint(size_t i) const {
  // With one anchor of two placed, point 0 is that anchor and point 1 the mouse, so one BuildPath
  // can serve both preview and finished figure.
  return i < m_anchors.size() ? m_anchors[i].ScreenPoint() : m_pendingPoint;
}

RECT CDrawLine::OverlayRect() const { return m_owner->GetClientRect(); }

// ---- painting

void CDrawLine::Draw(SOUI::IRenderTarget *pRT) {
  if (!IsDrawn()) return;
  const COLORREF color = m_highlighted != 0 ? m_attributes.m_selectColor : m_attributes.m_color;
  SOUI::RefPtr<SOUI::IPen> pen;
  if (!pRT->CreatePen(m_attributes.m_style, color, m_attributes.m_size, pen.Receive())) return;
  SOUI::RefPtr<SOUI::IRenderObj> oldPen;
  pRT->SelectObject(pen.get(), oldPen.Receive());
  pRT->DrawPath(m_path.get());
  // The grips in the line's colour and width, but whole: a dotted 8-pixel
  // square is hardly seen, let alone taken hold of.
  SOUI::RefPtr<SOUI::IPen> gripPen;
  // The pen displaced here is not asked for, since oldPen already holds the one from before Draw.
  // If the grip pen cannot be made, the grips are drawn with the figure's pen.
  if (pRT->CreatePen(PS_SOLID, color, m_attributes.m_size, gripPen.Receive())) pRT->SelectObject(gripPen.get());
  for (const CDrawAnchor &anchor : m_anchors) pRT->DrawRectangle(&anchor.m_handle);
  DrawLabels(pRT, color);
  if (oldPen) pRT->SelectObject(oldPen.get());
}

void CDrawLine::DrawLabels(SOUI::IRenderTarget *, COLORREF) {}

// Works from what BuildPath last left in m_labels, so a changed price shows only after a
// Recompute. Without a font the text is painted in the one already selected, and oldFont stays
// empty.
void CDrawLine::PaintLabels(SOUI::IRenderTarget *pRT, COLORREF color, RECT (*boxOf)(POINT pos, SIZE size)) {
  SOUI::SStringW desc;
  desc.Format(kLabelFont, kLabelFace);
  SOUI::IFont *font = SOUI::SApplication::getSingleton().GetUiDef().GetFont(desc, m_owner->GetScale());
  SOUI::RefPtr<SOUI::IRenderObj> oldFont;
  if (font != nullptr) pRT->SelectObject(font, oldFont.Receive());
  const COLORREF oldColor = pRT->SetTextColor(color);
  for (const CDrawLabel &label : m_labels) {
    SIZE size{0, 0};
    pRT->MeasureText(label.m_text.c_str(), -1, &size);
    RECT box = boxOf(label.m_pos, size);
    pRT->DrawText(label.m_text.c_str(), -1, &box, 0);
  }
  pRT->SetTextColor(oldColor);
  if (oldFont) pRT->SelectObject(oldFont.get());
}
