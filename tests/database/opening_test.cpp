/*
 * Checks what opening the database does with the file: the tables a new one gets, what happens to
 * older, foreign or damaged ones, its permissions, and how two processes share it. OpeningTest
 * cases begin with a database the fixture has opened, and those that need another file close it
 * first. DatabaseOpening cases set the program path and open and close by themselves. Raw SQLite
 * connections and plain file access prepare the files, so the starting state does not depend on
 * the code under test. The last cases cover failing queries and transactions.
 */
#include <sqlite3.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <thread>

#include "Utils/DBManager.h"
#include "Utils/DBStatement.h"
#include "Utils/Encoding.h"
#include "Utils/ProgramPath.h"
#include "database_fixture.h"
#include "support/thread_rules.h"

namespace {

// name, declared type, NOT NULL, primary-key position: as pragma table_info
// reports them.
struct Column {
  const char *name;
  const char *type;
  int notNull;
  // Position within the primary key, counted from 1; 0 for a column outside it.
  int pk;
};

const std::map<std::string, std::vector<Column>> kSchema = {
    {"EXCHANGE",
     {{"ID", "INTEGER", 1, 1},
      {"EXCHANGENO", "TEXT", 0, 0},
      {"EXCHANGENAME", "TEXT", 0, 0},
      {"UPDATETIME", "TEXT", 0, 0},
      {"UPDATESTATUS", "INTEGER", 0, 0},
      {"ORDERNUM", "INTEGER", 0, 0}}},
    {"CATEGORY",
     {{"ID", "INTEGER", 1, 1},
      {"COMMODITYID", "INTEGER", 1, 0},
      {"EXCHANGENO", "TEXT", 0, 0},
      {"COMMODITYTYPE", "INTEGER", 0, 0},
      {"COMMODITYNO", "TEXT", 0, 0},
      {"COMMODITYNAME", "TEXT", 0, 0},
      {"COMMODITYENGNAME", "TEXT", 0, 0},
      {"TRADECURRENCY", "TEXT", 0, 0},
      {"CONTRACTSIZE", "REAL", 0, 0},
      {"OPENCLOSEMODE", "INTEGER", 0, 0},
      {"STRIKEPRICETIMES", "REAL", 0, 0},
      {"COMMODITYTICKSIZE", "REAL", 0, 0},
      {"TRADETIME", "TEXT", 0, 0},
      {"MFCONTRACT", "INTEGER", 0, 0},
      {"UPDATETIME", "TEXT", 0, 0},
      {"UPDATESTATUS", "INTEGER", 0, 0},
      {"ORDERNUM", "INTEGER", 0, 0}}},
    {"CONTRACT",
     {{"ID", "INTEGER", 1, 1},
      {"COMMODITY", "INTEGER", 0, 0},
      {"CONTRACTCODE", "TEXT", 0, 0},
      {"CONTRACTEXPDATE", "TEXT", 0, 0},
      {"CONTRACTNAME", "TEXT", 0, 0},
      {"CONTRACTNO", "TEXT", 0, 0},
      {"CONTRACTTYPE", "INTEGER", 0, 0},
      {"FIRSTNOTICEDATE", "TEXT", 0, 0},
      {"LASTTRADEDATE", "TEXT", 0, 0},
      {"PRECLOSE", "INTEGER", 0, 0},
      {"TRCOUNT", "INTEGER", 0, 0},
      {"UPDATESTATUS", "INTEGER", 0, 0},
      {"UPDATETIME", "TEXT", 0, 0}}},
    {"DRAW_LINE", {{"ID", "INTEGER", 1, 1}, {"KEY", "TEXT", 1, 0}, {"CREATE_AT", "text", 1, 0}}},
    {"DRAW_LINE_ATT",
     {{"ID", "INTEGER", 1, 1},
      {"DRAW_LINE_ID", "INTEGER", 1, 0},
      {"NAME", "text", 1, 0},
      {"TYPE", "integer", 1, 0},
      {"SHOW", "integer", 1, 0},
      {"SELECT_COLOR", "blob", 1, 0},
      {"COLOR", "blob", 1, 0},
      {"SIZE", "integer", 1, 0},
      {"STYLE", "integer", 1, 0},
      {"CREATE_AT", "text", 1, 0}}},
    {"DRAW_LINE_OPINT",
     {{"ID", "INTEGER", 1, 1},
      {"DRAW_LINE_ATT_ID", "INTEGER", 1, 0},
      {"POS", "integer", 1, 0},
      {"TIME", "text", 1, 0},
      {"PIRCE", "REAL", 1, 0}}},
    {"OPTIONAL",
     {{"ID", "INTEGER", 1, 1},
      {"EXCHANGENO", "TEXT", 0, 0},
      {"COMMODITYNO", "TEXT", 0, 0},
      {"COMMODITYTYPE", "INTEGER", 0, 0},
      {"CONTRACTNO", "TEXT", 0, 0},
      {"ISMAIN", "INTEGER", 0, 0},
      {"ACCOUNT", "TEXT", 0, 0}}},
    {"DRAW_ORDER",
     {{"ID", "INTEGER", 1, 1},
      {"CONTRACTCODE", "TEXT", 1, 0},
      {"HANDS", "INTEGER", 0, 0},
      {"TYPE", "INTEGER", 0, 0},
      {"METHOD", "INTEGER", 0, 0},
      {"PRICE", "REAL", 0, 0},
      {"LASTPRICE", "INTEGER", 0, 0},
      {"ACCOUNTID", "INTEGER", 0, 0}}},
    {"UPDATETIME", {{"ID", "INTEGER", 1, 1}, {"TIME", "TEXT", 0, 0}}},
    {"IDXPARAM",
     {{"ID", "INTEGER", 1, 1},
      {"IDXNAME", "TEXT", 0, 0},
      {"PARAMNAME", "TEXT", 0, 0},
      {"PARAMVALUE", "INTEGER", 0, 0},
      {"PARAMMIN", "INTEGER", 0, 0},
      {"PARAMMAX", "INTEGER", 0, 0}}},
    {"account",
     {{"id", "integer", 1, 1},
      {"address", "text", 1, 0},
      {"port", "integer", 1, 0},
      {"account", "text", 1, 0},
      {"password", "text", 1, 0},
      {"nickname", "text", 0, 0}}},
};

using OpeningTest = DatabaseTest;

// Compares the new file with kSchema in both directions: a missing, extra or reordered column
// fails, and so does a missing or extra table.
TEST_F(OpeningTest, FirstOpenCreatesTheElevenTablesWithExactlyTheDeclaredColumns) {
  ASSERT_TRUE(std::filesystem::exists(m_folder.File("data.db")));

  std::set<std::string> tables;
  // SQLite's own sqlite_sequence would be listed here as well if an id were declared
  // AUTOINCREMENT, so the set comparison also rules that out.
  for (const auto &row : Query("select name from sqlite_master where type = 'table'")) tables.insert(row[0]);
  std::set<std::string> expected;
  for (const auto &[name, columns] : kSchema) expected.insert(name);
  EXPECT_EQ(tables, expected);

  for (const auto &[table, columns] : kSchema) {
    SCOPED_TRACE(table);
    const auto rows = Query("pragma table_info('" + table + "')");
    // pragma table_info reports the usual type names in upper case; the
    // letter case as declared shows in the statement kept in sqlite_master.
    const std::string sql = QueryValue("select sql from sqlite_master where name = '" + table + "'");
    // True for the three tables whose names begin with DRAW_LINE, but not for DRAW_ORDER. Their
    // statements put column names in double quotes, which the text search below must include.
    const bool quoted = table.rfind("DRAW_LINE", 0) == 0;
    ASSERT_EQ(rows.size(), columns.size());
    for (size_t i = 0; i < columns.size(); ++i) {
      // A row of table_info holds number, name, type, NOT NULL flag, default and key position,
      // hence the indexes 1, 2, 3 and 5.
      EXPECT_EQ(rows[i][1], columns[i].name);
      EXPECT_TRUE(strcasecmp(rows[i][2].c_str(), columns[i].type) == 0) << columns[i].name << " " << rows[i][2];
      const std::string name = quoted ? "\"" + std::string(columns[i].name) + "\"" : columns[i].name;
      // Looks for name and type with one blank between, such as ID INTEGER, or "TYPE" integer in a
      // quoted table; this is where the declared letter case is checked.
      EXPECT_NE(sql.find(name + " " + columns[i].type), std::string::npos) << name;
      EXPECT_EQ(rows[i][3], std::to_string(columns[i].notNull)) << columns[i].name;
      EXPECT_EQ(rows[i][5], std::to_string(columns[i].pk)) << columns[i].name;
    }
    EXPECT_EQ(QueryValue("select count(*) from \"" + table + "\""), "0");
  }

  // SQLite's own indexes for the two UNIQUE constraints and the contracts by
  // commodity; no triggers or views.
  const auto others = Query("select type, tbl_name from sqlite_master where type <> 'table' order by tbl_name");
  ASSERT_EQ(others.size(), 3u);
  EXPECT_EQ(others[0], (std::vector<std::string>{"index", "CATEGORY"}));
  EXPECT_EQ(others[1], (std::vector<std::string>{"index", "CONTRACT"}));
  EXPECT_EQ(others[2], (std::vector<std::string>{"index", "IDXPARAM"}));
  // SQLite names the index behind a UNIQUE constraint itself; two rows mean that the constraint
  // spans two columns.
  EXPECT_EQ(Query("pragma index_info('sqlite_autoindex_IDXPARAM_1')").size(), 2u);

  // A tab, not a blank, before NOT NULL in the id columns of the market tables.
  EXPECT_NE(QueryValue("select sql from sqlite_master where name = 'CATEGORY'").find("COMMODITYID INTEGER UNIQUE\tNOT NULL"),
            std::string::npos);
  EXPECT_NE(QueryValue("select sql from sqlite_master where name = 'CONTRACT'").find("PRIMARY KEY\tNOT NULL"),
            std::string::npos);

  // The drawing tables hang below each other, deleting downwards.
  for (const auto &[child, parent, column] :
       {std::tuple{"DRAW_LINE_ATT", "DRAW_LINE", "DRAW_LINE_ID"}, {"DRAW_LINE_OPINT", "DRAW_LINE_ATT", "DRAW_LINE_ATT_ID"}}) {
    // A row of foreign_key_list holds id, sequence, parent table, child column, parent column,
    // then the actions on update and on delete, hence the indexes 2 to 6.
    const auto keys = Query(std::string("pragma foreign_key_list('") + child + "')");
    ASSERT_EQ(keys.size(), 1u) << child;
    EXPECT_EQ(keys[0][2], parent);
    EXPECT_EQ(keys[0][3], column);
    EXPECT_EQ(keys[0][4], "ID");
    EXPECT_EQ(keys[0][5], "NO ACTION");  // on update
    EXPECT_EQ(keys[0][6], "CASCADE");    // on delete
  }
  EXPECT_TRUE(m_log.Lines().empty());
}

// The file holds the follower accounts' ciphered passwords: only its owner
// may read it, also when an earlier run made it readable to others.
TEST_F(OpeningTest, TheFileIsTheOwnersAlone) {
  const std::string path = m_folder.File("data.db");
  // The first round lets DBOpen create the file; the second finds one that already exists with
  // wider permissions and must narrow them.
  for (bool existedOpen : {false, true}) {
    SCOPED_TRACE(existedOpen);
    // The fixture, or the round before, has the database open; it is closed so that the next
    // DBOpen starts from the file prepared here.
    DBClose();
    std::filesystem::remove(path);
    if (existedOpen) {
      // An empty file is a valid empty database to SQLite, so this one is opened and filled rather
      // than treated as damaged.
      std::ofstream(path).close();
      ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    }
    ASSERT_EQ(DBOpen(), 1);
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The mask drops the file type bits, leaving read and write for the owner and nothing for
    // group and others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
  }
}

// Opening goes through the table creation again, which must leave existing tables and their rows
// alone.
TEST_F(OpeningTest, SecondOpenKeepsEveryRow) {
  CExchangeRecord exchange;
  exchange.m_id = 7;
  exchange.m_exchangeNo = L"SHFE";
  ASSERT_TRUE(DBInsertExchange(exchange));
  COptionalRecord entry;
  entry.m_exchangeNo = L"SHFE";
  ASSERT_TRUE(DBInsertOptional(entry));

  DBClose();
  ASSERT_EQ(DBOpen(), 1);

  std::vector<CExchangeRecord> exchanges;
  DBSelectExchanges(exchanges);
  ASSERT_EQ(exchanges.size(), 1u);
  EXPECT_EQ(exchanges[0].m_id, 7);
  EXPECT_EQ(exchanges[0].m_exchangeNo, L"SHFE");
  EXPECT_TRUE(DBOptionalExists(entry));
}

// The contracts of one commodity are read through the index, in files made
// before it existed too, and an index that cannot be made keeps no file shut.
TEST_F(OpeningTest, TheContractsByCommodityIndexIsAddedToOlderFilesAndUsed) {
  CContractRecord contract;
  contract.m_id = 11;
  contract.m_commodity = 5;
  contract.m_contractNo = L"2401";
  ASSERT_TRUE(DBInsertContract(contract));
  DBClose();
  {
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(m_folder.File("data.db").c_str(), &db), SQLITE_OK);
    // Puts the file in the state of one made before the index existed; the program's connection is
    // closed meanwhile, so the next DBOpen meets it afresh.
    ASSERT_EQ(sqlite3_exec(db, "drop index CONTRACT_COMMODITY;", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }

  ASSERT_EQ(DBOpen(), 1);
  EXPECT_EQ(QueryValue("select name from pragma_index_info('CONTRACT_COMMODITY')"), "COMMODITY");
  const auto plan = Query("explain query plan select * from contract where COMMODITY = 5;");
  ASSERT_EQ(plan.size(), 1u);
  // The last of the four columns of a query plan is its description. A full scan of the table
  // would not name the index there.
  EXPECT_NE(plan[0][3].find("USING INDEX CONTRACT_COMMODITY"), std::string::npos) << plan[0][3];
  std::vector<CContractRecord> contracts;
  DBSelectContractsOfCommodity(5, contracts);
  ASSERT_EQ(contracts.size(), 1u);
  EXPECT_EQ(contracts[0].m_id, 11);
  EXPECT_TRUE(m_log.Lines().empty());
}

// The index on COMMODITY can't be made on a table without that column, yet DBOpen must still
// report success.
TEST_F(OpeningTest, AContractTableWithoutTheCommodityColumnStillOpens) {
  DBClose();
  std::filesystem::remove(m_folder.File("data.db"));
  {
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(m_folder.File("data.db").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "create table CONTRACT(ID INTEGER PRIMARY KEY, OTHER TEXT);", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  ASSERT_EQ(DBOpen(), 1);
  // An INTEGER PRIMARY KEY is the row id itself and needs no index of its own, so an empty result
  // means that none was made for this table.
  EXPECT_TRUE(Query("select name from sqlite_master where type = 'index' and tbl_name = 'CONTRACT'").empty());
  EXPECT_TRUE(m_log.Lines().empty());  // a warning, not an error
}

// Tables are created only where the name is absent, so these three keep their two columns. Opening
// succeeds, and the mismatch shows later, when a statement names a column that is not there.
TEST_F(OpeningTest, ExistingTablesWithOtherColumnsAreLeftAndTheirWritesFailWithSqliteText) {
  DBClose();
  std::filesystem::remove(m_folder.File("data.db"));
  {
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(m_folder.File("data.db").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "create table EXCHANGE(ID INTEGER PRIMARY KEY, OTHER TEXT);"
                           "create table UPDATETIME(ID INTEGER PRIMARY KEY, OTHER TEXT);"
                           "create table DRAW_LINE(ID INTEGER PRIMARY KEY, OTHER TEXT);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  ASSERT_EQ(DBOpen(), 1);
  EXPECT_EQ(Query("pragma table_info('EXCHANGE')").size(), 2u);

  CExchangeRecord exchange;
  exchange.m_id = 1;
  EXPECT_FALSE(DBInsertExchange(exchange));
  EXPECT_TRUE(m_log.HasLineStartingWith("insert into EXCHANGE is fail:table EXCHANGE has no column named EXCHANGENO"))
      << testing::PrintToString(m_log.Lines());
  DBInsertUpdateTime(L"2024-01-01");
  EXPECT_TRUE(m_log.HasLineStartingWith("insert into UPDATE is fail:table UPDATETIME has no column named TIME"));
  CDrawLineRecord line;
  line.m_key = L"SHFE.F.CU.2401.5";
  EXPECT_FALSE(DBInsertDrawLine(line));
  // Inserting a chart first looks for its key, so the failure is logged from the select.
  EXPECT_TRUE(m_log.HasLineStartingWith("select DRAW_LINE is fail:no such column: KEY"));

  std::wstring time = L"unchanged";
  DBSelectLastUpdateTime(time);  // a query that cannot be prepared yields no rows
  EXPECT_EQ(time, L"unchanged");
  // One line for each of the three failed writes; the failed read of the update time adds none at
  // error severity.
  EXPECT_EQ(m_log.Lines().size(), 3u);
}

// Binary mode keeps the bytes as they are for an exact comparison. A file that can't be opened
// gives an empty string.
std::string ReadWhole(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Overwrites `count` bytes of the file at `offset` with `fill`.
void Damage(const std::string &path, long offset, size_t count, char fill) {
  // Opening for both reading and writing keeps the existing content; writing alone would empty the
  // file first.
  std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
  file.seekp(offset);
  file << std::string(count, fill);
}

// A file SQLite finds damaged, or no database at all, is moved aside with
// its bytes and a new one made (the code tables are fetched again), instead
// of stopping the start for good.
TEST(DatabaseOpening, ADamagedFileIsKeptAsideAndANewOneMade) {
  struct Case {
    const char *name;
    std::function<void(const std::string &)> damage;
  } const cases[] = {
      {"not a database", [](const std::string &path) { std::ofstream(path, std::ios::binary) << std::string(4096, 'x'); }},
      {"damaged header", [](const std::string &path) { Damage(path, 0, 100, '\x5a'); }},
      {"damaged table page",
       [](const std::string &path) {
         const long size = static_cast<long>(std::filesystem::file_size(path));
         Damage(path, size - 4096, 4096, '\x5a');  // the last page: the contracts'
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    const std::string path = folder.File("data.db");
    OverrideProgramFilePath(folder.WidePath() + L"Norvik");
    // Makes a proper database first, so that each case damages a file that the program itself
    // created.
    ASSERT_EQ(DBOpen(), 1);
    DBClose();
    sqlite3 *writer = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &writer), SQLITE_OK);
    // The names alone come to 40 times 200, or 8000 bytes, more than one page of 4096 holds. The
    // table therefore spreads over several pages, which gives the third case a page of contracts
    // to strike.
    for (int i = 0; i < 40; ++i) {
      const std::string insert = "INSERT INTO CONTRACT(COMMODITY, CONTRACTCODE, CONTRACTNAME) VALUES(1, 'cu25" +
                                 std::to_string(i) + "', '" + std::string(200, 'c') + "');";
      ASSERT_EQ(sqlite3_exec(writer, insert.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    sqlite3_close(writer);
    c.damage(path);
    // Taken before the program touches the file, to compare with the copy it keeps aside.
    const std::string damaged = ReadWhole(path);

    // Installed after the damage is done, so that it holds lines from the recovery and what
    // follows.
    ErrorLogCapture log;
    ASSERT_EQ(DBOpen(), 1);
    const std::wstring kept = DBDamagedFileKept();
    ASSERT_FALSE(kept.empty());
    // Finding the text at position 0 makes this a test of the beginning; what follows the last
    // hyphen is left open.
    EXPECT_EQ(kept.rfind(folder.WidePath() + L"data.db.damaged-", 0), 0u) << WideToUtf8(kept);
    EXPECT_EQ(ReadWhole(WideToUtf8(kept)), damaged);
    EXPECT_TRUE(log.HasLineStartingWith("data.db is damaged; kept as " + WideToUtf8(kept)));
    std::vector<CExchangeRecord> exchanges;
    DBSelectExchanges(exchanges);
    EXPECT_TRUE(exchanges.empty());
    // The new file has the table but none of the forty rows, as nothing is carried over from the
    // damaged one.
    EXPECT_EQ(QueryFile(path, "SELECT count(*) FROM CONTRACT;"), (std::vector<std::vector<std::string>>{{"0"}}));
    DBClose();

    // Told once: the next start finds the new file sound.
    ASSERT_EQ(DBOpen(), 1);
    EXPECT_TRUE(DBDamagedFileKept().empty());
    DBClose();
    OverrideProgramFilePath(L"");
  }
}

// Two programs started together on one damaged file: one moves it aside
// and makes the new one; the other waits for that and opens the new file,
// rather than moving aside whatever lies at the path by then (the new file
// with its live journal). Each start is a process of its own, released at
// the same moment, and writes a row once open; several rounds, since the
// two meet at a different step each time.
TEST(DatabaseOpening, TwoStartsOnOneDamagedFileRecoverItOnce) {
  const std::string damage(8192, 'x');
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ScratchFolder folder;
    const std::string path = folder.Write("data.db", damage);
    // Set before the fork, so both children inherit the same path.
    OverrideProgramFilePath(folder.WidePath() + L"Norvik");
    // Used as a starting signal: no byte is ever written, and the children wait in read until the
    // last write end is closed.
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    pid_t starts[2];
    for (int i = 0; i < 2; ++i) {
      starts[i] = fork();
      if (starts[i] == 0) {
        // A child holds its own copy of the write end; left open, it would keep the child's read
        // waiting forever.
        close(go[1]);
        char ignored;
        (void)!read(go[0], &ignored, 1);  // returns when the test closes its end
        CExchangeRecord exchange;
        // Ids 1 and 2 do not collide, so both inserts can succeed in the same file, and the rows
        // show which process wrote there.
        exchange.m_id = i + 1;
        exchange.m_exchangeNo = L"EX" + std::to_wstring(i + 1);
        // Status 0 means that both the opening and the insert succeeded. _exit ends the child
        // here, without the exit handlers and buffered output inherited from the test process.
        _exit(DBOpen() == 1 && DBInsertExchange(exchange) ? 0 : 1);
      }
    }
    close(go[0]);
    // Closes the last write end, unless a child has yet to close its copy, and so releases both.
    close(go[1]);
    for (pid_t start : starts) {
      int status = 0;
      ASSERT_EQ(waitpid(start, &status, 0), start);
      // The exit status has a meaning only after a normal exit, so that is asked first; a child
      // ended by a signal counts as failed.
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a start failed";
    }
    std::vector<std::string> kept;
    for (const auto &entry : std::filesystem::directory_iterator(folder.Path())) {
      const std::string name = entry.path().filename().string();
      // A journal moved along with the damaged file has the same beginning and is not counted as a
      // second recovery.
      if (name.rfind("data.db.damaged-", 0) == 0 && name.find("-journal") == std::string::npos) kept.push_back(name);
    }
    ASSERT_EQ(kept.size(), 1u) << "moved aside more than once";
    EXPECT_EQ(ReadWhole(folder.File(kept[0])), damage);
    EXPECT_EQ(QueryFile(path, "PRAGMA quick_check;"), (std::vector<std::vector<std::string>>{{"ok"}}));
    // Both rows in one file show that neither process had its database moved away by the other.
    EXPECT_EQ(QueryFile(path, "SELECT EXCHANGENO FROM EXCHANGE ORDER BY ID;"),
              (std::vector<std::vector<std::string>>{{"EX1"}, {"EX2"}}));
    OverrideProgramFilePath(L"");
  }
}

// Two programs started together on one folder: the second waits for the
// first's hold on the file instead of failing.
TEST(DatabaseOpening, AFileAnotherProcessHoldsIsWaitedFor) {
  ScratchFolder folder;
  const std::string path = folder.File("data.db");
  sqlite3 *other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  // The exclusive transaction keeps other connections out until it ends, and the new table gives
  // it something to commit.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; CREATE TABLE held(x);", nullptr, nullptr, nullptr), SQLITE_OK);
  std::thread release([other] {
    // Holds the file for about 300 milliseconds while the main thread is in DBOpen, which
    // therefore has to wait rather than give up at the first busy answer.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr);
  });
  OverrideProgramFilePath(folder.WidePath() + L"Norvik");
  EXPECT_EQ(DBOpen(), 1);
  EXPECT_EQ(DBOpenError(), SQLITE_OK);
  // The thread still uses the connection until its COMMIT returns, so it has to end before the
  // connection is closed.
  release.join();
  sqlite3_close(other);
  DBClose();
  OverrideProgramFilePath(L"");
}

// The connection belongs to the UI thread: brackets and statements alike.
TEST(DatabaseThreadRulesDeathTest, AWorkerThreadStopsAtTheCheck) {
  ExpectStopsOffUiThread([] { DBBegin(); });
  ExpectStopsOffUiThread([] {
    std::vector<CExchangeRecord> rows;
    DBSelectExchanges(rows);
  });
}

TEST(DatabaseOpening, AFolderThatCannotHoldTheFileFailsToOpen) {
  ErrorLogCapture log;
  // The folder does not exist, and SQLite creates files but not folders, so DBOpen returns 0 and
  // logs a single error line.
  OverrideProgramFilePath(L"/nonexistent-norvik-folder/Norvik");
  EXPECT_EQ(DBOpen(), 0);
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"open data.db is fail!"});
  DBClose();
  OverrideProgramFilePath(L"");
}

TEST(DatabaseOpening, ByDefaultTheFileLivesBesideTheProgram) {
  char self[4096];
  // On Linux this link names the running program. readlink adds no terminator, so the string is
  // built from the returned length.
  const ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
  ASSERT_GT(length, 0);
  const std::filesystem::path file = std::filesystem::path(std::string(self, length)).parent_path() / "data.db";
  const std::filesystem::path lock = file.string() + ".lock";
  // Noted before opening, so that the test removes what it created itself and leaves a database
  // from an earlier run in place.
  const bool existed = std::filesystem::exists(file), lockExisted = std::filesystem::exists(lock);

  OverrideProgramFilePath(L"");
  ASSERT_EQ(DBOpen(), 1);
  DBClose();
  EXPECT_TRUE(std::filesystem::exists(file));
  if (!existed) std::filesystem::remove(file);
  if (!lockExisted) std::filesystem::remove(lock);
}

// A query whose step fails is an error, logged, never the end of its rows.
TEST_F(OpeningTest, AQueryWhoseStepFailsIsLoggedAndToldFromTheEnd) {
  // The smallest 64-bit integer has no positive counterpart, as the largest is
  // 9223372036854775807. The statement is valid and prepares; the overflow arises when it is
  // stepped.
  DBStatement query(L"select abs(-9223372036854775808)");
  ASSERT_TRUE(query.IsPrepared());
  EXPECT_FALSE(query.NextRow());
  // NextRow also returns false when the rows have run out, so the caller needs this code to tell a
  // failure from the end.
  EXPECT_EQ(query.LastResult(), SQLITE_ERROR);
  EXPECT_TRUE(m_log.HasLineStartingWith("query failed: integer overflow [select abs(-9223372036854775808)]"));
}

TEST_F(OpeningTest, WritesInsideABracketCommitTogetherAndAFailedOneDoesNotEndIt) {
  EXPECT_EQ(DBBegin(), 0);
  // SQLite does not nest transactions, so the second begin is refused while the first one stays
  // open.
  EXPECT_NE(DBBegin(), 0);  // already inside a transaction

  CExchangeRecord first;
  first.m_id = 1;
  ASSERT_TRUE(DBInsertExchange(first));
  // The refusal undoes this one statement; the transaction goes on, and the insert after it still
  // belongs to the same bracket.
  EXPECT_FALSE(DBInsertExchange(first));  // same id
  EXPECT_TRUE(m_log.HasLineStartingWith("insert into EXCHANGE is fail:UNIQUE constraint failed: EXCHANGE.ID"));
  CExchangeRecord second;
  second.m_id = 2;
  ASSERT_TRUE(DBInsertExchange(second));
  EXPECT_EQ(QueryValue("select count(*) from EXCHANGE"), "0");  // not committed yet

  EXPECT_EQ(DBCommit(), 0);
  // Both rows appear at once with the commit, the one written before the refused insert and the
  // one written after it.
  EXPECT_EQ(QueryValue("select count(*) from EXCHANGE"), "2");
  EXPECT_NE(DBCommit(), 0);  // nothing left to commit
}

}  // namespace
