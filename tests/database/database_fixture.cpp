/*
 * Gives database tests a scratch program folder, a record of logged errors and a way to read the
 * file apart from the connection under test. SetUp sets the program path before DBOpen, which
 * looks for data.db beside that path, and TearDown closes the database before the path changes
 * again. QueryFile opens its own read-only connection per call, so rows still inside an open
 * transaction don't show.
 */
#include "database_fixture.h"

#include <sqlite3.h>

#include "Utils/DBManager.h"
#include "Utils/ProgramPath.h"

ErrorLogCapture::ErrorLogCapture() { google::AddLogSink(this); }

ErrorLogCapture::~ErrorLogCapture() { google::RemoveLogSink(this); }

void ErrorLogCapture::send(google::LogSeverity severity, const char *, const char *, int,
                           const google::LogMessageTime &, const char *message, size_t message_len) {
  if (severity < google::GLOG_ERROR) return;
  std::lock_guard<std::mutex> lock(m_mutex);
  // The length bounds the text; glog does not promise a terminator after it.
  m_lines.emplace_back(message, message_len);
}

std::vector<std::string> ErrorLogCapture::Lines() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_lines;
}

bool ErrorLogCapture::HasLineStartingWith(const std::string &prefix) {
  // Lines() copies under the lock and releases it; holding m_mutex here as well would deadlock, as
  // it is not recursive.
  for (const std::string &line : Lines())
    if (line.compare(0, prefix.size(), prefix) == 0) return true;
  return false;
}

std::vector<std::vector<std::string>> QueryFile(const std::string &path, const std::string &sql) {
  std::vector<std::vector<std::string>> rows;
  sqlite3 *db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    // SQLite hands out a handle even when opening fails, so it is released here too.
    sqlite3_close(db);
    ADD_FAILURE() << "cannot open " << path;
    return rows;
  }
  sqlite3_stmt *stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
  } else {
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      std::vector<std::string> row;
      for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
        const unsigned char *text = sqlite3_column_text(stmt, i);
        row.emplace_back(text ? reinterpret_cast<const char *>(text) : "NULL");
      }
      rows.push_back(std::move(row));
    }
  }
  // Must come before the close, which refuses while a statement is alive; after a failed prepare
  // the null statement is ignored.
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return rows;
}

void DatabaseTest::SetUp() {
  OverrideProgramFilePath(m_folder.WidePath() + L"Norvik");
  ASSERT_EQ(DBOpen(), 1);
}

void DatabaseTest::TearDown() {
  DBClose();
  OverrideProgramFilePath(L"");
}

std::string DatabaseTest::QueryValue(const std::string &sql) {
  const auto rows = Query(sql);
  if (rows.size() != 1 || rows[0].size() != 1) {
    ADD_FAILURE() << sql << " gave " << rows.size() << " rows";
    return std::string();
  }
  return rows[0][0];
}
