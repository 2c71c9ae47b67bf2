/*
 * Draws or handles four simple controls: aligned text, a link look, a strip that drags its host
 * window, and a titled frame. The text control keeps its settings in separate fields and rebuilds
 * one set of DT_ flags from them after each attribute change. The strip keeps the grab point
 * between press and release and moves or zooms the host found through its window handle.
 */
#include "soui/controls/SStaticCtrls.h"

#include "DrawHelpers.h"
#include "soui/SHostWnd.h"

namespace SOUI {

// ---- SStatic

SStatic::SStatic() {
  UpdateTextFormat();
}

// Wrapped text runs from the top, so the vertical alignment and the ellipsis count only for
// single-line text. Whoever changes one of the fields must call this, or the flags stay stale.
void SStatic::UpdateTextFormat() {
  m_uTextFormat = m_uAlign | (m_bMultiLines ? DT_WORDBREAK | DT_TOP : m_uVAlign | DT_SINGLELINE);
  if (m_bDotted && !m_bMultiLines) m_uTextFormat |= DT_END_ELLIPSIS;
}

HRESULT SStatic::OnAttrMultiLines(const SStringW &value, BOOL) {
  m_bMultiLines = value == L"1" || value.CompareNoCase(L"true") == 0;
  UpdateTextFormat();
  Invalidate();
  return S_OK;
}

HRESULT SStatic::OnAttrDotted(const SStringW &value, BOOL) {
  m_bDotted = value == L"1" || value.CompareNoCase(L"true") == 0;
  UpdateTextFormat();
  Invalidate();
  return S_OK;
}

HRESULT SStatic::OnAttrAlign(const SStringW &value, BOOL bLoading) { return SetTextAlign(value, bLoading, false); }

HRESULT SStatic::OnAttrVAlign(const SStringW &value, BOOL bLoading) { return SetTextAlign(value, bLoading, true); }

HRESULT SStatic::SetTextAlign(const SStringW &value, BOOL bLoading, bool vertical) {
  // The base class judges the word first; one it refuses leaves the flags untouched.
  if (SWindow::OnAttrAlign(value, bLoading) != S_OK) return E_FAIL;
  const bool centre = value == L"center" || value == L"middle";
  if (vertical) m_uVAlign = centre ? DT_VCENTER : value == L"bottom" ? DT_BOTTOM : DT_TOP;
  else m_uAlign = centre ? DT_CENTER : value == L"right" ? DT_RIGHT : DT_LEFT;
  UpdateTextFormat();
  Invalidate();
  return S_OK;
}

// ---- SLink

SLink::SLink() {
  m_strCursor = L"hand";
  m_crText[0] = RGBA(0x1E, 0x6F, 0xD9, 0xFF);
  m_strFont[1] = L"underline:1";
}

// ---- SCaption

void SCaption::OnLButtonDown(UINT nFlags, CPoint pt) {
  SWindow::OnLButtonDown(nFlags, pt);
  m_bDragging = true;
  m_ptGrab = pt;
}

void SCaption::OnLButtonUp(UINT nFlags, CPoint pt) {
  m_bDragging = false;
  SWindow::OnLButtonUp(nFlags, pt);
}

void SCaption::OnMouseMove(UINT, CPoint pt) {
  if (!m_bDragging) return;
  SHostWnd *host = SHostWnd::FromHwnd(GetHostHwnd());
  if (host == nullptr || host->IsZoomed()) return;
  // The host follows the pointer, so the grab point stays under it.
  const CRect rc = host->GetWindowRect();
  // With the grab at (50, 10), a pointer at (57, 8) shifts the host 7 right and 2 up, its size
  // unchanged.
  host->MoveWindow(rc.left + pt.x - m_ptGrab.x, rc.top + pt.y - m_ptGrab.y, rc.Width(), rc.Height(), TRUE);
}

void SCaption::OnLButtonDbClick(UINT, CPoint) {
  SHostWnd *host = SHostWnd::FromHwnd(GetHostHwnd());
  if (host == nullptr) return;
  host->ShowWindow(host->IsZoomed() ? SW_RESTORE : SW_MAXIMIZE);
}

// ---- SGroup

void SGroup::OnPaint(IRenderTarget *pRT) {
  SPainter painter;
  BeforePaint(pRT, painter);
  const CRect rc = GetClientRect();
  SIZE szText{0, 0};
  if (!m_strText.IsEmpty()) pRT->MeasureText(m_strText.c_str(), m_strText.GetLength(), &szText);
  CRect rcFrame = rc;
  // The top line runs through the middle of the title: a title 16 high puts it 8 down.
  rcFrame.top += szText.cy / 2;
  if (szText.cx > 0) {
    // The frame's top border is broken where the title sits.
    const int textLeft = rc.left + 8;
    const RECT topLeft{rcFrame.left, rcFrame.top, textLeft - 2, rcFrame.top + 1};
    // With rc.left 0 and a title 40 wide, the left piece ends at 6 and the right one starts at 50.
    const RECT topRight{textLeft + szText.cx + 2, rcFrame.top, rcFrame.right, rcFrame.top + 1};
    pRT->FillSolidRect(&topLeft, m_crLine);
    pRT->FillSolidRect(&topRight, m_crLine);
    const RECT rest[3] = {{rcFrame.left, rcFrame.top, rcFrame.left + 1, rcFrame.bottom},
                          {rcFrame.right - 1, rcFrame.top, rcFrame.right, rcFrame.bottom},
                          {rcFrame.left, rcFrame.bottom - 1, rcFrame.right, rcFrame.bottom}};
    for (const RECT &r : rest) pRT->FillSolidRect(&r, m_crLine);
    pRT->TextOut(textLeft, rc.top, m_strText.c_str(), m_strText.GetLength());
  } else {
    DrawFrame(pRT, rcFrame, m_crLine);
  }
  AfterPaint(pRT, painter);
}

}  // namespace SOUI
