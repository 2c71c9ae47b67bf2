#include "chart/ActiveQuoteView.h"

#include <soui/STrace.h>

#include <cstdint>

#include "chart/QuoteView.h"

SOUI::SQuoteView *ActiveQuoteView = nullptr;

namespace {

// Levels from a pressed window up to its quote view: a board list sits in a
// page of "tab_quote_view"; a chart in a page of "tab_commodity_chart", in a
// pane of "chart_view_main", in "commodity_chart_view", in a page of
// "tab_quote_view".
constexpr int kBoardLevels = 3;
constexpr int kChartLevels = 8;

int LevelsToQuoteView(const SOUI::SWindow &pressed) {
  if (pressed.IsClass(L"quotesmclistview")) return kBoardLevels;
  if (pressed.IsClass(L"klviewwnd") || pressed.IsClass(L"fsviewwnd")) return kChartLevels;
  return 0;
}

void TraceActive(const wchar_t *format) {
  SOUI::STraceW(format, static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(ActiveQuoteView)));
}

}  // namespace

bool MakeQuoteViewActive(SOUI::EventArgs *e) {
  auto *pressed = SOUI::sobj_cast<SOUI::SWindow>(e->sender);
  if (pressed == nullptr) return false;
  TraceActive(L"3--[%llX]");
  const int levels = LevelsToQuoteView(*pressed);
  SOUI::SWindow *w = levels > 0 ? pressed : nullptr;
  for (int i = 0; i < levels && w != nullptr; ++i) w = w->GetParent();
  if (auto *view = SOUI::sobj_cast<SOUI::SQuoteView>(w)) ActiveQuoteView = view;
  TraceActive(L"4--[%llX]");
  return false;
}
