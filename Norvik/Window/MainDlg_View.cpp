// The page commands of the tool bar: time-sharing chart, home, back and the
// K-line zoom, all acting on the active quote view.
#include "Window/MainDlg.h"

#include "Common/AppEvents.h"
#include "Window/Adapter/ContractsMcAdapter.h"
#include "chart/ActiveQuoteView.h"
#include "chart/QuoteView.h"
#include "controls/FSViewWnd.h"

#include <soui/controls/SListView.h>

namespace {

// Pixels one zoom step widens (or narrows) the K-line chart's bars by.
constexpr int kZoomStep = 20;

}  // namespace

CMainDlg::SelectedContract CMainDlg::TakeSelectedContract() {
  if (ActiveQuoteView == nullptr) return SelectedContract::kNoList;
  auto *list = ActiveQuoteView->FindChildByName2<SOUI::SMCListView>(L"mclv_quotation");
  auto *adapter = list != nullptr ? dynamic_cast<CContractsMcAdapter *>(list->GetMcAdapter()) : nullptr;
  if (adapter == nullptr) return SelectedContract::kNoList;
  const int row = list->GetSel();
  if (row < 0 || !adapter->GetRow(static_cast<unsigned>(row), m_selectedContract)) {
    ShowReplyMessage(L"请选择一个合约");
    return SelectedContract::kNone;
  }
  return SelectedContract::kTaken;
}

bool CMainDlg::OnShowTimeShare(SOUI::EventArgs *) {
  CheckKlPeriodRadio(L"");
  if (TakeSelectedContract() != SelectedContract::kTaken) return false;
  if (SOUI::SWindow *title = FindChildByName(L"txt_contractdesc")) {
    SOUI::SStringW text;
    text.Format(L"%s(%s)", m_selectedContract.m_contractName.c_str(), m_selectedContract.m_contractCode.c_str());
    title->SetWindowText(text);
  }
  if (auto *fs = ActiveQuoteView->FindChildByName2<SOUI::SFSViewWnd>(L"spr_fsview")) fs->SetContract(m_selectedContract);
  ActiveQuoteView->ShowView(SOUI::SQuoteView::kModeTimeShare);
  ActiveQuoteView->SetFocus();
  // Fired from the main window itself: its event map unchecks the buttons.
  EventKPeriodReset reset(this);
  _HandleEvent(&reset);
  return true;
}

bool CMainDlg::OnHome(SOUI::EventArgs *) {
  CheckKlPeriodRadio(L"");
  if (ActiveQuoteView != nullptr) ActiveQuoteView->ShowView(SOUI::SQuoteView::kModeBoard);
  OnKPeriodReset();
  return true;
}

bool CMainDlg::OnBack(SOUI::EventArgs *) {
  CheckKlPeriodRadio(L"");
  SOUI::SQuoteView *view = ActiveQuoteView;
  if (view == nullptr || view->GetViewTab() == 0) return true;
  switch (view->GetChartTab()) {
    case 0:  // the time-sharing chart goes back to the board
      view->ShowView(SOUI::SQuoteView::kModeBoard);
      if (SOUI::SWindow *board = view->FindChildByName(L"mclv_quotation")) board->SetFocus();
      break;
    case 1: view->SetChartTab(0); break;  // the K-line chart to the time-sharing chart
    case 3: view->SetChartTab(1); break;  // the K-line data list to the K-line chart
    default: break;
  }
  return true;
}

bool CMainDlg::OnEnlarge(SOUI::EventArgs *) {
  if (ActiveQuoteView != nullptr) ActiveQuoteView->ZoomKline(kZoomStep);
  return true;
}

bool CMainDlg::OnNarrow(SOUI::EventArgs *) {
  if (ActiveQuoteView != nullptr) ActiveQuoteView->ZoomKline(-kZoomStep);
  return true;
}
