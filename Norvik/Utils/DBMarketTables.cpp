// EXCHANGE, CATEGORY, CONTRACT and UPDATETIME: the code table that the
// start-up screen reloads from the market-data service, and its readers.
#include <glog/logging.h>

#include <cwchar>

#include "Utils/DBManager.h"
#include "Utils/DBStatement.h"

namespace {

// Column order of "select * from category".
CCategoryRecord ReadCategory(const DBStatement &row) {
  // Positions 0 to 16 follow the CREATE TABLE of CATEGORY, so a column put in the middle there
  // would shift each field read after it. Both commodity lists below use this reader.
  CCategoryRecord record;
  record.m_id = row.ColumnInt64(0);
  record.m_commodityId = row.ColumnInt64(1);
  record.m_exchangeNo = row.ColumnText(2);
  record.m_commodityType = row.ColumnInt(3);
  record.m_commodityNo = row.ColumnText(4);
  record.m_commodityName = row.ColumnText(5);
  record.m_commodityEngName = row.ColumnText(6);
  record.m_tradeCurrency = row.ColumnText(7);
  record.m_contractSize = row.ColumnDouble(8);
  record.m_openCloseMode = row.ColumnInt(9);
  record.m_strikePriceTimes = row.ColumnDouble(10);
  record.m_tickSize = row.ColumnDouble(11);
  record.m_tradeTime = row.ColumnText(12);
  record.m_mainContractId = row.ColumnInt64(13);
  record.m_updateTime = row.ColumnText(14);
  record.m_updateStatus = row.ColumnInt(15);
  record.m_orderNum = row.ColumnInt(16);
  return record;
}

// Column order of "select * from contract".
CContractRecord ReadContract(const DBStatement &row) {
  // CONTRACT has no exchange number column, so m_exchangeNo is not set here; DBSearchContracts
  // gets it through a join instead.
  CContractRecord record;
  record.m_id = row.ColumnInt64(0);
  record.m_commodity = row.ColumnInt64(1);
  record.m_contractCode = row.ColumnText(2);
  record.m_expiryDate = row.ColumnText(3);
  record.m_contractName = row.ColumnText(4);
  record.m_contractNo = row.ColumnText(5);
  record.m_contractType = row.ColumnInt(6);
  record.m_firstNoticeDate = row.ColumnText(7);
  record.m_lastTradeDate = row.ColumnText(8);
  record.m_preClose = row.ColumnInt(9);
  record.m_trCount = row.ColumnInt(10);
  record.m_updateStatus = row.ColumnInt(11);
  record.m_updateTime = row.ColumnText(12);
  return record;
}

// The seven detail columns shared by both detail lookups.
void ReadContractDetail(const DBStatement &row, CContractDetailRecord &record) {
  // Both detail lookups must begin their select list with these seven columns in this order.
  // m_isMain is not touched, which lets DBSelectContractDetailByCode keep the caller's value and
  // DBSelectContractDetailById set its own.
  record.m_exchangeNo = row.ColumnText(0);
  record.m_commodityType = row.ColumnInt(1);
  record.m_commodityNo = row.ColumnText(2);
  record.m_tradeCurrency = row.ColumnText(3);
  record.m_contractNo = row.ColumnText(4);
  record.m_contractCode = row.ColumnText(5);
  record.m_contractName = row.ColumnText(6);
}

// The text "rb" becomes "%rb%", which matches it at any place in the column. The pattern is bound
// as a parameter, but '%' and '_' within the text still act as wildcards.
std::wstring ContainsPattern(const std::wstring &text) { return L"%" + text + L"%"; }

}  // namespace

// If "begin" fails, for example because a transaction is already open, the loop stops before its
// first delete and the result is the code from "begin".
int DBClearCodeTable() {
  const int begun = DBExec(L"begin");
  int result = begun;
  // "commit" is the last step of the same loop, so a commit that fails takes the same path as a
  // failed delete: logged, then rolled back if still open.
  for (const wchar_t *step : {L"delete from exchange;", L"delete from category;", L"delete from contract;", L"commit"}) {
    if (result != SQLITE_OK) break;
    result = DBExec(step);
  }
  if (result == SQLITE_OK) return SQLITE_OK;
  // The cause is what the log names (the reload must not go on to fail on
  // the rows still there), and the tables keep all of them.
  LOG(ERROR) << "clear of the code table is fail:" << DBErrorText();
  // Rolls back only a transaction that this function began, so a caller's own bracket is left
  // alone. SQLite ends the transaction itself after some errors; autocommit is then on again and a
  // rollback would only fail. It comes after the log line because another statement would replace
  // the error text.
  if (begun == SQLITE_OK && sqlite3_get_autocommit(DBHandle()) == 0) DBExec(L"rollback");
  return result;
}

// The ID comes from the record, not from SQLite, so an ID already in the table makes the insert
// fail. A reload therefore has to empty the table first.
bool DBInsertExchange(const CExchangeRecord &record) {
  DBStatement insert(
      L"insert into EXCHANGE (ID, EXCHANGENO, EXCHANGENAME, UPDATETIME, UPDATESTATUS, ORDERNUM) "
      L"values (?, ?, ?, ?, ?, ?);");
  insert.BindInt64(1, record.m_id)
      .BindText(2, record.m_exchangeNo)
      .BindText(3, record.m_exchangeName)
      .BindText(4, record.m_updateTime)
      .BindInt(5, record.m_updateStatus)
      .BindInt(6, record.m_orderNum);
  if (!insert.Execute()) {
    LOG(ERROR) << "insert into EXCHANGE is fail:" << DBErrorText();
    return false;
  }
  return true;
}

// ID and COMMODITYID must each be new to the table, or the insert fails. The record stays as it
// is: a tick size of 0.012345678 is stored as 0.0123457, while the caller's copy keeps all its
// digits.
bool DBInsertCategory(const CCategoryRecord &record) {
  DBStatement insert(
      L"insert into CATEGORY (ID, COMMODITYID, EXCHANGENO, COMMODITYTYPE, COMMODITYNO, COMMODITYNAME, "
      L"COMMODITYENGNAME, TRADECURRENCY, CONTRACTSIZE, OPENCLOSEMODE, STRIKEPRICETIMES, COMMODITYTICKSIZE, "
      L"TRADETIME, MFCONTRACT, UPDATETIME, UPDATESTATUS, ORDERNUM) "
      L"values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);");
  insert.BindInt64(1, record.m_id)
      .BindInt64(2, record.m_commodityId)
      .BindText(3, record.m_exchangeNo)
      .BindInt(4, record.m_commodityType)
      .BindText(5, record.m_commodityNo)
      .BindText(6, record.m_commodityName)
      .BindText(7, record.m_commodityEngName)
      .BindText(8, record.m_tradeCurrency)
      .BindDouble(9, RoundToSignificant6(record.m_contractSize))
      .BindInt(10, record.m_openCloseMode)
      .BindDouble(11, RoundToSignificant6(record.m_strikePriceTimes))
      .BindDouble(12, RoundToSignificant6(record.m_tickSize))
      .BindText(13, record.m_tradeTime)
      .BindInt64(14, record.m_mainContractId)
      .BindText(15, record.m_updateTime)
      .BindInt(16, record.m_updateStatus)
      .BindInt(17, record.m_orderNum);
  if (!insert.Execute()) {
    LOG(ERROR) << "insert into CATEGORY is fail:" << DBErrorText();
    return false;
  }
  return true;
}

// m_commodity must be the commodity's row ID. The table has no foreign key on it, so a wrong
// number is accepted, but the joins below then never find the contract.
bool DBInsertContract(const CContractRecord &record) {
  DBStatement insert(
      L"insert into CONTRACT (ID, COMMODITY, CONTRACTCODE, CONTRACTEXPDATE, CONTRACTNAME, CONTRACTNO, "
      L"CONTRACTTYPE, FIRSTNOTICEDATE, LASTTRADEDATE, PRECLOSE, TRCOUNT, UPDATESTATUS, UPDATETIME) "
      L"values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);");
  insert.BindInt64(1, record.m_id)
      .BindInt64(2, record.m_commodity)
      .BindText(3, record.m_contractCode)
      .BindText(4, record.m_expiryDate)
      .BindText(5, record.m_contractName)
      .BindText(6, record.m_contractNo)
      .BindInt(7, record.m_contractType)
      .BindText(8, record.m_firstNoticeDate)
      .BindText(9, record.m_lastTradeDate)
      .BindInt(10, record.m_preClose)
      .BindInt(11, record.m_trCount)
      .BindInt(12, record.m_updateStatus)
      .BindText(13, record.m_updateTime);
  if (!insert.Execute()) {
    LOG(ERROR) << "insert into CONTRACT is fail:" << DBErrorText();
    return false;
  }
  return true;
}

void DBInsertUpdateTime(const std::wstring &time) {
  DBStatement insert(L"insert into UPDATETIME (TIME) values (?);");
  insert.BindText(1, time);
  if (!insert.Execute()) LOG(ERROR) << "insert into UPDATE is fail:" << DBErrorText();
}

// The order is that of text, so it is the order of time only if all times are written in one fixed
// form, largest unit first: "9:00" would sort above "10:00".
void DBSelectLastUpdateTime(std::wstring &time) {
  DBStatement query(L"select time from updatetime order by time desc limit 0,1;");
  if (query.NextRow()) time = query.ColumnText(0);
}

// There is no "order by", and ORDERNUM is only copied into the record; a caller that needs that
// order must sort the list itself.
void DBSelectExchanges(std::vector<CExchangeRecord> &records) {
  DBStatement query(L"select * from exchange;");
  while (query.NextRow()) {
    CExchangeRecord record;
    record.m_id = query.ColumnInt64(0);
    record.m_exchangeNo = query.ColumnText(1);
    record.m_exchangeName = query.ColumnText(2);
    record.m_updateTime = query.ColumnText(3);
    record.m_updateStatus = query.ColumnInt(4);
    record.m_orderNum = query.ColumnInt(5);
    records.push_back(std::move(record));
  }
}

void DBSelectCategoriesOfExchange(const std::wstring &exchangeNo, std::vector<CCategoryRecord> &records) {
  DBStatement query(L"select * from category where EXCHANGENO = ?;");
  query.BindText(1, exchangeNo);
  while (query.NextRow()) records.push_back(ReadCategory(query));
}

void DBSearchCategories(const std::wstring &text, std::vector<CCategoryRecord> &records) {
  DBStatement query(L"select * from category where COMMODITYNO like ?;");
  query.BindText(1, ContainsPattern(text));
  while (query.NextRow()) records.push_back(ReadCategory(query));
}

// This is the query that the CONTRACT_COMMODITY index, made in DBOpen, serves: one call per
// commodity without a scan of the whole table.
void DBSelectContractsOfCommodity(int64_t commodity, std::vector<CContractRecord> &records) {
  DBStatement query(L"select * from contract where COMMODITY = ?;");
  query.BindInt64(1, commodity);
  while (query.NextRow()) records.push_back(ReadContract(query));
}

void DBSearchContracts(const std::wstring &text, std::vector<CContractRecord> &records) {
  // ?1 stands twice in the statement, so one bind serves both comparisons. The inner join leaves
  // out contracts whose commodity has no row in CATEGORY.
  DBStatement query(
      L"select category.EXCHANGENO, contract.ID, contract.CONTRACTCODE, contract.CONTRACTNAME "
      L"from contract join category on contract.COMMODITY = category.ID "
      L"where contract.CONTRACTCODE like ?1 or contract.CONTRACTNAME like ?1;");
  query.BindText(1, ContainsPattern(text));
  while (query.NextRow()) {
    CContractRecord record;
    record.m_exchangeNo = query.ColumnText(0);
    record.m_id = query.ColumnInt64(1);
    record.m_contractCode = query.ColumnText(2);
    record.m_contractName = query.ColumnText(3);
    records.push_back(std::move(record));
  }
}

// The exchange is joined by its number as text, the contract by the commodity's row ID. Both joins
// are inner, so a contract that lacks its commodity or its exchange is not found. Should an
// exchange number be stored twice, only the first joined row is used.
bool DBSelectContractInfoById(int64_t contractId, CContractInfoRecord &record) {
  DBStatement query(
      L"select exchange.EXCHANGENO, exchange.EXCHANGENAME, category.COMMODITYID, category.COMMODITYTYPE, "
      L"category.COMMODITYNO, category.COMMODITYTICKSIZE, category.TRADETIME, contract.ID, contract.CONTRACTNO, "
      L"contract.CONTRACTCODE, contract.CONTRACTNAME "
      L"from exchange join category on exchange.EXCHANGENO = category.EXCHANGENO "
      L"join contract on category.ID = contract.COMMODITY "
      L"where contract.ID = ?;");
  query.BindInt64(1, contractId);
  if (!query.NextRow()) return false;
  record.m_exchangeNo = query.ColumnText(0);
  record.m_exchangeName = query.ColumnText(1);
  record.m_commodityId = query.ColumnInt64(2);
  record.m_commodityType = query.ColumnInt(3);
  record.m_commodityNo = query.ColumnText(4);
  record.m_tickSize = query.ColumnDouble(5);
  record.m_tradeTime = query.ColumnText(6);
  record.m_contractId = query.ColumnInt64(7);
  record.m_contractNo = query.ColumnText(8);
  record.m_contractCode = query.ColumnText(9);
  record.m_contractName = query.ColumnText(10);
  return true;
}

// The comparison ignores ASCII case, and the sort puts an exact match first. Two rows are enough
// to tell one match from several. With only "rb2705" stored, "RB2705" finds it; with "rb2705" and
// "Rb2705" stored, "RB2705" gives false, while "rb2705" still finds its own row.
bool DBSelectContractDetailByCode(const std::wstring &contractCode, CContractDetailRecord &record) {
  DBStatement query(
      L"select category.EXCHANGENO, category.COMMODITYTYPE, category.COMMODITYNO, category.TRADECURRENCY, "
      L"contract.CONTRACTNO, contract.CONTRACTCODE, contract.CONTRACTNAME "
      L"from category join contract on category.ID = contract.COMMODITY "
      L"where contract.CONTRACTCODE = ?1 collate nocase order by contract.CONTRACTCODE = ?1 desc limit 2;");
  query.BindText(1, contractCode);
  // Codes are matched as the exchanges write them ("rb2705", "IF2705");
  // another case finds a code only when it names one contract alone.
  if (!query.NextRow()) return false;
  // Filled as a copy, so the caller's record is still unchanged if the second row shows the code
  // to be ambiguous; the copy also carries m_isMain over.
  CContractDetailRecord first = record;
  ReadContractDetail(query, first);
  // A second row is fetched only when the first is not an exact match; after an exact one, rows in
  // other case do not matter.
  if (first.m_contractCode != contractCode && query.NextRow()) return false;
  record = first;
  return true;
}

// Selects the seven shared detail columns and adds MFCONTRACT as the eighth, at index 7. Nothing
// can fail once a row is there, so the record is filled directly, without the copy that the lookup
// by code needs.
bool DBSelectContractDetailById(int64_t contractId, CContractDetailRecord &record) {
  DBStatement query(
      L"select category.EXCHANGENO, category.COMMODITYTYPE, category.COMMODITYNO, category.TRADECURRENCY, "
      L"contract.CONTRACTNO, contract.CONTRACTCODE, contract.CONTRACTNAME, category.MFCONTRACT "
      L"from category join contract on category.ID = contract.COMMODITY "
      L"where contract.ID = ?;");
  query.BindInt64(1, contractId);
  if (!query.NextRow()) return false;
  ReadContractDetail(query, record);
  // The main contract's id is read as text: a value that is not a number
  // names no contract.
  const std::wstring mainContract = query.ColumnText(7);
  // wcstoll gives 0 for text that does not start with a number, and 0 differs from any nonzero
  // contractId.
  const int64_t mainContractId = std::wcstoll(mainContract.c_str(), nullptr, 10);
  // Written in both cases, so a 1 left from an earlier use of the record does not survive.
  record.m_isMain = mainContractId == contractId ? 1 : 0;
  return true;
}
