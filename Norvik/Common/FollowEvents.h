// The follower accounts' events and the rows they carry: a follower
// connection (Window/MAccounts/AccountNodify.h) fires EventAccountST at every
// change of its sign-in state and one EventPosition, EventOrder or EventTrade
// with all rows of a query once its last answer is in. All four are fired
// from the account's library thread with FireEventAsync; handlers run on the
// UI thread and own nothing of the connection (the rows are copies).
//
// Numbering: Norvik numbers them 10000051 to 10000054 among its other
// events; Pellar, which has no others, 10000001 to 10000004 and calls the
// query events by shorter names. A program chooses when it is built: the
// follow module built with NORVIK_FOLLOW_EVENTS_PELLAR defined takes Pellar's.
#pragma once

#include <soui/SString.h>

#include <cstdint>
#include <vector>

#include "Common/EventClass.h"

// One position of a follower account. Codes are CTP character codes held
// in an int.
struct CMPositionRow {
  SOUI::SStringW account;
  SOUI::SStringW contract;
  int32_t direction = 0;     // PosiDirection: '2' long, '3' short
  int32_t quantity = 0;
  double openAverage = 0;    // 0 when the product or a divisor is unknown
  double profit = 0;
  double margin = 0;
  double priceTick = 0;      // 0 when the product is unknown
};

// One order of a follower account.
struct CMOrderRow {
  SOUI::SStringW account;
  SOUI::SStringW contract;
  int32_t direction = 0;     // '0' buy, '1' sell
  SOUI::SStringW offsetFlags;
  int32_t quantity = 0;
  double price = 0;
  double priceTick = 0;
  int32_t status = 0;        // OrderStatus
  SOUI::SStringW orderSysId;
  int64_t insertTime = 0;    // seconds since 1970, from local date and time; 0 when not a valid time
};

// One fill of a follower account.
struct CMTradeRow {
  SOUI::SStringW account;
  SOUI::SStringW contract;
  SOUI::SStringW tradeId;
  SOUI::SStringW orderSysId;
  int32_t direction = 0;
  SOUI::SStringW offsetFlag;  // the one character of OffsetFlag
  int32_t quantity = 0;
  double price = 0;
  double priceTick = 0;
  int64_t tradeTime = 0;      // as CMOrderRow::insertTime
};

#if defined(NORVIK_FOLLOW_EVENTS_PELLAR)
#define NORVIK_FOLLOW_EVENT(norvikId, norvikName, pellarId, pellarName) pellarId, pellarName
#else
#define NORVIK_FOLLOW_EVENT(norvikId, norvikName, pellarId, pellarName) norvikId, norvikName
#endif

// Expands the id and name pair before NORVIK_EVENT takes its arguments apart.
#define NORVIK_FOLLOW_EVENT_CLASS(theclass, numbering, ...) NORVIK_EVENT(theclass, numbering, __VA_ARGS__)

NORVIK_FOLLOW_EVENT_CLASS(EventAccountST,
                          NORVIK_FOLLOW_EVENT(10000051, L"on_event_accountst", 10000001, L"on_event_accountst"),
                          SOUI::SStringW m_state;)  // the follower account's new state text
NORVIK_FOLLOW_EVENT_CLASS(EventPosition,
                          NORVIK_FOLLOW_EVENT(10000052, L"on_event_mposition", 10000002, L"on_event_position"),
                          std::vector<CMPositionRow> m_rows;)
NORVIK_FOLLOW_EVENT_CLASS(EventOrder,
                          NORVIK_FOLLOW_EVENT(10000053, L"on_event_morder", 10000003, L"on_event_order"),
                          std::vector<CMOrderRow> m_rows;)
NORVIK_FOLLOW_EVENT_CLASS(EventTrade,
                          NORVIK_FOLLOW_EVENT(10000054, L"on_event_mtrade", 10000004, L"on_event_trade"),
                          std::vector<CMTradeRow> m_rows;)

#undef NORVIK_FOLLOW_EVENT_CLASS
#undef NORVIK_FOLLOW_EVENT
