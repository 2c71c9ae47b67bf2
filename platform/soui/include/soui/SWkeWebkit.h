// The web view: a control ("wkeWebkit", attribute "url") that shows a page
// through the web-view engine, a shared library loaded at start (SWkeLoader;
// the engine's interface is soui/wke.h). The engine's loader is owned by
// start-up and kept until shutdown; the control is registered only when the
// engine loaded. UI thread only.
#pragma once

#include "soui/SWindow.h"
#include "soui/wke.h"

#include <windows.h>

#include <functional>
#include <string>

namespace SOUI {

class SWkeLoader {
 public:
  SWkeLoader() = default;
  // Shuts the engine down ("wkeShutdown") and unloads it, when loaded. Every
  // web view must be gone by then.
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

  // The loaded engine's view factory: a new view (null without an engine),
  // and its end.
  static wkeWebView CreateWebView();
  static void DestroyWebView(wkeWebView view);

  // What the views' fetches keep to (wke::IWebView::SetFetchRules): the
  // file of trusted authorities (empty: the system's) and the time limit of
  // a fetch. The program's source gives its installation's settings; it is
  // asked each time a view starts loading a page, until the loader ends.
  // Without a source the engine's defaults hold.
  struct FetchRules {
    std::string trustFile;
    long timeLimitMs = 0;
  };
  static void SetFetchRulesSource(std::function<FetchRules()> source);

 private:
  void *m_library = nullptr;
  wkeShutdownFunction m_shutdown = nullptr;
};

// The web view's window. It keeps its "url" and shows the page the engine
// fetched from it, with a vertical scroll bar along its right edge when the
// page is taller than the window: the wheel scrolls by lines, a press on the
// bar's track by pages, and the thumb can be dragged. Links do not navigate.
class SWkeWebkit : public SWindow, protected ITimelineHandler {
  SOUI_CLASS_NAME(SWkeWebkit, L"wkeWebkit")

 public:
  static constexpr int kScrollBarWidth = 12;
  static constexpr int kWheelStep = 48;  // pixels per notch

  SWkeWebkit();
  ~SWkeWebkit() override;

  SStringW GetUrl() const { return m_strUrl; }
  // The engine's view (null without an engine).
  wkeWebView GetWebView() const { return m_view; }
  // How far the page is scrolled, in pixels, and the largest such value.
  int GetScrollPos() const { return m_scrollY; }
  int GetScrollMax() const;
  void SetScrollPos(int y);

  SOUI_ATTRS_BEGIN()
    ATTR_CUSTOM(L"url", OnAttrUrl)
  SOUI_ATTRS_END()

 protected:
  HRESULT OnAttrUrl(const SStringW &value, BOOL bLoading);
  void OnPaint(IRenderTarget *pRT) override;
  void OnSize(UINT nType, CSize size) override;
  BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
  void OnLButtonDown(UINT nFlags, CPoint pt) override;
  void OnLButtonUp(UINT nFlags, CPoint pt) override;
  void OnMouseMove(UINT nFlags, CPoint pt) override;
  // Takes in what the engine fetched, while it fetches.
  void OnNextFrame() override;
  void OnContainerChanged(ISwndContainer *pOld, ISwndContainer *pNew) override;

 private:
  CRect PageRect() const;   // the client less the scroll bar
  CRect TrackRect() const;  // the scroll bar
  CRect ThumbRect() const;  // empty when the page fits
  void FollowLoading();

  wkeWebView m_view = nullptr;
  SStringW m_strUrl;
  int m_scrollY = 0;
  bool m_following = false;  // registered for frame ticks
  int m_dragOffset = -1;     // pointer's offset into the thumb while dragging
};

}  // namespace SOUI
