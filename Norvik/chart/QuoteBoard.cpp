/*
 * Turns the market tree into what a quote view lists: the exchanges sorted for the tab strip, the
 * layout text of one tab and the rows of one exchange's board. The sorts work on pointers into the
 * tree, so an exchange order is usable only while the tree stays as it is, whereas the rows are
 * copies. A tab's name attribute carries the exchange number, by which its rows are looked up
 * later.
 */
#include "chart/QuoteBoard.h"

#include "Utils/XmlText.h"

#include <algorithm>

std::vector<const CExchangeInfo *> ExchangeTabOrder(const CExchangeMap &tree) {
  std::vector<const CExchangeInfo *> order;
  order.reserve(tree.size());
  for (const auto &entry : tree) order.push_back(&entry.second.m_info);
  std::sort(order.begin(), order.end(), [](const CExchangeInfo *a, const CExchangeInfo *b) {
    // With order numbers A 5, B 9 and C 5 the result is B, C, A: the tie is broken by the swapped
    // comparison below.
    if (a->m_orderNum != b->m_orderNum) return a->m_orderNum > b->m_orderNum;
    return b->m_exchangeNo < a->m_exchangeNo;
  });
  return order;
}

SOUI::SStringW ExchangeTabXml(const CExchangeInfo &exchange) {
  SOUI::SStringW xml;
  xml.Format(
      L"<radio2 skin =\"skin_tab_bottom\" focusSkin=\"skin_null\" name=\"%s\" data=\"%I64d\" "
      L"pos=\"[0,2,@102,@21\" colorTextHover=\"#1D4AD5\" colorTextPush=\"#1D4AD5\">"
      L"<text pos=\"0,0,-0,-0\" text=\"%s\" align=\"center\" valign=\"middle\"/></radio2>",
      XmlEscaped(exchange.m_exchangeNo.c_str()).c_str(), static_cast<long long>(exchange.m_id),
      XmlEscaped(exchange.m_exchangeName.c_str()).c_str());
  return xml;
}

std::vector<CContractInfo> BoardRows(const CExchangeNode &exchange) {
  std::vector<const CCommodityNode *> commodities;
  commodities.reserve(exchange.m_commodities.size());
  for (const auto &entry : exchange.m_commodities) commodities.push_back(&entry.second);
  std::sort(commodities.begin(), commodities.end(),
            [](const CCommodityNode *a, const CCommodityNode *b) { return *a < *b; });

  size_t count = 0;  // every contract, and a main row per commodity at most
  for (const CCommodityNode *commodity : commodities) count += commodity->m_contracts.size() + 1;
  std::vector<CContractInfo> rows;
  rows.reserve(count);
  // The sort above is ascending, so walking it backwards puts the highest commodity first.
  for (auto it = commodities.rbegin(); it != commodities.rend(); ++it) {
    const CCommodityNode &commodity = **it;
    for (const auto &entry : commodity.m_contracts) {
      if (!entry.second.m_info.m_isMain) continue;
      rows.push_back(entry.second.m_info);
      rows.back().m_contractName = commodity.m_info.m_commodityName + L"主";
      break;
    }
    for (const auto &entry : commodity.m_contracts) {
      rows.push_back(entry.second.m_info);
      // Cleared on the copy, not in the tree. With contracts 01, 02 (main) and 03 the rows are 02
      // as alias, 01, 02, 03.
      rows.back().m_isMain = false;
    }
  }
  return rows;
}
