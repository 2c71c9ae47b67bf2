/*
 * Takes a page from address to pixels. Loading queues the address, Update collects finished
 * fetches and builds the litehtml document or hands pictures to the container, and Paint draws
 * what was last laid out. Fetched data appears only when Update is called, so it has to be polled.
 * The document uses the container by raw pointer and is therefore dropped before the container is
 * replaced.
 */
#include "web_view.h"

#include "default_style.h"

namespace wke {

WebView::WebView() { m_context.load_master_stylesheet(kDefaultStyle); }

// The document goes before the container it was built with.
WebView::~WebView() { m_document.reset(); }

// A document already built is not rebuilt for the new factory; showing it again takes another
// LoadUrl.
void WebView::SetRenderFactory(SOUI::IRenderFactory *factory) {
  m_document.reset();
  m_container = factory != nullptr ? std::make_unique<PageContainer>(factory, &m_fetcher) : nullptr;
  if (m_container) m_container->SetViewport(m_width, m_height);
}

void WebView::SetFetchRules(const char *trustFile, long timeLimitMs) {
  m_fetcher.SetRules(PageFetcher::Rules{trustFile != nullptr ? trustFile : "", timeLimitMs});
}

void WebView::LoadUrl(const char *url) {
  // Without this, results of the previous page could still arrive and be matched against the new
  // address.
  m_fetcher.Reset();
  m_document.reset();
  if (m_container) m_container->Clear();
  m_url = url != nullptr ? url : "";
  if (!m_url.empty()) m_fetcher.Fetch(m_url);
}

void WebView::Resize(int width, int height) {
  if (width == m_width && height == m_height) return;
  m_width = width;
  m_height = height;
  if (m_container) m_container->SetViewport(width, height);
  Layout();
}

bool WebView::Update() {
  bool changed = false;
  for (PageFetcher::Result &result : m_fetcher.TakeFinished()) {
    if (!m_container) continue;
    // Only the first successful result for the page's address becomes the document; later ones are
    // considered as pictures.
    if (result.url == m_url && !m_document) {
      // A page that could not be fetched leaves the view empty.
      if (!result.ok) continue;
      m_container->SetPageUrl(m_url);
      m_document = litehtml::document::createFromUTF8(result.body.c_str(), m_container.get(), &m_context);
      changed = true;
    } else if (result.ok && m_container->WantsPicture(result.url)) {
      m_container->AddPicture(result.url, result.body);
      changed = true;
    }
  }
  if (changed) Layout();
  return changed;
}

bool WebView::IsLoading() const { return m_fetcher.Busy(); }

int WebView::ContentHeight() const { return m_document ? m_document->height() : 0; }

void WebView::Paint(SOUI::IRenderTarget *target, const RECT &clip, int x, int y) {
  if (!m_document || target == nullptr) return;
  // litehtml skips the boxes outside the clip, which it takes in the
  // target's coordinates, as it places the boxes.
  const litehtml::position drawClip(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
  // Boxes that straddle the clip's edge are still drawn whole by litehtml, so the target has to
  // cut them.
  target->PushClipRect(&clip);
  m_document->draw(reinterpret_cast<litehtml::uint_ptr>(target), x, y, &drawClip);
  target->PopClip();
}

void WebView::Layout() {
  // Before the first Resize the width is 0 and the document waits; Resize then lays it out.
  if (m_document && m_width > 0) m_document->render(m_width);
}

}  // namespace wke
