// Builds a market tree node by node for tests of what is shown of it (the
// quote view's tabs and board): exchanges, commodities of type 'F' and
// contracts whose code is the commodity number followed by the contract
// number and whose name is the commodity name followed by it. Tests clear
// MarketTree when done. UI thread only, like the tree.
#pragma once

#include <cstdint>

#include "Common/MarketModel.h"

inline CExchangeNode &AddTreeExchange(const wchar_t *no, const wchar_t *name, int orderNum, int64_t id) {
  CExchangeInfo info;
  info.m_id = id;
  info.m_exchangeNo = no;
  info.m_exchangeName = name;
  info.m_orderNum = orderNum;
  return MarketTree.try_emplace(no, info).first->second;
}

inline CCommodityNode &AddTreeCommodity(CExchangeNode &exchange, const wchar_t *no, const wchar_t *name, int orderNum,
                                        double tick = 1) {
  CCommodityInfo info;
  info.m_exchange = exchange.m_info;
  info.m_commodityType = 'F';
  info.m_commodityNo = no;
  info.m_commodityName = name;
  info.m_orderNum = orderNum;
  info.m_tickSize = tick;
  return exchange.m_commodities.try_emplace(no, info).first->second;
}

inline void AddTreeContract(CCommodityNode &commodity, const wchar_t *no, int64_t id, bool isMain = false) {
  CContractInfo info;
  info.m_contractId = id;
  info.m_commodity = commodity.m_info;
  info.m_contractNo = no;
  info.m_contractCode = commodity.m_info.m_commodityNo + no;
  info.m_contractName = commodity.m_info.m_commodityName + no;
  info.m_isMain = isMain;
  commodity.m_contracts.try_emplace(no, info);
}
