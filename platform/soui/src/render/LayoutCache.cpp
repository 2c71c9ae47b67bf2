/*
 * Shapes text through Pango and keeps finished layouts so that repeated requests skip the shaping.
 * A request is looked up by font, text and box in a hash index over a list held in order of use. A
 * hit moves its entry to the front; a miss at capacity drops the back entry first. The cache owns
 * each layout, so callers only borrow the pointer.
 */
#include "LayoutCache.h"

#include <pango/pangocairo.h>

#include <functional>

namespace SOUI {

void ConfigureLayout(PangoLayout *layout, const CairoFont &font, const std::string &utf8, const TextBox &box) {
  pango_layout_set_font_description(layout, font.Description());
  pango_layout_set_attributes(layout, font.Attributes());
  pango_layout_set_single_paragraph_mode(layout, box.singleLine);
  // Pango counts in 1/1024 pixel units: a box 200 wide becomes 204800, while any negative width
  // means no limit.
  pango_layout_set_width(layout, box.width < 0 ? -1 : box.width * PANGO_SCALE);
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  pango_layout_set_ellipsize(layout, box.ellipsis ? PANGO_ELLIPSIZE_END : PANGO_ELLIPSIZE_NONE);
  pango_layout_set_alignment(layout, box.align);
  pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
}

LayoutCache &LayoutCache::ForThisThread() {
  thread_local LayoutCache cache;
  return cache;
}

LayoutCache::LayoutCache() {
  // The context an image surface's Cairo context gives its layouts.
  cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t *cr = cairo_create(surface);
  // The Pango context does not need the Cairo context once made, so both temporaries can go.
  m_context = pango_cairo_create_context(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

LayoutCache::~LayoutCache() {
  for (Entry &entry : m_entries) g_object_unref(entry.layout);
  g_object_unref(m_context);
}

size_t LayoutCache::KeyHash::operator()(const Key &key) const {
  size_t h = std::hash<std::string>()(key.text);
  for (const size_t part : {std::hash<const void *>()(key.font), static_cast<size_t>(key.box.singleLine),
                            std::hash<int>()(key.box.width), static_cast<size_t>(key.box.ellipsis),
                            static_cast<size_t>(key.box.align)})
    h = h * 31 + part;
  return h;
}

PangoLayout *LayoutCache::Get(CairoFont *font, std::string utf8, const TextBox &box) {
  Key key{font, std::move(utf8), box};
  auto found = m_index.find(key);
  if (found != m_index.end()) {
    // Splicing relinks the node without invalidating iterators, so the index entry stays correct.
    m_entries.splice(m_entries.begin(), m_entries, found->second);
    return found->second->layout;
  }
  if (m_entries.size() == kCapacity) {
    g_object_unref(m_entries.back().layout);
    // The index is cleared first because the key is read from the entry that pop_back destroys.
    m_index.erase(m_entries.back().key);
    m_entries.pop_back();
  }
  PangoLayout *layout = pango_layout_new(m_context);
  ConfigureLayout(layout, *font, key.text, box);
  m_entries.push_front(Entry{key, RefPtr<IFont>(font), layout});
  m_index.emplace(std::move(key), m_entries.begin());
  return layout;
}

}  // namespace SOUI
