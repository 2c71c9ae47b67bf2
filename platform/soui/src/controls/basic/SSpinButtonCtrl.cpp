#include "soui/controls/SSpinButtonCtrl.h"

#include "DrawHelpers.h"

#include <algorithm>
#include <cwchar>

namespace SOUI {

void SSpinButtonCtrl::SetValue(int nValue) {
  m_nValue = std::clamp(nValue, m_nMin, m_nMax);
  if (SWindow *buddy = GetBuddy()) buddy->SetWindowText(SStringW(std::to_wstring(m_nValue)));
}

void SSpinButtonCtrl::SetRange(int nMin, int nMax) {
  m_nMin = nMin;
  m_nMax = std::max(nMin, nMax);
  m_nValue = std::clamp(m_nValue, m_nMin, m_nMax);
}

SWindow *SSpinButtonCtrl::GetBuddy() const {
  if (m_strBuddy.IsEmpty()) return nullptr;
  for (SWindow *w = m_pParent; w != nullptr; w = w->GetParent())
    if (SWindow *found = w->FindChildByName(m_strBuddy)) return found;
  return nullptr;
}

void SSpinButtonCtrl::OnSpin(bool bUp) {
  if (SWindow *buddy = GetBuddy()) {
    // A number typed into the buddy is where the step starts.
    const SStringW text = buddy->GetWindowText();
    wchar_t *end = nullptr;
    const long typed = std::wcstol(text.c_str(), &end, 10);
    if (!text.IsEmpty() && end != nullptr && *end == 0) m_nValue = std::clamp(static_cast<int>(typed), m_nMin, m_nMax);
  }
  long long next = static_cast<long long>(m_nValue) + (bUp ? m_nStep : -m_nStep);
  if (m_bCircle && next > m_nMax) next = m_nMin;
  else if (m_bCircle && next < m_nMin) next = m_nMax;
  SetValue(static_cast<int>(std::clamp<long long>(next, m_nMin, m_nMax)));
}

HRESULT SSpinButtonCtrl::OnAttrMin(const SStringW &value, BOOL) {
  int n = 0;
  if (AttrReadInt(value, &n) != S_OK) return E_FAIL;
  SetRange(n, std::max(n, m_nMax));
  return S_OK;
}

HRESULT SSpinButtonCtrl::OnAttrMax(const SStringW &value, BOOL) {
  int n = 0;
  if (AttrReadInt(value, &n) != S_OK) return E_FAIL;
  SetRange(std::min(m_nMin, n), n);
  return S_OK;
}

// The layout's value is no change: the buddy is not written.
HRESULT SSpinButtonCtrl::OnAttrValue(const SStringW &value, BOOL) {
  int n = 0;
  if (AttrReadInt(value, &n) != S_OK) return E_FAIL;
  m_nValue = std::clamp(n, m_nMin, m_nMax);
  return S_OK;
}

void SSpinButtonCtrl::OnPaint(IRenderTarget *pRT) {
  const CRect rc = GetClientRect();
  const int mid = rc.top + rc.Height() / 2;
  const CRect halves[2] = {CRect(rc.left, rc.top, rc.right, mid), CRect(rc.left, mid, rc.right, rc.bottom)};
  for (int i = 0; i < 2; ++i) {
    if (m_pBgSkin == nullptr) {
      pRT->FillSolidRect(&halves[i], (m_dwState & WndState_PushDown) && m_iPushed == i ? RGBA(0xC0, 0xC0, 0xC0, 0xFF)
                                                                                        : RGBA(0xEE, 0xEE, 0xEE, 0xFF));
      DrawFrame(pRT, halves[i], RGBA(0x90, 0x90, 0x90, 0xFF));
    }
    const CPoint c = halves[i].CenterPoint();
    const int d = i == 0 ? -1 : 1;
    const POINT arrow[3] = {{c.x - 3, c.y - d * 2}, {c.x, c.y + d * 1}, {c.x + 3, c.y - d * 2}};
    DrawPolyline(pRT, arrow, 3, IsDisabled() ? RGBA(0xA0, 0xA0, 0xA0, 0xFF) : RGBA(0x30, 0x30, 0x30, 0xFF), 1);
  }
}

void SSpinButtonCtrl::OnLButtonDown(UINT nFlags, CPoint pt) {
  SWindow::OnLButtonDown(nFlags, pt);
  const CRect rc = GetClientRect();
  m_iPushed = pt.y < rc.top + rc.Height() / 2 ? 0 : 1;
  OnSpin(m_iPushed == 0);
}

}  // namespace SOUI
