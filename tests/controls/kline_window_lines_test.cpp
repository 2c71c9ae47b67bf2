// The price lines on the K-line chart: shown on the price axis of
// "kl_view" (a stop line up to its ends, a position line strictly inside),
// a position line's label placed against the top of the price area's
// window and its profit the one it is given, whatever the quotes, and the
// re-placing on a resize.
#include "kline_window_fixture.h"

#include <gtest/gtest.h>

#include "Common/QuoteTCPApi.h"
#include "controls/FloatLine.h"
#include "controls/PositionLine.h"

namespace {

using namespace SOUI;

class KlPriceLineTest : public KlWindowFixture {
 protected:
  void SetUp() override {
    KlWindowFixture::SetUp();
    m_contract = AddContract(Info());
    m_wnd->SetContract(Info(), 1);
    Load(Bars(50));
    // With a tick of 1 the axis runs from 3899 to 4101.
    m_view->SetPriceRange(4100, 3900);
  }
  SWindow *Child(const wchar_t *line, const wchar_t *child) const {
    return m_wnd->FindChildByName(line)->FindChildByName(child);
  }
  SPositionLine *Position(const wchar_t *name) const { return m_wnd->FindChildByName2<SPositionLine>(name); }
  int RuleTop(const wchar_t *line) const { return Child(line, L"hr_line")->GetWindowRect().top; }
  static quote::StkDataRq Quote(double last) {
    quote::StkDataRq q;
    q.set_qlastprice(last);
    return q;
  }

  CQuoteTCPApi m_session;
  CContract *m_contract = nullptr;
};

TEST_F(KlPriceLineTest, AStopLineAtTheAxisTopShowsAPositionLineThereDoesNot) {
  m_wnd->ShowBuyProfitLine(4101, 2, 1);
  EXPECT_TRUE(Shown(L"fl_buy_profit"));
  EXPECT_EQ(Child(L"fl_buy_profit", L"txt_price")->GetWindowText().str(), L"4101.0 多头止盈2手");
  m_wnd->ShowSellLossLine(3898, 1, 0);
  EXPECT_FALSE(Shown(L"fl_sell_loss"));

  SPositionLine *buy = Position(L"pl_buy");
  m_wnd->ShowBuyPositionLine(4000, 3, 0, 0);
  EXPECT_TRUE(buy->IsVisible(FALSE));
  m_wnd->ShowBuyPositionLine(4101, 3, 0, 0);
  EXPECT_FALSE(buy->IsVisible(FALSE));
}

TEST_F(KlPriceLineTest, APositionLabelMayUseTheTitleBandThatAStopLabelLeaves) {
  // 30 pixels below the price area's top: room for a label above the
  // rule only when counted from the window's top, not from 20 below it.
  const double price = m_view->YToPrice(m_view->GetWindowRect().top + 30);
  m_wnd->ShowSellPositionLine(price, 1, 0, 0);
  m_wnd->ShowSellProfitLine(price, 1, 0);
  ASSERT_TRUE(Shown(L"pl_sell"));
  ASSERT_TRUE(Shown(L"fl_sell_profit"));
  EXPECT_EQ(RuleTop(L"pl_sell"), m_view->PriceToY(price));
  // Above the rule the label ends on its last row; below, it starts there.
  EXPECT_EQ(Child(L"pl_sell", L"ly_text")->GetWindowRect().bottom, RuleTop(L"pl_sell") + 1);
  EXPECT_EQ(Child(L"fl_sell_profit", L"txt_price")->GetWindowRect().top, RuleTop(L"fl_sell_profit") - 1);
}

TEST_F(KlPriceLineTest, APositionLineShowsTheProfitItIsGivenWhateverTheQuotes) {
  m_wnd->ShowSellPositionLine(4000, 3, 0, -360);
  EXPECT_EQ(Child(L"pl_sell", L"txt_price")->GetWindowText().str(), L"4000 卖3手");
  EXPECT_EQ(Child(L"pl_sell", L"txt_float")->GetWindowText().str(), L"亏-360");
  m_contract->NotifyQuote(Quote(3990));
  EXPECT_EQ(Child(L"pl_sell", L"txt_float")->GetWindowText().str(), L"亏-360");
  m_wnd->ShowSellPositionLine(4000, 3, 0, 300);
  EXPECT_EQ(Child(L"pl_sell", L"txt_float")->GetWindowText().str(), L"盈300");
}

TEST_F(KlPriceLineTest, AResizeReplacesEveryLineAtThePriceAreasMapping) {
  m_wnd->ShowBuyLossLine(3950, 1, 0);
  m_wnd->ShowBuyPositionLine(4050, 1, 0, 0);
  m_view->SetPriceRange(4200, 3800);
  m_host->MoveWindow(0, 0, kWidth, kHeight - 100);
  m_host->UpdateWindow();
  const int stopY = m_view->PriceToY(3950.0);
  const int positionY = m_view->PriceToY(4050.0);
  EXPECT_EQ(RuleTop(L"pl_buy"), positionY);
  // A stop rule lies its height below the price's y.
  EXPECT_EQ(RuleTop(L"fl_buy_loss"), stopY + Child(L"fl_buy_loss", L"hr_line")->GetWindowRect().Height());
}

}  // namespace
