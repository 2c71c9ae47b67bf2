// The quote view's chart modes off screen: the pages each mode shows, what
// it loads, the titles it writes and the events it fires.
#include "quote_view_fixture.h"

#include <algorithm>

#include "Window/Adapter/KlineListMcAdapter.h"
#include "controls/KAssistView.h"
#include "controls/KDrawView.h"
#include "controls/KlMcAdapter.h"
#include "controls/KlView.h"

namespace {

using SOUI::SQuoteView;
using SOUI::SWindow;
using Log = std::vector<std::wstring>;

class QuoteViewModesTest : public QuoteViewFixture {
 protected:
  // The board's row `row` as the current contract (SHFE's board).
  void Choose(int row) {
    Board()->SetSel(row, TRUE);
    m_host->Take();
  }
  std::wstring KlText(const wchar_t *name) const { return Kl()->FindChildByName(name)->GetWindowText().str(); }
  bool KlShown(const wchar_t *name) const { return Kl()->FindChildByName(name)->IsVisible(FALSE) != FALSE; }
  CKlineListMcAdapter *KlineList() const {
    return dynamic_cast<CKlineListMcAdapter *>(Find<SOUI::SMCListView>(L"mclv_kllist")->GetMcAdapter());
  }
  static bool Observes(CContract *contract, int period, CQuoteNotify *observer) {
    const auto &list = contract->m_klineObservers[period];
    return std::find(list.begin(), list.end(), observer) != list.end();
  }
};

TEST_F(QuoteViewModesTest, ModeTwoLoadsTheKlineChartWithTheViewsPeriodAndTitles) {
  Choose(1);  // 螺纹2105
  m_view->SetPeriod(13);
  m_view->SetCustomPeriodCount(3);
  m_view->ShowView(SQuoteView::kModeKline);
  EXPECT_EQ(m_view->GetViewTab(), 1);
  EXPECT_EQ(m_view->GetChartTab(), 1);
  EXPECT_EQ(Title(), L"螺纹2105(rb2105)<3天>");
  EXPECT_EQ(Kl()->GetContractInfo().m_contractCode.str(), L"rb2105");
  EXPECT_EQ(Kl()->GetPeriod(), 13);
  EXPECT_EQ(Kl()->GetCustomCount(), 3);
  EXPECT_EQ(SidePanel()->GetContractInfo().m_contractCode.str(), L"rb2105");
  EXPECT_EQ(m_host->Take(), (Log{L"on_kcycle 13,3"}));

  // MA: the title with the parameters, "MA%d " labels shown, the sixth hidden.
  EXPECT_EQ(KlText(L"txt_kl_name"), L"MA组合(5,10,20,40,60)");
  const wchar_t *const ma[] = {L"MA5 ", L"MA10 ", L"MA20 ", L"MA40 ", L"MA60 "};
  for (int k = 0; k < 5; ++k) {
    const std::wstring name = L"txt_kl_index" + std::to_wstring(k + 1);
    EXPECT_EQ(KlText(name.c_str()), ma[k]);
    EXPECT_TRUE(KlShown(name.c_str())) << k;
  }
  EXPECT_FALSE(KlShown(L"txt_kl_index6"));

  // Sub-pane titles from the panes' indicators and the parameters, shown or
  // hidden; MACD能量棒 has none.
  for (int i = 1; i <= 4; ++i) {
    auto *pane = Kl()->GetPane(i);
    pane->FindChildByName2<SOUI::CKAssistView>(L"ka_1")->SetIndicator(i == 1 ? 1 : i == 2 ? 10 : i == 3 ? 11 : 6);
  }
  m_view->ShowView(SQuoteView::kModeKline);
  const wchar_t *const changed[] = {L"VR(26)", L"PSY(12,6)", L"", L"BIAS(6,12,24)"};
  for (int i = 1; i <= 4; ++i)
    EXPECT_EQ(Kl()->GetPane(i)->FindChildByName(L"txt_kv_name")->GetWindowText().str(), changed[i - 1]) << i;
}

TEST_F(QuoteViewModesTest, ModeTwoWritesTheMainTitleOfEachIndicator) {
  Choose(1);
  struct {
    int code;
    const wchar_t *title;
  } const cases[] = {
      {2, L"BOLL(26,26,2)"},
      {3, L"PUBU(4,6,9,13,18,24))"},  // the doubled parenthesis stays
      {4, L"untouched"},
      {5, L"untouched"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.code);
    Kl()->FindChildByName(L"txt_kl_name")->SetWindowText(L"untouched");
    Kl()->GetKlView()->SetMainIndicator(c.code);
    m_view->ShowView(SQuoteView::kModeKline);
    EXPECT_EQ(KlText(L"txt_kl_name"), c.title);
  }
}

TEST_F(QuoteViewModesTest, ModeOneLoadsTheTimeSharingChart) {
  Choose(3);
  m_view->ShowView(SQuoteView::kModeTimeShare);
  EXPECT_EQ(m_view->GetViewTab(), 1);
  EXPECT_EQ(m_view->GetChartTab(), 0);
  EXPECT_EQ(Title(), L"沪铜2101(cu2101)");
  EXPECT_EQ(Fs()->GetContractInfo().m_contractCode.str(), L"cu2101");
  EXPECT_EQ(SidePanel()->GetContractInfo().m_contractCode.str(), L"cu2101");
  EXPECT_TRUE(m_host->Take().empty());
}

TEST_F(QuoteViewModesTest, ModeThreeFromTheTimeSharingPageOnlyShowsTheEmptyPage) {
  Choose(3);
  m_view->ShowView(SQuoteView::kModeTimeShare);
  Choose(4);
  m_view->ShowView(SQuoteView::kModeKlineList);
  EXPECT_EQ(m_view->GetChartTab(), 2);
  EXPECT_EQ(Title(), L"沪铜2101(cu2101)");
  EXPECT_EQ(SidePanel()->GetContractInfo().m_contractCode.str(), L"cu2103");
  EXPECT_TRUE(m_host->Take().empty());
  // From the empty page it stays there.
  m_view->ShowView(SQuoteView::kModeKlineList);
  EXPECT_EQ(m_view->GetChartTab(), 2);
  EXPECT_TRUE(m_host->Take().empty());
}

TEST_F(QuoteViewModesTest, ModeThreeFillsTheKlineListOfTheViewsPeriod) {
  Choose(0);  // the alias row of rb2110: is-main set
  m_view->SetPeriod(6);
  m_view->ShowView(SQuoteView::kModeKline);
  m_host->Take();
  m_view->ShowView(SQuoteView::kModeKlineList);
  EXPECT_EQ(m_view->GetChartTab(), 3);
  EXPECT_EQ(Title(), L"螺纹主(rb2110)<日线>");
  CContract *rb2110 = ContractOf(L"SHFE", L"rb", L"2110");
  EXPECT_TRUE(Observes(rb2110, 6, KlineList()));
  EXPECT_EQ(KlineList()->getCount(), 0);
  EXPECT_EQ(m_host->Take(), (Log{L"on_kl_getdata SHFE,rb,70,2110,6,1", L"on_kcycle 6,0"}));

  // Another period on the same contract moves the registration; from the
  // list page itself it refills the list.
  m_view->SetPeriod(1);
  m_view->ShowView(SQuoteView::kModeKlineList);
  EXPECT_FALSE(Observes(rb2110, 6, KlineList()));
  EXPECT_TRUE(Observes(rb2110, 1, KlineList()));
  EXPECT_EQ(m_host->Take(), (Log{L"on_kl_getdata SHFE,rb,70,2110,1,1", L"on_kcycle 1,0"}));

}

// The market tree no longer holds the current contract (the tree was
// rebuilt after the board was filled): the list subscribes to nothing and
// leaves its previous contract, and the bars are still asked for.
TEST_F(QuoteViewModesTest, ModeThreeForAContractOutsideTheTreeSubscribesNothingAndStillAsks) {
  Choose(1);  // 螺纹2105
  m_view->ShowView(SQuoteView::kModeKline);
  m_view->ShowView(SQuoteView::kModeKlineList);
  CContract *rb2105 = ContractOf(L"SHFE", L"rb", L"2105");
  ASSERT_TRUE(Observes(rb2105, 0, KlineList()));

  Choose(4);  // 沪铜2103
  auto &contracts = FindExchange(L"SHFE")->FindCommodity(L"cu")->m_contracts;
  auto held = contracts.extract(L"2103");  // kept alive: the board's row still observes it
  ASSERT_FALSE(held.empty());
  m_view->ShowView(SQuoteView::kModeKlineList);
  EXPECT_EQ(m_view->GetChartTab(), 3);
  EXPECT_EQ(Title(), L"沪铜2103(cu2103)<1分钟>");
  EXPECT_FALSE(Observes(rb2105, 0, KlineList()));
  for (const auto &entry : held.mapped().m_klineObservers) {
    const auto &list = entry.second;
    EXPECT_EQ(std::count(list.begin(), list.end(), static_cast<CQuoteNotify *>(KlineList())), 0);
  }
  EXPECT_EQ(KlineList()->getCount(), 0);
  EXPECT_EQ(m_host->Take(), (Log{L"on_kl_getdata SHFE,cu,70,2103,0,0", L"on_kcycle 0,0"}));
  EXPECT_EQ(SidePanel()->GetContractInfo().m_contractCode.str(), L"cu2103");
  contracts.insert(std::move(held));
}

TEST_F(QuoteViewModesTest, ModeZeroShowsTheBoardAndDropsTheChartsKlineSubscriptions) {
  Choose(3);
  m_view->ShowView(SQuoteView::kModeKline);
  m_view->ShowView(SQuoteView::kModeTimeShare);
  // As the time-sharing chart follows the day's minutes once its data came.
  CContract *cu2101 = ContractOf(L"SHFE", L"cu", L"2101");
  Fs()->SetKlineContract(cu2101, 0);
  ASSERT_TRUE(Observes(cu2101, 0, Fs()));
  m_host->Take();
  m_view->ShowView(SQuoteView::kModeBoard);
  EXPECT_EQ(m_view->GetViewTab(), 0);
  EXPECT_EQ(m_view->GetChartTab(), 0);  // the chart page stays as it was
  EXPECT_TRUE(m_host->Take().empty());
  for (const auto &entry : cu2101->m_klineObservers) {
    const auto &list = entry.second;
    EXPECT_EQ(std::count(list.begin(), list.end(), static_cast<CQuoteNotify *>(Fs())), 0);
    EXPECT_EQ(std::count(list.begin(), list.end(), dynamic_cast<CQuoteNotify *>(Kl())), 0);
  }
}

TEST_F(QuoteViewModesTest, ZoomActsOnlyOnTheKlinePage) {
  Choose(1);
  m_view->ShowView(SQuoteView::kModeTimeShare);
  const int width = Kl()->GetKlView()->GetItemWidth();
  m_view->ZoomKline(20);
  EXPECT_EQ(Kl()->GetKlView()->GetItemWidth(), width);

  m_view->ShowView(SQuoteView::kModeKline);
  m_view->ZoomKline(20);
  EXPECT_GT(Kl()->GetKlView()->GetItemWidth(), width);
}

TEST_F(QuoteViewModesTest, ArrowStepsActOnlyOnTheKlinePage) {
  Choose(1);
  m_view->ShowView(SQuoteView::kModeKline);
  std::vector<CKlineBar> bars(40);
  for (int i = 0; i < 40; ++i) {
    bars[static_cast<size_t>(i)].time = CTime(2026, 12, 16, 9, 0, 0) + CTimeSpan(0, 0, i, 0);
    bars[static_cast<size_t>(i)].open = bars[static_cast<size_t>(i)].close = 4000 + i;
  }
  auto *adapter = dynamic_cast<CKlMcAdapter *>(Kl()->GetKlView()->GetAdapter());
  ASSERT_NE(adapter, nullptr);
  adapter->SetBars(bars);
  adapter->notifyDataSetChanged();
  Kl()->GetKlView()->ScrollToBar(40);
  Settle();
  ASSERT_EQ(Kl()->GetKlView()->GetFirstVisibleIndex() + Kl()->GetKlView()->GetVisibleCount(), 40);

  m_view->MoveKlineCursor(false);
  EXPECT_TRUE(Kl()->GetDrawView()->IsCrosshairOn());
  EXPECT_EQ(Kl()->GetCursorIndex(), 39);
  m_view->MoveKlineCursor(false);
  EXPECT_EQ(Kl()->GetCursorIndex(), 38);
  m_view->MoveKlineCursor(true);
  EXPECT_EQ(Kl()->GetCursorIndex(), 39);

  m_view->SetChartTab(0);  // the time-sharing chart
  m_view->MoveKlineCursor(false);
  EXPECT_EQ(Kl()->GetCursorIndex(), 39);
}

}  // namespace
