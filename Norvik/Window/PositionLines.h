// Which of a chart's six price lines show, and where: the mean open price of
// the account's long and short positions in the chart's contract, and the
// stop-profit and stop-loss prices of the rules set on them. Both chart
// windows (SKlViewWnd, SFSViewWnd) take the same plan through
// ShowPositionLines. UI thread only.
#pragma once

#include "Window/Adapter/HoldsMcAdapter.h"
#include "Window/Adapter/PositionList.h"

#include <vector>

class CContract;

// One side's position line; hidden when qty is 0.
struct PositionLinePlan {
  double price = 0;   // quantity-weighted mean open price
  int qty = 0;
  double profit = 0;  // the back-end's floating profit, summed as the position list sums it
};

// One stop line; hidden when price is 0.
struct StopLinePlan {
  double price = 0;
  int qty = 0;
};

struct PositionLinesPlan {
  int decimals = 0;  // of the tick size
  PositionLinePlan buy, sell;
  StopLinePlan buyProfit, buyLoss, sellProfit, sellLoss;
};

// The plan for `contract` from its positions (any order, both sides) and the
// rules of its keys, in the adapter's order: a later rule overwrites what an
// earlier one of its side set; a rule sets the profit line with StopWin and
// the loss line with StopLoss, or else with FloatLoss, each when it is set.
PositionLinesPlan PlanPositionLines(const CContract &contract, const std::vector<CPositionRecord> &positions,
                                    const std::vector<CStopSettingRecord> &rules);

// Shows or hides each of the six lines of `chart` as the plan says.
template <class Chart>
void ShowPositionLines(Chart &chart, const PositionLinesPlan &plan) {
  if (plan.buy.qty != 0) {
    chart.ShowBuyPositionLine(plan.buy.price, plan.buy.qty, plan.decimals, plan.buy.profit);
  } else {
    chart.HideBuyPositionLine();
  }
  if (plan.sell.qty != 0) {
    chart.ShowSellPositionLine(plan.sell.price, plan.sell.qty, plan.decimals, plan.sell.profit);
  } else {
    chart.HideSellPositionLine();
  }
  if (plan.buyProfit.price != 0) {
    chart.ShowBuyProfitLine(plan.buyProfit.price, plan.buyProfit.qty, plan.decimals);
  } else {
    chart.HideBuyProfitLine();
  }
  if (plan.buyLoss.price != 0) {
    chart.ShowBuyLossLine(plan.buyLoss.price, plan.buyLoss.qty, plan.decimals);
  } else {
    chart.HideBuyLossLine();
  }
  if (plan.sellProfit.price != 0) {
    chart.ShowSellProfitLine(plan.sellProfit.price, plan.sellProfit.qty, plan.decimals);
  } else {
    chart.HideSellProfitLine();
  }
  if (plan.sellLoss.price != 0) {
    chart.ShowSellLossLine(plan.sellLoss.price, plan.sellLoss.qty, plan.decimals);
  } else {
    chart.HideSellLossLine();
  }
}
