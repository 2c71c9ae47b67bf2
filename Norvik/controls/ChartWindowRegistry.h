// The registry of live chart windows: the way a chart history request names
// the window that is to receive its reply.
//
// A request travels to the REST worker and back as an integer (the entity's
// Tag, or decimal text), and its reply may arrive after the window that
// asked is gone (a split pane closed, the program closing). So the request
// carries a registry id, not the window's address: ids are small positive
// integers, never reused, and a window's id stops resolving the moment the
// window is destroyed, so a late reply finds nothing and is dropped.
//
// A window is registered by holding a ChartWindowId for its whole life: the
// chart windows hold one for themselves, a quote view one for its K-line
// data list. UI thread only; nothing here is locked.
#pragma once

namespace SOUI {
class SWindow;
}

class ChartWindowId {
 public:
  ChartWindowId() = default;
  // Registers `window` under a fresh id.
  explicit ChartWindowId(SOUI::SWindow *window) { Attach(window); }
  // The id stops resolving.
  ~ChartWindowId() { Detach(); }
  ChartWindowId(const ChartWindowId &) = delete;
  ChartWindowId &operator=(const ChartWindowId &) = delete;

  // Drops the id held, then registers `window` (null: none) under a fresh one.
  void Attach(SOUI::SWindow *window);
  void Detach();
  // 0 while nothing is registered.
  int Get() const { return m_id; }

 private:
  int m_id = 0;
};

// The registered window of `id`; null for 0, an id never given, and the id
// of a window since destroyed.
SOUI::SWindow *FindChartWindow(int id);
// The id `window` is registered under; 0 when it is not.
int ChartWindowIdOf(const SOUI::SWindow *window);
