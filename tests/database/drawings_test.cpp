/*
 * Checks how chart drawings are stored: a chart's row found or made by its key, drawings below it
 * and points below each drawing. SaveDrawing inserts parent before child, because an insert fills
 * in the id that the next record refers to. The DBSelect calls read through the program's
 * connection, while QueryValue sees the committed file. Point times are written as local text, so
 * the zone is set before the database opens and restored after it closes.
 */
#include <stdlib.h>

#include <ctime>
#include <string>
#include <vector>

#include "Utils/DBManager.h"
#include "database_fixture.h"

namespace {

class DrawingsTest : public DatabaseTest {
 protected:
  void SetUp() override {
    // Point times are stored as local time; fix the zone (China, no daylight saving).
    const char *zone = getenv("TZ");
    // Copied at once, since the setenv in SetZone may invalidate the pointer getenv returned.
    // m_hadZone tells an unset TZ from an empty one, so that TearDown can unset it again.
    m_savedZone = zone ? zone : "";
    m_hadZone = zone != nullptr;
    // POSIX zone strings count hours west of Greenwich, so -8 means UTC+8; the letters are only a
    // label.
    SetZone("CST-8");
    DatabaseTest::SetUp();
  }
  void TearDown() override {
    DatabaseTest::TearDown();
    if (m_hadZone)
      setenv("TZ", m_savedZone.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  static void SetZone(const char *zone) {
    setenv("TZ", zone, 1);
    tzset();
  }
  // Seconds since the epoch for a wall-clock time in the zone set last, so SetZone must come
  // first. struct tm counts years from 1900 and months from 0: January 2024 becomes 124 and 0.
  static int64_t LocalTime(int year, int month, int day, int hour, int minute, int second) {
    struct tm local {};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // Lets mktime decide from the zone's rules whether daylight saving applies, so the helper
    // serves summer and winter dates alike.
    local.tm_isdst = -1;
    return mktime(&local);
  }

  // A chart with one drawing of two points; returns the records as saved.
  void SaveDrawing(const std::wstring &key, CDrawLineRecord &line, CDrawLineAttRecord &att,
                   std::vector<CDrawLinePointRecord> &points) {
    line.m_key = key;
    line.m_createTime = L"2024-01-05 10:00:00";
    ASSERT_TRUE(DBInsertDrawLine(line));
    att.m_drawLineId = line.m_id;
    att.m_name = L"趋势线 'a'";
    att.m_type = 10001;
    att.m_show = 1;
    att.m_selectColor = 0xFF00FF80u;  // top bit set
    att.m_color = 0x80112233u;
    att.m_size = 2;
    att.m_style = 1;
    att.m_createTime = L"2024-01-05 10:00:01";
    ASSERT_TRUE(DBInsertDrawLineAtt(att));
    points.resize(2);
    for (int pos = 0; pos < 2; ++pos) {
      points[pos].m_drawLineAttId = att.m_id;
      points[pos].m_pos = pos;
      // The two points fall on 2 and 3 January at 09:00, priced 68000 and 68001, so a swapped pair
      // would show.
      points[pos].m_time = LocalTime(2024, 1, 2 + pos, 9, 0, 0);
      points[pos].m_price = 68000 + pos;
      ASSERT_TRUE(DBInsertDrawLinePoint(points[pos]));
    }
  }

 private:
  std::string m_savedZone;
  bool m_hadZone = false;
};

// The key alone decides which row a chart gets. A second insert with a stored key adds nothing and
// fills the record from the stored row, while a key that differs just in its last part, .6 instead
// of .5, makes a new row.
TEST_F(DrawingsTest, InsertDrawLineFindsTheChartsRowOrCreatesIt) {
  CDrawLineRecord missing;
  missing.m_id = 77;
  EXPECT_FALSE(DBSelectDrawLineByKey(L"SHFE.F.CU.2401.5", missing));
  // 77 is a marker: a lookup that finds nothing must leave the caller's record as it was.
  EXPECT_EQ(missing.m_id, 77);

  CDrawLineRecord first;
  first.m_key = L"SHFE.F.CU.2401.5";
  first.m_createTime = L"2024-01-05 10:00:00";
  ASSERT_TRUE(DBInsertDrawLine(first));
  EXPECT_GT(first.m_id, 0);

  CDrawLineRecord second;
  second.m_key = first.m_key;
  second.m_createTime = L"2024-02-01 11:00:00";
  ASSERT_TRUE(DBInsertDrawLine(second));
  EXPECT_EQ(second.m_id, first.m_id);
  // The record came in with 1 February and leaves with the stored 5 January.
  EXPECT_EQ(second.m_createTime, L"2024-01-05 10:00:00");
  EXPECT_EQ(QueryValue("select count(*) from DRAW_LINE"), "1");

  CDrawLineRecord otherPeriod;
  otherPeriod.m_key = L"SHFE.F.CU.2401.6";
  otherPeriod.m_createTime = L"2024-02-01 11:00:00";
  ASSERT_TRUE(DBInsertDrawLine(otherPeriod));
  EXPECT_NE(otherPeriod.m_id, first.m_id);

  CDrawLineRecord found;
  ASSERT_TRUE(DBSelectDrawLineByKey(L"SHFE.F.CU.2401.6", found));
  EXPECT_EQ(found.m_id, otherPeriod.m_id);
  EXPECT_EQ(found.m_key, L"SHFE.F.CU.2401.6");
  EXPECT_EQ(found.m_createTime, L"2024-02-01 11:00:00");
}

TEST_F(DrawingsTest, ADrawingReadsBackWithItsColoursAfterInsertAndUpdate) {
  CDrawLineRecord line;
  CDrawLineAttRecord att;
  std::vector<CDrawLinePointRecord> points;
  SaveDrawing(L"SHFE.F.CU.2401.5", line, att, points);

  std::vector<CDrawLineAttRecord> atts;
  ASSERT_TRUE(DBSelectDrawLineAtts(line.m_id, atts));
  ASSERT_EQ(atts.size(), 1u);
  EXPECT_EQ(atts[0].m_id, att.m_id);
  EXPECT_EQ(atts[0].m_drawLineId, line.m_id);
  EXPECT_EQ(atts[0].m_name, L"趋势线 'a'");
  EXPECT_EQ(atts[0].m_type, 10001);
  EXPECT_EQ(atts[0].m_show, 1);
  EXPECT_EQ(atts[0].m_selectColor, 0xFF00FF80u);
  EXPECT_EQ(atts[0].m_color, 0x80112233u);
  EXPECT_EQ(atts[0].m_size, 2);
  EXPECT_EQ(atts[0].m_style, 1);
  EXPECT_EQ(atts[0].m_createTime, L"2024-01-05 10:00:01");

  // The copy carries att's id, by which the update finds its row. Name and type are changed as
  // well, to show below that the update leaves those two columns alone.
  CDrawLineAttRecord changed = att;
  changed.m_name = L"not stored by an update";
  changed.m_type = 10002;
  changed.m_show = 0;
  changed.m_selectColor = 0x7F000001u;
  changed.m_color = 0xFFFFFFFFu;
  changed.m_size = 3;
  changed.m_style = 2;
  ASSERT_TRUE(DBUpdateDrawLineAtt(changed));
  // Emptied so that atts[0] is surely the row read after the update and not the one from before
  // it.
  atts.clear();
  ASSERT_TRUE(DBSelectDrawLineAtts(line.m_id, atts));
  EXPECT_EQ(atts[0].m_name, L"趋势线 'a'");
  EXPECT_EQ(atts[0].m_type, 10001);
  EXPECT_EQ(atts[0].m_show, 0);
  EXPECT_EQ(atts[0].m_selectColor, 0x7F000001u);
  EXPECT_EQ(atts[0].m_color, 0xFFFFFFFFu);
  EXPECT_EQ(atts[0].m_size, 3);
  EXPECT_EQ(atts[0].m_style, 2);
}

TEST_F(DrawingsTest, DeletionsCascadeToDrawingsAndPoints) {
  CDrawLineRecord line;
  CDrawLineAttRecord att;
  std::vector<CDrawLinePointRecord> points;
  SaveDrawing(L"SHFE.F.CU.2401.5", line, att, points);
  // Copies att's id too, but the insert replaces it with a new one; otherwise the deletion of att
  // would take this drawing's point along.
  CDrawLineAttRecord second = att;
  second.m_name = L"second";
  ASSERT_TRUE(DBInsertDrawLineAtt(second));
  CDrawLinePointRecord secondPoint = points[0];
  secondPoint.m_drawLineAttId = second.m_id;
  ASSERT_TRUE(DBInsertDrawLinePoint(secondPoint));

  DBBegin();
  // Only the drawing is deleted by name; its points go through the cascade, which the count below
  // checks once the commit has made it visible to the second connection.
  ASSERT_TRUE(DBDeleteDrawLineAtt(att));
  DBCommit();
  EXPECT_EQ(QueryValue("select count(*) from DRAW_LINE_OPINT where DRAW_LINE_ATT_ID = " + std::to_string(att.m_id)), "0");
  std::vector<CDrawLinePointRecord> left;
  EXPECT_TRUE(DBSelectDrawLinePoints(second.m_id, left));  // the other drawing keeps its point

  DBBegin();
  ASSERT_TRUE(DBDeleteDrawLine(line));
  DBCommit();
  std::vector<CDrawLineAttRecord> atts;
  EXPECT_FALSE(DBSelectDrawLineAtts(line.m_id, atts));
  EXPECT_TRUE(atts.empty());
  EXPECT_EQ(QueryValue("select count(*) from DRAW_LINE_ATT"), "0");
  EXPECT_EQ(QueryValue("select count(*) from DRAW_LINE_OPINT"), "0");
  EXPECT_TRUE(m_log.Lines().empty());
}

TEST_F(DrawingsTest, PointsKeepTheirLocalTimeToTheSecondAndPricesToTenDecimals) {
  CDrawLineRecord line;
  CDrawLineAttRecord att;
  std::vector<CDrawLinePointRecord> saved;
  SaveDrawing(L"SHFE.F.CU.2401.5", line, att, saved);

  CDrawLinePointRecord point;
  point.m_drawLineAttId = att.m_id;
  point.m_pos = 2;
  point.m_time = LocalTime(2020, 3, 5, 9, 7, 30);
  // Twelve decimals go in. Rounded to ten they are 3500.1234567890, which reads back as
  // 3500.123456789, the value expected both as text and as a double.
  point.m_price = 3500.123456789012;
  ASSERT_TRUE(DBInsertDrawLinePoint(point));
  EXPECT_EQ(QueryValue("select TIME from DRAW_LINE_OPINT where ID = " + std::to_string(point.m_id)),
            "2020-03-05 09:07:30");
  EXPECT_EQ(QueryValue("select PIRCE from DRAW_LINE_OPINT where ID = " + std::to_string(point.m_id)),
            "3500.123456789");

  std::vector<CDrawLinePointRecord> points;
  ASSERT_TRUE(DBSelectDrawLinePoints(att.m_id, points));
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(points[0].m_pos, 0);
  EXPECT_EQ(points[1].m_pos, 1);
  EXPECT_EQ(points[2].m_id, point.m_id);
  EXPECT_EQ(points[2].m_drawLineAttId, att.m_id);
  EXPECT_EQ(points[2].m_pos, 2);
  EXPECT_EQ(points[2].m_time, point.m_time);
  EXPECT_EQ(points[2].m_price, 3500.123456789);

  // A zone with daylight saving: a summer time and a winter time come back.
  SetZone("EST5EDT,M3.2.0,M11.1.0");
  // Both times are made after the zone change: the July one lies at UTC-4, the December one at
  // UTC-5. The stored text has no offset, so reading it must work out the right one for its date
  // to give the same seconds.
  for (const int64_t time : {LocalTime(2023, 7, 1, 14, 30, 5), LocalTime(2023, 12, 24, 23, 59, 59)}) {
    point.m_time = time;
    point.m_price = -0.5;
    ASSERT_TRUE(DBUpdateDrawLinePoint(point));
    points.clear();
    ASSERT_TRUE(DBSelectDrawLinePoints(att.m_id, points));
    EXPECT_EQ(points[2].m_time, time);
    EXPECT_EQ(points[2].m_price, -0.5);
    EXPECT_EQ(points[2].m_pos, 2);  // an update changes time and price only
  }

  std::vector<CDrawLinePointRecord> none;
  EXPECT_FALSE(DBSelectDrawLinePoints(att.m_id + 1000, none));
}

TEST_F(DrawingsTest, WritesThatBreakTheTablesRulesFailAndAreLogged) {
  CDrawLineAttRecord orphan;
  orphan.m_drawLineId = 424242;  // no such chart: the foreign key refuses it
  EXPECT_FALSE(DBInsertDrawLineAtt(orphan));
  // A refused insert assigns no id, so the record keeps its initial 0.
  EXPECT_EQ(orphan.m_id, 0);
  CDrawLinePointRecord orphanPoint;
  orphanPoint.m_drawLineAttId = 424242;
  EXPECT_FALSE(DBInsertDrawLinePoint(orphanPoint));
  // Compares the whole list, so the order counts and an extra error line, even one from opening
  // the database, would fail the test.
  EXPECT_EQ(m_log.Lines(), (std::vector<std::string>{"insert into DRAW_LINE_ATT is fail:FOREIGN KEY constraint failed",
                                                      "insert into DRAW_LINE_OPINT is fail:FOREIGN KEY constraint failed"}));
}

}  // namespace
