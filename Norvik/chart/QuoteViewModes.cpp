// The quote view's chart modes: which page shows, what is loaded into it
// and how its titles read; the small operations the main window drives the
// chart with.
#include "chart/QuoteView.h"

#include <soui/controls/STabCtrl.h>

#include "Common/AppEvents.h"
#include "Common/MarketModel.h"
#include "Utils/SysUtils.h"
#include "Window/Adapter/KlineListMcAdapter.h"
#include "chart/ChartLabels.h"
#include "chart/ChartView.h"
#include "chart/FsFormat.h"
#include "chart/IdxConfig.h"
#include "controls/FSViewWnd.h"
#include "controls/KAssistView.h"
#include "controls/KlView.h"
#include "controls/KlViewWnd.h"

namespace SOUI {

namespace {

// Chart page of the K-line chart, of the empty page and of the K-line data
// list.
constexpr int kPageTimeShare = 0;
constexpr int kPageKline = 1;
constexpr int kPageEmpty = 2;
// QuoteViewMenu.cpp compares GetChartTab() with a literal 3 to stay on the data list after a
// period change, so this number cannot change alone.
constexpr int kPageKlineList = 3;

enum MainIndicator { kMainMa = 1, kMainBoll = 2, kMainPubu = 3 };
constexpr int kMaLabels = 5;

// The search starts at root, so panes can reuse a label name and each still gets its own text. A
// missing label is skipped.
void SetText(SWindow &root, const wchar_t *name, const SStringW &text) {
  if (SWindow *label = root.FindChildByName(name)) label->SetWindowText(text);
}

}  // namespace

// Menu items 301 to 304 arrive here as 0 to 3. The board clears the contract of both chart windows
// and returns early; the chart modes end at the side panel, even when ShowKlineList() loads
// nothing. An unknown mode changes nothing.
void SQuoteView::ShowView(uint32_t mode) {
  auto *fs = Child<SFSViewWnd>(L"spr_fsview");
  switch (mode) {
    case kModeBoard:
      if (fs != nullptr) fs->ClearKlineContract();
      // The K-line window follows its pushes as a quote observer.
      if (auto *kl = dynamic_cast<CQuoteNotify *>(Child<SKlViewWnd>(L"spr_klview"))) kl->ClearKlineContract();
      if (m_pViewTab != nullptr) m_pViewTab->SetCurSel(0);
      return;
    case kModeTimeShare:
      if (m_pViewTab != nullptr) m_pViewTab->SetCurSel(1);
      SetChartTab(kPageTimeShare);
      SetTitle(m_contractInfo);
      if (fs != nullptr) fs->SetContract(m_contractInfo);
      break;
    case kModeKline: ShowKline(); break;
    case kModeKlineList: ShowKlineList(); break;
    default: return;
  }
  GiveToSidePanel(m_contractInfo, false);
}

// The period is read from m_nPeriod, so a new one has to be stored before the call. EventKCycle
// goes out even if the K-line window is absent.
void SQuoteView::ShowKline() {
  if (m_pViewTab != nullptr) m_pViewTab->SetCurSel(1);
  SetChartTab(kPageKline);
  SetTitle(m_contractInfo, PeriodLabel(m_nPeriod, m_nCustomCount));
  if (auto *kl = Child<SKlViewWnd>(L"spr_klview")) {
    kl->SetContract(m_contractInfo, m_nPeriod);
    kl->SetCustomCount(m_nCustomCount);
    WriteMainIndicatorTitle(*kl);
    WriteSubIndicatorTitles(*kl);
  }
  EventKCycle cycle(this);
  cycle.m_period = m_nPeriod;
  cycle.m_customCount = m_nCustomCount;
  FireEvent(cycle);
}

void SQuoteView::ShowKlineList() {
  if (m_pViewTab != nullptr) m_pViewTab->SetCurSel(1);
  // The page shown before the switch decides the outcome. From the time-sharing page (0) the chart
  // goes to the empty page (2) and nothing is loaded; from the empty page it stays there. From the
  // K-line chart (1) or the list itself (3) the list is loaded afresh.
  const int page = GetChartTab();
  if (page == kPageTimeShare) SetChartTab(kPageEmpty);
  if (page == kPageTimeShare || page == kPageEmpty) return;

  SetChartTab(kPageKlineList);
  SetTitle(m_contractInfo, PeriodLabel(m_nPeriod, m_nCustomCount));
  if (auto *list = Child<SMCListView>(L"mclv_kllist")) {
    if (auto *bars = dynamic_cast<CKlineListMcAdapter *>(list->GetMcAdapter())) {
      // Old rows go first and the list is told at once, so bars of the previous contract or period
      // do not stand under the new title.
      bars->Clear();
      bars->notifyDataSetChanged();
      bars->SetKlineType(m_nPeriod);
      bars->SetPriceDecimals(DecimalPlaces(m_contractInfo.m_commodity.m_tickSize));
      // A registration on the same contract would keep its old period.
      bars->ClearKlineContract();
      if (CContract *contract = FindContractOf(m_contractInfo)) bars->SetKlineContract(contract, m_nPeriod);
    }
    // The request goes out even if no contract was found to register above. It lacks the custom
    // count, which travels in the EventKCycle below.
    EventKlWndGetData request(this);
    request.m_exchangeNo = m_contractInfo.m_commodity.m_exchange.m_exchangeNo;
    request.m_commodityNo = m_contractInfo.m_commodity.m_commodityNo;
    request.m_commodityType = m_contractInfo.m_commodity.m_commodityType;
    request.m_contractNo = m_contractInfo.m_contractNo;
    request.m_period = m_nPeriod;
    request.m_isMain = m_contractInfo.m_isMain;
    FireEvent(request);
  }
  EventKCycle cycle(this);
  cycle.m_period = m_nPeriod;
  cycle.m_customCount = m_nCustomCount;
  FireEvent(cycle);
}

void SQuoteView::WriteMainIndicatorTitle(SKlViewWnd &kl) {
  SKlView *view = kl.GetKlView();
  if (view == nullptr) return;
  const CIdxConfig &config = CIdxConfig::getSingleton();
  switch (view->GetMainIndicator()) {
    // With values 5, 10, 20, 40 and 60 the name reads MA组合(5,10,20,40,60), and txt_kl_index1 to
    // txt_kl_index5 read MA5 to MA60.
    case kMainMa: {
      const auto n = config.GetMa();
      SetText(kl, L"txt_kl_name",
              FsFormat(L"MA组合(%d,%d,%d,%d,%d)", n[0].m_value, n[1].m_value, n[2].m_value, n[3].m_value,
                       n[4].m_value).c_str());
      for (int k = 0; k < kMaLabels; ++k) {
        SWindow *label = kl.FindChildByName(FsFormat(L"txt_kl_index%d", k + 1).c_str());
        if (label == nullptr) continue;
        label->SetWindowText(FsFormat(L"MA%d ", n[k].m_value).c_str());
        label->SetVisible(TRUE, TRUE);
      }
      if (SWindow *sixth = kl.FindChildByName(L"txt_kl_index6")) sixth->SetVisible(FALSE, TRUE);
      return;
    }
    case kMainBoll: {
      const auto p = config.GetBoll();
      SetText(kl, L"txt_kl_name", FsFormat(L"BOLL(%d,%d,%d)", p[0].m_value, p[1].m_value, p[2].m_value).c_str());
      return;
    }
    case kMainPubu: {
      const auto m = config.GetPubu();
      // The doubled parenthesis is the title as the program has always shown it.
      SetText(kl, L"txt_kl_name",
              FsFormat(L"PUBU(%d,%d,%d,%d,%d,%d))", m[0].m_value, m[1].m_value, m[2].m_value, m[3].m_value,
                       m[4].m_value, m[5].m_value).c_str());
      return;
    }
    default: return;  // VEZ and DDHX keep their titles
  }
}

// Includes the last pane and does not test visibility, so hidden panes get their titles too. Panes
// without ka_1 are passed over.
void SQuoteView::WriteSubIndicatorTitles(SKlViewWnd &kl) {
  const CIdxConfig &config = CIdxConfig::getSingleton();
  for (int i = 1; i < kl.GetPaneCount(); ++i) {
    SSplitPane *pane = kl.GetPane(i);
    if (auto *sub = pane->FindChildByName2<CKAssistView>(L"ka_1"))
      SetText(*pane, L"txt_kv_name", SubIndicatorTitle(sub->GetIndicator(), config));
  }
}

// ---- the main window's operations

int SQuoteView::GetViewTab() const { return m_pViewTab != nullptr ? m_pViewTab->GetCurSel() : 0; }

// Yields 0 without a chart view, the same number as the time-sharing page, so the K-line
// operations below then do nothing.
int SQuoteView::GetChartTab() const { return m_pChartView != nullptr ? m_pChartView->GetPage() : 0; }

void SQuoteView::SetChartTab(int page) {
  if (m_pChartView != nullptr) m_pChartView->SelectPage(page);
}

// Unlike ShowView(), this loads no contract into the time-sharing window and leaves the side panel
// and view tab as they are.
void SQuoteView::ReturnToTimeShare() {
  SetChartTab(kPageTimeShare);
  SetTitle(m_contractInfo);
  if (auto *kl = dynamic_cast<CQuoteNotify *>(Child<SKlViewWnd>(L"spr_klview"))) kl->ClearKlineContract();
}

void SQuoteView::ZoomKline(int step) {
  if (GetChartTab() != kPageKline) return;
  if (auto *kl = Child<SKlViewWnd>(L"spr_klview")) kl->Zoom(step);
}

void SQuoteView::MoveKlineCursor(bool next) {
  if (GetChartTab() != kPageKline) return;
  if (auto *kl = Child<SKlViewWnd>(L"spr_klview")) kl->MoveCursor(next);
}

// The view tab is tested too, because ShowView() leaves the chart page on K-line when the board
// comes to the front.
bool SQuoteView::CloseKlineCrosshair() {
  if (GetViewTab() != 1 || GetChartTab() != kPageKline) return false;
  auto *kl = Child<SKlViewWnd>(L"spr_klview");
  return kl != nullptr && kl->CloseCrosshair();
}

}  // namespace SOUI
