// A scratch program folder with its own data.db, and builders of the rows the
// market model loads.
#pragma once

#include <string>

#include "Utils/DBManager.h"
#include "support/scratch_database.h"

inline CExchangeRecord ExchangeRow(int64_t id, const std::wstring &no, int orderNum, const std::wstring &name = L"") {
  CExchangeRecord row;
  row.m_id = id;
  row.m_exchangeNo = no;
  row.m_exchangeName = name.empty() ? no + L" exchange" : name;
  row.m_updateTime = L"2021-01-04 09:00:00";
  row.m_orderNum = orderNum;
  return row;
}

inline CCategoryRecord CategoryRow(int64_t id, const std::wstring &exchangeNo, const std::wstring &no,
                                   int64_t mainContractId, int orderNum = 0, const std::wstring &name = L"") {
  CCategoryRecord row;
  row.m_id = id;
  row.m_commodityId = 1000 + id;
  row.m_exchangeNo = exchangeNo;
  row.m_commodityType = 'F';
  row.m_commodityNo = no;
  row.m_commodityName = name.empty() ? no : name;
  row.m_tradeCurrency = L"CNY";
  row.m_contractSize = 5;
  row.m_tickSize = 10;
  row.m_tradeTime = L"[{\"Start\":\"09:00\",\"End\":\"10:15\"}]";
  row.m_mainContractId = mainContractId;
  row.m_orderNum = orderNum;
  return row;
}

// A contract row; its code is "code" and its number unless one is given.
inline CContractRecord ContractRow(int64_t id, int64_t commodity, const std::wstring &no,
                                   const std::wstring &name = L"", const std::wstring &code = L"") {
  CContractRecord row;
  row.m_id = id;
  row.m_commodity = commodity;
  row.m_contractNo = no;
  row.m_contractCode = code.empty() ? L"code" + no : code;
  row.m_contractName = name.empty() ? no : name;
  row.m_preClose = 1;
  return row;
}
