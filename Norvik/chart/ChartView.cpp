#include "chart/ChartView.h"

#include <soui/controls/STabCtrl.h>

#include "controls/FSViewWnd.h"
#include "controls/KlMcAdapter.h"
#include "controls/KlView.h"
#include "controls/KlViewWnd.h"

namespace SOUI {

namespace {

constexpr int kKlinePage = 1;
// The second sub-chart pane of the K-line window comes back at 30 % of the
// window's height ("%30"); the panes after it are hidden.
constexpr int kSecondSubPane = 2;
constexpr int kSecondSubPanePercent = 30;
constexpr int kFirstExtraSubPane = 3;
constexpr int kLastExtraSubPane = 4;

}  // namespace

BOOL SChartView::CreateChildren(pugi::xml_node xmlNode) {
  if (!SWindow::CreateChildren(xmlNode)) return FALSE;
  m_pTab = FindChildByName2<STabCtrl>(L"tab_commodity_chart");
  return TRUE;
}

int SChartView::GetPage() const { return m_pTab != nullptr ? m_pTab->GetCurSel() : 0; }

bool SChartView::SelectPage(int page) {
  if (m_pTab == nullptr) return false;
  if (page != m_pTab->GetCurSel()) m_pTab->SetCurSel(page);
  if (page == kKlinePage) ResetChartWindows();
  return true;
}

void SChartView::ResetChartWindows() {
  if (auto *fs = m_pTab->FindChildByName2<SFSViewWnd>(L"spr_fsview")) fs->ClearKlineContract();

  auto *kl = m_pTab->FindChildByName2<SKlViewWnd>(L"spr_klview");
  if (kl == nullptr) return;
  if (SKlView *view = kl->GetKlView()) {
    if (auto *bars = dynamic_cast<CKlMcAdapter *>(view->GetAdapter())) {
      bars->ClearBars();
      bars->notifyDataSetChanged();
    }
  }
  // Moved at once, so the pane has its height before the next layout;
  // the ideal size keeps it there afterwards. Whole hundredths of the
  // height first: 650 pixels give 180, as 600 do.
  if (SSplitPane *pane = kl->GetPane(kSecondSubPane)) {
    const int height = kl->GetClientRect().Height();
    CRect rc = pane->GetWindowRect();
    rc.bottom = rc.top + height / 100 * kSecondSubPanePercent;
    pane->Move(&rc);
    pane->SetAttribute(L"idealSize", L"%30");
  }
  for (int i = kFirstExtraSubPane; i <= kLastExtraSubPane; ++i) kl->HidePane(i);
}

}  // namespace SOUI
