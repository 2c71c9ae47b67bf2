#include "support/pl_tips_recorder.h"

#include "Window/PLTipsDlg.h"

#include <utility>

namespace {

std::vector<PLTipsCall> &Calls() {
  static std::vector<PLTipsCall> calls;
  return calls;
}

}  // namespace

std::vector<PLTipsCall> TakePLTipsCalls() { return std::exchange(Calls(), {}); }

CPLTipsDlg *CPLTipsDlg::GetInstance() {
  static CPLTipsDlg instance;
  return &instance;
}

void CPLTipsDlg::ShowForPosition(const SOUI::SStringW &exchangeNo, int commodityType, const SOUI::SStringW &commodityNo,
                                 const SOUI::SStringW &contractNo, int side, double tickSize) {
  Calls().push_back({L"show", exchangeNo.c_str(), commodityNo.c_str(), contractNo.c_str(), commodityType, side, tickSize});
}

void CPLTipsDlg::Hide() {
  PLTipsCall call;
  call.what = L"hide";
  Calls().push_back(call);
}
