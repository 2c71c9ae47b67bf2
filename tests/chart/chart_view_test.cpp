// The chart page ("charview") and its splitter ("chartviewsplit") built
// from LAYOUT_CHART_VIEW off screen: the layout the quote view relies on,
// the page selection, and the reset of the chart windows that selecting
// the K-line page makes.
#include <soui/controls/STabCtrl.h>

#include "chart/ChartInfoView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart_page_fixture.h"

namespace {

using namespace SOUI;

// Counts the adapter's notifications.
class CountingObserver : public TObjRefImpl<ILvDataSetObserver> {
 public:
  void onChanged() override { ++changed; }
  void onInvalidated() override {}
  int changed = 0;
};

std::vector<CKlineBar> Bars(int count) {
  std::vector<CKlineBar> bars(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    bars[static_cast<size_t>(i)].time = CTime(2026, 12, 16, 9, i, 0);
    bars[static_cast<size_t>(i)].open = bars[static_cast<size_t>(i)].close = 4000 + i;
  }
  return bars;
}

class ChartViewTest : public ChartPageFixture {
 protected:
  void TearDown() override {
    ForgetBars();
    ChartPageFixture::TearDown();
  }

  // The state selecting the K-line page undoes: the time-sharing window on
  // the contract's one-minute K-lines, bars in the K-line window, every sub
  // pane shown and the second one at a height of its own.
  void MakeChartsBusy() {
    m_contract = &AddMarketContract(L"SHFE", 'F', L"rb", L"2701", 1);
    if (SFSViewWnd *fs = FsWindow()) fs->SetKlineContract(m_contract, 1);
    if (SKlViewWnd *kl = KlWindow()) {
      m_bars = KlBars();
      ASSERT_NE(m_bars, nullptr);
      m_bars->SetBars(Bars(20));
      m_bars->notifyDataSetChanged();
      m_bars->registerDataSetObserver(&m_observer);
      for (int i = 1; i < kl->GetPaneCount(); ++i) kl->ShowPane(i);
      kl->GetPane(2)->SetAttribute(L"idealSize", L"95");
      m_host->UpdateWindow();
    }
  }
  // A chart page whose tab control holds `pages`, made busy.
  void BuildPages(const wchar_t *pages) {
    ForgetBars();
    const std::wstring xml = std::wstring(L"<charview name=\"commodity_chart_view\" pos=\"0,0,-0,-0\">"
                                          L"<tabctrl name=\"tab_commodity_chart\" pos=\"0,0,-0,-0\" tabHeight=\"0\">") +
                             pages + L"</tabctrl></charview>";
    Build(xml.c_str());
    MakeChartsBusy();
  }
  // Stops counting the K-line bars' notifications, before their window goes.
  void ForgetBars() {
    if (m_bars != nullptr) m_bars->unregisterDataSetObserver(&m_observer);
    m_bars = nullptr;
    m_observer.changed = 0;
  }
  bool FsFollowsKlines() const {
    const std::vector<CQuoteNotify *> &observers = m_contract->m_klineObservers[1];
    return std::find(observers.begin(), observers.end(), FsWindow()) != observers.end();
  }

  CContract *m_contract = nullptr;
  CKlMcAdapter *m_bars = nullptr;
  CountingObserver m_observer;
};

TEST_F(ChartViewTest, LayoutPutsTheFourChartPagesBesideTheSidePanel) {
  BuildPage();
  EXPECT_STREQ(m_page->GetObjectClass(), L"charview");
  EXPECT_EQ(m_page->GetObjectType(), SWindow::GetClassType());

  auto *split = Find<SCChartViewSplit>(L"chart_view_main");
  ASSERT_NE(split, nullptr);
  EXPECT_TRUE(split->IsClass(L"splitcol"));
  ASSERT_EQ(split->GetPaneCount(), 2);
  EXPECT_TRUE(split->GetSeparatorRect(0).IsRectEmpty());
  EXPECT_EQ(split->GetPane(0)->GetWindowRect().Width(), kWidth - 280);
  EXPECT_EQ(split->GetPane(1)->GetWindowRect().Width(), 280);
  EXPECT_EQ(Find<SChartInfoView>(L"chart_view_info")->GetParent(), split->GetPane(1));

  SWindow *title = Find<SWindow>(L"txt_contractdesc");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->GetWindowRect().Height(), kTitleHeight);

  auto *tab = Find<STabCtrl>(L"tab_commodity_chart");
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(tab->GetTabHeight(), 0);
  ASSERT_EQ(tab->GetItemCount(), 4);
  EXPECT_EQ(FsWindow()->GetParent(), tab->GetPage(0));
  EXPECT_EQ(KlWindow()->GetParent(), tab->GetPage(1));
  EXPECT_EQ(tab->GetPage(2)->GetWindow(GSW_FIRSTCHILD), nullptr);
  EXPECT_EQ(Find<SWindow>(L"mclv_kllist")->GetParent(), tab->GetPage(3));
  EXPECT_EQ(KlWindow()->GetClientRect().Height(), kHeight - kTitleHeight);
  EXPECT_EQ(m_page->GetPage(), 0);
}

// Whatever the window's height, the second sub pane gets whole hundredths
// of it: 600 and 650 pixels both give 180; visible or hidden, it is moved.
TEST_F(ChartViewTest, KlinePageResetsTheChartWindowsEvenWhenAlreadyShown) {
  struct Case {
    int klHeight;
    bool secondPaneShown;
    int paneHeight;
  };
  for (const Case c : {Case{600, true, 180}, Case{650, true, 180}, Case{650, false, 180}, Case{699, true, 180}}) {
    SCOPED_TRACE(c.klHeight);
    BuildPage(c.klHeight + kTitleHeight);
    ASSERT_TRUE(m_page->SelectPage(1));
    m_host->UpdateWindow();
    MakeChartsBusy();
    SKlViewWnd *kl = KlWindow();
    ASSERT_EQ(kl->GetClientRect().Height(), c.klHeight);
    if (!c.secondPaneShown) kl->HidePane(2);
    const int paneTop = kl->GetPane(2)->GetWindowRect().top;
    ASSERT_TRUE(FsFollowsKlines());

    EXPECT_TRUE(m_page->SelectPage(1));
    EXPECT_EQ(m_page->GetPage(), 1);
    EXPECT_FALSE(FsFollowsKlines());
    EXPECT_EQ(m_bars->getCount(), 0);
    EXPECT_EQ(m_observer.changed, 1);
    SSplitPane *second = kl->GetPane(2);
    EXPECT_EQ(second->GetWindowRect().top, paneTop);
    EXPECT_EQ(second->GetWindowRect().Height(), c.paneHeight);
    EXPECT_EQ(second->GetIdealSize(1000), 300);  // "%30"
    EXPECT_EQ(second->IsVisible(FALSE) != FALSE, c.secondPaneShown);
    EXPECT_TRUE(kl->IsPaneVisible(1));
    EXPECT_FALSE(kl->IsPaneVisible(3));
    EXPECT_FALSE(kl->IsPaneVisible(4));

    ForgetBars();
    m_host.reset();
  }
}

TEST_F(ChartViewTest, OtherPagesChangeNothingButTheSelection) {
  for (int page : {0, 2, 3, 0}) {
    SCOPED_TRACE(page);
    BuildPage();
    ASSERT_TRUE(m_page->SelectPage(page == 0 ? 3 : 0));
    MakeChartsBusy();
    SKlViewWnd *kl = KlWindow();
    const CRect second = kl->GetPane(2)->GetWindowRect();

    EXPECT_TRUE(m_page->SelectPage(page));
    EXPECT_EQ(m_page->GetPage(), page);
    EXPECT_EQ(Find<STabCtrl>(L"tab_commodity_chart")->GetCurSel(), page);
    EXPECT_TRUE(FsFollowsKlines());
    EXPECT_EQ(m_bars->getCount(), 20);
    EXPECT_EQ(m_observer.changed, 0);
    EXPECT_EQ(kl->GetPane(2)->GetWindowRect(), second);
    EXPECT_EQ(kl->GetPane(2)->GetIdealSize(1000), 95);
    EXPECT_TRUE(kl->IsPaneVisible(3));
    EXPECT_TRUE(kl->IsPaneVisible(4));

    ForgetBars();
    m_host.reset();
  }
}

TEST_F(ChartViewTest, WithoutTabControlThereIsPageZeroAndNoSelection) {
  Build(L"<charview name=\"commodity_chart_view\" pos=\"0,0,-0,-0\"><text name=\"txt_contractdesc\"/></charview>");
  ASSERT_NE(m_page, nullptr);
  EXPECT_EQ(m_page->GetPage(), 0);
  EXPECT_FALSE(m_page->SelectPage(1));
  EXPECT_FALSE(m_page->SelectPage(0));
}

// A page without one of the two chart windows still does the other's steps.
TEST_F(ChartViewTest, AMissingChartWindowSkipsOnlyItsOwnStep) {
  BuildPages(L"<page/><page><include src=\"LAYOUT:CHART_KL_VIEW\"/></page>");
  ASSERT_EQ(FsWindow(), nullptr);
  EXPECT_TRUE(m_page->SelectPage(1));
  EXPECT_EQ(m_bars->getCount(), 0);
  EXPECT_EQ(KlWindow()->GetPane(2)->GetIdealSize(1000), 300);
  EXPECT_FALSE(KlWindow()->IsPaneVisible(3));

  BuildPages(L"<page><include src=\"LAYOUT:CHART_FS_VIEW\"/></page><page/>");
  ASSERT_EQ(KlWindow(), nullptr);
  EXPECT_TRUE(m_page->SelectPage(1));
  EXPECT_EQ(m_page->GetPage(), 1);
  EXPECT_FALSE(FsFollowsKlines());
}

}  // namespace
