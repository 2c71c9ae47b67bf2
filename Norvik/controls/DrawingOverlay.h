// What the K-line window asks of its drawing overlay, the element of class
// "qxline" inside the price area: to recompute every drawing from the
// chart's current mapping once the bars moved or the chart was resized, and
// to reload the drawings stored for the chart once new bars were set.
// The overlay class implements it besides being a window.
#pragma once

class IDrawingOverlay {
 public:
  virtual void RecomputeAll() = 0;
  // An overlay that keeps no stored drawings has nothing to reload.
  virtual void LoadDrawings() {}

 protected:
  ~IDrawingOverlay() = default;
};
