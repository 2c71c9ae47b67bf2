// The program's application events: one class per message between its parts,
// each with a fixed id and name (the vocabulary firers and handlers share) and
// its payload members in a fixed order.
//
// How each is fired:
// - Sessions and worker threads (quote, trade, follower accounts, the update
//   download) create the event on the heap with no sender, fill the whole
//   payload, hand it to SNotifyCenter::FireEventAsync and release their own
//   reference; handlers run on the UI thread.
// - List adapters build it on the stack and use SNotifyCenter::FireEventSync.
// - Widgets build it on the stack with themselves as sender and fire it on
//   their own event set; the host window tells senders apart by name.
//
// A new event has empty texts and zero numbers; its firer fills the rest.
// A contract key stands for the four members exchange number, commodity
// number, commodity type (a character code) and contract number.
#pragma once

#include <soui/EventArgs.h>
#include <soui/SString.h>

#include <cstdint>

#include "Common/EventClass.h"
#include "Common/FollowEvents.h"
#include "Common/quote.pb.h"
#include "Utils/MarketInfo.h"
#include "Utils/PushRecords.h"

// ---- View and chart events (owner events of the quote and chart windows) ----

NORVIK_EVENT(EventLButtonDBClick, 10000002, L"on_mouse_lbutton_dbclick",
             int32_t m_x = 0;  // the double-click point
             int32_t m_y = 0;)
NORVIK_EVENT(EventHorScrollBegin, 10000003, L"on_hor_scroll_begin")
NORVIK_EVENT(EventAddToChoice, 10000004, L"on_add_to_choice",
             SOUI::SStringW m_exchangeNo;
             SOUI::SStringW m_commodityNo;
             int32_t m_commodityType = 0;
             SOUI::SStringW m_contractCode;
             int32_t m_isMain = 0;)
NORVIK_EVENT(EventDelToChoice, 10000005, L"on_del_to_choice",
             SOUI::SStringW m_exchangeNo;
             SOUI::SStringW m_commodityNo;
             int32_t m_commodityType = 0;
             SOUI::SStringW m_contractCode;
             int32_t m_isMain = 0;)
NORVIK_EVENT(EventSpinButtonUp, 10000006, L"on_spin_button_up")
NORVIK_EVENT(EventSpinButtonDown, 10000007, L"on_spin_button_down")
NORVIK_EVENT(EventKCycle, 10000008, L"on_kcycle",
             int32_t m_period = 0;         // K-line period code
             int32_t m_customCount = 0;)  // N of the custom periods 9 and 13
NORVIK_EVENT(EventViewWndGetData, 10000009, L"on_view_select_change",
             CContractInfo m_contract;)
NORVIK_EVENT(EventViewWndTrade, 10000010, L"on_view_trade",
             CContractInfo m_contract;)
NORVIK_EVENT(EventFsWndGetData, 10000011, L"on_fs_getdata")
NORVIK_EVENT(EventKlWndGetData, 10000012, L"on_kl_getdata",
             SOUI::SStringW m_exchangeNo;
             SOUI::SStringW m_commodityNo;
             int32_t m_commodityType = 0;
             SOUI::SStringW m_contractNo;
             int32_t m_period = 0;
             bool m_isMain = false;)
NORVIK_EVENT(EventFSView, 10000013, L"on_show_fs",
             SOUI::SStringW m_exchangeNo;
             SOUI::SStringW m_commodityNo;
             int32_t m_commodityType = 0;
             SOUI::SStringW m_contractNo;)
NORVIK_EVENT(EventKLView, 10000014, L"on_show_kl",
             SOUI::SStringW m_exchangeNo;
             SOUI::SStringW m_commodityNo;
             int32_t m_commodityType = 0;
             SOUI::SStringW m_contractNo;)
NORVIK_EVENT(EventAnyPeriod, 10000023, L"on_any_period",
             int32_t m_period = 0;)
NORVIK_EVENT(EventKPeriodReset, 10000024, L"on_kperiod_reset")
NORVIK_EVENT(EventIdxUpdate, 10000025, L"on_idx_update",
             SOUI::SStringW m_idxName;)  // "ma", "boll", "macd", "vol" ...

// ---- Draw-order and list events ----

NORVIK_EVENT(EventDrawOrder, 10000015, L"on_draw_order",
             SOUI::SStringW m_contractKey;
             int32_t m_hands = 0;
             int32_t m_orderType = 0;    // 1 buy open, 2 sell open, 3 buy close, 4 sell close
             int32_t m_priceMethod = 0;  // 1 line price, 2 counter price, 3 over price, 4 market
             double m_price = 0;)        // price at the drawn line
NORVIK_EVENT(EventDrawOrderUpdate, 10000016, L"on_draw_order_update",
             int64_t m_drawOrderId = 0;
             double m_price = 0;)
NORVIK_EVENT(EventDrawOrderAtt, 10000017, L"on_draw_order_att",
             int64_t m_drawOrderId = 0;
             SOUI::SStringW m_contractKey;
             int32_t m_hands = 0;
             int32_t m_orderType = 0;
             int32_t m_priceMethod = 0;
             double m_price = 0;
             double m_currentPrice = 0;  // the chart's current price
             int32_t m_direction = 0;    // 1: triggers at or above the price, 0: below
             bool m_triggered = false;)
NORVIK_EVENT(EventDrawOrderFail, 10000018, L"on_draw_order_fail",
             SOUI::SStringW m_message;)
NORVIK_EVENT(EventDrawOrderDelete, 10000019, L"on_draw_order_delete",
             int64_t m_drawOrderId = 0;)
NORVIK_EVENT(EventDrawOrderDeleteAll, 10000020, L"on_draw_order_delete_all",
             SOUI::SStringW m_contractKey;)
NORVIK_EVENT(EventConDBClick, 10000021, L"on_con_dbclick")
NORVIK_EVENT(EventConDel, 10000022, L"on_con_del",
             int64_t m_id = 0;)  // the conditional order's id
NORVIK_EVENT(EventOrderDbClick, 10000063, L"on_event_order_dbclick")

// ---- Trade-session events (async) ----

NORVIK_EVENT(EventFrontConnected, 10000026, L"on_event_front_connected")
NORVIK_EVENT(EventFrontDisconnected, 10000027, L"on_event_front_disconnected")
NORVIK_EVENT(EventLogin, 10000028, L"on_event_login",
             bool m_success = false;
             SOUI::SStringW m_message;)  // the server's text when refused
NORVIK_EVENT(EventLogout, 10000029, L"on_event_logout",
             int32_t m_logoutType = 0;  // 0 UNIVERSAL, 1 INITIATIVE, 2 PASSIVE
             SOUI::SStringW m_message;
             bool m_failed = false;)  // refused or unreadable: no logout took place
NORVIK_EVENT(EventFundUpdate, 10000030, L"on_event_fund_update")  // figures are in CUserInfo
NORVIK_EVENT(EventOrderUpdate, 10000031, L"on_event_order_update",
             OrderPush m_order;)
NORVIK_EVENT(EventTradeUpdate, 10000032, L"on_event_trade_update")
NORVIK_EVENT(EventPositionUpdate, 10000033, L"on_event_position_update",
             PositionPush m_position;)
NORVIK_EVENT(EventPositionFloat, 10000034, L"on_event_position_float",
             PositionFloat m_positionFloat;)
NORVIK_EVENT(EventDelay, 10000035, L"on_event_delay",
             SOUI::SStringW m_text;)  // "%s:PING %dms"

// ---- Quote-session events (async) ----

NORVIK_EVENT(EventQuoteFrontConnected, 10000056, L"on_event_quote_connected")
NORVIK_EVENT(EventQuotFrontDisconnected, 10000057, L"on_event_quote_disconnected")
NORVIK_EVENT(EventQuote, 10000058, L"on_event_quote",
             quote::StkDataRq m_quote;)  // a copy of the pushed snapshot
NORVIK_EVENT(EventQuoteKline, 10000059, L"on_event_quote_kline",
             KlinePush m_kline;)
NORVIK_EVENT(EventQuoteDetail, 10000060, L"on_event_quote_detail",
             quote::QuoteFilledData m_detail;)  // a copy of the pushed fill
NORVIK_EVENT(EventQuoteDelay, 10000061, L"on_event_quote_delay",
             SOUI::SStringW m_text;)  // "%s:PING %dms"

// ---- Multi-account and update events (async) ----

// EventAccountST (10000051) and the follower accounts' query events
// (10000052 to 10000054): Common/FollowEvents.h.
NORVIK_EVENT(EventDownLoadUpdate, 10009990, L"on_log_roll",
             SOUI::SStringW m_path;  // the installer's file
             int32_t m_state = 0;    // 0 a chunk was written, 1 failed, 2 finished
             double m_total = 0;     // bytes
             double m_received = 0;) // bytes

// An id reserved without a class: the start-up screen declares it with the
// notify centre, and nothing fires it.
enum { kEventHttpRequestId = 10000045 };
inline constexpr wchar_t kEventHttpRequestName[] = L"on_event_http_request";
