// WebView: one page view of the engine (wke::IWebView, soui/wke.h). It
// fetches the page, lays it out with litehtml in the view's width and paints
// it through the kit's render target; pictures join as they arrive. UI thread
// only, the fetches aside (PageFetcher).
#pragma once

#include <litehtml/litehtml.h>

#include <memory>
#include <string>

#include "page_container.h"
#include "page_fetcher.h"
#include "soui/wke.h"

namespace wke {

class WebView final : public IWebView {
 public:
  WebView();
  ~WebView();

  void SetRenderFactory(SOUI::IRenderFactory *factory) override;
  void SetFetchRules(const char *trustFile, long timeLimitMs) override;
  void LoadUrl(const char *url) override;
  void Resize(int width, int height) override;
  bool Update() override;
  bool IsLoading() const override;
  int ContentHeight() const override;
  void Paint(SOUI::IRenderTarget *target, const RECT &clip, int x, int y) override;

 private:
  void Layout();

  PageFetcher m_fetcher;
  litehtml::context m_context;
  std::unique_ptr<PageContainer> m_container;  // made with the render factory
  litehtml::document::ptr m_document;
  std::string m_url;
  int m_width = 0;
  int m_height = 0;
};

}  // namespace wke
