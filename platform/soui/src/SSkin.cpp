/*
 * Paints window parts either from cells cut out of one image or from plain colours. Attribute
 * handlers fill the fields first; the drawing methods then combine the skin's own m_alpha with the
 * alpha of the call and hand finished rectangles to the render target. Where a skin has states,
 * the state number is clamped into range, so an odd number still picks a valid look.
 * CreateSkinByName is the way in for definitions that name a skin by its element.
 */
#include "soui/SSkin.h"

#include "soui/SApplication.h"

#include <algorithm>

namespace SOUI {
namespace {

// Scales one alpha by another. Adding 127 before the division rounds to the nearest value: 255
// with 255 stays 255, and 200 with 100 gives 20127 / 255 = 78.
BYTE MulAlpha(BYTE a, BYTE b) { return static_cast<BYTE>((a * b + 127) / 255); }

// Mixes each channel in a straight line, so step 0 is exactly `from` and step steps - 1 exactly
// `to`. Going from 0 to 255 in 5 steps, step 2 gives 255 * 2 / 4 = 127. With one step or fewer the
// result is `from`, which also avoids a division by zero.
COLORREF Blend(COLORREF from, COLORREF to, int step, int steps) {
  auto mix = [&](int a, int b) { return steps <= 1 ? a : a + (b - a) * step / (steps - 1); };
  return RGBA(mix(GetRValue(from), GetRValue(to)), mix(GetGValue(from), GetGValue(to)),
              mix(GetBValue(from), GetBValue(to)), mix(GetAValue(from), GetAValue(to)));
}

COLORREF WithAlpha(COLORREF cr, BYTE alpha) {
  return (cr & 0x00FFFFFF) | (static_cast<COLORREF>(MulAlpha(GetAValue(cr), alpha)) << 24);
}

}  // namespace

// ---- picture skins

HRESULT SSkinImgList::OnAttrSrc(const SStringW &value, BOOL) {
  SApplication *app = SApplication::getSingletonPtr();
  IBitmap *image = app ? app->LoadImage(value) : nullptr;
  // A failed load returns before m_image is touched, so an earlier picture stays in use.
  if (image == nullptr) return E_FAIL;
  m_image = RefPtr<IBitmap>(image);
  return S_OK;
}

HRESULT SSkinImgList::OnAttrMargin(const SStringW &value, BOOL) {
  if (AttrReadRect(value, &m_margin) != S_OK) return E_FAIL;
  // Set only after the text was read: from then on DrawByState draws a nine-patch instead of
  // stretching or tiling the whole cell.
  m_hasMargin = true;
  return S_OK;
}

HRESULT SSkinImgList::OnAttrMarginX(const SStringW &value, BOOL) {
  if (AttrReadRectPair(value, true, &m_margin) != S_OK) return E_FAIL;
  m_hasMargin = true;
  return S_OK;
}

HRESULT SSkinImgList::OnAttrMarginY(const SStringW &value, BOOL) {
  if (AttrReadRectPair(value, false, &m_margin) != S_OK) return E_FAIL;
  m_hasMargin = true;
  return S_OK;
}

// Cuts the image into m_states equal cells, stacked or side by side, so m_states must be at least
// 1. An image 100 wide with 3 states has cells of 33: state 2 covers 66 to 99 and the last column
// is unused. Without an image the rectangle is empty.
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

// Here the image is a grid: `part` picks one of kParts columns and `state` one of four rows, so
// StateRect and m_states play no role.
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

HRESULT SSkinGradation::OnAttrDir(const SStringW &value, BOOL) {
  if (value.CompareNoCase(L"vert") == 0 || value.CompareNoCase(L"vertical") == 0) m_vertical = true;
  else if (value.CompareNoCase(L"horz") == 0 || value.CompareNoCase(L"horizontal") == 0) m_vertical = false;
  else return E_FAIL;
  return S_OK;
}

// Draws one strip a pixel thick for each step, whatever the state. A rectangle without extent
// along the gradient has no steps and draws nothing.
void SSkinGradation::DrawByState(IRenderTarget *pRT, LPCRECT rc, int, BYTE alpha) {
  const BYTE a = MulAlpha(m_alpha, alpha);
  const int steps = m_vertical ? rc->bottom - rc->top : rc->right - rc->left;
  for (int i = 0; i < steps; ++i) {
    const RECT strip = m_vertical ? RECT{rc->left, rc->top + i, rc->right, rc->top + i + 1}
                                  : RECT{rc->left + i, rc->top, rc->left + i + 1, rc->bottom};
    pRT->FillSolidRect(&strip, WithAlpha(Blend(m_from, m_to, i, steps), a));
  }
}

void SSkinColorRect::DrawByState(IRenderTarget *pRT, LPCRECT rc, int state, BYTE alpha) {
  state = std::clamp(state, 0, 3);
  COLORREF cr = m_colors[state];
  // A state without a colour of its own borrows that of state 0; if that is unset too, nothing is
  // drawn.
  if (cr == CR_INVALID) cr = m_colors[0];
  if (cr == CR_INVALID) return;
  pRT->FillSolidRect(rc, WithAlpha(cr, MulAlpha(m_alpha, alpha)));
}

void SSkinButton::DrawByState(IRenderTarget *pRT, LPCRECT rc, int state, BYTE alpha) {
  state = std::clamp(state, 0, 3);
  const BYTE a = MulAlpha(m_alpha, alpha);
  const int h = rc->bottom - rc->top;
  // Corners: the rows within the corner radius are inset step by step,
  // which reads as a rounded edge at the sizes buttons have.
  const int radius = static_cast<int>(m_cornerPercent * std::min(h, static_cast<int>(rc->right - rc->left)) / 2);
  for (int i = 0; i < h; ++i) {
    // The distance to the nearer of the top and bottom edges makes the corners symmetric: with a
    // radius of 4, row 0 is inset by 4, row 1 by 3 and row 4 by 0, and the bottom rows mirror
    // this.
    const int fromEdge = std::min(i, h - 1 - i);
    const int inset = fromEdge < radius ? radius - fromEdge : 0;
    const RECT row{rc->left + inset, rc->top + i, rc->right - inset, rc->top + i + 1};
    // The first and last rows are border, so the gradient shows from step 1 to step h - 2. The
    // side borders are painted over the row's ends afterwards and follow its inset.
    const bool edgeRow = i == 0 || i == h - 1;
    pRT->FillSolidRect(&row, WithAlpha(edgeRow ? m_border[state] : Blend(m_up[state], m_down[state], i, h), a));
    if (!edgeRow) {
      const RECT l{row.left, row.top, row.left + 1, row.bottom}, r{row.right - 1, row.top, row.right, row.bottom};
      pRT->FillSolidRect(&l, WithAlpha(m_border[state], a));
      pRT->FillSolidRect(&r, WithAlpha(m_border[state], a));
    }
  }
}

// Compares without regard to case and returns a new object that the caller has to release, as
// SUiDef::LoadSkins does; an unknown name gives null.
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
