#include "Utils/DBStatement.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include <glog/logging.h>
#include <win32/ui_thread.h>

#include "Utils/Encoding.h"

namespace {

sqlite3 *g_connection = nullptr;
double g_timeScale = 1.0;

// Prepared statements by their text, each kept for reuse once its user is
// done with it. Preparing costs more than running a short insert, so a
// code-table reload of tens of thousands of rows would spend most of its time
// compiling the same text again. A statement in use is taken out of the map,
// so that a nested use of the same text prepares a fresh one.
std::unordered_map<std::wstring, sqlite3_stmt *> g_idleStatements;

// Prints with the given format and reads the text back, so that the stored
// double is exactly the one its decimal text names.
double RoundThroughText(double value, const char *format) {
  char text[512];
  std::snprintf(text, sizeof(text), format, value);
  return std::strtod(text, nullptr);
}

}  // namespace

// Every use of the connection passes one of these two.
sqlite3 *DBHandle() {
  UI_THREAD_ONLY();
  return g_connection;
}

void DBSetHandle(sqlite3 *handle) {
  UI_THREAD_ONLY();
  g_connection = handle;
}

std::string DBErrorText() {
  sqlite3 *db = DBHandle();
  return db ? sqlite3_errmsg(db) : "no database connection";
}

int DBExec(const wchar_t *sql) {
  sqlite3 *db = DBHandle();
  if (!db) return SQLITE_MISUSE;
  return sqlite3_exec(db, WideToUtf8(sql).c_str(), nullptr, nullptr, nullptr);
}

void DBFinalizeStatements() {
  for (auto &[text, stmt] : g_idleStatements) sqlite3_finalize(stmt);
  g_idleStatements.clear();
}

DBStatement::DBStatement(sqlite3 *db, const wchar_t *sql) : m_sql(sql) {
  if (!db) return;
  m_reusable = db == g_connection;
  const auto idle = m_reusable ? g_idleStatements.find(m_sql) : g_idleStatements.end();
  if (idle != g_idleStatements.end()) {
    m_stmt = idle->second;
    g_idleStatements.erase(idle);
    return;
  }
  const std::string utf8 = WideToUtf8(m_sql);
  if (sqlite3_prepare_v2(db, utf8.c_str(), static_cast<int>(utf8.size()) + 1, &m_stmt, nullptr) !=
      SQLITE_OK) {
    sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
  }
}

DBStatement::~DBStatement() {
  if (!m_stmt) return;
  if (!m_reusable) {
    sqlite3_finalize(m_stmt);
    return;
  }
  sqlite3_reset(m_stmt);
  sqlite3_clear_bindings(m_stmt);
  if (!g_idleStatements.emplace(std::move(m_sql), m_stmt).second) sqlite3_finalize(m_stmt);
}

DBStatement &DBStatement::BindInt(int index, int32_t value) {
  if (m_stmt) sqlite3_bind_int(m_stmt, index, value);
  return *this;
}

DBStatement &DBStatement::BindInt64(int index, int64_t value) {
  if (m_stmt) sqlite3_bind_int64(m_stmt, index, value);
  return *this;
}

DBStatement &DBStatement::BindDouble(int index, double value) {
  if (m_stmt) sqlite3_bind_double(m_stmt, index, value);
  return *this;
}

DBStatement &DBStatement::BindText(int index, const std::wstring &value) {
  if (m_stmt) {
    const std::string utf8 = WideToUtf8(value);
    sqlite3_bind_text(m_stmt, index, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
  }
  return *this;
}

bool DBStatement::Execute() {
  if (!m_stmt) return false;
  m_lastResult = sqlite3_step(m_stmt);
  return m_lastResult == SQLITE_DONE || m_lastResult == SQLITE_ROW;
}

bool DBStatement::NextRow() {
  if (!m_stmt) return false;
  m_lastResult = sqlite3_step(m_stmt);
  // The end of the rows is SQLITE_DONE; anything else is a failure, which
  // must not pass for an empty table.
  if (m_lastResult != SQLITE_ROW && m_lastResult != SQLITE_DONE)
    LOG(ERROR) << "query failed: " << sqlite3_errmsg(sqlite3_db_handle(m_stmt)) << " [" << WideToUtf8(m_sql) << "]";
  return m_lastResult == SQLITE_ROW;
}

int32_t DBStatement::ColumnInt(int column) const { return sqlite3_column_int(m_stmt, column); }

int64_t DBStatement::ColumnInt64(int column) const { return sqlite3_column_int64(m_stmt, column); }

double DBStatement::ColumnDouble(int column) const { return sqlite3_column_double(m_stmt, column); }

std::string DBStatement::ColumnUtf8(int column) const {
  const unsigned char *text = sqlite3_column_text(m_stmt, column);
  if (!text) return std::string();
  return std::string(reinterpret_cast<const char *>(text), sqlite3_column_bytes(m_stmt, column));
}

std::wstring DBStatement::ColumnText(int column) const { return Utf8ToWide(ColumnUtf8(column)); }

bool DBReadLastInsertId(const wchar_t *sql, int64_t &id) { return DBReadLastInsertId(DBHandle(), sql, id); }

bool DBReadLastInsertId(sqlite3 *db, const wchar_t *sql, int64_t &id) {
  DBStatement query(db, sql);
  if (!query.NextRow()) return false;
  id = query.ColumnInt64(0);
  return true;
}

void DBSetTimeScale(double scale) {
  UI_THREAD_ONLY();
  g_timeScale = scale;
  if (g_connection != nullptr) sqlite3_busy_timeout(g_connection, DBBusyTimeoutMs());
}

int DBBusyTimeoutMs() { return static_cast<int>(kDBBusyTimeoutMs * g_timeScale); }

int DBCheckFile(sqlite3 *db) {
  sqlite3_stmt *check = nullptr;
  int result = sqlite3_prepare_v2(db, "PRAGMA quick_check(1);", -1, &check, nullptr);
  if (result == SQLITE_OK) {
    result = sqlite3_step(check);
    if (result == SQLITE_ROW) {
      const unsigned char *verdict = sqlite3_column_text(check, 0);
      result = verdict != nullptr && std::strcmp(reinterpret_cast<const char *>(verdict), "ok") == 0 ? SQLITE_OK
                                                                                                    : SQLITE_CORRUPT;
    }
  }
  sqlite3_finalize(check);
  return result & 0xff;
}

double RoundToSignificant6(double value) { return RoundThroughText(value, "%.6g"); }

double RoundToDecimals10(double value) { return RoundThroughText(value, "%.10f"); }
