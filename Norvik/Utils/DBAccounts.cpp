// account: the follower trading accounts of the multi-account module, with
// their passwords enciphered under the stored-data key.
//
// Stored password form (shared with the multi-account program's own table):
//   UTF-8 password, zero-filled to 2048 bytes
//   -> AES-128-CBC under the first 16 bytes of StoredDataKey, zero IV, no padding
//   -> the first 2048 upper-case hex digits of the cipher text, i.e. its first
//      1024 bytes, which decipher to the first 1023 bytes of the password.
// The hex form of the codec omits leading zero bytes, which would shift every
// byte of a cipher text that begins with one; such a cipher text is written
// with its leading zero bytes as "00" pairs and read back at its place. Texts
// that begin otherwise are exactly the codec's form.
#include <algorithm>
#include <cstring>
#include <vector>

#include "DBManager.h"
#include "DBStatement.h"
#include "Utils/Encoding.h"
#include "Utils/StoredDataKey.h"

namespace {

constexpr size_t kCipherBufferSize = 2048;
constexpr size_t kKeySize = 16;

struct AesKey {
  unsigned char bytes[kKeySize] = {};
};

AesKey StoredAesKey() {
  AesKey key;
  const std::string &text = StoredDataKey();
  std::memcpy(key.bytes, text.data(), std::min(text.size(), kKeySize));
  return key;
}

}  // namespace

std::wstring DBEncryptPassword(const std::wstring &password) {
  const std::string utf8 = WideToUtf8(password);
  std::vector<unsigned char> plain(kCipherBufferSize, 0);
  std::memcpy(plain.data(), utf8.data(), std::min(utf8.size(), kCipherBufferSize - 1));
  std::vector<unsigned char> cipher(kCipherBufferSize, 0);
  const AesKey key = StoredAesKey();
  if (!AesCbcEncrypt(plain.data(), key.bytes, cipher.data(), kCipherBufferSize)) return std::wstring();

  size_t leadingZeros = 0;
  while (leadingZeros < kCipherBufferSize / 2 && cipher[leadingZeros] == 0) ++leadingZeros;
  std::string hex(2 * leadingZeros, '0');
  std::vector<char> digits(kCipherBufferSize + 1, 0);
  BytesToHex(cipher.data() + leadingZeros, static_cast<int>(kCipherBufferSize - leadingZeros), digits.data());
  hex.append(digits.data());
  hex.resize(std::min(hex.size(), kCipherBufferSize));
  return Utf8ToWide(hex);
}

std::wstring DBDecryptPassword(const std::string &stored) {
  size_t leadingZeros = 0;
  while (2 * leadingZeros + 1 < stored.size() && stored[2 * leadingZeros] == '0' &&
         stored[2 * leadingZeros + 1] == '0')
    ++leadingZeros;
  if (leadingZeros >= kCipherBufferSize) return std::wstring();
  std::vector<unsigned char> buffer(kCipherBufferSize + 1, 0);
  HexToBytes(stored.substr(2 * leadingZeros), buffer.data() + leadingZeros, kCipherBufferSize - leadingZeros);
  const AesKey key = StoredAesKey();
  if (!AesCbcDecrypt(buffer.data(), key.bytes, buffer.data(), kCipherBufferSize)) return std::wstring();
  return Utf8ToWide(reinterpret_cast<const char *>(buffer.data()));
}

void DBSelectAccounts(std::vector<CAccountRecord> &records) {
  DBStatement query(L"select * from account;");
  while (query.NextRow()) {
    CAccountRecord record;
    record.m_id = query.ColumnInt64(0);
    record.m_address = query.ColumnText(1);
    record.m_port = query.ColumnInt(2);
    record.m_account = query.ColumnText(3);
    record.m_password = DBDecryptPassword(query.ColumnUtf8(4));
    record.m_nickname = query.ColumnText(5);
    records.push_back(std::move(record));
  }
}

bool DBAccountExists(const std::wstring &account) {
  DBStatement query(L"select id from account where account = ? limit 1;");
  query.BindText(1, account);
  return query.NextRow();
}

int64_t DBInsertAccount(const CAccountRecord &record) {
  DBStatement insert(L"insert into account (address, port, account, password, nickname) values (?, ?, ?, ?, ?);");
  insert.BindText(1, record.m_address)
      .BindInt(2, record.m_port)
      .BindText(3, record.m_account)
      .BindText(4, DBEncryptPassword(record.m_password))
      .BindText(5, record.m_nickname);
  if (!insert.Execute()) return 0;
  int64_t id = 0;
  DBReadLastInsertId(L"select last_insert_rowid() from account;", id);
  return id;
}

bool DBUpdateAccount(const CAccountRecord &record) {
  DBStatement update(
      L"update account set address = ?, port = ?, account = ?, password = ?, nickname = ? where id = ?;");
  update.BindText(1, record.m_address)
      .BindInt(2, record.m_port)
      .BindText(3, record.m_account)
      .BindText(4, DBEncryptPassword(record.m_password))
      .BindText(5, record.m_nickname)
      .BindInt64(6, record.m_id);
  return update.Execute();
}

bool DBDeleteAccount(int64_t id) {
  DBStatement erase(L"delete from account where id = ?;");
  erase.BindInt64(1, id);
  return erase.Execute();
}
