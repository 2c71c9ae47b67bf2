// The K-line bar adapter's lookups, the candle's setters and the price
// area's item locator, without a window.
#include "controls/KlMcAdapter.h"
#include "controls/KlViewItemLocator.h"
#include "controls/KlineCtl.h"
#include "kline_view_fixture.h"

#include <gtest/gtest.h>

namespace {

// Returns a raw pointer holding the reference that `new` gave it. Callers hand it to
// SAutoRefPtr::Attach, which takes that reference over without adding one; plain assignment would
// add a second and leak the adapter.
CKlMcAdapter *AdapterWith(int count) {
  auto *adapter = new CKlMcAdapter();
  adapter->SetBars(MakeBars(count));
  return adapter;
}

// A text that fails to parse marks the test failed but does not stop it, so the caller still gets
// a size object back.
SOUI::SLayoutSize Size(const wchar_t *text) {
  SOUI::SLayoutSize size;
  EXPECT_TRUE(SOUI::SLayoutSize::Parse(text, &size));
  return size;
}

TEST(KlBarAdapterTest, GetBarAtClampsTheIndexAndWritesItBack) {
  SOUI::SAutoRefPtr<CKlMcAdapter> adapter;
  adapter.Attach(AdapterWith(10));
  // The bars open at 4000 plus their index, so the open tells which bar was read: index 12 of 10
  // bars becomes 9 and gives 4009.
  const struct {
    int index, expected;
  } cases[] = {{-5, 0}, {0, 0}, {4, 4}, {9, 9}, {12, 9}};
  for (const auto &c : cases) {
    int index = c.index;
    const CKlineBar bar = adapter->GetBarAt(index);
    EXPECT_EQ(index, c.expected) << c.index;
    EXPECT_EQ(bar.open, 4000 + c.expected) << c.index;
  }
}

TEST(KlBarAdapterTest, AnEmptyAdapterGivesTheDefaultBarAndLeavesTheIndex) {
  SOUI::SAutoRefPtr<CKlMcAdapter> adapter;
  adapter.Attach(new CKlMcAdapter());
  // With no bars there is no last index to clamp to, so 7 must come back as it went in.
  int index = 7;
  const CKlineBar bar = adapter->GetBarAt(index);
  EXPECT_EQ(index, 7);
  EXPECT_EQ(bar.time, CTime(2000, 1, 1, 0, 0, 0));
  EXPECT_EQ(bar.open, 0);
  EXPECT_EQ(bar.high, 0);
  EXPECT_EQ(bar.volume, 0);
  EXPECT_EQ(bar.ma[4], 0);
}

TEST(KlBarAdapterTest, GetBarCopiesOnlyBarsThatExist) {
  SOUI::SAutoRefPtr<CKlMcAdapter> adapter;
  adapter.Attach(AdapterWith(10));
  CKlineBar bar;
  // No generated bar opens at -1, so this value shows whether a refused call wrote to the output.
  // Unlike GetBarAt, GetBar refuses an index out of range instead of clamping it.
  bar.open = -1;
  EXPECT_FALSE(adapter->GetBar(10, bar));
  EXPECT_FALSE(adapter->GetBar(-1, bar));
  EXPECT_EQ(bar.open, -1);  // nothing copied
  EXPECT_TRUE(adapter->GetBar(9, bar));
  EXPECT_EQ(bar.open, 4009);
  adapter->ClearBars();
  EXPECT_FALSE(adapter->GetBar(0, bar));
  EXPECT_EQ(adapter->getCount(), 0);
}

TEST(KlBarAdapterTest, IndexOfTimeFindsExactTimesOnlyAndTheFirstOfEqualOnes) {
  std::vector<CKlineBar> bars = MakeBars(5);
  bars[3].time = bars[2].time;  // two bars of one time
  SOUI::SAutoRefPtr<CKlMcAdapter> adapter;
  adapter.Attach(new CKlMcAdapter());
  adapter->SetBars(bars);
  int index = -1;
  EXPECT_TRUE(adapter->IndexOfTime(bars[2].time, index));
  EXPECT_EQ(index, 2);
  // Reset once for the three misses below: a failed lookup must leave the caller's index alone.
  index = -1;
  EXPECT_FALSE(adapter->IndexOfTime(bars[0].time + CTimeSpan(30), index));  // between bars
  EXPECT_FALSE(adapter->IndexOfTime(bars[0].time - CTimeSpan(60), index));  // before the first
  EXPECT_FALSE(adapter->IndexOfTime(bars[4].time + CTimeSpan(60), index));  // after the last
  EXPECT_EQ(index, -1);
}

TEST(KlBarAdapterTest, NamesItsColumnAfterTheTemplateAndKeepsTheBarOrder) {
  SOUI::SAutoRefPtr<CKlMcAdapter> adapter;
  adapter.Attach(new CKlMcAdapter());
  EXPECT_EQ(adapter->GetColumnName(0), SOUI::SStringW(L"col1"));
  EXPECT_EQ(adapter->GetColumnName(2), SOUI::SStringW(L"col3"));
  SOUI::SHDSORTFLAG flags[1] = {SOUI::ST_UP};
  EXPECT_TRUE(adapter->OnSort(0, flags, 1));
  EXPECT_EQ(adapter->getViewTypeCount(), 1);
}

TEST(KlineCtlTest, UpdateCloseWidensHighAndLowToThePrice) {
  // Each price is tried on a fresh bar with high 4010 and low 4000. 4005 lies inside and moves
  // neither, 4012 raises only the high, 3990 lowers only the low.
  const struct {
    double price, high, low;
  } cases[] = {{4005, 4010, 4000}, {4012, 4012, 4000}, {3990, 4010, 3990}};
  for (const auto &c : cases) {
    SOUI::SKlineCtl candle;
    candle.SetBar(4002, 4004, 4010, 4000);
    candle.UpdateClose(c.price);
    EXPECT_EQ(candle.GetClose(), c.price);
    EXPECT_EQ(candle.GetHigh(), c.high) << c.price;
    EXPECT_EQ(candle.GetLow(), c.low) << c.price;
    EXPECT_EQ(candle.GetOpen(), 4002);
  }
}

// Sizes in dp are multiplied by the scale in percent and cut to whole pixels: 6dp gives 42 at 700
// and 1 (from 1.2) at 20. Plain numbers ignore the scale, so 8 stays 8 at 300.
TEST(KlViewItemLocatorTest, WidthsFollowTheScale) {
  const struct {
    const wchar_t *width;
    const wchar_t *divider;
    int scale, w, d;
  } cases[] = {
      {L"6dp", L"0", 100, 6, 0},  {L"6dp", L"0", 700, 42, 0}, {L"6dp", L"0", 20, 1, 0},
      {L"6dp", L"1dp", 200, 12, 2}, {L"8", L"2", 300, 8, 2},
  };
  for (const auto &c : cases) {
    SOUI::SKlViewItemLocator locator(Size(c.width), Size(c.width), Size(c.divider));
    locator.SetScale(c.scale);
    EXPECT_EQ(locator.GetItemWidth(0), c.w) << c.width << " at " << c.scale;
    EXPECT_EQ(locator.GetItemHeight(3), c.w);
    EXPECT_EQ(locator.GetDividerSize(), c.d);
    EXPECT_EQ(locator.GetScrollLineSize(), c.w + c.d);
    // An item starts after the widths and dividers of those before it: with 12 and 2 pixels, item
    // 5 starts at 70.
    EXPECT_EQ(locator.Item2Position(5), 5 * (c.w + c.d));
    EXPECT_EQ(locator.GetScale(), c.scale);
  }
}

TEST(KlViewItemLocatorTest, TotalsAndPositionsCountTheBars) {
  SOUI::SKlViewItemLocator locator(Size(L"6"), Size(L"6"), Size(L"2"));
  EXPECT_EQ(locator.Position2Item(100), -1);  // no adapter
  EXPECT_EQ(locator.GetTotalWidth(), 0);
  SOUI::SAutoRefPtr<CKlMcAdapter> adapter;
  adapter.Attach(AdapterWith(10));
  locator.SetAdapter(adapter);
  // No divider follows the last bar: ten steps of 8 pixels less one divider of 2 make 78.
  EXPECT_EQ(locator.GetTotalWidth(), 10 * 8 - 2);
  EXPECT_EQ(locator.GetTotalHeight(), 10 * 6 - 2);
  EXPECT_EQ(locator.Position2Item(-30), 0);
  EXPECT_EQ(locator.Position2Item(15), 1);
  EXPECT_EQ(locator.Position2Item(16), 2);
  // 5000 / 8 is 625, cut to 10. That is one past the last bar, so a result must be checked before
  // it is used as an index.
  EXPECT_EQ(locator.Position2Item(5000), 10);  // at most the count
  adapter->ClearBars();
  // The count is read anew on each call, and an empty adapter gives 0, not the -2 that the width
  // formula would yield.
  EXPECT_EQ(locator.GetTotalWidth(), 0);
  // The locator is declared before the adapter pointer and so is destroyed after it; it lets go of
  // the adapter here first.
  locator.SetAdapter(nullptr);
}

}  // namespace
