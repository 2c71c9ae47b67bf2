// IDXPARAM: each indicator parameter's value and range, under the indicator's
// and the parameter's name (one row per pair).
#include <glog/logging.h>

#include "Utils/DBManager.h"
#include "Utils/DBStatement.h"

// The caller fills in both names, and its defaults, beforehand. UNIQUE(IDXNAME, PARAMNAME) allows
// one row per pair of names, so a single NextRow is enough.
void DBSelectIdxParam(CIdxParamRecord &record) {
  DBStatement query(L"select PARAMVALUE, PARAMMIN, PARAMMAX from IDXPARAM where IDXNAME = ? and PARAMNAME = ?;");
  query.BindText(1, record.m_idxName).BindText(2, record.m_paramName);
  if (!query.NextRow()) return;
  record.m_value = query.ColumnInt(0);
  record.m_min = query.ColumnInt(1);
  record.m_max = query.ColumnInt(2);
}

// Looks for the pair of names first and then takes one of two paths, since a plain insert of a
// stored pair would break the table's UNIQUE rule.
void DBSaveIdxParam(const CIdxParamRecord &record) {
  bool exists = false;
  {
    // The inner block ends the lookup statement's life before the update or insert is made; only
    // the flag outlives it.
    DBStatement query(L"select ID from IDXPARAM where IDXNAME = ? and PARAMNAME = ?;");
    query.BindText(1, record.m_idxName).BindText(2, record.m_paramName);
    exists = query.NextRow();
  }
  if (exists) {
    DBStatement update(
        L"update IDXPARAM set PARAMVALUE = ?, PARAMMIN = ?, PARAMMAX = ? where IDXNAME = ? and PARAMNAME = ?;");
    update.BindInt(1, record.m_value)
        .BindInt(2, record.m_min)
        .BindInt(3, record.m_max)
        .BindText(4, record.m_idxName)
        .BindText(5, record.m_paramName);
    if (!update.Execute()) LOG(ERROR) << "update IDXPARAM is fail!";
    return;
  }
  DBStatement insert(
      L"insert into IDXPARAM (IDXNAME, PARAMNAME, PARAMVALUE, PARAMMIN, PARAMMAX) values (?, ?, ?, ?, ?);");
  insert.BindText(1, record.m_idxName)
      .BindText(2, record.m_paramName)
      .BindInt(3, record.m_value)
      .BindInt(4, record.m_min)
      .BindInt(5, record.m_max);
  if (!insert.Execute()) LOG(ERROR) << "insert into IDXPARAM is fail!";
}
