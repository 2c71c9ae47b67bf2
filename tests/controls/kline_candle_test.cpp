// The candles of the K-line price area off screen, with anti-aliasing off:
// body, wick and gap by direction, the thin-body and 1-pixel cases, the
// arrows under and over a candle, and a new last price widening the bar.
#include "kline_view_fixture.h"

#include <gtest/gtest.h>

namespace {

using SOUI::CRect;

constexpr COLORREF kRising = 0x3C3CFF;  // pixels read back as 0xBBGGRR
constexpr COLORREF kFalling = 0xF0F000;
constexpr COLORREF kFlat = 0xE7E7E7;
constexpr COLORREF kBlack = 0x000000;

class KlineCandleTest : public KlineViewFixture {
 protected:
  // An axis of one pixel per price unit: 4150 at the top, 3850 at the
  // bottom, so a price p lies at y = top + 4150 - p; the grid lines lie at
  // 4000, 4075 and 3925. The bars follow a
  // spacer bar that stands under the red edge of the label strip.
  void ShowBars(const std::wstring &viewAttributes, std::vector<CKlineBar> bars) {
    BuildWindow(viewAttributes);
    m_view->SetTickSize(1);
    bars.insert(bars.begin(), CKlineBar());
    m_adapter->SetBars(bars);
    m_adapter->notifyDataSetChanged();
    m_view->ScrollToBar(0);
    // The window's refresh of the bars in view took its range from them.
    m_view->SetPriceRange(4149, 3851);
    m_view->Invalidate();
    Paint();
  }
  // The item of the i-th bar shown.
  CRect ItemRect(int i) const { return m_view->GetItemRect(i + 1); }
  SOUI::SKlineCtl *Candle(int i) const { return CandleOf(i + 1); }
  int Y(double price) const { return Client().top + 4150 - static_cast<int>(price); }
  COLORREF At(int x, double price) const { return KitDriver(m_host.get()).Pixel(x, Y(price)); }
};

CKlineBar Bar(double open, double close, double high, double low) {
  CKlineBar bar;
  bar.open = open;
  bar.close = close;
  bar.high = high;
  bar.low = low;
  return bar;
}

TEST_F(KlineCandleTest, EachDirectionHasItsBodyWickAndColour) {
  ShowBars(L"itemWidth=\"7\" dividerSize=\"2\"", {Bar(4050, 4000, 4080, 3950),   // falling
                                                  Bar(4000, 4050, 4080, 3950),   // rising
                                                  Bar(4020, 4020, 4060, 3980)});  // doji
  ASSERT_EQ(m_view->GetVisibleCount(), 4);
  const CRect fall = ItemRect(0);
  ASSERT_EQ(fall.Width(), 7);
  const int left = fall.left + 1;   // a gap of one pixel before each candle
  const int centre = left + 3;      // the candle is 6 pixels wide
  // Falling: a filled body from the open down to the close, wicks above and below.
  EXPECT_EQ(At(fall.left, 4030), kBlack);
  EXPECT_EQ(At(left, 4030), kFalling);
  EXPECT_EQ(At(fall.right - 1, 4030), kFalling);
  EXPECT_EQ(At(left, 4049), kFalling);
  EXPECT_EQ(At(left, 4055), kBlack);
  EXPECT_EQ(At(left, 3995), kBlack);
  EXPECT_EQ(At(centre, 4078), kFalling);
  EXPECT_EQ(At(centre, 3952), kFalling);
  EXPECT_EQ(At(centre, 4083), kBlack);
  EXPECT_EQ(At(centre, 3947), kBlack);

  // Rising: a hollow outline from the close down to the open, and wicks.
  const CRect rise = ItemRect(1);
  const int dx = rise.left - fall.left;
  EXPECT_EQ(At(rise.left, 4030), kBlack);
  EXPECT_EQ(At(left + dx, 4030), kRising);
  EXPECT_EQ(At(rise.right - 1, 4030), kRising);
  EXPECT_EQ(At(centre + dx, 4050), kRising);   // the top edge
  EXPECT_EQ(At(centre + dx, 4001), kRising);   // the bottom edge
  EXPECT_EQ(At(centre + dx, 4030), kBlack);    // hollow
  EXPECT_EQ(At(centre + dx, 4078), kRising);
  EXPECT_EQ(At(centre + dx, 3952), kRising);
  EXPECT_EQ(At(centre + dx, 4083), kBlack);

  // Doji: a grey line across the whole candle and the wick.
  const CRect doji = ItemRect(2);
  const int dd = doji.left - fall.left;
  EXPECT_EQ(At(doji.left, 4020), kBlack);
  EXPECT_EQ(At(left + dd, 4020), kFlat);
  EXPECT_EQ(At(doji.right - 1, 4020), kFlat);
  EXPECT_EQ(At(centre + dd, 4058), kFlat);
  EXPECT_EQ(At(centre + dd, 3982), kFlat);
  EXPECT_EQ(At(left + dd, 4040), kBlack);
}

TEST_F(KlineCandleTest, AFallingBodyOfOnePixelShowsOnlyTheWick) {
  ShowBars(L"itemWidth=\"7\" dividerSize=\"2\"", {Bar(4021, 4020, 4050, 3990), Bar(4022, 4020, 4050, 3990)});
  const CRect thin = ItemRect(0);
  const int centre = thin.left + 4;
  EXPECT_EQ(At(thin.left + 1, 4021), kBlack);
  EXPECT_EQ(At(thin.right - 1, 4021), kBlack);
  EXPECT_EQ(At(centre, 4020), kFalling);  // the lower wick starts at the close
  EXPECT_EQ(At(centre, 4040), kFalling);
  EXPECT_EQ(At(centre, 4000), kFalling);
  // Two pixels make a body.
  const CRect two = ItemRect(1);
  EXPECT_EQ(At(two.left + 1, 4022), kFalling);
  EXPECT_EQ(At(two.left + 1, 4021), kFalling);
  EXPECT_EQ(At(two.left + 1, 4020), kBlack);
}

TEST_F(KlineCandleTest, AOnePixelCandleKeepsItsLeft) {
  ShowBars(L"itemWidth=\"1\" dividerSize=\"2\"", {Bar(4050, 4000, 4080, 3950), Bar(4000, 4050, 4080, 3950)});
  const CRect fall = ItemRect(0);
  ASSERT_EQ(fall.Width(), 1);
  EXPECT_EQ(At(fall.left, 4030), kFalling);
  EXPECT_EQ(At(fall.left, 4070), kFalling);
  EXPECT_EQ(At(fall.left + 1, 4030), kBlack);
  const CRect rise = ItemRect(1);
  EXPECT_EQ(At(rise.left, 4030), kRising);
  EXPECT_EQ(At(rise.left, 4070), kRising);
}

TEST_F(KlineCandleTest, MarksPutTheUpArrowUnderAndTheDownArrowOver) {
  ShowBars(L"itemWidth=\"7\" dividerSize=\"2\"", {Bar(4050, 4000, 4080, 3950)});
  SOUI::SKlineCtl *candle = Candle(0);
  ASSERT_NE(candle, nullptr);
  SOUI::SWindow *up = candle->FindChildByName(L"img_up");
  SOUI::SWindow *down = candle->FindChildByName(L"img_down");
  ASSERT_NE(up, nullptr);
  ASSERT_NE(down, nullptr);
  const int width = up->GetWindowRect().Width();
  const int height = up->GetWindowRect().Height();

  candle->SetMarks(0.5, 1);
  Paint();
  EXPECT_TRUE(up->IsVisible());
  EXPECT_TRUE(down->IsVisible());
  const int top = Client().top;
  EXPECT_EQ(up->GetWindowRect().top, Y(3950) - top);  // under the low
  EXPECT_EQ(down->GetWindowRect().bottom, Y(4080) - top);  // over the high
  EXPECT_EQ(up->GetWindowRect().Size(), SOUI::CSize(width, height));
  EXPECT_EQ(down->GetWindowRect().left, candle->GetWindowRect().left);

  candle->SetMarks(0, 0);
  Paint();
  EXPECT_FALSE(up->IsVisible());
  EXPECT_FALSE(down->IsVisible());
}

TEST_F(KlineCandleTest, ANewLastPriceMovesTheCloseAndWidensTheBar) {
  SOUI::SKlineCtl candle;
  candle.SetBar(4000, 4010, 4020, 3990);
  candle.UpdateClose(4015);
  EXPECT_EQ(candle.GetClose(), 4015);
  EXPECT_EQ(candle.GetHigh(), 4020);
  EXPECT_EQ(candle.GetLow(), 3990);
  candle.UpdateClose(4030);
  EXPECT_EQ(candle.GetHigh(), 4030);
  candle.UpdateClose(3980);
  EXPECT_EQ(candle.GetClose(), 3980);
  EXPECT_EQ(candle.GetLow(), 3980);
  EXPECT_EQ(candle.GetHigh(), 4030);
}

}  // namespace
