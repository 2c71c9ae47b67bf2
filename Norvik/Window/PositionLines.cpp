/*
 * Reduces a contract's positions and stop rules to two position lines and four stop lines, with a
 * separate pass over the records for each side. Quantities and prices left at 0 stay in the plan
 * and mean a hidden line.
 */
#include "Window/PositionLines.h"

#include "Common/MarketModel.h"
#include "Utils/SysUtils.h"

namespace {

constexpr int kLong = 'B';
constexpr int kShort = 'S';

PositionLinePlan MeanOpenPrice(const std::vector<CPositionRecord> &positions, int side) {
  PositionLinePlan line;
  for (const CPositionRecord &position : positions) {
    if (position.Key.MatchSide != side) continue;
    const int total = line.qty + position.PositionQty;
    // Positions that cancel out to nothing leave no mean to take.
    if (total != 0) {
      // A running mean: 2 lots at 100, then 3 at 110, give (2*100 + 3*110) / 5 = 106. It needs the
      // old quantity, so line.qty is updated afterwards.
      line.price = (line.qty * line.price + position.PositionQty * position.PositionPrice) / total;
    }
    line.qty = total;
    line.profit += position.PositionProfit;
  }
  return line;
}

void PlanStops(const std::vector<CStopSettingRecord> &rules, int side, StopLinePlan &profit, StopLinePlan &loss) {
  for (const CStopSettingRecord &rule : rules) {
    if (rule.Key.MatchSide != side) continue;
    // A rule of the stop-profit/stop-loss dialog may hold both prices: each
    // shows its own line.
    if (rule.StopWin != 0) profit = {rule.StopWin, rule.RealQty};
    // Within one rule StopLoss wins over FloatLoss, but a later rule with only FloatLoss still
    // replaces an earlier StopLoss. A rule with neither leaves the loss line as it was.
    if (rule.StopLoss != 0) {
      loss = {rule.StopLoss, rule.RealQty};
    } else if (rule.FloatLoss != 0) {
      loss = {rule.FloatLoss, rule.RealQty};
    }
  }
}

}  // namespace

PositionLinesPlan PlanPositionLines(const CContract &contract, const std::vector<CPositionRecord> &positions,
                                    const std::vector<CStopSettingRecord> &rules) {
  PositionLinesPlan plan;
  const CCommodityInfo &commodity = contract.m_info.m_commodity;
  plan.decimals = DecimalPlaces(commodity.m_tickSize);
  plan.buy = MeanOpenPrice(positions, kLong);
  plan.sell = MeanOpenPrice(positions, kShort);
  PlanStops(rules, kLong, plan.buyProfit, plan.buyLoss);
  PlanStops(rules, kShort, plan.sellProfit, plan.sellLoss);
  return plan;
}
