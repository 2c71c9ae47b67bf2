// CFundMcAdapter: the fund lists, history fund ("mclv_fund"), cash in and
// out records ("mclv_crj") and the settlement sheet's fund
// ("mclv_jsd_fund"), one adapter each; every list's template holds the
// columns it shows. Balances of 0 or below show as "0.00". No header sorts.
//
// Follows the conventions of CMcAdapterFrame; UI thread only.
#pragma once

#include "Window/Adapter/McAdapterFrame.h"

#include <vector>

// One fund statement or one cash movement (Currency and CreateTime only in
// cash records).
struct CFundRow {
  double TermInitial = 0;
  double TermEnd = 0;
  double Equity = 0;
  double Available = 0;
  double OccupyDeposit = 0;  // margin in use
  double CashInValue = 0;
  SOUI::SStringW Currency;
  double CashOutValue = 0;
  double CloseProfit = 0;
  double FloatProfit = 0;
  SOUI::SStringW CreateTime;
  float Fee = 0;
};

class CFundMcAdapter : public CMcAdapterFrame {
 public:
  int getCount() override;
  void getView(int position, SOUI::SWindow *pItem, pugi::xml_node xmlTemplate) override;
  // Nothing sorts. Always TRUE.
  BOOL OnSort(int iCol, SOUI::SHDSORTFLAG *stFlags, int nCols) override;

  void Clear();
  // Appends one row; no notification.
  void AddRow(CFundRow row);

 private:
  std::vector<CFundRow> m_rows;
};
