// CFloatProfitText ("floatprofittext"): the openable quantity beside an
// order board's "可开" label. The main window sets the margin of one lot
// ("bail") and the trade currency's rate ("rate"), adds the text to
// CFloatProfitNotifyList and broadcasts; each broadcast recomputes the
// number from the account's available funds (OpenableQuantity.h). The text
// leaves the list when it is destroyed. UI thread only.
#pragma once

#include "controls/FloatProfitNotify.h"
#include "controls/OpenableQuantity.h"
#include "soui/controls/SStaticCtrls.h"

class CFloatProfitText : public SOUI::SStatic, public CFloatProfitNotify {
  SOUI_CLASS_NAME(CFloatProfitText, L"floatprofittext")

 public:
  CFloatProfitText() = default;
  ~CFloatProfitText() override;

  // The broadcast value is not used: the quantity follows the available funds.
  void OnFloatProfit(float floatProfit) override;

  SOUI_ATTRS_BEGIN()
    ATTR_CUSTOM(L"bail", OnAttrBail)
    ATTR_CUSTOM(L"rate", OnAttrRate)
  SOUI_ATTRS_END()

 private:
  // A text that is no number leaves the value as it was (E_FAIL).
  HRESULT OnAttrBail(const SOUI::SStringW &v, BOOL) { return ParseOpenableFactor(v, &m_bail) ? S_OK : E_FAIL; }
  HRESULT OnAttrRate(const SOUI::SStringW &v, BOOL) { return ParseOpenableFactor(v, &m_rate) ? S_OK : E_FAIL; }

  float m_bail = 0;  // margin of one lot
  float m_rate = 0;  // rate of the contract's trade currency
};
