/*
 * Tests the stored watch list in the OPTIONAL table: inserting, finding, listing, tagging with an
 * account and replacing it as a whole. Entries are found and deleted by their values rather than
 * by id, so a record built in the test serves as the key for later calls. The lists read back are
 * compared as short strings made by Keys, in the order the select returns them.
 */
#include <string>
#include <vector>

#include "Utils/DBManager.h"
#include "database_fixture.h"

namespace {

COptionalRecord Entry(const std::wstring &exchangeNo, const std::wstring &commodityNo, const std::wstring &contractNo,
                      int32_t isMain) {
  COptionalRecord record;
  record.m_exchangeNo = exchangeNo;
  record.m_commodityNo = commodityNo;
  record.m_commodityType = 'F';
  record.m_contractNo = contractNo;
  record.m_isMain = isMain;
  return record;
}

// "exchange.commodity.contract.isMain" of each record, for compact comparisons.
std::vector<std::wstring> Keys(const std::vector<COptionalRecord> &records) {
  std::vector<std::wstring> keys;
  for (const auto &r : records)
    keys.push_back(r.m_exchangeNo + L"." + r.m_commodityNo + L"." + r.m_contractNo + L"." + std::to_wstring(r.m_isMain));
  return keys;
}

using Keys_ = std::vector<std::wstring>;
using WatchListTest = DatabaseTest;

TEST_F(WatchListTest, AnEntryExistsAfterInsertAndIsGoneAfterDelete) {
  const COptionalRecord entry = Entry(L"SHFE", L"CU", L"2401", 0);
  EXPECT_FALSE(DBOptionalExists(entry));
  ASSERT_TRUE(DBInsertOptional(entry));
  EXPECT_TRUE(DBOptionalExists(entry));

  // Each of the five values tells entries apart; the id does not.
  COptionalRecord other = entry;
  other.m_id = 12345;
  EXPECT_TRUE(DBOptionalExists(other));
  // Each change alters one field of a fresh copy while the other four still match. The lower-case
  // cu shows that the comparison respects case.
  for (auto change : std::vector<void (*)(COptionalRecord &)>{
           [](COptionalRecord &r) { r.m_isMain = 1; },
           [](COptionalRecord &r) { r.m_exchangeNo = L"DCE"; },
           [](COptionalRecord &r) { r.m_commodityNo = L"cu"; },
           [](COptionalRecord &r) { r.m_commodityType = 'O'; },
           [](COptionalRecord &r) { r.m_contractNo = L"2402"; },
       }) {
    COptionalRecord differing = entry;
    change(differing);
    EXPECT_FALSE(DBOptionalExists(differing)) << Keys({differing})[0];
  }

  const COptionalRecord main = Entry(L"SHFE", L"CU", L"2401", 1);
  ASSERT_TRUE(DBInsertOptional(main));
  DBDeleteOptional(entry);
  EXPECT_FALSE(DBOptionalExists(entry));
  EXPECT_TRUE(DBOptionalExists(main));  // the is-main entry is a separate one

  DBDeleteAllOptional();
  EXPECT_FALSE(DBOptionalExists(main));
}

TEST_F(WatchListTest, ListIsOrderedByExchangeCommodityAndMainFirst) {
  for (const auto &entry : {Entry(L"SHFE", L"CU", L"2402", 0), Entry(L"DCE", L"M", L"2405", 0),
                            Entry(L"SHFE", L"AL", L"2401", 0), Entry(L"SHFE", L"CU", L"2403", 1),
                            Entry(L"CME", L"GC", L"2402", 0)})
    ASSERT_TRUE(DBInsertOptional(entry));
  std::vector<COptionalRecord> list;
  DBSelectOptional(list);
  // Exchanges sort first, then commodities, so AL comes before CU. Within CU the main contract
  // 2403 precedes 2402 despite its higher number.
  EXPECT_EQ(Keys(list), (Keys_{L"CME.GC.2402.0", L"DCE.M.2405.0", L"SHFE.AL.2401.0", L"SHFE.CU.2403.1",
                               L"SHFE.CU.2402.0"}));
  EXPECT_GT(list[0].m_id, 0);
  EXPECT_EQ(list[0].m_commodityType, 'F');
}

TEST_F(WatchListTest, EntriesStayWithoutAccountUntilTagged) {
  const COptionalRecord cu = Entry(L"SHFE", L"CU", L"2401", 0);
  const COptionalRecord al = Entry(L"SHFE", L"AL", L"2401", 0);
  ASSERT_TRUE(DBInsertOptional(cu));
  ASSERT_TRUE(DBInsertOptional(al));
  DBInsertOptionalWithAccount(Entry(L"DCE", L"M", L"2405", 0), L"");  // an empty account is no account
  DBInsertOptionalWithAccount(Entry(L"CME", L"GC", L"2402", 0), L"8800123");

  std::vector<COptionalRecord> untagged;
  DBSelectOptionalWithoutAccount(untagged);
  // GC is missing because it was tagged on insertion. This select returns insertion order, CU
  // before AL, unlike the sorted DBSelectOptional.
  EXPECT_EQ(Keys(untagged), (Keys_{L"SHFE.CU.2401.0", L"SHFE.AL.2401.0", L"DCE.M.2405.0"}));

  // Finds the entry by its values, and the quote in the name must reach the column unchanged.
  DBSetOptionalAccount(cu, L"O'Neil");
  untagged.clear();
  DBSelectOptionalWithoutAccount(untagged);
  EXPECT_EQ(Keys(untagged), (Keys_{L"SHFE.AL.2401.0", L"DCE.M.2405.0"}));
  EXPECT_EQ(QueryValue("select ACCOUNT from OPTIONAL where COMMODITYNO = 'CU'"), "O'Neil");
  // An untagged entry holds SQL NULL, which QueryValue renders as the text NULL.
  EXPECT_EQ(QueryValue("select ACCOUNT from OPTIONAL where COMMODITYNO = 'AL'"), "NULL");
}

TEST_F(WatchListTest, ServerListReplacesTheTableInOneBracket) {
  ASSERT_TRUE(DBInsertOptional(Entry(L"SHFE", L"CU", L"2401", 0)));
  DBBegin();
  DBDeleteAllOptional();
  DBInsertOptionalWithAccount(Entry(L"DCE", L"M", L"2405", 1), L"8800123");
  // The delete has already been called, yet the old row still counts: a query through QueryValue
  // sees the former list until DBCommit.
  EXPECT_EQ(QueryValue("select count(*) from OPTIONAL where COMMODITYNO = 'CU'"), "1");  // not yet committed
  DBCommit();
  std::vector<COptionalRecord> list;
  DBSelectOptional(list);
  EXPECT_EQ(Keys(list), (Keys_{L"DCE.M.2405.1"}));
  EXPECT_TRUE(m_log.Lines().empty());
}

}  // namespace
