// Which price lines a chart shows for its contract: the mean open price of
// each side, the stop lines of the rules (a later rule overwriting an
// earlier one), positions of other contracts left out, and the values the
// chart is handed (decimals of the tick, the back-end's floating profit of
// the side).
#include "Window/PositionLines.h"

#include "Common/MarketModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A chart that records what it was told to show, line by line.
struct RecordingChart {
  // The -1 defaults mark what no call has passed. The stop lines are handed no profit, so theirs
  // stays at -1.
  struct Line {
    bool shown = false;
    double price = 0;
    int qty = 0;
    int decimals = -1;
    double profit = -1;
  };
  Line buy, sell, buyProfit, buyLoss, sellProfit, sellLoss;

  // The chart has no base class: ShowPositionLines calls these methods by name, so their names and
  // parameter order must match what it expects.
  void ShowBuyPositionLine(double p, int q, int d, double f) { buy = {true, p, q, d, f}; }
  void ShowSellPositionLine(double p, int q, int d, double f) { sell = {true, p, q, d, f}; }
  // Hiding clears the flag alone and leaves the old price and quantity, so a test has to look at
  // `shown` before it trusts the other values.
  void HideBuyPositionLine() { buy.shown = false; }
  void HideSellPositionLine() { sell.shown = false; }
  void ShowBuyProfitLine(double p, int q, int d) { buyProfit = {true, p, q, d}; }
  void ShowBuyLossLine(double p, int q, int d) { buyLoss = {true, p, q, d}; }
  void ShowSellProfitLine(double p, int q, int d) { sellProfit = {true, p, q, d}; }
  void ShowSellLossLine(double p, int q, int d) { sellLoss = {true, p, q, d}; }
  void HideBuyProfitLine() { buyProfit.shown = false; }
  void HideBuyLossLine() { buyLoss.shown = false; }
  void HideSellProfitLine() { sellProfit.shown = false; }
  void HideSellLossLine() { sellLoss.shown = false; }
};

// The tick of 0.05 is what gives the lines their 2 decimals. The last price and contract size are
// set so that a profit worked out from them would differ from the one the records carry.
CContract Contract() {
  CContractInfo info;
  info.m_contractNo = L"2501";
  info.m_commodity.m_commodityNo = L"cu";
  info.m_commodity.m_tickSize = 0.05;
  info.m_commodity.m_contractSize = 5.9;
  CContract contract(info);
  contract.m_snapshot.set_qlastprice(3520);
  return contract;
}

// Of the key only the side is set; the tests expect such a record to count although its key names
// no contract.
CPositionRecord Position(int side, int qty, double price, double profit = 0) {
  CPositionRecord position;
  position.Key.MatchSide = side;
  position.PositionQty = qty;
  position.PositionPrice = price;
  position.PositionProfit = profit;
  return position;
}

// A price of 0 means that the rule does not set that stop.
CStopSettingRecord Rule(int side, int qty, double stopWin, double stopLoss, double floatLoss) {
  CStopSettingRecord rule;
  rule.Key.MatchSide = side;
  rule.RealQty = qty;
  rule.StopWin = stopWin;
  rule.StopLoss = stopLoss;
  rule.FloatLoss = floatLoss;
  return rule;
}

// Runs both steps as one: PlanPositionLines works out the lines from the records, then
// ShowPositionLines passes them to the chart as show and hide calls.
RecordingChart Show(const std::vector<CPositionRecord> &positions, const std::vector<CStopSettingRecord> &rules) {
  RecordingChart chart;
  // Every line starts shown, so that a hidden one shows that it was hidden.
  chart.buy.shown = chart.sell.shown = chart.buyProfit.shown = chart.buyLoss.shown = chart.sellProfit.shown =
      chart.sellLoss.shown = true;
  ShowPositionLines(chart, PlanPositionLines(Contract(), positions, rules));
  return chart;
}

// The mean is weighted by lots: (2 * 3500 + 3 * 3510) / 5 = 3506, where a plain mean would give
// 3505. The profit is the sum of the records' own, 50 - 75.5 = -25.5; from the board's price it
// would be a gain.
TEST(PositionLinesTest, TheLongLineSitsAtTheWeightedMeanWithTheChartsValues) {
  // The back-end valued them at its own price, not at the board's 3520.
  const RecordingChart chart = Show({Position('B', 2, 3500, 50), Position('B', 3, 3510, -75.5)}, {});
  EXPECT_TRUE(chart.buy.shown);
  EXPECT_DOUBLE_EQ(chart.buy.price, 3506);
  EXPECT_EQ(chart.buy.qty, 5);
  EXPECT_EQ(chart.buy.decimals, 2);
  EXPECT_DOUBLE_EQ(chart.buy.profit, -25.5);
  EXPECT_FALSE(chart.sell.shown);
  EXPECT_FALSE(chart.buyProfit.shown);
  EXPECT_FALSE(chart.buyLoss.shown);
}

// The long position stands between the two short ones, so the sums must be kept by side and not by
// run: (3400 + 3 * 3480) / 4 = 3460 for the shorts, with a profit of 10 + 20.
TEST(PositionLinesTest, EachSideHasItsOwnLine) {
  const RecordingChart chart =
      Show({Position('S', 1, 3400, 10), Position('B', 1, 3500, 7), Position('S', 3, 3480, 20)}, {});
  EXPECT_DOUBLE_EQ(chart.buy.price, 3500);
  EXPECT_EQ(chart.buy.qty, 1);
  EXPECT_EQ(chart.buy.profit, 7);
  EXPECT_TRUE(chart.sell.shown);
  EXPECT_DOUBLE_EQ(chart.sell.price, 3460);
  EXPECT_EQ(chart.sell.qty, 4);
  EXPECT_EQ(chart.sell.profit, 30);
}

// The stop lines of one side's rules, in the adapter's order.
struct StopCase {
  // The price and quantity of a line count only if it is expected to show; elsewhere their zeros
  // are fillers.
  const char *what;
  std::vector<CStopSettingRecord> rules;
  bool profitShown;
  double profitPrice;
  int profitQty;
  bool lossShown;
  double lossPrice;
  int lossQty;
};

TEST(PositionLinesTest, StopLinesFollowTheRulesOfTheirSide) {
  // Profit and loss are overwritten apart from each other, each with the quantity of the rule that
  // set it. With three rules, the third moves the profit line to 3700 for 3 lots, while the loss
  // line keeps 3400 and 2 lots from the second, because a price of 0 does not clear an earlier
  // one. Within one rule StopLoss wins over FloatLoss.
  const StopCase cases[] = {
      {"stop-profit only", {Rule('B', 2, 3600, 0, 0)}, true, 3600, 2, false, 0, 0},
      {"stop-loss only", {Rule('B', 1, 0, 3400, 0)}, false, 0, 0, true, 3400, 1},
      {"trailing loss only", {Rule('B', 4, 0, 0, 3450)}, false, 0, 0, true, 3450, 4},
      {"stop-loss before the trailing loss", {Rule('B', 1, 0, 3400, 3450)}, false, 0, 0, true, 3400, 1},
      {"a later rule overwrites",
       {Rule('B', 1, 3600, 0, 0), Rule('B', 2, 0, 3400, 0), Rule('B', 3, 3700, 0, 0)},
       true, 3700, 3, true, 3400, 2},
      {"a rule with both prices shows both lines", {Rule('B', 1, 3600, 3400, 0)}, true, 3600, 1, true, 3400, 1},
      {"a profit rule leaves an earlier loss", {Rule('B', 2, 0, 3400, 0), Rule('B', 1, 3600, 0, 0)},
       true, 3600, 1, true, 3400, 2},
      {"the other side's rules do not count", {Rule('S', 1, 3300, 3700, 0)}, false, 0, 0, false, 0, 0},
      {"an empty rule sets nothing", {Rule('B', 1, 0, 0, 0)}, false, 0, 0, false, 0, 0},
  };
  for (const StopCase &c : cases) {
    SCOPED_TRACE(c.what);
    // No positions are passed: the stop lines come from the rules alone.
    const RecordingChart chart = Show({}, c.rules);
    EXPECT_EQ(chart.buyProfit.shown, c.profitShown);
    EXPECT_EQ(chart.buyLoss.shown, c.lossShown);
    if (c.profitShown) {
      EXPECT_EQ(chart.buyProfit.price, c.profitPrice);
      EXPECT_EQ(chart.buyProfit.qty, c.profitQty);
      EXPECT_EQ(chart.buyProfit.decimals, 2);
    }
    if (c.lossShown) {
      EXPECT_EQ(chart.buyLoss.price, c.lossPrice);
      EXPECT_EQ(chart.buyLoss.qty, c.lossQty);
    }
  }
}

// The second rule has no StopWin, so the profit line of the first stays at 3300, and its FloatLoss
// of 3650 becomes the loss line.
TEST(PositionLinesTest, ShortRulesDriveTheShortStopLines) {
  const RecordingChart chart = Show({}, {Rule('S', 2, 3300, 0, 0), Rule('S', 1, 0, 0, 3650)});
  EXPECT_TRUE(chart.sellProfit.shown);
  EXPECT_EQ(chart.sellProfit.price, 3300);
  EXPECT_TRUE(chart.sellLoss.shown);
  EXPECT_EQ(chart.sellLoss.price, 3650);
  EXPECT_EQ(chart.sellLoss.qty, 1);
  EXPECT_FALSE(chart.buyProfit.shown);
}

// With 0 lots in total there is no weighted mean to draw, since it would divide by zero, so a
// record being there is not enough to show the line.
TEST(PositionLinesTest, PositionsThatAddUpToNothingHideTheLine) {
  const RecordingChart chart = Show({Position('B', 0, 3500)}, {});
  EXPECT_FALSE(chart.buy.shown);
}

}  // namespace
