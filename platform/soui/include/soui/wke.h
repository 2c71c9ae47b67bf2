// The web-view engine as the kit's web-view control sees it. The engine is a
// shared library loaded at run time (SWkeLoader, soui/SWkeWebkit.h) with four
// C entry points:
//
//   void wkeInit();                           once, after loading
//   void wkeShutdown();                       once, before unloading
//   wkeWebView wkeCreateWebView();            a new view (null on failure)
//   void wkeDestroyWebView(wkeWebView view);  ends a view
//
// A view is an object with the virtual operations below. Everything runs on
// the UI thread; the engine fetches pages and pictures on threads of its own
// and hands them over in Update. Both sides are built from this header, so
// the operations' order is the interface.
#pragma once

#include "soui/render/IRender.h"

namespace wke {

class IWebView {
 public:
  // What the view makes its fonts and pictures with; set before LoadUrl and
  // kept by the view (a reference of its own).
  virtual void SetRenderFactory(SOUI::IRenderFactory *factory) = 0;
  // The rules of the fetches started from now on: the file of trusted
  // certificate authorities for https (empty or null: the system's) and the
  // time limit of each fetch in milliseconds, as the installation sets them
  // for its other web requests.
  virtual void SetFetchRules(const char *trustFile, long timeLimitMs) = 0;
  // Starts fetching the page at `url` (UTF-8; http or https), dropping the
  // page shown or being fetched.
  virtual void LoadUrl(const char *url) = 0;
  // The width the page is laid out for and the height of the visible part,
  // in pixels.
  virtual void Resize(int width, int height) = 0;
  // Takes in what arrived since the last call (the page, its pictures) and
  // lays the page out again. True when the view must be painted again.
  virtual bool Update() = 0;
  // Whether a fetch is still under way (Update has more to take in).
  virtual bool IsLoading() const = 0;
  // The laid-out page's height in pixels; 0 without a page.
  virtual int ContentHeight() const = 0;
  // Paints the page with its top-left corner at (x, y) into `target`; only
  // what falls inside `clip` (target coordinates) is painted.
  virtual void Paint(SOUI::IRenderTarget *target, const RECT &clip, int x, int y) = 0;

 protected:
  ~IWebView() = default;
};

}  // namespace wke

typedef wke::IWebView *wkeWebView;

extern "C" {
typedef void (*wkeInitFunction)();
typedef void (*wkeShutdownFunction)();
typedef wkeWebView (*wkeCreateWebViewFunction)();
typedef void (*wkeDestroyWebViewFunction)(wkeWebView view);
}
