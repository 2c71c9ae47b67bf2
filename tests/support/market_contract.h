// Puts one contract into the process's market tree, with its exchange and
// commodity when they are missing (an existing commodity keeps its tick
// size). Tests and benchmarks that need a contract to be known call it and
// clear MarketTree when done. UI thread only, like the tree.
#pragma once

#include "Common/MarketModel.h"

inline CContract &AddMarketContract(const wchar_t *exchangeNo, int commodityType, const wchar_t *commodityNo,
                                    const wchar_t *contractNo, double tickSize) {
  CExchangeInfo exchange;
  exchange.m_exchangeNo = exchangeNo;
  CCommodityInfo commodity;
  commodity.m_exchange = exchange;
  commodity.m_commodityType = commodityType;
  commodity.m_commodityNo = commodityNo;
  commodity.m_tickSize = tickSize;
  CContractInfo contract;
  contract.m_commodity = commodity;
  contract.m_contractNo = contractNo;
  return MarketTree.try_emplace(exchangeNo, exchange)
      .first->second.m_commodities.try_emplace(commodityNo, commodity)
      .first->second.m_contracts.try_emplace(contractNo, contract)
      .first->second;
}
