// DRAW_ORDER: the draw orders of each trading account (by the user's id).
#include <glog/logging.h>

#include "Utils/DBManager.h"
#include "Utils/DBStatement.h"

namespace {

// The first six columns of "select * from DRAW_ORDER" and LASTPRICE.
void ReadDrawOrderRows(DBStatement &query, std::vector<CDrawOrderRecord> &records) {
  // Columns are read by position, in the order the table was created: index 0 is ID and index 5 is
  // PRICE. ACCOUNTID, at index 7, is not copied, because the record has no place filled from it.
  // Rows are added behind whatever the vector already holds.
  while (query.NextRow()) {
    CDrawOrderRecord record;
    record.m_id = query.ColumnInt64(0);
    record.m_contractKey = query.ColumnText(1);
    record.m_hands = query.ColumnInt(2);
    record.m_type = query.ColumnInt(3);
    record.m_method = query.ColumnInt(4);
    record.m_price = query.ColumnDouble(5);
    // The column named LASTPRICE holds the order's direction; the insert and the update below bind
    // m_direction to it.
    record.m_direction = query.ColumnInt(6);
    records.push_back(std::move(record));
  }
}

bool RunDelete(DBStatement &erase) {
  if (!erase.Execute()) {
    LOG(ERROR) << "delete DRAW_ORDER is fail!";
    return false;
  }
  return true;
}

}  // namespace

// SQLite chooses the row's ID, so the id the record comes in with is not used. It is replaced only
// after the insert succeeded.
bool DBInsertDrawOrder(int64_t accountId, CDrawOrderRecord &record) {
  DBStatement insert(
      L"insert into DRAW_ORDER (CONTRACTCODE, HANDS, TYPE, METHOD, PRICE, LASTPRICE, ACCOUNTID) "
      L"values (?, ?, ?, ?, ?, ?, ?);");
  insert.BindText(1, record.m_contractKey)
      .BindInt(2, record.m_hands)
      .BindInt(3, record.m_type)
      .BindInt(4, record.m_method)
      .BindDouble(5, RoundToDecimals10(record.m_price))
      .BindInt(6, record.m_direction)
      .BindInt64(7, accountId);
  if (!insert.Execute()) {
    LOG(ERROR) << "insert into DRAW_ORDER is fail!";
    return false;
  }
  // last_insert_rowid() belongs to the connection, not to the table named after "from", so no
  // other insert may run between the insert above and this read.
  DBReadLastInsertId(L"select last_insert_rowid() from DRAW_ORDER", record.m_id);
  return true;
}

// The contract code and the account are not in the set list, so an order cannot be moved to
// another contract or account this way.
bool DBUpdateDrawOrder(const CDrawOrderRecord &record) {
  DBStatement update(L"update DRAW_ORDER set HANDS = ?, TYPE = ?, METHOD = ?, PRICE = ?, LASTPRICE = ? where ID = ?;");
  update.BindInt(1, record.m_hands)
      .BindInt(2, record.m_type)
      .BindInt(3, record.m_method)
      .BindDouble(4, RoundToDecimals10(record.m_price))
      .BindInt(5, record.m_direction)
      .BindInt64(6, record.m_id);
  if (!update.Execute()) {
    LOG(ERROR) << "update DRAW_ORDER is fail!";
    return false;
  }
  return true;
}

bool DBDeleteDrawOrder(int64_t id) {
  DBStatement erase(L"delete from DRAW_ORDER where ID = ?;");
  erase.BindInt64(1, id);
  return RunDelete(erase);
}

bool DBDeleteDrawOrdersOfAccount(int64_t accountId) {
  DBStatement erase(L"delete from DRAW_ORDER where ACCOUNTID = ?;");
  erase.BindInt64(1, accountId);
  return RunDelete(erase);
}

// The code is compared with plain "=", so upper and lower case differ here, unlike in
// DBSelectContractDetailByCode.
bool DBDeleteDrawOrdersOfContract(int64_t accountId, const std::wstring &contractKey) {
  DBStatement erase(L"delete from DRAW_ORDER where ACCOUNTID = ? and CONTRACTCODE = ?;");
  erase.BindInt64(1, accountId).BindText(2, contractKey);
  return RunDelete(erase);
}

bool DBSelectDrawOrdersOfAccount(int64_t accountId, std::vector<CDrawOrderRecord> &records) {
  DBStatement query(L"select * from DRAW_ORDER where ACCOUNTID = ?;");
  query.BindInt64(1, accountId);
  ReadDrawOrderRows(query, records);
  return true;
}

bool DBSelectDrawOrdersOfContract(int64_t accountId, const std::wstring &contractKey,
                                  std::vector<CDrawOrderRecord> &records) {
  DBStatement query(L"select * from DRAW_ORDER where ACCOUNTID = ? and CONTRACTCODE = ?;");
  query.BindInt64(1, accountId).BindText(2, contractKey);
  ReadDrawOrderRows(query, records);
  return true;
}

// m_id is the search key and must be set beforehand. Without a matching row the other fields keep
// their earlier values, and the result does not show it.
bool DBSelectDrawOrder(CDrawOrderRecord &record) {
  DBStatement query(L"select * from DRAW_ORDER where ID = ?;");
  query.BindInt64(1, record.m_id);
  if (query.NextRow()) {
    record.m_contractKey = query.ColumnText(1);
    record.m_hands = query.ColumnInt(2);
    record.m_type = query.ColumnInt(3);
    record.m_method = query.ColumnInt(4);
    record.m_price = query.ColumnDouble(5);
    record.m_direction = query.ColumnInt(6);
  }
  return true;
}
