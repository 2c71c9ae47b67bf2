// The engine's four entry points, the only names the library exports.
#include <curl/curl.h>

#include "web_view.h"

#define WKE_EXPORT extern "C" __attribute__((visibility("default")))

WKE_EXPORT void wkeInit() { curl_global_init(CURL_GLOBAL_DEFAULT); }

WKE_EXPORT void wkeShutdown() { curl_global_cleanup(); }

WKE_EXPORT wkeWebView wkeCreateWebView() { return new (std::nothrow) wke::WebView; }

WKE_EXPORT void wkeDestroyWebView(wkeWebView view) { delete static_cast<wke::WebView *>(view); }
