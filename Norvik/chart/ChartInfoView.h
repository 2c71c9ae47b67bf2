// The side panel of the chart page ("charviewinfo", instance
// "chart_view_info", children from the layout CHART_INFO_VIEW): for the
// contract the chart shows, its name, up to ten ask and ten bid levels,
// twelve day figures, the tick-by-tick fills list and a fixed grid of the
// last 28 fills (row 28 the newest).
//
// The texts are quote cells (CQuoteText) whose layout attributes pick the
// field; the panel attaches them and the fills list (CDealDetailMcAdapter)
// to the contract, feeds the fixed grid from its own fill subscription, and
// shows one, five or ten levels as chosen from the level button's menu
// (SMENUEX:menu_pos). The level choice stays across contracts.
//
// A record whose exchange, commodity or contract is not in the market tree
// leaves the panel without a shown contract: the cells, the fills list and
// the panel follow nothing, so no other contract's quotes stay on show, and
// the texts keep "--".
//
// Children are borrowed from the kit's window tree and looked up by name
// when needed; a missing one is skipped. Destroying the panel ends its own
// subscriptions; the cells and the list's adapter end theirs. UI thread only.
#pragma once

#include <soui/controls/SPanel.h>

#include "Common/QuoteNotify.h"
#include "Utils/MarketInfo.h"

namespace SOUI {

class SChartInfoView : public SScrollView, public CQuoteNotify {
  SOUI_CLASS_NAME(SChartInfoView, L"charviewinfo")

 public:
  // Rows of the fixed grid; row kGridRows holds the newest fill.
  static constexpr int kGridRows = 28;

  SChartInfoView() = default;
  ~SChartInfoView() override = default;

  // The children from the layout, then the level button's click wired to
  // OnPosButton (nothing without the button).
  BOOL CreateChildren(pugi::xml_node xmlNode) override;

  // Shows another contract: every level text and day figure "--", the grid
  // emptied, "txt_contract" "name(code)", then the fills list, the cells
  // (with the contract's price decimals) and the panel's own fill
  // subscription moved to the contract found in the market tree.
  void SetContract(CContractInfo info);
  const CContractInfo &GetContractInfo() const { return m_contractInfo; }
  // The contract found for the record; null when it is not in the tree.
  CContract *GetContract() const { return m_pContract; }

  // The level menu at the button's bottom-left corner: one, five or ten
  // levels. False (no menu) when the event has no sender window.
  bool OnPosButton(EventArgs *evt);

  // A fill of the shown contract: into the fixed grid.
  void OnDetail(const quote::QuoteFilledData &detail) override;
  // Moves every grid row up by one (row 1 drops out) and writes the fill
  // into row 28, the price with the tick size's decimals and coloured
  // against the shown contract's previous settlement price. A price of 0
  // changes nothing.
  void AddDetailRow(const SStringW &time, double price, double volume, double filledVolume, double tickSize);

 private:
  // Rows 2 to 10 of both sides shown up to `depth`, hidden beyond it.
  void ShowLevels(int depth);
  void FollowWithFillsList();
  void FollowWithCells();
  // The grid text of `column` ("txt_detail_time" ...) in `row`, or null.
  SWindow *GridCell(const wchar_t *column, int row) const;

  CContractInfo m_contractInfo;
  CContract *m_pContract = nullptr;  // borrowed from the market tree
};

}  // namespace SOUI
