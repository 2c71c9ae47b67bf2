// COrdersMcAdapter: the orders lists of the main window's order panel, all of
// today's orders ("mclv_myorder") and the cancellable ones
// ("mclv_mycancelorder"), one adapter per list. Rows are kept newest first
// by order time and merged with order pushes by order id; a double click on
// a row fires EventOrderDbClick (synchronously, the list view as sender),
// which the main window answers by cancelling that order.
//
// Follows the conventions of CMcAdapterFrame; UI thread only.
#pragma once

#include "Window/Adapter/McAdapterFrame.h"
#include "Window/Adapter/OrderTime.h"

#include <vector>

// One order as the order queries and pushes carry it. Character codes hold
// the number of an ASCII character (see Window/Adapter/OrderCodes.h).
struct COrderRow {
  SOUI::SStringW OrderId;  // identifies the order (exact, case-sensitive)
  SOUI::SStringW CommodityNo;
  int CommodityType = 0;
  SOUI::SStringW ContractName;
  SOUI::SStringW ContractNo;
  SOUI::SStringW CreateTime;  // "year-month-day hour:minute:second", the sort key
  int ErrorCode = 0;
  SOUI::SStringW ErrorText;
  SOUI::SStringW ExchangeNo;
  SOUI::SStringW ExpireTime;
  int MatchQty = 0;
  double OrderPrice = 0;
  double StopPrice = 0;
  double CommodityTickSize = 0;
  int OrderQty = 0;
  int OrderSide = 0;
  int OrderState = 0;
  int OrderType = 0;
  int PositionEffect = 0;
  int TimeInForce = 0;
  int OrderOpType = 0;  // the order's source
  SOUI::SStringW TradeCurrency;
};

class COrdersMcAdapter : public CMcAdapterFrame {
 public:
  // `owner` is the main window that created the adapter; kept, not used.
  explicit COrdersMcAdapter(void *owner);

  int getCount() override;
  void getView(int position, SOUI::SWindow *pItem, pugi::xml_node xmlTemplate) override;
  // Only column 0 (the order time) sorts: its flag steps 0, 1, 2, 1, ...
  // (1 newest first, 2 oldest first) and every other flag is cleared. A
  // click on another column changes nothing. Always TRUE.
  BOOL OnSort(int iCol, SOUI::SHDSORTFLAG *stFlags, int nCols) override;

  // Copies row i into `row`; false, leaving `row` as it was, when i is not
  // a row.
  bool GetRow(int i, COrderRow &row) const;
  // Replaces every row by `rows`, in their order; no notification.
  void AddRow(std::vector<COrderRow> rows);
  // Replaces the row of the same order id (notifyDataSetInvalidated) or
  // adds the order (notifyDataSetChanged); either way the rows end newest
  // first.
  void UpsertOrder(COrderRow row);
  // Removes the first row of `orderId` and notifies once
  // (notifyDataSetChanged); an unknown id changes nothing.
  void RemoveByOrderId(const SOUI::SStringW &orderId);

 private:
  bool OnItemDbClick(SOUI::EventArgs *e);

  void *m_owner;
  std::vector<TimedRow<COrderRow>> m_rows;
};
