/*
 * Bridges COLORREF, which has no alpha, and the windows' colours, which carry alpha in the top
 * byte.
 */
#include "Window/ColorPick.h"

#include "soui/controls/SCommonDialogs.h"

uint32_t PickOpaqueColor(HWND owner, uint32_t colour, COLORREF customColors[16]) {
  CHOOSECOLORW cc{};
  cc.lStructSize = sizeof(cc);
  cc.hwndOwner = owner;
  // The mask drops the alpha, since a COLORREF keeps its high byte zero.
  cc.rgbResult = colour & 0x00FFFFFF;
  cc.lpCustColors = customColors;
  cc.Flags = CC_FULLOPEN | CC_RGBINIT;
  if (ChooseColor(&cc)) colour = cc.rgbResult;
  return colour | 0xFF000000;
}

void ShowSwatchColor(SOUI::SWindow *swatch, uint32_t colour) {
  if (swatch == nullptr) return;
  SOUI::SStringW text;
  // 0xFF0000FF prints as "RGB(255,0,0,255)".
  text.Format(L"RGB(%d,%d,%d,%d)", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF, colour >> 24);
  swatch->SetAttribute(L"colorBkgnd", text);
  swatch->Invalidate();
}
