// Opening data.db, its schema, and the transaction brackets.
#include <fcntl.h>
#include <glog/logging.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

#include "Utils/DBManager.h"
#include "Utils/DBStatement.h"
#include "Utils/Encoding.h"
#include "Utils/ProgramPath.h"
#include "Utils/SysUtils.h"

namespace {

int g_openError = SQLITE_OK;
std::wstring g_damagedFileKept;

bool IsDamage(int code) { return code == SQLITE_CORRUPT || code == SQLITE_NOTADB; }

// Moves the damaged file `path` (and a journal it left) aside under a name
// of its own beside it, "data.db.damaged-<yyyymmdd-hhmmss>"; the name, or
// empty when the file is no regular file or cannot be moved.
std::wstring MoveAside(const std::wstring &path) {
  const std::string file = WideToUtf8(path);
  struct stat info {};
  if (lstat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::wstring();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", &local);
  for (int n = 1; n < 100; ++n) {
    std::string aside = file + ".damaged-" + stamp;
    if (n > 1) aside += "-" + std::to_string(n);
    if (lstat(aside.c_str(), &info) == 0) continue;
    if (std::rename(file.c_str(), aside.c_str()) != 0) return std::wstring();
    std::rename((file + "-journal").c_str(), (aside + "-journal").c_str());
    return Utf8ToWide(aside);
  }
  return std::wstring();
}

// A lock on "<file>.lock" beside data.db: shared while a start opens and
// checks the file, exclusive while it moves a damaged one aside and makes
// the new one. So of two starts that found one file damaged only the first
// replaces it, and the second, waiting, finds the new file. And no start
// has the old file open meanwhile: SQLite names a journal after the path,
// so a connection left on the file moved aside would take the new file's
// live journal for a hot one of its own and play it back into the old file.
// Each wait lasts at most the database's busy wait. Where the lock file
// cannot be made (a folder that cannot be written, where no new file could
// be made either) the start goes on without it. The lock file stays; it
// holds nothing.
class DatabaseFileLock {
 public:
  explicit DatabaseFileLock(const std::wstring &path)
      : m_fd(open((WideToUtf8(path) + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {}
  ~DatabaseFileLock() {
    if (m_fd >= 0) close(m_fd);  // lets go of the lock
  }
  DatabaseFileLock(const DatabaseFileLock &) = delete;
  DatabaseFileLock &operator=(const DatabaseFileLock &) = delete;

  // False when another start held the lock for the whole wait. Taking the
  // exclusive lock over the shared one lets go of the shared one first.
  bool Shared() { return Take(LOCK_SH); }
  bool Exclusive() { return Take(LOCK_EX); }

 private:
  bool Take(int operation) {
    if (m_fd < 0) return true;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(DBBusyTimeoutMs());
    while (flock(m_fd, operation | LOCK_NB) != 0) {
      if (std::chrono::steady_clock::now() >= end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }

  const int m_fd;
};

// The schema of data.db, one statement per step of DBOpen, in creation order.
// Every statement keeps an existing table (and its rows) as it is; there is no
// schema version and nothing is ever migrated.
struct TableStatement {
  const wchar_t *sql;
  const char *failText;
};

const TableStatement kTables[] = {
    {L"CREATE TABLE IF NOT EXISTS EXCHANGE("
     L"ID INTEGER PRIMARY KEY NOT NULL, "
     L"EXCHANGENO TEXT, "
     L"EXCHANGENAME TEXT, "
     L"UPDATETIME TEXT, "
     L"UPDATESTATUS INTEGER, "
     L"ORDERNUM INTEGER);",
     "create table EXCHANGE is fail!"},
    {L"CREATE TABLE IF NOT EXISTS CATEGORY("
     L"ID INTEGER PRIMARY KEY\tNOT NULL, "
     L"COMMODITYID INTEGER UNIQUE\tNOT NULL, "
     L"EXCHANGENO TEXT, "
     L"COMMODITYTYPE INTEGER, "
     L"COMMODITYNO TEXT, "
     L"COMMODITYNAME TEXT, "
     L"COMMODITYENGNAME TEXT, "
     L"TRADECURRENCY TEXT, "
     L"CONTRACTSIZE REAL, "
     L"OPENCLOSEMODE INTEGER, "
     L"STRIKEPRICETIMES REAL, "
     L"COMMODITYTICKSIZE REAL, "
     L"TRADETIME TEXT, "
     L"MFCONTRACT INTEGER, "
     L"UPDATETIME TEXT, "
     L"UPDATESTATUS INTEGER, "
     L"ORDERNUM INTEGER);",
     "create table CATEGORY is fail!"},
    {L"CREATE TABLE IF NOT EXISTS CONTRACT("
     L"ID INTEGER PRIMARY KEY\tNOT NULL, "
     L"COMMODITY INTEGER, "
     L"CONTRACTCODE TEXT, "
     L"CONTRACTEXPDATE TEXT, "
     L"CONTRACTNAME TEXT, "
     L"CONTRACTNO TEXT, "
     L"CONTRACTTYPE INTEGER, "
     L"FIRSTNOTICEDATE TEXT, "
     L"LASTTRADEDATE TEXT, "
     L"PRECLOSE INTEGER, "
     L"TRCOUNT INTEGER, "
     L"UPDATESTATUS INTEGER, "
     L"UPDATETIME TEXT);",
     "create table CONTRACT is fail!"},
    // The drawings: a chart's row, its drawings, their anchor points. Deleting
    // a row deletes what hangs below it (foreign keys are on).
    {L"CREATE TABLE IF NOT EXISTS \"DRAW_LINE\" (\n"
     L"  \"ID\" INTEGER NOT NULL,\n"
     L"  \"KEY\" TEXT NOT NULL,\n"
     L"  \"CREATE_AT\" text NOT NULL,\n"
     L"  PRIMARY KEY (\"ID\")\n"
     L");\n"
     L"CREATE TABLE IF NOT EXISTS \"DRAW_LINE_ATT\" (\n"
     L"  \"ID\" INTEGER NOT NULL,\n"
     L"  \"DRAW_LINE_ID\" INTEGER NOT NULL,\n"
     L"  \"NAME\" text NOT NULL,\n"
     L"  \"TYPE\" integer NOT NULL,\n"
     L"  \"SHOW\" integer NOT NULL,\n"
     L"  \"SELECT_COLOR\" blob NOT NULL,\n"
     L"  \"COLOR\" blob NOT NULL,\n"
     L"  \"SIZE\" integer NOT NULL,\n"
     L"  \"STYLE\" integer NOT NULL,\n"
     L"  \"CREATE_AT\" text NOT NULL,\n"
     L"  PRIMARY KEY (\"ID\"),\n"
     L"  FOREIGN KEY (\"DRAW_LINE_ID\") REFERENCES \"DRAW_LINE\" (\"ID\") ON DELETE CASCADE ON UPDATE NO ACTION\n"
     L");\n"
     L"CREATE TABLE IF NOT EXISTS \"DRAW_LINE_OPINT\" (\n"
     L"  \"ID\" INTEGER NOT NULL,\n"
     L"  \"DRAW_LINE_ATT_ID\" INTEGER NOT NULL,\n"
     L"  \"POS\" integer NOT NULL,\n"
     L"  \"TIME\" text NOT NULL,\n"
     L"  \"PIRCE\" REAL NOT NULL,\n"
     L"  PRIMARY KEY (\"ID\"),\n"
     L"  FOREIGN KEY (\"DRAW_LINE_ATT_ID\") REFERENCES \"DRAW_LINE_ATT\" (\"ID\") ON DELETE CASCADE ON UPDATE NO "
     L"ACTION\n"
     L");",
     "create table DRAW_LINE, DRAW_LINE_ATT, DRAW_LINE_OPINT is fail!"},
    {L"CREATE TABLE IF NOT EXISTS OPTIONAL("
     L"ID INTEGER PRIMARY KEY NOT NULL, "
     L"EXCHANGENO TEXT, "
     L"COMMODITYNO TEXT, "
     L"COMMODITYTYPE INTEGER, "
     L"CONTRACTNO TEXT, "
     L"ISMAIN INTEGER, "
     L"ACCOUNT TEXT);",
     "create table OPTIONAL is fail!"},
    {L"CREATE TABLE IF NOT EXISTS DRAW_ORDER("
     L"ID INTEGER PRIMARY KEY NOT NULL, "
     L"CONTRACTCODE TEXT NOT NULL, "
     L"HANDS INTEGER, "
     L"TYPE INTEGER, "
     L"METHOD INTEGER, "
     L"PRICE REAL, "
     L"LASTPRICE INTEGER, "
     L"ACCOUNTID INTEGER);",
     "create table DRAWORDER is fail!"},
    {L"CREATE TABLE IF NOT EXISTS UPDATETIME("
     L"ID INTEGER PRIMARY KEY NOT NULL, "
     L"TIME TEXT);",
     "create table UPDATETIME is fail!"},
    {L"CREATE TABLE IF NOT EXISTS IDXPARAM("
     L"ID INTEGER PRIMARY KEY NOT NULL, "
     L"IDXNAME TEXT, "
     L"PARAMNAME TEXT, "
     L"PARAMVALUE INTEGER, "
     L"PARAMMIN INTEGER, "
     L"PARAMMAX INTEGER, "
     L"UNIQUE(IDXNAME, PARAMNAME));",
     "create table IDXPARAM is fail!"},
    {L"create table if not exists account("
     L"id integer primary key not null, "
     L"address text not null, "
     L"port integer not null, "
     L"account text not null, "
     L"password text not null, "
     L"nickname text);",
     "create table account is fail!"},
};

// Opens `path`, checks it and creates what is missing of the schema, as
// DBOpen describes; SQLite's result code of the first step that failed.
int OpenAndCreate(const std::wstring &path) {
  // It holds the follower accounts' ciphered passwords; SQLite's journal
  // files take the database file's rights.
  MakeOwnerOnlyFile(path);
  sqlite3 *handle = nullptr;
  const int opened = sqlite3_open(WideToUtf8(path).c_str(), &handle);
  if (opened != SQLITE_OK) {
    sqlite3_close(handle);
    LOG(ERROR) << "open data.db is fail!";
    return opened;
  }
  DBSetHandle(handle);
  sqlite3_busy_timeout(handle, DBBusyTimeoutMs());

  const int checked = DBCheckFile(handle);
  if (checked != SQLITE_OK) {
    LOG(ERROR) << "check of data.db is fail: " << sqlite3_errstr(checked);
    return checked;
  }

  // Deleting a chart's row must take its drawings and their points along.
  DBExec(L"PRAGMA foreign_keys = ON;");

  for (const TableStatement &table : kTables) {
    const int created = DBExec(table.sql);
    if (created != SQLITE_OK) {
      LOG(ERROR) << table.failText;
      return created;
    }
  }

  // Loading the market tree reads the contracts one commodity at a time; the
  // index spares a scan of the whole table per commodity. Files without it
  // get it here. It only speeds reads up, so a file where it cannot be made
  // (a read-only file, a CONTRACT table of other columns) still opens.
  if (DBExec(L"CREATE INDEX IF NOT EXISTS CONTRACT_COMMODITY ON CONTRACT(COMMODITY);") != SQLITE_OK)
    LOG(WARNING) << "create index on CONTRACT is fail!";
  return SQLITE_OK;
}

}  // namespace

int DBOpen() {
  DBClose();
  g_openError = SQLITE_OK;
  g_damagedFileKept.clear();
  const std::wstring path = ProgramFolder() + L"data.db";
  DatabaseFileLock lock(path);
  int result = lock.Shared() ? OpenAndCreate(path) : SQLITE_BUSY;
  // A damaged file is kept for whoever wants to look into it, and a new
  // one made: the code tables come again from the market-data service.
  if (IsDamage(result)) {
    DBClose();
    // Another start may have replaced the file while this one waited.
    result = lock.Exclusive() ? OpenAndCreate(path) : SQLITE_BUSY;
    if (IsDamage(result)) {
      DBClose();
      g_damagedFileKept = MoveAside(path);
      if (g_damagedFileKept.empty()) {
        LOG(ERROR) << "data.db is damaged and cannot be moved aside";
      } else {
        LOG(ERROR) << "data.db is damaged; kept as " << WideToUtf8(g_damagedFileKept) << ", a new one is made";
        result = OpenAndCreate(path);
      }
    }
  }
  g_openError = result;
  return result == SQLITE_OK ? 1 : 0;
}

int DBOpenError() { return g_openError; }

std::wstring DBDamagedFileKept() { return g_damagedFileKept; }

void DBClose() {
  DBFinalizeStatements();
  sqlite3_close(DBHandle());
  DBSetHandle(nullptr);
}

int DBBegin() { return DBExec(L"begin"); }

int DBCommit() { return DBExec(L"commit"); }
