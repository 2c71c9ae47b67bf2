/*
 * Converts the text of XML attributes into typed values, answering S_OK or E_FAIL. The number,
 * BOOL, colour, skin and font readers work on a local first and write the caller's value only on
 * success, so a bad attribute leaves the earlier setting in place. Colours and skins are looked up
 * in the application's ui definition when there is one.
 */
#include "soui/SAttr.h"

#include "AttrParse.h"
#include "soui/SApplication.h"
#include "soui/render/color.h"
#include "soui/render/fontdesc.h"

#include <cwchar>

namespace SOUI {
namespace {

// Tables are read before and after the application object exists (skins of
// the system table, windows built in tests); without one a colour is read as
// written and no skin is known.
SUiDef *UiDef() {
  SApplication *app = SApplication::getSingletonPtr();
  return app != nullptr ? &app->GetUiDef() : nullptr;
}

}  // namespace

HRESULT AttrReadInt(const SStringW &value, long long lo, long long hi, long long *out) {
  long long n = 0;
  if (!ParseInt(value, &n) || n < lo || n > hi) return E_FAIL;
  *out = n;
  return S_OK;
}

HRESULT AttrReadFloat(const SStringW &value, float lo, float hi, float *out) {
  wchar_t *end = nullptr;
  const float f = std::wcstof(value.c_str(), &end);
  // The whole text must be a number: "12px" stops at the p and fails, and empty text fails because
  // nothing was consumed. Both bounds are allowed values.
  if (end == value.c_str() || *end != 0 || f < lo || f > hi) return E_FAIL;
  *out = f;
  return S_OK;
}

HRESULT AttrReadBool(const SStringW &value, bool *out) { return ParseBool(value, out) ? S_OK : E_FAIL; }

HRESULT AttrReadBool(const SStringW &value, BOOL *out) {
  bool flag = false;
  if (!ParseBool(value, &flag)) return E_FAIL;
  *out = flag ? TRUE : FALSE;
  return S_OK;
}

HRESULT AttrReadColor(const SStringW &value, COLORREF *out) {
  COLORREF cr = CR_INVALID;
  const bool ok = UiDef() != nullptr ? UiDef()->ParseColorValue(value, &cr) : ParseColor(value.str(), &cr);
  if (!ok) return E_FAIL;
  *out = cr;
  return S_OK;
}

HRESULT AttrReadSkin(const SStringW &value, ISkinObj **out) {
  // Empty text is a valid way to clear the skin, whereas a name that is not known is an error.
  if (value.IsEmpty()) {
    *out = nullptr;
    return S_OK;
  }
  ISkinObj *skin = UiDef() != nullptr ? UiDef()->GetSkin(value) : nullptr;
  if (skin == nullptr) return E_FAIL;
  *out = skin;
  return S_OK;
}

HRESULT AttrReadFont(const SStringW &value, SStringW *out) {
  FontDesc probe;
  // The parse into probe is only a check; the caller gets the text itself, and empty text passes
  // unchecked.
  if (!value.IsEmpty() && !ParseFontDesc(value.str(), &probe)) return E_FAIL;
  *out = value;
  return S_OK;
}

HRESULT AttrReadRect(const SStringW &value, RECT *out) { return ParseRect4(value, out) ? S_OK : E_FAIL; }

HRESULT AttrReadRectPair(const SStringW &value, bool leftRight, RECT *out) {
  LONG n = 0;
  if (AttrReadInt(value, &n, LONG_MIN, LONG_MAX) != S_OK) return E_FAIL;
  // One number sets two opposite sides and leaves the other two alone: "8" with leftRight gives
  // left = right = 8.
  if (leftRight) out->left = out->right = n;
  else out->top = out->bottom = n;
  return S_OK;
}

HRESULT AttrReadSize(const SStringW &value, SIZE *out) { return ParseSize2(value, out) ? S_OK : E_FAIL; }

}  // namespace SOUI
