#include "soui/SSkin.h"

#include "AttrParse.h"
#include "soui/SApplication.h"

#include <algorithm>

namespace SOUI {
namespace {

BOOL ReadColor(const SStringW &value, COLORREF *out) {
  SApplication *app = SApplication::getSingletonPtr();
  if (app != nullptr) return app->GetUiDef().ParseColorValue(value, out);
  return ParseColor(value.str(), out) ? TRUE : FALSE;
}

BYTE MulAlpha(BYTE a, BYTE b) { return static_cast<BYTE>((a * b + 127) / 255); }

COLORREF Blend(COLORREF from, COLORREF to, int step, int steps) {
  auto mix = [&](int a, int b) { return steps <= 1 ? a : a + (b - a) * step / (steps - 1); };
  return RGBA(mix(GetRValue(from), GetRValue(to)), mix(GetGValue(from), GetGValue(to)),
              mix(GetBValue(from), GetBValue(to)), mix(GetAValue(from), GetAValue(to)));
}

COLORREF WithAlpha(COLORREF cr, BYTE alpha) {
  return (cr & 0x00FFFFFF) | (static_cast<COLORREF>(MulAlpha(GetAValue(cr), alpha)) << 24);
}

}  // namespace

BOOL ISkinObj::SetAttribute(const SStringW &name, const SStringW &value) {
  if (name.CompareNoCase(L"name") == 0) {
    m_name = value;
    return TRUE;
  }
  if (name.CompareNoCase(L"alpha") == 0) {
    long long a = 0;
    if (!ParseInt(value, &a) || a < 0 || a > 255) return FALSE;
    m_alpha = static_cast<BYTE>(a);
    return TRUE;
  }
  return FALSE;
}

// ---- picture skins

BOOL SSkinImgList::SetAttribute(const SStringW &name, const SStringW &value) {
  long long n = 0;
  bool flag = false;
  if (name.CompareNoCase(L"src") == 0) {
    SApplication *app = SApplication::getSingletonPtr();
    IBitmap *image = app ? app->LoadImage(value) : nullptr;
    if (image == nullptr) return FALSE;
    m_image = RefPtr<IBitmap>(image);
    return TRUE;
  }
  if (name.CompareNoCase(L"states") == 0) {
    if (!ParseInt(value, &n) || n < 1) return FALSE;
    m_states = static_cast<int>(n);
    return TRUE;
  }
  if (name.CompareNoCase(L"vertical") == 0) return ParseBool(value, &m_vertical);
  if (name.CompareNoCase(L"tile") == 0) return ParseBool(value, &m_tile);
  if (name.CompareNoCase(L"margin") == 0) {
    if (!ParseRect4(value, &m_margin)) return FALSE;
    m_hasMargin = true;
    return TRUE;
  }
  if (name.CompareNoCase(L"margin-x") == 0 || name.CompareNoCase(L"margin-y") == 0) {
    if (!ParseInt(value, &n)) return FALSE;
    if (name.CompareNoCase(L"margin-x") == 0) m_margin.left = m_margin.right = static_cast<LONG>(n);
    else m_margin.top = m_margin.bottom = static_cast<LONG>(n);
    m_hasMargin = true;
    return TRUE;
  }
  // Colourising follows the application's theme colour, which this kit does
  // not change; the flag reads but changes nothing.
  if (name.CompareNoCase(L"enableColorize") == 0) return ParseBool(value, &flag);
  return ISkinObj::SetAttribute(name, value);
}

RECT SSkinImgList::StateRect(int state) const {
  const int w = m_image ? m_image->Width() : 0, h = m_image ? m_image->Height() : 0;
  state = std::clamp(state, 0, m_states - 1);
  if (m_vertical) {
    const int part = h / m_states;
    return RECT{0, state * part, w, (state + 1) * part};
  }
  const int part = w / m_states;
  return RECT{state * part, 0, (state + 1) * part, h};
}

SIZE SSkinImgList::GetSkinSize() const {
  const RECT rc = StateRect(0);
  return SIZE{rc.right - rc.left, rc.bottom - rc.top};
}

void SSkinImgList::DrawByState(IRenderTarget *pRT, LPCRECT rc, int state, BYTE alpha) {
  if (!m_image || m_image->Width() == 0) return;
  const BYTE a = MulAlpha(m_alpha, alpha);
  if (a == 0) return;
  const RECT src = StateRect(state);
  const UINT mode = m_tile ? EM_TILE : EM_STRETCH;
  if (m_hasMargin) pRT->DrawBitmap9Patch(rc, m_image.get(), &src, &m_margin, mode, a);
  else pRT->DrawBitmapEx(rc, m_image.get(), &src, mode, a);
}

void SSkinScrollbar::DrawPart(IRenderTarget *pRT, LPCRECT rc, int part, int state, BYTE alpha) {
  if (!m_image || m_image->Width() == 0) return;
  const BYTE a = MulAlpha(m_alpha, alpha);
  if (a == 0) return;
  const int pw = m_image->Width() / kParts, ph = m_image->Height() / 4;
  part = std::clamp(part, 0, kParts - 1);
  state = std::clamp(state, 0, 3);
  const RECT src{part * pw, state * ph, (part + 1) * pw, (state + 1) * ph};
  pRT->DrawBitmap9Patch(rc, m_image.get(), &src, &m_margin, EM_STRETCH, a);
}

SIZE SSkinScrollbar::GetSkinSize() const {
  if (!m_image) return SIZE{0, 0};
  return SIZE{m_image->Width() / kParts, m_image->Height() / 4};
}

// ---- drawn skins

BOOL SSkinGradation::SetAttribute(const SStringW &name, const SStringW &value) {
  if (name.CompareNoCase(L"colorFrom") == 0) return ReadColor(value, &m_from);
  if (name.CompareNoCase(L"colorTo") == 0) return ReadColor(value, &m_to);
  if (name.CompareNoCase(L"vert") == 0) return ParseBool(value, &m_vertical);
  if (name.CompareNoCase(L"dir") == 0) {
    if (value.CompareNoCase(L"vert") == 0 || value.CompareNoCase(L"vertical") == 0) m_vertical = true;
    else if (value.CompareNoCase(L"horz") == 0 || value.CompareNoCase(L"horizontal") == 0) m_vertical = false;
    else return FALSE;
    return TRUE;
  }
  return ISkinObj::SetAttribute(name, value);
}

void SSkinGradation::DrawByState(IRenderTarget *pRT, LPCRECT rc, int, BYTE alpha) {
  const BYTE a = MulAlpha(m_alpha, alpha);
  const int steps = m_vertical ? rc->bottom - rc->top : rc->right - rc->left;
  for (int i = 0; i < steps; ++i) {
    const RECT strip = m_vertical ? RECT{rc->left, rc->top + i, rc->right, rc->top + i + 1}
                                  : RECT{rc->left + i, rc->top, rc->left + i + 1, rc->bottom};
    pRT->FillSolidRect(&strip, WithAlpha(Blend(m_from, m_to, i, steps), a));
  }
}

BOOL SSkinColorRect::SetAttribute(const SStringW &name, const SStringW &value) {
  static const wchar_t *const kStates[4] = {L"normal", L"hover", L"pushdown", L"disable"};
  for (int i = 0; i < 4; ++i)
    if (name.CompareNoCase(kStates[i]) == 0) return ReadColor(value, &m_colors[i]);
  return ISkinObj::SetAttribute(name, value);
}

void SSkinColorRect::DrawByState(IRenderTarget *pRT, LPCRECT rc, int state, BYTE alpha) {
  state = std::clamp(state, 0, 3);
  COLORREF cr = m_colors[state];
  if (cr == CR_INVALID) cr = m_colors[0];
  if (cr == CR_INVALID) return;
  pRT->FillSolidRect(rc, WithAlpha(cr, MulAlpha(m_alpha, alpha)));
}

BOOL SSkinButton::SetAttribute(const SStringW &name, const SStringW &value) {
  static const wchar_t *const kSuffix[4] = {L"", L"Hover", L"Push", L"Disable"};
  for (int i = 0; i < 4; ++i) {
    if (name.CompareNoCase((SStringW(L"colorBorder") + kSuffix[i]).c_str()) == 0) return ReadColor(value, &m_border[i]);
    if (name.CompareNoCase((SStringW(L"colorUp") + kSuffix[i]).c_str()) == 0) return ReadColor(value, &m_up[i]);
    if (name.CompareNoCase((SStringW(L"colorDown") + kSuffix[i]).c_str()) == 0) return ReadColor(value, &m_down[i]);
  }
  if (name.CompareNoCase(L"cornerPercent") == 0) {
    wchar_t *end = nullptr;
    const float f = std::wcstof(value.c_str(), &end);
    if (end == value.c_str() || *end != 0 || f < 0 || f > 1) return FALSE;
    m_cornerPercent = f;
    return TRUE;
  }
  return ISkinObj::SetAttribute(name, value);
}

void SSkinButton::DrawByState(IRenderTarget *pRT, LPCRECT rc, int state, BYTE alpha) {
  state = std::clamp(state, 0, 3);
  const BYTE a = MulAlpha(m_alpha, alpha);
  const int h = rc->bottom - rc->top;
  // Corners: the rows within the corner radius are inset step by step,
  // which reads as a rounded edge at the sizes buttons have.
  const int radius = static_cast<int>(m_cornerPercent * std::min(h, static_cast<int>(rc->right - rc->left)) / 2);
  for (int i = 0; i < h; ++i) {
    const int fromEdge = std::min(i, h - 1 - i);
    const int inset = fromEdge < radius ? radius - fromEdge : 0;
    const RECT row{rc->left + inset, rc->top + i, rc->right - inset, rc->top + i + 1};
    const bool edgeRow = i == 0 || i == h - 1;
    pRT->FillSolidRect(&row, WithAlpha(edgeRow ? m_border[state] : Blend(m_up[state], m_down[state], i, h), a));
    if (!edgeRow) {
      const RECT l{row.left, row.top, row.left + 1, row.bottom}, r{row.right - 1, row.top, row.right, row.bottom};
      pRT->FillSolidRect(&l, WithAlpha(m_border[state], a));
      pRT->FillSolidRect(&r, WithAlpha(m_border[state], a));
    }
  }
}

ISkinObj *CreateSkinByName(LPCWSTR kind) {
  const SStringW k(kind);
  if (k.CompareNoCase(SSkinImgList::GetClassName()) == 0) return new SSkinImgList();
  if (k.CompareNoCase(SSkinImgFrame::GetClassName()) == 0) return new SSkinImgFrame();
  if (k.CompareNoCase(SSkinImgFrame2::GetClassName()) == 0) return new SSkinImgFrame2();
  if (k.CompareNoCase(SSkinScrollbar::GetClassName()) == 0) return new SSkinScrollbar();
  if (k.CompareNoCase(SSkinGradation::GetClassName()) == 0) return new SSkinGradation();
  if (k.CompareNoCase(SSkinColorRect::GetClassName()) == 0) return new SSkinColorRect();
  if (k.CompareNoCase(SSkinButton::GetClassName()) == 0) return new SSkinButton();
  return nullptr;
}

}  // namespace SOUI
