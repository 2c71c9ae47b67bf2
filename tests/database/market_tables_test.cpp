/*
 * Checks the exchange, category and contract tables through the program's insert, select and
 * search functions, and the lines that failed writes log. Commodity and Contract build small
 * records with ids the test picks, and LoadCodeTable stores a linked set of them in one
 * transaction. A category names its exchange by number text, and a contract names its category by
 * row id, so the info and detail lookups gather fields across these links. QueryValue counts rows
 * in the committed file on a separate connection.
 */
#include <string>
#include <vector>

#include "Utils/DBManager.h"
#include "database_fixture.h"

namespace {

// Row id and commodity id get the same value, which is enough where a test does not tell them
// apart; a test that does overwrites m_commodityId afterwards.
CCategoryRecord Commodity(int64_t id, const std::wstring &exchangeNo, const std::wstring &commodityNo) {
  CCategoryRecord record;
  record.m_id = id;
  record.m_commodityId = id;
  record.m_exchangeNo = exchangeNo;
  record.m_commodityType = 'F';
  record.m_commodityNo = commodityNo;
  return record;
}

CContractRecord Contract(int64_t id, int64_t commodity, const std::wstring &code, const std::wstring &name) {
  CContractRecord record;
  record.m_id = id;
  record.m_commodity = commodity;
  record.m_contractCode = code;
  record.m_contractName = name;
  // The last four characters, or the whole code if it is shorter: cu2401 gives 2401 and a
  // two-character code stays whole. Without the size check the unsigned subtraction would wrap and
  // substr would throw.
  record.m_contractNo = code.substr(code.size() > 4 ? code.size() - 4 : 0);
  return record;
}

class MarketTablesTest : public DatabaseTest {
 protected:
  // Two exchanges; SHFE's copper (main contract 1002) with two contracts,
  // CME's gold with one.
  void LoadCodeTable() {
    // The bracket ends in DBCommit below, before which a separate connection such as QueryValue's
    // would not see these rows.
    DBBegin();
    CExchangeRecord shfe;
    shfe.m_id = 1;
    shfe.m_exchangeNo = L"SHFE";
    shfe.m_exchangeName = L"上海期货交易所";
    ASSERT_TRUE(DBInsertExchange(shfe));
    CExchangeRecord cme;
    cme.m_id = 2;
    cme.m_exchangeNo = L"CME";
    cme.m_exchangeName = L"Chicago Mercantile Exchange";
    ASSERT_TRUE(DBInsertExchange(cme));

    CCategoryRecord copper = Commodity(10, L"SHFE", L"CU");
    // Names a contract that is inserted further down; the column is a plain integer with no
    // foreign key, so the order does not matter.
    copper.m_mainContractId = 1002;
    copper.m_tickSize = 10;
    copper.m_tradeTime = L"[{\"Start\":\"09:00\",\"End\":\"10:15\"}]";
    ASSERT_TRUE(DBInsertCategory(copper));
    // No main contract is set here, so the contract 2001 below counts as not main.
    CCategoryRecord gold = Commodity(20, L"CME", L"GC");
    gold.m_tickSize = 0.1;
    ASSERT_TRUE(DBInsertCategory(gold));

    ASSERT_TRUE(DBInsertContract(Contract(1001, 10, L"cu2401", L"沪铜2401")));
    ASSERT_TRUE(DBInsertContract(Contract(1002, 10, L"cu2402", L"沪铜2402")));
    ASSERT_TRUE(DBInsertContract(Contract(2001, 20, L"GC2402", L"Gold Feb")));
    DBCommit();
  }
};

// On fresh tables the list functions add nothing, and the single-row lookups return false.
TEST_F(MarketTablesTest, EmptyTablesGiveNothingAndLookupsFail) {
  std::vector<CExchangeRecord> exchanges;
  DBSelectExchanges(exchanges);
  EXPECT_TRUE(exchanges.empty());
  std::vector<CCategoryRecord> categories;
  DBSearchCategories(L"", categories);
  EXPECT_TRUE(categories.empty());

  CContractInfoRecord info;
  // A marker, to show that a failed lookup writes nothing into the caller's record.
  info.m_contractName = L"untouched";
  EXPECT_FALSE(DBSelectContractInfoById(1, info));
  EXPECT_EQ(info.m_contractName, L"untouched");
  CContractDetailRecord detail;
  EXPECT_FALSE(DBSelectContractDetailById(1, detail));
  EXPECT_FALSE(DBSelectContractDetailByCode(L"cu2401", detail));

  std::wstring time;
  DBSelectLastUpdateTime(time);
  EXPECT_TRUE(time.empty());
}

// Update times are compared as text. With the fixed-width form year-month-day that is also the
// order in time, so 2024-01-12 wins although 2024-01-09 was stored last.
TEST_F(MarketTablesTest, UpdateTimesKeepTheirHistoryAndTheGreatestTextWins) {
  LoadCodeTable();
  DBInsertUpdateTime(L"2024-01-05 08:00:00");
  DBInsertUpdateTime(L"2024-01-12 08:00:00");
  DBInsertUpdateTime(L"2024-01-09 08:00:00");

  // Empties the three code tables, as the counts below show, but leaves the three update times in
  // place.
  EXPECT_EQ(DBClearCodeTable(), 0);
  for (const char *table : {"EXCHANGE", "CATEGORY", "CONTRACT"})
    EXPECT_EQ(QueryValue(std::string("select count(*) from ") + table), "0") << table;
  EXPECT_EQ(QueryValue("select count(*) from UPDATETIME"), "3");

  // Filled beforehand to show that a stored time replaces the old content.
  std::wstring time = L"kept when nothing is stored";
  DBSelectLastUpdateTime(time);
  EXPECT_EQ(time, L"2024-01-12 08:00:00");
}

// Stores one exchange, category and contract with mostly distinct values, so that a column bound
// or read at the wrong position shows up as a wrong field.
TEST_F(MarketTablesTest, ListsAndLookupsReadEveryFieldBack) {
  CExchangeRecord exchange;
  // Above 4294967296, the range of 32 bits: cut to that width the id would come back as 705032705.
  exchange.m_id = 5000000001;  // ids stay 64-bit
  exchange.m_exchangeNo = L"DCE";
  exchange.m_exchangeName = L"大连商品交易所";
  exchange.m_updateTime = L"2024-01-05";
  exchange.m_updateStatus = 3;
  exchange.m_orderNum = 4;
  ASSERT_TRUE(DBInsertExchange(exchange));

  CCategoryRecord category = Commodity(6000000001, L"DCE", L"M");
  // One more than the row id, so that a lookup using the wrong one of the two finds nothing.
  category.m_commodityId = 6000000002;
  category.m_commodityName = L"豆粕";
  category.m_commodityEngName = L"Soybean Meal";
  category.m_tradeCurrency = L"CNY";
  category.m_contractSize = 10;
  category.m_openCloseMode = 2;
  category.m_strikePriceTimes = 1;
  category.m_tickSize = 1;
  category.m_tradeTime = L"[]";
  category.m_mainContractId = 7000000001;
  category.m_updateTime = L"2024-01-06";
  category.m_updateStatus = 5;
  category.m_orderNum = 6;
  ASSERT_TRUE(DBInsertCategory(category));

  // The contract refers to its commodity's row id, not to the back-end's
  // commodity number: every lookup below goes by the row id.
  CContractRecord contract = Contract(7000000001, 6000000001, L"m2405", L"豆粕2405");
  // The contract table has no exchange column, so this text is dropped and the contract reads back
  // with an empty exchange number.
  contract.m_exchangeNo = L"not stored";
  contract.m_expiryDate = L"20240515";
  contract.m_contractType = 1;
  contract.m_firstNoticeDate = L"20240501";
  contract.m_lastTradeDate = L"20240514";
  contract.m_preClose = 3100;
  contract.m_trCount = 9;
  contract.m_updateStatus = 2;
  contract.m_updateTime = L"2024-01-07";
  ASSERT_TRUE(DBInsertContract(contract));

  // Starts with one default record, which is why the stored exchange is expected at index 1.
  std::vector<CExchangeRecord> exchanges(1);  // the caller's list is appended to, not cleared
  DBSelectExchanges(exchanges);
  ASSERT_EQ(exchanges.size(), 2u);
  EXPECT_EQ(exchanges[1].m_id, exchange.m_id);
  EXPECT_EQ(exchanges[1].m_exchangeName, exchange.m_exchangeName);
  EXPECT_EQ(exchanges[1].m_updateTime, exchange.m_updateTime);
  EXPECT_EQ(exchanges[1].m_updateStatus, 3);
  EXPECT_EQ(exchanges[1].m_orderNum, 4);

  std::vector<CCategoryRecord> categories;
  DBSelectCategoriesOfExchange(L"DCE", categories);
  ASSERT_EQ(categories.size(), 1u);
  const CCategoryRecord &c = categories[0];
  EXPECT_EQ(c.m_id, category.m_id);
  EXPECT_EQ(c.m_commodityId, category.m_commodityId);
  EXPECT_EQ(c.m_exchangeNo, L"DCE");
  EXPECT_EQ(c.m_commodityType, 'F');
  EXPECT_EQ(c.m_commodityNo, L"M");
  EXPECT_EQ(c.m_commodityName, L"豆粕");
  EXPECT_EQ(c.m_commodityEngName, L"Soybean Meal");
  EXPECT_EQ(c.m_tradeCurrency, L"CNY");
  EXPECT_EQ(c.m_contractSize, 10);
  EXPECT_EQ(c.m_openCloseMode, 2);
  EXPECT_EQ(c.m_strikePriceTimes, 1);
  EXPECT_EQ(c.m_tickSize, 1);
  EXPECT_EQ(c.m_tradeTime, L"[]");
  EXPECT_EQ(c.m_mainContractId, 7000000001);
  EXPECT_EQ(c.m_updateTime, L"2024-01-06");
  EXPECT_EQ(c.m_updateStatus, 5);
  EXPECT_EQ(c.m_orderNum, 6);
  categories.clear();
  // No category was stored for this exchange, so the cleared list stays empty.
  DBSelectCategoriesOfExchange(L"SHFE", categories);
  EXPECT_TRUE(categories.empty());

  std::vector<CContractRecord> contracts;
  // This is the commodity number, which contracts do not refer to; the row id one lower finds the
  // contract.
  DBSelectContractsOfCommodity(6000000002, contracts);
  EXPECT_TRUE(contracts.empty());
  DBSelectContractsOfCommodity(6000000001, contracts);
  ASSERT_EQ(contracts.size(), 1u);
  const CContractRecord &k = contracts[0];
  EXPECT_EQ(k.m_id, contract.m_id);
  EXPECT_EQ(k.m_commodity, contract.m_commodity);
  EXPECT_EQ(k.m_exchangeNo, L"");
  EXPECT_EQ(k.m_contractCode, L"m2405");
  EXPECT_EQ(k.m_expiryDate, L"20240515");
  EXPECT_EQ(k.m_contractName, L"豆粕2405");
  EXPECT_EQ(k.m_contractNo, L"2405");
  EXPECT_EQ(k.m_contractType, 1);
  EXPECT_EQ(k.m_firstNoticeDate, L"20240501");
  EXPECT_EQ(k.m_lastTradeDate, L"20240514");
  EXPECT_EQ(k.m_preClose, 3100);
  EXPECT_EQ(k.m_trCount, 9);
  EXPECT_EQ(k.m_updateStatus, 2);
  EXPECT_EQ(k.m_updateTime, L"2024-01-07");

  CContractInfoRecord info;
  ASSERT_TRUE(DBSelectContractInfoById(7000000001, info));
  EXPECT_EQ(info.m_exchangeNo, L"DCE");
  EXPECT_EQ(info.m_exchangeName, L"大连商品交易所");
  // The joined record carries the category's commodity number, 6000000002, and not the row id the
  // contract refers to.
  EXPECT_EQ(info.m_commodityId, 6000000002);
  EXPECT_EQ(info.m_commodityType, 'F');
  EXPECT_EQ(info.m_commodityNo, L"M");
  EXPECT_EQ(info.m_tickSize, 1);
  EXPECT_EQ(info.m_tradeTime, L"[]");
  EXPECT_EQ(info.m_contractId, 7000000001);
  EXPECT_EQ(info.m_contractNo, L"2405");
  EXPECT_EQ(info.m_contractCode, L"m2405");
  EXPECT_EQ(info.m_contractName, L"豆粕2405");

  CContractDetailRecord detail;
  // A marker that can't be mistaken for 0 or 1, to see which lookup writes this field.
  detail.m_isMain = 42;
  ASSERT_TRUE(DBSelectContractDetailByCode(L"m2405", detail));
  EXPECT_EQ(detail.m_exchangeNo, L"DCE");
  EXPECT_EQ(detail.m_commodityType, 'F');
  EXPECT_EQ(detail.m_commodityNo, L"M");
  EXPECT_EQ(detail.m_tradeCurrency, L"CNY");
  EXPECT_EQ(detail.m_contractNo, L"2405");
  EXPECT_EQ(detail.m_contractCode, L"m2405");
  EXPECT_EQ(detail.m_contractName, L"豆粕2405");
  EXPECT_EQ(detail.m_isMain, 42);  // only the lookup by id sets it
  ASSERT_TRUE(DBSelectContractDetailById(7000000001, detail));
  // The category's main contract is 7000000001, the very contract asked for, so the answer is 1.
  EXPECT_EQ(detail.m_isMain, 1);
}

TEST_F(MarketTablesTest, CommodityRealsKeepSixSignificantDigits) {
  const struct {
    double given;
    double stored;
  } cases[] = {{0.0001, 0.0001}, {0.2, 0.2}, {1234567, 1234570}, {12.3456789, 12.3457}, {0.000123456789, 0.000123457}};
  int64_t id = 1;
  for (const auto &c : cases) {
    CCategoryRecord record = Commodity(id, L"X", std::to_wstring(id));
    record.m_tickSize = c.given;
    record.m_contractSize = c.given;
    record.m_strikePriceTimes = c.given;
    ASSERT_TRUE(DBInsertCategory(record));
    ++id;
  }
  std::vector<CCategoryRecord> categories;
  DBSelectCategoriesOfExchange(L"X", categories);
  ASSERT_EQ(categories.size(), std::size(cases));
  // Pairs row i with case i, which relies on the rows coming back in the order of their ids, 1 to
  // 5.
  for (size_t i = 0; i < categories.size(); ++i) {
    EXPECT_EQ(categories[i].m_tickSize, cases[i].stored) << cases[i].given;  // exactly the double of the text
    EXPECT_EQ(categories[i].m_contractSize, cases[i].stored);
    EXPECT_EQ(categories[i].m_strikePriceTimes, cases[i].stored);
  }
}

// Quotes, wildcards, SQL text, a character beyond 16 bits and long runs must all come back
// unchanged. Text pasted into the statement instead of bound would break on the first quote.
TEST_F(MarketTablesTest, TextsAreBoundWholeWhateverTheyHold) {
  const std::wstring texts[] = {
      L"O'Brien's \"gold\"",
      L"100% _pure_",
      L"'); drop table CONTRACT; --",
      L"铜\U0001F600",
      std::wstring(20, L'A'),   // longer than the old 15-character fields
      std::wstring(300, L'T'),  // longer than the old 255-character field
  };
  int64_t id = 1;
  for (const std::wstring &text : texts) {
    // The text also serves as the exchange number and, below, as the contract code, so it is
    // tested as a lookup value as well as a stored one.
    CCategoryRecord category = Commodity(id, text, text);
    category.m_commodityName = text;
    category.m_tradeTime = text;
    ASSERT_TRUE(DBInsertCategory(category));
    ASSERT_TRUE(DBInsertContract(Contract(id, id, text, text)));
    ++id;
  }
  for (const std::wstring &text : texts) {
    std::vector<CCategoryRecord> categories;
    DBSelectCategoriesOfExchange(text, categories);
    // Exactly one match per text: the exchange lookup compares for equality, so the % and _ in the
    // second text act as plain characters.
    ASSERT_EQ(categories.size(), 1u);
    EXPECT_EQ(categories[0].m_commodityNo, text);
    EXPECT_EQ(categories[0].m_commodityName, text);
    EXPECT_EQ(categories[0].m_tradeTime, text);

    CContractDetailRecord detail;
    ASSERT_TRUE(DBSelectContractDetailByCode(text, detail));
    EXPECT_EQ(detail.m_contractCode, text);
    EXPECT_EQ(detail.m_contractName, text);
  }
  // The table still exists and holds one contract per text, so the embedded drop statement was
  // stored as data and not run.
  EXPECT_EQ(QueryValue("select count(*) from CONTRACT"), std::to_string(std::size(texts)));
}

TEST_F(MarketTablesTest, SearchesMatchPartsIgnoringAsciiCaseAndKeepWildcards) {
  LoadCodeTable();
  ASSERT_TRUE(DBInsertCategory(Commodity(30, L"CME", L"C_L")));
  ASSERT_TRUE(DBInsertCategory(Commodity(40, L"CME", L"SI")));

  // Returns the commodity numbers in the order found, so the expectations below fix the order too:
  // the row ids 10, 20, 30 and 40.
  auto commodities = [](const std::wstring &text) {
    std::vector<CCategoryRecord> found;
    DBSearchCategories(text, found);
    std::vector<std::wstring> numbers;
    for (const auto &record : found) numbers.push_back(record.m_commodityNo);
    return numbers;
  };
  using Numbers = std::vector<std::wstring>;
  EXPECT_EQ(commodities(L"cu"), (Numbers{L"CU"}));
  // The letter may stand anywhere and in either case, so GC matches as well; SI has no C and drops
  // out.
  EXPECT_EQ(commodities(L"C"), (Numbers{L"CU", L"GC", L"C_L"}));
  EXPECT_EQ(commodities(L""), (Numbers{L"CU", L"GC", L"C_L", L"SI"}));
  // A C must be followed by at least one character, which rules out GC, where the C comes last.
  EXPECT_EQ(commodities(L"C_"), (Numbers{L"CU", L"C_L"}));  // "_" is any one character
  EXPECT_EQ(commodities(L"c%l"), (Numbers{L"C_L"}));        // "%" is any run
  EXPECT_TRUE(commodities(L"'").empty());

  std::vector<CContractRecord> contracts;
  // Matches cu2401 and cu2402 despite the capitals. GC2402 shares the digits but not the letters
  // before them.
  DBSearchContracts(L"CU24", contracts);  // by code
  ASSERT_EQ(contracts.size(), 2u);
  EXPECT_EQ(contracts[0].m_id, 1001);
  EXPECT_EQ(contracts[0].m_exchangeNo, L"SHFE");
  EXPECT_EQ(contracts[0].m_contractCode, L"cu2401");
  EXPECT_EQ(contracts[0].m_contractName, L"沪铜2401");
  EXPECT_EQ(contracts[0].m_commodity, 0);  // only four fields are filled
  EXPECT_EQ(contracts[0].m_contractNo, L"");
  contracts.clear();
  // No code contains this text, so the match comes from the name Gold Feb, again ignoring case.
  DBSearchContracts(L"gold", contracts);  // by name
  ASSERT_EQ(contracts.size(), 1u);
  EXPECT_EQ(contracts[0].m_id, 2001);
  EXPECT_EQ(contracts[0].m_exchangeNo, L"CME");
}

// Copper names 1002 as its main contract, so 1002 gives 1 and its sister 1001 gives 0. Gold names
// none, so 2001 gives 0. The id 9999 is not stored, and the lookup leaves the marker 7 in place.
TEST_F(MarketTablesTest, IsMainComesFromTheCommoditysMainContract) {
  LoadCodeTable();
  const struct {
    int64_t id;
    bool found;
    int32_t isMain;
  } cases[] = {{1002, true, 1}, {1001, true, 0}, {2001, true, 0}, {9999, false, 7}};
  for (const auto &c : cases) {
    CContractDetailRecord detail;
    detail.m_isMain = 7;
    EXPECT_EQ(DBSelectContractDetailById(c.id, detail), c.found) << c.id;
    EXPECT_EQ(detail.m_isMain, c.isMain) << c.id;
  }
}

TEST_F(MarketTablesTest, FailedInsertsLogTheirTextWithSqlitesReason) {
  LoadCodeTable();
  CCategoryRecord sameCommodityId = Commodity(99, L"SHFE", L"AL");
  // The row id 99 is free, but commodity id 10 already belongs to copper, so the refusal comes
  // from the unique commodity id and not from the primary key.
  sameCommodityId.m_commodityId = 10;
  EXPECT_FALSE(DBInsertCategory(sameCommodityId));
  EXPECT_FALSE(DBInsertContract(Contract(1001, 10, L"cu2401", L"dup")));
  CExchangeRecord exchange;
  exchange.m_id = 1;
  EXPECT_FALSE(DBInsertExchange(exchange));
  // Three refusals give exactly three lines in the order of the calls, each with the table's name
  // and SQLite's own message naming the column.
  EXPECT_EQ(m_log.Lines(), (std::vector<std::string>{
                               "insert into CATEGORY is fail:UNIQUE constraint failed: CATEGORY.COMMODITYID",
                               "insert into CONTRACT is fail:UNIQUE constraint failed: CONTRACT.ID",
                               "insert into EXCHANGE is fail:UNIQUE constraint failed: EXCHANGE.ID",
                           }));
  // The refused contract neither replaced the stored 1001 nor added a row.
  EXPECT_EQ(QueryValue("select count(*) from CONTRACT"), "3");
}

}  // namespace
