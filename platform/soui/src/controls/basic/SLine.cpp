/*
 * Draws one horizontal or vertical line through the middle of its window, in a pen made from the
 * style, colour and width attributes.
 */
#include "soui/controls/SLine.h"

#include "DrawHelpers.h"

namespace SOUI {

// The attribute has two meanings, told apart by the comma: "100,2" sizes the window, while "2" is
// the line's thickness, from 1 to 1000.
HRESULT SLine::OnAttrSize(const SStringW &value, BOOL bLoading) {
  // "w,h" is the window's size.
  if (value.Find(L',') >= 0) return SWindow::ApplyAttribute(L"size", value, bLoading);
  if (AttrReadInt(value, &m_nLineSize, 1, 1000) != S_OK) return E_FAIL;
  Invalidate();
  return S_OK;
}

HRESULT SLine::OnAttrMode(const SStringW &value, BOOL) {
  if (value.CompareNoCase(L"horizontal") == 0) m_bVertical = false;
  else if (value.CompareNoCase(L"vertical") == 0) m_bVertical = true;
  else return E_FAIL;
  Invalidate();
  return S_OK;
}

HRESULT SLine::OnAttrLineStyle(const SStringW &value, BOOL) {
  static const wchar_t *const kStyles[] = {L"solid", L"dash", L"dot", L"dashdot", L"dashdotdot"};
  for (int i = 0; i < 5; ++i)
    if (value.CompareNoCase(kStyles[i]) == 0) {
      // The table's order matters, since the index itself is passed to CreatePen as the style.
      m_nLineStyle = i;  // the PS_ codes in this order
      Invalidate();
      return S_OK;
    }
  return E_FAIL;
}

void SLine::OnPaint(IRenderTarget *pRT) {
  const CRect rc = GetClientRect();
  const CPoint c = rc.CenterPoint();
  const POINT pts[2] = {m_bVertical ? POINT{c.x, rc.top} : POINT{rc.left, c.y},
                        m_bVertical ? POINT{c.x, rc.bottom} : POINT{rc.right, c.y}};
  RefPtr<IPen> pen;
  if (!pRT->CreatePen(m_nLineStyle, m_crLine, m_nLineSize, pen.Receive())) return;
  RefPtr<IRenderObj> old;
  pRT->SelectObject(pen.get(), old.Receive());
  pRT->DrawLines(pts, 2);
  // Puts the earlier pen back, so later drawing on the same target doesn't use this one.
  if (old) pRT->SelectObject(old.get());
}

}  // namespace SOUI
