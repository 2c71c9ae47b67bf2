/*
 * Turns the stored attributes into label texts and places the rule and the label box on the chart.
 * The attribute handlers only store values, so UpdateLabel has to run before a change shows.
 * PlaceAtY measures the texts the labels hold at that moment, so it belongs after UpdateLabel; a
 * resize repeats the placing alone.
 */
#include "controls/PositionLine.h"

#include "controls/PriceLineLabel.h"
#include "controls/PriceLineSupport.h"

namespace SOUI {

void SPositionLine::UpdateLabel() {
  const PositionLineTexts texts = PositionLineLabel(m_dPosPrice, m_dProfit, m_nTick, m_nSide, m_nSize);
  if (SWindow *text = FindChildByName(L"txt_price")) text->SetAttribute(L"text", texts.price.c_str());
  SWindow *floating = FindChildByName(L"txt_float");
  if (floating == nullptr) return;
  floating->SetAttribute(L"text", texts.floating.c_str());
  floating->SetAttribute(L"colorText", texts.gain ? kFloatGainColour : kFloatLossColour);
  floating->RequestRelayout();
  floating->Invalidate();
}

void SPositionLine::PlaceAtY(int topLimit, int y) {
  SWindow *price = FindChildByName(L"txt_price");
  SWindow *floating = FindChildByName(L"txt_float");
  SWindow *box = FindChildByName(L"ly_text");
  SWindow *rule = FindChildByName(L"hr_line");
  if (price == nullptr || floating == nullptr || box == nullptr || rule == nullptr) return;
  const SIZE priceSize = MeasureText(price->GetWindowText());
  // The two labels count as standing side by side: their widths add up, while the height is the
  // price label's alone.
  const SIZE text{priceSize.cx + MeasureText(floating->GetWindowText()).cx, priceSize.cy};
  const PriceLinePlacement at =
      PlacePriceLine(GetClientRect(), text, rule->GetWindowRect().Height(), topLimit, y, false);
  rule->Move(&at.rule);
  box->Move(&at.label);
}

void SPositionLine::OnSize(UINT nType, CSize size) {
  SWindow::OnSize(nType, size);
  // The kit sizes a window before its children: lay them out first, so
  // that the rule has its height before it is placed.
  UpdateChildrenPosition();
  int topLimit = 0, y = 0;
  // On no chart both outputs are unset, so the line stays unplaced.
  if (LinePlaceOnChart(*this, m_dPosPrice, topLimit, y)) PlaceAtY(topLimit, y);
}

}  // namespace SOUI
