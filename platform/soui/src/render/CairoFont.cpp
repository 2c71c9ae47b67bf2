/*
 * Turns a font descriptor and a percentage scale into the Pango description and attribute list
 * that text layout uses, owning both until destruction. It can also ask Pango which family it
 * really picks for that description.
 */
#include <pango/pangocairo.h>

#include <algorithm>

#include "CairoObjects.h"

namespace SOUI {

// A size of 12 at scale 150 gives 18 pixels; results below 1 are raised to 1.
CairoFont::CairoFont(const FontDesc &desc, int scale)
    : m_desc(desc), m_pixelSize(std::max(1, desc.size * scale / 100)) {
  m_pango = pango_font_description_new();
  pango_font_description_set_family(m_pango, MapFontFace(desc.face).c_str());
  // An absolute size is in device units, so the screen resolution does not scale it again.
  pango_font_description_set_absolute_size(m_pango, static_cast<double>(m_pixelSize) * PANGO_SCALE);
  pango_font_description_set_weight(m_pango, desc.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(m_pango, desc.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  m_attrs = pango_attr_list_new();
  if (desc.underline) pango_attr_list_insert(m_attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
  if (desc.strike) pango_attr_list_insert(m_attrs, pango_attr_strikethrough_new(TRUE));
}

CairoFont::~CairoFont() {
  pango_attr_list_unref(m_attrs);
  pango_font_description_free(m_pango);
}

std::string CairoFont::ResolvedFamily() const {
  PangoFontMap *map = pango_cairo_font_map_get_default();
  PangoContext *context = pango_font_map_create_context(map);
  std::string family;
  if (PangoFont *font = pango_context_load_font(context, m_pango)) {
    PangoFontDescription *chosen = pango_font_describe(font);
    // The name stays owned by the description, so it is copied before that is freed.
    if (const char *name = pango_font_description_get_family(chosen)) family = name;
    pango_font_description_free(chosen);
    g_object_unref(font);
  }
  g_object_unref(context);
  return family;
}

}  // namespace SOUI
