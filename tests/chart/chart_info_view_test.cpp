// The chart side panel ("charviewinfo") inside the chart page built from
// LAYOUT_CHART_VIEW off screen: the contract it shows and the subscriptions
// that follow it, the level menu, the fixed grid of the last fills, its
// destruction, and a reference picture of the page.
#include "chart/ChartInfoView.h"

#include <soui/controls/SListView.h>
#include <soui/controls/SMenuEx.h>
#include <soui/render/color.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Window/Adapter/DealDetailMcAdapter.h"
#include "chart_page_fixture.h"
#include "controls/QuoteText.h"
#include "support/host_picture.h"
#include "support/kit_driver.h"

namespace {

using namespace SOUI;

COLORREF Colour(const wchar_t *text) {
  COLORREF c = 0;
  EXPECT_TRUE(ParseColor(text, &c));
  return c;
}

std::wstring Numbered(const wchar_t *pattern, int n) {
  SStringW name;
  name.Format(pattern, n);
  return name.str();
}

// The names of the forty level texts and the twelve day figures.
std::vector<std::wstring> QuoteCellNames() {
  std::vector<std::wstring> names;
  for (int n = 1; n <= 10; ++n)
    for (const wchar_t *pattern : {L"txt_sell_price_%d", L"txt_sell_count_%d", L"txt_buy_price_%d", L"txt_buy_count_%d"})
      names.push_back(Numbered(pattern, n));
  for (const wchar_t *name : {L"txt_zuixin", L"txt_zhangdie", L"txt_fudu", L"txt_zongshou", L"txt_xianshou", L"txt_chicang",
                              L"txt_junjia", L"txt_zuojie", L"txt_kaipan", L"txt_zuigao", L"txt_zuidi", L"txt_cangcha"})
    names.push_back(name);
  return names;
}

// A snapshot around 3500 with `levels` ask and bid levels one tick apart.
quote::StkDataRq Snapshot(double tick, int levels = 5) {
  quote::StkDataRq q;
  q.set_qpresettleprice(3500);
  q.set_qlastprice(3500 + 2 * tick);
  q.set_qopeningprice(3496);
  q.set_qhighprice(3504);
  q.set_qlowprice(3490);
  q.set_qaverageprice(3499);
  q.set_qchangevalue(2 * tick);
  q.set_qchangerate(0.0114);
  q.set_qtotalqty(8120);
  q.set_qlastqty(6);
  q.set_qpositionqty(20500);
  for (int i = 0; i < levels; ++i) {
    quote::ApplyPrice *ask = q.add_applesell();
    ask->set_price(3500 + (3 + i) * tick);
    ask->set_volume(10 + i);
    quote::ApplyPrice *bid = q.add_applebuy();
    bid->set_price(3500 + (2 - i) * tick);
    bid->set_volume(20 + i);
  }
  return q;
}

quote::QuoteFilledData Fill(const std::string &time, double price, double volume = 2, double filled = 1) {
  quote::QuoteFilledData fill;
  fill.set_exchangeno("SHFE");
  fill.set_commoditytype("F");
  fill.set_commodityno("rb");
  fill.set_contractno("2701");
  fill.set_updatetime(time);
  fill.set_lastprice(price);
  fill.set_volume(volume);
  fill.set_filledvolume(filled);
  return fill;
}

class RowCountingObserver : public TObjRefImpl<ILvDataSetObserver> {
 public:
  void onChanged() override {}
  void onInvalidated() override { ++invalidated; }
  int invalidated = 0;
};

class ChartInfoViewTest : public ChartPageFixture {
 protected:
  void SetUp() override {
    ChartPageFixture::SetUp();
    m_a = &AddMarketContract(L"SHFE", 'F', L"rb", L"2701", 0.2);
    m_a->m_info.m_contractName = L"螺纹钢";
    m_a->m_info.m_contractCode = L"RB2701";
    m_a->m_snapshot = Snapshot(0.2);
    m_b = &AddMarketContract(L"DCE", 'F', L"m", L"2705", 1);
    m_b->m_info.m_contractName = L"豆粕";
    m_b->m_info.m_contractCode = L"M2705";
    m_b->m_snapshot = Snapshot(1);
    BuildPage();
    m_panel = Find<SChartInfoView>(L"chart_view_info");
    ASSERT_NE(m_panel, nullptr);
  }
  void TearDown() override {
    SMenuEx::SetTrackHook(nullptr);
    TickFillCache.clear();
    ChartPageFixture::TearDown();
  }

  std::wstring Text(const std::wstring &name) const {
    SWindow *w = m_host->FindChildByName(name.c_str());
    return w != nullptr ? w->GetWindowText().str() : L"<missing>";
  }
  std::wstring Grid(const wchar_t *column, int row) const { return Text(column + std::to_wstring(row)); }
  COLORREF GridColour(int row) const {
    return m_host->FindChildByName(Numbered(L"txt_detail_price%d", row).c_str())->GetTextColor();
  }
  CDealDetailMcAdapter *Fills() const {
    auto *list = Find<SMCListView>(L"mclv_dealDetail");
    return list != nullptr ? dynamic_cast<CDealDetailMcAdapter *>(list->GetAdapter()) : nullptr;
  }
  // Whether `observer` is in any of the contract's three observer lists.
  static bool Follows(const CContract &contract, const CQuoteNotify *observer) {
    auto in = [observer](const std::vector<CQuoteNotify *> &list) {
      return std::find(list.begin(), list.end(), observer) != list.end();
    };
    bool klines = false;
    for (const auto &[period, list] : contract.m_klineObservers) klines = klines || in(list);
    return in(contract.m_quoteObservers) || in(contract.m_detailObservers) || klines;
  }
  // How many observers of the contract belong to the side panel: the panel,
  // its cells and its fills adapter.
  int PanelObservers(const CContract &contract) const {
    int n = Follows(contract, m_panel) + Follows(contract, Fills());
    for (const std::wstring &name : QuoteCellNames())
      n += Follows(contract, m_host->FindChildByName2<CQuoteText>(name.c_str()));
    return n;
  }
  static CContractInfo Missing() {
    CContractInfo info;
    info.m_commodity.m_exchange.m_exchangeNo = L"SHFE";
    info.m_commodity.m_commodityNo = L"rb";
    info.m_contractNo = L"9999";
    info.m_contractName = L"远月";
    info.m_contractCode = L"RB9999";
    return info;
  }
  bool RowShown(const wchar_t *side, int n) const {
    SStringW name;
    name.Format(L"lay_pos%d_%s", n, side);
    return m_host->FindChildByName(name)->IsVisible(FALSE) != FALSE;
  }
  // The deepest level shown on both sides, checking that the sides agree
  // and that the shown rows are the first ones.
  int ShownDepth() const {
    int depth = 0;
    for (int n = 1; n <= 10; ++n) {
      EXPECT_EQ(RowShown(L"sell", n), RowShown(L"buy", n)) << n;
      if (RowShown(L"sell", n)) {
        EXPECT_EQ(depth, n - 1) << "a gap above row " << n;
        depth = n;
      }
    }
    return depth;
  }
  // Clicks the level button; the menu answers `id`.
  void ChooseLevels(int id) {
    SMenuEx::SetTrackHook([this, id](SMenuEx *menu) {
      m_menuAt.push_back(menu->GetTrackPoint());
      return id;
    });
    SWindow *button = m_host->FindChildByName(L"btn_pos");
    KitDriver drive(m_host.get());
    drive.ClickAt(button->GetWindowRect().CenterPoint());
    m_host->UpdateWindow();
  }

  CContract *m_a = nullptr;
  CContract *m_b = nullptr;
  SChartInfoView *m_panel = nullptr;
  std::vector<POINT> m_menuAt;
};

TEST_F(ChartInfoViewTest, SetContractShowsTheSnapshotWithTheTickDecimalsAtOnce) {
  m_panel->AddDetailRow(L"09:00:01", 3501, 1, 1, 1);
  m_panel->SetContract(m_a->m_info);
  EXPECT_EQ(m_panel->GetContract(), m_a);
  EXPECT_EQ(Text(L"txt_contract"), L"螺纹钢(RB2701)");
  for (const std::wstring &name : QuoteCellNames()) {
    auto *cell = m_host->FindChildByName2<CQuoteText>(name.c_str());
    ASSERT_NE(cell, nullptr) << name;
    EXPECT_EQ(cell->Binding().tksize, 1) << name;
  }
  EXPECT_EQ(Text(L"txt_sell_price_1"), L"3500.6");
  EXPECT_EQ(Text(L"txt_sell_count_1"), L"10");
  EXPECT_EQ(Text(L"txt_buy_price_5"), L"3499.6");
  EXPECT_EQ(Text(L"txt_buy_count_5"), L"24");
  EXPECT_EQ(Text(L"txt_sell_price_6"), L"--");  // five levels in the snapshot
  EXPECT_EQ(Text(L"txt_zuixin"), L"3500.4");
  EXPECT_EQ(Text(L"txt_zuigao"), L"3504.0");
  EXPECT_EQ(Text(L"txt_xianshou"), Text(L"txt_cangcha"));
  EXPECT_EQ(Grid(L"txt_detail_time", 28), L"");
  EXPECT_EQ(Grid(L"txt_detail_price", 28), L"");

  // The fills list got its adapter, following the contract's quotes and fills.
  CDealDetailMcAdapter *fills = Fills();
  ASSERT_NE(fills, nullptr);
  EXPECT_EQ(std::count(m_a->m_quoteObservers.begin(), m_a->m_quoteObservers.end(), fills), 1);
  EXPECT_EQ(std::count(m_a->m_detailObservers.begin(), m_a->m_detailObservers.end(), fills), 1);
  EXPECT_EQ(std::count(m_a->m_detailObservers.begin(), m_a->m_detailObservers.end(), m_panel), 1);

  // Later quotes reach the cells.
  quote::StkDataRq next = Snapshot(0.2);
  next.set_qlastprice(3511.8);
  m_a->NotifyQuote(next);
  EXPECT_EQ(Text(L"txt_zuixin"), L"3511.8");
}

// The texts are cleared before anything is attached: a text that is no
// quote cell keeps the "--" (and a grid text its emptiness) whatever the
// contract's snapshot holds. A panel without the level button, the fills
// list or most texts shows what it has.
TEST_F(ChartInfoViewTest, TextsAreClearedBeforeTheSnapshotIsShown) {
  Build(L"<charviewinfo name=\"chart_view_info\" pos=\"0,0,-0,-0\">"
        L"<text name=\"txt_contract\"/><text name=\"txt_sell_price_3\">3501</text>"
        L"<text name=\"txt_zuigao\">3504</text><qtext name=\"txt_buy_count_1\" qbind=\"23\" qbindAtPix=\"2\"/>"
        L"<text name=\"txt_detail_time28\">09:00:00</text><text name=\"txt_detail_price27\">3500</text>"
        L"</charviewinfo>");
  auto *panel = Find<SChartInfoView>(L"chart_view_info");
  ASSERT_NE(panel, nullptr);
  panel->SetContract(m_a->m_info);
  EXPECT_EQ(panel->GetContract(), m_a);
  EXPECT_EQ(Text(L"txt_contract"), L"螺纹钢(RB2701)");
  EXPECT_EQ(Text(L"txt_sell_price_3"), L"--");
  EXPECT_EQ(Text(L"txt_zuigao"), L"--");
  EXPECT_EQ(Text(L"txt_buy_count_1"), L"20");
  EXPECT_EQ(Text(L"txt_detail_time28"), L"");
  EXPECT_EQ(Text(L"txt_detail_price27"), L"");
  EXPECT_EQ(std::count(m_a->m_detailObservers.begin(), m_a->m_detailObservers.end(), panel), 1);
}

TEST_F(ChartInfoViewTest, AnotherContractReusesTheFillsAdapterAndMovesEverySubscription) {
  m_panel->SetContract(m_a->m_info);
  CDealDetailMcAdapter *fills = Fills();
  ASSERT_NE(fills, nullptr);
  RowCountingObserver observer;
  fills->registerDataSetObserver(&observer);
  const int onA = PanelObservers(*m_a);
  EXPECT_EQ(onA, 2 + 52);

  m_panel->SetContract(m_b->m_info);
  EXPECT_EQ(Fills(), fills);
  EXPECT_GE(observer.invalidated, 1);
  EXPECT_EQ(PanelObservers(*m_a), 0);
  EXPECT_EQ(PanelObservers(*m_b), onA);
  EXPECT_EQ(Text(L"txt_contract"), L"豆粕(M2705)");
  EXPECT_EQ(Text(L"txt_sell_price_1"), L"3503");  // tick 1: no decimals
  fills->unregisterDataSetObserver(&observer);
}

// A record the market tree does not know: the panel shows its name and
// code, no values, and follows no contract at all.
TEST_F(ChartInfoViewTest, AContractMissingFromTheTreeLeavesThePreviousOneAndShowsNoValues) {
  m_panel->SetContract(m_a->m_info);
  m_a->NotifyDetail(Fill("2026-12-16 10:00:01.000", 3501));
  ASSERT_EQ(Grid(L"txt_detail_price", 28), L"3501.0");
  ASSERT_GT(Fills()->getCount(), 0);

  m_panel->SetContract(Missing());
  EXPECT_EQ(m_panel->GetContract(), nullptr);
  EXPECT_EQ(Text(L"txt_contract"), L"远月(RB9999)");
  for (const std::wstring &name : QuoteCellNames()) EXPECT_EQ(Text(name), L"--") << name;
  for (int row = 1; row <= SChartInfoView::kGridRows; ++row) EXPECT_EQ(Grid(L"txt_detail_price", row), L"") << row;
  EXPECT_EQ(PanelObservers(*m_a), 0);
  EXPECT_EQ(Fills()->getCount(), 0);

  // The previous contract's quotes and fills no longer show.
  m_a->NotifyQuote(Snapshot(0.2, 10));
  m_a->NotifyDetail(Fill("2026-12-16 10:00:02.000", 3502));
  for (const std::wstring &name : QuoteCellNames()) EXPECT_EQ(Text(name), L"--") << name;
  EXPECT_EQ(Grid(L"txt_detail_price", 28), L"");
  EXPECT_EQ(Fills()->getCount(), 0);

  // And a known contract afterwards is shown as usual.
  m_panel->SetContract(m_b->m_info);
  EXPECT_EQ(PanelObservers(*m_b), 2 + 52);
}

TEST_F(ChartInfoViewTest, LevelMenuShowsOneFiveOrTenLevelsFromTheButtonsCorner) {
  m_host->MoveWindow(30, 40, kWidth, kHeight);
  m_panel->SetContract(m_a->m_info);
  EXPECT_EQ(ShownDepth(), 5);
  struct Step {
    int answer;
    int depth;
  };
  for (const Step s : {Step{100, 1}, Step{0, 1}, Step{101, 5}, Step{102, 10}, Step{-1, 10}, Step{101, 5}, Step{100, 1}}) {
    SCOPED_TRACE(s.answer);
    ChooseLevels(s.answer);
    EXPECT_EQ(ShownDepth(), s.depth);
  }
  // The menu opens at the button's bottom-left corner on the screen.
  const CRect button = m_host->FindChildByName(L"btn_pos")->GetWindowRect();
  ASSERT_FALSE(m_menuAt.empty());
  for (const POINT &at : m_menuAt) {
    EXPECT_EQ(at.x, button.left + 30);
    EXPECT_EQ(at.y, button.bottom + 40);
  }
}

// Hidden rows take no room: the rows below move up to the shown ones.
TEST_F(ChartInfoViewTest, HiddenLevelRowsTakeNoRoom) {
  m_panel->SetContract(m_a->m_info);
  const int rowHeight = m_host->FindChildByName(L"lay_pos1_sell")->GetWindowRect().Height();
  auto topOf = [this](const wchar_t *name) { return m_host->FindChildByName(name)->GetWindowRect().top; };
  struct Case {
    int answer;
    int depth;
  };
  for (const Case c : {Case{100, 1}, Case{101, 5}, Case{102, 10}}) {
    SCOPED_TRACE(c.answer);
    ChooseLevels(c.answer);
    const int askTop = topOf(L"lay_pos1_sell") - (c.depth - 1) * rowHeight;
    EXPECT_EQ(topOf(Numbered(L"lay_pos%d_sell", c.depth).c_str()), askTop);
    // One separator between the sides.
    EXPECT_EQ(topOf(L"lay_pos1_buy"), topOf(L"lay_pos1_sell") + rowHeight + 1);
    EXPECT_EQ(topOf(L"mclv_dealDetail") - topOf(L"lay_pos1_buy"), c.depth * rowHeight + 1 + 6 * rowHeight + 1);
  }
}

TEST_F(ChartInfoViewTest, FixedGridKeepsTheLast28FillsNewestAtTheBottom) {
  m_panel->SetContract(m_b->m_info);  // tick 1, previous settlement 3500
  m_b->NotifyDetail(Fill("  2026-12-16 10:00:01.000 ", 3500, 12.5, -3));
  EXPECT_EQ(Grid(L"txt_detail_time", 28), L"2026-12-16 10:00:01.000");
  EXPECT_EQ(Grid(L"txt_detail_price", 28), L"3500");
  EXPECT_EQ(Grid(L"txt_detail_volume", 28), L"12.5");
  EXPECT_EQ(Grid(L"txt_detail_filledvolume", 28), L"-3");
  for (int row = 1; row < 28; ++row) {
    EXPECT_EQ(Grid(L"txt_detail_time", row), L"") << row;
    EXPECT_EQ(Grid(L"txt_detail_price", row), L"") << row;
  }

  // A price of 0 changes nothing.
  m_b->NotifyDetail(Fill("2026-12-16 10:00:02.000", 0));
  EXPECT_EQ(Grid(L"txt_detail_time", 28), L"2026-12-16 10:00:01.000");
  EXPECT_EQ(Grid(L"txt_detail_time", 27), L"");

  for (int i = 2; i <= 29; ++i) {
    char time[32];
    snprintf(time, sizeof time, "10:00:%02d", i);
    m_b->NotifyDetail(Fill(time, 3500 + i));
  }
  EXPECT_EQ(Grid(L"txt_detail_time", 1), L"10:00:02");  // the first fill has left
  EXPECT_EQ(Grid(L"txt_detail_time", 28), L"10:00:29");
  EXPECT_EQ(Grid(L"txt_detail_price", 1), L"3502");
}

TEST_F(ChartInfoViewTest, GridPricesAreColouredAgainstThePreviousSettlementPrice) {
  struct Case {
    double price;
    const wchar_t *newest;
    const wchar_t *moved;
  };
  for (const Case c : {Case{3500, L"#FFFFFF", L"#FFFFFF"}, Case{3501, L"#FF3C3C", L"#FF0000"},
                       Case{3499, L"#00DC00", L"#00FF00"}}) {
    SCOPED_TRACE(c.price);
    m_panel->SetContract(m_b->m_info);
    m_panel->AddDetailRow(L"10:00:01", c.price, 1, 1, 1);
    EXPECT_EQ(GridColour(28), Colour(c.newest));
    m_panel->AddDetailRow(L"10:00:02", 3500, 1, 1, 1);
    EXPECT_EQ(GridColour(27), Colour(c.moved));
    m_panel->AddDetailRow(L"10:00:03", 3500, 1, 1, 1);
    EXPECT_EQ(GridColour(26), Colour(c.moved));
    EXPECT_EQ(Grid(L"txt_detail_price", 26), std::to_wstring(static_cast<int>(c.price)));
  }
}

TEST_F(ChartInfoViewTest, DestroyingThePanelLeavesNoObserverBehind) {
  m_panel->SetContract(m_b->m_info);
  m_panel->SetContract(m_a->m_info);
  ASSERT_GT(m_a->m_quoteObservers.size(), 0u);
  m_host.reset();
  for (CContract *contract : {m_a, m_b}) {
    EXPECT_TRUE(contract->m_quoteObservers.empty());
    EXPECT_TRUE(contract->m_detailObservers.empty());
  }
  // Pushes after the panel has gone reach nobody.
  m_a->NotifyQuote(Snapshot(0.2));
  m_a->NotifyDetail(Fill("10:00:01", 3501));
}

// The page with its side panel at five levels; NORVIK_RENEW_PICTURES=1
// renews the reference.
TEST_F(ChartInfoViewTest, ChartPageLooksLikeItsReference) {
  m_host->MoveWindow(0, 0, 640, 480);
  m_panel->SetContract(m_a->m_info);
  for (int i = 1; i <= 6; ++i) {
    char time[40];
    snprintf(time, sizeof time, "2026-12-16 10:00:%02d.000", i);
    m_a->NotifyDetail(Fill(time, 3500 + (i % 3 - 1) * 0.2, i));
  }
  m_host->FindChildByName(L"txt_contractdesc")->SetWindowText(L"螺纹钢2701");
  ExpectHostLooksLike(*m_host, m_app->GetRenderFactory(), std::string(CHART_PAGE_FIXTURES) + "/chart_page.png");
}

}  // namespace
