#include "QXDatabase.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "Utils/DBAccountTable.h"
#include "Utils/DBStatement.h"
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
// Empty, or why the folder cannot be had.
std::wstring MakeOwnerOnlyFolder(const std::string &path) {
  if (mkdir(path.c_str(), 0700) == 0 || errno == EEXIST) return std::wstring();
  return L"无法创建文件夹(" + Utf8ToWide(std::strerror(errno)) + L"): " + Utf8ToWide(path);
}

// Creates the file before SQLite does, so that it is owner-only from its
// first moment (SQLite gives its journal the file's mode). An existing file
// is left as it is. Empty, or why the file cannot be had.
std::wstring MakeOwnerOnlyFile(const std::string &path) {
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return L"无法创建文件(" + Utf8ToWide(std::strerror(errno)) + L"): " + Utf8ToWide(path);
  close(fd);
  return std::wstring();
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

bool CQXDatabase::Fail(const std::wstring &fault) {
  m_openFault = fault;
  return false;
}

bool CQXDatabase::Open(const std::wstring &account) {
  Close();
  m_openFault.clear();
  m_account = account;
  m_folder = ProgramFolder();
  const std::string users = WideToUtf8(m_folder + L"User/");
  const std::string folder = users + WideToUtf8(account) + "/";
  const std::string path = folder + "data.db";
  if (std::wstring fault = MakeOwnerOnlyFolder(users); !fault.empty()) return Fail(fault);
  if (std::wstring fault = MakeOwnerOnlyFolder(folder); !fault.empty()) return Fail(fault);
  if (std::wstring fault = MakeOwnerOnlyFile(path); !fault.empty()) return Fail(fault);

  sqlite3 *db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    const std::wstring why = Utf8ToWide(sqlite3_errmsg(db));
    sqlite3_close(db);
    return Fail(L"无法打开(" + why + L"): " + Utf8ToWide(path));
  }
  m_db = db;
  // Two instances of one account wait for each other's writes.
  sqlite3_busy_timeout(m_db, DBBusyTimeoutMs());
  // The accounts cannot be fetched again from anywhere: a damaged file is
  // reported and left as it is, for whoever can repair it.
  const int checked = DBCheckFile(m_db);
  if (checked == SQLITE_CORRUPT || checked == SQLITE_NOTADB) {
    Close();
    return Fail(L"已损坏(" + Utf8ToWide(sqlite3_errstr(checked)) + L")，其中的跟单账号无法读取，文件保持原样: " +
                Utf8ToWide(path));
  }
  if (sqlite3_exec(m_db, kCreateAccountTable, nullptr, nullptr, nullptr) != SQLITE_OK) {
    const std::wstring why = Utf8ToWide(sqlite3_errmsg(m_db));
    Close();
    return Fail(L"无法建立账号表(" + why + L"): " + Utf8ToWide(path));
  }
  return true;
}

void CQXDatabase::SelectAccounts(std::vector<CAccountRecord> &records) { AccountTableSelect(m_db, records); }

bool CQXDatabase::AccountExists(const std::wstring &account) { return AccountTableExists(m_db, account); }

int64_t CQXDatabase::InsertAccount(const CAccountRecord &record) { return AccountTableInsert(m_db, record); }

bool CQXDatabase::UpdateAccount(const CAccountRecord &record) { return AccountTableUpdate(m_db, record); }

bool CQXDatabase::DeleteAccount(int64_t id) { return AccountTableDelete(m_db, id); }
