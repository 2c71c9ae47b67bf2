// Notes what the positions list asks of the stop-profit/stop-loss pop-up
// (CPLTipsDlg, Norvik/Window/PLTipsDlg.h) through the pop-up's call hook.
// The pop-up itself is never created as a window in these tests, so it does
// nothing more. UI thread only, like the pop-up.
#pragma once

#include <string>
#include <vector>

struct PLTipsCall {
  std::wstring what;  // "show" or "hide"
  // The position asked for ("show" only).
  std::wstring exchangeNo, commodityNo, contractNo;
  int commodityType = 0, side = 0;
  double tickSize = 0;
};

// Every call since the last TakePLTipsCalls (the first call starts the
// recording), in order.
std::vector<PLTipsCall> TakePLTipsCalls();
