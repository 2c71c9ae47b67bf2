/*
 * Draws and drives the clickable controls: push buttons, pictures, check and radio boxes,
 * tool-style radio buttons and switches. The checked flag lives in the window state m_dwState;
 * SetCheckState and SetOpen change it and fire EventSwndStateChanged only when the state really
 * moved. In check and radio boxes a click and the space key both go through OnClicked, which picks
 * the new state, and painting goes through DrawBox. Attributes read while a layout loads set the
 * flag without an event.
 */
#include "soui/controls/SButtonCtrls.h"

#include "DrawHelpers.h"
#include "soui/controls/BasicEvents.h"

namespace SOUI {
namespace {

// Several flags can be set at once, so the tests run from the strongest down: a button pressed
// under the pointer has both push-down and hover and gives 2, a disabled one gives 3 whatever else
// is set. The result is a picture index in a skin.
int SkinStateOf(DWORD state) {
  if (state & WndState_Disable) return 3;
  if (state & WndState_PushDown) return 2;
  if (state & WndState_Hover) return 1;
  return 0;
}

}  // namespace

// ---- SButton

SButton::SButton() {
  m_bFocusable = TRUE;
  m_uTextFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  m_pDefaultSkin = CreateSkinByName(L"button");
}

SButton::~SButton() {
  if (m_pDefaultSkin != nullptr) m_pDefaultSkin->Release();
}

BOOL SButton::OnEraseBkgnd(IRenderTarget *pRT) {
  // The default skin is the last resort: a skin or a background colour set on the button wins.
  // SImageButton has no default skin and so ends in the base class too.
  if (m_pBgSkin != nullptr || m_crBkgnd != CR_INVALID || m_pDefaultSkin == nullptr) return SWindow::OnEraseBkgnd(pRT);
  const CRect rc = GetClientRect();
  m_pDefaultSkin->DrawByState(pRT, &rc, SkinStateOf(m_dwState));
  return TRUE;
}

void SButton::OnKeyDown(UINT nChar, UINT, UINT) {
  if (nChar == VK_SPACE || nChar == VK_RETURN) {
    FireCommand();
    return;
  }
  SetMsgHandled(FALSE);
}

// ---- SImageButton

SImageButton::SImageButton() {
  // The SButton constructor has already made the default skin. It is given back here, and the null
  // keeps ~SButton from releasing it a second time.
  if (m_pDefaultSkin != nullptr) m_pDefaultSkin->Release();
  m_pDefaultSkin = nullptr;
}

// ---- SImageWnd

BOOL SImageWnd::SetIcon(int iIcon) {
  // With a skin of three pictures 0 to 2 pass; 3 fails and the old index stays. Without a skin
  // every index is refused.
  if (m_pSkin == nullptr || iIcon < 0 || iIcon >= m_pSkin->GetStates()) return FALSE;
  m_iIcon = iIcon;
  Invalidate();
  return TRUE;
}

void SImageWnd::SetImage(IBitmap *pBitmap) {
  m_image = RefPtr<IBitmap>(pBitmap);
  Invalidate();
}

SIZE SImageWnd::GetDesiredSize() {
  // The bitmap comes before the skin, as in OnPaint, so the size asked for fits what is drawn. A
  // 32 by 32 bitmap with margins of 2 asks for 36 by 36; with neither picture only the margins
  // count.
  SIZE sz = m_image ? m_image->Size() : m_pSkin ? m_pSkin->GetSkinSize() : SIZE{0, 0};
  sz.cx += m_rcMargin.left + m_rcMargin.right;
  sz.cy += m_rcMargin.top + m_rcMargin.bottom;
  return sz;
}

void SImageWnd::OnPaint(IRenderTarget *pRT) {
  const CRect rc = GetClientRect();
  if (m_image) {
    const RECT src{0, 0, m_image->Width(), m_image->Height()};
    pRT->DrawBitmapEx(&rc, m_image.get(), &src, EM_STRETCH);
  } else if (m_pSkin != nullptr) {
    m_pSkin->DrawByIndex(pRT, &rc, m_iIcon);
  }
}

// ---- SCheckableBase

SCheckableBase::SCheckableBase() {
  m_bFocusable = TRUE;
  m_uTextFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
}

HRESULT SCheckableBase::OnAttrChecked(const SStringW &value, BOOL bLoading) {
  bool flag = false;
  if (AttrReadBool(value, &flag) != S_OK) return E_FAIL;
  // A layout's initial state is no change anyone is told about.
  m_bQuiet = bLoading;
  SetCheckState(flag);
  m_bQuiet = false;
  return S_OK;
}

void SCheckableBase::SetCheckState(BOOL bCheck) {
  const DWORD old = m_dwState;
  SetCheck(bCheck);
  // Setting the state the control already has fires nothing, so a handler that sets it again
  // starts no loop.
  if (old == m_dwState || m_bQuiet) return;
  EventSwndStateChanged evt(this);
  evt.dwOldState = old;
  evt.dwNewState = m_dwState;
  FireEvent(evt);
}

BOOL SCheckableBase::OnEraseBkgnd(IRenderTarget *pRT) {
  // The skin is left out here because m_pBgSkin is the picture of the box, which DrawBox paints,
  // not a background for the whole control.
  if (m_crBkgnd != CR_INVALID) {
    const CRect rc = GetClientRect();
    pRT->FillSolidRect(&rc, m_crBkgnd);
  }
  return TRUE;
}

SIZE SCheckableBase::GetDesiredSize() {
  SIZE sz = SWindow::GetDesiredSize();
  SIZE box = m_pBgSkin ? m_pBgSkin->GetSkinSize() : SIZE{kBox, kBox};
  sz.cx += box.cx + 4;
  if (sz.cy < box.cy) sz.cy = box.cy;
  return sz;
}

void SCheckableBase::OnPaint(IRenderTarget *pRT) {
  const CRect rc = GetClientRect();
  SIZE box = m_pBgSkin ? m_pBgSkin->GetSkinSize() : SIZE{kBox, kBox};
  if (box.cx == 0) box = SIZE{kBox, kBox};
  // The box stands at the left edge, centred in height: in a control 20 high a box of 13 runs from
  // (20 - 13) / 2 = 3 to (20 + 13) / 2 = 16.
  CRect rcBox(rc.left, rc.top + (rc.Height() - box.cy) / 2, rc.left + box.cx, rc.top + (rc.Height() + box.cy) / 2);
  DrawBox(pRT, rcBox);
  if (m_pFocusSkin != nullptr && IsFocused()) m_pFocusSkin->DrawByState(pRT, &rcBox, 0);
  if (m_strText.IsEmpty()) return;
  SPainter painter;
  BeforePaint(pRT, painter);
  CRect rcText = rc;
  rcText.left = rcBox.right + 4;
  DrawText(pRT, m_strText, rcText, m_uTextFormat);
  AfterPaint(pRT, painter);
}

void SCheckableBase::OnLButtonUp(UINT nFlags, CPoint pt) {
  // A release is a click only if the press began here and the pointer is still inside. The new
  // state is set before the base class handles the release, the reverse of SSwitch.
  if ((m_dwState & WndState_PushDown) && m_rcWindow.PtInRect(pt)) OnClicked();
  SWindow::OnLButtonUp(nFlags, pt);
}

void SCheckableBase::OnKeyDown(UINT nChar, UINT, UINT) {
  if (nChar != VK_SPACE) {
    SetMsgHandled(FALSE);
    return;
  }
  // The state changes before the command goes out, so the command's handler finds the new one.
  OnClicked();
  FireCommand();
}

// ---- SCheckBox

void SCheckBox::OnClicked() { SetCheckState(!IsChecked()); }

void SCheckBox::DrawBox(IRenderTarget *pRT, const CRect &rcBox) {
  // Skin pictures: four states unchecked, then four checked.
  const int state = SkinStateOf(m_dwState) + (IsChecked() ? 4 : 0);
  if (m_pBgSkin != nullptr) {
    // A hovered checked box asks for picture 1 + 4 = 5; a skin of only four pictures has no such
    // index and shows 1 instead.
    m_pBgSkin->DrawByState(pRT, &rcBox, state < m_pBgSkin->GetStates() ? state : SkinStateOf(m_dwState));
    return;
  }
  const bool disabled = (m_dwState & WndState_Disable) != 0;
  pRT->FillSolidRect(&rcBox, disabled ? RGBA(0xE0, 0xE0, 0xE0, 0xFF) : RGBA(0xFF, 0xFF, 0xFF, 0xFF));
  DrawFrame(pRT, rcBox, (m_dwState & WndState_Hover) ? RGBA(0x1E, 0x6F, 0xD9, 0xFF) : RGBA(0x70, 0x70, 0x70, 0xFF));
  if (IsChecked()) {
    // In a box 13 by 13 at the origin the tick goes from (3, 6) down to (5, 9) and up to (10, 3).
    const POINT tick[3] = {{rcBox.left + 3, rcBox.top + rcBox.Height() / 2},
                           {rcBox.left + rcBox.Width() / 2 - 1, rcBox.bottom - 4},
                           {rcBox.right - 3, rcBox.top + 3}};
    DrawPolyline(pRT, tick, 3, RGBA(0x20, 0x20, 0x20, 0xFF), 2);
  }
}

// ---- SRadioBox

void SRadioBox::SetCheckState(BOOL bCheck) {
  // Checking one radio clears the others of its group. With A, B, C, D where A and D start groups,
  // checking C walks back to A, then forward over A, B and C, and stops at D. Siblings of other
  // classes are stepped over, and unchecking needs no walk.
  if (bCheck && m_pParent != nullptr) {
    // The other radios of the group: the siblings between group starts.
    SWindow *first = this;
    for (SWindow *w = this; w != nullptr; w = w->GetWindow(GSW_PREVSIBLING)) {
      SRadioBox *r = sobj_cast<SRadioBox>(w);
      if (r == nullptr) continue;
      first = r;
      if (r->StartsGroup()) break;
    }
    for (SWindow *w = first; w != nullptr; w = w->GetWindow(GSW_NEXTSIBLING)) {
      SRadioBox *r = sobj_cast<SRadioBox>(w);
      if (r == nullptr) continue;
      if (r != first && r->StartsGroup()) break;
      if (r != this && r->IsChecked()) {
        // The others take over this radio's silence for the one call, so a layout's initial choice
        // fires no event from the radios it clears either.
        r->m_bQuiet = m_bQuiet;
        r->SCheckableBase::SetCheckState(FALSE);
        r->m_bQuiet = false;
      }
    }
  }
  // This radio changes last, so the events of the cleared ones come before its own.
  SCheckableBase::SetCheckState(bCheck);
}

void SRadioBox::OnClicked() { SetCheckState(TRUE); }

void SRadioBox::DrawBox(IRenderTarget *pRT, const CRect &rcBox) {
  const int state = SkinStateOf(m_dwState) + (IsChecked() ? 4 : 0);
  if (m_pBgSkin != nullptr) {
    m_pBgSkin->DrawByState(pRT, &rcBox, state < m_pBgSkin->GetStates() ? state : SkinStateOf(m_dwState));
    return;
  }
  FillEllipseColor(pRT, rcBox, RGBA(0xFF, 0xFF, 0xFF, 0xFF));
  DrawEllipseColor(pRT, rcBox, (m_dwState & WndState_Hover) ? RGBA(0x1E, 0x6F, 0xD9, 0xFF) : RGBA(0x70, 0x70, 0x70, 0xFF));
  if (IsChecked()) {
    CRect dot = rcBox;
    dot.DeflateRect(3, 3);
    FillEllipseColor(pRT, dot, RGBA(0x20, 0x20, 0x20, 0xFF));
  }
}

// ---- SRadioBox2

BOOL SRadioBox2::OnEraseBkgnd(IRenderTarget *pRT) {
  const CRect rc = GetClientRect();
  if (m_pBgSkin != nullptr) {
    // Checked uses the pushed picture, whatever the hover or disabled flags say.
    const int state = IsChecked() ? 2 : SkinStateOf(m_dwState);
    m_pBgSkin->DrawByState(pRT, &rc, state);
  } else if (m_crBkgnd != CR_INVALID) {
    pRT->FillSolidRect(&rc, m_crBkgnd);
  }
  if (m_pFocusSkin != nullptr && IsFocused()) m_pFocusSkin->DrawByState(pRT, &rc, 0);
  return TRUE;
}

void SRadioBox2::OnPaint(IRenderTarget *pRT) {
  if (m_strText.IsEmpty()) return;
  SPainter painter;
  BeforePaint(pRT, painter);
  // A checked tool button shows its text in the pushed colour.
  if (IsChecked() && m_crText[2] != CR_INVALID) pRT->SetTextColor(m_crText[2]);
  const CRect rc = GetClientRect();
  if (m_strText.Find(L'\n') < 0) {
    DrawText(pRT, m_strText, rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  } else {
    // A text of several lines (a narrow vertical tab) is drawn as lines,
    // their block centred in the button.
    CRect lines = rc;
    pRT->DrawText(m_strText, m_strText.GetLength(), &lines, DT_CENTER | DT_WORDBREAK | DT_CALCRECT);
    CRect block = rc;
    block.top += (rc.Height() - lines.Height()) / 2;
    block.bottom = block.top + lines.Height();
    DrawText(pRT, m_strText, block, DT_CENTER | DT_WORDBREAK);
  }
  AfterPaint(pRT, painter);
}

// ---- SSwitch

SSwitch::SSwitch() {
  m_bFocusable = TRUE;
}

void SSwitch::SetOpen(BOOL bOpen) {
  const DWORD old = m_dwState;
  SetCheck(bOpen);
  if (old == m_dwState) return;
  EventSwndStateChanged evt(this);
  evt.dwOldState = old;
  evt.dwNewState = m_dwState;
  FireEvent(evt);
}

HRESULT SSwitch::OnAttrOpen(const SStringW &value, BOOL bLoading) {
  bool flag = false;
  if (AttrReadBool(value, &flag) != S_OK) return E_FAIL;
  // While loading, the flag is set directly, as SetOpen would fire an event.
  if (bLoading) SetCheck(flag);
  else SetOpen(flag);
  return S_OK;
}

BOOL SSwitch::OnEraseBkgnd(IRenderTarget *pRT) {
  const CRect rc = GetClientRect();
  if (m_pBgSkin != nullptr) {
    m_pBgSkin->DrawByIndex(pRT, &rc, IsOpen() ? 1 : 0);
    return TRUE;
  }
  pRT->FillSolidRect(&rc, IsOpen() ? m_crOn : m_crOff);
  // The knob is a square with a gap of 2 around it. In a switch 50 by 24 it is 20 wide, from 2 to
  // 22 when closed and from 28 to 48 when open.
  const int knob = rc.Height() - 4;
  CRect rcKnob(0, rc.top + 2, 0, rc.bottom - 2);
  rcKnob.left = IsOpen() ? rc.right - 2 - knob : rc.left + 2;
  rcKnob.right = rcKnob.left + knob;
  pRT->FillSolidRect(&rcKnob, RGBA(0xFF, 0xFF, 0xFF, 0xFF));
  return TRUE;
}

void SSwitch::OnLButtonUp(UINT nFlags, CPoint pt) {
  // Worked out before the base class sees the release, while the push-down flag still tells of the
  // press.
  const bool click = (m_dwState & WndState_PushDown) && m_rcWindow.PtInRect(pt);
  // The command's handler reads the position the switch had when clicked.
  SWindow::OnLButtonUp(nFlags, pt);
  if (click) SetOpen(!IsOpen());
}

}  // namespace SOUI
