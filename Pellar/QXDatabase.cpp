#include "QXDatabase.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Utils/DBAccountTable.h"
#include "Utils/Encoding.h"
#include "Utils/ProgramPath.h"

namespace {

// The table exactly as the multi-account program has always created it.
constexpr char kCreateAccountTable[] =
    "create table if not exists account("
    "id integer primary key not null,"
    "address text not null,"
    "port integer not null,"
    "account text not null,"
    "password text not null,"
    "nickname text"
    ");";

// A fresh install has neither folder; an existing one is used as it is.
bool MakeOwnerOnlyFolder(const std::string &path) { return mkdir(path.c_str(), 0700) == 0 || errno == EEXIST; }

// Creates the file before SQLite does, so that it is owner-only from its
// first moment (SQLite gives its journal the file's mode). An existing file
// is left as it is.
bool MakeOwnerOnlyFile(const std::string &path) {
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  close(fd);
  return true;
}

}  // namespace

CQXDatabase *CQXDatabase::GetInstance() {
  static CQXDatabase *instance = new CQXDatabase();
  return instance;
}

CQXDatabase::~CQXDatabase() { Close(); }

void CQXDatabase::Close() {
  sqlite3_close(m_db);
  m_db = nullptr;
}

bool CQXDatabase::Open(const std::wstring &account) {
  Close();
  m_account = account;
  m_folder = ProgramFolder();
  const std::string users = WideToUtf8(m_folder + L"User/");
  const std::string folder = users + WideToUtf8(account) + "/";
  const std::string path = folder + "data.db";
  if (!MakeOwnerOnlyFolder(users) || !MakeOwnerOnlyFolder(folder) || !MakeOwnerOnlyFile(path)) return false;

  sqlite3 *db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return false;
  }
  m_db = db;
  return sqlite3_exec(m_db, kCreateAccountTable, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void CQXDatabase::SelectAccounts(std::vector<CAccountRecord> &records) { AccountTableSelect(m_db, records); }

bool CQXDatabase::AccountExists(const std::wstring &account) { return AccountTableExists(m_db, account); }

int64_t CQXDatabase::InsertAccount(const CAccountRecord &record) { return AccountTableInsert(m_db, record); }

bool CQXDatabase::UpdateAccount(const CAccountRecord &record) { return AccountTableUpdate(m_db, record); }

bool CQXDatabase::DeleteAccount(int64_t id) { return AccountTableDelete(m_db, id); }
