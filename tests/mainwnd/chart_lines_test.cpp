// The main window's charts and the position lines: a positions reply and a
// stop-rule reply redraw the lines of the contract a chart shows, a reply
// for another contract leaves them, and a contract the market tree does not
// know changes nothing. The charts are those of the window's quote view.
#include "Common/AppEvents.h"
#include "Utils/HttpRequestId.h"
#include "Window/Adapter/PositionList.h"
#include "chart/ActiveQuoteView.h"
#include "chart/QuoteView.h"
#include "controls/FSViewWnd.h"
#include "controls/KlViewWnd.h"
#include "controls/FloatLine.h"
#include "controls/PositionLine.h"

#include "support/main_window_fixture.h"

#include <string>

namespace {

// Builds quote-server style JSON replies, posts them to an open main window and reads the
// resulting prices, sizes and visibility back from the line controls inside the charts. The three
// string helpers produce one position row, a stop-rule reply and one rule, which the tests nest
// into complete messages. The global PositionList carries state from one step to the next: tests
// reach it through a reply or assign it directly, and the fixture empties it around each test.
// Stop-line tests post the position before its rule.
std::string LinePosition(const char *positionNo, const char *contractNo, char side, int qty, double price) {
  return std::string(R"({"PositionNo":")") + positionNo + R"(","ExchangeNo":"SHFE","CommodityType":70,)"
         R"("CommodityNo":"cu","ContractNo":")" + contractNo + R"(","MatchSide":)" + std::to_string(int{side}) +
         R"(,"CommodityTickSize":10.0,"ContractSize":5,"ContractName":"沪铜","ContractCode":"cu",)"
         R"("PositionPrice":)" + std::to_string(price) + R"(,"PositionQty":)" + std::to_string(qty) +
         R"(,"PositionEffect":79,"PreClose":70000.0,"TradeCurrency":"CNY","MarginValue":100.0,"FeeValue":1.0,)"
         R"("PositionProfit":0.0,"TradeTime":"2026-12-16 9:00:00","CreateTime":"2026-12-16 9:00:00"})";
}

// The src object names the contract and side the reply belongs to. Side goes out as its character
// code, so 'B' is written as 66. rules is pasted in as raw JSON, so several rules need their own
// commas and an empty string gives an empty data array.
std::string StopRules(const char *contractNo, char side, const char *rules) {
  return std::string(R"({"code":0,"msg":"","src":{"ExchangeNo":"SHFE","CommodityType":70,"CommodityNo":"cu",)") +
         R"("ContractNo":")" + contractNo + R"(","MatchSide":)" + std::to_string(int{side}) + R"(},"data":[)" + rules +
         "]}";
}

// Prices pass through std::to_string, so 3600 is written as 3600.000000. A stop price of 0 leaves
// that stop unset: its line stays hidden.
std::string Rule(int qty, double stopWin, double stopLoss) {
  return R"({"Id":1,"CreateAt":"2026-12-16 9:00:00","RealQty":)" + std::to_string(qty) +
         R"(,"StopWin":)" + std::to_string(stopWin) + R"(,"StopLoss":)" + std::to_string(stopLoss) +
         R"(,"FloatLoss":0,"CloseType":1,"State":1})";
}

class ChartLinesTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    // The list is global, so rows left by an earlier test would otherwise be there when the window
    // opens.
    PositionList.clear();
    OpenMainWindow();
    // A fatal assertion here makes GoogleTest skip the test body, so the tests use both chart
    // pointers without checking them again.
    ASSERT_NE(ActiveQuoteView, nullptr);
    m_chart = ActiveQuoteView->FindChildByName2<SOUI::SFSViewWnd>(L"spr_fsview");
    m_klChart = ActiveQuoteView->FindChildByName2<SOUI::SKlViewWnd>(L"spr_klview");
    ASSERT_NE(m_chart, nullptr);
    ASSERT_NE(m_klChart, nullptr);
    CContract *shown = FindExchange(L"SHFE")->FindCommodity(L"cu")->FindContract(kFixtureContract);
    ASSERT_NE(shown, nullptr);
    m_chart->SetContract(shown->m_info);
    m_klChart->SetContract(shown->m_info, 1);
  }
  void TearDown() override {
    MainWindowFixture::TearDown();
    PositionList.clear();
  }
  SOUI::SPositionLine *PositionLine(const wchar_t *name) { return m_chart->FindChildByName2<SOUI::SPositionLine>(name); }
  SOUI::SFloatLine *StopLine(const wchar_t *name) { return m_chart->FindChildByName2<SOUI::SFloatLine>(name); }

  // Both pointers are looked up afresh for each test and are never deleted here; the controls
  // belong to the window.
  SOUI::SFSViewWnd *m_chart = nullptr;
  SOUI::SKlViewWnd *m_klChart = nullptr;
};

TEST_F(ChartLinesTest, PositionsOfTheShownContractSetItsLongLine) {
  PostReply(UserPosition,
            (R"({"code":0,"msg":"","data":[)" + LinePosition("P1", "2501", 'B', 2, 3500) + "," +
             LinePosition("P2", "2501", 'B', 3, 3510) + "," + LinePosition("P3", "2503", 'B', 7, 4000) + "]}")
                .c_str());
  SOUI::SPositionLine *buy = PositionLine(L"pl_buy");
  // The quantity-weighted average of P1 and P2: (2 * 3500 + 3 * 3510) / 5 = 3506. Counting P3 of
  // contract 2503 would give a size of 12 and a price near 3794.
  EXPECT_DOUBLE_EQ(buy->GetPosPrice(), 3506);
  EXPECT_EQ(buy->GetSize(), 5);
  EXPECT_EQ(buy->GetTick(), 0);
  // FALSE asks for the line's own visible flag, leaving out whether its parents are on show.
  EXPECT_FALSE(PositionLine(L"pl_sell")->IsVisible(FALSE));
  // The K-line chart shows the same contract: the same line.
  SOUI::SPositionLine *klBuy = m_klChart->FindChildByName2<SOUI::SPositionLine>(L"pl_buy");
  EXPECT_DOUBLE_EQ(klBuy->GetPosPrice(), 3506);
  EXPECT_EQ(klBuy->GetSize(), 5);
}

TEST_F(ChartLinesTest, AStopRuleReplyForTheShownContractMovesItsStopLinesOnly) {
  PostReply(UserPosition, (R"({"code":0,"msg":"","data":[)" + LinePosition("P1", "2501", 'B', 2, 3500) + "]}").c_str());
  PostReply(StopWinLossQuery, StopRules("2501", 'B', Rule(2, 3600, 0).c_str()).c_str());
  SOUI::SFloatLine *profit = StopLine(L"fl_buy_profit");
  EXPECT_EQ(profit->GetPrice(), 3600);
  EXPECT_EQ(profit->GetSize(), 2);
  // The rule's StopLoss is 0, so only the profit line appears.
  EXPECT_FALSE(StopLine(L"fl_buy_loss")->IsVisible(FALSE));

  // A reply for a contract the chart does not show changes only the list.
  PostReply(StopWinLossQuery, StopRules("2503", 'B', Rule(1, 3900, 0).c_str()).c_str());
  // Had the second reply reached this chart, the line would read 3900 with size 1.
  EXPECT_EQ(profit->GetPrice(), 3600);
  EXPECT_EQ(profit->GetSize(), 2);
}

TEST_F(ChartLinesTest, AContractOutsideTheMarketTreeLeavesEveryLine) {
  PostReply(UserPosition, (R"({"code":0,"msg":"","data":[)" + LinePosition("P1", "2501", 'B', 2, 3500) + "]}").c_str());
  PostReply(StopWinLossQuery, StopRules("2501", 'B', Rule(2, 3600, 0).c_str()).c_str());
  // With the list empty, a redraw that went ahead would have no position behind the 3500 line, so
  // an unchanged price shows that the call stopped early.
  PositionList.clear();
  m_window->UpdateFsPositionLines(m_chart, L"SHFE", 'F', L"cu", L"9999");
  // Here the contract number is a known one and the exchange is what fails to match.
  m_window->UpdateFsPositionLines(m_chart, L"DCE", 'F', L"cu", kFixtureContract);
  EXPECT_DOUBLE_EQ(PositionLine(L"pl_buy")->GetPosPrice(), 3500);
  EXPECT_EQ(StopLine(L"fl_buy_profit")->GetPrice(), 3600);
}

TEST_F(ChartLinesTest, TheChartsEventRedrawsItsLinesThroughTheEventMap) {
  CPositionRecord position;
  position.Key.ExchangeNo = L"SHFE";
  position.Key.CommodityType = 'F';
  position.Key.CommodityNo = L"cu";
  position.Key.ContractNo = kFixtureContract;
  position.Key.MatchSide = 'S';
  position.PositionQty = 4;
  position.PositionPrice = 3300;
  // No reply is posted, so the sell line can get its values only from the event below.
  PositionList = {position};
  EventFSView shown(m_chart);
  shown.m_exchangeNo = L"SHFE";
  shown.m_commodityType = 'F';
  shown.m_commodityNo = L"cu";
  shown.m_contractNo = kFixtureContract;
  EXPECT_TRUE(m_window->_HandleEvent(&shown));
  EXPECT_DOUBLE_EQ(PositionLine(L"pl_sell")->GetPosPrice(), 3300);
  EXPECT_EQ(PositionLine(L"pl_sell")->GetSize(), 4);
}

}  // namespace
