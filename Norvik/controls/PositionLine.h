// SPositionLine ("posline"): a position's open-price line on a chart, with
// the labels "txt_price" ("100.0 买3手") and "txt_float" (the floating
// profit, "盈36.0" or "亏-45.0") in the box "ly_text" at its left end and a
// dashed rule "hr_line". While the chart window has it follow the contract
// (SetQuoteContract), every quote recomputes the floating profit.
//
// Attributes: "size" (lots), "posprice", "lastprice", "tick" (decimals
// shown), "mul" (contract multiplier), "side" (66 long, 83 short). Integers
// accept a "0x" prefix; texts that are no numbers read as 0. UI thread only.
#pragma once

#include "Common/QuoteNotify.h"
#include "controls/PriceLineSupport.h"
#include "soui/SWindow.h"

namespace SOUI {

class SPositionLine : public SWindow, public CQuoteNotify {
  SOUI_CLASS_NAME(SPositionLine, L"posline")

 public:
  ~SPositionLine() override = default;

  void UpdateLabel();
  // Moves the rule to y .. y + c (c its height) and the label box above it,
  // or below it when there is no room under topLimit. Nothing moves when a
  // child is missing.
  void PlaceAtY(int topLimit, int y);
  // The floating profit from the quote's last price; the price label and the
  // line's place stay. Quotes without a last price are skipped.
  void OnQuote(const quote::StkDataRq &quote, const quote::StkDataRq &previous) override;

  int GetSize() const { return m_nSize; }
  double GetPosPrice() const { return m_dPosPrice; }
  double GetLastPrice() const { return m_dLastPrice; }
  int GetTick() const { return m_nTick; }
  int GetMul() const { return m_nMul; }
  int GetSide() const { return m_nSide; }
  CContract *GetQuoteContract() const { return m_pQuoteContract; }

  SOUI_ATTRS_BEGIN()
    ATTR_CUSTOM(L"size", OnAttrLots)
    ATTR_CUSTOM(L"posprice", OnAttrPosPrice)
    ATTR_CUSTOM(L"lastprice", OnAttrLastPrice)
    ATTR_CUSTOM(L"tick", OnAttrTick)
    ATTR_CUSTOM(L"mul", OnAttrMul)
    ATTR_CUSTOM(L"side", OnAttrSide)
  SOUI_ATTRS_END()

 protected:
  void OnSize(UINT nType, CSize size) override;

 private:
  HRESULT OnAttrLots(const SStringW &v, BOOL) { return StorePriceLineInt(m_nSize, v); }
  HRESULT OnAttrPosPrice(const SStringW &v, BOOL) { return StorePriceLineReal(m_dPosPrice, v); }
  HRESULT OnAttrLastPrice(const SStringW &v, BOOL) { return StorePriceLineReal(m_dLastPrice, v); }
  HRESULT OnAttrTick(const SStringW &v, BOOL) { return StorePriceLineInt(m_nTick, v); }
  HRESULT OnAttrMul(const SStringW &v, BOOL) { return StorePriceLineInt(m_nMul, v); }
  HRESULT OnAttrSide(const SStringW &v, BOOL) { return StorePriceLineInt(m_nSide, v); }
  // Writes "txt_float" from the members; with bLoading the attributes are set
  // quietly and the label is laid out again explicitly.
  void WriteFloating(BOOL bLoading);

  int m_nSize = 0;
  double m_dPosPrice = 0;
  double m_dLastPrice = 0;
  int m_nTick = 0;
  int m_nMul = 0;
  int m_nSide = 0;
};

}  // namespace SOUI
