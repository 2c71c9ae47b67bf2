// The chart history requests and the rows of their replies, without a
// window: which request a K-line period asks with, the contract key every
// request names, and the reading of the replies' "data" rows into K-line
// bars and time-sharing points.
//
// Requests (the REST service's generic entity; Param1 is always the key):
//
//   id  request            Param2        Param3           Param4  Param5
//   29  KlineTime          target id
//   30  KlineData          KType         "0"              "500"
//   31  KlineDataMore      KType         earliest bar     "500"
//   32  KlineCustom        Period        "0"              "500"   Flag
//   33  KlineCustomMore    Period        earliest bar     "500"   Flag
//
// Flag is the unit of a custom Period: 1 minutes, 2 hours, 3 days, 4 weeks,
// 5 months, 6 years. The K-line requests name their target in the entity's
// Tag. Reply rows hold JSON strings: "date" ("%d-%d-%d"), "time"
// ("%d:%d:%d"), "open", "high", "low", "close", "volume", "amount"; the
// rows are read from the last to the first, and rows that cannot be read
// are skipped one by one.
#pragma once

#include "chart/FsPoint.h"
#include "chart/KlineBar.h"

#include <rapidjson/document.h>
#include <soui/SString.h>

#include <vector>

struct CContractInfo;

// One K-line request: its id (30 to 33), its KType or Period, and its Flag
// (0 for the KType requests 30 and 31).
struct KlineRequestPlan {
  int requestId = 0;
  int type = 0;
  int flag = 0;
};

// The first-page request for `period` with the custom count `count`: the
// N-minute and N-day periods with an ordinary count become that ordinary
// period. False for a period code outside 0 to 13.
bool PlanFirstPage(int period, int count, KlineRequestPlan *plan);
// The older-bars request of a window of `period` with its own `count`; the
// custom periods keep their custom request whatever the count. False for a
// period code outside 0 to 13.
bool PlanOlderBars(int period, int count, KlineRequestPlan *plan);

// "%s,%c,%s,%s" of exchange, commodity type, commodity and contract
// numbers; a main contract's number is written "0000".
SOUI::SStringW ContractKey(const SOUI::SStringW &exchangeNo, int commodityType, const SOUI::SStringW &commodityNo,
                           const SOUI::SStringW &contractNo, bool isMain);
SOUI::SStringW ContractKey(const CContractInfo &contract);

// The bars of a K-line reply's "data" (anything but an array gives none),
// newest row first as the reply lists them read last to first. Rows dated
// before 1970 or at a time that does not exist are skipped; volume and
// amount are clamped to 32 bits.
std::vector<CKlineBar> ReadKlineBars(const rapidjson::Value &data);
// The points of a time-sharing reply's "data": price the row's "close",
// volume its "volume"; of rows of one time the later in "data" is kept.
CFsPointSet ReadTimeSharePoints(const rapidjson::Value &data);
