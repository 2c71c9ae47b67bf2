// The conditional-order lists' adapter: the composed condition and order
// texts, price formats with and without the market model, status colours,
// the dialog's four-column template, newest-first rows and the click that
// fires EventConDBClick.
#include "Common/AppEvents.h"
#include "Common/MarketModel.h"
#include "Window/Adapter/TjdAdapter.h"
#include "controls/MCListView2.h"
#include "soui/SNotifyCenter.h"
#include "soui/render/color.h"
#include "support/kit_driver.h"
#include "row_cells.h"
#include "sample_records.h"

#include <string>
#include <vector>

using namespace SOUI;

namespace {

const char kPage[] =
    "<template itemHeight='20'>"
    "<text name='txt_conditionorderno'/><text name='txt_status'/><text name='txt_condition'/>"
    "<text name='txt_ordertype'/><text name='txt_orderprice'/><text name='txt_orderside'/>"
    "<text name='txt_positioneffect'/><text name='txt_orderqty'/><text name='txt_timeinforce'/>"
    "<text name='txt_remark'/><text name='txt_creatdate'/><text name='txt_updatetime'/></template>";
// Replaces the separate order columns with txt_order, which holds the whole order as one sentence.
const char kDialog[] =
    "<template itemHeight='20'><text name='txt_conditionorderno'/><text name='txt_status'/>"
    "<text name='txt_condition'/><text name='txt_order'/></template>";

// Holds one adapter per test and resets MarketTree, the global market model that decides how
// prices are formatted.
class TjdAdapterTest : public RowCellsFixture {
 protected:
  void SetUp() override {
    RowCellsFixture::SetUp();
    // Entries left by another test would change the number of decimals, so each test starts with
    // no known commodities.
    MarketTree.clear();
    m_adapter = new CTjdAdapter();
  }
  void TearDown() override {
    m_adapter->Release();
    MarketTree.clear();
    RowCellsFixture::TearDown();
  }
  // Shows `order` alone and fills the row window from `templ`.
  SWindow *Show(const char *templ, const CConditionOrderRow &order) {
    // Fill reads position 0 by default, so the order passed here has to be the first row.
    m_adapter->AddRowSorted({order});
    return Fill(m_adapter, templ);
  }
  // Registers a commodity under its exchange. try_emplace keeps entries that already exist: a
  // second commodity joins the same exchange, and repeating a known one leaves its first tick in
  // place.
  static void AddCommodity(const wchar_t *exchangeNo, const wchar_t *commodityNo, double tick) {
    CExchangeInfo exchange;
    exchange.m_exchangeNo = exchangeNo;
    CCommodityInfo commodity;
    commodity.m_exchange = exchange;
    commodity.m_commodityNo = commodityNo;
    commodity.m_tickSize = tick;
    MarketTree.try_emplace(exchangeNo, exchange).first->second.m_commodities.try_emplace(commodityNo, commodity);
  }

  CTjdAdapter *m_adapter = nullptr;
};

TEST_F(TjdAdapterTest, DialogTemplateGetsTheConditionAndTheOrderSentence) {
  // The sample has both a short and a full contract name; the condition text must use the short
  // one.
  SWindow *row = Show(kDialog, Condition(L"T1", L"2026-12-16 09:00:00.000"));
  EXPECT_EQ(Cell(L"txt_conditionorderno"), L"T1");
  EXPECT_EQ(Cell(L"txt_status"), L"未触发");
  EXPECT_EQ(Cell(L"txt_condition"), L"沪铜2101(cu2101) 最新价>=52000");
  EXPECT_EQ(Cell(L"txt_order"), L"以 限价 52100 买入 开仓 2手");
  // The fill must create just the template's four cells, with no extra ones for the page's
  // columns.
  EXPECT_EQ(row->GetChildrenCount(), 4u);
}

TEST_F(TjdAdapterTest, PageColumnsFallbacksAndPriceFormats) {
  CConditionOrderRow order = Condition(L"T1", L"2026-12-16 09:00:00.000");
  // Without a short name the condition text falls back to the full name.
  order.ContractShortName = L"";
  order.Status = 4;
  // This and the next three values have no text of their own, so each cell must show 未知 rather
  // than stay blank.
  order.OrderSide = '0';
  order.PositionEffect = 'N';
  order.OrderType = '9';
  order.TimeInForce = 3;
  // The fraction tells the two formats apart: with no tick known it has to appear as it is, not be
  // rounded to 52000.
  order.ConditionPrice = 52000.4;
  SWindow *row = Show(kPage, order);
  // Not in the model: no tick, the price as it is.
  EXPECT_EQ(Cell(L"txt_condition"), L"沪铜2101全称(cu2101) 最新价>=52000.4");
  EXPECT_EQ(Cell(L"txt_status"), L"已触发");
  EXPECT_EQ(row->FindChildByName(L"txt_status")->GetTextColor(), RGBA(0x4a, 0x90, 0x2a, 0xFF));
  EXPECT_EQ(Cell(L"txt_ordertype"), L"未知");
  EXPECT_EQ(Cell(L"txt_orderprice"), L"52100");
  EXPECT_EQ(Cell(L"txt_orderside"), L"未知");
  EXPECT_EQ(Cell(L"txt_positioneffect"), L"未知");
  EXPECT_EQ(Cell(L"txt_orderqty"), L"2");
  EXPECT_EQ(Cell(L"txt_timeinforce"), L"未知");
  EXPECT_EQ(Cell(L"txt_remark"), L"ok");
  EXPECT_EQ(Cell(L"txt_creatdate"), L"2026-12-16 09:00:00.000");
  EXPECT_EQ(Cell(L"txt_updatetime"), L"2026-12-16 10:00:00");
  EXPECT_EQ(Cell(L"txt_order"), L"<none>");

  // A status without a text also has to reset the colour. The cells are reused, so the green set
  // for status 4 would otherwise remain.
  order.Status = 9;
  // A tick of 0.5 means one decimal, so 52100 becomes 52100.0. The tick sets only the number of
  // decimals: 52000.4 is not moved to 52000.5.
  AddCommodity(L"SHFE", L"cu", 0.5);  // a known commodity: the tick's decimals
  Show(kPage, order);
  EXPECT_EQ(Cell(L"txt_condition"), L"沪铜2101全称(cu2101) 最新价>=52000.4");
  EXPECT_EQ(Cell(L"txt_orderprice"), L"52100.0");
  EXPECT_EQ(Cell(L"txt_status"), L"未知");
  // The pointer from the first Show still serves, since each fill works on the same row window.
  EXPECT_EQ(row->FindChildByName(L"txt_status")->GetTextColor(), RGBA(0x18, 0x18, 0x18, 0xFF));
}

TEST_F(TjdAdapterTest, RowsAreNewestFirstToTheSecondAndHeadersSortNothing) {
  // Given out of order on purpose. Compared as plain text, month 13 would come out newest; it has
  // to count as invalid and go behind the real times, like the empty one.
  m_adapter->AddRowSorted({Condition(L"old", L"2026-12-16 09:00:00.900"), Condition(L"bad", L""),
                           Condition(L"new", L"2026-12-16 09:00:01.100"), Condition(L"month13", L"2026-13-16 09:00:02.000")});
  // Reads the rows in display order and stops when GetRow returns false, so it relies on the
  // past-the-end result checked below.
  const auto nos = [&] {
    std::vector<std::wstring> out;
    CConditionOrderRow row;
    for (int i = 0; m_adapter->GetRow(i, row); ++i) out.push_back(row.ConditionOrderNo.c_str());
    return out;
  };
  const std::vector<std::wstring> expected = {L"new", L"old"};
  std::vector<std::wstring> rows = nos();
  // Has to stop the test on failure, because the next line takes the first two elements. The order
  // of the two invalid rows is left open.
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(std::vector<std::wstring>(rows.begin(), rows.begin() + 2), expected);  // invalid times last

  SHDSORTFLAG flags[2] = {ST_UP, ST_NULL};
  // The call reports success, yet neither the rows nor the header's sort flag may change.
  EXPECT_TRUE(m_adapter->OnSort(0, flags, 2));
  EXPECT_EQ(nos(), rows);
  EXPECT_EQ(flags[0], ST_UP);

  CConditionOrderRow untouched = Condition(L"keep", L"");
  // Four rows have indexes 0 to 3, so 4 is the first one past the end; the caller's row must keep
  // its contents.
  EXPECT_FALSE(m_adapter->GetRow(4, untouched));
  EXPECT_EQ(untouched.ConditionOrderNo, L"keep");
}

// A single click on a row of a real list fires one event, sent by the row's
// item panel.
class TjdClickTest : public WidgetHostFixture {
 protected:
  void SetUp() override {
    WidgetHostFixture::SetUp();
    // The event has to be registered before the subscription, which looks it up by its ID.
    m_center.addEvent(EventConDBClick::EventID, EventConDBClick::GetClassName());
    m_center.subscribeEvent(EventConDBClick::EventID, &TjdClickTest::OnConClick, this);
    Build(L"<mclistview2 name='mclv_tjd' pos='0,0,190,224' headerHeight='24'>"
          L"<header><items><item width='150'>编号</item></items></header>"
          L"<template itemHeight='20'><text name='txt_conditionorderno' pos='0,0,-0,-0'/></template></mclistview2>");
    auto *adapter = new CTjdAdapter();
    adapter->AddRowSorted({Condition(L"T1", L"2026-12-16 09:00:00.000")});
    Find<SMCListView2>(L"mclv_tjd")->SetAdapter(adapter);
    // Drops the test's own reference; the list's reference keeps the adapter alive for the click.
    adapter->Release();
    Paint();
  }
  bool OnConClick(EventConDBClick *e) {
    // Records one entry per event, so the vector's length counts the events. A null sender is
    // stored as false instead of being dereferenced.
    senders.push_back(e->sender != nullptr && std::wstring(e->sender->GetObjectClass()) == L"itempanel");
    return true;
  }

  SNotifyCenter m_center;
  std::vector<bool> senders;
};

TEST_F(TjdClickTest, ASingleClickFiresOneEventFromTheRowPanel) {
  KitDriver drive(m_host.get());
  // The header takes the top 24 pixels and the first row the next 20, so y = 34 is the middle of
  // that row, and x = 50 lies within the 150 wide column.
  drive.ClickAt(50, 34);
  // No event would leave the vector empty and a repeated one would make it longer, so both fail,
  // as does a sender of another class.
  EXPECT_EQ(senders, std::vector<bool>{true});
}

}  // namespace
