// The web view: a control ("wkeWebkit", attribute "url") backed by the
// web-view engine, a shared library the program may find at start. The
// engine's loader is owned by start-up and kept until shutdown; the control
// is registered only when the engine loaded. No engine is shipped for Linux,
// so there the control is never registered and a layout that names it shows
// nothing in its place. UI thread only.
#pragma once

#include "soui/SWindow.h"

#include <windows.h>

namespace SOUI {

class SWkeLoader {
 public:
  SWkeLoader() = default;
  // Shuts the engine down ("wkeShutdown") and unloads it, when loaded.
  ~SWkeLoader();
  SWkeLoader(const SWkeLoader &) = delete;
  SWkeLoader &operator=(const SWkeLoader &) = delete;

  // Loads the engine from `pszDll`: a name ending in ".dll" ("wke.dll")
  // stands for the shared library "libwke.so", looked for beside the program
  // and then on the library path; a path with '/' is taken as it is. TRUE
  // when its four entry points "wkeInit", "wkeShutdown", "wkeCreateWebView"
  // and "wkeDestroyWebView" are all there, after calling "wkeInit"; FALSE
  // when the library does not load or lacks one (it is then unloaded). A
  // loader that has loaded the engine answers TRUE at once.
  BOOL Init(LPCWSTR pszDll);
  BOOL IsLoaded() const { return m_library != nullptr; }

 private:
  void *m_library = nullptr;
  void (*m_shutdown)() = nullptr;
};

// The web view's window. It keeps its "url"; the page itself is the engine's
// business and, without an engine, is not shown.
class SWkeWebkit : public SWindow {
  SOUI_CLASS_NAME(SWkeWebkit, L"wkeWebkit")

 public:
  SStringW GetUrl() const { return m_strUrl; }

  SOUI_ATTRS_BEGIN()
    ATTR_STRINGW(L"url", m_strUrl, kAttrNone)
  SOUI_ATTRS_END()

 private:
  SStringW m_strUrl;
};

}  // namespace SOUI
