// The K-line window ("klviewwnd", instance "spr_klview"): a row split window
// whose first pane holds the price area "kl_view" and whose other panes hold
// the sub-indicator panes. It owns the shown contract and period and the
// bar adapter of the price area.
//
// This is the part of the window that the price area and the crosshair
// overlay rely on: the adapter it attaches when it sets up its children,
// the overlay "kld_view" built from its own "kldrawview" element and kept
// over its client area less the label strip, the contract, period and
// price format that the drawing keys and labels read, and the refresh of
// the visible bars that the price area calls after every rebuild of its
// items. The refresh announces the shown contract (EventKLView); the
// recomputation of the curves, sub panes and readouts joins it with the
// window's indicator work. UI thread only.
#pragma once

#include <soui/controls/SSplitWnd.h>

#include "Utils/MarketInfo.h"

class CKlMcAdapter;

namespace SOUI {

class SKDrawView;
class SKlView;

class SKlViewWnd : public SSplitWnd_Row {
  SOUI_CLASS_NAME(SKlViewWnd, L"klviewwnd")

 public:
  // Declares EventHorScrollBegin and EventKLView for the owner.
  SKlViewWnd();
  ~SKlViewWnd() override;

  // Shows `contract` in `period`: keeps both, makes the price format from
  // the tick size, and gives the price area an empty price range, the
  // period and the tick size.
  void SetContract(const CContractInfo &contract, int period);
  const CContractInfo &GetContractInfo() const { return m_contractInfo; }
  int GetPeriod() const { return m_nPeriod; }
  // The fixed-point format with as many decimals as the tick size has.
  SStringW GetPriceFormat() const { return m_strPriceFormat; }
  // The price area, or null when the layout has none.
  SKlView *GetKlView() const { return m_pKlView; }
  // The crosshair overlay, or null when the layout has none.
  SKDrawView *GetDrawView() const { return m_pDrawView; }
  // The refresh of the visible bars: announces the shown contract to the
  // owner (EventKLView).
  void UpdateSubIndicatorTexts();

  // Builds the panes and the overlay, then attaches a new bar adapter to
  // "kl_view".
  BOOL CreateChildren(pugi::xml_node xmlNode) override;

 protected:
  void OnSize(UINT nType, CSize size) override;

 private:
  SKlView *m_pKlView = nullptr;         // a child of a pane
  SKDrawView *m_pDrawView = nullptr;    // a child
  CKlMcAdapter *m_pAdapter = nullptr;   // one reference
  CContractInfo m_contractInfo;
  SStringW m_strPriceFormat;
  int m_nPeriod = 0;
};

}  // namespace SOUI
