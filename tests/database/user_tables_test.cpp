/*
 * Tests how drawn orders, indicator parameters and account logins are stored and read back. A test
 * fills a record, hands it to the DB functions, then checks the outcome through their select
 * functions or through raw SQL with Query and QueryValue, which shows what the table itself holds.
 * Inserting an order or account yields the row id, either in the record's m_id or as the return
 * value, and later updates, deletes and comparisons lean on it. The expected counts and full lists
 * need tables that start empty for each test.
 */
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "Utils/DBManager.h"
#include "Utils/DBStatement.h"
#include "Utils/Encoding.h"
#include "Utils/StoredDataKey.h"
#include "database_fixture.h"

namespace {

// Leaves m_id, m_direction and m_triggered at their defaults. Type 1 and method 2 differ from each
// other and from the default 0, so a mixed-up or unwritten column shows in a comparison.
CDrawOrderRecord Order(const std::wstring &key, int32_t hands, double price) {
  CDrawOrderRecord record;
  record.m_contractKey = key;
  record.m_hands = hands;
  record.m_type = 1;
  record.m_method = 2;
  record.m_price = price;
  return record;
}

std::vector<int64_t> Ids(const std::vector<CDrawOrderRecord> &records) {
  std::vector<int64_t> ids;
  for (const auto &r : records) ids.push_back(r.m_id);
  return ids;
}

// Assignment copies the terms of an order but not its identity or state: the target keeps its own
// m_id and m_triggered. Copy construction takes those two as well, so the two ways of copying are
// not interchangeable.
TEST(DrawOrderRecordTest, DefaultsAndAssignmentKeepIdAndTriggered) {
  const CDrawOrderRecord empty;
  EXPECT_EQ(empty.m_id, 0);
  EXPECT_EQ(empty.m_contractKey, L"");
  EXPECT_EQ(empty.m_hands, 0);
  EXPECT_EQ(empty.m_type, 0);
  EXPECT_EQ(empty.m_method, 0);
  EXPECT_EQ(empty.m_price, 0);
  EXPECT_EQ(empty.m_direction, 1);
  EXPECT_EQ(empty.m_triggered, 0);

  CDrawOrderRecord source = Order(L"SHFE.F.CU.2401", 3, 68000.5);
  source.m_id = 9;
  source.m_direction = 0;
  source.m_triggered = 1;
  CDrawOrderRecord target;
  target.m_id = 4;
  target = source;
  EXPECT_EQ(target.m_id, 4);
  EXPECT_EQ(target.m_triggered, 0);
  EXPECT_EQ(target.m_contractKey, L"SHFE.F.CU.2401");
  EXPECT_EQ(target.m_hands, 3);
  EXPECT_EQ(target.m_type, 1);
  EXPECT_EQ(target.m_method, 2);
  EXPECT_EQ(target.m_price, 68000.5);
  EXPECT_EQ(target.m_direction, 0);
  target = target;
  EXPECT_EQ(target.m_contractKey, L"SHFE.F.CU.2401");

  const CDrawOrderRecord copy(source);  // a copy is the whole record
  EXPECT_EQ(copy.m_id, 9);
  EXPECT_EQ(copy.m_triggered, 1);
}

using DrawOrdersTest = DatabaseTest;

TEST_F(DrawOrdersTest, OrdersBelongToTheirAccountAndContract) {
  // Above the 32-bit limit of 4294967295; cut to 32 bits it would turn into 705032711.
  const int64_t me = 5000000007;  // user ids stay 64-bit
  const int64_t other = 8;
  CDrawOrderRecord cu1 = Order(L"SHFE.F.CU.2401", 1, 68000);
  CDrawOrderRecord cu2 = Order(L"SHFE.F.CU.2401", 2, 69000);
  CDrawOrderRecord al = Order(L"SHFE.F.AL.2401", 3, 19000);
  CDrawOrderRecord theirs = Order(L"SHFE.F.CU.2401", 4, 67000);
  ASSERT_TRUE(DBInsertDrawOrder(me, cu1));
  ASSERT_TRUE(DBInsertDrawOrder(me, cu2));
  ASSERT_TRUE(DBInsertDrawOrder(me, al));
  ASSERT_TRUE(DBInsertDrawOrder(other, theirs));
  // The insert writes the new row's id into the record, which held 0 until then.
  EXPECT_GT(cu1.m_id, 0);
  EXPECT_NE(cu1.m_id, cu2.m_id);

  std::vector<CDrawOrderRecord> mine;
  EXPECT_TRUE(DBSelectDrawOrdersOfAccount(me, mine));
  // Insertion order, not key order: the AL order comes last although its key sorts before CU.
  EXPECT_EQ(Ids(mine), (std::vector<int64_t>{cu1.m_id, cu2.m_id, al.m_id}));
  EXPECT_EQ(mine[0].m_contractKey, L"SHFE.F.CU.2401");
  EXPECT_EQ(mine[0].m_hands, 1);
  EXPECT_EQ(mine[0].m_type, 1);
  EXPECT_EQ(mine[0].m_method, 2);
  EXPECT_EQ(mine[0].m_price, 68000);
  EXPECT_EQ(mine[0].m_direction, 1);  // a default record stores LASTPRICE 1
  EXPECT_EQ(mine[0].m_triggered, 0);
  EXPECT_EQ(QueryValue("select LASTPRICE from DRAW_ORDER where ID = " + std::to_string(cu1.m_id)), "1");

  std::vector<CDrawOrderRecord> nobody;
  EXPECT_TRUE(DBSelectDrawOrdersOfAccount(999, nobody));
  EXPECT_TRUE(nobody.empty());

  std::vector<CDrawOrderRecord> copper;
  EXPECT_TRUE(DBSelectDrawOrdersOfContract(me, L"SHFE.F.CU.2401", copper));
  EXPECT_EQ(Ids(copper), (std::vector<int64_t>{cu1.m_id, cu2.m_id}));

  ASSERT_TRUE(DBDeleteDrawOrdersOfContract(me, L"SHFE.F.CU.2401"));
  mine.clear();
  DBSelectDrawOrdersOfAccount(me, mine);
  EXPECT_EQ(Ids(mine), (std::vector<int64_t>{al.m_id}));
  std::vector<CDrawOrderRecord> theirList;
  DBSelectDrawOrdersOfAccount(other, theirList);
  EXPECT_EQ(Ids(theirList), (std::vector<int64_t>{theirs.m_id}));  // same key, other account: kept

  ASSERT_TRUE(DBDeleteDrawOrdersOfAccount(me));
  mine.clear();
  DBSelectDrawOrdersOfAccount(me, mine);
  EXPECT_TRUE(mine.empty());
  ASSERT_TRUE(DBDeleteDrawOrder(theirs.m_id));
  EXPECT_EQ(QueryValue("select count(*) from DRAW_ORDER"), "0");
}

TEST_F(DrawOrdersTest, UpdateChangesTheTermsAndSelectReloadsThem) {
  CDrawOrderRecord order = Order(L"SHFE.F.CU.2401", 1, 68000);
  ASSERT_TRUE(DBInsertDrawOrder(1, order));

  // Copy construction carries m_id over, and the update finds its row by it. Default construction
  // followed by assignment would leave m_id at 0.
  CDrawOrderRecord changed = order;
  changed.m_contractKey = L"not stored by an update";
  changed.m_hands = 5;
  changed.m_type = 4;
  changed.m_method = 3;
  // Comes back below as 3500.123456789: the digits after the ninth decimal do not survive the
  // round trip.
  changed.m_price = 3500.123456789012;
  changed.m_direction = 0;
  ASSERT_TRUE(DBUpdateDrawOrder(changed));

  CDrawOrderRecord reloaded;
  // The select looks up the row by the m_id already in the record and fills in the terms.
  // m_triggered is set to 1 beforehand to show that the reload leaves it alone.
  reloaded.m_id = order.m_id;
  reloaded.m_triggered = 1;
  EXPECT_TRUE(DBSelectDrawOrder(reloaded));
  EXPECT_EQ(reloaded.m_id, order.m_id);
  EXPECT_EQ(reloaded.m_triggered, 1);
  EXPECT_EQ(reloaded.m_contractKey, L"SHFE.F.CU.2401");
  EXPECT_EQ(reloaded.m_hands, 5);
  EXPECT_EQ(reloaded.m_type, 4);
  EXPECT_EQ(reloaded.m_method, 3);
  EXPECT_EQ(reloaded.m_price, 3500.123456789);
  EXPECT_EQ(reloaded.m_direction, 0);

  // An id without a row still returns true and leaves the record as it was, so the return value
  // does not tell a caller about a miss. Nothing is logged for it either.
  CDrawOrderRecord missing = Order(L"kept", 7, 1.5);
  missing.m_id = order.m_id + 100;
  EXPECT_TRUE(DBSelectDrawOrder(missing));
  EXPECT_EQ(missing.m_contractKey, L"kept");
  EXPECT_EQ(missing.m_hands, 7);
  EXPECT_TRUE(m_log.Lines().empty());
}

using IdxParamTest = DatabaseTest;

// Indicator name and parameter name together identify a row: saving the same pair again replaces
// its values, while a new parameter name adds a row.
TEST_F(IdxParamTest, SaveKeepsOneRowPerIndicatorParameter) {
  CIdxParamRecord defaults;
  defaults.m_idxName = L"MACD";
  defaults.m_paramName = L"SHORT";
  defaults.m_value = 12;
  defaults.m_min = 2;
  defaults.m_max = 200;
  CIdxParamRecord read = defaults;
  DBSelectIdxParam(read);  // never saved: the defaults stay
  EXPECT_EQ(read.m_value, 12);
  EXPECT_EQ(read.m_min, 2);
  EXPECT_EQ(read.m_max, 200);

  DBSaveIdxParam(defaults);
  CIdxParamRecord changed = defaults;
  changed.m_value = 9;
  changed.m_min = 1;
  changed.m_max = 99;
  DBSaveIdxParam(changed);
  CIdxParamRecord otherParam = defaults;
  otherParam.m_paramName = L"LONG";
  otherParam.m_value = 26;
  DBSaveIdxParam(otherParam);
  EXPECT_EQ(QueryValue("select count(*) from IDXPARAM where IDXNAME = 'MACD' and PARAMNAME = 'SHORT'"), "1");
  EXPECT_EQ(QueryValue("select count(*) from IDXPARAM"), "2");

  read = defaults;
  DBSelectIdxParam(read);
  EXPECT_EQ(read.m_value, 9);
  EXPECT_EQ(read.m_min, 1);
  EXPECT_EQ(read.m_max, 99);
  read = otherParam;
  // otherParam already holds 26; without the zero the check would pass even if nothing were read.
  read.m_value = 0;
  DBSelectIdxParam(read);
  EXPECT_EQ(read.m_value, 26);
  EXPECT_TRUE(m_log.Lines().empty());
}

using AccountsTest = DatabaseTest;

TEST_F(AccountsTest, PasswordsAreStoredEncipheredAndReadBackInClear) {
  // An ordinary password, an empty one, one with non-ASCII characters, a quote and the LIKE
  // wildcards, and a long one: 1023 one-byte characters, one less than the 1024 bytes that 2048
  // hex digits can spell.
  const std::wstring passwords[] = {L"s3cret", L"", L"密码'%_", std::wstring(1023, L'p')};
  std::vector<int64_t> ids;
  for (const std::wstring &password : passwords) {
    CAccountRecord account;
    account.m_address = L"127.0.0.1";
    account.m_port = 41205;
    account.m_account = L"8800123";
    account.m_password = password;
    account.m_nickname = L"O'Neil";
    const int64_t id = DBInsertAccount(account);
    ASSERT_GT(id, 0);
    ids.push_back(id);
  }

  const auto stored = Query("select password from account order by id");
  ASSERT_EQ(stored.size(), std::size(passwords));
  for (const auto &row : stored) {
    EXPECT_EQ(row[0].size(), 2048u);
    for (char c : row[0]) ASSERT_TRUE(std::isxdigit(static_cast<unsigned char>(c))) << row[0];
  }
  EXPECT_EQ(stored[0][0].find("s3cret"), std::string::npos);

  std::vector<CAccountRecord> accounts;
  DBSelectAccounts(accounts);
  ASSERT_EQ(accounts.size(), std::size(passwords));
  for (size_t i = 0; i < accounts.size(); ++i) {
    EXPECT_EQ(accounts[i].m_id, ids[i]);
    EXPECT_EQ(accounts[i].m_address, L"127.0.0.1");
    EXPECT_EQ(accounts[i].m_port, 41205);
    EXPECT_EQ(accounts[i].m_account, L"8800123");
    EXPECT_EQ(accounts[i].m_password, passwords[i]) << i;
    EXPECT_EQ(accounts[i].m_nickname, L"O'Neil");
  }
}

// The codec's hex form drops leading zero bytes; a cipher text that begins
// with one must still give its password back.
TEST_F(AccountsTest, APasswordWhoseCipherTextBeginsWithZeroSurvives) {
  unsigned char key[16];
  std::memcpy(key, StoredDataKey().data(), sizeof(key));
  std::wstring password;
  // Tries pw0, pw1, pw2 and so on until the first cipher byte is zero. About one candidate in 256
  // does that, so 100000 tries are ample; the loop ends as soon as password is set.
  for (int i = 0; i < 100000 && password.empty(); ++i) {
    const std::string candidate = "pw" + std::to_string(i);
    // Fresh zeroed buffers leave nothing but padding behind the candidate. In CBC the first cipher
    // block depends on the key, the IV and the first 16 plain bytes, so the length of the padding
    // has no effect on cipher[0].
    std::vector<unsigned char> plain(2048, 0), cipher(2048, 0);
    std::memcpy(plain.data(), candidate.data(), candidate.size());
    ASSERT_TRUE(AesCbcEncrypt(plain.data(), key, cipher.data(), cipher.size()));
    if (cipher[0] == 0) password = Utf8ToWide(candidate);
  }
  ASSERT_FALSE(password.empty());

  const std::wstring stored = DBEncryptPassword(password);
  EXPECT_EQ(stored.size(), 2048u);
  // The leading zero byte must show as the digits 00; dropped, it would leave 2046 digits instead
  // of 2048.
  EXPECT_EQ(stored.substr(0, 2), L"00");
  EXPECT_EQ(DBDecryptPassword(WideToUtf8(stored)), password);

  CAccountRecord account;
  account.m_address = L"front";
  account.m_account = L"1";
  account.m_password = password;
  ASSERT_GT(DBInsertAccount(account), 0);
  std::vector<CAccountRecord> accounts;
  DBSelectAccounts(accounts);
  ASSERT_EQ(accounts.size(), 1u);
  EXPECT_EQ(accounts[0].m_password, password);
}

// A row written without a password (by hand, or by an older program) holds
// no cipher text to decipher.
TEST_F(AccountsTest, AnEmptyStoredPasswordReadsAsAnEmptyPassword) {
  CAccountRecord account;
  account.m_address = L"10.0.0.1";
  account.m_account = L"8800123";
  account.m_password = L"one";
  const int64_t id = DBInsertAccount(account);
  ASSERT_GT(id, 0);
  // Raw SQL is needed here: inserting an empty password stores 2048 digits of cipher text, not an
  // empty column.
  DBStatement clear(L"update account set password = '' where id = ?;");
  clear.BindInt64(1, id);
  ASSERT_TRUE(clear.Execute());
  std::vector<CAccountRecord> accounts;
  DBSelectAccounts(accounts);
  ASSERT_EQ(accounts.size(), 1u);
  EXPECT_EQ(accounts[0].m_password, L"");
  EXPECT_EQ(accounts[0].m_account, L"8800123");
}

TEST_F(AccountsTest, DuplicatesAreAllowedAndUpdateAndDeleteWorkById) {
  CAccountRecord account;
  account.m_address = L"10.0.0.1";
  account.m_port = 1;
  account.m_account = L"8800123";
  account.m_password = L"one";
  // Neither account name nor address has to be unique, so the returned id is what tells these two
  // rows apart.
  const int64_t first = DBInsertAccount(account);
  const int64_t second = DBInsertAccount(account);
  ASSERT_GT(first, 0);
  ASSERT_GT(second, first);
  EXPECT_TRUE(DBAccountExists(L"8800123"));
  // A leading part of a stored name is no match; the whole name has to agree.
  EXPECT_FALSE(DBAccountExists(L"880012"));

  ASSERT_TRUE(DBDeleteAccount(first));
  EXPECT_TRUE(DBAccountExists(L"8800123"));

  account.m_id = second;
  account.m_address = L"10.0.0.2";
  account.m_port = 2;
  account.m_account = L"9900";
  account.m_password = L"two";
  account.m_nickname = L"nick";
  ASSERT_TRUE(DBUpdateAccount(account));
  EXPECT_FALSE(DBAccountExists(L"8800123"));
  std::vector<CAccountRecord> accounts;
  DBSelectAccounts(accounts);
  ASSERT_EQ(accounts.size(), 1u);
  EXPECT_EQ(accounts[0].m_id, second);
  EXPECT_EQ(accounts[0].m_address, L"10.0.0.2");
  EXPECT_EQ(accounts[0].m_port, 2);
  EXPECT_EQ(accounts[0].m_account, L"9900");
  EXPECT_EQ(accounts[0].m_password, L"two");
  EXPECT_EQ(accounts[0].m_nickname, L"nick");
}

}  // namespace
