// account: the follower trading accounts of the multi-account module, with
// their passwords enciphered under the stored-data key.
//
// Stored password form (shared with the multi-account program's own table):
//   UTF-8 password, zero-filled to 2048 bytes
//   -> AES-128-CBC under the first 16 bytes of StoredDataKey, zero IV, no padding
//   -> the first 2048 upper-case hex digits of the cipher text, i.e. its first
//      1024 bytes, which decipher to the first 1023 bytes of the password.
// Leading zero bytes of the cipher text keep their "00" digits (see
// StoredCipherText.h), so every password reads back.
#include <string>

#include "Utils/DBAccountTable.h"
#include "Utils/DBManager.h"
#include "Utils/DBStatement.h"
#include "Utils/Encoding.h"
#include "Utils/StoredCipherText.h"

namespace {

// The digits cover the first half of the cipher text: enough for passwords of
// up to 1023 bytes, which is what the column's readers expect.
constexpr size_t kCoveredCipherBytes = kStoredCipherBytes / 2;

}  // namespace

std::wstring DBEncryptPassword(const std::wstring &password) {
  std::string utf8 = WideToUtf8(password);
  if (utf8.size() >= kStoredCipherBytes) utf8.resize(kStoredCipherBytes - 1);
  std::string hex;
  if (!EncipherStoredBuffer(utf8, kCoveredCipherBytes, hex)) return std::wstring();
  return Utf8ToWide(hex);
}

std::wstring DBDecryptPassword(const std::string &stored) {
  std::string utf8;
  if (!DecipherStoredHex(stored, utf8)) return std::wstring();
  return Utf8ToWide(utf8);
}

void AccountTableSelect(sqlite3 *db, std::vector<CAccountRecord> &records) {
  DBStatement query(db, L"select * from account;");
  while (query.NextRow()) {
    CAccountRecord record;
    record.m_id = query.ColumnInt64(0);
    record.m_address = query.ColumnText(1);
    record.m_port = query.ColumnInt(2);
    record.m_account = query.ColumnText(3);
    // An empty column holds no cipher text: it is an empty password.
    const std::string stored = query.ColumnUtf8(4);
    record.m_password = stored.empty() ? std::wstring() : DBDecryptPassword(stored);
    record.m_nickname = query.ColumnText(5);
    records.push_back(std::move(record));
  }
}

bool AccountTableExists(sqlite3 *db, const std::wstring &account) {
  DBStatement query(db, L"select id from account where account = ? limit 1;");
  query.BindText(1, account);
  return query.NextRow();
}

int64_t AccountTableInsert(sqlite3 *db, const CAccountRecord &record) {
  DBStatement insert(db, L"insert into account (address, port, account, password, nickname) values (?, ?, ?, ?, ?);");
  insert.BindText(1, record.m_address)
      .BindInt(2, record.m_port)
      .BindText(3, record.m_account)
      .BindText(4, DBEncryptPassword(record.m_password))
      .BindText(5, record.m_nickname);
  if (!insert.Execute()) return 0;
  int64_t id = 0;
  DBReadLastInsertId(db, L"select last_insert_rowid() from account;", id);
  return id;
}

bool AccountTableUpdate(sqlite3 *db, const CAccountRecord &record) {
  DBStatement update(
      db, L"update account set address = ?, port = ?, account = ?, password = ?, nickname = ? where id = ?;");
  update.BindText(1, record.m_address)
      .BindInt(2, record.m_port)
      .BindText(3, record.m_account)
      .BindText(4, DBEncryptPassword(record.m_password))
      .BindText(5, record.m_nickname)
      .BindInt64(6, record.m_id);
  return update.Execute();
}

bool AccountTableDelete(sqlite3 *db, int64_t id) {
  DBStatement erase(db, L"delete from account where id = ?;");
  erase.BindInt64(1, id);
  return erase.Execute();
}

void DBSelectAccounts(std::vector<CAccountRecord> &records) { AccountTableSelect(DBHandle(), records); }

bool DBAccountExists(const std::wstring &account) { return AccountTableExists(DBHandle(), account); }

int64_t DBInsertAccount(const CAccountRecord &record) { return AccountTableInsert(DBHandle(), record); }

bool DBUpdateAccount(const CAccountRecord &record) { return AccountTableUpdate(DBHandle(), record); }

bool DBDeleteAccount(int64_t id) { return AccountTableDelete(DBHandle(), id); }
