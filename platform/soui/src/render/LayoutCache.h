// Pango layouts of the texts drawn or measured lately, so that a text laid
// out again in the same font and box is not shaped again: a window's
// label is measured when the layout places it and shaped a second time
// when it is painted, and most labels repaint with the text they had.
//
// One cache per thread, shared by that thread's render targets over image
// surfaces; its layouts are made for an image surface's font options, so
// they draw on any image surface exactly what a layout of the target's own
// would.
#pragma once

#include <pango/pango.h>

#include <list>
#include <string>
#include <unordered_map>

#include "CairoObjects.h"

namespace SOUI {

// How a text is laid out in its box.
struct TextBox {
  bool singleLine = true;
  int width = -1;  // pixels to wrap or cut at; -1 for none
  bool ellipsis = false;
  PangoAlignment align = PANGO_ALIGN_LEFT;

  bool operator==(const TextBox &) const = default;
};

// Loads `utf8` in the font into `layout`, laid out as `box` says.
void ConfigureLayout(PangoLayout *layout, const CairoFont &font, const std::string &utf8, const TextBox &box);

class LayoutCache {
 public:
  static LayoutCache &ForThisThread();

  LayoutCache();
  ~LayoutCache();
  LayoutCache(const LayoutCache &) = delete;
  LayoutCache &operator=(const LayoutCache &) = delete;

  // The layout of the text in the font and box; it stays valid until the
  // next call on this cache.
  PangoLayout *Get(CairoFont *font, std::string utf8, const TextBox &box);

 private:
  // The most layouts kept: more than the labels of a busy window.
  static constexpr size_t kCapacity = 256;

  struct Key {
    const CairoFont *font;
    std::string text;
    TextBox box;
    bool operator==(const Key &) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key &key) const;
  };
  struct Entry {
    Key key;
    RefPtr<IFont> font;  // keeps the key's font, and so its address, alive
    PangoLayout *layout;
  };

  PangoContext *m_context;
  std::list<Entry> m_entries;  // the most recently used first
  std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> m_index;
};

}  // namespace SOUI
