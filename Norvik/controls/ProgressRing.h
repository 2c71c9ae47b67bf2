// SProgressRing ("progressRing"): the kit's progress bar drawn as a ring,
// the update dialog's download progress. The whole ring in the back
// colour, the part done as an arc in the fore colour growing clockwise
// from the top, and with "showPercent" the percentage centred on one line.
// The ring is the largest circle centred in the control, its thickness
// "arcRate" times its radius. A range whose max equals its min draws the
// back ring only and shows "0%".
//
//   <progressRing min="0" max="100" value="0" showPercent="1" arcRate="0.1"
//                 colorBack="#FFFFFF" colorFore="#3AABF9"/>
//
// colorBack and colorFore take a colour text or "@color/name"; an empty or
// unreadable one is refused and the colour kept. Colourising the host
// re-colours the fore colour only. UI thread only.
#pragma once

#include "soui/controls/SProgress.h"

namespace SOUI {

// Where the ring of a control with client rectangle `client` is drawn.
struct RingGeometry {
  RECT square;     // the largest square centred in the client
  int thickness;   // of both pens
  RECT arc;        // the square shrunk by half the thickness
};
RingGeometry RingGeometryOf(const RECT &client, float arcRate);

class SProgressRing : public SProgress {
  SOUI_CLASS_NAME(SProgressRing, L"progressRing")

 public:
  SProgressRing();
  COLORREF GetBackColor() const { return m_crBack; }
  COLORREF GetForeColor() const { return m_crFore; }
  void OnColorize(COLORREF cr) override;

  SOUI_ATTRS_BEGIN()
    ATTR_COLOR(L"colorBack", m_crBack, kAttrRepaint)
    ATTR_COLOR(L"colorFore", m_crFore, kAttrRepaint)
    ATTR_CUSTOM(L"arcRate", OnAttrArcRate)
  SOUI_ATTRS_END()

 protected:
  HRESULT OnAttrArcRate(const SStringW &value, BOOL bLoading);
  void OnPaint(IRenderTarget *pRT) override;

 private:
  COLORREF m_crBack = RGBA(0xFF, 0xFF, 0xFF, 0xFF);
  COLORREF m_crFore = RGBA(0x3A, 0xAB, 0xF9, 0xFF);
  float m_fArcRate = 0.2f;
};

}  // namespace SOUI
