#include "soui/controls/SProgress.h"

#include "AttrParse.h"
#include "DrawHelpers.h"

#include <algorithm>

namespace SOUI {

SProgress::SProgress() {
  AddStandardEvents(this);
  m_crBkgnd = RGBA(0xE6, 0xE6, 0xE6, 0xFF);
  m_uTextFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
}

void SProgress::SetValue(int nValue) {
  m_nValue = std::clamp(nValue, m_nMin, std::max(m_nMin, m_nMax));
  Invalidate();
}

void SProgress::SetRange(int nMin, int nMax) {
  m_nMin = nMin;
  m_nMax = std::max(nMin, nMax);
  SetValue(m_nValue);
}

void SProgress::GetRange(int *pMin, int *pMax) const {
  if (pMin) *pMin = m_nMin;
  if (pMax) *pMax = m_nMax;
}

double SProgress::Fraction() const {
  if (m_nMax <= m_nMin) return 0;
  return static_cast<double>(m_nValue - m_nMin) / static_cast<double>(m_nMax - m_nMin);
}

HRESULT SProgress::SetAttribute(const SStringW &name, const SStringW &value, BOOL bLoading) {
  long long n = 0;
  bool flag = false;
  if (name.CompareNoCase(L"min") == 0 || name.CompareNoCase(L"max") == 0 || name.CompareNoCase(L"value") == 0) {
    if (!ParseInt(value, &n)) return E_FAIL;
    if (name.CompareNoCase(L"min") == 0) SetRange(static_cast<int>(n), std::max(static_cast<int>(n), m_nMax));
    else if (name.CompareNoCase(L"max") == 0) SetRange(std::min(m_nMin, static_cast<int>(n)), static_cast<int>(n));
    else SetValue(static_cast<int>(n));
    return S_OK;
  }
  if (name.CompareNoCase(L"showPercent") == 0 || name.CompareNoCase(L"vertical") == 0) {
    if (!ParseBool(value, &flag)) return E_FAIL;
    (name.CompareNoCase(L"vertical") == 0 ? m_bVertical : m_bShowPercent) = flag;
    Invalidate();
    return S_OK;
  }
  if (name.CompareNoCase(L"posSkin") == 0) {
    m_pPosSkin = value.IsEmpty() ? nullptr : SkinByName(value);
    Invalidate();
    return m_pPosSkin != nullptr || value.IsEmpty() ? S_OK : E_FAIL;
  }
  if (name.CompareNoCase(L"colorPos") == 0) {
    COLORREF cr = 0;
    if (!ReadColor(value, &cr)) return E_FAIL;
    m_crPos = cr;
    Invalidate();
    return S_OK;
  }
  return SWindow::SetAttribute(name, value, bLoading);
}

void SProgress::OnPaint(IRenderTarget *pRT) {
  const CRect rc = GetClientRect();
  CRect rcPos = rc;
  const double f = Fraction();
  if (m_bVertical) rcPos.top = rc.bottom - static_cast<int>(rc.Height() * f + 0.5);
  else rcPos.right = rc.left + static_cast<int>(rc.Width() * f + 0.5);
  if (!rcPos.IsRectEmpty()) {
    if (m_pPosSkin != nullptr) m_pPosSkin->DrawByState(pRT, &rcPos, 0);
    else pRT->FillSolidRect(&rcPos, m_crPos);
  }
  if (!m_bShowPercent) return;
  SPainter painter;
  BeforePaint(pRT, painter);
  const SStringW text = SStringW(std::to_wstring(static_cast<int>(f * 100 + 0.5))) + L"%";
  DrawText(pRT, text, rc, m_uTextFormat);
  AfterPaint(pRT, painter);
}

}  // namespace SOUI
