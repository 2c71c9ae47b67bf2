// The page commands of the tool bar on the active quote view: time-sharing
// chart, home, back, the K-line zoom, and the reset of the period buttons.
#include "Common/AppEvents.h"
#include "chart/ActiveQuoteView.h"
#include "chart/QuoteView.h"
#include "controls/FSViewWnd.h"
#include "controls/KlView.h"
#include "controls/KlViewItemLocator.h"
#include "controls/KlViewWnd.h"

#include "support/main_window_fixture.h"

#include <soui/controls/SListView.h>

#include <string>
#include <vector>

namespace {

class ViewCommandsTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    OpenMainWindow();
    ASSERT_NE(ActiveQuoteView, nullptr);
    m_view = ActiveQuoteView;
    m_board = m_view->FindChildByName2<SOUI::SMCListView>(L"mclv_quotation");
    ASSERT_NE(m_board, nullptr);
  }
  // Selects the fixture's contract on the board, as a click would.
  void SelectFixtureRow() {
    m_board->SetSel(0, TRUE);
    ASSERT_EQ(m_view->GetContractInfo().m_contractNo, SOUI::SStringW(kFixtureContract));
  }
  void Click(const wchar_t *name) { KitDriver(m_window.get()).Click(name); }
  bool Checked(const wchar_t *name) { return Find(name)->IsChecked() != FALSE; }

  SOUI::SQuoteView *m_view = nullptr;
  SOUI::SMCListView *m_board = nullptr;
};

TEST_F(ViewCommandsTest, TimeSharingCommandShowsTheSelectedContractAndResetsThePeriods) {
  // Without a selected row nothing changes.
  Click(L"btn_fsview");
  EXPECT_EQ(m_boxes.TakeTexts(), std::vector<std::wstring>{L"请选择一个合约"});
  EXPECT_EQ(m_view->GetViewTab(), 0);

  SelectFixtureRow();
  Find(L"btn_k_5")->SetCheck(TRUE);
  Find(L"rdo_kl_5")->SetCheck(TRUE);
  Click(L"btn_fsview");
  EXPECT_TRUE(m_boxes.Take().empty());
  EXPECT_EQ(m_view->GetViewTab(), 1);
  EXPECT_EQ(m_view->GetChartTab(), 0);
  const CContractInfo &shown = m_view->GetContractInfo();
  EXPECT_EQ(SOUI::SStringW(Find(L"txt_contractdesc")->GetWindowText()),
            shown.m_contractName + L"(" + shown.m_contractCode + L")");
  auto *fs = m_view->FindChildByName2<SOUI::SFSViewWnd>(L"spr_fsview");
  EXPECT_EQ(fs->GetContractInfo().m_contractNo, SOUI::SStringW(kFixtureContract));
  EXPECT_FALSE(Checked(L"rdo_kl_5"));
  EXPECT_FALSE(Checked(L"btn_k_5"));  // the reset the command fires
}

TEST_F(ViewCommandsTest, HomeShowsTheBoardAndUnchecksEveryPeriodButton) {
  SelectFixtureRow();
  m_view->ShowView(SOUI::SQuoteView::kModeKline);
  for (const wchar_t *name : {L"btn_k_day", L"btn_k_anymin", L"rdo_kl_day"}) Find(name)->SetCheck(TRUE);
  Click(L"btn_home");
  EXPECT_EQ(m_view->GetViewTab(), 0);
  for (const wchar_t *name : {L"btn_k_day", L"btn_k_anymin", L"rdo_kl_day"}) EXPECT_FALSE(Checked(name)) << name;
}

TEST_F(ViewCommandsTest, PeriodResetFromAQuoteViewUnchecksThePeriodButtons) {
  Find(L"btn_k_week")->SetCheck(TRUE);
  EventKPeriodReset reset(m_view);
  m_view->FireEvent(reset);
  EXPECT_FALSE(Checked(L"btn_k_week"));
}

TEST_F(ViewCommandsTest, BackStepsOnePageBack) {
  SelectFixtureRow();
  struct Case {
    int viewTab;   // -1: the board
    int chartTab;  // the page shown
    int viewTabAfter;
    int chartTabAfter;
  };
  const Case cases[] = {
      {0, 0, 0, 0},  // the board: nothing
      {1, 0, 0, 0},  // time-sharing chart: the board
      {1, 1, 1, 0},  // K-line chart: the time-sharing chart
      {1, 3, 1, 1},  // K-line data list: the K-line chart
      {1, 2, 1, 2},  // time-sharing list: nothing
  };
  for (const Case &c : cases) {
    m_view->ShowView(c.viewTab == 0 ? SOUI::SQuoteView::kModeBoard : SOUI::SQuoteView::kModeTimeShare);
    if (c.viewTab == 1) m_view->SetChartTab(c.chartTab);
    ASSERT_EQ(m_view->GetChartTab(), c.chartTab);
    Find(L"rdo_kl_30")->SetCheck(TRUE);
    Click(L"btn_back");
    EXPECT_EQ(m_view->GetViewTab(), c.viewTabAfter) << c.chartTab;
    if (c.viewTabAfter == 1) {
      EXPECT_EQ(m_view->GetChartTab(), c.chartTabAfter) << c.chartTab;
    }
    EXPECT_FALSE(Checked(L"rdo_kl_30"));
  }
}

TEST_F(ViewCommandsTest, ZoomWidensAndNarrowsTheShownKlineChartByTwentyPixels) {
  SelectFixtureRow();
  m_view->ShowView(SOUI::SQuoteView::kModeKline);
  auto *kl = m_view->FindChildByName2<SOUI::SKlViewWnd>(L"spr_klview");
  SOUI::SKlViewItemLocator *locator = kl->GetKlView()->GetItemLocator();
  ASSERT_NE(locator, nullptr);
  const int scale = locator->GetScale();
  Click(L"btn_enlarge");
  EXPECT_EQ(locator->GetScale(), scale + 20);
  Click(L"btn_narrow");
  Click(L"btn_narrow");
  EXPECT_EQ(locator->GetScale(), scale - 20);
  // Not on the K-line chart: nothing.
  m_view->SetChartTab(0);
  Click(L"btn_enlarge");
  EXPECT_EQ(locator->GetScale(), scale - 20);
}

}  // namespace
