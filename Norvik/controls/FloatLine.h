// SFloatLine ("floatline"): a stop-profit or stop-loss price line of a chart.
// A dashed rule "hr_line" across the chart with the label "txt_price" at its
// left end ("3520.5 多头止盈2手"). The chart window sets its attributes, asks
// for the label (UpdateLabel), places it at the y of its price (PlaceAtY) and
// shows or hides it; on a resize the line places itself again at its price.
// Like the position line it only shows, and lets every press through to the
// chart under it.
//
// Attributes: "size" (lots), "price", "tick" (decimals shown), "side" (66 buy,
// 83 sell) and "profitloss" (1 stop-profit, else stop-loss). Integers accept a
// "0x" prefix; texts that are no numbers read as 0. UI thread only.
#pragma once

#include "controls/PriceLineSupport.h"
#include "soui/SWindow.h"

namespace SOUI {

class SFloatLine : public SWindow {
  SOUI_CLASS_NAME(SFloatLine, L"floatline")

 public:
  SFloatLine() { m_bMsgTransparent = TRUE; }
  void UpdateLabel();
  // Moves the rule to y + c .. y + 2c (c its height) and the label above it,
  // or below it when there is no room under topLimit. Nothing moves when a
  // child is missing.
  void PlaceAtY(int topLimit, int y);

  int GetSize() const { return m_nSize; }
  double GetPrice() const { return m_dPrice; }
  int GetTick() const { return m_nTick; }
  int GetSide() const { return m_nSide; }
  int GetProfitLoss() const { return m_nProfitLoss; }

  SOUI_ATTRS_BEGIN()
    ATTR_CUSTOM(L"size", OnAttrLots)
    ATTR_CUSTOM(L"price", OnAttrPrice)
    ATTR_CUSTOM(L"tick", OnAttrTick)
    ATTR_CUSTOM(L"side", OnAttrSide)
    ATTR_CUSTOM(L"profitloss", OnAttrProfitLoss)
  SOUI_ATTRS_END()

 protected:
  void OnSize(UINT nType, CSize size) override;

 private:
  HRESULT OnAttrLots(const SStringW &v, BOOL) { return StorePriceLineInt(m_nSize, v); }
  HRESULT OnAttrPrice(const SStringW &v, BOOL) { return StorePriceLineReal(m_dPrice, v); }
  HRESULT OnAttrTick(const SStringW &v, BOOL) { return StorePriceLineInt(m_nTick, v); }
  HRESULT OnAttrSide(const SStringW &v, BOOL) { return StorePriceLineInt(m_nSide, v); }
  HRESULT OnAttrProfitLoss(const SStringW &v, BOOL) { return StorePriceLineInt(m_nProfitLoss, v); }

  int m_nSize = 0;
  double m_dPrice = 0;
  int m_nTick = 0;
  int m_nSide = 0;
  int m_nProfitLoss = 0;
};

}  // namespace SOUI
