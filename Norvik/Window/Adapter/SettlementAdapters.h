// The settlement sheet's position lists: closed positions ("mclv_jsd_close",
// CCloseDetailMcAdapter), held positions one per position ("mclv_jsd_hold",
// CHoldDetailMcAdapter) and held positions summed per contract, side and
// position effect ("mclv_jsd_holdcount", CHoldCounterMcAdapter). The main
// window clears them, adds one row per reply element and notifies; no
// header sorts.
//
// Follows the conventions of CMcAdapterFrame; UI thread only.
#pragma once

#include "Window/Adapter/McAdapterFrame.h"

#include <vector>

// One close; codes as in Window/Adapter/OrderCodes.h.
struct CCloseDetailRow {
  SOUI::SStringW ExchangeNo;
  int CommodityType = 0;
  SOUI::SStringW CommodityNo;
  SOUI::SStringW ContractNo;
  SOUI::SStringW ContractName;
  double PositionAvgPrice = 0;
  double ClosePrice = 0;
  double CloseQty = 0;
  int CloseSide = 0;
  SOUI::SStringW TradeCurrency;
  double CloseProfit = 0;
  int PositionEffect = 0;
  SOUI::SStringW CloseMatchTime;
  SOUI::SStringW CreateTime;
  SOUI::SStringW OperationText;
};

// One held position.
struct CHoldDetailRow {
  SOUI::SStringW PositionNo;
  SOUI::SStringW ExchangeNo;
  int CommodityType = 0;
  SOUI::SStringW CommodityNo;
  SOUI::SStringW ContractNo;
  SOUI::SStringW ContractName;
  double PositionPrice = 0;
  double PositionQty = 0;
  int MatchSide = 0;
  int PositionEffect = 0;
  SOUI::SStringW TradeCurrency;
  double MarginValue = 0;  // per lot
  double ContractSize = 0;
  SOUI::SStringW ContractCode;
  double CommodityTickSize = 0;
  SOUI::SStringW TradeTime;
  SOUI::SStringW CreateTime;
  double PositionProfit = 0;
};
using CHoldCounterRow = CHoldDetailRow;

class CCloseDetailMcAdapter : public CMcAdapterFrame {
 public:
  int getCount() override;
  void getView(int position, SOUI::SWindow *pItem, pugi::xml_node xmlTemplate) override;
  BOOL OnSort(int iCol, SOUI::SHDSORTFLAG *stFlags, int nCols) override;  // TRUE, nothing sorts

  void Clear();
  void AddRow(CCloseDetailRow row);  // appends; no notification

 private:
  std::vector<CCloseDetailRow> m_rows;
};

// What the two held-position lists share: their rows and cells.
class CHoldRowsAdapter : public CMcAdapterFrame {
 public:
  int getCount() override;
  void getView(int position, SOUI::SWindow *pItem, pugi::xml_node xmlTemplate) override;
  BOOL OnSort(int iCol, SOUI::SHDSORTFLAG *stFlags, int nCols) override;  // TRUE, nothing sorts

  void Clear();

 protected:
  std::vector<CHoldDetailRow> m_rows;
};

class CHoldDetailMcAdapter : public CHoldRowsAdapter {
 public:
  void AddRow(CHoldDetailRow row);  // appends; no notification
};

class CHoldCounterMcAdapter : public CHoldRowsAdapter {
 public:
  // Merges `row` into the first row of the same exchange, commodity type,
  // commodity, contract, side and position effect (quantities summed, price
  // the quantity-weighted mean, position P/L summed, everything else the
  // first row's), or appends it. No notification.
  void AddOrMerge(CHoldCounterRow row);
};
