// The K-line window's bar series without a window: history pages, the push
// period of each window period and the merge rules of live bars.
#include "chart/KlBarSeries.h"

#include <gtest/gtest.h>
#include <soui/STrace.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

// Three sessions with breaks from 10:15 to 10:30 and from 11:30 to 13:30. The stamped times
// expected below are counted in minutes of these sessions only.
constexpr wchar_t kDaySessions[] =
    LR"([{"Start":"09:00","End":"10:15"},{"Start":"10:30","End":"11:30"},{"Start":"13:30","End":"15:00"}])";

// 2026-12-16 is a Wednesday.
CTime DayAt(int day, int hour, int minute) { return CTime(2026, 12, day, hour, minute, 0); }

// The four prices are equal, so a test that needs a range sets high and low itself. Volume and
// amount default to 0 for tests that look only at times.
CKlineBar SeriesBar(CTime t, double close = 100, int32_t volume = 0, int32_t amount = 0) {
  CKlineBar bar;
  bar.time = t;
  bar.open = close;
  bar.close = close;
  bar.high = close;
  bar.low = close;
  bar.volume = volume;
  bar.amount = amount;
  return bar;
}

// Renders day, hour and minute only. That is unambiguous here because the test dates share one
// month, and it gives readable failure output.
std::vector<std::wstring> Times(const std::vector<CKlineBar> &bars) {
  std::vector<std::wstring> times;
  for (const CKlineBar &bar : bars) times.push_back(bar.time.Format(L"%d %H:%M"));
  return times;
}

// Collects trace output for as long as it lives. The installed sink holds this object's address,
// so the object must not be copied or moved, and nested instances have to end in reverse order.
class TraceLines {
 public:
  TraceLines() : m_previous(SOUI::SetTraceSink([this](const wchar_t *line) { lines.emplace_back(line); })) {}
  ~TraceLines() { SOUI::SetTraceSink(m_previous); }
  // Declared before m_previous, whose initialiser installs the sink, so the vector already exists
  // when the first line can arrive. The destructor restores the old sink before the vector goes
  // away.
  std::vector<std::wstring> lines;

 private:
  SOUI::TraceSink m_previous;
};

class KlBarSeriesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // POSIX notation for eight hours ahead of UTC without daylight saving. Local times then
    // convert the same way on any machine; tzset makes the C library pick the change up.
    setenv("TZ", "CST-8", 1);
    tzset();
  }
  // Day sessions of Wednesday 2026-12-16 (no night session).
  void UseDaySessions() {
    // The templates must be loaded before sessions can be built for a given day. An ASSERT failing
    // in this helper leaves only the helper, not the calling test.
    m_sessions.LoadTemplates(kDaySessions);
    ASSERT_TRUE(m_sessions.BuildDaySessions(DayAt(16, 10, 0)));
  }
  CKlBarSeries::Merged Push(const CKlineBar &bar, int32_t period, int32_t count = 1) {
    // The sessions are handed in with each merge, and Merge may rebuild them for a later day, so
    // m_sessions can differ after a push.
    return m_series.Merge(bar, period, count, m_sessions);
  }
  // Requires a non-empty series; back() on an empty vector is undefined.
  const CKlineBar &Last() const { return m_series.Bars().back(); }

  CKlBarSeries m_series;
  CTradingTime m_sessions;
};

TEST_F(KlBarSeriesTest, SetBarsSortsAndKeepsTheFirstOfEqualTimes) {
  m_series.SetBars({SeriesBar(DayAt(16, 9, 1), 1), SeriesBar(DayAt(16, 9, 0), 2), SeriesBar(DayAt(16, 9, 1), 3)});
  EXPECT_EQ(Times(m_series.Bars()), (std::vector<std::wstring>{L"16 09:00", L"16 09:01"}));
  // 09:01 was given twice, with closes 1 and 3. The one given first survives, so sorting must keep
  // the order of equal times.
  EXPECT_EQ(m_series.Bars()[1].close, 1);
  EXPECT_EQ(m_series.OldestBarTime(), DayAt(16, 9, 0));
}

TEST_F(KlBarSeriesTest, SetBarsResetsThePushMemoriesUnlessItIsEmpty) {
  m_series.SetBars({SeriesBar(DayAt(16, 9, 0)), SeriesBar(DayAt(16, 9, 5))});
  ASSERT_EQ(Push(SeriesBar(DayAt(16, 9, 6), 100, 7, 8), 9, 5), CKlBarSeries::Merged::kAppended);
  // A second push within the same minute, because it is the one that leaves its volume in the
  // memory.
  ASSERT_EQ(Push(SeriesBar(DayAt(16, 9, 6), 100, 9, 10), 9, 5), CKlBarSeries::Merged::kUpdated);
  ASSERT_EQ(m_series.LastPushVolume(), 9);
  ASSERT_EQ(Push(SeriesBar(DayAt(16, 9, 30), 100, 1, 1), 13, 3), CKlBarSeries::Merged::kAppended);
  ASSERT_TRUE(m_series.CustomDayStarted());
  ASSERT_EQ(Push(SeriesBar(DayAt(16, 9, 31), 100, 4, 5), 13, 3), CKlBarSeries::Merged::kAppended);
  // Appending clears the remembered volume. Hence the further push of the same minute below, which
  // sets all the memories before the empty page arrives.
  ASSERT_EQ(m_series.LastPushVolume(), 0);
  ASSERT_EQ(Push(SeriesBar(DayAt(16, 9, 31), 100, 6, 7), 13, 3), CKlBarSeries::Merged::kUpdated);
  ASSERT_NE(m_series.LastPushMinute().GetTime(), 0);

  // An empty page empties the series and keeps the rest but the custom day.
  m_series.SetBars({});
  EXPECT_TRUE(m_series.Bars().empty());
  // The oldest time is now that of a bar no longer held, so it must not be read as the front of
  // the series.
  EXPECT_EQ(m_series.OldestBarTime(), DayAt(16, 9, 0));
  EXPECT_EQ(m_series.LastPushMinute(), DayAt(16, 9, 31));
  EXPECT_EQ(m_series.LastPushVolume(), 6);
  EXPECT_EQ(m_series.LastPushAmount(), 7);
  EXPECT_FALSE(m_series.CustomDayStarted());

  // A page with a bar replaces the oldest time and clears the push memories, unlike the empty page
  // before it.
  m_series.SetBars({SeriesBar(DayAt(16, 8, 0))});
  EXPECT_EQ(m_series.OldestBarTime(), DayAt(16, 8, 0));
  EXPECT_EQ(m_series.LastPushMinute().GetTime(), 0);
  EXPECT_EQ(m_series.LastPushVolume(), 0);
  EXPECT_EQ(m_series.LastPushAmount(), 0);
}

TEST_F(KlBarSeriesTest, PrependBarsKeepsTheHeldBarOfATimeGivenAgain) {
  struct Case {
    const char *name;
    // 60 means 09:00, the oldest bar already held, which is how the first case overlaps by one
    // bar.
    std::vector<int> older;  // minutes after 08:00
    std::vector<std::wstring> times;
  };
  const Case cases[] = {
      {"overlapping", {58, 59, 60}, {L"16 08:58", L"16 08:59", L"16 09:00", L"16 09:01"}},
      {"before", {57, 58, 59}, {L"16 08:57", L"16 08:58", L"16 08:59", L"16 09:00", L"16 09:01"}},
      {"nothing", {}, {L"16 09:00", L"16 09:01"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    m_series.SetBars({SeriesBar(DayAt(16, 9, 0), 1), SeriesBar(DayAt(16, 9, 1), 2)});
    std::vector<CKlineBar> older;
    // The close of 99 marks bars of the older page, so a held bar overwritten by one of them would
    // be noticed.
    for (int minute : c.older) older.push_back(SeriesBar(DayAt(16, 8, 0) + CTimeSpan(0, 0, minute, 0), 99));
    m_series.PrependBars(older);
    EXPECT_EQ(Times(m_series.Bars()), c.times);
    EXPECT_EQ(m_series.OldestBarTime(), m_series.Bars().front().time);
    // The two held bars stay at the end in each case, so the second from the back is 09:00 however
    // many were put in front.
    EXPECT_EQ(m_series.Bars()[m_series.Bars().size() - 2].close, 1);  // the held 09:00 bar
  }
}

TEST_F(KlBarSeriesTest, EveryPeriodHasItsPushPeriod) {
  // The index is the window period. Custom minute periods 8 and 9 are fed from push periods 5 and
  // 0, the custom day period 13 from 6, and -1 marks periods without a push.
  const int32_t expected[] = {0, 1, 2, 3, 4, 5, 6, 7, 5, 0, -1, -1, -1, 6};
  for (int32_t period = 0; period < 14; ++period) EXPECT_EQ(KlinePushPeriod(period), expected[period]) << period;
  EXPECT_EQ(KlinePushPeriod(-1), -1);
  EXPECT_EQ(KlinePushPeriod(14), -1);
}

TEST_F(KlBarSeriesTest, PushedVolumesAndAmountsTruncateWithinThe32BitRange) {
  // Truncation goes toward zero on both sides, so -12.9 gives -12. Converting a double outside the
  // 32-bit range is undefined in C++, so the limit has to be applied before the cast.
  const struct {
    double pushed;
    int32_t stored;
  } cases[] = {{12.9, 12}, {-12.9, -12}, {3e10, 2147483647}, {-3e10, -2147483647 - 1}, {2147483647.5, 2147483647}};
  for (const auto &c : cases) {
    KlinePush push;
    push.m_volume = c.pushed;
    push.m_amount = c.pushed;
    const CKlineBar bar = KlineBarFromPush(push);
    EXPECT_EQ(bar.volume, c.stored) << c.pushed;
    EXPECT_EQ(bar.amount, c.stored) << c.pushed;
  }
  KlinePush push;
  push.m_time = DayAt(16, 10, 5).GetTime();
  // Each price is different, so a swapped pair of fields would fail below.
  push.m_open = 1, push.m_close = 2, push.m_high = 3, push.m_low = 0.5;
  const CKlineBar bar = KlineBarFromPush(push);
  EXPECT_EQ(bar.time, DayAt(16, 10, 5));
  EXPECT_EQ(bar.open, 1);
  EXPECT_EQ(bar.close, 2);
  EXPECT_EQ(bar.high, 3);
  EXPECT_EQ(bar.low, 0.5);
}

TEST_F(KlBarSeriesTest, ExactPeriodsReplaceTheBarOfTheirTimeOrAppend) {
  CKlineBar replaced = SeriesBar(DayAt(16, 10, 5), 0, 300, 400);
  // Four distinct prices, none equal to the held 50, to show that the push replaces the bar as a
  // whole and does not widen its range.
  replaced.open = 11, replaced.close = 12, replaced.high = 13, replaced.low = 10;
  for (int32_t period : {0, 1, 5, 6, 7}) {
    SCOPED_TRACE(period);
    m_series.SetBars({SeriesBar(DayAt(16, 10, 4), 50, 1, 1), SeriesBar(DayAt(16, 10, 5), 50, 1, 1)});
    EXPECT_EQ(Push(replaced, period), CKlBarSeries::Merged::kUpdated);
    EXPECT_EQ(Last().time, DayAt(16, 10, 5));
    EXPECT_EQ(Last().open, 11);
    EXPECT_EQ(Last().close, 12);
    EXPECT_EQ(Last().high, 13);
    EXPECT_EQ(Last().low, 10);
    EXPECT_EQ(Last().volume, 300);
    EXPECT_EQ(Last().amount, 400);
    // A bar of 10:04 is held, yet the push is dropped: only the newest bar can be replaced, and
    // its close of 50 is checked at the end.
    EXPECT_EQ(Push(SeriesBar(DayAt(16, 10, 4), 1), period), CKlBarSeries::Merged::kIgnored);
    EXPECT_EQ(Push(SeriesBar(DayAt(16, 10, 6), 7), period), CKlBarSeries::Merged::kAppended);
    EXPECT_EQ(Times(m_series.Bars()), (std::vector<std::wstring>{L"16 10:04", L"16 10:05", L"16 10:06"}));
    EXPECT_EQ(m_series.Bars()[0].close, 50);
  }
}

TEST_F(KlBarSeriesTest, AnEmptySeriesTakesTheFirstPushAsItIs) {
  for (int32_t period : {0, 8, 9, 13}) {
    m_series.SetBars({});
    EXPECT_EQ(Push(SeriesBar(DayAt(16, 10, 1), 5, 6, 7), period, 5), CKlBarSeries::Merged::kAppended);
    ASSERT_EQ(m_series.Bars().size(), 1u) << period;
    // For the custom periods too the time stays 10:01. There is no earlier bar to count from, so
    // no closing time is worked out.
    EXPECT_EQ(Last().time, DayAt(16, 10, 1)) << period;
    EXPECT_EQ(Last().volume, 6) << period;
  }
}

TEST_F(KlBarSeriesTest, CustomMinuteBarsCountTradingMinutesAndCloseWithTheDay) {
  UseDaySessions();
  // Worked for the first row: after 10:15 come 60 minutes up to 11:30 and 60 more from 13:31 to
  // 14:30. In the second row only 30 of the 120 minutes remain, so the bar closes with the day at
  // 15:00.
  const struct {
    CTime last;
    int32_t count;
    CTime stamped;
  } cases[] = {
      {DayAt(16, 10, 15), 120, DayAt(16, 14, 30)},  // 10:16 and 11:31 jump over the breaks
      {DayAt(16, 14, 30), 120, DayAt(16, 15, 0)},   // the day's last bar
      {DayAt(16, 10, 0), 5, DayAt(16, 10, 5)},
      {DayAt(16, 10, 14), 5, DayAt(16, 10, 34)},                      // 10:16 lies in the break: 10:31 follows
      {DayAt(16, 9, 0) - CTimeSpan(0, 1, 0, 0), 5, DayAt(16, 9, 5)},  // the first bar of the day
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.last.Format(L"%H:%M"));
    m_series.SetBars({SeriesBar(c.last - CTimeSpan(0, 0, 1, 0)), SeriesBar(c.last)});
    // The push comes one minute after the last bar, which for 10:15 falls into the break. The
    // stamp is counted from the last bar and not from the time of the push.
    EXPECT_EQ(Push(SeriesBar(c.last + CTimeSpan(0, 0, 1, 0)), c.count == 120 ? 8 : 9, c.count),
              CKlBarSeries::Merged::kAppended);
    EXPECT_EQ(Last().time, c.stamped) << Last().time.Format(L"%d %H:%M");
  }
}

TEST_F(KlBarSeriesTest, APushAfterTheCloseRebuildsTheSessionsForItsDay) {
  UseDaySessions();
  m_series.SetBars({SeriesBar(DayAt(16, 14, 0)), SeriesBar(DayAt(16, 15, 0))});
  // Created after SetBars, so the lines compared at the end come from this one push and from
  // reading its results.
  TraceLines traces;
  EXPECT_EQ(Push(SeriesBar(DayAt(17, 9, 1)), 9, 5), CKlBarSeries::Merged::kAppended);
  // The new day's first bar closes five minutes after its opening.
  EXPECT_EQ(Last().time, DayAt(17, 9, 5));
  CTime start, end;
  // Shows that the merge rebuilt the caller's own session object and not a private copy.
  ASSERT_TRUE(m_sessions.GetDayRange(start, end));
  EXPECT_EQ(end, DayAt(17, 15, 0));
  // The last line holds a provisional closing time of 15:05, five minutes after the old bar. It
  // lies past the old close and is then replaced by 09:05 of the new day.
  EXPECT_EQ(traces.lines, (std::vector<std::wstring>{
                              L"当前时间:2026-12-17 09:01:00 开盘时间:2026-12-16 09:00:00 收盘时间:2026-12-16 15:00:00",
                              L"更新后当前时间:2026-12-17 09:01:00 开盘时间:2026-12-17 09:00:00 收盘时间:2026-12-17 "
                              L"15:00:00",
                              L"最后一根时间:2026-12-16 15:00:00",
                              L"合成时间1:2026-12-16 15:05:00",
                          }));
}

TEST_F(KlBarSeriesTest, WithoutSessionsACustomMinuteBarClosesNMinutesAfterTheLast) {
  // 10:15 begins a break in the sessions used elsewhere. None are loaded here, so plain clock
  // minutes are added and the bar closes at 10:20.
  m_series.SetBars({SeriesBar(DayAt(16, 10, 10)), SeriesBar(DayAt(16, 10, 15))});
  EXPECT_EQ(Push(SeriesBar(DayAt(16, 10, 16)), 9, 5), CKlBarSeries::Merged::kAppended);
  EXPECT_EQ(Last().time, DayAt(16, 10, 20));
}

TEST_F(KlBarSeriesTest, CustomMinuteVolumesFollowTheMinutesOfThePushes) {
  UseDaySessions();
  m_series.SetBars({SeriesBar(DayAt(16, 9, 55)), SeriesBar(DayAt(16, 10, 0))});
  // Volume, row by row: 10 opens; 15 is larger and replaces; 18 in the same minute adds its growth
  // of 3; 5 in a new minute adds to 23; 30 exceeds that and replaces. The order matters, since
  // each row builds on the one before.
  const struct {
    const char *name;
    CTime time;
    double close;
    int32_t volume;
    CKlBarSeries::Merged merged;
    int32_t barVolume;
    double high, low;
  } pushes[] = {
      {"opens the bar", DayAt(16, 10, 1), 100, 10, CKlBarSeries::Merged::kAppended, 10, 100, 100},
      {"same minute, larger: replaces", DayAt(16, 10, 1), 103, 15, CKlBarSeries::Merged::kUpdated, 15, 103, 100},
      {"same minute again: its share", DayAt(16, 10, 1), 98, 18, CKlBarSeries::Merged::kUpdated, 18, 103, 98},
      {"next minute, smaller: adds", DayAt(16, 10, 2), 99, 5, CKlBarSeries::Merged::kUpdated, 23, 103, 98},
      {"next minute, larger: replaces", DayAt(16, 10, 3), 101, 30, CKlBarSeries::Merged::kUpdated, 30, 103, 98},
      {"within the bar before: ignored", DayAt(16, 10, 0), 1, 99, CKlBarSeries::Merged::kIgnored, 30, 103, 98},
      {"after the closing time: new bar", DayAt(16, 10, 6), 102, 4, CKlBarSeries::Merged::kAppended, 4, 102, 102},
  };
  for (const auto &p : pushes) {
    SCOPED_TRACE(p.name);
    // The amount is ten times the volume throughout, so the same rules must carry both fields
    // along together.
    EXPECT_EQ(Push(SeriesBar(p.time, p.close, p.volume, p.volume * 10), 9, 5), p.merged);
    EXPECT_EQ(Last().volume, p.barVolume);
    EXPECT_EQ(Last().amount, p.barVolume * 10);
    EXPECT_EQ(Last().high, p.high);
    EXPECT_EQ(Last().low, p.low);
  }
  EXPECT_EQ(Times(m_series.Bars()), (std::vector<std::wstring>{L"16 09:55", L"16 10:00", L"16 10:05", L"16 10:10"}));
  // The open and the time of a bar stay while it is built.
  EXPECT_EQ(m_series.Bars()[2].open, 100);
  // 101 comes from the last merged push; the ignored one with close 1 left no trace.
  EXPECT_EQ(m_series.Bars()[2].close, 101);
}

TEST_F(KlBarSeriesTest, WithOneBarHeldEveryPushNoLaterThanItIsMergedIntoIt) {
  m_series.SetBars({SeriesBar(DayAt(16, 10, 5), 100, 50)});
  // With two bars held, a push at or before the previous bar's time is ignored. Here no previous
  // bar sets that limit, so even an earlier minute counts toward the held bar.
  EXPECT_EQ(Push(SeriesBar(DayAt(16, 10, 3), 90, 60), 9, 5), CKlBarSeries::Merged::kUpdated);
  EXPECT_EQ(Last().low, 90);
  EXPECT_EQ(Last().volume, 60);
  EXPECT_EQ(m_series.Bars().size(), 1u);
}

TEST_F(KlBarSeriesTest, ACustomDayBarIsCompleteOnceItCarriesTheNthTradingDay) {
  // The bar before the last on Thursday 10th, the last on Friday 11th: with
  // N = 3 the last bar's span ends on Tuesday 15th.
  m_series.SetBars({SeriesBar(DayAt(9, 0, 0)), SeriesBar(DayAt(10, 0, 0))});
  ASSERT_EQ(Push(SeriesBar(DayAt(11, 0, 0), 100, 10, 11), 13, 3), CKlBarSeries::Merged::kAppended);
  CKlineBar monday = SeriesBar(DayAt(14, 0, 0), 104, 20, 21);
  monday.high = 110;
  monday.low = 90;
  // Differs from the 100 the bar opened with, so the check below proves that merging a later day
  // leaves the open alone.
  monday.open = 95;
  // Reported as appended although the count stays at 3: a new day was folded into the open bar,
  // which also takes over that day's date. Callers cannot infer a longer series from this result.
  EXPECT_EQ(Push(monday, 13, 3), CKlBarSeries::Merged::kAppended);
  ASSERT_EQ(m_series.Bars().size(), 3u);
  EXPECT_EQ(Last().time, DayAt(14, 0, 0));
  EXPECT_EQ(Last().open, 100);
  EXPECT_EQ(Last().close, 104);
  EXPECT_EQ(Last().high, 110);
  EXPECT_EQ(Last().low, 90);
  EXPECT_EQ(Last().volume, 20);
  EXPECT_EQ(Last().amount, 21);

  // A second push of Monday is merged like a custom minute bar's push.
  EXPECT_EQ(Push(SeriesBar(DayAt(14, 0, 0), 105, 25, 26), 13, 3), CKlBarSeries::Merged::kUpdated);
  EXPECT_EQ(Last().volume, 25);

  // Tuesday is the third trading day after Thursday the 10th, counting Friday and Monday and
  // skipping the weekend, so this push completes the bar.
  EXPECT_EQ(Push(SeriesBar(DayAt(15, 0, 0), 106, 30, 31), 13, 3), CKlBarSeries::Merged::kAppended);
  ASSERT_EQ(m_series.Bars().size(), 3u);
  EXPECT_EQ(Last().time, DayAt(15, 0, 0));
  // Tuesday completed it: Wednesday opens the next bar.
  EXPECT_EQ(Push(SeriesBar(DayAt(16, 0, 0), 107, 40, 41), 13, 3), CKlBarSeries::Merged::kAppended);
  EXPECT_EQ(Times(m_series.Bars()), (std::vector<std::wstring>{L"09 00:00", L"10 00:00", L"15 00:00", L"16 00:00"}));
  EXPECT_EQ(Last().volume, 40);
  EXPECT_EQ(m_series.Bars()[2].close, 106);
}

TEST_F(KlBarSeriesTest, AfterSetBarsTheFirstLaterDayAlwaysOpensABar) {
  m_series.SetBars({SeriesBar(DayAt(14, 0, 0)), SeriesBar(DayAt(15, 0, 0))});
  ASSERT_EQ(Push(SeriesBar(DayAt(16, 0, 0)), 13, 3), CKlBarSeries::Merged::kAppended);
  ASSERT_EQ(m_series.Bars().size(), 3u);
  // A new page: the 16th's bar is history now, the 17th opens a bar although
  // the 16th's span is not complete.
  m_series.SetBars({SeriesBar(DayAt(15, 0, 0)), SeriesBar(DayAt(16, 0, 0))});
  EXPECT_EQ(Push(SeriesBar(DayAt(17, 0, 0)), 13, 3), CKlBarSeries::Merged::kAppended);
  // Had the 16th's bar still been under construction, its span of three trading days would have
  // run to the 18th and the 17th would have been folded into it, leaving two bars.
  EXPECT_EQ(Times(m_series.Bars()), (std::vector<std::wstring>{L"15 00:00", L"16 00:00", L"17 00:00"}));
}

}  // namespace
