/*
 * Draws progress as two arcs on one path, the full back circle first and the done part over it.
 * OnPaint works the geometry out afresh from the client rectangle and the stored rate, so a new
 * rate or colour needs only a repaint.
 */
#include "controls/ProgressRing.h"

#include "soui/render/color.h"

#include <algorithm>
#include <cwchar>

namespace SOUI {

RingGeometry RingGeometryOf(const RECT &client, float arcRate) {
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  // A client rectangle with negative extent gives an empty square.
  const int side = std::max(0, std::min(width, height));
  RingGeometry g{};
  g.square.left = client.left + (width - side) / 2;
  g.square.top = client.top + (height - side) / 2;
  g.square.right = g.square.left + side;
  g.square.bottom = g.square.top + side;
  g.thickness = static_cast<int>(static_cast<float>(side / 2) * arcRate);
  // A pen straddles its path, so half its thickness inside the square keeps the outer edge within
  // it. A client of 100 by 60 at rate 0.2 gives a 60 pixel square from x 20, thickness 6 and an
  // arc from x 23 to 77.
  const int inset = g.thickness / 2;
  g.arc = RECT{g.square.left + inset, g.square.top + inset, g.square.right - inset, g.square.bottom - inset};
  return g;
}

SProgressRing::SProgressRing() { m_crBkgnd = CR_INVALID; }

void SProgressRing::OnColorize(COLORREF cr) {
  Colorize(m_crFore, cr);
  Invalidate();
}

HRESULT SProgressRing::OnAttrArcRate(const SStringW &value, BOOL) {
  float rate = 0;
  if (std::swscanf(value.c_str(), L"%f", &rate) != 1) return E_FAIL;
  m_fArcRate = rate;
  Invalidate();
  return S_OK;
}

void SProgressRing::OnPaint(IRenderTarget *pRT) {
  SPainter painter;
  BeforePaint(pRT, painter);
  const RingGeometry g = RingGeometryOf(GetClientRect(), m_fArcRate);
  const int style = PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_SOLID;
  RefPtr<IPen> back, fore;
  pRT->CreatePen(style, m_crBack, g.thickness, back.Receive());
  pRT->CreatePen(style, m_crFore, g.thickness, fore.Receive());
  RefPtr<IRenderObj> previous;
  // The target's former pen is kept here and selected again below, before the local pens are
  // released.
  pRT->SelectObject(back.get(), previous.Receive());
  pRT->DrawArc(&g.arc, 0.0f, 360.0f, false);
  // An empty range has no part done (and nothing to divide by).
  const int span = m_nMax - m_nMin;
  const int done = span > 0 ? m_nValue - m_nMin : 0;
  if (done > 0) {
    pRT->SelectObject(fore.get());
    // Angle 0 points right, hence the start at -90. A value of 50 in 0 to 200 sweeps 90 degrees.
    pRT->DrawArc(&g.arc, -90.0f, static_cast<float>(static_cast<double>(done) * 360.0 / span), false);
  }
  if (previous) pRT->SelectObject(previous.get());
  if (m_bShowPercent) {
    SStringW text;
    // Integer division rounds down: 199 of 200 still shows 99%.
    text.Format(L"%d%%", span > 0 ? done * 100 / span : 0);
    RECT rc = g.square;
    pRT->DrawText(text, text.GetLength(), &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  AfterPaint(pRT, painter);
}

}  // namespace SOUI
