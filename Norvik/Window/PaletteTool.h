// The checked tool button of a palette: the radio2 the user checked last,
// until the chart clears it. Shared by the drawing and draw-order palettes.
// UI thread only.
#pragma once

#include "soui/EventArgs.h"
#include "soui/SWindow.h"

class CPaletteTool {
 public:
  // A check-state change (8106) from a palette's button: when it checked a
  // radio2, that button becomes the tool. Changes that clear a button and
  // senders of any other class leave the tool as it is.
  void OnStateChanged(SOUI::EventArgs *pEvt);
  // The checked button, or null.
  SOUI::SWindow *Get() const { return m_tool; }
  // Unchecks the button and forgets it.
  void Clear();
  // Forgets the button without touching it: its window is going.
  void Forget() { m_tool = nullptr; }

 private:
  SOUI::SWindow *m_tool = nullptr;  // owned by the palette's window tree
};
