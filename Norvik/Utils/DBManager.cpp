// Opening data.db, its schema, and the transaction brackets.
#include <glog/logging.h>

#include "Utils/DBManager.h"
#include "Utils/DBStatement.h"
#include "Utils/Encoding.h"
#include "Utils/ProgramPath.h"
#include "Utils/SysUtils.h"

namespace {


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

}  // namespace

int DBOpen() {
  DBClose();
  const std::wstring folder = ProgramFolder();
  const std::wstring path = folder + L"data.db";
  // It holds the follower accounts' ciphered passwords; SQLite's journal
  // files take the database file's rights.
  MakeOwnerOnlyFile(path);
  sqlite3 *handle = nullptr;
  if (sqlite3_open(WideToUtf8(path).c_str(), &handle) != SQLITE_OK) {
    sqlite3_close(handle);
    LOG(ERROR) << "open data.db is fail!";
    return 0;
  }
  DBSetHandle(handle);

  // Deleting a chart's row must take its drawings and their points along.
  DBExec(L"PRAGMA foreign_keys = ON;");

  for (const TableStatement &table : kTables) {
    if (DBExec(table.sql) != SQLITE_OK) {
      LOG(ERROR) << table.failText;
      return 0;
    }
  }

  // Loading the market tree reads the contracts one commodity at a time; the
  // index spares a scan of the whole table per commodity. Files without it
  // get it here. It only speeds reads up, so a file where it cannot be made
  // (a read-only file, a CONTRACT table of other columns) still opens.
  if (DBExec(L"CREATE INDEX IF NOT EXISTS CONTRACT_COMMODITY ON CONTRACT(COMMODITY);") != SQLITE_OK)
    LOG(WARNING) << "create index on CONTRACT is fail!";
  return 1;
}

void DBClose() {
  DBFinalizeStatements();
  sqlite3_close(DBHandle());
  DBSetHandle(nullptr);
}

int DBBegin() { return DBExec(L"begin"); }

int DBCommit() { return DBExec(L"commit"); }
