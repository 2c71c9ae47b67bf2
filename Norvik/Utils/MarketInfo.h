// The static blocks of the market model: one exchange, one commodity, one
// contract, as loaded from the local database, and one pushed K-line bar.
//
// Plain values: default-constructed, every number is 0, every text empty and
// the flag false; copies are member by member and share nothing. Texts are
// the kit's wide strings. Ids are the database's 64-bit row ids.
#pragma once

#include <soui/SString.h>

#include <cstdint>

// One EXCHANGE row (its update status is not kept).
struct CExchangeInfo {
  int64_t m_id = 0;
  SOUI::SStringW m_exchangeNo;
  SOUI::SStringW m_exchangeName;
  SOUI::SStringW m_updateTime;
  int32_t m_orderNum = 0;  // position of the exchange in lists
};

// One CATEGORY row with a copy of its exchange.
struct CCommodityInfo {
  int64_t m_id = 0;  // the row id (not COMMODITYID): contracts are selected by it
  CExchangeInfo m_exchange;
  int32_t m_commodityType = 0;  // a character code, written with "%c" in contract keys
  SOUI::SStringW m_commodityNo;
  SOUI::SStringW m_commodityName;
  SOUI::SStringW m_commodityEngName;
  SOUI::SStringW m_tradeCurrency;
  double m_contractSize = 0;
  int32_t m_openCloseMode = 0;
  double m_strikePriceTimes = 0;
  double m_tickSize = 0;
  SOUI::SStringW m_tradeTime;  // the JSON list of trading sessions
  int64_t m_mainContractId = 0;  // MFCONTRACT: id of the commodity's main contract
  SOUI::SStringW m_updateTime;
  int32_t m_updateStatus = 0;
  int32_t m_orderNum = 0;
};

// One CONTRACT row with a copy of its commodity: the usual way to pass one
// contract by value.
struct CContractInfo {
  int64_t m_contractId = 0;
  CCommodityInfo m_commodity;
  SOUI::SStringW m_contractCode;
  SOUI::SStringW m_expiryDate;
  SOUI::SStringW m_contractName;
  SOUI::SStringW m_contractNo;
  int32_t m_contractType = 0;
  SOUI::SStringW m_firstNoticeDate;
  SOUI::SStringW m_lastTradeDate;
  int32_t m_preClose = 0;
  int32_t m_trCount = 0;
  int32_t m_updateStatus = 0;
  SOUI::SStringW m_updateTime;
  bool m_isMain = false;  // the contract is its commodity's main contract

  // Contracts are told apart by their id alone.
  bool operator<(const CContractInfo &other) const { return m_contractId < other.m_contractId; }
};

// One pushed K-line bar. Note the order open, close, high, low.
struct KlinePush {
  SOUI::SStringW m_exchangeNo;
  SOUI::SStringW m_commodityType;  // the character as text
  SOUI::SStringW m_commodityNo;
  SOUI::SStringW m_contractNo;
  int32_t m_period = 0;  // K-line period code
  double m_open = 0;
  double m_close = 0;
  double m_high = 0;
  double m_low = 0;
  double m_volume = 0;
  double m_amount = 0;
  int64_t m_time = 0;  // the pushed bar time, unchanged
};
