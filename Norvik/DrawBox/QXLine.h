// CQXLine ("qxline"): the drawing overlay of a K-line chart, a transparent
// window over the price area that holds the chart's drawings. This much of
// it serves the drawings and the K-line window: the coordinate provider
// (SetHost), the drawing list and its recomputation, the storing of a new
// drawing's rows, the client rectangle and scale the drawings read, and
// the event set on which the drawings' draw-order events are fired.
//
// Ownership: the overlay owns its drawings and deletes them when it goes;
// the host is the price area that contains it.
// Threads: UI thread only.
#pragma once

#include <soui/SWindow.h>

#include <memory>
#include <vector>

#include "DrawBox/DrawLine.h"
#include "Utils/DBRecords.h"
#include "controls/DrawingOverlay.h"

class CDrawPointChange;

class CQXLine : public SOUI::SWindow, public IDrawingOverlay {
  SOUI_CLASS_NAME(CQXLine, L"qxline")

 public:
  // Registers the six draw-order events (EventDrawOrder and the rest) by id
  // and name in the overlay's event set, so that they can be subscribed.
  CQXLine();
  ~CQXLine() override;

  void SetHost(CDrawPointChange *host) { m_host = host; }
  CDrawPointChange *GetHost() const { return m_host; }

  // CDrawLine::Recompute(true) on every drawing, in order.
  void RecomputeAll() override;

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

 private:
  // The DRAW_LINE row of the chart's key, as last read or stored.
  CDrawLineRecord m_drawingSet;
  CDrawPointChange *m_host = nullptr;
  std::vector<std::unique_ptr<CDrawLine>> m_drawings;
};
