// Declared attributes: each kit class lists the layout attributes it reads in
// one table in its declaration, and SetAttribute looks the name up there,
// falling back to the base class's table.
//
//   class SGauge : public SWindow {
//     SOUI_CLASS_NAME(SGauge, L"gauge")
//    public:
//     SOUI_ATTRS_BEGIN()
//       ATTR_INT(L"value", m_nValue, kAttrRepaint)
//       ATTR_INT_RANGE(L"ticks", m_nTicks, 1, 100, kAttrRelayout)
//       ATTR_COLOR(L"colorNeedle", m_crNeedle, kAttrRepaint)
//       ATTR_SKIN(L"dialSkin", m_pDialSkin, kAttrRepaint)
//       ATTR_CUSTOM(L"range", OnAttrRange)
//     SOUI_ATTRS_END()
//    ...
//     HRESULT OnAttrRange(const SStringW &value, BOOL bLoading);
//   };
//
// Names compare without regard to case. A reader stores the value in the
// member only when it reads; an unreadable value leaves the member as it was
// and SetAttribute returns E_FAIL. After a successful read the entry's effect
// is applied: kAttrRepaint repaints the window, kAttrRelayout repaints it and,
// unless the layout is still loading, lays the tree out again. A custom
// handler does its own updating. Colours and skins always resolve through
// the application's UI definition ("@color/x", skin names); values are
// already "@string/x"-resolved when they reach a table.
//
// The table is a static array built on first use; the macros define the
// class's ApplyAttribute override where they stand and change no access
// specifier.
#pragma once

#include "soui/SString.h"

#include <windows.h>

#include <climits>
#include <cstddef>

namespace SOUI {

class ISkinObj;

enum AttrEffect : unsigned {
  kAttrNone = 0,
  kAttrRepaint = 1,
  kAttrRelayout = 3,  // includes the repaint
};

// One row of a class's attribute table.
template <class T>
struct SAttrEntry {
  const wchar_t *name;
  HRESULT (*apply)(T *self, const SStringW &value, BOOL bLoading);
  unsigned effect;
};

// The row named `name` (any case), or null.
template <class T, size_t N>
const SAttrEntry<T> *FindAttr(const SAttrEntry<T> (&table)[N], const SStringW &name) {
  for (const SAttrEntry<T> &entry : table)
    if (name.CompareNoCase(entry.name) == 0) return &entry;
  return nullptr;
}

template <class T>
HRESULT RunAttr(T *self, const SAttrEntry<T> &entry, const SStringW &value, BOOL bLoading) {
  const HRESULT hr = entry.apply(self, value, bLoading);
  if (hr == S_OK && entry.effect != kAttrNone) self->OnAttributeEffect(entry.effect, bLoading);
  return hr;
}

// ---- readers: S_OK and the value stored, or E_FAIL and `out` untouched.

// A decimal or "0x" integer within [lo, hi].
HRESULT AttrReadInt(const SStringW &value, long long lo, long long hi, long long *out);
template <class I>
HRESULT AttrReadInt(const SStringW &value, I *out, long long lo = LLONG_MIN, long long hi = LLONG_MAX) {
  long long n = 0;
  if (AttrReadInt(value, lo, hi, &n) != S_OK) return E_FAIL;
  *out = static_cast<I>(n);
  return S_OK;
}
// A decimal number within [lo, hi].
HRESULT AttrReadFloat(const SStringW &value, float lo, float hi, float *out);
// "1"/"true" or "0"/"false", any case.
HRESULT AttrReadBool(const SStringW &value, bool *out);
HRESULT AttrReadBool(const SStringW &value, BOOL *out);
// A colour text ("#RRGGBB", "#RRGGBBAA", "rgb(..)", "rgba(..)") or "@color/x"
// from the UI definition.
HRESULT AttrReadColor(const SStringW &value, COLORREF *out);
// A skin of the UI definition by name; an empty value clears the skin.
HRESULT AttrReadSkin(const SStringW &value, ISkinObj **out);
// A font descriptor ("face:Arial,size:12,bold:1"), kept as written and
// resolved over the default font when painted; empty means the default.
HRESULT AttrReadFont(const SStringW &value, SStringW *out);
// One to four integers "l,t,r,b" (one: all four, two: x and y).
HRESULT AttrReadRect(const SStringW &value, RECT *out);
// One integer into a RECT's left and right (leftRight) or top and bottom.
HRESULT AttrReadRectPair(const SStringW &value, bool leftRight, RECT *out);
// "w,h" integers.
HRESULT AttrReadSize(const SStringW &value, SIZE *out);

}  // namespace SOUI

#define SOUI_ATTRS_BEGIN()                                                                                    \
  HRESULT ApplyAttribute(const SOUI::SStringW &attrName, const SOUI::SStringW &attrValue, BOOL bLoading) override { \
    using AttrSelf = __socls_self;                                                                            \
    static const SOUI::SAttrEntry<AttrSelf> kAttrTable[] = {

#define SOUI_ATTRS_END()                                                                   \
    };                                                                                     \
    if (const SOUI::SAttrEntry<AttrSelf> *entry = SOUI::FindAttr(kAttrTable, attrName))    \
      return SOUI::RunAttr<AttrSelf>(this, *entry, attrValue, bLoading);                   \
    return __socls_base::ApplyAttribute(attrName, attrValue, bLoading);                    \
  }

#define SOUI_ATTR_ROW_(attr, effect, ...) \
  {attr, [](AttrSelf *self, const SOUI::SStringW &value, BOOL bLoading) -> HRESULT { \
     (void)self; (void)value; (void)bLoading; return __VA_ARGS__; }, effect},

#define ATTR_INT(attr, member, effect) SOUI_ATTR_ROW_(attr, effect, SOUI::AttrReadInt(value, &self->member))
#define ATTR_INT_RANGE(attr, member, lo, hi, effect) \
  SOUI_ATTR_ROW_(attr, effect, SOUI::AttrReadInt(value, &self->member, lo, hi))
#define ATTR_FLOAT_RANGE(attr, member, lo, hi, effect) \
  SOUI_ATTR_ROW_(attr, effect, SOUI::AttrReadFloat(value, lo, hi, &self->member))
#define ATTR_BOOL(attr, member, effect) SOUI_ATTR_ROW_(attr, effect, SOUI::AttrReadBool(value, &self->member))
#define ATTR_COLOR(attr, member, effect) SOUI_ATTR_ROW_(attr, effect, SOUI::AttrReadColor(value, &self->member))
#define ATTR_SKIN(attr, member, effect) SOUI_ATTR_ROW_(attr, effect, SOUI::AttrReadSkin(value, &self->member))
#define ATTR_FONT(attr, member, effect) SOUI_ATTR_ROW_(attr, effect, SOUI::AttrReadFont(value, &self->member))
#define ATTR_RECT(attr, member, effect) SOUI_ATTR_ROW_(attr, effect, SOUI::AttrReadRect(value, &self->member))
#define ATTR_RECT_X(attr, member, effect) \
  SOUI_ATTR_ROW_(attr, effect, SOUI::AttrReadRectPair(value, true, &self->member))
#define ATTR_RECT_Y(attr, member, effect) \
  SOUI_ATTR_ROW_(attr, effect, SOUI::AttrReadRectPair(value, false, &self->member))
#define ATTR_SIZE(attr, member, effect) SOUI_ATTR_ROW_(attr, effect, SOUI::AttrReadSize(value, &self->member))
#define ATTR_STRINGW(attr, member, effect) SOUI_ATTR_ROW_(attr, effect, (self->member = value, S_OK))
// handler: HRESULT (const SStringW &value, BOOL bLoading), a member function.
#define ATTR_CUSTOM(attr, handler) SOUI_ATTR_ROW_(attr, SOUI::kAttrNone, self->handler(value, bLoading))
// Accepted from layouts written for a richer kit and not used here.
#define ATTR_IGNORE(attr) SOUI_ATTR_ROW_(attr, SOUI::kAttrNone, S_OK)
