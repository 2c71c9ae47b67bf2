// Reading the replies of the history and settlement searches into list rows:
// the fund statement (requests 39 and 42), the cash flow (41), past fills
// (40 and 43), the closed positions (44) and the held positions (45).
//
// Unlike the trade lists' replies, these are read key by key: a key that is
// missing, null or of another JSON type leaves its field empty or 0, and
// the rest of the element is still read. Texts are UTF-8 and come out as
// wide text; an integer field takes any JSON number that fits 32 bits, its
// fraction cut toward zero. Array elements that are not objects are
// skipped. A reply that is not an object, or whose list is not an array,
// gives no rows. Nothing here throws.
#pragma once

#include "Window/Adapter/DealsMcAdapter.h"
#include "Window/Adapter/FundMcAdapter.h"
#include "Window/Adapter/SettlementAdapters.h"

#include <rapidjson/document.h>

#include <optional>
#include <vector>

// The one statement row of "data" (an object); a missing or mistyped "data"
// reads as a row of zeros. Nothing for a reply that is not an object.
std::optional<CFundRow> ReadFundStatement(const rapidjson::Value &reply);
// Whether all ten numbers of a statement row are exactly 0.
bool IsEmptyFundStatement(const CFundRow &row);
// One row per object of "data"."Params", in order: cash in and out, the
// currency and the time; its other numbers 0.
std::vector<CFundRow> ReadCashFlowRows(const rapidjson::Value &reply);
// One fill per object of "data" with its time, newest first by "MatchTime"
// (rows of one second in no set order; unreadable times last). The contract
// is "CommodityNo" followed by "ContractNo" when both are present, else
// empty.
std::vector<TimedRow<CDealsRow>> ReadHistoryFillRows(const rapidjson::Value &reply);
// One closed position per object of "data", in order.
std::vector<CCloseDetailRow> ReadCloseDetailRows(const rapidjson::Value &reply);
// One held position per object of "data", in order.
std::vector<CHoldDetailRow> ReadHoldDetailRows(const rapidjson::Value &reply);
