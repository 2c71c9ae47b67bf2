// The chart price lines' labels and placement without a window: stop-line
// texts, position texts with the floating profit for both sides, and where
// the rule and the label go for a price at a given y.
#include "controls/PriceLineLabel.h"

#include <gtest/gtest.h>

namespace {

TEST(PriceLineLabelTest, StopLineTexts) {
  EXPECT_EQ(StopLineLabel(3520.5, 1, kPriceLineBuy, 1, 2), L"3520.5 多头止盈2手");
  EXPECT_EQ(StopLineLabel(3520.5, 2, kPriceLineSell, 0, 1), L"3520.50 空头止损1手");
  EXPECT_EQ(StopLineLabel(12, 0, 0, 7, 3), L"12止损3手");  // no side; any other value is a stop-loss
}

TEST(PriceLineLabelTest, PositionTextsShowTheSideAndTheProfit) {
  struct Case {
    int side;
    double profit;
    const wchar_t *price;
    const wchar_t *floating;
    bool gain;
  } cases[] = {
      {kPriceLineBuy, -45, L"100.0 买3手", L"亏-45.0", false},
      {kPriceLineBuy, 36, L"100.0 买3手", L"盈36.0", true},
      {kPriceLineBuy, 0, L"100.0 买3手", L"盈0.0", true},
      {kPriceLineSell, 45, L"100.0 卖3手", L"盈45.0", true},
      {kPriceLineSell, -36.04, L"100.0 卖3手", L"亏-36.0", false},
      {0, 0, L"100.0", L"盈0.0", true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.profit);
    const PositionLineTexts t = PositionLineLabel(100.0, c.profit, 1, c.side, 3);
    EXPECT_EQ(t.price, c.price);
    EXPECT_EQ(t.floating, c.floating);
    EXPECT_EQ(t.gain, c.gain);
  }
}

TEST(PriceLineLabelTest, LabelGoesAboveTheRuleOnlyWithRoom) {
  const RECT r{75, 20, 700, 400};
  const SIZE text{80, 16};
  // 10 pixels below the limit: below the rule.
  PriceLinePlacement at = PlacePriceLine(r, text, 2, 100, 110, false);
  EXPECT_EQ(at.rule.left, 75 + 80 + 6);
  EXPECT_EQ(at.rule.top, 110);
  EXPECT_EQ(at.rule.bottom, 112);
  EXPECT_EQ(at.rule.right, 700);
  EXPECT_EQ(at.label.top, 109);
  EXPECT_EQ(at.label.bottom, 109 + 22);
  // 40 pixels of room: above it, ending a pixel above the rule's bottom.
  at = PlacePriceLine(r, text, 2, 100, 140, false);
  EXPECT_EQ(at.label.bottom, 141);
  EXPECT_EQ(at.label.top, 142 - 22);
  EXPECT_EQ(at.label.left, 75);
  EXPECT_EQ(at.label.right, 75 + 86);
  // A stop line's rule lies c pixels lower than a position line's.
  const PriceLinePlacement stop = PlacePriceLine(r, text, 2, 100, 140, true);
  EXPECT_EQ(stop.rule.top, at.rule.top + 2);
  EXPECT_EQ(stop.rule.bottom, at.rule.bottom + 2);
  // Its label ends at the right end, the rule runs from the left to it.
  EXPECT_EQ(stop.label.right, 700);
  EXPECT_EQ(stop.label.left, 700 - 86);
  EXPECT_EQ(stop.rule.left, 75);
  EXPECT_EQ(stop.rule.right, 700 - 86);
}

}  // namespace
