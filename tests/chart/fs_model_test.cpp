// The time-sharing chart's model without a window: the minute index over a
// day's sessions, the gap fill, the price axis and the running average, the
// price grid, the volume bars and axis, the data-window texts and the time
// axis labels. Local times in China Standard Time.
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chart/FsDataText.h"
#include "chart/FsMinuteIndex.h"
#include "chart/FsPriceSeries.h"
#include "chart/FsVolumeSeries.h"

namespace {

// Builds a time in December 2026 in the process's local zone, so call it only after SetUp has set
// TZ. A value made during static initialisation would use the machine's own zone.
CTime At(int hour, int minute, int day = 16) { return CTime(2026, 12, day, hour, minute, 0); }
// The volume defaults to 1, so a point given only a price counts as a traded minute; pass 0 for an
// untraded one.
CFsPoint Point(int hour, int minute, double price, double volume = 1) { return {price, volume, At(hour, minute)}; }

class FsModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // POSIX counts offsets west of Greenwich, so CST-8 means UTC+8. tzset makes the C library take
    // up the new value.
    setenv("TZ", "CST-8", 1);
    tzset();
  }
  // Sessions 09:00-10:15, 10:30-11:30, 13:30-15:00 on Wednesday 2026-12-16,
  // laid over a client rectangle whose plot is `plotWidth` wide.
  CFsMinuteIndex DayIndex(int plotWidth = 2250, const wchar_t *sessions = kDaySessions) {
    CTradingTime time;
    time.LoadTemplates(sessions);
    // The templates must be loaded first, since the day's sessions are built from them; 10:00
    // merely picks the day.
    time.BuildDaySessions(At(10, 0));
    CFsMinuteIndex index;
    // Both margins are added to the client width, so that exactly plotWidth pixels remain for the
    // minutes. A plotWidth of 0 or less therefore leaves no plot at all.
    index.Rebuild(time, RECT{kLeft, 0, kLeft + kFsPlotLeftMargin + plotWidth + kFsPlotRightMargin, 300});
    return index;
  }
  // Not 0, so an x that forgets the client rectangle's left edge fails the tests.
  static constexpr int kLeft = 10;
  static constexpr wchar_t kDaySessions[] =
      LR"([{"Start":"09:00","End":"10:15"},{"Start":"10:30","End":"11:30"},{"Start":"13:30","End":"15:00"}])";
};

TEST_F(FsModelTest, MinuteIndexSpreadsTheDayOverThePlot) {
  const CFsMinuteIndex index = DayIndex();
  // 75 + 60 + 90 minutes. Each session counts its closing minute but not its opening one, so the
  // first slot is 09:01.
  ASSERT_EQ(index.Size(), 225u);
  const int left = kLeft + 75, right = kLeft + 75 + 2250;
  EXPECT_EQ(index.Slots().begin()->first, At(9, 1));
  EXPECT_EQ(index.XOfMinute(At(9, 1)), left);
  EXPECT_EQ(index.XOfMinute(At(15, 0)), right);
  EXPECT_EQ(index.XOfMinute(At(9, 2)), left + 10);  // step 2250 / 224 = 10.04
  // The step is not rounded before it is multiplied: ten steps of 10.04 make 100.4, shown as 100.
  // The first and last minutes sit on the plot's edges, hence 224 steps for 225 minutes.
  EXPECT_EQ(index.XOfMinute(At(9, 11)), left + 100);
  EXPECT_EQ(index.XOfMinute(At(10, 20)), -1);  // in the break
  EXPECT_EQ(index.XOfMinute(At(9, 0)), -1);    // the opening minute is no minute of the index
  // Bands of half a step on either side, edges included.
  const MinuteSlot &second = index.Slots().at(At(9, 2));
  EXPECT_EQ(second.band.left, second.x - 5);
  EXPECT_EQ(second.band.right, second.x + 5);
  // 09:01 lies at x 85 with band 80 to 90, 09:02 at x 95 with band 90 to 100. Both hold x 90, and
  // the earlier minute gets it.
  EXPECT_EQ(index.MinuteAtX(second.band.left), At(9, 1));  // the first band holding x wins
  EXPECT_EQ(index.MinuteAtX(second.band.right), At(9, 2));
  // The outer bands reach 5 pixels beyond the plot, so 6 pixels out is the first x that belongs to
  // no minute.
  EXPECT_EQ(index.MinuteAtX(left - 6), CTradingTime::NullTime());
  EXPECT_EQ(index.MinuteAtX(right + 6), CTradingTime::NullTime());
  // Neighbours across the break, and the ends.
  EXPECT_EQ(index.NextMinute(At(10, 15)), At(10, 31));
  EXPECT_EQ(index.PrevMinute(At(10, 31)), At(10, 15));
  EXPECT_EQ(index.NextMinute(At(15, 0)), CTradingTime::NullTime());
  EXPECT_EQ(index.PrevMinute(At(9, 1)), CTradingTime::NullTime());
  // A time that is not in the index has no neighbours; the lookup does not move on to 10:31.
  EXPECT_EQ(index.NextMinute(At(10, 20)), CTradingTime::NullTime());
  EXPECT_EQ(index.LastMinute(), At(15, 0));
  EXPECT_TRUE(index.HasMinuteAfter(At(14, 59)));
  EXPECT_FALSE(index.HasMinuteAfter(At(15, 0)));
}

TEST_F(FsModelTest, MinuteIndexStaysEmptyWithoutSessionsOrWidth) {
  EXPECT_TRUE(DayIndex(2250, L"[]").Empty());
  EXPECT_TRUE(DayIndex(0).Empty());
  EXPECT_TRUE(DayIndex(-30).Empty());
  // An index that was never rebuilt must answer its queries too, with the null time or an empty
  // list.
  const CFsMinuteIndex empty;
  EXPECT_EQ(empty.LastMinute(), CTradingTime::NullTime());
  EXPECT_EQ(empty.MinuteAtX(100), CTradingTime::NullTime());
  EXPECT_TRUE(empty.TimeLabels().empty());
}

TEST_F(FsModelTest, GapsAreFilledBetweenPointsOnly) {
  const CFsMinuteIndex index = DayIndex();
  struct Case {
    const char *what;
    std::vector<CFsPoint> points;
    // Filled minutes repeat the price before them with volume 0: 10 at 09:01 and 11 at 09:04 put
    // 10 at 09:02 and 09:03.
    std::vector<CFsPoint> shown;
  } cases[] = {
      {"three minutes missing inside the day",
       {Point(9, 1, 10, 4), Point(9, 4, 11, 2)},
       {Point(9, 1, 10, 4), Point(9, 2, 10, 0), Point(9, 3, 10, 0), Point(9, 4, 11, 2)}},
      {"a break between the points", {Point(10, 15, 10), Point(10, 31, 11)}, {Point(10, 15, 10), Point(10, 31, 11)}},
      {"the opening minute is dropped", {Point(9, 0, 9), Point(9, 1, 10)}, {Point(9, 1, 10)}},
      {"a point after the index is dropped, the fill stops at the index's end",
       {Point(14, 59, 10), Point(15, 1, 11)},
       {Point(14, 59, 10), Point(15, 0, 10, 0)}},
      {"one point", {Point(11, 0, 10)}, {Point(11, 0, 10)}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const CFsPointSet shown = index.FillGaps(CFsPointSet(c.points.begin(), c.points.end()));
    // Must stop the test on a mismatch, because the loop below advances the iterator once per
    // expected point and would run past the end of a shorter set.
    ASSERT_EQ(shown.size(), c.shown.size());
    auto it = shown.begin();
    for (const CFsPoint &want : c.shown) {
      EXPECT_EQ(it->time, want.time);
      EXPECT_EQ(it->price, want.price);
      EXPECT_EQ(it->volume, want.volume);
      ++it;
    }
  }
}

TEST_F(FsModelTest, TimeAxisLabelsMarkOpeningBreaksAndClose) {
  // The night session comes first in the trading day although its clock time is later, so the
  // labels follow session order and not the hour.
  const CFsMinuteIndex night = DayIndex(
      2250, LR"([{"Start":"21:00","End":"23:00"},{"Start":"09:00","End":"15:00"}])");
  const std::vector<FsTimeLabel> labels = night.TimeLabels();
  ASSERT_EQ(labels.size(), 3u);
  EXPECT_EQ(labels[0].text, L"21:00");
  EXPECT_EQ(labels[0].x, kLeft + 75);
  EXPECT_FALSE(labels[0].breakRule);
  EXPECT_EQ(labels[1].text, L"23:00/09:00");
  EXPECT_TRUE(labels[1].breakRule);
  // A break takes no width on the axis: its label stands at the first minute of the next session.
  EXPECT_EQ(labels[1].x, night.XOfMinute(At(9, 1)));
  EXPECT_EQ(labels[2].text, L"15:00");
  EXPECT_EQ(labels[2].x, kLeft + 75 + 2250);

  const std::vector<FsTimeLabel> day = DayIndex().TimeLabels();
  ASSERT_EQ(day.size(), 4u);
  EXPECT_EQ(day[1].text, L"10:15/10:30");
  EXPECT_EQ(day[2].text, L"11:30/13:30");
}

TEST_F(FsModelTest, PriceAxisCentresTheBasePriceAndHoldsTheDayAndTheLines) {
  const RECT plot{0, 20, 300, 420};
  CFsPriceSeries series;
  EXPECT_FALSE(series.HasSpan());
  EXPECT_EQ(series.PriceToY(100, plot), 220);  // no span: the middle, no division
  // Before any price of the day: 1% either side of the base.
  series.SetBasePrice(100);
  EXPECT_DOUBLE_EQ(series.GetAxisTop(), 101);
  EXPECT_DOUBLE_EQ(series.GetAxisBottom(), 99);
  // The farthest price (103) plus a tenth for room, both sides.
  series.UpdateHighLow(103);
  // 98 is only 2 from the base against 3 for 103, so it does not move the axis.
  series.UpdateHighLow(98);
  series.UpdateHighLow(0);  // ignored
  EXPECT_DOUBLE_EQ(series.GetAxisTop(), 103.3);
  EXPECT_DOUBLE_EQ(series.GetAxisBottom(), 96.7);
  EXPECT_GT(series.PriceToY(103, plot), plot.top);
  EXPECT_LT(series.PriceToY(98, plot), plot.bottom);
  EXPECT_EQ(series.PriceToY(100, plot), 220);
  EXPECT_DOUBLE_EQ(series.YToPrice(plot.bottom, plot), 96.7);
  EXPECT_NEAR(series.PercentOfBase(103), 3, 1e-9);
  // A line farther out widens it; the minutes of a new day leave the lines.
  series.SetLinePrices({94, 0});
  // The line at 94 is 6 from the base and beats the day's 3, giving 93.4 and 106.6. The line price
  // 0 is ignored; as a price it would lie 100 away.
  EXPECT_DOUBLE_EQ(series.GetAxisBottom(), 100 - 6 * 1.1);
  series.SetMinutes({});
  EXPECT_DOUBLE_EQ(series.GetAxisTop(), 100 + 6 * 1.1);

  CFsPriceSeries noBase;
  noBase.UpdateHighLow(12);
  noBase.UpdateHighLow(10);
  // Without a base the axis centres on the middle of high and low: 11, plus and minus 1 with a
  // tenth for room, gives 12.1 and 9.9.
  EXPECT_DOUBLE_EQ(noBase.GetAxisTop(), 12.1);
  EXPECT_DOUBLE_EQ(noBase.GetAxisBottom(), 9.9);
  EXPECT_DOUBLE_EQ(noBase.MiddlePrice(), 11);
  EXPECT_EQ(noBase.PercentOfBase(12), 0);  // no base: no percent
}

TEST_F(FsModelTest, PriceGridHoldsThreeLinesEachSideOf400Pixels) {
  const std::vector<FsGridLine> grid = FsPriceGrid(RECT{75, 20, 500, 420});
  std::vector<int> above, below;
  // Keeps the order in which the grid was returned, so the expected lists also fix that each side
  // runs outwards from the middle at 220 in steps of 65.
  for (const FsGridLine &g : grid) (g.above ? above : below).push_back(g.y);
  EXPECT_EQ(above, (std::vector<int>{155, 90, 25}));
  EXPECT_EQ(below, (std::vector<int>{285, 350, 415}));
  // Half of 120 pixels is 60, less than one step of 65, so no line fits.
  EXPECT_TRUE(FsPriceGrid(RECT{75, 20, 500, 140}).empty());
}

TEST_F(FsModelTest, AverageLineIsTheRunningMeanOfTradedMinutes) {
  const CFsMinuteIndex index = DayIndex();
  CFsPriceSeries series;
  series.SetMinutes({Point(9, 1, 9, 0), Point(9, 2, 10, 10), Point(9, 3, 10.5, 0), Point(9, 4, 11, 5)});
  // The mean is not weighted by volume: 09:04 is (10 + 11) / 2 = 10.5, where weights 10 and 5
  // would give 10.33. The untraded 09:01 comes before any trade and has no entry, while 09:03
  // repeats the last mean.
  const std::map<CTime, float> expected = {{At(9, 2), 10.0f}, {At(9, 3), 10.0f}, {At(9, 4), 10.5f}};
  EXPECT_EQ(series.AverageLine(), expected);
  EXPECT_EQ(series.GetHighPrice(), 11);
  EXPECT_EQ(series.GetLowPrice(), 10);  // an untraded minute's price does not count

  // A push for the newest minute replaces its point and keeps its average.
  EXPECT_TRUE(series.OnMinutePush(Point(9, 4, 12, 7), index));
  EXPECT_EQ(series.Points().rbegin()->price, 12);
  // Averaging again with the new price 12 would give 11; the stored 10.5 stays.
  EXPECT_EQ(series.AverageLine().at(At(9, 4)), 10.5f);
  EXPECT_EQ(series.GetHighPrice(), 12);

  CFsPriceSeries pushed;
  EXPECT_TRUE(pushed.OnMinutePush(Point(9, 1, 10), index));
  EXPECT_TRUE(pushed.OnMinutePush(Point(9, 2, 11), index));
  EXPECT_EQ(pushed.AverageLine(), (std::map<CTime, float>{{At(9, 1), 10.0f}, {At(9, 2), 10.5f}}));
}

TEST_F(FsModelTest, PushAfterTheLastMinuteIsDroppedAtTheDaysEnd) {
  const CFsMinuteIndex index = DayIndex();
  CFsPriceSeries series;
  series.SetMinutes({Point(15, 0, 10)});
  // The newest point held is already the index's last minute, so nothing may follow it.
  EXPECT_FALSE(series.OnMinutePush(Point(15, 1, 11), index));
  EXPECT_EQ(series.Points().size(), 1u);
  // With a minute still to come the push is taken.
  series.SetMinutes({Point(14, 58, 10)});
  // 15:01 is outside the index here as well. What decides is that the newest point held, 14:58,
  // still has a minute after it.
  EXPECT_TRUE(series.OnMinutePush(Point(15, 1, 11), index));
  EXPECT_EQ(series.Points().size(), 2u);
}

TEST_F(FsModelTest, VolumeBarsAreColouredAgainstThePriceBefore) {
  const CFsMinuteIndex index = DayIndex();
  CFsVolumeSeries volume;
  volume.SetMinutes({Point(9, 1, 10, 20), Point(9, 2, 10, 5), Point(9, 3, 9, 10), Point(9, 4, 9.5, 0),
                     Point(9, 5, 11, 12.7)});
  EXPECT_EQ(volume.GetMaxVolume(), 20);
  // Spans the same x range as the index. With 100 pixels for a maximum of 20, one unit of volume
  // is 5 pixels high.
  const RECT plot{85, 20, 2335, 120};
  const std::vector<FsVolumeBar> bars = volume.Bars(index, plot);
  ASSERT_EQ(bars.size(), 4u);  // no bar without volume
  EXPECT_EQ(bars[0].tone, FsBarTone::kRise);  // the first bar
  EXPECT_EQ(bars[1].tone, FsBarTone::kEqual);
  EXPECT_EQ(bars[2].tone, FsBarTone::kFall);
  EXPECT_EQ(bars[3].tone, FsBarTone::kRise);
  EXPECT_EQ(bars[0].top, plot.top);
  // Volume 5 of 20 fills a quarter of the height: 120 - 25 = 95.
  EXPECT_EQ(bars[1].top, 95);
  EXPECT_EQ(bars[0].x, index.XOfMinute(At(9, 1)));
  EXPECT_EQ(volume.YToVolume(70, plot), 10);
  EXPECT_EQ(volume.VolumeToY(10, plot), 70);

  // A push replaces the minute's bar.
  volume.OnMinutePush(Point(9, 2, 10, 40));
  // The pushed 40 replaces the old 5 and is not added to it, which would give 45.
  EXPECT_EQ(volume.GetMaxVolume(), 40);
  EXPECT_EQ(std::next(volume.Points().begin())->volume, 40);
}

TEST_F(FsModelTest, VolumeAxisRules) {
  CFsVolumeSeries volume;
  volume.SetMinutes({Point(9, 1, 10, 130)});
  const std::vector<FsVolumeRule> low = volume.AxisRules(RECT{75, 20, 500, 80});
  ASSERT_EQ(low.size(), 1u);
  // 60 pixels are too low for a step of 65, so a single rule stands at the middle with half of the
  // maximum.
  EXPECT_EQ(low[0].y, 50);
  EXPECT_EQ(low[0].volumeText, L"65");
  const std::vector<FsVolumeRule> high = volume.AxisRules(RECT{75, 20, 500, 150});
  ASSERT_EQ(high.size(), 2u);
  // 130 pixels hold two steps of 65 counted up from the bottom: 150 - 65 = 85, then 20. The
  // maximum is also 130, so one pixel is one unit here.
  EXPECT_EQ(high[0].y, 85);
  EXPECT_EQ(high[0].volumeText, L"65");
  EXPECT_EQ(high[1].y, 20);
  EXPECT_EQ(high[1].volumeText, L"130");
}

TEST_F(FsModelTest, DataWindowTexts) {
  CFsPriceSeries series;
  series.SetBasePrice(100);
  series.SetMinutes({Point(9, 1, 101, 3.9), Point(9, 2, 99.5, 12.7)});
  FsDataTexts t = FsDataAt(At(9, 2), series, L"%.1f");
  EXPECT_EQ(t.time, L"09:02:00");
  EXPECT_EQ(t.price, L"99.5");
  // The mean is 100.25, which binary holds exactly; printf rounds such a tie to the even digit,
  // hence 100.2.
  EXPECT_EQ(t.average, L"100.2");  // (101 + 99.5) / 2
  // The change text carries no sign, unlike the percent text; its direction is found in
  // changeSign.
  EXPECT_EQ(t.change, L"0.5");
  EXPECT_EQ(t.percent, L"-0.50%");
  EXPECT_EQ(t.changeSign, -1);
  EXPECT_EQ(t.volume, L"12");
  // Both volumes are cut to whole numbers before the subtraction. Cutting 12.7 - 3.9 = 8.8
  // afterwards would show 8.
  EXPECT_EQ(t.volumeChange, L"9");  // 12 - 3
  EXPECT_EQ(t.volumeChangeSign, 1);

  t = FsDataAt(At(9, 1), series, L"%.1f");  // the first point is its own previous one
  EXPECT_EQ(t.volumeChange, L"0");
  EXPECT_EQ(t.changeSign, 1);

  t = FsDataAt(At(9, 3), series, L"%.1f");  // no point: price 0, no change
  EXPECT_EQ(t.price, L"0.0");
  // The missing average is a plain 0 that does not go through the price format, unlike the price's
  // 0.0.
  EXPECT_EQ(t.average, L"0");
  // A price of 0 means no data here and is not compared with the base, which would read as -100%.
  EXPECT_EQ(t.percent, L"0.00%");
  EXPECT_EQ(t.changeSign, 0);

  CFsPriceSeries noBase;
  noBase.SetMinutes({Point(9, 1, 101, 1)});
  EXPECT_EQ(FsDataAt(At(9, 1), noBase, L"%.1f").percent, L"0.00%");
}

}  // namespace
