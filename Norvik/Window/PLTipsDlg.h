// CPLTipsDlg: the stop-profit/stop-loss pop-up of a position, one for the
// whole run, shown while the pointer rests on a position row's stop markers.
// What the positions list calls of it; UI thread only.
#pragma once

#include "soui/SString.h"

class CPLTipsDlg {
 public:
  // The single pop-up, made on first use; it lives until the program ends.
  static CPLTipsDlg *GetInstance();
  // Shows the pop-up by the pointer for the rules of one position and asks
  // the back-end for them. Commodity type and side are character codes.
  void ShowForPosition(const SOUI::SStringW &exchangeNo, int commodityType, const SOUI::SStringW &commodityNo,
                       const SOUI::SStringW &contractNo, int side, double tickSize);
  void Hide();
};
