// Norvik's application set up as start-up sets it up, for benchmarks and
// fuzz targets (tests use NorvikUiFixture): hosts off screen, the kit's
// controls and Norvik's widget classes registered and the program's
// resources added. The caller links norvik_resources and
// norvik_widget_classes.
#pragma once

#include "Norvik/WidgetClasses.h"
#include "soui/SApplication.h"
#include "soui/SHostWnd.h"
#include "soui/SResProvider.h"
#include "soui/controls/BasicControls.h"
#include "soui/controls/ListControlsReg.h"

// Off-screen hosts with the kit's and Norvik's widget classes.
inline void RegisterOffscreenWidgets(SOUI::SApplication &app) {
  SOUI::SHostWnd::SetDefaultBackend(SOUI::kHostOffscreen);
  SOUI::RegisterBasicControls(app);
  SOUI::RegisterListControls(app);
  RegisterWidgetClasses(app);
}

// Norvik's own resources, so that the layouts of its catalogue load.
inline void AddNorvikResources(SOUI::SApplication &app) {
  SOUI::IObjRef *obj = nullptr;
  SOUI::CreateResProvider(SOUI::RES_PE, &obj);
  auto *provider = static_cast<SOUI::IResProvider *>(obj);
  provider->Init(0, 0);
  app.AddResProvider(provider, L"uidef:xml_init");
  provider->Release();
}

inline void SetUpNorvikApplication(SOUI::SApplication &app) {
  RegisterOffscreenWidgets(app);
  AddNorvikResources(app);
}
