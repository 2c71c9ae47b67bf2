// The drawing overlay (class "qxline") as the K-line window sees it, holding
// no drawing: it counts its recomputations and reloads, and the pointer is
// never over one of its drawings, so the chart under it gets the mouse.
#pragma once

#include "controls/DrawingOverlay.h"
#include "soui/SWindow.h"

class StandInQxLine : public SOUI::SWindow, public IDrawingOverlay {
  SOUI_CLASS_NAME(StandInQxLine, L"qxline")

 public:
  void RecomputeAll() override { ++recomputes; }
  void LoadDrawings() override { ++loads; }
  SOUI::SWindow *SwndFromPoint(POINT) override { return nullptr; }
  int recomputes = 0;
  int loads = 0;
};
