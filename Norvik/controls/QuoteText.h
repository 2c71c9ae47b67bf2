// CQuoteText ("qtext"): a one-line text that shows one field of a contract's
// live quote, formatted and coloured (QuoteCellText.h), and rewrites itself
// on every quote of the contract it follows.
//
// The owner picks the field with the cell's attributes (from the layout or
// SetAttribute later; a change shows from the next quote on) and attaches the
// cell with SetQuoteContract, which shows the contract's snapshot at once. A
// cell never attached is a plain static text. Destroying the cell ends its
// quote subscription. UI thread only.
#pragma once

#include "controls/QuoteCellText.h"
#include "soui/controls/SStaticCtrls.h"
#include "Common/QuoteNotify.h"

class CQuoteText : public SOUI::SStatic, public CQuoteNotify, protected SOUI::ITimelineHandler {
  SOUI_CLASS_NAME(CQuoteText, L"qtext")

 public:
  // How long a flash stays, in the host's timeline frames (10 ms): a cell
  // whose value changes on every push would otherwise stay blue for good.
  enum { kFlashFrames = 50 };

  CQuoteText() = default;
  ~CQuoteText() override;

  const QuoteCellBinding &Binding() const { return m_binding; }

  // Writes the colours, the flash and the text that the new quote gives.
  void OnQuote(const quote::StkDataRq &quote, const quote::StkDataRq &previous) override;

  SOUI_ATTRS_BEGIN()
    ATTR_CUSTOM(L"qbind", OnAttrQbind)
    ATTR_CUSTOM(L"qbindAt", OnAttrQbindAt)
    ATTR_CUSTOM(L"qbindAtPix", OnAttrQbindAtPix)
    ATTR_CUSTOM(L"tksize", OnAttrTksize)
    ATTR_CUSTOM(L"tick", OnAttrTick)
    ATTR_CUSTOM(L"bfollowCol", OnAttrFollowColour)
    ATTR_CUSTOM(L"yesterday", OnAttrYesterday)
    ATTR_CUSTOM(L"bflicker", OnAttrFlicker)
    ATTR_CUSTOM(L"qRefresh", OnAttrRefresh)
  SOUI_ATTRS_END()

 private:
  // Every value is accepted: a text that is no number reads as 0.
  HRESULT OnAttrQbind(const SOUI::SStringW &v, BOOL) { return Store(&m_binding.qbind, ParseCellInt(v)); }
  HRESULT OnAttrQbindAt(const SOUI::SStringW &v, BOOL) { return Store(&m_binding.qbindAt, ParseCellInt(v)); }
  HRESULT OnAttrQbindAtPix(const SOUI::SStringW &v, BOOL) { return Store(&m_binding.qbindAtPix, ParseCellInt(v)); }
  HRESULT OnAttrTksize(const SOUI::SStringW &v, BOOL) { return Store(&m_binding.tksize, ParseCellInt(v)); }
  HRESULT OnAttrTick(const SOUI::SStringW &v, BOOL) { return Store(&m_binding.tick, ParseCellReal(v)); }
  HRESULT OnAttrFollowColour(const SOUI::SStringW &v, BOOL) {
    return Store(&m_binding.followColour, ParseCellInt(v) != 0);
  }
  HRESULT OnAttrYesterday(const SOUI::SStringW &v, BOOL) { return Store(&m_binding.yesterday, ParseCellSwitch(v)); }
  HRESULT OnAttrFlicker(const SOUI::SStringW &v, BOOL) { return Store(&m_binding.flicker, ParseCellSwitch(v)); }
  HRESULT OnAttrRefresh(const SOUI::SStringW &v, BOOL) { return Store(&m_binding.refresh, ParseCellSwitch(v)); }
  template <class T>
  static HRESULT Store(T *member, T value) {
    *member = value;
    return S_OK;
  }

  // The flash: a changed text turns white on the parent's blue background;
  // the next unchanged one, or the end of the flash's time, clears the
  // background. This is the parent's part.
  void FlashParent(bool changed);
  // The flash's time runs out: the background clears and the text takes
  // the colour its quote gave it.
  void OnNextFrame() override;
  void OnContainerChanged(SOUI::ISwndContainer *pOld, SOUI::ISwndContainer *pNew) override;
  void StopFlashTimer();

  QuoteCellBinding m_binding;
  int m_nFlashFramesLeft = 0;
  bool m_bFlashTimer = false;              // registered with the host's timeline
  COLORREF m_crRest = CR_INVALID;        // the text's colour after the flash
};
