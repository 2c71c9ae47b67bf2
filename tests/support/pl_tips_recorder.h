// A recording stand-in for the stop-profit/stop-loss pop-up (CPLTipsDlg,
// Norvik/Window/PLTipsDlg.h) until the pop-up itself is built: linking
// pl_tips_recorder.cpp gives the positions list a pop-up that only notes
// what it was asked. UI thread only, like the pop-up.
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

// Every call since the last TakePLTipsCalls, in order.
std::vector<PLTipsCall> TakePLTipsCalls();
