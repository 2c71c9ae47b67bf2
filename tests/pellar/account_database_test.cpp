// Pellar's account database: where it lives, how it is created, and that it
// shares its rows (passwords included) with Norvik's account table.
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "QXDatabase.h"
#include "Utils/DBManager.h"
#include "Utils/Encoding.h"
#include "Utils/ProgramPath.h"
#include "database/database_fixture.h"
#include "support/scratch_folder.h"

namespace {

int ModeOf(const std::string &path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return -1;
  return info.st_mode & 0777;
}

CAccountRecord Account(const std::wstring &account, const std::wstring &password) {
  CAccountRecord record;
  record.m_address = L"127.0.0.1";
  record.m_port = 41205;
  record.m_account = account;
  record.m_password = password;
  record.m_nickname = L"跟单一号";
  return record;
}

void ExpectSameAccount(const CAccountRecord &expected, const CAccountRecord &actual) {
  EXPECT_EQ(actual.m_address, expected.m_address);
  EXPECT_EQ(actual.m_port, expected.m_port);
  EXPECT_EQ(actual.m_account, expected.m_account);
  EXPECT_EQ(actual.m_password, expected.m_password);
  EXPECT_EQ(actual.m_nickname, expected.m_nickname);
}

class AccountDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override { OverrideProgramFilePath(m_folder.WidePath() + L"Pellar"); }
  void TearDown() override { OverrideProgramFilePath(L""); }

  std::string DatabasePath() const { return m_folder.File("User/7001/data.db"); }

  ScratchFolder m_folder{"pellar-db"};
  CQXDatabase &m_db = *CQXDatabase::GetInstance();
};

TEST_F(AccountDatabaseTest, FreshInstallGetsOwnerOnlyFoldersFileAndTable) {
  ASSERT_TRUE(m_db.Open(L"7001"));
  EXPECT_EQ(m_db.GetAccount(), L"7001");
  EXPECT_EQ(m_db.GetFolder(), m_folder.WidePath());

  EXPECT_EQ(ModeOf(m_folder.File("User")), 0700);
  EXPECT_EQ(ModeOf(m_folder.File("User/7001")), 0700);
  EXPECT_EQ(ModeOf(DatabasePath()), 0600);
  EXPECT_EQ(QueryFile(DatabasePath(), "select sql from sqlite_master where name = 'account';"),
            (std::vector<std::vector<std::string>>{{"CREATE TABLE account("
                                                    "id integer primary key not null,"
                                                    "address text not null,"
                                                    "port integer not null,"
                                                    "account text not null,"
                                                    "password text not null,"
                                                    "nickname text"
                                                    ")"}}));
}

TEST_F(AccountDatabaseTest, ExistingDatabaseKeepsItsRows) {
  ASSERT_TRUE(m_db.Open(L"7001"));
  const int id = m_db.InsertAccount(Account(L"8001", L"secret"));
  ASSERT_GT(id, 0);

  ASSERT_TRUE(m_db.Open(L"7001"));
  std::vector<CAccountRecord> rows;
  m_db.SelectAccounts(rows);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].m_id, id);
}

TEST_F(AccountDatabaseTest, AccountsRoundTripWithQuotesAndEncipheredPasswords) {
  ASSERT_TRUE(m_db.Open(L"7001"));
  CAccountRecord quoted = Account(L"o'brien", L"pa'ss");
  CAccountRecord empty = Account(L"8002", L"");
  quoted.m_id = m_db.InsertAccount(quoted);
  empty.m_id = m_db.InsertAccount(empty);
  ASSERT_GT(quoted.m_id, 0);
  EXPECT_EQ(empty.m_id, quoted.m_id + 1);

  EXPECT_TRUE(m_db.AccountExists(L"o'brien"));
  EXPECT_FALSE(m_db.AccountExists(L"o'"));
  // The file never holds the password in the clear.
  const auto stored = QueryFile(DatabasePath(), "select password from account where account = 'o''brien';");
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0][0].find("pa'ss"), std::string::npos);

  std::vector<CAccountRecord> rows(1);  // appended to, not cleared
  m_db.SelectAccounts(rows);
  ASSERT_EQ(rows.size(), 3u);
  ExpectSameAccount(quoted, rows[1]);
  ExpectSameAccount(empty, rows[2]);

  quoted.m_password = L"new";
  quoted.m_port = 41206;
  EXPECT_TRUE(m_db.UpdateAccount(quoted));
  EXPECT_TRUE(m_db.DeleteAccount(empty.m_id));
  rows.clear();
  m_db.SelectAccounts(rows);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].m_id, quoted.m_id);
  ExpectSameAccount(quoted, rows[0]);
}

// Row ids are 64-bit: an account inserted after a row of id 2^32 gets
// 2^32 + 1, and deleting it by that id deletes it, not the row of id 1.
TEST_F(AccountDatabaseTest, AccountIdsStayWholeBeyondThirtyTwoBits) {
  ASSERT_TRUE(m_db.Open(L"7001"));
  const int64_t low = m_db.InsertAccount(Account(L"8001", L"pw"));
  ASSERT_EQ(low, 1);
  sqlite3 *file = nullptr;
  ASSERT_EQ(sqlite3_open(DatabasePath().c_str(), &file), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(file, "insert into account(id, address, port, account, password) values (4294967296, 'a', 1, 'x', 'y');",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(file);
  const int64_t high = m_db.InsertAccount(Account(L"8002", L"pw"));
  EXPECT_EQ(high, (int64_t{1} << 32) + 1);
  EXPECT_TRUE(m_db.DeleteAccount(high));
  std::vector<CAccountRecord> rows;
  m_db.SelectAccounts(rows);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].m_id, low);
  EXPECT_EQ(rows[1].m_id, int64_t{1} << 32);
}

// Norvik and Pellar encipher with the same stored-data key, so a row Norvik
// wrote is read back with its password in the clear.
TEST_F(AccountDatabaseTest, ReadsRowsWrittenByNorvik) {
  ASSERT_TRUE(m_db.Open(L"7001"));
  OverrideProgramFilePath(m_folder.WidePath() + L"User/7001/Norvik");  // Norvik's data.db is the same file
  ASSERT_EQ(DBOpen(), 1);
  const CAccountRecord written = Account(L"9001", L"norvik-pw");
  ASSERT_GT(DBInsertAccount(written), 0);
  DBClose();

  std::vector<CAccountRecord> rows;
  m_db.SelectAccounts(rows);
  ASSERT_EQ(rows.size(), 1u);
  ExpectSameAccount(written, rows[0]);
}

// A database that cannot be opened: every statement fails the way its
// callers expect, nothing is thrown or crashed on.
TEST_F(AccountDatabaseTest, UnopenableDatabaseFailsEveryStatement) {
  struct Case {
    const char *name;
    void (*spoil)(const ScratchFolder &);
  };
  const Case cases[] = {
      {"User is a file", [](const ScratchFolder &f) { std::ofstream(f.File("User")) << "x"; }},
      {"data.db is a folder",
       [](const ScratchFolder &f) { std::filesystem::create_directories(f.File("User/7001/data.db")); }},
      {"data.db is not a database",
       [](const ScratchFolder &f) {
         std::filesystem::create_directories(f.File("User/7001"));
         std::ofstream(f.File("User/7001/data.db")) << std::string(4096, 'x');
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder("pellar-db-bad");
    c.spoil(folder);
    OverrideProgramFilePath(folder.WidePath() + L"Pellar");
    EXPECT_FALSE(m_db.Open(L"7001"));
    EXPECT_FALSE(m_db.IsOpen());
    // The fault names what could not be had: the account's folder or file.
    EXPECT_NE(m_db.GetOpenFault().find(folder.WidePath() + L"User/7001"), std::wstring::npos)
        << WideToUtf8(m_db.GetOpenFault());

    std::vector<CAccountRecord> rows(1);
    m_db.SelectAccounts(rows);
    EXPECT_EQ(rows.size(), 1u);
    CAccountRecord record = Account(L"8001", L"pw");
    EXPECT_EQ(m_db.InsertAccount(record), 0);
    EXPECT_FALSE(m_db.AccountExists(L"8001"));
    record.m_id = 1;
    EXPECT_FALSE(m_db.UpdateAccount(record));
    EXPECT_FALSE(m_db.DeleteAccount(1));
  }
}

}  // namespace

namespace {

// The follower accounts cannot be fetched again from anywhere: a damaged file
// is reported as such and left byte for byte, for whoever can repair it.
TEST_F(AccountDatabaseTest, ADamagedDatabaseIsReportedAndKeptAsItIs) {
  ASSERT_TRUE(m_db.Open(L"7001"));
  ASSERT_NE(m_db.InsertAccount(Account(L"8001", L"pw")), 0);
  ASSERT_TRUE(m_db.Open(L"7002"));  // lets go of 7001's file
  {
    std::fstream file(DatabasePath(), std::ios::binary | std::ios::in | std::ios::out);
    file << std::string(100, 'Z');  // the header
  }
  std::ifstream before(DatabasePath(), std::ios::binary);
  const std::string damaged((std::istreambuf_iterator<char>(before)), {});

  EXPECT_FALSE(m_db.Open(L"7001"));
  EXPECT_FALSE(m_db.IsOpen());
  const std::wstring fault = m_db.GetOpenFault();
  EXPECT_EQ(fault.rfind(L"已损坏(", 0), 0u) << WideToUtf8(fault);
  EXPECT_EQ(fault.substr(fault.size() - DatabasePath().size()), Utf8ToWide(DatabasePath())) << WideToUtf8(fault);
  std::ifstream after(DatabasePath(), std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), {}), damaged);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.File("User/7001")), {}), 1);
}

// Two instances of one account: the second waits for the first's hold on
// the file instead of running without its database.
TEST_F(AccountDatabaseTest, AFileAnotherInstanceHoldsIsWaitedFor) {
  ASSERT_TRUE(m_db.Open(L"7001"));
  ASSERT_TRUE(m_db.Open(L"7002"));
  sqlite3 *other = nullptr;
  ASSERT_EQ(sqlite3_open(DatabasePath().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; CREATE TABLE held(x);", nullptr, nullptr, nullptr), SQLITE_OK);
  std::thread release([other] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr);
  });
  EXPECT_TRUE(m_db.Open(L"7001"));
  release.join();
  sqlite3_close(other);
  EXPECT_NE(m_db.InsertAccount(Account(L"8001", L"pw")), 0);
}

}  // namespace
