// The market model: every exchange, commodity and contract of the local
// database in one three-level tree, and the place where live quotes, K-lines
// and fills meet the views that follow a contract.
//
//   MarketTree: exchange number -> CExchangeNode
//     CExchangeNode: commodity number -> CCommodityNode
//       CCommodityNode: contract number -> CContract
//
// Every level is held by value and keyed by wide text compared ordinally and
// case-sensitively. A contract is reached in three steps (FindExchange,
// FindCommodity, FindContract); each returns a pointer into the tree or null
// for an unknown key, and callers check every step.
//
// Threads: UI thread only; nothing is locked. The tree is loaded once and its
// shape does not change afterwards: reloading it while views are registered
// would leave their contract pointers dangling.
#pragma once

#include <soui/SObject.h>
#include <soui/SString.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Common/quote.pb.h"
#include "Utils/MarketInfo.h"

class CQuoteNotify;

// One tradable contract: its static block, its latest quote and the views
// that follow it. Observers are not owned; each removes itself (CQuoteNotify)
// before it is destroyed. Copying copies the observer pointers too.
class CContract : public SOUI::SObjectImpl<SOUI::IObject> {
 public:
  CContract() = default;
  explicit CContract(const CContractInfo &info);
  // Does not call the observers.
  ~CContract() override = default;

  // Appends the observer and calls its OnQuote at once with the snapshot as
  // both the new and the previous quote (also when the snapshot is empty).
  void AddQuoteSubscriber(CQuoteNotify *observer);
  // Erase the first occurrence; nothing when absent.
  void RemoveQuoteSubscriber(CQuoteNotify *observer);
  // Appends to the period's list (created when missing); no immediate call.
  void AddKlineSubscriber(CQuoteNotify *observer, int32_t period);
  // An emptied list stays in the map.
  void RemoveKlineSubscriber(CQuoteNotify *observer, int32_t period);
  void AddDetailSubscriber(CQuoteNotify *observer);
  void RemoveDetailSubscriber(CQuoteNotify *observer);

  // Each quote observer gets (quote, snapshot as it was); only after the last
  // one has returned does the snapshot become a copy of `quote`.
  void NotifyQuote(const quote::StkDataRq &quote);
  // The observers of the push's period, if any.
  void NotifyKline(const KlinePush &kline);
  void NotifyDetail(const quote::QuoteFilledData &detail);

  quote::StkDataRq m_snapshot;  // the latest quote; empty until the first push
  CContractInfo m_info;         // never changes after loading
  std::vector<CQuoteNotify *> m_quoteObservers;                   // registration order
  std::map<int32_t, std::vector<CQuoteNotify *>> m_klineObservers;  // by period code
  std::vector<CQuoteNotify *> m_detailObservers;

 private:
  // Counts every registration change, so that a notification walking a copy
  // of a list notices when an observer changed contract inside its callback.
  uint64_t m_changes = 0;
};

using CContractMap = std::map<SOUI::SStringW, CContract>;

class CCommodityNode {
 public:
  explicit CCommodityNode(const CCommodityInfo &info) : m_info(info) {}

  // The contract of that contract number, or null.
  CContract *FindContract(SOUI::SStringW contractNo);
  CContractMap GetContractMap() const { return m_contracts; }
  // Refills the map from the CONTRACT rows of this commodity's id.
  void LoadContracts();

  // Smaller order number first; equal order numbers by commodity number.
  bool operator<(const CCommodityNode &other) const;

  CCommodityInfo m_info;
  CContractMap m_contracts;
};

using CCommodityMap = std::map<SOUI::SStringW, CCommodityNode>;

class CExchangeNode {
 public:
  explicit CExchangeNode(const CExchangeInfo &info) : m_info(info) {}

  // The commodity of that commodity number within this exchange, or null.
  CCommodityNode *FindCommodity(SOUI::SStringW commodityNo);
  CCommodityMap GetCommodityMap() const { return m_commodities; }
  // Refills the map from the CATEGORY rows of this exchange number.
  void LoadCommodities();

  // By order number alone (equal order numbers tie).
  bool operator<(const CExchangeNode &other) const { return m_info.m_orderNum < other.m_info.m_orderNum; }

  CExchangeInfo m_info;
  CCommodityMap m_commodities;
};

using CExchangeMap = std::map<SOUI::SStringW, CExchangeNode>;

// The process-wide tree: empty before the main window loads it.
extern CExchangeMap MarketTree;

// Clears the tree and fills it from the database (DBOpen must have
// succeeded). Where two rows share a key at any level, the first one read
// stays.
void LoadMarketTree();
// The exchange of that exchange number, or null; never inserts.
CExchangeNode *FindExchange(SOUI::SStringW exchangeNo);
// The contract of those exchange, commodity and contract numbers, found in
// three steps, or null when any of them is missing.
CContract *FindContract(const SOUI::SStringW &exchangeNo, const SOUI::SStringW &commodityNo,
                        const SOUI::SStringW &contractNo);
// The same for `info`'s exchange no, commodity no and contract no.
CContract *FindContractOf(const CContractInfo &info);
// The contract a contract key "exchange.type.commodity.contract" names: the
// exchange before the first ".", the commodity between the second and the
// third, the contract after the last; null when the key has fewer parts or
// the tree lacks any of the three.
CContract *FindContractOfKey(const std::wstring &key);
// A copy of the whole tree, snapshots included: costly with a full market
// (a reader on the UI thread can walk MarketTree in place instead).
CExchangeMap GetExchangeMap();
