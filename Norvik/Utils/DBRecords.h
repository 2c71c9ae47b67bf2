// The records that carry rows of the local database "data.db" between the
// database functions (DBManager.h) and their callers.
//
// Every record is a plain value: default-constructed, every number is 0 and
// every text empty; copies are member by member. Texts are wide; the database
// holds them as UTF-8 and they round-trip whole, whatever their length. Ids
// and times are 64-bit.
#pragma once

#include <cstdint>
#include <string>

// One EXCHANGE row, in column order.
struct CExchangeRecord {
  int64_t m_id = 0;
  std::wstring m_exchangeNo;  // the exchange's key throughout the program
  std::wstring m_exchangeName;
  std::wstring m_updateTime;
  int32_t m_updateStatus = 0;
  int32_t m_orderNum = 0;
};

// One CATEGORY row (a commodity), in column order.
struct CCategoryRecord {
  int64_t m_id = 0;           // CONTRACT.COMMODITY refers to this id
  int64_t m_commodityId = 0;  // the back-end's number of the commodity
  std::wstring m_exchangeNo;
  int32_t m_commodityType = 0;  // a character code, written with "%c" in keys
  std::wstring m_commodityNo;
  std::wstring m_commodityName;
  std::wstring m_commodityEngName;
  std::wstring m_tradeCurrency;
  double m_contractSize = 0;  // stored rounded to six significant digits
  int32_t m_openCloseMode = 0;
  double m_strikePriceTimes = 0;  // stored rounded to six significant digits
  double m_tickSize = 0;          // stored rounded to six significant digits
  std::wstring m_tradeTime;       // JSON array of {"Start","End"} sessions
  int64_t m_mainContractId = 0;   // MFCONTRACT: id of the main contract
  std::wstring m_updateTime;
  int32_t m_updateStatus = 0;
  int32_t m_orderNum = 0;
};

// One CONTRACT row. m_exchangeNo has no column: only DBSearchContracts fills
// it, from the joined commodity.
struct CContractRecord {
  int64_t m_id = 0;
  int64_t m_commodity = 0;
  std::wstring m_exchangeNo;
  std::wstring m_contractCode;  // the text users type and search
  std::wstring m_expiryDate;
  std::wstring m_contractName;
  std::wstring m_contractNo;  // the contract's key within its commodity
  int32_t m_contractType = 0;
  std::wstring m_firstNoticeDate;
  std::wstring m_lastTradeDate;
  int32_t m_preClose = 0;
  int32_t m_trCount = 0;
  int32_t m_updateStatus = 0;
  std::wstring m_updateTime;
};

// One contract joined with its commodity and exchange.
struct CContractInfoRecord {
  std::wstring m_exchangeNo;
  std::wstring m_exchangeName;
  int64_t m_commodityId = 0;
  int32_t m_commodityType = 0;
  std::wstring m_commodityNo;
  double m_tickSize = 0;
  std::wstring m_tradeTime;
  int64_t m_contractId = 0;
  std::wstring m_contractNo;
  std::wstring m_contractCode;
  std::wstring m_contractName;
};

// One contract joined with its commodity. m_isMain is set only by
// DBSelectContractDetailById.
struct CContractDetailRecord {
  std::wstring m_exchangeNo;
  int32_t m_commodityType = 0;
  std::wstring m_commodityNo;
  std::wstring m_tradeCurrency;
  std::wstring m_contractNo;
  std::wstring m_contractCode;
  std::wstring m_contractName;
  int32_t m_isMain = 0;
};

// One watch-list (OPTIONAL) row without its account. An entry is identified
// by its five values exchange number, commodity number, commodity type,
// contract number and is-main; the id plays no part in lookups.
struct COptionalRecord {
  int64_t m_id = 0;
  std::wstring m_exchangeNo;
  std::wstring m_commodityNo;
  int32_t m_commodityType = 0;
  std::wstring m_contractNo;
  int32_t m_isMain = 0;  // 1: the entry stands for the commodity's main contract
};

// One DRAW_LINE row: the drawings of one chart (contract and period).
struct CDrawLineRecord {
  int64_t m_id = 0;
  std::wstring m_key;         // "%s.%c.%s.%s.%d" of the chart
  std::wstring m_createTime;  // local time, "%Y-%m-%d %H:%M:%S"
};

// One DRAW_LINE_ATT row: one drawing on a chart.
struct CDrawLineAttRecord {
  int64_t m_id = 0;
  int64_t m_drawLineId = 0;  // the chart's CDrawLineRecord
  std::wstring m_name;
  int32_t m_type = 0;  // the drawing tool's type code
  int32_t m_show = 0;  // 1 shown, 0 hidden
  uint32_t m_selectColor = 0;
  uint32_t m_color = 0;
  int32_t m_size = 0;
  int32_t m_style = 0;
  std::wstring m_createTime;  // local time, "%Y-%m-%d %H:%M:%S"
};

// One DRAW_LINE_OPINT row: one anchor point of a drawing.
struct CDrawLinePointRecord {
  int64_t m_id = 0;
  int64_t m_drawLineAttId = 0;  // the drawing's CDrawLineAttRecord
  int32_t m_pos = 0;            // index within the drawing, from 0
  int64_t m_time = 0;           // seconds since 1970-01-01 UTC; stored as local time text
  double m_price = 0;           // stored rounded to ten decimal places
};

// One IDXPARAM row without its id.
struct CIdxParamRecord {
  std::wstring m_idxName;
  std::wstring m_paramName;
  int32_t m_value = 0;
  int32_t m_min = 0;
  int32_t m_max = 0;
};

// One account row of the follower trading accounts. The password is plain
// text here and enciphered only in the table.
struct CAccountRecord {
  int64_t m_id = 0;
  std::wstring m_address;  // the account's trading front
  int32_t m_port = 0;
  std::wstring m_account;
  std::wstring m_password;
  std::wstring m_nickname;
};
