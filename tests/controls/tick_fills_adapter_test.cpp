// The tick-by-tick fills adapter in a small fills list off screen: fills
// pushed through the contract it follows, the 101-fill list, the cache that
// brings a contract's fills back, and the texts and colours of a row.
#include "Window/Adapter/DealDetailMcAdapter.h"

#include "Common/MarketModel.h"
#include "Common/QuoteTCPApi.h"
#include "quote/quote_test_support.h"
#include "soui/render/color.h"
#include "Utils/Encoding.h"
#include "soui/controls/SListView.h"
#include "widget_host_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using SOUI::SWindow;

// The fills list of the chart's side panel, its five columns.
const wchar_t kFillsList[] =
    L"<mclistview2 name='mclv_dealDetail' pos='0,0,-0,-0' headerHeight='20'>"
    L"  <header><items><item width='100'>时间</item><item width='100'>价位</item><item width='80'>现手</item>"
    L"    <item width='0'>增仓</item><item width='0'>开平</item></items></header>"
    L"  <template itemHeight='20'>"
    L"    <window name='col1'><text name='txt_time' pos='0,0,-0,-0'/></window>"
    L"    <window name='col2'><text name='txt_price' pos='0,0,-0,-0'/></window>"
    L"    <window name='col3'><text name='txt_volume' pos='0,0,-0,-0' colorText='#DB3C31'/></window>"
    L"    <window name='col4'><text name='txt_hold' pos='0,0,-0,-0' colorText='#C9D301'/></window>"
    L"    <window name='col5'><text name='txt_openclose' pos='0,0,-0,-0'/></window>"
    L"  </template>"
    L"</mclistview2>";

// Turns a layout colour into the COLORREF that a window reports. A text that can't be parsed fails
// the test and yields 0.
COLORREF Colour(const wchar_t *text) {
  COLORREF c = 0;
  EXPECT_TRUE(SOUI::ParseColor(text, &c));
  return c;
}

// Counts the adapter's notifications.
class CountingObserver : public SOUI::TObjRefImpl<SOUI::ILvDataSetObserver> {
 public:
  void onChanged() override { ++changed; }
  void onInvalidated() override { ++invalidated; }
  int changed = 0;
  int invalidated = 0;
};

// Builds a push that carries the contract's own four key parts. The fractional quantities are
// there for the row texts: 12.9 must show as 12 and -4.5 as -4, both cut towards zero and not
// rounded.
quote::QuoteFilledData Fill(const CContractInfo &contract, const std::string &time, double price = 3500,
                            uint32_t nature = 1, uint32_t direction = 1) {
  quote::QuoteFilledData fill;
  fill.set_exchangeno(WideToUtf8(contract.m_commodity.m_exchange.m_exchangeNo.str()));
  fill.set_commoditytype(std::string(1, static_cast<char>(contract.m_commodity.m_commodityType)));
  fill.set_commodityno(WideToUtf8(contract.m_commodity.m_commodityNo.str()));
  fill.set_contractno(WideToUtf8(contract.m_contractNo.str()));
  fill.set_updatetime(time);
  fill.set_lastprice(price);
  fill.set_volume(12.9);
  fill.set_filledvolume(-4.5);
  fill.set_openinterestdeltaforward(nature);
  fill.set_orderforward(direction);
  return fill;
}

// "2026-12-16 10:mm:ss.000" for the n-th second after ten o'clock.
std::string Second(int n) {
  char text[40];
  // For n = 101 this gives 101 / 60 = 1 and 101 % 60 = 41, so 10:01:41. Values from 3600 on would
  // give minutes above 59.
  snprintf(text, sizeof text, "2026-12-16 10:%02d:%02d.000", n / 60, n % 60);
  return text;
}

// A fills list with one adapter, and two contracts in the market tree. Tests push fills through
// CContract::NotifyDetail(), as the adapter registers with the contract it follows, and read the
// rows back after a paint.
class TickFillsAdapterTest : public WidgetHostFixture {
 protected:
  void SetUp() override {
    WidgetHostFixture::SetUp();
    MarketTree.clear();
    // The cache is global and outlives adapters and tests. Without this, fills from an earlier
    // test would appear as soon as the same contract is shown.
    TickFillCache.clear();
    m_a = AddToTree(ContractInfo(1, L"SHFE", 'F', L"rb", L"2101"));
    m_b = AddToTree(ContractInfo(2, L"DCE", 'F', L"m", L"2105"));
    // Together with the previous settlement price below, this decides the price column: with 3500
    // as the base, 3501 is red, 3499 green and 3500 white.
    m_a->m_info.m_commodity.m_tickSize = 1;
    m_a->m_snapshot.set_qpresettleprice(3500);
    Build(kFillsList);
    m_list = Find<SOUI::SMCListView>(L"mclv_dealDetail");
    m_adapter = NewAdapter();
  }
  void TearDown() override {
    // The list still holds the adapter after our own reference is released, so the observer is
    // taken off first.
    m_adapter->unregisterDataSetObserver(&m_observer);
    m_adapter->Release();
    // Destroys the list and with it the last reference to the adapter, which unregisters from its
    // contract. The contracts must still exist then, so the tree is cleared afterwards.
    m_host.reset();
    MarketTree.clear();
    WidgetHostFixture::TearDown();
  }
  // A new adapter on the list, counted by m_observer.
  CDealDetailMcAdapter *NewAdapter() {
    // The new object starts with our reference and the list takes its own, so both have to be
    // given back before the adapter is destroyed.
    auto *adapter = new CDealDetailMcAdapter();
    m_list->SetAdapter(adapter);
    adapter->registerDataSetObserver(&m_observer);
    return adapter;
  }
  // What the chart information view does for each contract it shows.
  void ShowContract(CContract *contract) {
    // Both old contracts are dropped before the new ones are set, so the adapter isn't registered
    // with two contracts at once; the list hears about it at the end, when the rows are in place.
    m_adapter->ClearQuoteContract();
    m_adapter->ClearDetailContract();
    m_adapter->SetQuoteContract(contract);
    m_adapter->SetDetailContract(contract);
    m_adapter->notifyDataSetInvalidated();
  }
  // What row `row` shows after the next paint: the adapter's own
  // notifications must have told the list.
  std::wstring Text(int row, const wchar_t *name) {
    Paint();
    SWindow *panel = m_list->GetItemPanel(row);
    SWindow *w = panel ? panel->FindChildByName(name) : nullptr;
    return w ? w->GetWindowText().str() : L"<none>";
  }
  COLORREF TextColour(int row, const wchar_t *name) {
    // Called for its paint; its text is not used. Unlike Text(), this function needs the row and
    // the named window to exist.
    Text(row, name);
    return m_list->GetItemPanel(row)->FindChildByName(name)->GetTextColor();
  }

  CContract *m_a = nullptr;
  CContract *m_b = nullptr;
  CQuoteTCPApi m_session;
  SOUI::SMCListView *m_list = nullptr;
  CDealDetailMcAdapter *m_adapter = nullptr;
  CountingObserver m_observer;
};

TEST_F(TickFillsAdapterTest, TheListKeeps101FillsAndInvalidatesOnceFull) {
  ShowContract(m_a);
  m_observer = CountingObserver();
  // The fills run from 10:00:00 to 10:01:40 and just fill the list, each reported as a change
  // because each adds a row.
  for (int i = 0; i < 101; ++i) m_a->NotifyDetail(Fill(m_a->m_info, Second(i)));
  EXPECT_EQ(m_adapter->getCount(), 101);
  EXPECT_EQ(m_observer.changed, 101);
  EXPECT_EQ(m_observer.invalidated, 0);

  // One fill too many: 10:00:00 drops out and 10:01:41 comes in. The count stays at 101, so the
  // adapter invalidates the list instead of reporting a change.
  m_a->NotifyDetail(Fill(m_a->m_info, Second(101)));
  EXPECT_EQ(m_adapter->getCount(), 101);
  EXPECT_EQ(m_observer.changed, 101);
  EXPECT_EQ(m_observer.invalidated, 1);
  // The cache is held to the same limit and the same order as the list, newest first.
  const std::vector<CTickFillRow> &cached = TickFillCache[TickFillKey(m_a->m_info)];
  ASSERT_EQ(cached.size(), 101u);
  EXPECT_EQ(cached.front().m_updateTime, SOUI::SStringW(L"2026-12-16 10:01:41.000"));
  EXPECT_EQ(cached.back().m_updateTime, SOUI::SStringW(L"2026-12-16 10:00:01.000"));  // the oldest went
  EXPECT_EQ(Text(0, L"txt_time"), L"10:01:41");
}

TEST_F(TickFillsAdapterTest, SwitchingBackToAContractShowsItsFillsAtOnceNewestFirst) {
  ShowContract(m_a);
  m_a->NotifyDetail(Fill(m_a->m_info, Second(5)));
  m_a->NotifyDetail(Fill(m_a->m_info, Second(3)));  // late: sorted below
  m_a->NotifyDetail(Fill(m_a->m_info, Second(7)));
  ShowContract(m_b);
  EXPECT_EQ(m_adapter->getCount(), 0);
  m_b->NotifyDetail(Fill(m_b->m_info, Second(9)));
  // The adapter left this contract when the other one was shown, so the fill reaches neither the
  // list nor the cache; going back brings three fills and not four.
  m_a->NotifyDetail(Fill(m_a->m_info, Second(8)));  // not followed now: not received
  EXPECT_EQ(m_adapter->getCount(), 1);

  ShowContract(m_a);
  ASSERT_EQ(m_adapter->getCount(), 3);
  EXPECT_EQ(Text(0, L"txt_time"), L"10:00:07");
  EXPECT_EQ(Text(1, L"txt_time"), L"10:00:05");
  EXPECT_EQ(Text(2, L"txt_time"), L"10:00:03");

  // Null empties the list.
  m_adapter->SetDetailContract(nullptr);
  EXPECT_EQ(m_adapter->getCount(), 0);
}

TEST_F(TickFillsAdapterTest, TwoFillsOfOneSecondBothAppear) {
  ShowContract(m_a);
  // Only the milliseconds differ. The adapter must not take the second fill for a repeat of the
  // first; which of the two stands on top is left open.
  m_a->NotifyDetail(Fill(m_a->m_info, "2026-12-16 10:00:01.100", 3501));
  m_a->NotifyDetail(Fill(m_a->m_info, "2026-12-16 10:00:01.900", 3502));
  ASSERT_EQ(m_adapter->getCount(), 2);
  const std::wstring prices = Text(0, L"txt_price") + L"," + Text(1, L"txt_price");
  EXPECT_TRUE(prices == L"3502,3501" || prices == L"3501,3502") << prices.size();
}

TEST_F(TickFillsAdapterTest, ARowsTextsAndColours) {
  struct {
    const char *time;
    double price;
    uint32_t nature, direction;
    const wchar_t *timeText, *priceText, *priceColour, *natureText, *natureColour;
  } const cases[] = {
      {"2026-12-16 10:00:05.000", 3500, 1, 0, L"10:00:05", L"3500", L"#FFFFFF", L"换手", L"#FFFFFF"},
      {"2026-12-16 10:00:04.000", 3501, 4, 2, L"10:00:04", L"3501", L"#FF0000", L"双平", L"#00CC00"},
      {"2026-12-16 10:00:03.000", 3499, 2, 1, L"10:00:03", L"3499", L"#00FF00", L"双开", L"#FF0000"},
      {"2026-12-16 10:00:02.000", 3500, 9, 7, L"10:00:02", L"3500", L"#FFFFFF", L"--", L"#FFFFFF"},
      {"10:00", 3500, 5, 1, L"--:--:--", L"3500", L"#FFFFFF", L"平仓", L"#FF0000"},  // unreadable: the oldest
  };
  ShowContract(m_a);
  // The cases are listed newest first, so after sorting row i shows case i. The unreadable time
  // "10:00" is pushed first and still has to end up last, shown as dashes.
  for (int i = 4; i >= 0; --i) {  // pushed in any order: the rows sort by time
    const auto &c = cases[i];
    m_a->NotifyDetail(Fill(m_a->m_info, c.time, c.price, c.nature, c.direction));
  }
  for (int row = 0; row < 5; ++row) {
    SCOPED_TRACE(row);
    const auto &c = cases[row];
    EXPECT_EQ(Text(row, L"txt_time"), c.timeText);
    EXPECT_EQ(Text(row, L"txt_price"), c.priceText);
    // The price colour depends on the settlement price alone, while the nature's colour below
    // follows the direction: 1 is red, 2 green, and 0 or 7 white. An unknown nature such as 9
    // shows as "--".
    EXPECT_EQ(TextColour(row, L"txt_price"), Colour(c.priceColour));
    EXPECT_EQ(Text(row, L"txt_volume"), L"12");
    EXPECT_EQ(TextColour(row, L"txt_volume"), Colour(L"#DB3C31"));
    EXPECT_EQ(Text(row, L"txt_hold"), L"-4");
    EXPECT_EQ(Text(row, L"txt_openclose"), c.natureText);
    EXPECT_EQ(TextColour(row, L"txt_openclose"), Colour(c.natureColour));
  }
}

// Fills are stored under the key of the push and looked up under the key of the contract. If the
// two differed in a single part, switching back to a contract would find nothing.
TEST_F(TickFillsAdapterTest, TheKeyOfAPushEqualsTheKeyOfItsContract) {
  EXPECT_EQ(TickFillKey(Fill(m_a->m_info, Second(0))), SOUI::SStringW(L"SHFE,F,rb,2101"));
  EXPECT_EQ(TickFillKey(m_a->m_info), SOUI::SStringW(L"SHFE,F,rb,2101"));
}

TEST_F(TickFillsAdapterTest, TheCacheOutlivesTheAdapter) {
  ShowContract(m_a);
  m_a->NotifyDetail(Fill(m_a->m_info, Second(1)));
  m_a->NotifyDetail(Fill(m_a->m_info, Second(2)));
  m_adapter->unregisterDataSetObserver(&m_observer);
  m_adapter->Release();
  m_list->SetAdapter(nullptr);  // the list's reference goes too: the adapter is destroyed
  // The destroyed adapter must have left the contract, or the next fill would be sent to freed
  // memory.
  EXPECT_TRUE(m_a->m_detailObservers.empty());

  // Stored in the member because TearDown() unregisters and releases whatever adapter it finds
  // there.
  m_adapter = NewAdapter();
  ShowContract(m_a);
  // No fill was pushed since the new adapter was made, so both rows can only come from the cache.
  ASSERT_EQ(m_adapter->getCount(), 2);
  EXPECT_EQ(Text(0, L"txt_time"), L"10:00:02");
}

}  // namespace
