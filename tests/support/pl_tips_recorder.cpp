/*
 * Gathers the pop-up's calls in a function-local list through a hook installed once, on first use;
 * calls made before that are not recorded.
 */
#include "support/pl_tips_recorder.h"

#include "Window/PLTipsDlg.h"

#include <utility>

std::vector<PLTipsCall> TakePLTipsCalls() {
  static std::vector<PLTipsCall> calls;
  static const bool recording = [] {
    CPLTipsDlg::SetCallHook([](const CPLTipsDlg::Call &call) {
      calls.push_back({call.show ? L"show" : L"hide", call.exchangeNo.c_str(), call.commodityNo.c_str(),
                       call.contractNo.c_str(), call.commodityType, call.side, call.tickSize});
    });
    return true;
  }();
  (void)recording;
  // Returns the list and leaves it empty.
  return std::exchange(calls, {});
}
