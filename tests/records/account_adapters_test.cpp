// The account lists' adapters: fills (price notation, sides, the fill-time
// header) and funds (non-positive balances, risk, cash columns).
#include "Window/Adapter/DealsMcAdapter.h"
#include "Window/Adapter/FundMcAdapter.h"
#include "row_cells.h"
#include "sample_records.h"

#include <string>
#include <vector>

using namespace SOUI;

namespace {

const char kDealTemplate[] =
    "<template itemHeight='20'><text name='txt_xh'/><text name='txt_cjsj'/><text name='txt_hy'/>"
    "<text name='txt_mmai'/><text name='txt_kping'/><text name='txt_jge'/><text name='txt_sl'/>"
    "<text name='txt_hymc'/><text name='txt_cjbh'/><text name='txt_sxf'/><text name='txt_wtbh'/></template>";
const char kHistoryTemplate[] =
    "<template itemHeight='20'><text name='txt_cjsj'/><text name='txt_hy'/><text name='txt_jge'/></template>";

class AccountAdaptersTest : public RowCellsFixture {
 protected:
  void SetUp() override {
    RowCellsFixture::SetUp();
    // The new adapter starts with one reference, held by the test and given up by Release in
    // TearDown.
    m_deals = new CDealsMcAdapter();
    m_fund = new CFundMcAdapter();
  }
  void TearDown() override {
    m_deals->Release();
    m_fund->Release();
    RowCellsFixture::TearDown();
  }
  // Reads the list's order back through the cells, filling the rows in turn. The row window is
  // left showing the last row.
  std::vector<std::wstring> FillNumbers() {
    std::vector<std::wstring> out;
    for (int i = 0; i < m_deals->getCount(); ++i) {
      Fill(m_deals, kDealTemplate, i);
      out.push_back(Cell(L"txt_cjbh"));
    }
    return out;
  }

  CDealsMcAdapter *m_deals = nullptr;
  CFundMcAdapter *m_fund = nullptr;
};

TEST_F(AccountAdaptersTest, FillCells) {
  // 0.1 + 0.2 is slightly above 0.3 as a double and must still show 0.3, while 3500 gets no
  // decimal point. Sides 0 and 'X' fall back to the buy text, but effect 'X' gives an empty cell.
  const struct {
    double price;
    int side, effect;
    const wchar_t *priceText, *sideText, *effectText;
  } cases[] = {{3500.5, 'B', 'O', L"3500.5", L"买", L"开仓"},
               {3500, 'S', 'C', L"3500", L"卖", L"平仓"},
               {0.1 + 0.2, 0, 'N', L"0.3", L"买", L"自动"},
               {1, 'X', 'X', L"1", L"买", L""}};
  for (const auto &c : cases) {
    m_deals->Clear();
    CDealsRow row = Deal(L"M1", L"2026-12-16 09:00:00", c.price);
    row.MatchSide = c.side;
    row.PositionEffect = c.effect;
    m_deals->AddRow(row);
    Fill(m_deals, kDealTemplate);
    EXPECT_EQ(Cell(L"txt_jge"), c.priceText);
    EXPECT_EQ(Cell(L"txt_mmai"), c.sideText);
    EXPECT_EQ(Cell(L"txt_kping"), c.effectText);
  }
  // The window still shows the last case. The sequence number is 1 for row 0, and the fee keeps
  // two decimals where the price does not.
  EXPECT_EQ(Cell(L"txt_xh"), L"1");
  EXPECT_EQ(Cell(L"txt_cjsj"), L"2026-12-16 09:00:00");
  EXPECT_EQ(Cell(L"txt_hy"), L"cu2101");
  EXPECT_EQ(Cell(L"txt_sl"), L"2");
  EXPECT_EQ(Cell(L"txt_hymc"), L"沪铜2101");
  EXPECT_EQ(Cell(L"txt_cjbh"), L"M1");
  EXPECT_EQ(Cell(L"txt_sxf"), L"5.50");
  EXPECT_EQ(Cell(L"txt_wtbh"), L"W1");
}

TEST_F(AccountAdaptersTest, HistoryTemplateHasNoSequenceNumber) {
  m_deals->AddRow(Deal(L"M1", L"2026-12-16 09:00:00", 3500));
  Fill(m_deals, kHistoryTemplate);
  EXPECT_EQ(Cell(L"txt_xh"), L"<none>");
  EXPECT_EQ(Cell(L"txt_jge"), L"3500");
}

TEST_F(AccountAdaptersTest, OnlyTheFillTimeHeaderSorts) {
  m_deals->AddRow(Deal(L"mid", L"2026-12-16 09:00:00", 1));
  m_deals->AddRow(Deal(L"new", L"2026-12-16 10:00:00", 1));
  m_deals->AddRow(Deal(L"old", L"2026-12-16 08:00:00", 1));
  SHDSORTFLAG flags[3] = {ST_UP, ST_NULL, ST_DOWN};
  for (int other : {0, 2}) {
    // OnSort returns TRUE even for a column it does not sort by, so only the rows and flags show
    // whether anything happened.
    EXPECT_TRUE(m_deals->OnSort(other, flags, 3));
    EXPECT_EQ(FillNumbers(), (std::vector<std::wstring>{L"mid", L"new", L"old"}));
  }
  EXPECT_EQ(flags[0], ST_UP);
  EXPECT_EQ(flags[2], ST_DOWN);
  // ST_UP means newest first: an unset flag becomes ST_UP and further calls flip it.
  for (SHDSORTFLAG expected : {ST_UP, ST_DOWN, ST_UP}) {
    EXPECT_TRUE(m_deals->OnSort(1, flags, 3));
    EXPECT_EQ(flags[0], ST_NULL);
    EXPECT_EQ(flags[1], expected);
    EXPECT_EQ(flags[2], ST_NULL);
    EXPECT_EQ(FillNumbers(), expected == ST_UP ? (std::vector<std::wstring>{L"new", L"mid", L"old"})
                                               : (std::vector<std::wstring>{L"old", L"mid", L"new"}));
  }
}

const char kFundTemplate[] =
    "<template itemHeight='20'><text name='txt_qczj'/><text name='txt_qmzj'/><text name='txt_yhqy'/>"
    "<text name='txt_kyzj'/><text name='txt_bzjzy'/><text name='txt_crj'/><text name='txt_pcyk'/>"
    "<text name='txt_fdyk'/><text name='txt_sxf'/><text name='txt_fxd'/></template>";
const char kCashTemplate[] =
    "<template itemHeight='20'><text name='txt_sj'/><text name='txt_rj'/><text name='txt_cj'/></template>";

TEST_F(AccountAdaptersTest, FundStatementCells) {
  CFundRow row;
  row.TermInitial = 1000;
  // A negative balance shows as 0.00, and so does the net cash 1000 - 3000 = -2000 in txt_crj,
  // while the closing profit of -12.5 keeps its sign.
  row.TermEnd = -5;
  row.Equity = 200000;
  row.Available = 150000.456;
  row.OccupyDeposit = 50000;
  row.CashInValue = 1000;
  row.CashOutValue = 3000;
  row.CloseProfit = -12.5;
  row.FloatProfit = 3;
  row.Fee = 1.25f;
  m_fund->AddRow(row);
  // Row 1 differs only in equity. Risk is deposit over equity, 50000 / 200000 = 25.00% in row 0;
  // zero equity must give 0.00%, not a division by zero.
  row.Equity = 0;
  m_fund->AddRow(row);

  Fill(m_fund, kFundTemplate, 0);
  EXPECT_EQ(Cell(L"txt_qczj"), L"1000.00");
  EXPECT_EQ(Cell(L"txt_qmzj"), L"0.00");
  EXPECT_EQ(Cell(L"txt_yhqy"), L"200000.00");
  EXPECT_EQ(Cell(L"txt_kyzj"), L"150000.46");
  EXPECT_EQ(Cell(L"txt_bzjzy"), L"50000.00");
  EXPECT_EQ(Cell(L"txt_crj"), L"0.00");
  EXPECT_EQ(Cell(L"txt_pcyk"), L"-12.50");
  EXPECT_EQ(Cell(L"txt_fdyk"), L"3.00");
  EXPECT_EQ(Cell(L"txt_sxf"), L"1.25");
  EXPECT_EQ(Cell(L"txt_fxd"), L"25.00%");
  EXPECT_EQ(Cell(L"txt_sj"), L"<none>");
  Fill(m_fund, kFundTemplate, 1);
  EXPECT_EQ(Cell(L"txt_yhqy"), L"0.00");
  EXPECT_EQ(Cell(L"txt_fxd"), L"0.00%");
}

TEST_F(AccountAdaptersTest, CashRecordCells) {
  CFundRow row;
  row.CreateTime = L"2026-12-16 09:00:00";
  row.Currency = L"CNY";
  row.CashInValue = 1000;
  m_fund->AddRow(row);
  // An empty currency still leaves the colon, so the cell reads :1000.00.
  row.Currency = L"";
  row.CashInValue = 0;
  row.CashOutValue = 1000;
  m_fund->AddRow(row);
  Fill(m_fund, kCashTemplate, 0);
  EXPECT_EQ(Cell(L"txt_sj"), L"2026-12-16 09:00:00");
  EXPECT_EQ(Cell(L"txt_rj"), L"CNY:1000.00");
  EXPECT_EQ(Cell(L"txt_cj"), L"CNY:0.00");
  EXPECT_EQ(Cell(L"txt_fxd"), L"<none>");
  Fill(m_fund, kCashTemplate, 1);
  EXPECT_EQ(Cell(L"txt_cj"), L":1000.00");

  m_fund->Clear();
  EXPECT_EQ(m_fund->getCount(), 0);
  SHDSORTFLAG flags[1] = {ST_UP};
  EXPECT_TRUE(m_fund->OnSort(0, flags, 1));
  EXPECT_EQ(flags[0], ST_UP);
}

}  // namespace
