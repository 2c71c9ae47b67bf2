// OPTIONAL: the user's watch list. An entry is identified by its five values
// (exchange, commodity, commodity type, contract, is-main); its account is
// written but never read back into a record.
#include <glog/logging.h>

#include "Utils/DBManager.h"
#include "Utils/DBStatement.h"

namespace {

// The first six columns of "select * from optional".
void ReadOptionalRows(DBStatement &query, std::vector<COptionalRecord> &records) {
  // Columns are read by position, so this relies on the table keeping ID, EXCHANGENO, COMMODITYNO,
  // COMMODITYTYPE, CONTRACTNO and ISMAIN as its first six, in that order; later columns are
  // ignored. Rows are appended, so whatever the caller's vector already held stays in front. A
  // failed step ends the loop like the last row does, and the rows read before it are kept.
  while (query.NextRow()) {
    COptionalRecord record;
    record.m_id = query.ColumnInt64(0);
    record.m_exchangeNo = query.ColumnText(1);
    record.m_commodityNo = query.ColumnText(2);
    record.m_commodityType = query.ColumnInt(3);
    record.m_contractNo = query.ColumnText(4);
    record.m_isMain = query.ColumnInt(5);
    records.push_back(std::move(record));
  }
}

// Binds the entry's five values from parameter `first` on, in the order
// EXCHANGENO, COMMODITYNO, COMMODITYTYPE, CONTRACTNO, ISMAIN.
void BindEntry(DBStatement &statement, int first, const COptionalRecord &record) {
  // With `first` 2, as in DBSetOptionalAccount, the values take parameters 2 to 6.
  statement.BindText(first, record.m_exchangeNo)
      .BindText(first + 1, record.m_commodityNo)
      .BindInt(first + 2, record.m_commodityType)
      .BindText(first + 3, record.m_contractNo)
      .BindInt(first + 4, record.m_isMain);
}

}  // namespace

// Within one commodity, "ismain desc" puts the main-contract entry (1) before the plain ones (0).
void DBSelectOptional(std::vector<COptionalRecord> &records) {
  DBStatement query(L"select * from optional order by exchangeno, commodityno, ismain desc;");
  ReadOptionalRows(query, records);
}

// NULL needs its own test, since comparing NULL with '' is never true in SQL. No order is asked
// for, so callers can't rely on one.
void DBSelectOptionalWithoutAccount(std::vector<COptionalRecord> &records) {
  DBStatement query(L"select * from optional where account is null or account ='';");
  ReadOptionalRows(query, records);
}

// The account is not compared: an entry stored under any account counts. False also comes back
// when the query fails.
bool DBOptionalExists(const COptionalRecord &record) {
  DBStatement query(
      L"select ID from optional where EXCHANGENO = ? and COMMODITYNO = ? and COMMODITYTYPE = ? "
      L"and CONTRACTNO = ? and ISMAIN = ? limit 1;");
  BindEntry(query, 1, record);
  return query.NextRow();
}

bool DBInsertOptional(const COptionalRecord &record) {
  DBStatement insert(
      L"insert into OPTIONAL (EXCHANGENO, COMMODITYNO, COMMODITYTYPE, CONTRACTNO, ISMAIN) values (?, ?, ?, ?, ?);");
  BindEntry(insert, 1, record);
  // The error text belongs to the connection's latest failed call, so it is read before anything
  // else uses the connection.
  if (!insert.Execute()) {
    LOG(ERROR) << "insert into OPTIONAL is fail:" << DBErrorText();
    return false;
  }
  return true;
}

void DBInsertOptionalWithAccount(const COptionalRecord &record, const std::wstring &account) {
  DBStatement insert(
      L"insert into OPTIONAL (EXCHANGENO, COMMODITYNO, COMMODITYTYPE, CONTRACTNO, ISMAIN, ACCOUNT) "
      L"values (?, ?, ?, ?, ?, ?);");
  BindEntry(insert, 1, record);
  insert.BindText(6, account);
  if (!insert.Execute()) LOG(ERROR) << "insert into OPTIONAL is fail:" << DBErrorText();
}

// Changes every row that holds the five values, whatever account it had. Matching no row is no
// error.
void DBSetOptionalAccount(const COptionalRecord &record, const std::wstring &account) {
  DBStatement update(
      L"update optional set ACCOUNT = ? where EXCHANGENO = ? and COMMODITYNO = ? and COMMODITYTYPE = ? "
      L"and CONTRACTNO = ? and ISMAIN = ?;");
  // The account's placeholder stands first in the text, which shifts the entry to parameter 2.
  update.BindText(1, account);
  BindEntry(update, 2, record);
  update.Execute();
}

// Is-main is part of the match, so deleting a contract's plain entry (0) leaves its main-contract
// entry (1) in place.
void DBDeleteOptional(const COptionalRecord &record) {
  DBStatement erase(
      L"delete from optional where EXCHANGENO = ? and COMMODITYNO = ? and COMMODITYTYPE = ? "
      L"and CONTRACTNO = ? and ISMAIN = ?;");
  BindEntry(erase, 1, record);
  erase.Execute();
}

void DBDeleteAllOptional() { DBExec(L"delete from optional;"); }
