// The time-sharing chart's price scale as a trader reads it: centred on the
// previous settlement, wide enough for every price of the day and every
// price line on show with a little room at the edges, a band around the
// settlement before the first minute, and the percentages taken from that
// centre.
#include "mainwnd/chart_page_fixture.h"

#include "controls/FloatLine.h"

#include <cwchar>
#include <string>

namespace {

std::string Position(double price) {
  return std::string(R"({"code":0,"msg":"","data":[{"PositionNo":"P1","ExchangeNo":"SHFE","CommodityType":70,)") +
         R"("CommodityNo":"cu","ContractNo":"2501","MatchSide":66,"CommodityTickSize":10.0,"ContractSize":5,)"
         R"("ContractName":"沪铜","ContractCode":"cu","PositionPrice":)" + std::to_string(price) +
         R"(,"PositionQty":1,"PositionEffect":79,"PreClose":70000.0,"TradeCurrency":"CNY","MarginValue":100.0,)"
         R"("FeeValue":1.0,"PositionProfit":0.0,"TradeTime":"2026-12-16 9:00:00","CreateTime":"2026-12-16 9:00:00"}]})";
}

std::string StopLoss(double price) {
  return std::string(R"({"code":0,"msg":"","src":{"ExchangeNo":"SHFE","CommodityType":70,"CommodityNo":"cu",)") +
         R"("ContractNo":"2501","MatchSide":66},"data":[{"Id":1,"CreateAt":"2026-12-16 9:00:00","RealQty":1,)"
         R"("StopWin":0,"StopLoss":)" + std::to_string(price) + R"(,"FloatLoss":0,"CloseType":1,"State":1}]})";
}

// One long rule with both prices, as a row of the stop-profit/stop-loss
// dialog sets them.
std::string StopBoth(double stopWin, double stopLoss) {
  return std::string(R"({"code":0,"msg":"","src":{"ExchangeNo":"SHFE","CommodityType":70,"CommodityNo":"cu",)") +
         R"("ContractNo":"2501","MatchSide":66},"data":[{"Id":1,"CreateAt":"2026-12-16 9:00:00","RealQty":1,)"
         R"("StopWin":)" + std::to_string(stopWin) + R"(,"StopLoss":)" + std::to_string(stopLoss) +
         R"(,"FloatLoss":0,"CloseType":1,"State":1}]})";
}

class TimeShareScaleTest : public ChartPageFixture {
 protected:
  SOUI::SFSView *Pane() const { return m_fs->FindChildByName2<SOUI::SFSView>(L"spr_fsview_dip"); }

  // The stop line `name` shows at `price`, its rule inside the plot and off
  // its edges.
  void ExpectStopLineInsideThePlot(const wchar_t *name, double price) {
    SCOPED_TRACE(std::string(name, name + std::wcslen(name)));
    SOUI::SFSView *pane = Pane();
    auto *line = m_fs->FindChildByName2<SOUI::SFloatLine>(name);
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->IsVisible(TRUE));
    EXPECT_EQ(line->GetPrice(), price);
    EXPECT_LT(price, pane->GetAxisTop());
    EXPECT_GT(price, pane->GetAxisBottom());
    const SOUI::CRect plot = pane->PlotRect();
    const SOUI::CRect rule = line->FindChildByName(L"hr_line")->GetWindowRect();
    // A stop line's rule lies its height below the price's y.
    EXPECT_EQ(rule.top, pane->PriceToY(price) + rule.Height());
    EXPECT_GT(rule.top, plot.top + 2);
    EXPECT_LT(rule.bottom, plot.bottom - 2);
  }
  void ExpectStopLinesInsideThePlot(double profit, double loss) {
    ExpectStopLineInsideThePlot(L"fl_buy_profit", profit);
    ExpectStopLineInsideThePlot(L"fl_buy_loss", loss);
    SCOPED_TRACE("after a quote of the day's new high");
    m_link->Push(QuotePeerLink::Quote(kFull, 70380, 69000, "2026-12-16 09:04:10"));
    m_window->UpdateWindow();
    ExpectStopLineInsideThePlot(L"fl_buy_profit", profit);
    ExpectStopLineInsideThePlot(L"fl_buy_loss", loss);
  }
};

TEST_F(TimeShareScaleTest, TheScaleCentresOnTheSettlementAndHoldsTheDayAndItsLines) {
  // The fixture's full day settled at 69000 yesterday and trades 70000 to
  // 70300 today.
  OpenFromBoard(L"code2501");
  Answer(KlineTime, kFullDay);
  m_window->UpdateWindow();
  SOUI::SFSView *pane = Pane();
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(pane->Series().MiddlePrice(), 69000);
  EXPECT_NEAR(pane->Series().PercentOfBase(70300), 100.0 * 1300 / 69000, 1e-9);
  // The day's high lies inside the plot, not on its edge.
  EXPECT_GT(pane->GetAxisTop(), 70300);
  EXPECT_LT(pane->GetAxisBottom(), 69000 - 1300);
  EXPECT_GT(pane->PriceToY(70300), pane->PriceToY(pane->GetAxisTop()));

  // A stop far below the day shows: the scale takes it in.
  PostReply(UserPosition, Position(70100).c_str());
  PostReply(StopWinLossQuery, StopLoss(66000).c_str());
  m_window->UpdateWindow();
  auto *loss = m_fs->FindChildByName2<SOUI::SFloatLine>(L"fl_buy_loss");
  ASSERT_NE(loss, nullptr);
  EXPECT_TRUE(loss->IsVisible(TRUE));
  EXPECT_LT(pane->GetAxisBottom(), 66000);
  EXPECT_EQ(pane->Series().MiddlePrice(), 69000);
  // And the position's line, placed before the stop widened the scale,
  // sits at its price on the new scale.
  SOUI::SWindow *positionRule = m_fs->FindChildByName(L"pl_buy")->FindChildByName(L"hr_line");
  EXPECT_EQ(positionRule->GetWindowRect().top, pane->PriceToY(70100));
}

TEST_F(TimeShareScaleTest, BeforeTheFirstMinuteTheScaleIsANarrowBandAroundTheSettlement) {
  m_link->Push(QuotePeerLink::Quote(kFull, 0, 69000, "2026-12-16 08:55:00"));
  OpenFromBoard(L"code2501");
  Answer(KlineTime, kNoData);
  SOUI::SFSView *pane = Pane();
  ASSERT_TRUE(pane->HasAxisSpan());
  EXPECT_EQ(pane->Series().MiddlePrice(), 69000);
  // Within the day's limits (7% either side).
  EXPECT_LE(pane->GetAxisTop(), 69000 * 1.07);
  EXPECT_GE(pane->GetAxisBottom(), 69000 * 0.93);
}

TEST_F(TimeShareScaleTest, ASettlementThatArrivesAfterTheChartOpenedCentresTheScale) {
  // The far month's first quote of the day carries no settlement yet.
  m_link->Push(QuotePeerLink::Quote(kEmpty, 3500, 0, "2026-12-16 09:03:40"));
  OpenFromBoard(L"CU2502");
  Answer(KlineTime, kNoData);
  m_link->Push(QuotePeerLink::Quote(kEmpty, 3505, 3490, "2026-12-16 09:03:50"));
  SOUI::SFSView *pane = Pane();
  EXPECT_EQ(pane->Series().MiddlePrice(), 3490);
  EXPECT_NE(pane->Series().PercentOfBase(3505), 0);
}

// A stop-profit and a stop-loss beyond the day's prices, set in one rule
// after the chart shows its day or before it does: both lines show, well
// inside the plot, also once a quote made a new high.
TEST_F(TimeShareScaleTest, StopLinesSetAfterTheChartShowsLieInsideThePlot) {
  PostReply(UserPosition, Position(70100).c_str());
  OpenFromBoard(L"code2501");
  Answer(KlineTime, kFullDay);
  PostReply(StopWinLossQuery, StopBoth(70420, 67990).c_str());
  m_window->UpdateWindow();
  ExpectStopLinesInsideThePlot(70420, 67990);
}

TEST_F(TimeShareScaleTest, StopLinesSetBeforeTheChartShowsLieInsideThePlot) {
  PostReply(UserPosition, Position(70100).c_str());
  PostReply(StopWinLossQuery, StopBoth(70420, 67990).c_str());
  OpenFromBoard(L"code2501");
  Answer(KlineTime, kFullDay);
  m_window->UpdateWindow();
  ExpectStopLinesInsideThePlot(70420, 67990);
}

}  // namespace
