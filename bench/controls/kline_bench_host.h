// The K-line window of the price-area benchmarks, off screen: Norvik's
// widget classes, a host of the given size built from `layout`, and the
// price area with the adapter the window attached to it.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>

#include "Norvik/WidgetClasses.h"
#include "controls/KlMcAdapter.h"
#include "controls/KlView.h"
#include "controls/KlViewWnd.h"
#include "soui/SApplication.h"
#include "soui/SHostWnd.h"
#include "soui/controls/BasicControls.h"
#include "soui/controls/ListControlsReg.h"

struct KlineBenchHost {
  KlineBenchHost(const wchar_t *layout, int width, int height) {
    SOUI::SHostWnd::SetDefaultBackend(SOUI::kHostOffscreen);
    SOUI::RegisterBasicControls(*app);
    SOUI::RegisterListControls(*app);
    RegisterWidgetClasses(*app);
    host->Create(nullptr, 0, 0, width, height);
    host->ShowWindow(SW_SHOW);
    host->CreateChildren(layout);
    host->UpdateChildrenPosition();
    wnd = host->FindChildByName2<SOUI::SKlViewWnd>(L"spr_klview");
    view = host->FindChildByName2<SOUI::SKlView>(L"kl_view");
    adapter = view != nullptr ? dynamic_cast<CKlMcAdapter *>(view->GetAdapter()) : nullptr;
  }
  // False, with the benchmark skipped, when the layout has no price area
  // with its adapter.
  bool Ready(benchmark::State &state) const {
    if (wnd != nullptr && adapter != nullptr) return true;
    state.SkipWithError("no price area with its adapter");
    return false;
  }

  std::unique_ptr<SOUI::SApplication> app = std::make_unique<SOUI::SApplication>();
  std::unique_ptr<SOUI::SHostWnd> host = std::make_unique<SOUI::SHostWnd>();  // goes before the application
  SOUI::SKlViewWnd *wnd = nullptr;
  SOUI::SKlView *view = nullptr;
  CKlMcAdapter *adapter = nullptr;
};
