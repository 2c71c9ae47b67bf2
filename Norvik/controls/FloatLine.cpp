#include "controls/FloatLine.h"

#include "controls/PriceLineLabel.h"
#include "controls/PriceLineSupport.h"

namespace SOUI {

void SFloatLine::UpdateLabel() {
  if (SWindow *text = FindChildByName(L"txt_price"))
    text->SetAttribute(L"text", StopLineLabel(m_dPrice, m_nTick, m_nSide, m_nProfitLoss, m_nSize).c_str());
}

void SFloatLine::PlaceAtY(int topLimit, int y) {
  SWindow *text = FindChildByName(L"txt_price");
  SWindow *rule = FindChildByName(L"hr_line");
  if (text == nullptr || rule == nullptr) return;
  const PriceLinePlacement at =
      PlacePriceLine(GetClientRect(), MeasureText(text->GetWindowText()), rule->GetWindowRect().Height(), topLimit, y,
                     true);
  rule->Move(&at.rule);
  text->Move(&at.label);
}

void SFloatLine::OnSize(UINT nType, CSize size) {
  SWindow::OnSize(nType, size);
  // The kit sizes a window before its children: lay them out first, so
  // that the rule has its height before it is placed.
  UpdateChildrenPosition();
  int topLimit = 0, y = 0;
  if (LinePlaceOnChart(*this, m_dPrice, topLimit, y)) PlaceAtY(topLimit, y);
}

}  // namespace SOUI
