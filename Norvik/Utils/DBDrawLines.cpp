// DRAW_LINE, DRAW_LINE_ATT and DRAW_LINE_OPINT: the drawings of the K-line
// charts. A chart key has one DRAW_LINE row; each drawing hangs below it and
// each anchor point below its drawing, and deletions cascade down.
#include <glog/logging.h>

#include <cstdio>
#include <ctime>

#include "Utils/DBManager.h"
#include "Utils/DBStatement.h"

namespace {

// A point's time as local calendar time, "%Y-%m-%d %H:%M:%S".
std::wstring FormatLocalTime(int64_t time) {
  const time_t seconds = static_cast<time_t>(time);
  struct tm local {};
  // localtime_r gives null when the year does not fit its field. The empty text returned then is
  // one ParseLocalTime reads back as 0.
  if (!localtime_r(&seconds, &local)) return std::wstring();
  wchar_t text[64];
  if (std::wcsftime(text, sizeof(text) / sizeof(text[0]), L"%Y-%m-%d %H:%M:%S", &local) == 0) return std::wstring();
  return text;
}

// The time value of a stored local time text; daylight saving as the time-zone
// rules decide. A text that is no valid date and time gives 0.
int64_t ParseLocalTime(const std::string &text) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  // All six numbers must convert: "2024-05-01 09:30" yields five and so gives 0. Text after the
  // seconds is ignored.
  if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &year, &month, &day, &hour, &minute, &second) != 6) return 0;
  if (year < 1900 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 ||
      minute > 59 || second < 0 || second > 59)
    return 0;
  struct tm local {};
  // struct tm counts years from 1900 and months from 0, so 2024-03-05 becomes year 124, month 2,
  // day 5.
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  // With 0 here a summer time would be taken as standard time and come back an hour off in zones
  // that shift their clocks.
  local.tm_isdst = -1;
  return static_cast<int64_t>(std::mktime(&local));
}

}  // namespace

// False means either no such key or a query that failed; in both cases the record keeps its old
// contents.
bool DBSelectDrawLineByKey(const std::wstring &key, CDrawLineRecord &record) {
  DBStatement query(L"select ID, KEY, CREATE_AT from DRAW_LINE where KEY = ? limit 1;");
  query.BindText(1, key);
  if (!query.NextRow()) return false;
  record.m_id = query.ColumnInt64(0);
  record.m_key = query.ColumnText(1);
  record.m_createTime = query.ColumnText(2);
  return true;
}

// Finds or creates the row for the record's key. When the row exists, the record takes over its id
// and stored creation time, so the caller's own m_createTime is replaced; otherwise the record is
// inserted and receives the new id.
bool DBInsertDrawLine(CDrawLineRecord &record) {
  // Find first, so that every drawing of one chart key shares one row.
  {
    DBStatement query(L"select ID, KEY, CREATE_AT from DRAW_LINE where KEY = ? limit 1;");
    if (!query.IsPrepared()) {
      LOG(ERROR) << "select DRAW_LINE is fail:" << DBErrorText();
      return false;
    }
    query.BindText(1, record.m_key);
    if (query.NextRow()) {
      record.m_id = query.ColumnInt64(0);
      record.m_key = query.ColumnText(1);
      record.m_createTime = query.ColumnText(2);
      return true;
    }
    // NextRow returns false at the end of the rows and also on an error. Only SQLITE_DONE proves
    // the key absent; inserting after any other result could give one key a second row.
    if (query.LastResult() != SQLITE_DONE) {
      LOG(ERROR) << "select DRAW_LINE is fail:" << DBErrorText();
      return false;
    }
  }
  DBStatement insert(L"insert into DRAW_LINE (KEY, CREATE_AT) values (?, ?);");
  insert.BindText(1, record.m_key).BindText(2, record.m_createTime);
  if (!insert.Execute()) {
    LOG(ERROR) << "insert into DRAW_LINE is fail:" << DBErrorText();
    return false;
  }
  // last_insert_rowid belongs to the connection, so this must run before any other insert on it.
  // The select needs a row in the table to return anything, and the insert has just provided one.
  DBReadLastInsertId(L"select last_insert_rowid() from DRAW_LINE", record.m_id);
  return true;
}

// Appends to whatever the vector already holds. False means nothing was added, whether the chart
// has no drawings or the query failed.
bool DBSelectDrawLineAtts(int64_t drawLineId, std::vector<CDrawLineAttRecord> &records) {
  DBStatement query(L"select * from DRAW_LINE_ATT where DRAW_LINE_ID = ?;");
  query.BindInt64(1, drawLineId);
  bool appended = false;
  while (query.NextRow()) {
    CDrawLineAttRecord record;
    // Columns are read by position from "select *", so these indexes must follow the table's
    // column order; a column added in the middle would shift the ones after it.
    record.m_id = query.ColumnInt64(0);
    record.m_drawLineId = query.ColumnInt64(1);
    record.m_name = query.ColumnText(2);
    record.m_type = query.ColumnInt(3);
    record.m_show = query.ColumnInt(4);
    // Inserts store the colours unsigned and updates signed; the low 32 bits
    // are the colour either way.
    record.m_selectColor = static_cast<uint32_t>(query.ColumnInt64(5));
    record.m_color = static_cast<uint32_t>(query.ColumnInt64(6));
    record.m_size = query.ColumnInt(7);
    record.m_style = query.ColumnInt(8);
    record.m_createTime = query.ColumnText(9);
    records.push_back(std::move(record));
    appended = true;
  }
  return appended;
}

bool DBInsertDrawLineAtt(CDrawLineAttRecord &record) {
  DBStatement insert(
      L"insert into DRAW_LINE_ATT (DRAW_LINE_ID, NAME, TYPE, SHOW, SELECT_COLOR, COLOR, SIZE, STYLE, CREATE_AT) "
      L"values (?, ?, ?, ?, ?, ?, ?, ?, ?);");
  // The colours are widened to 64 bits so that values above 0x7FFFFFFF are stored as positive
  // numbers.
  insert.BindInt64(1, record.m_drawLineId)
      .BindText(2, record.m_name)
      .BindInt(3, record.m_type)
      .BindInt(4, record.m_show)
      .BindInt64(5, static_cast<int64_t>(record.m_selectColor))
      .BindInt64(6, static_cast<int64_t>(record.m_color))
      .BindInt(7, record.m_size)
      .BindInt(8, record.m_style)
      .BindText(9, record.m_createTime);
  if (!insert.Execute()) {
    LOG(ERROR) << "insert into DRAW_LINE_ATT is fail:" << DBErrorText();
    return false;
  }
  DBReadLastInsertId(L"select last_insert_rowid() from DRAW_LINE_ATT", record.m_id);
  return true;
}

// Changes only visibility, colours, size and style. Name, type, parent and creation time stay as
// inserted, even if the record holds other values.
bool DBUpdateDrawLineAtt(const CDrawLineAttRecord &record) {
  DBStatement update(L"update DRAW_LINE_ATT set SHOW = ?, SELECT_COLOR = ?, COLOR = ?, SIZE = ?, STYLE = ? where ID = ?;");
  // Binding through 32 bits stores a colour with its top bit set as a negative number: 0xFF0000FF
  // is inserted as 4278190335 but updated to -16776961. Code that compares these columns in SQL
  // has to expect both forms.
  update.BindInt(1, record.m_show)
      .BindInt(2, static_cast<int32_t>(record.m_selectColor))
      .BindInt(3, static_cast<int32_t>(record.m_color))
      .BindInt(4, record.m_size)
      .BindInt(5, record.m_style)
      .BindInt64(6, record.m_id);
  if (!update.Execute()) {
    LOG(ERROR) << "update DRAW_LINE_ATT is fail!";
    return false;
  }
  return true;
}

// Only m_id is read. The drawing's points are not deleted here but by the cascade, and SQLite runs
// foreign key cascades only while foreign_keys is on for the connection.
bool DBDeleteDrawLineAtt(const CDrawLineAttRecord &record) {
  DBStatement erase(L"delete from DRAW_LINE_ATT where ID = ?;");
  erase.BindInt64(1, record.m_id);
  if (!erase.Execute()) {
    LOG(ERROR) << "delete DRAW_LINE_ATT is fail:" << DBErrorText();
    return false;
  }
  return true;
}

// Removes the chart's row by m_id, and through the cascade its drawings and their points.
bool DBDeleteDrawLine(const CDrawLineRecord &record) {
  DBStatement erase(L"delete from DRAW_LINE where ID = ?;");
  erase.BindInt64(1, record.m_id);
  if (!erase.Execute()) {
    LOG(ERROR) << "delete DRAW_LINE is fail:" << DBErrorText();
    return false;
  }
  return true;
}

// Appends like DBSelectDrawLineAtts, with the same meaning of false. The statement has no "order
// by", so callers must not rely on the order of the rows.
bool DBSelectDrawLinePoints(int64_t drawLineAttId, std::vector<CDrawLinePointRecord> &records) {
  DBStatement query(L"select * from DRAW_LINE_OPINT where DRAW_LINE_ATT_ID = ?;");
  query.BindInt64(1, drawLineAttId);
  bool appended = false;
  while (query.NextRow()) {
    CDrawLinePointRecord record;
    record.m_id = query.ColumnInt64(0);
    record.m_drawLineAttId = query.ColumnInt64(1);
    record.m_pos = query.ColumnInt(2);
    // A time text that cannot be parsed does not drop the point; it is returned with time 0.
    record.m_time = ParseLocalTime(query.ColumnUtf8(3));
    record.m_price = query.ColumnDouble(4);
    records.push_back(std::move(record));
    appended = true;
  }
  return appended;
}

bool DBInsertDrawLinePoint(CDrawLinePointRecord &record) {
  // The table and column names must match the schema letter for letter, OPINT and PIRCE included,
  // here and in the select and update.
  DBStatement insert(L"insert into DRAW_LINE_OPINT (DRAW_LINE_ATT_ID, POS, TIME, PIRCE) values (?, ?, ?, ?);");
  // The time is stored as local text without a zone, so it reads back unchanged only under the
  // same time-zone rules: time 0 saved at UTC+1 is "1970-01-01 01:00:00", which gives 3600 when
  // read under UTC.
  insert.BindInt64(1, record.m_drawLineAttId)
      .BindInt(2, record.m_pos)
      .BindText(3, FormatLocalTime(record.m_time))
      .BindDouble(4, RoundToDecimals10(record.m_price));
  if (!insert.Execute()) {
    LOG(ERROR) << "insert into DRAW_LINE_OPINT is fail:" << DBErrorText();
    return false;
  }
  // The id goes back into the record, where DBUpdateDrawLinePoint needs it to find the row.
  DBReadLastInsertId(L"select last_insert_rowid() from DRAW_LINE_OPINT", record.m_id);
  return true;
}

bool DBUpdateDrawLinePoint(const CDrawLinePointRecord &record) {
  // Moves an anchor in time and price only; POS and the owning drawing never change here. Both
  // values get the same conversion as on insert, so a moved point is stored in the same form as a
  // new one.
  DBStatement update(L"update DRAW_LINE_OPINT set TIME = ?, PIRCE = ? where ID = ?;");
  update.BindText(1, FormatLocalTime(record.m_time))
      .BindDouble(2, RoundToDecimals10(record.m_price))
      .BindInt64(3, record.m_id);
  if (!update.Execute()) {
    LOG(ERROR) << "update DRAW_LINE_OPINT is fail:" << DBErrorText();
    return false;
  }
  return true;
}
