// The registration of the widget classes that Norvik's layouts, menus and
// run-time XML name beyond the kit's built-in controls.
#pragma once

namespace SOUI {
class SApplication;
class SWkeLoader;
}

// Registers, once during start-up and before the first window is created,
// one factory per widget class with the application's widget registry, in
// the fixed order of the registration table; a class the registry already
// holds keeps its factory. Start-up calls the kit's RegisterBasicControls
// and RegisterListControls first. The web view joins the table second, and
// only when `webViewEngineLoader` (which start-up owns and keeps until
// shutdown) loads the engine library "wke.dll"; without a loader it is left
// out. UI thread only.
void RegisterWidgetClasses(SOUI::SApplication &application, SOUI::SWkeLoader *webViewEngineLoader = nullptr);
