/*
 * Builds the tree of exchanges, commodities and contracts from database rows and passes pushed
 * quotes, K-lines and fills on to the views registered on a contract. Loading works from the top
 * down: a row becomes an info block, the new node loads its own children, and the finished node is
 * moved into its parent's map. Each info block is copied into the level below, so a contract
 * carries its commodity and exchange with it. The Find functions descend the same levels by key. A
 * contract's observer lists share one change counter, through which a running notification notices
 * registrations changed inside a callback.
 */
#include "Common/MarketModel.h"

#include <win32/ui_thread.h>

#include <algorithm>

#include "Common/QuoteNotify.h"
#include "Utils/DBManager.h"

// A std::map never moves its elements when others are inserted, so the pointers the Find functions
// return hold until the tree is cleared.
CExchangeMap MarketTree;

namespace {

// Removes one entry only: a view registered twice on a list stays registered once, so every add
// needs its own remove.
void EraseFirst(std::vector<CQuoteNotify *> &list, CQuoteNotify *observer) {
  auto it = std::find(list.begin(), list.end(), observer);
  if (it != list.end()) list.erase(it);
}

// Compares addresses without touching the observer, which may already be destroyed when a
// notification asks.
bool Contains(const std::vector<CQuoteNotify *> &list, CQuoteNotify *observer) {
  return std::find(list.begin(), list.end(), observer) != list.end();
}

CExchangeInfo ExchangeInfoFrom(const CExchangeRecord &row) {
  CExchangeInfo info;
  info.m_id = row.m_id;
  info.m_exchangeNo = row.m_exchangeNo.c_str();
  info.m_exchangeName = row.m_exchangeName.c_str();
  info.m_updateTime = row.m_updateTime.c_str();
  info.m_orderNum = row.m_orderNum;
  return info;
}

CCommodityInfo CommodityInfoFrom(const CCategoryRecord &row, const CExchangeInfo &exchange) {
  CCommodityInfo info;
  info.m_id = row.m_id;
  info.m_exchange = exchange;
  info.m_commodityType = row.m_commodityType;
  info.m_commodityNo = row.m_commodityNo.c_str();
  info.m_commodityName = row.m_commodityName.c_str();
  info.m_commodityEngName = row.m_commodityEngName.c_str();
  info.m_tradeCurrency = row.m_tradeCurrency.c_str();
  info.m_contractSize = row.m_contractSize;
  info.m_openCloseMode = row.m_openCloseMode;
  info.m_strikePriceTimes = row.m_strikePriceTimes;
  info.m_tickSize = row.m_tickSize;
  info.m_tradeTime = row.m_tradeTime.c_str();
  info.m_mainContractId = row.m_mainContractId;
  info.m_updateTime = row.m_updateTime.c_str();
  info.m_updateStatus = row.m_updateStatus;
  info.m_orderNum = row.m_orderNum;
  return info;
}

CContractInfo ContractInfoFrom(const CContractRecord &row, const CCommodityInfo &commodity) {
  CContractInfo info;
  info.m_contractId = row.m_id;
  info.m_commodity = commodity;
  info.m_contractCode = row.m_contractCode.c_str();
  info.m_expiryDate = row.m_expiryDate.c_str();
  info.m_contractName = row.m_contractName.c_str();
  info.m_contractNo = row.m_contractNo.c_str();
  info.m_contractType = row.m_contractType;
  info.m_firstNoticeDate = row.m_firstNoticeDate.c_str();
  info.m_lastTradeDate = row.m_lastTradeDate.c_str();
  info.m_preClose = row.m_preClose;
  info.m_trCount = row.m_trCount;
  info.m_updateStatus = row.m_updateStatus;
  info.m_updateTime = row.m_updateTime.c_str();
  // The main contract is known only by its row id in the commodity: with m_mainContractId 57, the
  // row whose m_id is 57 gets true and its siblings false.
  info.m_isMain = row.m_id == commodity.m_mainContractId;
  return info;
}

}  // namespace

// ---- CContract ----

CContract::CContract(const CContractInfo &info) : m_info(info) {}

void CContract::AddQuoteSubscriber(CQuoteNotify *observer) {
  UI_THREAD_ONLY();
  m_quoteObservers.push_back(observer);
  ++m_changes;
  // Called last, with the observer already listed and counted, so a callback that unregisters at
  // once finds its entry to erase.
  observer->OnQuote(m_snapshot, m_snapshot);
}

void CContract::RemoveQuoteSubscriber(CQuoteNotify *observer) {
  UI_THREAD_ONLY();
  EraseFirst(m_quoteObservers, observer);
  ++m_changes;
}

void CContract::AddKlineSubscriber(CQuoteNotify *observer, int32_t period) {
  UI_THREAD_ONLY();
  m_klineObservers[period].push_back(observer);
  ++m_changes;
}

void CContract::RemoveKlineSubscriber(CQuoteNotify *observer, int32_t period) {
  UI_THREAD_ONLY();
  auto it = m_klineObservers.find(period);
  // Leaves the counter alone, since without a list for this period nothing was registered and
  // nothing changes.
  if (it == m_klineObservers.end()) return;
  EraseFirst(it->second, observer);
  ++m_changes;
}

void CContract::AddDetailSubscriber(CQuoteNotify *observer) {
  UI_THREAD_ONLY();
  m_detailObservers.push_back(observer);
  ++m_changes;
}

void CContract::RemoveDetailSubscriber(CQuoteNotify *observer) {
  UI_THREAD_ONLY();
  EraseFirst(m_detailObservers, observer);
  ++m_changes;
}

// The three notifications walk a copy of their list, so an observer may
// register or unregister (its own or another view's) inside its callback.
// While nothing has changed the copy is the list; once something has, an
// observer is called only while it is still registered, so one that left
// (or was destroyed) meanwhile is not reached.
void CContract::NotifyQuote(const quote::StkDataRq &quote) {
  UI_THREAD_ONLY();
  const std::vector<CQuoteNotify *> observers = m_quoteObservers;
  const uint64_t changes = m_changes;
  for (CQuoteNotify *observer : observers) {
    // The counter covers all lists of the contract, so a change to a K-line list also triggers the
    // lookup here; that costs a search but skips nobody still registered.
    if (m_changes != changes && !Contains(m_quoteObservers, observer)) continue;
    observer->OnQuote(quote, m_snapshot);
  }
  // Stored after the loop because the observers receive m_snapshot as the previous quote; stored
  // earlier, both arguments would show the new values and no view could see a difference.
  m_snapshot = quote;
}

void CContract::NotifyKline(const KlinePush &kline) {
  UI_THREAD_ONLY();
  auto it = m_klineObservers.find(kline.m_period);
  if (it == m_klineObservers.end()) return;
  const std::vector<CQuoteNotify *> observers = it->second;
  const uint64_t changes = m_changes;
  for (CQuoteNotify *observer : observers) {
    if (m_changes != changes) {
      // Looks the period up again because the live list must be checked, not the copy: a view that
      // moved from period 1 to period 5 during a push for period 1 is gone from this list and is
      // skipped.
      auto now = m_klineObservers.find(kline.m_period);
      if (now == m_klineObservers.end() || !Contains(now->second, observer)) continue;
    }
    observer->OnKline(kline);
  }
}

void CContract::NotifyDetail(const quote::QuoteFilledData &detail) {
  UI_THREAD_ONLY();
  const std::vector<CQuoteNotify *> observers = m_detailObservers;
  const uint64_t changes = m_changes;
  for (CQuoteNotify *observer : observers) {
    if (m_changes != changes && !Contains(m_detailObservers, observer)) continue;
    observer->OnDetail(detail);
  }
}

// ---- CCommodityNode ----

CContract *CCommodityNode::FindContract(SOUI::SStringW contractNo) {
  auto it = m_contracts.find(contractNo);
  return it == m_contracts.end() ? nullptr : &it->second;
}

void CCommodityNode::LoadContracts() {
  m_contracts.clear();
  std::vector<CContractRecord> rows;
  DBSelectContractsOfCommodity(m_info.m_id, rows);
  for (const CContractRecord &row : rows) {
    CContractInfo info = ContractInfoFrom(row, m_info);
    m_contracts.try_emplace(info.m_contractNo, info);  // keeps the first of equal keys, built in place
  }
}

bool CCommodityNode::operator<(const CCommodityNode &other) const {
  // The order number decides unless it ties: 2 comes before 10 whatever the commodity numbers are.
  if (m_info.m_orderNum != other.m_info.m_orderNum) return m_info.m_orderNum < other.m_info.m_orderNum;
  return m_info.m_commodityNo.Compare(other.m_info.m_commodityNo) < 0;
}

// ---- CExchangeNode ----

CCommodityNode *CExchangeNode::FindCommodity(SOUI::SStringW commodityNo) {
  auto it = m_commodities.find(commodityNo);
  return it == m_commodities.end() ? nullptr : &it->second;
}

void CExchangeNode::LoadCommodities() {
  m_commodities.clear();
  std::vector<CCategoryRecord> rows;
  DBSelectCategoriesOfExchange(m_info.m_exchangeNo.c_str(), rows);
  for (const CCategoryRecord &row : rows) {
    CCommodityNode node(CommodityInfoFrom(row, m_info));
    // Tested before loading, so a duplicate row costs no contract query and leaves the first node
    // and its contracts as they are.
    if (m_commodities.count(node.m_info.m_commodityNo) != 0) continue;  // the first row stays
    node.LoadContracts();
    // The key is copied into the map entry before the node is moved, as a pair builds its first
    // member before its second. Moving the node hands over its contract map without copying the
    // contracts.
    m_commodities.emplace(node.m_info.m_commodityNo, std::move(node));
  }
}

// ---- The tree ----

void LoadMarketTree() {
  UI_THREAD_ONLY();
  MarketTree.clear();
  std::vector<CExchangeRecord> rows;
  DBSelectExchanges(rows);
  for (const CExchangeRecord &row : rows) {
    CExchangeNode node(ExchangeInfoFrom(row));
    if (MarketTree.count(node.m_info.m_exchangeNo) != 0) continue;  // the first row stays
    // Must precede the move into MarketTree: the local node is filled here and is left emptied by
    // the move.
    node.LoadCommodities();
    MarketTree.emplace(node.m_info.m_exchangeNo, std::move(node));
  }
}

CExchangeNode *FindExchange(SOUI::SStringW exchangeNo) {
  UI_THREAD_ONLY();
  auto it = MarketTree.find(exchangeNo);
  return it == MarketTree.end() ? nullptr : &it->second;
}

CContract *FindContract(const SOUI::SStringW &exchangeNo, const SOUI::SStringW &commodityNo,
                        const SOUI::SStringW &contractNo) {
  CExchangeNode *exchange = FindExchange(exchangeNo);
  // A null from one level is carried to the next instead of being dereferenced, so an unknown
  // exchange or commodity ends as a null contract.
  CCommodityNode *commodity = exchange != nullptr ? exchange->FindCommodity(commodityNo) : nullptr;
  return commodity != nullptr ? commodity->FindContract(contractNo) : nullptr;
}

CContract *FindContractOf(const CContractInfo &info) {
  return FindContract(info.m_commodity.m_exchange.m_exchangeNo, info.m_commodity.m_commodityNo, info.m_contractNo);
}

CContract *FindContractOfKey(const std::wstring &key) {
  const size_t first = key.find(L'.');
  // A missing dot is passed on as npos, because npos + 1 wraps to 0 and would restart the search
  // at the beginning of the key.
  const size_t second = first == std::wstring::npos ? first : key.find(L'.', first + 1);
  const size_t third = second == std::wstring::npos ? second : key.find(L'.', second + 1);
  if (third == std::wstring::npos) return nullptr;
  // For "X.F.GC.2412" the dots are at 1, 3 and 6, giving "X", then two characters from 4, "GC",
  // then "2412" from 7. The type "F" is not used in the lookup.
  return FindContract(key.substr(0, first).c_str(), key.substr(second + 1, third - second - 1).c_str(),
                      key.substr(key.rfind(L'.') + 1).c_str());
}

CExchangeMap GetExchangeMap() {
  UI_THREAD_ONLY();
  // Contracts in the copy are separate objects: registering a view on one leaves the tree's own
  // observer lists unchanged.
  return MarketTree;
}
