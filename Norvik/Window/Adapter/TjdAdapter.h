// CTjdAdapter: the conditional-order lists ("mclv_tjd"), the main window's
// twelve-column page and the four-column list of the conditional-order
// dialog, one adapter each. Rows are held newest first by creation time; a
// click on a row fires EventConDBClick (synchronously, the row's item panel
// as sender), which the dialog answers by editing that order.
//
// Follows the conventions of CMcAdapterFrame; UI thread only.
#pragma once

#include "Window/Adapter/McAdapterFrame.h"
#include "Window/Adapter/OrderTime.h"

#include <cstdint>
#include <string>
#include <vector>

// One conditional order as the conditional-order query replies carry it;
// codes as in Window/Adapter/OrderCodes.h.
struct CConditionOrderRow {
  int64_t Id = 0;  // the server's id, for changing or deleting the order
  SOUI::SStringW ConditionOrderNo;
  SOUI::SStringW ExchangeNo;
  int CommodityType = 0;
  SOUI::SStringW CommodityNo;
  SOUI::SStringW ContractNo;
  SOUI::SStringW ContractName;
  SOUI::SStringW ContractShortName;
  int PriceType = 0;
  int ConditionType = 0;
  double ConditionPrice = 0;
  int OrderType = 0;
  int TimeInForce = 0;
  int OrderSide = 0;
  int PositionEffect = 0;
  double OrderPrice = 0;
  int OrderQty = 0;
  int Status = 0;
  SOUI::SStringW SubmitResultsMsg;
  SOUI::SStringW CreateAt;  // "year-month-day hour:minute:second.milliseconds", the sort key
  SOUI::SStringW UpdateAt;  // the trigger time
};

// The price format of a conditional order's commodity: OrderPriceFormat of
// its tick, the price as it is when the market tree lacks the commodity or
// its tick. The list, the board and the edit dialog print and round prices
// with it.
std::wstring ConditionPriceFormat(const SOUI::SStringW &exchangeNo, const SOUI::SStringW &commodityNo);
// The tick of that commodity in the market tree; 0 when the tree lacks it.
double ConditionTick(const SOUI::SStringW &exchangeNo, const SOUI::SStringW &commodityNo);

class CTjdAdapter : public CMcAdapterFrame {
 public:
  int getCount() override;
  void getView(int position, SOUI::SWindow *pItem, pugi::xml_node xmlTemplate) override;
  // The rows keep their order and the flags stay as they are. Always TRUE.
  BOOL OnSort(int iCol, SOUI::SHDSORTFLAG *stFlags, int nCols) override;

  // Copies row i into `row`; false, leaving `row` as it was, when i is not
  // a row.
  bool GetRow(int i, CConditionOrderRow &row) const;
  // Replaces every row by `rows`, newest first; no notification.
  void AddRowSorted(std::vector<CConditionOrderRow> rows);

 private:
  bool OnItemClick(SOUI::EventArgs *e);

  std::vector<TimedRow<CConditionOrderRow>> m_rows;
};
