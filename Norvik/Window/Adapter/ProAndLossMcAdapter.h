// CProAndLossMcAdapter: the editable stop-profit/stop-loss settings of one
// position, list "mclv_pal" of the stop-profit/stop-loss dialog. Every edit
// the user makes in a row window goes straight into that row's CPLRow; the
// dialog builds its requests from the rows when the user saves.
//
// Row template controls and what they do:
//   txt_date          CreateAt
//   edt_quantity      RealQty ("%d"; typed text read by the _wtoi rules)
//   spn_quantity      the kit's spin: writes the stepped quantity into the
//                     edit, whose change notification stores it
//   edt_profit_price  StopWin ("%g"; typed text read as every typed price
//                     is, ReadTickPrice: see StopWinTyped)
//   spn_profit_price  steps the stop-profit price by a tick
//   rdo_loss          checked: the loss edit holds a stop-loss price
//   rdo_spread        checked: the loss edit holds a stop distance
//   edt_loss_price    StopLoss or FloatLoss, as the two radios say (read as
//                     the stop-profit price is: see LossTyped)
//   spn_loss_price    steps the loss value by a tick
//   rdo_mode_day      CloseType 'T'
//   rdo_mode_forever  CloseType 'A'
//   ck_on             State 1 or 0; hidden for a setting not yet saved
// The edits need notifyChange="1": a row changes through their EN_CHANGE
// notifications. Filling a row window writes its edits without one, so
// showing a row never changes it. Every control carries its row position
// as user data; a handler whose position is no longer below the row count
// reports the event not handled and changes nothing.
//
// Follows the conventions of CMcAdapterFrame; UI thread only.
#pragma once

#include "Utils/TypedNumber.h"
#include "Window/Adapter/McAdapterFrame.h"
#include "Window/Adapter/PLPositionInfo.h"
#include "soui/controls/BasicEvents.h"

#include <cstdint>
#include <vector>

// One stop-profit/stop-loss setting as the dialog edits it.
struct CPLRow {
  int64_t Id = 0;  // the server's record id; 0 for a setting not yet saved
  SOUI::SStringW CreateAt;
  int RealQty = 0;      // quantity covered
  double StopWin = 0;   // stop-profit price; 0: none
  double StopLoss = 0;  // stop-loss price; 0: none (always 0 in distance mode)
  double FloatLoss = 0; // stop distance in price points; above 0: distance mode
  double TickSize = 0;  // the contract's, copied from the position
  int CloseType = 0;    // 'T' for the day, 'A' until removed
  int State = 0;        // 1 on, 0 off
  // How the last text typed into the stop-profit edit and the loss edit
  // read. A text that is no number or no whole number of ticks leaves the
  // price as it was, and the row may not be saved until it is typed again;
  // an empty text is no price (0).
  TypedPrice StopWinTyped = TypedPrice::kPrice;
  TypedPrice LossTyped = TypedPrice::kPrice;
};

class CProAndLossMcAdapter : public CMcAdapterFrame {
 public:
  // `owner` (the dialog, not owned) must outlive the adapter; null reads
  // as a position with no last price.
  explicit CProAndLossMcAdapter(IPLPositionOwner *owner);

  int getCount() override;
  void getView(int position, SOUI::SWindow *pItem, pugi::xml_node xmlTemplate) override;
  // The header never re-sorts: FALSE.
  BOOL OnSort(int iCol, SOUI::SHDSORTFLAG *stFlags, int nCols) override;

  // The tick the spins step by and whose decimals prices are shown with.
  void SetTickSize(double tickSize);
  // Appends a copy; no notification.
  void AddRow(CPLRow row);
  // Row `i` in place (the dialog reads and saves through it), valid until
  // the next row operation; null when `i` is not below the row count.
  CPLRow *GetRow(int i);
  // Removes the first row whose Id is `id`; nothing when none has it.
  void RemoveByRecordId(int64_t id);
  // Removes row `i`; nothing when there is no such row.
  void RemoveAt(int i);
  void Clear();

 private:
  // The row a control's user data names, or null when it is gone.
  CPLRow *RowOf(SOUI::SWindow *control);
  // The row of an edit whose text changed (the sender); null for other
  // notifications or a row that is gone.
  CPLRow *RowOfChange(SOUI::EventRENotify *e);
  bool OnQuantityChanged(SOUI::EventRENotify *e);
  bool OnProfitChanged(SOUI::EventRENotify *e);
  bool OnLossChanged(SOUI::EventRENotify *e);
  bool OnProfitSpin(SOUI::EventArgs *e);
  bool OnLossSpin(SOUI::EventArgs *e);
  bool OnLossModeClick(SOUI::EventCmd *e);
  bool OnValidityClick(SOUI::EventCmd *e);
  bool OnSwitchClick(SOUI::EventCmd *e);
  // Writes into `edit` the value one tick up or down from its own; the
  // edit's notification stores it. `distance`: the edit holds a stop
  // distance, which starts from one tick instead of the last price.
  void StepPrice(SOUI::SWindow *edit, bool up, bool distance);
  SOUI::SStringW Price(double value) const;

  std::vector<CPLRow> m_rows;
  IPLPositionOwner *m_owner;  // not owned
  double m_tickSize = 0;
};
