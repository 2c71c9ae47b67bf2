// CDealsMcAdapter: the fills lists, today's fills ("mclv_deal"), history
// fills ("mclv_hisdeal") and the settlement sheet's fills
// ("mclv_jsd_hisdeal"), one adapter each. The main window clears it, adds
// one row per reply element (newest first) and notifies; the second header
// (fill time) sorts.
//
// Follows the conventions of CMcAdapterFrame; UI thread only.
#pragma once

#include "Window/Adapter/McAdapterFrame.h"
#include "Window/Adapter/OrderTime.h"

#include <vector>

// One fill; codes as in Window/Adapter/OrderCodes.h.
struct CDealsRow {
  SOUI::SStringW MatchTime;  // "year-month-day hour:minute:second"
  SOUI::SStringW Contract;   // commodity number followed by contract number
  int MatchSide = 0;
  int PositionEffect = 0;
  double MatchPrice = 0;
  int MatchQty = 0;
  SOUI::SStringW ContractName;
  SOUI::SStringW MatchNo;
  SOUI::SStringW OrderId;
  float FeeValue = 0;
};

class CDealsMcAdapter : public CMcAdapterFrame {
 public:
  int getCount() override;
  void getView(int position, SOUI::SWindow *pItem, pugi::xml_node xmlTemplate) override;
  // Only header 1 (the fill time) sorts: its flag steps 0, 1, 2, 1, ...
  // (1 newest first, 2 oldest first) and every other flag is cleared.
  // Always TRUE.
  BOOL OnSort(int iCol, SOUI::SHDSORTFLAG *stFlags, int nCols) override;

  void Clear();
  // Appends one fill; no notification.
  void AddRow(CDealsRow row);
  // Appends the fills with their times in their order (a reply's rows); no
  // notification.
  void AddRows(std::vector<TimedRow<CDealsRow>> rows);

 private:
  std::vector<TimedRow<CDealsRow>> m_rows;
};
