#include "soui/controls/SLine.h"

#include "AttrParse.h"
#include "DrawHelpers.h"

namespace SOUI {

SLine::SLine() { AddStandardEvents(this); }

HRESULT SLine::SetAttribute(const SStringW &name, const SStringW &value, BOOL bLoading) {
  long long n = 0;
  if (name.CompareNoCase(L"size") == 0 && value.Find(L',') < 0) {
    if (!ParseInt(value, &n) || n <= 0) return E_FAIL;
    m_nLineSize = static_cast<int>(n);
  } else if (name.CompareNoCase(L"mode") == 0) {
    if (value.CompareNoCase(L"horizontal") == 0) m_bVertical = false;
    else if (value.CompareNoCase(L"vertical") == 0) m_bVertical = true;
    else return E_FAIL;
  } else if (name.CompareNoCase(L"colorLine") == 0) {
    if (!ReadColor(value, &m_crLine)) return E_FAIL;
  } else if (name.CompareNoCase(L"lineStyle") == 0) {
    static const wchar_t *const kStyles[] = {L"solid", L"dash", L"dot", L"dashdot", L"dashdotdot"};
    int style = -1;
    for (int i = 0; i < 5; ++i)
      if (value.CompareNoCase(kStyles[i]) == 0) style = i;
    if (style < 0) return E_FAIL;
    m_nLineStyle = style;
  } else {
    return SWindow::SetAttribute(name, value, bLoading);
  }
  Invalidate();
  return S_OK;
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
  if (old) pRT->SelectObject(old.get());
}

}  // namespace SOUI
