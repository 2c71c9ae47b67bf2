// Reading the watch list the trading back-end returns (request 17).
//
// Every element of "data" must carry "ExchangeNo" (text), "CommodityType"
// (a number that fits 32 bits, its fraction cut), "CommodityNo" (text),
// "IsMain" (true or false) and "Contracts", an object with "ContractNo" and
// "ContractCode" (texts). An element that lacks one of them, or has one of
// another JSON type, is skipped. Texts are UTF-8 and come out as wide text.
// Nothing here throws.
#pragma once

#include "Utils/DBRecords.h"

#include <soui/SString.h>

#include <rapidjson/document.h>

#include <optional>
#include <vector>

// One entry of the server's list.
struct CFavouriteEntry {
  // The local table's row: its contract number is "ContractCode".
  COptionalRecord row;
  // "ContractNo": the contract's key within its commodity in the market tree.
  SOUI::SStringW contractNo;
};

// The entries of "data", in order; nothing when the reply is not an object
// or its "data" is not an array (an empty array is an empty list).
std::optional<std::vector<CFavouriteEntry>> ReadFavouriteEntries(const rapidjson::Value &reply);
