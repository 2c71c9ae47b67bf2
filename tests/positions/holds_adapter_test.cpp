// The positions table's adapter: grouping PositionList by contract and
// side, the position and floating-profit pushes, the stop rules and their
// markers, and the cells of a row.
#include "Utils/Encoding.h"
#include "Window/Adapter/HoldsMcAdapter.h"
#include "http/LogCapture.h"
#include "position_replies.h"
#include "row_cells.h"
#include "soui/controls/SButtonCtrls.h"
#include "soui/render/color.h"
#include "support/reply_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using nlohmann::json;
using SOUI::SWindow;

namespace {

// Drives the positions adapter through the global PositionList: a test fills the list, calls
// Rebuild to group it, then reads a row back as a record or as the cells painted into one row
// window. Edits to the list, direct or by OnPositionUpdate, show in the rows only after a Rebuild,
// while OnPositionFloat regroups by itself. Stop rules take another path: ApplyStopProfitLoss
// stores them per contract and side inside the adapter, and the two marker icons are worked out
// from them when a row is filled. The template below supplies the control names that the cell
// checks look up.
const char kHoldRow[] =
    "<template itemHeight='20'>"
    "<text name='txt_hydm'/><text name='txt_mmai'/><text name='txt_sliang'/><text name='txt_kping'/>"
    "<text name='txt_zjs'/><text name='txt_kcjj'/><text name='txt_jsjg'/><text name='txt_dsyk'/>"
    "<text name='txt_fdyk'/><text name='txt_bzjzy'/><text name='txt_bzhong'/><text name='txt_hymc'/>"
    "<window name='wd_pl'><img name='img_profit' skin='profit_loss'/><img name='img_loss' skin='profit_loss'/></window>"
    "</template>";

const COLORREF kRed = RGBA(0xFF, 0x20, 0x4A, 0xFF);
const COLORREF kGreen = RGBA(0x56, 0x96, 0x3A, 0xFF);

// Records made here share one contract, so those of the same side fall into one group and a
// different side starts another. MarginValue and FeeValue are per lot; the adapter multiplies them
// by the quantity when it groups.
CPositionRecord Position(const wchar_t *number, int side, int quantity, double price) {
  CPositionRecord p;
  p.PositionNo = number;
  p.Key.ExchangeNo = L"SHFE";
  p.Key.CommodityType = 'F';
  p.Key.CommodityNo = L"cu";
  p.Key.ContractNo = L"2101";
  p.Key.MatchSide = side;
  p.Key.CommodityTickSize = 1;
  p.Key.ContractSize = 5;
  p.Key.ContractName = L"沪铜2101";
  p.Key.ContractCode = L"cu2101";
  p.PositionPrice = price;
  p.PositionQty = quantity;
  p.AvailableQty = quantity;
  p.PositionEffect = 'O';
  p.TradeCurrency = L"CNY";
  p.MarginValue = 1000;
  p.FeeValue = 2;
  p.TradeTime = L"2026-12-16 09:30:05";
  return p;
}

// src names the key the rules belong to and data holds the rules. The char values go into the JSON
// as numbers, so 'B' is sent as 66 and not as text.
json StopReply(int side, std::vector<json> rules) {
  return {{"code", 0},
          {"src", {{"ExchangeNo", "SHFE"}, {"CommodityType", 'F'}, {"CommodityNo", "cu"}, {"ContractNo", "2101"},
                   {"MatchSide", side}}},
          {"data", rules}};
}

// A price or distance of 0 means that part of the rule is not set, and state 0 means the rule is
// switched off. A rule is enabled unless the caller passes a state.
json Rule(int id, double stopWin, double stopLoss, double floatLoss, int state = 1) {
  return {{"Id", id},           {"CreateAt", "2026-12-16 09:31:00"}, {"RealQty", 1},
          {"StopWin", stopWin}, {"StopLoss", stopLoss},              {"FloatLoss", floatLoss},
          {"CloseType", 'T'},   {"State", state}};
}

class HoldsAdapterTest : public RowCellsFixture {
 protected:
  void SetUp() override {
    RowCellsFixture::SetUp();
    PositionList.clear();
    // The test owns the reference that comes with new and gives it back with Release in TearDown;
    // the adapter is not deleted directly.
    m_adapter = new CHoldsMcAdapter();
  }
  void TearDown() override {
    m_adapter->Release();
    // PositionList is global, so records left here would turn up in the next test that reads it.
    PositionList.clear();
    RowCellsFixture::TearDown();
  }
  // GetRow fills a record owned by the caller, so a row already read keeps its values when the
  // adapter regroups later.
  CPositionRecord Row(int i) const {
    CPositionRecord row;
    m_adapter->GetRow(i, row);
    return row;
  }
  // A grouped row carries the number of its first record, which makes the numbers enough to check
  // both the grouping and the row order.
  std::vector<std::wstring> RowNumbers() const {
    std::vector<std::wstring> numbers;
    for (int i = 0; i < m_adapter->getCount(); ++i) numbers.push_back(Row(i).PositionNo.c_str());
    return numbers;
  }
  COLORREF Colour(const wchar_t *name) const { return m_row->FindChildByName(name)->GetTextColor(); }
  // The cast is unchecked: name has to be one of the img controls of the row template.
  int Icon(const wchar_t *name) const {
    return static_cast<SOUI::SImageWnd *>(m_row->FindChildByName(name))->GetIcon();
  }

  CHoldsMcAdapter *m_adapter = nullptr;
};

TEST_F(HoldsAdapterTest, OneRowPerContractAndSideWithWeightedPriceAndTotals) {
  CPositionRecord first = Position(L"P1", 'B', 2, 3500);
  first.MarginValue = 1000;
  first.FeeValue = 2;
  first.PositionProfit = -40;
  first.MarkFloat = 10;
  first.PreClose = 3490;
  first.CalculatePrice = 3495;
  // From PreClose down, the second record differs from the first in fields that must not be summed
  // or averaged, so a row that took them from the wrong record would fail below.
  CPositionRecord second = Position(L"P3", 'B', 3, 3510);
  second.AvailableQty = 1;
  second.MarginValue = 1100;
  second.FeeValue = 2.5;
  second.PositionProfit = 15.5;
  second.MarkFloat = -4;
  second.PreClose = 1;
  second.CalculatePrice = 2;
  second.TradeCurrency = L"USD";
  second.Key.ContractName = L"other";
  second.Key.CommodityTickSize = 0.5;
  // The sell record stands first so that list order and side order differ: sorting by side would
  // put 'B' before 'S' and swap the two rows.
  PositionList = {Position(L"S1", 'S', 1, 3520), first, second};
  m_adapter->Rebuild();

  ASSERT_EQ(RowNumbers(), (std::vector<std::wstring>{L"S1", L"P1"}));  // the order of the list
  const CPositionRecord row = Row(1);
  EXPECT_EQ(row.PositionQty, 5);
  // The price is weighted by lots: (2 * 3500 + 3 * 3510) / 5 = 17530 / 5 = 3506. A plain mean
  // would give 3505.
  EXPECT_DOUBLE_EQ(row.PositionPrice, 3506);
  EXPECT_DOUBLE_EQ(row.MarginValue, 2 * 1000 + 3 * 1100);
  EXPECT_DOUBLE_EQ(row.FeeValue, 2 * 2 + 3 * 2.5);
  // Profit and floating figures are already totals of their record, so they are added without the
  // lots: -40 + 15.5 = -24.5 and 10 - 4 = 6.
  EXPECT_DOUBLE_EQ(row.PositionProfit, -24.5);
  EXPECT_DOUBLE_EQ(row.MarkFloat, 6);
  EXPECT_EQ(row.AvailableQty, 3);
  // The rest is the first record's.
  EXPECT_EQ(row.PreClose, 3490);
  EXPECT_EQ(row.CalculatePrice, 3495);
  EXPECT_EQ(row.TradeCurrency, L"CNY");
  EXPECT_EQ(row.Key.ContractName, L"沪铜2101");
  EXPECT_EQ(row.Key.CommodityTickSize, 1);
  // A row of one record has its margin and fee times its lots too.
  EXPECT_DOUBLE_EQ(Row(0).MarginValue, 1000);
  // Grouping must not multiply the margin in the list itself, or the next Rebuild would multiply
  // it by the lots again.
  EXPECT_EQ(PositionList[1].MarginValue, 1000);  // the list keeps per-lot figures
}

// With no lots the weighted price would be 0 / 0, so the group keeps 3500 from its first record in
// place of a NaN.
TEST_F(HoldsAdapterTest, AKeyWhoseLotsAddUpToZeroKeepsItsFirstPrice) {
  PositionList = {Position(L"P1", 'B', 0, 3500), Position(L"P2", 'B', 0, 3600)};
  m_adapter->Rebuild();
  ASSERT_EQ(m_adapter->getCount(), 1);
  EXPECT_EQ(Row(0).PositionPrice, 3500);
  EXPECT_EQ(Row(0).PositionQty, 0);
}

TEST_F(HoldsAdapterTest, PositionPushesInsertUpdateAndRemove) {
  PositionList = {Position(L"P1", 'B', 2, 3500), Position(L"P2", 'B', 3, 3510)};
  m_adapter->Rebuild();
  ASSERT_EQ(Row(0).PositionQty, 5);

  // Quantity 0 for a known position removes it: its group shrinks ...
  m_adapter->OnPositionUpdate(Push(L"P2", 0));
  // The push edits the list at once, but the grouped rows stay as they were until Rebuild, so 5
  // lots still show after P2 has gone.
  EXPECT_EQ(PositionList.size(), 1u);
  EXPECT_EQ(Row(0).PositionQty, 5);  // not regrouped yet
  m_adapter->Rebuild();
  EXPECT_EQ(Row(0).PositionQty, 2);
  // ... or its row goes.
  m_adapter->OnPositionUpdate(Push(L"P1", -1));
  m_adapter->Rebuild();
  // A negative quantity closes a position just as 0 does, and a group that loses its last record
  // loses its row.
  EXPECT_EQ(m_adapter->getCount(), 0);

  // An unknown number that is already closed adds nothing.
  m_adapter->OnPositionUpdate(Push(L"N0", 0));
  EXPECT_TRUE(PositionList.empty());

  // A new number is appended, its key and figures from the push.
  PositionList = {Position(L"P1", 'B', 2, 3500)};
  // The list is changed without a Rebuild from here on, because these checks read PositionList and
  // not the rows.
  m_adapter->OnPositionUpdate(Push(L"N1", 4));
  ASSERT_EQ(PositionList.size(), 2u);
  const CPositionRecord added = PositionList[1];
  EXPECT_EQ(added.PositionNo, L"N1");
  EXPECT_EQ(added.Key.ContractNo, L"2102");
  EXPECT_EQ(added.Key.MatchSide, 'S');
  EXPECT_EQ(added.Key.ContractCode, L"cu2102");
  EXPECT_EQ(added.Key.ContractName, L"沪铜2102");
  EXPECT_EQ(added.Key.ContractSize, 10);  // truncated
  EXPECT_EQ(added.Key.CommodityTickSize, 0.5);
  EXPECT_EQ(added.MarginValue, 1250.5);
  EXPECT_EQ(added.PositionProfit, -25);
  EXPECT_EQ(added.MarkFloat, -12.5);
  EXPECT_EQ(added.PositionQty, 4);
  EXPECT_EQ(added.CreateTime, L"2026-12-16 10:00:00");

  // An update takes the push's figures and keeps number, effect, fee,
  // trade time and the key's texts.
  PositionPush update = Push(L"P1", 7);
  // The pushed contract number and side already differ from those of P1. Name and commodity are
  // changed as well, so a key text copied from the push would show up below.
  update.ContractName = L"changed";
  update.CommodityNo = L"al";
  m_adapter->OnPositionUpdate(update);
  const CPositionRecord updated = PositionList[0];
  EXPECT_EQ(updated.PositionQty, 7);
  EXPECT_EQ(updated.PositionPrice, 3520);
  EXPECT_EQ(updated.AvailableQty, 7);
  EXPECT_EQ(updated.CalculatePrice, 3525);
  EXPECT_EQ(updated.PositionProfit, -25);
  EXPECT_EQ(updated.MarkFloat, -12.5);
  EXPECT_EQ(updated.PreClose, 3515);
  EXPECT_EQ(updated.MarginValue, 1250.5);
  EXPECT_EQ(updated.TradeCurrency, L"USD");
  EXPECT_EQ(updated.CreateTime, L"2026-12-16 10:00:00");
  // Contract size and tick are the two key members an update does take. They are not among the
  // key's identifying parts checked below, so the record stays in its group.
  EXPECT_EQ(updated.Key.ContractSize, 10);
  EXPECT_EQ(updated.Key.CommodityTickSize, 0.5);
  EXPECT_EQ(updated.PositionNo, L"P1");
  EXPECT_EQ(updated.PositionEffect, 'O');
  EXPECT_EQ(updated.FeeValue, 2);
  EXPECT_EQ(updated.TradeTime, L"2026-12-16 09:30:05");
  EXPECT_EQ(updated.Key.ContractName, L"沪铜2101");
  EXPECT_EQ(updated.Key.ContractCode, L"cu2101");
  EXPECT_EQ(updated.Key.CommodityNo, L"cu");
  EXPECT_EQ(updated.Key.ContractNo, L"2101");
  EXPECT_EQ(updated.Key.MatchSide, 'B');
}

TEST_F(HoldsAdapterTest, FloatingPushesTakeTheFiguresLogAndRegroup) {
  PositionList = {Position(L"P1", 'B', 2, 3500), Position(L"P2", 'B', 3, 3510)};
  m_adapter->Rebuild();
  PositionFloat push;
  push.PositionNo = L"P2";
  // P2 is the second record of its group, so the push has to be matched by position number;
  // writing to the group's first record would change P1.
  push.PositionProfit = -12.5;
  push.PreClose = 3488;
  push.MarkPositionFloat = 4.25;
  push.CalculatePrice = 3501;
  {
    // The capture ends with this block, so the second one further down starts empty and does not
    // count this line.
    LogCapture log;
    m_adapter->OnPositionFloat(push);
    const std::vector<LogCapture::Line> lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].severity, google::GLOG_INFO);
    // The logged text is in the ANSI code page and is widened before comparing. The contract code
    // and the price 3510 come from the stored record, since the push sets neither.
    EXPECT_EQ(AnsiToWide(lines[0].text), L"持仓浮盈推送 合约代码:cu2101 持仓价格:3510计算价格:3501 持仓浮盈:-12.5");
  }
  const CPositionRecord &p = PositionList[1];
  EXPECT_EQ(p.PositionProfit, -12.5);
  EXPECT_EQ(p.PreClose, 3488);
  EXPECT_EQ(p.MarkFloat, 4.25);
  EXPECT_EQ(p.CalculatePrice, 3501);
  // No Rebuild is called here: P1 adds 0 and P2 adds -12.5, so the row can show the sum only if
  // the push regrouped.
  EXPECT_EQ(Row(0).PositionProfit, -12.5);  // regrouped
  EXPECT_EQ(Row(0).MarkFloat, 4.25);

  // An unknown number changes no record and logs nothing, but regroups.
  PositionList.push_back(Position(L"S1", 'S', 1, 3520));
  push.PositionNo = L"X";
  LogCapture log;
  m_adapter->OnPositionFloat(push);
  EXPECT_TRUE(log.Lines().empty());
  // The sell record was put into the list without a Rebuild, so the count goes from 1 to 2 only
  // because the unmatched push regrouped too.
  EXPECT_EQ(m_adapter->getCount(), 2);
  EXPECT_EQ(PositionList[0].PositionProfit, 0);
}

TEST_F(HoldsAdapterTest, CellsOfARow) {
  CPositionRecord p = Position(L"P1", 'B', 2, 3500.25);
  // The tick sets the decimals: 0.05 gives two for the plain prices and four for the average
  // price, which can fall between ticks.
  p.Key.CommodityTickSize = 0.05;
  p.AvailableQty = 1;
  p.PreClose = 3490.1;
  p.CalculatePrice = 3495.35;
  p.MarkFloat = -7.126;
  // -0.004 rounds to zero at two decimals. The colour is chosen from the unrounded value, so the
  // cell reads 0.00 and is still green.
  p.PositionProfit = -0.004;
  p.MarginValue = 1250.5;
  PositionList = {p};
  m_adapter->Rebuild();
  Fill(m_adapter, kHoldRow);
  EXPECT_EQ(Cell(L"txt_hydm"), L"cu2101");
  EXPECT_EQ(Cell(L"txt_mmai"), L"买入");
  EXPECT_EQ(Cell(L"txt_sliang"), L"2");
  EXPECT_EQ(Cell(L"txt_kping"), L"1");
  EXPECT_EQ(Cell(L"txt_zjs"), L"3490.10");     // the tick's decimals
  EXPECT_EQ(Cell(L"txt_kcjj"), L"3500.2500");  // two more
  EXPECT_EQ(Cell(L"txt_jsjg"), L"3495.35");
  EXPECT_EQ(Cell(L"txt_dsyk"), L"-7.13");
  EXPECT_EQ(Colour(L"txt_dsyk"), kGreen);
  EXPECT_EQ(Cell(L"txt_fdyk"), L"0.00");  // never "-0.00", coloured as the loss it is
  EXPECT_EQ(Colour(L"txt_fdyk"), kGreen);
  // 1250.5 per lot times 2 lots.
  EXPECT_EQ(Cell(L"txt_bzjzy"), L"2501.00");
  EXPECT_EQ(Cell(L"txt_bzhong"), L"CNY");
  EXPECT_EQ(Cell(L"txt_hymc"), L"沪铜2101");

  // The same row window for other values: every value and colour is set.
  const struct {
    int side;
    double profit;
    const wchar_t *sideText, *profitText;
    COLORREF colour;
  } cases[] = {
      {'S', 0, L"卖出", L"0.00", kRed},
      {'X', 12.345, L"未知", L"12.35", kRed},
      {0, -0.01, L"未知", L"-0.01", kGreen},
  };
  for (const auto &c : cases) {
    // Changing the list in place is enough to alter the row, provided Rebuild and Fill follow in
    // that order.
    PositionList[0].Key.MatchSide = c.side;
    PositionList[0].PositionProfit = c.profit;
    PositionList[0].MarkFloat = c.profit;
    PositionList[0].Key.CommodityTickSize = 1;
    m_adapter->Rebuild();
    Fill(m_adapter, kHoldRow);
    EXPECT_EQ(Cell(L"txt_mmai"), c.sideText);
    EXPECT_EQ(Cell(L"txt_fdyk"), c.profitText);
    EXPECT_EQ(Colour(L"txt_fdyk"), c.colour);
    EXPECT_EQ(Colour(L"txt_dsyk"), c.colour);
    // With a tick of 1 the plain price has no decimals, so 3490.1 is shown as 3490, and the
    // average price keeps its two extra ones.
    EXPECT_EQ(Cell(L"txt_zjs"), L"3490");
    EXPECT_EQ(Cell(L"txt_kcjj"), L"3500.25");
  }
}

TEST_F(HoldsAdapterTest, StopRulesSetTheMarkers) {
  PositionList = {Position(L"P1", 'B', 2, 3500), Position(L"S1", 'S', 1, 3520)};
  m_adapter->Rebuild();
  // Each icon has a set and an unset form: 0 or 1 for stop-profit, 2 or 3 for stop-loss. A
  // trailing loss counts as a stop-loss.
  auto markers = [&](int row) {
    Fill(m_adapter, kHoldRow, row);
    return std::make_pair(Icon(L"img_profit"), Icon(L"img_loss"));
  };
  EXPECT_EQ(markers(0), std::make_pair(1, 3));  // no rules

  const struct {
    const char *what;
    std::vector<json> rules;
    std::pair<int, int> icons;
  } cases[] = {
      {"stop-profit and stop-loss", {Rule(1, 3600, 0, 0), Rule(2, 0, 3400, 0)}, {0, 2}},
      {"only a trailing loss", {Rule(3, 0, 0, 15)}, {1, 2}},
      {"only a stop-profit", {Rule(4, 3600, 0, 0)}, {0, 3}},
      {"rules of no price", {Rule(5, 0, 0, 0)}, {1, 3}},
      {"the active rule among switched-off ones", {Rule(6, 0, 3400, 0, 0), Rule(7, 3600, 0, 0)}, {0, 3}},
      {"every rule switched off", {Rule(8, 3600, 3400, 15, 0)}, {1, 3}},
  };
  for (const auto &c : cases) {
    // Each reply replaces the rules held for its key, so the cases do not add up. No Rebuild is
    // needed, because filling the row again reads the rules anew.
    m_adapter->ApplyStopProfitLoss(ReplyDocument(StopReply('B', c.rules)));
    EXPECT_EQ(markers(0), c.icons) << c.what;
    EXPECT_EQ(markers(1), std::make_pair(1, 3)) << c.what;  // the other side has none
  }
  EXPECT_TRUE(m_adapter->GetStopSettingsOfContract(L"SHFE", 'F', L"cu", L"2101").empty());  // the key went
}

TEST_F(HoldsAdapterTest, RulesOfAContractInKeyOrderThenReplyOrder) {
  m_adapter->ApplyStopProfitLoss(
      ReplyDocument(StopReply('S', {Rule(5, 3300, 0, 0), Rule(4, 0, 3700, 0, 0), Rule(3, 0, 3700, 0)})));
  // The buy rules arrive after the sell rules and yet come first in the result, and 9 stays before
  // 1, so neither arrival nor Id decides the order.
  m_adapter->ApplyStopProfitLoss(ReplyDocument(StopReply('B', {Rule(9, 3600, 0, 0), Rule(1, 0, 0, 15)})));
  json other = StopReply('B', {Rule(7, 1, 0, 0)});
  // The same side of another contract: rule 7 must not appear among the rules of 2101.
  other["src"]["ContractNo"] = "2102";
  m_adapter->ApplyStopProfitLoss(ReplyDocument(other));

  const std::vector<CStopSettingRecord> rules = m_adapter->GetStopSettingsOfContract(L"SHFE", 'F', L"cu", L"2101");
  std::vector<int> ids;
  for (const CStopSettingRecord &r : rules) ids.push_back(r.Id);
  EXPECT_EQ(ids, (std::vector<int>{9, 1, 5, 3}));  // 'B' before 'S'; state-0 rule 4 left out
  EXPECT_EQ(rules[0].Key.MatchSide, 'B');
  EXPECT_EQ(rules[0].Key.ContractNo, L"2101");
  EXPECT_EQ(rules[0].StopWin, 3600);
  EXPECT_EQ(rules[0].CreateAt, L"2026-12-16 09:31:00");
  EXPECT_EQ(rules[0].CloseType, 'T');
  EXPECT_EQ(rules[1].FloatLoss, 15);
  EXPECT_EQ(rules[3].StopLoss, 3700);

  // A reply it cannot read whole changes nothing and logs once.
  json noSource = StopReply('B', {});
  noSource.erase("src");
  json badRule = StopReply('B', {Rule(2, 1, 0, 0)});
  // Text where a number belongs makes the whole reply unusable, not just this one rule.
  badRule["data"][0]["StopWin"] = "high";
  json badKey = StopReply('B', {});
  badKey["src"].erase("MatchSide");
  for (const json &reply : {noSource, badRule, badKey}) {
    LogCapture log;
    m_adapter->ApplyStopProfitLoss(ReplyDocument(reply));
    EXPECT_EQ(log.CountErrors("stop-profit/stop-loss reply not taken"), 1) << reply.dump();
    // Had one of these been applied, the buy side would have lost rules 9 and 1 and the count
    // would have dropped below 4.
    EXPECT_EQ(m_adapter->GetStopSettingsOfContract(L"SHFE", 'F', L"cu", L"2101").size(), 4u) << reply.dump();
  }
}

}  // namespace
