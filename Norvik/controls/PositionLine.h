// SPositionLine ("posline"): a position's open-price line on a chart, with
// the labels "txt_price" ("100.0 买3手") and "txt_float" (the floating
// profit, "盈36.0" or "亏-45.0") in the box "ly_text" at its left end and a
// dashed rule "hr_line". The floating profit is the back-end's valuation of
// the positions, the figure the position list shows; the chart window sets it
// again with every valuation the back-end pushes, so the quotes between two
// valuations do not make the chart and the list disagree.
//
// The line only shows: it spans the chart's whole price pane, so it lets
// every press through to the chart under it (the chart's menu, the drawing
// and draw-order tools).
//
// Attributes: "size" (lots), "posprice", "profit" (the floating profit of
// the lots), "tick" (decimals shown), "side" (66 long, 83 short). Integers
// accept a "0x" prefix; texts that are no numbers read as 0. UI thread only.
#pragma once

#include "controls/PriceLineSupport.h"
#include "soui/SWindow.h"

namespace SOUI {

class SPositionLine : public SWindow {
  SOUI_CLASS_NAME(SPositionLine, L"posline")

 public:
  SPositionLine() { m_bMsgTransparent = TRUE; }
  ~SPositionLine() override = default;

  void UpdateLabel();
  // Moves the rule to y .. y + c (c its height) and the label box above it,
  // or below it when there is no room under topLimit. Nothing moves when a
  // child is missing.
  void PlaceAtY(int topLimit, int y);

  int GetSize() const { return m_nSize; }
  double GetPosPrice() const { return m_dPosPrice; }
  double GetProfit() const { return m_dProfit; }
  int GetTick() const { return m_nTick; }
  int GetSide() const { return m_nSide; }

  SOUI_ATTRS_BEGIN()
    ATTR_CUSTOM(L"size", OnAttrLots)
    ATTR_CUSTOM(L"posprice", OnAttrPosPrice)
    ATTR_CUSTOM(L"profit", OnAttrProfit)
    ATTR_CUSTOM(L"tick", OnAttrTick)
    ATTR_CUSTOM(L"side", OnAttrSide)
  SOUI_ATTRS_END()

 protected:
  void OnSize(UINT nType, CSize size) override;

 private:
  HRESULT OnAttrLots(const SStringW &v, BOOL) { return StorePriceLineInt(m_nSize, v); }
  HRESULT OnAttrPosPrice(const SStringW &v, BOOL) { return StorePriceLineReal(m_dPosPrice, v); }
  HRESULT OnAttrProfit(const SStringW &v, BOOL) { return StorePriceLineReal(m_dProfit, v); }
  HRESULT OnAttrTick(const SStringW &v, BOOL) { return StorePriceLineInt(m_nTick, v); }
  HRESULT OnAttrSide(const SStringW &v, BOOL) { return StorePriceLineInt(m_nSide, v); }

  int m_nSize = 0;
  double m_dPosPrice = 0;
  double m_dProfit = 0;
  int m_nTick = 0;
  int m_nSide = 0;
};

}  // namespace SOUI
