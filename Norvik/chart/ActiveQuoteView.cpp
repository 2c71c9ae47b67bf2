#include "chart/ActiveQuoteView.h"

#include <soui/STrace.h>

#include <cstdint>

#include "chart/QuoteView.h"

SOUI::SQuoteView *ActiveQuoteView = nullptr;

namespace {

// The windows whose presses choose the active view: a board list and the
// two chart windows.
bool ChoosesTheView(const SOUI::SWindow &pressed) {
  return pressed.IsClass(L"quotesmclistview") || pressed.IsClass(L"klviewwnd") || pressed.IsClass(L"fsviewwnd");
}

void TraceActive(const wchar_t *format) {
  SOUI::STraceW(format, static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(ActiveQuoteView)));
}

}  // namespace

bool MakeQuoteViewActive(SOUI::EventArgs *e) {
  auto *pressed = SOUI::sobj_cast<SOUI::SWindow>(e->sender);
  if (pressed == nullptr) return false;
  TraceActive(L"3--[%llX]");
  // The nearest quote view above, however the layouts nest it.
  for (SOUI::SWindow *w = ChoosesTheView(*pressed) ? pressed->GetParent() : nullptr; w != nullptr; w = w->GetParent()) {
    if (auto *view = SOUI::sobj_cast<SOUI::SQuoteView>(w)) {
      ActiveQuoteView = view;
      break;
    }
  }
  TraceActive(L"4--[%llX]");
  return false;
}
