// The drawing objects of a K-line chart: CDrawObj, the root of the tree, and
// CDrawLine, the abstract drawing every tool class and the draw-order line
// derive from.
//
// A drawing is anchored in chart terms (bar time and price). Its screen
// points are recomputed from the anchors through the chart's coordinate
// provider (CDrawPointChange) whenever the chart moves, and its figure is
// rebuilt into its render path from those points (BuildPath, per class).
// Tool drawings store their anchors themselves as the mouse places and
// moves them (DRAW_LINE_OPINT rows); the attribute row is stored by the
// overlay (CQXLine::InsertDrawing).
//
// Ownership: the overlay owns its drawings and deletes them through a
// CDrawLine pointer; a drawing holds its host and its overlay without
// owning them, and owns its render path.
//
// Threads: UI thread only (mouse, painting and the database all run there).
#pragma once

#include <soui/SString.h>
#include <soui/render/IRender.h>
#include <windows.h>

#include <cstdint>
#include <vector>

#include "DrawBox/DrawAnchor.h"
#include "Utils/DBRecords.h"

class CDrawPointChange;
class CQXLine;

// The type codes of the drawings: the tools of the drawing palette, then
// the draw-order line, which no tool makes.
enum DrawLineType : int32_t {
  kDrawLineSegment = 10001,
  kDrawLineStraight = 10002,
  kDrawLinePriceLevel = 10003,  // CDrawLineVertical, "水平": a horizontal line at a price
  kDrawLineTimeLevel = 10004,   // CDrawLineHorizontal, "垂直": a vertical line at a bar
  kDrawLineRay = 10005,
  kDrawLineUp45 = 10006,
  kDrawLineDown45 = 10007,
  kDrawLineParallel = 10008,
  kDrawLineChannel = 10009,
  kDrawLineTriangle = 10010,
  kDrawLineRectangle = 10011,
  kDrawLineCircle = 10012,
  kDrawLineOval = 10013,
  kDrawLineArc = 10014,
  kDrawLineGann = 10015,
  kDrawLineStop = 10016,
  kDrawLineSymmetric = 10017,
  kDrawLineCircleArc = 10018,
  kDrawOrderLineType = 10019,
};

// The root of the drawing-object tree: no data, no operations.
class CDrawObj {};

// A text a drawing paints beside its figure.
struct CDrawLabel {
  POINT m_pos;
  SOUI::SStringW m_text;
};

class CDrawLine : public CDrawObj {
 public:
  // What the last hit test found.
  enum HitPart { kHitNothing = 0, kHitFigure = 1, kHitHandle = 2 };

  virtual ~CDrawLine();
  CDrawLine(const CDrawLine &) = delete;
  CDrawLine &operator=(const CDrawLine &) = delete;

  // Adds the figure's geometry, from the anchors' screen points and, while
  // the drawing lacks anchors, the pending point, to `path` (which the
  // caller has emptied). Labelled classes rebuild their labels here.
  virtual void BuildPath(SOUI::IPath *path) = 0;
  // Paints the path with the drawing's pen, the anchors' grips in a solid
  // pen of its colour and width, and the labels; nothing while the drawing
  // is hidden or its path is empty.
  virtual void Draw(SOUI::IRenderTarget *pRT);

  // Recomputes the anchors' screen points from their times and prices
  // (fromAnchors) and rebuilds the path. An anchor whose time is no loaded
  // bar stops it there with an empty path: the drawing is then neither
  // painted nor hit until a later recompute succeeds.
  void Recompute(bool fromAnchors);
  // Whether Draw paints it: shown, with a figure.
  bool IsDrawn() const;
  // Sets the hit part and hit handle for `pt`: a grip first (the first
  // anchor in order wins), then the figure; true when either was hit. A
  // drawing that is not drawn is never hit.
  bool HitTest(POINT pt);

  // A left press on this drawing. A drawing still lacking anchors places
  // one at `pt` and stores it (the first one also has the overlay store the
  // drawing); true when that was its last anchor. A complete drawing
  // starts a drag and answers false.
  bool OnMouseDown(UINT flags, POINT pt);
  // While lacking anchors the figure follows the mouse; while pressed the
  // grabbed figure or grip moves with it.
  void OnMouseMove(UINT flags, POINT pt);
  // Ends a press. A complete drawing that was grabbed stores its anchors'
  // times and prices (a draw-order line reports its new price instead, and
  // may be deleted by the overlay before the call returns: see
  // CDrawOrderLine). The anchors then snap to their bars.
  void OnMouseUp(UINT flags, POINT pt);

  // The right-button menu "SMENUEX:menu_line" at (x, y) in overlay
  // coordinates, shown modally over the host window (DrawLineMenu.cpp):
  // 100 "画线属性", 101 "删除画线", 102 "全部删除". On a tool drawing they
  // edit it in the line attribute dialog, delete it, or delete every tool
  // drawing of the chart; on a draw-order line they fire
  // EventDrawOrderAtt, EventDrawOrderDelete or EventDrawOrderDeleteAll on
  // the overlay. A dismissed menu does nothing. Reloads asked for during
  // the call wait until it has returned (CQXLine's handler scope), so the
  // drawing outlives its own menu and dialogs.
  void OnContextMenu(UINT flags, int x, int y);

  // Takes a stored drawing: its attribute row and one anchor per point
  // record, in list order; then Recompute(true).
  void Load(const CDrawLineAttRecord &attributes, const std::vector<CDrawLinePointRecord> &points);
  // Appends an anchor holding `point`; then Recompute(true).
  void AddAnchor(const CDrawLinePointRecord &point);
  void SetHighlighted(bool highlighted) { m_highlighted = highlighted ? 1 : 0; }

  const SOUI::SStringW &GetName() const { return m_name; }
  int32_t GetType() const { return m_type; }
  int32_t GetAnchorsNeeded() const { return m_anchorsNeeded; }
  bool IsComplete() const { return static_cast<int32_t>(m_anchors.size()) >= m_anchorsNeeded; }
  const CDrawLineAttRecord &GetAttributes() const { return m_attributes; }
  const std::vector<CDrawAnchor> &GetAnchors() const { return m_anchors; }
  const std::vector<CDrawLabel> &GetLabels() const { return m_labels; }
  // The figure as last built; owned by the drawing.
  SOUI::IPath *GetPath() const { return m_path.get(); }
  POINT GetPendingPoint() const { return m_pendingPoint; }
  bool IsHighlighted() const { return m_highlighted != 0; }
  bool IsPressed() const { return m_pressed; }
  int32_t GetHitPart() const { return m_hitPart; }
  int32_t GetHitHandle() const { return m_hitHandle; }

 protected:
  CDrawLine(const wchar_t *name, int32_t type, int32_t anchorsNeeded, CDrawPointChange *host, CQXLine *owner);

  // The screen x of an anchor: its bar's centre; false when no loaded bar
  // has its time.
  virtual bool AnchorX(const CDrawAnchor &anchor, int &x);
  // Called by OnMouseUp on a grabbed complete drawing: stores the anchors'
  // times and prices. False when the drawing may be gone once it returns, so
  // that the caller touches nothing of it any more.
  virtual bool CommitMove();
  // Paints the labels in `color`; the unlabelled classes paint none.
  virtual void DrawLabels(SOUI::IRenderTarget *pRT, COLORREF color);

  // For the labelled classes: each label in the label font and `color`,
  // in the box `boxOf` gives for its point and measured size; the text
  // colour and font are restored afterwards.
  void PaintLabels(SOUI::IRenderTarget *pRT, COLORREF color, RECT (*boxOf)(POINT pos, SIZE size));

  // Point i of the figure: the anchor's screen point, or the pending point
  // for an anchor still to be placed.
  POINT FigurePoint(size_t i) const;
  size_t AnchorCount() const { return m_anchors.size(); }
  // The overlay's client rectangle, the extent lines run to.
  RECT OverlayRect() const;

  SOUI::SStringW m_name;
  int32_t m_type;
  CDrawLineAttRecord m_attributes;
  int32_t m_anchorsNeeded;
  std::vector<CDrawAnchor> m_anchors;
  std::vector<CDrawAnchor> m_pressAnchors;
  SOUI::RefPtr<SOUI::IPath> m_path;
  std::vector<CDrawLabel> m_labels;
  CDrawPointChange *m_host;
  bool m_pressed = false;
  POINT m_pressPoint{0, 0};
  POINT m_pendingPoint{0, 0};
  CQXLine *m_owner;
  int32_t m_highlighted = 0;
  int32_t m_hitPart = kHitNothing;
  int32_t m_hitHandle = 0;

 private:
  void MoveFigure(POINT pt);
  void MoveHandle(POINT pt);
};
