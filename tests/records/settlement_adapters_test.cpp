// The settlement sheet's position lists: closed-position cells, held
// positions' price format and margin, and the summary list's merge.
#include "Window/Adapter/SettlementAdapters.h"
#include "row_cells.h"
#include "sample_records.h"

#include <string>

using namespace SOUI;

namespace {

const char kCloseTemplate[] =
    "<template itemHeight='20'><text name='txt_pcsj'/><text name='txt_hy'/><text name='txt_mmai'/>"
    "<text name='txt_cjj'/><text name='txt_sl'/><text name='txt_kcjj'/><text name='txt_pcyk'/><text name='txt_bz'/></template>";
const char kHoldTemplate[] =
    "<template itemHeight='20'><text name='txt_hy'/><text name='txt_mmai'/><text name='txt_sl'/>"
    "<text name='txt_kcjj'/><text name='txt_ccyk'/><text name='txt_bzjzy'/><text name='txt_bz'/></template>";

// Adds nothing of its own; the separate name groups these tests while the base supplies the row
// window, Fill and Cell.
class SettlementAdaptersTest : public RowCellsFixture {};

TEST_F(SettlementAdaptersTest, ClosedPositionCells) {
  auto *adapter = new CCloseDetailMcAdapter();
  CCloseDetailRow row;
  row.CreateTime = L"2026-12-16 14:00:00";
  row.CommodityNo = L"cu";
  row.ContractNo = L"2101";
  row.CloseSide = 'S';
  row.ClosePrice = 52010.5;
  // A fractional quantity shows the rounding: this list turns 2.6 into 3, while the held list cuts
  // 3.9 down to 3.
  row.CloseQty = 2.6;
  row.PositionAvgPrice = 52000;
  // The value lies halfway between two cents, and the cell must read -105.25, so a change in how
  // the text is rounded shows up here.
  row.CloseProfit = -105.255;
  row.TradeCurrency = L"CNY";
  adapter->AddRow(row);
  // Only the side changes for the second row. Row 0 must still read 卖出 afterwards, so the adapter
  // has to keep its own copy of what it was given.
  row.CloseSide = 'B';
  adapter->AddRow(row);
  Fill(adapter, kCloseTemplate, 0);
  EXPECT_EQ(Cell(L"txt_pcsj"), L"2026-12-16 14:00:00");
  EXPECT_EQ(Cell(L"txt_hy"), L"cu2101");
  EXPECT_EQ(Cell(L"txt_mmai"), L"卖出");
  EXPECT_EQ(Cell(L"txt_cjj"), L"52010.50");
  EXPECT_EQ(Cell(L"txt_sl"), L"3");
  EXPECT_EQ(Cell(L"txt_kcjj"), L"52000.00");
  EXPECT_EQ(Cell(L"txt_pcyk"), L"-105.25");
  EXPECT_EQ(Cell(L"txt_bz"), L"CNY");
  // Refills the same window, so the cells built for row 0 must take over row 1's texts.
  Fill(adapter, kCloseTemplate, 1);
  EXPECT_EQ(Cell(L"txt_mmai"), L"买入");
  adapter->Clear();
  EXPECT_EQ(adapter->getCount(), 0);
  adapter->Release();
}

TEST_F(SettlementAdaptersTest, HeldPositionCells) {
  auto *adapter = new CHoldDetailMcAdapter();
  // The quantity cell shows 3, yet the margin is taken from the uncut quantity: 3.9 * 1000 =
  // 3900.00.
  CHoldDetailRow row = Held(3.9, 3506.25, 'O', 12.345);
  // A tick of 0.05 gives the price two decimals; with the sample's tick of 1 prices show none, as
  // in the summary test.
  row.CommodityTickSize = 0.05;
  adapter->AddRow(row);
  Fill(adapter, kHoldTemplate);
  EXPECT_EQ(Cell(L"txt_hy"), L"rb2105");
  EXPECT_EQ(Cell(L"txt_mmai"), L"买入");
  EXPECT_EQ(Cell(L"txt_sl"), L"3");
  EXPECT_EQ(Cell(L"txt_kcjj"), L"3506.25");
  EXPECT_EQ(Cell(L"txt_ccyk"), L"12.35");
  EXPECT_EQ(Cell(L"txt_bzjzy"), L"3900.00");  // quantity times margin per lot
  EXPECT_EQ(Cell(L"txt_bz"), L"CNY");
  adapter->Release();
}

TEST_F(SettlementAdaptersTest, SummaryMergesOneContractSideAndEffect) {
  auto *adapter = new CHoldCounterMcAdapter();
  // Quantities and profits add up (2 + 3 = 5, 100 + 50 = 150) and the price is weighted by
  // quantity: (2 * 3500 + 3 * 3510) / 5 = 3506. Margin is 5 * 1000 = 5000, where adding each row's
  // own margin would give 8000.
  adapter->AddOrMerge(Held(2, 3500, 'O', 100));
  CHoldDetailRow second = Held(3, 3510, 'O', 50);
  second.MarginValue = 2000;  // the first row's margin per lot stays
  adapter->AddOrMerge(second);
  ASSERT_EQ(adapter->getCount(), 1);
  Fill(adapter, kHoldTemplate);
  EXPECT_EQ(Cell(L"txt_sl"), L"5");
  EXPECT_EQ(Cell(L"txt_kcjj"), L"3506");
  EXPECT_EQ(Cell(L"txt_ccyk"), L"150.00");
  EXPECT_EQ(Cell(L"txt_bzjzy"), L"5000.00");

  // Each of the next three rows differs from the merged one in a single part of the key, effect,
  // side or contract, so each starts a row: 1 + 3 = 4. The differing price plays no part in the
  // match.
  adapter->AddOrMerge(Held(1, 3600, 'C', 0));  // another position effect
  CHoldDetailRow sold = Held(1, 3600, 'O', 0);
  sold.MatchSide = 'S';
  adapter->AddOrMerge(sold);
  CHoldDetailRow otherContract = Held(1, 3600, 'O', 0);
  otherContract.ContractNo = L"2110";
  adapter->AddOrMerge(otherContract);
  EXPECT_EQ(adapter->getCount(), 4);

  // Two empty positions keep the first price rather than showing no number.
  adapter->Clear();
  // With a total quantity of 0 the weighted price would be 0 / 0, so the merge has to handle this
  // case apart. The result is 3500, not 3510.
  adapter->AddOrMerge(Held(0, 3500, 'O', 0));
  adapter->AddOrMerge(Held(0, 3510, 'O', 0));
  Fill(adapter, kHoldTemplate);
  EXPECT_EQ(Cell(L"txt_kcjj"), L"3500");
  adapter->Release();
}

}  // namespace
