// PageContainer: what litehtml lays a page out with and draws it through,
// on the kit's painting interfaces. Fonts are the kit's fonts (the faces a
// page names go through the kit's face mapping, so Chinese text is drawn
// with the CJK fonts), text is measured on a small render target of its own
// and drawn into the target passed as litehtml's device handle. Pictures are
// fetched by the view's PageFetcher and kept here, decoded, by address.
// UI thread only.
#pragma once

#include <litehtml/litehtml.h>

#include <cstdint>
#include <map>
#include <string>

#include "soui/render/IRender.h"

namespace wke {

class PageFetcher;

class PageContainer : public litehtml::document_container {
 public:
  PageContainer(SOUI::IRenderFactory *factory, PageFetcher *fetcher);

  // The size of the visible part of the page.
  void SetViewport(int width, int height);
  // The address relative references of the page are resolved against.
  void SetPageUrl(const std::string &url);
  // Forgets the pictures of the previous page.
  void Clear();
  // Keeps a fetched picture (PNG); one that the kit's bitmap loader refuses
  // (not a PNG, declaring more than IBitmap::kMaxPixels, not decoding) stays
  // unseen.
  void AddPicture(const std::string &url, const std::string &bytes);
  // Whether `url` is a picture this container asked for.
  bool WantsPicture(const std::string &url) const;

  // litehtml::document_container
  litehtml::uint_ptr create_font(const litehtml::tchar_t *faceName, int size, int weight,
                                 litehtml::font_style italic, unsigned int decoration,
                                 litehtml::font_metrics *fm) override;
  void delete_font(litehtml::uint_ptr hFont) override;
  int text_width(const litehtml::tchar_t *text, litehtml::uint_ptr hFont) override;
  void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t *text, litehtml::uint_ptr hFont,
                 litehtml::web_color color, const litehtml::position &pos) override;
  int pt_to_px(int pt) const override;
  int get_default_font_size() const override;
  const litehtml::tchar_t *get_default_font_name() const override;
  void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker &marker) override;
  void load_image(const litehtml::tchar_t *src, const litehtml::tchar_t *baseurl, bool redraw_on_ready) override;
  void get_image_size(const litehtml::tchar_t *src, const litehtml::tchar_t *baseurl, litehtml::size &sz) override;
  void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint &bg) override;
  void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders &borders, const litehtml::position &draw_pos,
                    bool root) override;
  void set_caption(const litehtml::tchar_t *caption) override;
  void set_base_url(const litehtml::tchar_t *base_url) override;
  void link(const std::shared_ptr<litehtml::document> &doc, const litehtml::element::ptr &el) override;
  void on_anchor_click(const litehtml::tchar_t *url, const litehtml::element::ptr &el) override;
  void set_cursor(const litehtml::tchar_t *cursor) override;
  void transform_text(litehtml::tstring &text, litehtml::text_transform tt) override;
  void import_css(litehtml::tstring &text, const litehtml::tstring &url, litehtml::tstring &baseurl) override;
  void set_clip(const litehtml::position &pos, const litehtml::border_radiuses &bdr_radius, bool valid_x,
                bool valid_y) override;
  void del_clip() override;
  void get_client_rect(litehtml::position &client) const override;
  std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t *tag_name,
                                                    const litehtml::string_map &attributes,
                                                    const std::shared_ptr<litehtml::document> &doc) override;
  void get_media_features(litehtml::media_features &media) const override;
  void get_language(litehtml::tstring &language, litehtml::tstring &culture) const override;
  // Chinese and Japanese text has no spaces between words: every such
  // character is a word of its own, so lines may break between any two;
  // closing punctuation stays with the character before it.
  void split_text(const char *text, const std::function<void(const litehtml::tchar_t *)> &on_word,
                  const std::function<void(const litehtml::tchar_t *)> &on_space) override;

 private:
  struct Font;
  std::string Resolve(const litehtml::tchar_t *src, const litehtml::tchar_t *baseurl) const;
  SOUI::IBitmap *Picture(const std::string &url) const;

  SOUI::RefPtr<SOUI::IRenderFactory> m_factory;
  SOUI::RefPtr<SOUI::IRenderTarget> m_measure;  // selects each font to measure with it
  PageFetcher *m_fetcher;
  std::string m_baseUrl;
  int m_width = 0;
  int m_height = 0;
  // Every picture asked for; null until it arrived and decoded.
  std::map<std::string, SOUI::RefPtr<SOUI::IBitmap>> m_pictures;
};

}  // namespace wke
