// What the quote view shows of the market tree, without a window: the order
// of its exchange tabs, the run-time XML of one tab and the board rows of
// one exchange.
//
// Pure functions over the tree they are given; they read it and keep
// nothing. UI thread, like the tree.
#pragma once

#include <vector>

#include "Common/MarketModel.h"

// The exchanges of `tree` in tab order: the highest order number first,
// equal order numbers by exchange number, the highest first. Every exchange
// gets a place, also several with one order number.
std::vector<const CExchangeInfo *> ExchangeTabOrder(const CExchangeMap &tree);

// Width of one exchange tab; each follows the previous one directly. The
// quote view widens a tab whose name needs more, so that the name shows
// whole.
constexpr int kExchangeTabWidth = 102;

// The XML from which one exchange tab (a "radio2" of 102 by 21 pixels) is
// built: named after the exchange number, its data the exchange id, its text
// the exchange name. Both texts are escaped for XML, so that a name holding
// '&', '<' or a quote is shown as it stands instead of breaking the tab.
SOUI::SStringW ExchangeTabXml(const CExchangeInfo &exchange);

// The board rows of one exchange. Commodities come by order number, the
// highest first, and equal order numbers by commodity number, the highest
// first. Each commodity with a main contract starts with its alias row: a
// copy of the first main contract (by contract number) named with the
// commodity name and "主", is-main set. Then every contract of the commodity
// in contract-number order, is-main cleared, so the main contract shows
// twice.
std::vector<CContractInfo> BoardRows(const CExchangeNode &exchange);
