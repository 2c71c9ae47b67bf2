// Trading-day sessions built from TRADETIME templates, breaks and bar close
// times, in China Standard Time (no daylight saving).
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <ctime>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chart/TradingTime.h"

// Failures show local calendar times.
void PrintTo(const CTime &t, std::ostream *os) {
  // A date with a four-digit year takes 19 characters and the terminating null, and snprintf cuts
  // anything longer at the buffer's size.
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.GetYear(), t.GetMonth(), t.GetDay(),
                t.GetHour(), t.GetMinute(), t.GetSecond());
  *os << text;
}

namespace {

// Week of Monday 2026-12-14.
constexpr int kFri = 11, kSat = 12, kSun = 13, kMon = 14, kTue = 15, kWed = 16;

// A local time in December 2026, so its value depends on the time zone that SetUpTestSuite sets.
// Call it from test bodies only: a static CTime would be built before the zone is set.
CTime Dec(int day, int hour, int minute, int second = 0) { return CTime(2026, 12, day, hour, minute, second); }

// Year, month and seconds are left out, so two times that differ only in these give the same text.
// Checks that depend on seconds compare CTime values instead.
std::string Show(CTime t) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d %02d:%02d", t.GetDay(), t.GetHour(), t.GetMinute());
  return text;
}

// Sessions as "day hh:mm-day hh:mm" texts, so that a failure shows the layout.
std::vector<std::string> Show(const std::vector<TradingSession> &sessions) {
  std::vector<std::string> out;
  for (const auto &s : sessions) out.push_back(Show(s.start) + "-" + Show(s.end));
  return out;
}

std::vector<std::string> Show(const std::vector<CTime> &times) {
  std::vector<std::string> out;
  for (const auto &t : times) out.push_back(Show(t));
  return out;
}

// The second start is written "9:00" with a one-digit hour, unlike the other texts, so both
// spellings have to be read.
const wchar_t *kNightShort =
    LR"([{"Start":"21:00","End":"23:00"},{"Start":"9:00","End":"10:15"},)"
    LR"({"Start":"10:30","End":"11:30"},{"Start":"13:30","End":"15:00"}])";
// The first end, 02:30, is earlier than its start, which places it on the following calendar day.
const wchar_t *kNightOverMidnight =
    LR"([{"Start":"21:00","End":"02:30"},{"Start":"09:00","End":"10:15"},)"
    LR"({"Start":"10:30","End":"11:30"},{"Start":"13:30","End":"15:00"}])";
const wchar_t *kDayOnly = LR"([{"Start":"09:00","End":"11:30"},{"Start":"13:30","End":"15:00"}])";

// GoogleTest makes a new fixture object for each test, so m_time starts without templates or
// sessions every time.
class TradingTimeTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    // POSIX zone texts count westwards, so "CST-8" means eight hours ahead of UTC. The variable
    // stays set for whatever runs later in the same process.
    setenv("TZ", "CST-8", 1);
    tzset();
  }
  CTradingTime m_time;
};

struct BuildCase {
  const char *name;
  const wchar_t *templates;
  CTime now;
  std::vector<std::string> sessions;
};

// The moment passed in picks the trading day, and a night session belongs to the day after it. On
// Wednesday the 16th, 15:00:00 still gives the night of the 15th, while 15:00:01 gives the night
// of the 16th and the day sessions of the 17th.
TEST_F(TradingTimeTest, BuildsTheTradingDayOfTheMoment) {
  const std::vector<BuildCase> cases = {
      {"Monday morning belongs to Friday night", kNightShort, Dec(kMon, 10, 0),
       {"11 21:00-11 23:00", "14 09:00-14 10:15", "14 10:30-14 11:30", "14 13:30-14 15:00"}},
      {"Friday night after the close opens Monday's day", kNightShort, Dec(kFri, 21, 30),
       {"11 21:00-11 23:00", "14 09:00-14 10:15", "14 10:30-14 11:30", "14 13:30-14 15:00"}},
      {"15:00 exactly still belongs to the day", kNightShort, Dec(kWed, 15, 0),
       {"15 21:00-15 23:00", "16 09:00-16 10:15", "16 10:30-16 11:30", "16 13:30-16 15:00"}},
      {"one second after the close opens the next day", kNightShort, Dec(kWed, 15, 0, 1),
       {"16 21:00-16 23:00", "17 09:00-17 10:15", "17 10:30-17 11:30", "17 13:30-17 15:00"}},
      {"over midnight at Saturday 01:00", kNightOverMidnight, Dec(kSat, 1, 0),
       {"11 21:00-12 02:30", "14 09:00-14 10:15", "14 10:30-14 11:30", "14 13:30-14 15:00"}},
      {"over midnight at Tuesday 02:00", kNightOverMidnight, Dec(kTue, 2, 0),
       {"14 21:00-15 02:30", "15 09:00-15 10:15", "15 10:30-15 11:30", "15 13:30-15 15:00"}},
      {"day sessions on a Saturday stay on it", kDayOnly, Dec(kSat, 10, 0),
       {"12 09:00-12 11:30", "12 13:30-12 15:00"}},
      {"Sunday goes back one day to Saturday evening", kNightShort, Dec(kSun, 10, 0),
       {"12 21:00-12 23:00", "13 09:00-13 10:15", "13 10:30-13 11:30", "13 13:30-13 15:00"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // One object serves all the cases, so loading must replace the earlier templates and building
    // must replace the earlier day; sessions that piled up would fail the comparison.
    m_time.LoadTemplates(c.templates);
    ASSERT_TRUE(m_time.BuildDaySessions(c.now));
    EXPECT_EQ(Show(m_time.DaySessions()), c.sessions);
  }
}

TEST_F(TradingTimeTest, DayRangeSpansFirstStartToLastEnd) {
  // Two odd values that show the outputs stay untouched when no day has been built.
  CTime first(7), last(8);
  EXPECT_FALSE(m_time.GetDayRange(first, last));
  EXPECT_EQ(first, CTime(7));
  EXPECT_EQ(last, CTime(8));

  m_time.LoadTemplates(kNightShort);
  ASSERT_TRUE(m_time.BuildDaySessions(Dec(kMon, 10, 0)));
  ASSERT_TRUE(m_time.GetDayRange(first, last));
  // The range runs from Friday evening to Monday afternoon and thus includes the weekend and the
  // breaks, where nothing trades.
  EXPECT_EQ(first, Dec(kFri, 21, 0));
  EXPECT_EQ(last, Dec(kMon, 15, 0));
}

TEST_F(TradingTimeTest, BreakIsStrictAtBothEnds) {
  m_time.LoadTemplates(kNightShort);
  ASSERT_TRUE(m_time.BuildDaySessions(Dec(kMon, 10, 0)));
  CTime start, end;
  // On a hit, start receives the end of the session before the break and end the start of the
  // session after it.
  EXPECT_TRUE(m_time.IsInBreak(Dec(kMon, 10, 20), start, end));
  EXPECT_EQ(start, Dec(kMon, 10, 15));
  EXPECT_EQ(end, Dec(kMon, 10, 30));

  // Two session edges and a moment inside a session. The outputs are overwritten on a miss as
  // well, and then start (15:00) is later than end (13:30), so they mean something only when the
  // call returned true.
  for (CTime t : {Dec(kMon, 10, 15), Dec(kMon, 10, 30), Dec(kMon, 14, 0)}) {
    SCOPED_TRACE(Show(t));
    EXPECT_FALSE(m_time.IsInBreak(t, start, end));
    // After a miss: the end and the start of the last session walked.
    EXPECT_EQ(start, Dec(kMon, 15, 0));
    EXPECT_EQ(end, Dec(kMon, 13, 30));
  }
  // The weekend between Friday night and Monday morning is a break too.
  EXPECT_TRUE(m_time.IsInBreak(Dec(kSat, 12, 0), start, end));
  EXPECT_EQ(start, Dec(kFri, 23, 0));
  EXPECT_EQ(end, Dec(kMon, 9, 0));
}

// At a step of 60, the first session of 75 minutes closes a bar at 10:00 and has 15 left. These
// need 45 more after the break, giving 11:15; the next 15 plus 45 from 13:30 give 14:15. The last
// 45 minutes make a short bar that closes with the day at 15:00.
TEST_F(TradingTimeTest, BarCloseTimesCarryShortBarsAcrossBreaks) {
  m_time.LoadTemplates(kDayOnly);  // replaced below by the three day sessions
  // Removes what LoadTemplates stored, so that only the sessions added below count. Their date,
  // 2018-01-01, is the one that loaded templates carry too.
  m_time.ClearSessions();
  m_time.AddSession({CTime(2018, 1, 1, 9, 0, 0), CTime(2018, 1, 1, 10, 15, 0)});
  m_time.AddSession({CTime(2018, 1, 1, 10, 30, 0), CTime(2018, 1, 1, 11, 30, 0)});
  m_time.AddSession({CTime(2018, 1, 1, 13, 30, 0), CTime(2018, 1, 1, 15, 0, 0)});
  ASSERT_TRUE(m_time.BuildDaySessions(Dec(kWed, 9, 30)));

  // The old entry must disappear, as the call replaces the list and does not append to it.
  std::vector<CTime> closes{CTime(1)};
  ASSERT_TRUE(m_time.GetBarCloseTimes(60, closes));
  EXPECT_EQ(Show(closes), (std::vector<std::string>{"16 10:00", "16 11:15", "16 14:15", "16 15:00"}));

  ASSERT_TRUE(m_time.GetBarCloseTimes(15, closes));
  EXPECT_EQ(closes.size(), 15u);  // 75 + 60 + 90 minutes, no remainder
  EXPECT_EQ(Show(closes.back()), "16 15:00");

  // Step 1: every trading minute except each session's opening minute.
  ASSERT_TRUE(m_time.GetBarCloseTimes(1, closes));
  // The count is again 75 + 60 + 90. Index 74 is thus the last minute of the first session, and
  // index 75 is 10:31, because 10:30 only opens the second.
  ASSERT_EQ(closes.size(), 225u);
  EXPECT_EQ(Show(closes.front()), "16 09:01");
  EXPECT_EQ(Show(closes[74]), "16 10:15");
  EXPECT_EQ(Show(closes[75]), "16 10:31");

  // Step 0 stands for one bar over the whole day, closing at the last session's end.
  ASSERT_TRUE(m_time.GetBarCloseTimes(0, closes));
  EXPECT_EQ(Show(closes), (std::vector<std::string>{"16 15:00"}));

  // A negative step has no bars (and must not loop).
  EXPECT_FALSE(m_time.GetBarCloseTimes(-5, closes));
  EXPECT_TRUE(closes.empty());
}

// A time that is itself a close returns unchanged, and one second later the next close applies, as
// the two checks around 14:00 show.
TEST_F(TradingTimeTest, BarTimeIsTheFirstCloseNotBeforeT) {
  m_time.LoadTemplates(kNightShort);
  ASSERT_TRUE(m_time.BuildDaySessions(Dec(kMon, 10, 0)));
  EXPECT_EQ(m_time.GetBarTime(Dec(kMon, 9, 0), 60), Dec(kMon, 10, 0));  // the night fills two whole bars
  EXPECT_EQ(m_time.GetBarTime(Dec(kFri, 21, 30), 60), Dec(kFri, 22, 0));
  EXPECT_EQ(m_time.GetBarTime(Dec(kMon, 14, 0), 1), Dec(kMon, 14, 0));
  EXPECT_EQ(m_time.GetBarTime(Dec(kMon, 14, 0, 1), 1), Dec(kMon, 14, 1));
  // After the last close of the day there is no bar left, which is reported as NullTime.
  EXPECT_EQ(m_time.GetBarTime(Dec(kMon, 15, 1), 5), CTradingTime::NullTime());
  // With step 0 the result is midnight of the trading date, even for a time outside all sessions,
  // whereas GetBarCloseTimes gives the closing time for the same step.
  EXPECT_EQ(m_time.GetBarTime(Dec(kMon, 3, 0), 0), Dec(kMon, 0, 0));  // the trading date
}

// Nothing is built here, so even step 0 fails, and the list passed in is emptied all the same.
TEST_F(TradingTimeTest, NoDaySessionsGiveNoBars) {
  std::vector<CTime> closes{CTime(1)};
  EXPECT_FALSE(m_time.GetBarCloseTimes(0, closes));
  EXPECT_TRUE(closes.empty());
  EXPECT_EQ(m_time.GetBarTime(Dec(kMon, 10, 0), 0), CTradingTime::NullTime());
  EXPECT_EQ(m_time.GetBarTime(Dec(kMon, 10, 0), 5), CTradingTime::NullTime());
  // NullTime is a real date in 2000 and not the epoch, so comparing a result with CTime(0) would
  // miss it.
  EXPECT_EQ(CTradingTime::NullTime(), CTime(2000, 1, 1, 0, 0, 0));
}

TEST_F(TradingTimeTest, UnreadableTextLeavesNoTemplatesAndKeepsTheOldDay) {
  m_time.LoadTemplates(kNightShort);
  ASSERT_TRUE(m_time.BuildDaySessions(Dec(kMon, 10, 0)));
  const auto before = Show(m_time.DaySessions());

  // The third text is valid JSON but an object rather than an array, and it is refused like the
  // broken ones.
  for (const wchar_t *text : {L"[]", L"not json", L"{\"Start\":\"09:00\"}", L"", L"[{\"Start\":"}) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(text)));
    m_time.LoadTemplates(text);
    EXPECT_TRUE(m_time.Templates().empty());
    // A failed build leaves the previous day in place, so a caller has to look at the return value
    // to notice that DaySessions is out of date.
    EXPECT_FALSE(m_time.BuildDaySessions(Dec(kWed, 10, 0)));
    EXPECT_EQ(Show(m_time.DaySessions()), before);
  }
}

TEST_F(TradingTimeTest, LoadSkipsNonObjectsAndKeepsEpochForMissingTimes) {
  m_time.LoadTemplates(
      LR"([1, "x", {"Start":"09:00"}, {"End":"15:00"}, {"Start":7,"End":"10:x"}, {"Start":"abc","End":"25:00"}])");
  const auto &t = m_time.Templates();
  // Six elements go in; the number and the string are dropped, and the four objects stay even when
  // a time in them is missing or unreadable.
  ASSERT_EQ(t.size(), 4u);
  EXPECT_EQ(t[0].start, CTime(2018, 1, 1, 9, 0, 0));
  EXPECT_EQ(t[0].end, CTime(0));
  EXPECT_EQ(t[1].start, CTime(0));
  EXPECT_EQ(t[1].end, CTime(2018, 1, 1, 15, 0, 0));
  EXPECT_EQ(t[2].start, CTime(0));                      // not a string
  EXPECT_EQ(t[2].end, CTime(2018, 1, 1, 10, 0, 0));     // unreadable minute stays 0
  EXPECT_EQ(t[3].start, CTime(2018, 1, 1, 0, 0, 0));    // unreadable hour stays 0
  EXPECT_EQ(t[3].end, CTime(2018, 1, 2, 1, 0, 0));      // normalised past midnight

  // The epoch takes part in the rules without harm.
  EXPECT_TRUE(m_time.BuildDaySessions(Dec(kMon, 10, 0)));
  EXPECT_EQ(m_time.DaySessions().size(), 4u);
  std::vector<CTime> closes;
  EXPECT_TRUE(m_time.GetBarCloseTimes(1, closes));
  CTime s, e;
  // The result is ignored on purpose: with epoch times among the sessions, the call only has to
  // come back.
  m_time.IsInBreak(Dec(kMon, 10, 0), s, e);
}

// Both the key and the value of the extra member are Chinese. Its object must still count as a
// template, with the unknown member ignored.
TEST_F(TradingTimeTest, ChineseTextInTheArrayIsRead) {
  m_time.LoadTemplates(LR"([{"名称":"夜盘","Start":"21:00","End":"23:00"},{"Start":"09:00","End":"15:00"}])");
  ASSERT_EQ(m_time.Templates().size(), 2u);
  EXPECT_EQ(m_time.Templates()[0].start, CTime(2018, 1, 1, 21, 0, 0));
}

}  // namespace
