// The chart's price lines on the time-sharing chart: shown only where the
// price axis has room for their price, their labels, the rule of a stop line
// below a position line's, the floating profit it is given, the re-placing
// on a resize and how their attributes read.
#include "fs_chart_fixture.h"
#include "support/ui_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace SOUI;

class FsPriceLineTest : public FsChartFixture {
 protected:
  void SetUp() override {
    FsChartFixture::SetUp();
    m_contract = AddContract(Info(L"2701"), Quote(100, 100, "2026-12-16 10:00:00"));
    m_chart->SetContract(Info(L"2701"));
    // The axis runs from 97 to 103 around the base price 100.
    m_chart->SetMinuteData({Point(16, 9, 1, 103, 1), Point(16, 9, 2, 98, 1)});
  }
  SWindow *Child(const wchar_t *line, const wchar_t *child) {
    SWindow *w = m_chart->FindChildByName(line);
    return w != nullptr ? w->FindChildByName(child) : nullptr;
  }
  std::wstring Text(const wchar_t *line, const wchar_t *child) { return Child(line, child)->GetWindowText().str(); }
  SPositionLine *Position(const wchar_t *name) { return m_chart->FindChildByName2<SPositionLine>(name); }

  CContract *m_contract = nullptr;
};

// The scale takes in every line's price: a line beyond the day's prices
// shows, and the axis reaches past it.
TEST_F(FsPriceLineTest, EveryLineShowsTheScaleTakingItsPriceIn) {
  m_chart->ShowBuyProfitLine(103, 2, 1);
  EXPECT_TRUE(m_chart->FindChildByName(L"fl_buy_profit")->IsVisible());
  EXPECT_EQ(Text(L"fl_buy_profit", L"txt_price"), L"103.0 多头止盈2手");
  m_chart->ShowSellLossLine(103.5, 1, 1);
  EXPECT_TRUE(m_chart->FindChildByName(L"fl_sell_loss")->IsVisible());
  EXPECT_GT(PricePane()->GetAxisTop(), 103.5);

  SPositionLine *buy = Position(L"pl_buy");
  m_chart->ShowBuyPositionLine(100.0, 3, 1, -45);
  EXPECT_TRUE(buy->IsVisible());
  m_chart->ShowBuyPositionLine(120, 3, 1, -45);
  EXPECT_TRUE(buy->IsVisible());
  EXPECT_GT(PricePane()->GetAxisTop(), 120);
  // Hidden, a line's price leaves the scale.
  m_chart->HideBuyPositionLine();
  EXPECT_LT(PricePane()->GetAxisTop(), 120);
}

// The floating profit is the figure the window is given (the back-end's, as
// the position list shows it); the quotes in between leave it.
TEST_F(FsPriceLineTest, PositionLineShowsTheProfitItIsGiven) {
  struct Case {
    double profit;
    const wchar_t *floating;
    const wchar_t *colour;
  } cases[] = {{-36, L"亏-36.0", L"#00FFFF"}, {30, L"盈30.0", L"#FF3C39"}, {0, L"盈0.0", L"#FF3C39"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.profit);
    m_chart->ShowSellPositionLine(100.0, 3, 1, c.profit);
    EXPECT_EQ(Text(L"pl_sell", L"txt_price"), L"100.0 卖3手");
    EXPECT_EQ(Text(L"pl_sell", L"txt_float"), c.floating);
    COLORREF colour = 0;
    ASSERT_TRUE(ParseColor(c.colour, &colour));
    EXPECT_EQ(Child(L"pl_sell", L"txt_float")->GetTextColor(), colour);
    m_contract->NotifyQuote(Quote(101.2, 100, "2026-12-16 10:01:00"));
    EXPECT_EQ(Text(L"pl_sell", L"txt_float"), c.floating);
  }
}

TEST_F(FsPriceLineTest, StopRuleLiesItsHeightBelowAPositionRule) {
  m_chart->ShowBuyLossLine(100, 1, 1);
  m_chart->ShowBuyPositionLine(100, 1, 1, 0);
  const CRect stop = Child(L"fl_buy_loss", L"hr_line")->GetWindowRect();
  const CRect position = Child(L"pl_buy", L"hr_line")->GetWindowRect();
  const int y = PricePane()->PriceToY(100);
  EXPECT_EQ(position.top, y);
  EXPECT_EQ(position.Height(), 2);
  EXPECT_EQ(stop.top, y + 2);
  EXPECT_EQ(stop.bottom, y + 4);
  EXPECT_EQ(position.right, m_chart->FindChildByName(L"pl_buy")->GetWindowRect().right);
  // Plenty of room above the middle: the labels sit above their rules.
  EXPECT_EQ(Child(L"fl_buy_loss", L"txt_price")->GetWindowRect().bottom, stop.bottom - 1);
  EXPECT_EQ(Child(L"pl_buy", L"ly_text")->GetWindowRect().bottom, position.bottom - 1);
  // The position's label at the left end, the stop's at the right: two
  // lines of near prices never cover each other's labels.
  EXPECT_EQ(position.left, Child(L"pl_buy", L"ly_text")->GetWindowRect().right);
  EXPECT_EQ(stop.left, m_chart->FindChildByName(L"fl_buy_loss")->GetWindowRect().left);
  EXPECT_EQ(stop.right, Child(L"fl_buy_loss", L"txt_price")->GetWindowRect().left);
  EXPECT_EQ(Child(L"fl_buy_loss", L"txt_price")->GetWindowRect().right,
            m_chart->FindChildByName(L"fl_buy_loss")->GetWindowRect().right);
}

// Each label is framed by one pixel in its line's colour: red on the position
// lines' texts, blue on the stop lines'. (The floating profit's right edge
// can lie outside its box: the box keeps the width of the first text while
// the quotes change it.)
TEST_F(FsPriceLineTest, LabelsAreFramedInTheirLinesColour) {
  m_chart->ShowBuyPositionLine(101, 1, 1, 0);
  m_chart->ShowBuyProfitLine(99, 1, 1);
  Paint();
  struct Case {
    const wchar_t *line, *label, *border;
  } cases[] = {
      {L"pl_buy", L"txt_price", L"#EC2813"},
      {L"pl_buy", L"txt_float", L"#EC2813"},
      {L"fl_buy_profit", L"txt_price", L"#0080C0"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::wstring(c.line) + L" " + c.label);
    COLORREF border = 0;
    ASSERT_TRUE(ParseColor(c.border, &border));
    const CRect rc = Child(c.line, c.label)->GetWindowRect();
    ASSERT_FALSE(rc.IsRectEmpty());
    IRenderTarget *rt = m_host->GetRenderTarget();
    EXPECT_EQ(Rgb(rt->GetPixel(rc.left, rc.top + rc.Height() / 2)), Rgb(border));
    if (std::wstring(c.label) == L"txt_price") {
      EXPECT_EQ(Rgb(rt->GetPixel(rc.right - 1, rc.top + rc.Height() / 2)), Rgb(border));
    }
    EXPECT_EQ(Rgb(rt->GetPixel(rc.left + 2, rc.top)), Rgb(border));
    EXPECT_EQ(Rgb(rt->GetPixel(rc.left + 2, rc.bottom - 1)), Rgb(border));
    EXPECT_NE(Rgb(rt->GetPixel(rc.left + 1, rc.top + rc.Height() / 2)), Rgb(border));
  }
}

TEST_F(FsPriceLineTest, ResizeReplacesEveryLineShownOrHidden) {
  m_chart->ShowBuyProfitLine(102, 1, 1);
  m_chart->ShowSellProfitLine(101, 1, 1);
  m_chart->HideSellProfitLine();
  m_host->MoveWindow(0, 0, kWidth, kHeight + 200);
  Paint();
  EXPECT_EQ(Child(L"fl_buy_profit", L"hr_line")->GetWindowRect().top, PricePane()->PriceToY(102) + 2);
  EXPECT_EQ(Child(L"fl_sell_profit", L"hr_line")->GetWindowRect().top, PricePane()->PriceToY(101) + 2);
  EXPECT_EQ(Child(L"fl_buy_profit", L"txt_price")->GetWindowRect().right, kWidth - 60);
}

TEST_F(FsPriceLineTest, AttributesReadHexAndGiveZeroForText) {
  SFloatLine *line = m_chart->FindChildByName2<SFloatLine>(L"fl_buy_loss");
  EXPECT_EQ(line->GetSide(), 66);
  EXPECT_EQ(line->GetProfitLoss(), 0);
  line->SetAttribute(L"size", L"0x10");
  line->SetAttribute(L"price", L"abc");
  line->SetAttribute(L"tick", L"two");
  EXPECT_EQ(line->GetSize(), 16);
  EXPECT_EQ(line->GetPrice(), 0);
  EXPECT_EQ(line->GetTick(), 0);
  SPositionLine *position = Position(L"pl_sell");
  EXPECT_EQ(position->GetSide(), 83);
  position->SetAttribute(L"tick", L"0x0A");
  position->SetAttribute(L"profit", L"-12.5");
  EXPECT_EQ(position->GetTick(), 10);
  EXPECT_EQ(position->GetProfit(), -12.5);
}

TEST_F(FsPriceLineTest, NoAxisSpanHidesEveryLine) {
  m_chart->SetContract(Info(L"2701", kDaySessions));
  m_chart->SetMinuteData({});
  PricePane()->SetBasePrice(0);
  PricePane()->SetMinutes({});
  m_chart->ShowBuyProfitLine(100, 1, 1);
  m_chart->ShowBuyPositionLine(100, 1, 1, 0);
  EXPECT_FALSE(m_chart->FindChildByName(L"fl_buy_profit")->IsVisible());
  EXPECT_FALSE(m_chart->FindChildByName(L"pl_buy")->IsVisible());
}

}  // namespace
