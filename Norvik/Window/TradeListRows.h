// Reading the trade-list replies of today's fills, of the two order
// queries and of the conditional-order query into list rows, newest first.
//
// Each element of the reply's "data" must carry every key of its record
// with its JSON type (see ReplyObjectReader); an element that does not is
// skipped, and a reply with skipped elements writes one warning line. A
// "data" that is missing, null or not an array gives no rows. Rows whose
// time does not read as "year-month-day hour:minute:second" come after the
// readable ones. Nothing here throws.
#pragma once

#include "Window/Adapter/DealsMcAdapter.h"
#include "Window/Adapter/OrdersMcAdapter.h"
#include "Window/Adapter/TjdAdapter.h"

#include <rapidjson/document.h>

#include <vector>

// Today's fills (request 28) with their times; the contract is the commodity
// number followed by the contract number.
std::vector<TimedRow<CDealsRow>> ReadFillRows(const rapidjson::Value &reply);
// Today's or the cancellable orders (requests 14 and 15), by "CreateTime".
std::vector<COrderRow> ReadOrderRows(const rapidjson::Value &reply);
// The conditional orders (request 52), every status, by "CreateAt".
std::vector<CConditionOrderRow> ReadConditionOrderRows(const rapidjson::Value &reply);
