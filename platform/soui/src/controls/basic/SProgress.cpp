/*
 * Draws a bar whose filled share is the value's place between minimum and maximum, with an
 * optional percentage on top. The attribute handlers go through SetRange and SetValue, which keep
 * the value inside the range that Fraction and OnPaint rely on.
 */
#include "soui/controls/SProgress.h"

#include "DrawHelpers.h"

#include <algorithm>

namespace SOUI {

SProgress::SProgress() {
  m_crBkgnd = RGBA(0xE6, 0xE6, 0xE6, 0xFF);
  m_uTextFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
}

void SProgress::SetValue(int nValue) {
  // std::clamp is undefined when its lower bound exceeds the upper one, so the inner max
  // guarantees a valid pair.
  m_nValue = std::clamp(nValue, m_nMin, std::max(m_nMin, m_nMax));
  Invalidate();
}

void SProgress::SetRange(int nMin, int nMax) {
  m_nMin = nMin;
  m_nMax = std::max(nMin, nMax);
  // Needs both new bounds in place: a value of 80 becomes 50 when the range turns into 0 to 50.
  SetValue(m_nValue);
}

void SProgress::GetRange(int *pMin, int *pMax) const {
  if (pMin) *pMin = m_nMin;
  if (pMax) *pMax = m_nMax;
}

double SProgress::Fraction() const {
  // An empty range counts as no progress and would otherwise divide by zero.
  if (m_nMax <= m_nMin) return 0;
  return static_cast<double>(m_nValue - m_nMin) / static_cast<double>(m_nMax - m_nMin);
}

HRESULT SProgress::OnAttrMin(const SStringW &value, BOOL) {
  int n = 0;
  if (AttrReadInt(value, &n) != S_OK) return E_FAIL;
  // Pushes the maximum up when needed, so a minimum of 150 on a range of 0 to 100 gives 150 to
  // 150.
  SetRange(n, std::max(n, m_nMax));
  return S_OK;
}

HRESULT SProgress::OnAttrMax(const SStringW &value, BOOL) {
  int n = 0;
  if (AttrReadInt(value, &n) != S_OK) return E_FAIL;
  SetRange(std::min(m_nMin, n), n);
  return S_OK;
}

HRESULT SProgress::OnAttrValue(const SStringW &value, BOOL) {
  int n = 0;
  if (AttrReadInt(value, &n) != S_OK) return E_FAIL;
  SetValue(n);
  return S_OK;
}

void SProgress::OnPaint(IRenderTarget *pRT) {
  const CRect rc = GetClientRect();
  CRect rcPos = rc;
  const double f = Fraction();
  // Vertical bars grow from the bottom edge; adding 0.5 rounds to the nearest pixel, so a quarter
  // of 50 fills 13.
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
