// CQXLine ("qxline"): the drawing overlay of a K-line chart, a transparent
// window over the price area that holds the chart's drawings. It paints
// them, creates a drawing with the drawing palette's tool, turns a press
// with the draw-order palette's tool into EventDrawOrder, highlights the
// drawing under the mouse, lets the mouse move a drawing or one of its
// anchors, and opens a drawing's right-button menu. Tool drawings are
// stored by the overlay and the drawings themselves; every draw-order
// action goes to the main window as one of six events fired on the
// overlay's own event set, and the draw-order manager has the overlay
// reload its lines through CDrawOrderNotify.
//
// Where the overlay takes the mouse (IsContainPoint): everywhere while a
// drawing is current or a palette tool is checked, else only over a
// drawing; elsewhere the mouse goes to the chart below.
//
// Reloads and a drawing's own handlers: a drawing's release, its context
// menu and the dialogs that menu opens fire events whose handlers reload
// the overlay, and quote ticks and replies keep arriving inside the menu
// and dialogs. A reload asked for while such a handler runs waits until
// the handler has returned, so that no drawing is deleted under its own
// call; the overlay reads its current and highlighted drawings again
// after every call that may reload.
//
// Ownership: the overlay owns its drawings and deletes them when it goes;
// the host is the price area that contains it. The overlay unregisters
// from the draw-order manager when it is destroyed.
// Threads: UI thread only.
#pragma once

#include <soui/SWindow.h>

#include <memory>
#include <vector>

#include "DrawBox/DrawLine.h"
#include "Utils/DBRecords.h"
#include "Utils/DrawOrderManager.h"
#include "controls/DrawingOverlay.h"

class CDrawPointChange;

class CQXLine : public SOUI::SWindow, public IDrawingOverlay, public CDrawOrderNotify {
  SOUI_CLASS_NAME(CQXLine, L"qxline")

 public:
  // Registers the six draw-order events (EventDrawOrder and the rest) by id
  // and name in the overlay's event set, so that they can be subscribed.
  CQXLine();
  ~CQXLine() override;

  void SetHost(CDrawPointChange *host) override { m_host = host; }
  CDrawPointChange *GetHost() const { return m_host; }

  // CDrawLine::Recompute(true) on every drawing, in order.
  void RecomputeAll() override;

  // Replaces every drawing by those stored for the chart: the tool
  // drawings of the host's drawing key in row order (a row whose type
  // makes no drawing is skipped), then, while a trade account is logged
  // in, a draw-order line per DRAW_ORDER row of the account and the
  // host's contract key. Inside a drawing's own handler the reload waits
  // until that handler has returned.
  void LoadDrawings() override;

  // Stores a new drawing, called at its first anchor: finds or creates the
  // DRAW_LINE row of the chart's key, then inserts the DRAW_LINE_ATT row
  // with the drawing palette's colours, size and style, shown, and sets
  // the set id, show flag, colours, size, style, create time and id in
  // `attributes`. When the DRAW_LINE row cannot be stored the attribute row
  // is not stored either and keeps id 0; failures are logged by the
  // database layer.
  void InsertDrawing(CDrawLineAttRecord &attributes);

  // Appends a drawing, which the overlay owns from then on; painted and
  // hit-tested after those before it.
  void AppendDrawing(CDrawLine *drawing);
  // The drawings in order; owned by the overlay.
  const std::vector<std::unique_ptr<CDrawLine>> &GetDrawings() const { return m_drawings; }

  // Deletes the first tool drawing hit at `pt` (overlay coordinates) from
  // the database in one transaction, then reloads and repaints; a miss
  // reloads too. Draw-order lines are not touched.
  void DeleteDrawingAt(POINT pt);
  // Deletes the chart's drawing set (every tool drawing of this contract
  // and period) in one transaction, then reloads and repaints.
  void DeleteAllDrawings();

  // Visible: forgets the current drawing, gives up the capture, reloads
  // and repaints. Hidden: nothing; the old lines stay until the next load.
  void OnDrawOrdersChanged() override;

  // Inside the window: true while a drawing is current or a palette tool is
  // checked, else only over a drawing.
  BOOL IsContainPoint(POINT pt, BOOL bClientOnly) const override;

  // The drawing being created or moved, and the one under the mouse; null
  // when none.
  CDrawLine *GetCurrent() const { return m_current; }
  CDrawLine *GetHighlighted() const { return m_highlighted; }
  bool IsCreating() const { return m_creating; }

  // The values of "colorLine" (or "lineColor"), "lineSize" and "lineStyle".
  COLORREF GetLineColor() const { return m_lineColor; }
  int32_t GetLineSize() const { return m_lineSize; }
  int32_t GetLineStyle() const { return m_lineStyle; }

  SOUI_ATTRS_BEGIN()
    ATTR_CUSTOM(L"colorLine", OnAttrLineColor)
    ATTR_CUSTOM(L"lineColor", OnAttrLineColor)
    ATTR_INT(L"lineSize", m_lineSize, SOUI::kAttrNone)
    ATTR_CUSTOM(L"lineStyle", OnAttrLineStyle)
  SOUI_ATTRS_END()

 protected:
  void OnPaint(SOUI::IRenderTarget *pRT) override;
  void OnMouseMove(UINT nFlags, SOUI::CPoint pt) override;
  void OnLButtonDown(UINT nFlags, SOUI::CPoint pt) override;
  void OnLButtonUp(UINT nFlags, SOUI::CPoint pt) override;
  void OnRButtonDown(UINT nFlags, SOUI::CPoint pt) override;
  void OnMouseLeave() override;

 private:
  // Counts the drawing handlers running; the outermost one to return runs
  // the reload asked for meanwhile.
  class HandlerScope {
   public:
    explicit HandlerScope(CQXLine *overlay) : m_overlay(overlay) { ++overlay->m_handlerDepth; }
    ~HandlerScope();
    HandlerScope(const HandlerScope &) = delete;
    HandlerScope &operator=(const HandlerScope &) = delete;

   private:
    CQXLine *m_overlay;
  };

  HRESULT OnAttrLineColor(const SOUI::SStringW &value, BOOL loading);
  HRESULT OnAttrLineStyle(const SOUI::SStringW &value, BOOL loading);

  void Reload();
  void StartDrawing(UINT flags, POINT pt, int tool);
  void PlaceDrawOrder(POINT pt, int tool);
  // The first drawing in order whose HitTest succeeds at `pt`, or null.
  CDrawLine *DrawingAt(POINT pt) const;
  bool HoldsCapture() const;
  static bool AnyToolChecked();

  // The DRAW_LINE row of the chart's key, as last read or stored.
  CDrawLineRecord m_drawingSet;
  CDrawLine *m_current = nullptr;
  CDrawLine *m_highlighted = nullptr;
  std::vector<std::unique_ptr<CDrawLine>> m_drawings;
  CDrawPointChange *m_host = nullptr;
  bool m_creating = false;
  int32_t m_lineStyle = 0;
  int32_t m_lineSize = 0;
  COLORREF m_lineColor = 0;
  int m_handlerDepth = 0;
  bool m_reloadPending = false;
};
