// The account's open positions: one process-wide list, PositionList, with
// one record per position number as the trading back-end reports them,
// replaced by each positions reply (LoadPositionsJson) and changed by the
// position pushes (CHoldsMcAdapter). Other windows ask FindPositions which
// positions are held in one contract.
//
// The figures are the back-end's: the program never computes a floating
// profit itself. UI thread only: the list is read and written there, and
// FindPositions hands out copies.
#pragma once

#include "soui/SString.h"

#include <rapidjson/document.h>

#include <cstdint>
#include <string>
#include <vector>

// What identifies a position: two keys are the same key when exchange,
// commodity type, commodity, contract and side are equal (texts compared
// exactly), and keys are ordered by those five fields in that order (texts
// ordinally), so neither of two same keys is less. Tick size, contract
// size, name and code ride along.
struct CPositionKey {
  SOUI::SStringW ExchangeNo;
  int32_t CommodityType = 0;  // character code
  SOUI::SStringW CommodityNo;
  SOUI::SStringW ContractNo;
  int32_t MatchSide = 0;  // 'B' buy, 'S' sell
  double CommodityTickSize = 0;
  int32_t ContractSize = 0;
  SOUI::SStringW ContractName;
  SOUI::SStringW ContractCode;

  bool operator<(const CPositionKey &other) const;
};

struct CPositionRecord {
  SOUI::SStringW PositionNo;  // the position's identity at the back-end
  CPositionKey Key;
  double PositionPrice = 0;  // open price; in a grouped row the quantity-weighted mean
  int32_t PositionQty = 0;
  int32_t AvailableQty = 0;  // lots that can be closed
  int32_t PositionEffect = 0;
  SOUI::SStringW TradeCurrency;
  double MarginValue = 0;  // per lot in PositionList, the total in a grouped row
  double FeeValue = 0;     // likewise
  double PositionProfit = 0;  // floating profit
  double PreClose = 0;        // previous settlement price
  double MarkFloat = 0;       // mark-to-market profit
  double CalculatePrice = 0;  // the price the back-end's floating profit is computed at
  SOUI::SStringW TradeTime;
  SOUI::SStringW CreateTime;
};

// In reply order, then push order. Not emptied at log-out here: the main
// window decides that.
extern std::vector<CPositionRecord> PositionList;

// Replaces PositionList with one record per element of the reply's "data"
// (an array; null for none). AvailableQty, MarkFloat and CalculatePrice may
// be absent or null (0); every other key must be there with its type. A
// reply that cannot be read whole leaves PositionList as it was and writes
// one error log line.
void LoadPositionsJson(const rapidjson::Value &reply);

// Copies of the records of one contract, both sides, one per position
// number, in list order.
std::vector<CPositionRecord> FindPositions(const SOUI::SStringW &exchangeNo, int commodityType,
                                           const SOUI::SStringW &commodityNo, const SOUI::SStringW &contractNo);
// The same for the contract of a key "exchange.type.commodity.contract"
// (the type one character); none for a key without its four parts.
std::vector<CPositionRecord> FindPositionsOfKey(const std::wstring &key);
