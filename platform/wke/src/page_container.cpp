/*
 * Connects litehtml's layout and drawing callbacks to the kit's render interfaces. During layout
 * litehtml creates fonts, measures words and announces pictures; an announced picture gets an
 * empty slot in m_pictures and a request to the fetcher, and AddPicture later fills the slot.
 * Drawing callbacks receive the render target as an integer handle and look pictures up by the
 * same resolved address. The viewport and base address should be set before layout, since sizes,
 * media queries and relative references read them.
 */
#include "page_container.h"

#include <litehtml/url.h>

#include <algorithm>
#include <cctype>
#include <string_view>

#include "page_fetcher.h"
#include "soui/render/color.h"
#include "utf8_text.h"

namespace wke {
namespace {

constexpr int kDefaultFontSize = 14;
// UTF-8 text, like the other strings exchanged with litehtml; it is widened only when handed to
// the kit.
constexpr char kDefaultFontName[] = "微软雅黑";

COLORREF ColorOf(const litehtml::web_color &color) { return RGBA(color.red, color.green, color.blue, color.alpha); }

// litehtml stores a corner and a size, RECT stores edges: x 10 and width 30 become left 10 and
// right 40.
RECT RectOf(const litehtml::position &pos) { return RECT{pos.x, pos.y, pos.right(), pos.bottom()}; }

// The first family of a CSS font list, without quotes.
std::wstring FirstFamily(const char *list) {
  // A null list counts as empty. Only the part before the first comma is kept, so "'My Font',
  // serif" gives My Font.
  std::string family = list != nullptr ? list : "";
  family = family.substr(0, family.find(','));
  family.erase(std::remove(family.begin(), family.end(), '"'), family.end());
  family.erase(std::remove(family.begin(), family.end(), '\''), family.end());
  // Trimming comes after the quotes are gone, so blanks just inside them are dropped too. If
  // nothing but blanks remains, the default face is used.
  const size_t first = family.find_first_not_of(' ');
  const size_t last = family.find_last_not_of(' ');
  if (first == std::string::npos) return Utf8ToWide(kDefaultFontName);
  return Utf8ToWide(family.substr(first, last - first + 1));
}

// The no-break space is left out on purpose of layout: it stays inside a word and holds its
// neighbours together. The ideographic space U+3000 is not listed either, and BreaksAnywhere takes
// it as a character of its own.
bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// Scripts written without spaces between words (CJK ideographs, kana,
// Hangul, their punctuation and full-width forms).
bool BreaksAnywhere(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Selects `object` for the life of the scope, then what was selected before.
class Selection {
 public:
  // The target hands back the previously selected object here, and the destructor needs it to undo
  // the selection.
  Selection(SOUI::IRenderTarget *target, SOUI::IRenderObj *object) : m_target(target) {
    m_target->SelectObject(object, m_previous.Receive());
  }
  ~Selection() {
    if (m_previous) m_target->SelectObject(m_previous.get());
  }
  // A copy would restore the previous object a second time, possibly over a newer selection.
  Selection(const Selection &) = delete;
  Selection &operator=(const Selection &) = delete;

 private:
  SOUI::IRenderTarget *m_target;
  SOUI::RefPtr<SOUI::IRenderObj> m_previous;
};

// Punctuation that may not begin a line: it stays with the word before it.
bool ClosesAWord(char32_t c) {
  // Some of these characters, such as U+3002, also lie in the ranges of BreaksAnywhere, so
  // split_text has to ask this function first.
  static constexpr std::u32string_view kClosing = U"、。，．：；！？）」』》〉】〕”’,.;:!?)";
  return kClosing.find(c) != std::u32string_view::npos;
}

SOUI::IRenderTarget *TargetOf(litehtml::uint_ptr hdc) { return reinterpret_cast<SOUI::IRenderTarget *>(hdc); }

}  // namespace

// litehtml knows a font only as an integer, so create_font puts this holder on the heap and
// returns its address. The holder keeps a reference to the kit font until delete_font destroys it;
// the handle 0 stands for no font.
struct PageContainer::Font {
  SOUI::RefPtr<SOUI::IFont> font;
};

PageContainer::PageContainer(SOUI::IRenderFactory *factory, PageFetcher *fetcher)
    : m_factory(factory), m_fetcher(fetcher) {
  // One pixel is enough, because this target is used to measure text and is not drawn on.
  m_factory->CreateRenderTarget(1, 1, m_measure.Receive());
}

void PageContainer::SetViewport(int width, int height) {
  m_width = width;
  m_height = height;
}

void PageContainer::SetPageUrl(const std::string &url) { m_baseUrl = url; }

// Slots still waiting go as well, so a late answer for the old page is no longer wanted and
// AddPicture ignores it. Pointers obtained from Picture must not be kept across this call.
void PageContainer::Clear() { m_pictures.clear(); }

void PageContainer::AddPicture(const std::string &url, const std::string &bytes) {
  auto it = m_pictures.find(url);
  // Only addresses that load_image has registered are accepted. The url must be the one that was
  // requested, as the map is keyed by it.
  if (it == m_pictures.end()) return;
  SOUI::RefPtr<SOUI::IBitmap> picture;
  // Decoding goes into a local bitmap first, so data that fails to load leaves the slot as it was.
  if (m_factory->CreateBitmap(picture.Receive()) && picture->LoadFromMemory(bytes.data(), bytes.size()))
    it->second = picture;
}

bool PageContainer::WantsPicture(const std::string &url) const { return m_pictures.count(url) != 0; }

// Null means either that the address was not asked for or that its picture has not arrived or
// decoded; callers treat both alike. The map keeps the reference, and the caller only borrows the
// pointer.
SOUI::IBitmap *PageContainer::Picture(const std::string &url) const {
  auto it = m_pictures.find(url);
  return it != m_pictures.end() ? it->second.get() : nullptr;
}

// The base given by the caller, such as a style sheet's, goes before the page's own. With a base
// path of /a/b.html, "c.png" becomes /a/c.png. Without any base, src is returned unchanged.
// Registering, measuring and drawing a picture all use this function, so that they arrive at the
// same map key.
std::string PageContainer::Resolve(const litehtml::tchar_t *src, const litehtml::tchar_t *baseurl) const {
  const std::string base = baseurl != nullptr && *baseurl != 0 ? baseurl : m_baseUrl;
  if (base.empty()) return src;
  return litehtml::resolve(litehtml::url(base), litehtml::url(src)).string();
}

litehtml::uint_ptr PageContainer::create_font(const litehtml::tchar_t *faceName, int size, int weight,
                                              litehtml::font_style italic, unsigned int decoration,
                                              litehtml::font_metrics *fm) {
  SOUI::FontDesc desc;
  desc.face = FirstFamily(faceName);
  desc.size = size > 0 ? size : kDefaultFontSize;
  // CSS weights are numbers but the kit has only plain and bold: 500 stays plain, 600 and 700
  // become bold.
  desc.bold = weight >= 600;
  desc.italic = italic == litehtml::fontStyleItalic;
  desc.underline = (decoration & litehtml::font_decoration_underline) != 0;
  desc.strike = (decoration & litehtml::font_decoration_linethrough) != 0;
  auto *font = new Font;
  if (!m_factory->CreateFont(desc, 100, font->font.Receive())) {
    delete font;
    return 0;
  }
  if (fm != nullptr) {
    // The inner scope ends the selection as soon as the line is measured, before the font is
    // handed to litehtml.
    SIZE line{0, 0};
    {
      Selection selected(m_measure.get(), font->font.get());
      m_measure->MeasureText(L"x", 1, &line);
    }
    // The kit measures a line's height; the ascent is its usual share.
    fm->height = line.cy > 0 ? line.cy : desc.size;
    // Descent is the remainder rather than a rounded fifth, so the two always add up to the
    // height: 19 gives 15 and 4.
    fm->ascent = fm->height * 4 / 5;
    fm->descent = fm->height - fm->ascent;
    fm->x_height = desc.size / 2;
    // An underline or strike line has to run on through the gaps between words, so spaces in such
    // fonts must be drawn too.
    fm->draw_spaces = desc.underline || desc.strike;
  }
  return reinterpret_cast<litehtml::uint_ptr>(font);
}

void PageContainer::delete_font(litehtml::uint_ptr hFont) { delete reinterpret_cast<Font *>(hFont); }

// A handle of 0, which create_font returns on failure, measures as 0 wide. The count passed on is
// in wide characters after conversion, not in UTF-8 bytes.
int PageContainer::text_width(const litehtml::tchar_t *text, litehtml::uint_ptr hFont) {
  if (hFont == 0 || !m_measure) return 0;
  const std::wstring wide = Utf8ToWide(text);
  SIZE size{0, 0};
  Selection selected(m_measure.get(), reinterpret_cast<Font *>(hFont)->font.get());
  m_measure->MeasureText(wide.c_str(), static_cast<int>(wide.size()), &size);
  return size.cx;
}

void PageContainer::draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t *text, litehtml::uint_ptr hFont,
                              litehtml::web_color color, const litehtml::position &pos) {
  if (hFont == 0) return;
  SOUI::IRenderTarget *target = TargetOf(hdc);
  const std::wstring wide = Utf8ToWide(text);
  Selection selected(target, reinterpret_cast<Font *>(hFont)->font.get());
  // The target is shared with other drawing, so its text colour is put back afterwards, as
  // Selection does for the font.
  const COLORREF before = target->SetTextColor(ColorOf(color));
  target->TextOut(pos.x, pos.y, wide.c_str(), static_cast<int>(wide.size()));
  target->SetTextColor(before);
}

// Multiplying first keeps the precision: 10pt gives 960 / 72 = 13, whereas 96 / 72 in integers
// would be 1 and leave points unscaled.
int PageContainer::pt_to_px(int pt) const { return pt * 96 / 72; }

int PageContainer::get_default_font_size() const { return kDefaultFontSize; }

const litehtml::tchar_t *PageContainer::get_default_font_name() const { return kDefaultFontName; }

void PageContainer::draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker &marker) {
  SOUI::IRenderTarget *target = TargetOf(hdc);
  const RECT box = RectOf(marker.pos);
  // A marker with an image never falls back to a bullet: until the picture is there, nothing is
  // drawn.
  if (!marker.image.empty()) {
    if (SOUI::IBitmap *picture = Picture(Resolve(marker.image.c_str(), marker.baseurl)))
      target->DrawBitmapEx(&box, picture, nullptr, SOUI::EM_STRETCH);
    return;
  }
  const COLORREF color = ColorOf(marker.color);
  switch (marker.marker_type) {
    case litehtml::list_style_type_none:
      return;
    case litehtml::list_style_type_square:
      target->FillSolidRect(&box, color);
      return;
    case litehtml::list_style_type_circle: {
      SOUI::RefPtr<SOUI::IPen> pen;
      if (!target->CreatePen(PS_SOLID, color, 1, pen.Receive())) return;
      // Declared after the pen, so it is destroyed first and the old pen is selected again before
      // this one is released. The brush below relies on the same order.
      Selection selected(target, pen.get());
      target->DrawEllipse(&box);
      return;
    }
    default: {  // disc, and the numbered kinds litehtml did not write out
      SOUI::RefPtr<SOUI::IBrush> brush;
      if (!target->CreateSolidColorBrush(color, brush.Receive())) return;
      Selection selected(target, brush.get());
      target->FillEllipse(&box);
      return;
    }
  }
}

void PageContainer::load_image(const litehtml::tchar_t *src, const litehtml::tchar_t *baseurl, bool) {
  const std::string url = Resolve(src, baseurl);
  // A known address is not requested again, even if its fetch failed; Clear is what makes a new
  // attempt possible.
  if (url.empty() || m_pictures.count(url) != 0) return;
  // The empty slot is what WantsPicture and AddPicture look for when the answer comes back.
  m_pictures.emplace(url, SOUI::RefPtr<SOUI::IBitmap>());
  m_fetcher->Fetch(url);
}

// A picture that is not there yet counts as 0 by 0, so a layout made before it arrives leaves no
// room for its natural size; a new layout is needed to pick that up.
void PageContainer::get_image_size(const litehtml::tchar_t *src, const litehtml::tchar_t *baseurl,
                                   litehtml::size &sz) {
  SOUI::IBitmap *picture = Picture(Resolve(src, baseurl));
  sz.width = picture != nullptr ? picture->Width() : 0;
  sz.height = picture != nullptr ? picture->Height() : 0;
}

void PageContainer::draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint &bg) {
  SOUI::IRenderTarget *target = TargetOf(hdc);
  const RECT clip = RectOf(bg.clip_box);
  // The colour is painted before the picture, so it shows through transparent parts and stands in
  // while the picture is missing.
  if (bg.color.alpha != 0) target->FillSolidRect(&clip, ColorOf(bg.color));
  if (bg.image.empty()) return;
  SOUI::IBitmap *picture = Picture(Resolve(bg.image.c_str(), bg.baseurl.c_str()));
  if (picture == nullptr || bg.image_size.width <= 0 || bg.image_size.height <= 0) return;
  // The picture's place is relative to the origin box, not the clip box: origin 10, position 5 and
  // width 32 cover 15 to 47.
  const int x = bg.origin_box.x + bg.position_x;
  const int y = bg.origin_box.y + bg.position_y;
  RECT area{x, y, x + bg.image_size.width, y + bg.image_size.height};
  UINT mode = SOUI::EM_STRETCH;
  if (bg.repeat != litehtml::background_repeat_no_repeat) {
    area = clip;  // tiles from the clip's corner: close enough for a plain page
    mode = SOUI::EM_TILE;
  }
  // A picture placed once may reach beyond the box, so drawing is limited to the clip box. Nothing
  // may return between the push and the pop, or the clip would stay on the target.
  target->PushClipRect(&clip);
  target->DrawBitmapEx(&area, picture, nullptr, mode);
  target->PopClip();
}

void PageContainer::draw_borders(litehtml::uint_ptr hdc, const litehtml::borders &borders,
                                 const litehtml::position &draw_pos, bool) {
  SOUI::IRenderTarget *target = TargetOf(hdc);
  auto visible = [](const litehtml::border &side) {
    return side.width > 0 && side.color.alpha != 0 && side.style != litehtml::border_style_none &&
           side.style != litehtml::border_style_hidden;
  };
  const RECT box = RectOf(draw_pos);
  // Each side is a filled strip inside the box: a top border of width 2 on a box starting at 10
  // covers 10 to 12. The strips overlap in the corners, where the left and right sides, painted
  // last, win.
  if (visible(borders.top)) {
    RECT strip{box.left, box.top, box.right, box.top + borders.top.width};
    target->FillSolidRect(&strip, ColorOf(borders.top.color));
  }
  if (visible(borders.bottom)) {
    RECT strip{box.left, box.bottom - borders.bottom.width, box.right, box.bottom};
    target->FillSolidRect(&strip, ColorOf(borders.bottom.color));
  }
  if (visible(borders.left)) {
    RECT strip{box.left, box.top, box.left + borders.left.width, box.bottom};
    target->FillSolidRect(&strip, ColorOf(borders.left.color));
  }
  if (visible(borders.right)) {
    RECT strip{box.right - borders.right.width, box.top, box.right, box.bottom};
    target->FillSolidRect(&strip, ColorOf(borders.right.color));
  }
}

void PageContainer::set_caption(const litehtml::tchar_t *) {}

void PageContainer::set_base_url(const litehtml::tchar_t *base_url) {
  // The new base is itself resolved against the current one, so a relative base works. A null or
  // empty one leaves the current base in force.
  if (base_url != nullptr && *base_url != 0) m_baseUrl = Resolve(base_url, nullptr);
}

void PageContainer::link(const std::shared_ptr<litehtml::document> &, const litehtml::element::ptr &) {}

// Links do not navigate: the view shows the one page it was given.
void PageContainer::on_anchor_click(const litehtml::tchar_t *, const litehtml::element::ptr &) {}

void PageContainer::set_cursor(const litehtml::tchar_t *) {}

// Works byte by byte. The cast is needed because toupper and tolower are undefined for negative
// char values, which UTF-8 bytes above 127 are where char is signed. Transforms other than upper
// and lower case leave the text alone.
void PageContainer::transform_text(litehtml::tstring &text, litehtml::text_transform tt) {
  if (tt == litehtml::text_transform_uppercase)
    for (char &c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (tt == litehtml::text_transform_lowercase)
    for (char &c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Linked style sheets are not fetched: the page's own styles apply.
void PageContainer::import_css(litehtml::tstring &text, const litehtml::tstring &, litehtml::tstring &) {
  text.clear();
}

void PageContainer::set_clip(const litehtml::position &, const litehtml::border_radiuses &, bool, bool) {}

void PageContainer::del_clip() {}

void PageContainer::get_client_rect(litehtml::position &client) const {
  client = litehtml::position(0, 0, m_width, m_height);
}

std::shared_ptr<litehtml::element> PageContainer::create_element(const litehtml::tchar_t *,
                                                                 const litehtml::string_map &,
                                                                 const std::shared_ptr<litehtml::document> &) {
  // Null tells litehtml to create its own element for the tag.
  return nullptr;
}

void PageContainer::get_media_features(litehtml::media_features &media) const {
  media.type = litehtml::media_type_screen;
  media.width = m_width;
  media.height = m_height;
  media.device_width = m_width;
  media.device_height = m_height;
  media.color = 8;
  media.monochrome = 0;
  media.color_index = 256;
  // Matches the 96 pixels per inch that pt_to_px uses; the two should change together.
  media.resolution = 96;
}

void PageContainer::get_language(litehtml::tstring &language, litehtml::tstring &culture) const {
  language = "zh";
  culture = "CN";
}

void PageContainer::split_text(const char *text, const std::function<void(const litehtml::tchar_t *)> &on_word,
                               const std::function<void(const litehtml::tchar_t *)> &on_space) {
  const std::string_view all(text);
  std::string word;
  // Stays true while closing punctuation is added, so a Latin letter after it still starts a new
  // word.
  bool wordIsCharacter = false;  // a character of a script without spaces
  // Reports the pending word, if there is one, and resets the state. Empty words are never
  // reported, so consecutive spaces yield only on_space calls.
  auto flush = [&] {
    if (!word.empty()) on_word(word.c_str());
    word.clear();
    wordIsCharacter = false;
  };
  // For "ab中。c" the words are "ab", "中。" and "c", while "3.14" stays whole because a full stop
  // joins the word before it and digits follow on.
  for (size_t at = 0; at < all.size();) {
    char32_t character;
    const size_t length = NextCharacter(all, at, &character);
    const std::string_view piece = all.substr(at, length);
    at += length;
    if (IsSpace(character)) {
      flush();
      // Each whitespace character is reported by itself, copied into a string because the callback
      // needs a terminating zero that the view lacks.
      on_space(std::string(piece).c_str());
    } else if (ClosesAWord(character)) {
      word += piece;
    } else if (BreaksAnywhere(character)) {
      flush();
      word = piece;
      wordIsCharacter = true;
    } else {
      if (wordIsCharacter) flush();
      word += piece;
    }
  }
  // The last word has no space after it to trigger its report.
  flush();
}

}  // namespace wke
