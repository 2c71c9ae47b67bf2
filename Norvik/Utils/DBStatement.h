// Internal to the database functions: the one process-wide connection and a
// statement on it.
//
// A statement text is wide and holds only fixed words and "?" placeholders; it
// is converted to UTF-8 and prepared, and every value is bound. Texts are bound
// and read as UTF-8; a NULL text column reads as empty text. UI thread only,
// like the connection.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>

// The connection; null until DBOpen has opened the file.
sqlite3 *DBHandle();
void DBSetHandle(sqlite3 *handle);

// The error text SQLite reports for the last failed call on the connection.
std::string DBErrorText();

// Runs a statement without values through sqlite3_exec; returns its result code.
int DBExec(const wchar_t *sql);

// Finalizes the prepared statements kept for reuse; called before the
// connection is closed.
void DBFinalizeStatements();

class DBStatement {
 public:
  // Prepares `sql` on the connection, or takes the idle statement of the same
  // text prepared before. A statement that cannot be prepared binds nothing,
  // yields no rows and fails when executed. The destructor resets the
  // statement and clears its values, then keeps it for the next user.
  explicit DBStatement(const wchar_t *sql) : DBStatement(DBHandle(), sql) {}
  // The same on another connection `db` (null: nothing prepared). Only
  // statements on the process-wide connection are kept for reuse; the others
  // are finalized by the destructor, so `db` must outlive the statement.
  DBStatement(sqlite3 *db, const wchar_t *sql);
  DBStatement(const DBStatement &) = delete;
  DBStatement &operator=(const DBStatement &) = delete;
  ~DBStatement();

  bool IsPrepared() const { return m_stmt != nullptr; }

  // Parameters are numbered from 1, in the order of the placeholders.
  DBStatement &BindInt(int index, int32_t value);
  DBStatement &BindInt64(int index, int64_t value);
  DBStatement &BindDouble(int index, double value);
  DBStatement &BindText(int index, const std::wstring &value);

  // Runs a command to its end: true when it completed.
  bool Execute();
  // Steps a query: true while a row is there to read. A step that fails (a
  // damaged file, a busy one) is logged as an error; LastResult tells it
  // from the end of the rows (SQLITE_DONE).
  bool NextRow();
  // The result code of the last step (SQLITE_ROW, SQLITE_DONE or an error).
  int LastResult() const { return m_lastResult; }

  // Columns are numbered from 0, in the order of the selected columns.
  int32_t ColumnInt(int column) const;
  int64_t ColumnInt64(int column) const;
  double ColumnDouble(int column) const;
  std::wstring ColumnText(int column) const;
  std::string ColumnUtf8(int column) const;

 private:
  std::wstring m_sql;
  bool m_reusable = false;
  sqlite3_stmt *m_stmt = nullptr;
  int m_lastResult = SQLITE_ERROR;
};

// How long a statement waits for another process that holds the file (two
// programs started together on one folder) before it fails as busy.
constexpr int kDBBusyTimeoutMs = 5000;

// Test hook, the same in every layer: the busy wait is multiplied by `scale`
// (1, real time, unless a test sets it; 0 fails at once) for the open
// connection and those opened from now on. UI thread.
void DBSetTimeScale(double scale);
// The busy wait in milliseconds, with the scale applied.
int DBBusyTimeoutMs();

// SQLite's check of the structure of `db`'s file, which reads every page:
// SQLITE_OK for a sound file, SQLITE_CORRUPT when it found damage, else the
// primary result code of why it could not run (SQLITE_NOTADB for a file
// that is no database, SQLITE_BUSY ...).
int DBCheckFile(sqlite3 *db);

// The id of the row the last insert on the connection added, read with the
// table's "select last_insert_rowid() from ..." query. False, leaving `id` as
// it was, when the query yields no row.
bool DBReadLastInsertId(const wchar_t *sql, int64_t &id);
// The same on another connection.
bool DBReadLastInsertId(sqlite3 *db, const wchar_t *sql, int64_t &id);

// Values stored with a fixed precision: six significant digits (commodity
// reals) and ten decimal places (prices).
double RoundToSignificant6(double value);
double RoundToDecimals10(double value);
