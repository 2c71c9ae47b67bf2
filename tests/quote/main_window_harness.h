// Plays the main window's part on the road of one quote: its event map takes
// the quote session's push events on the UI thread, looks the contract up in
// the market tree by the push's three key texts and hands the push to it.
// Pushes for unknown contracts are dropped.
#pragma once

#include <soui/EventMap.h>
#include <soui/TAutoEventMapReg.h>

#include "Common/AppEvents.h"
#include "Utils/Encoding.h"
#include "Common/MarketModel.h"

class MainWindowHarness : public SOUI::TAutoEventMapReg<MainWindowHarness> {
 public:
  static CContract *Find(const SOUI::SStringW &exchangeNo, const SOUI::SStringW &commodityNo,
                         const SOUI::SStringW &contractNo) {
    CExchangeNode *exchange = FindExchange(exchangeNo);
    if (exchange == nullptr) return nullptr;
    CCommodityNode *commodity = exchange->FindCommodity(commodityNo);
    if (commodity == nullptr) return nullptr;
    return commodity->FindContract(contractNo);
  }

  void OnQuote(SOUI::EventArgs *e) {
    // The window works on its own copy of the push (kept from one push to the
    // next, so that its storage is reused).
    quote::StkDataRq &pushed = m_pushed;
    pushed.CopyFrom(SOUI::sobj_cast<EventQuote>(e)->m_quote);
    const quote::ContractInfo &key = pushed.contract();
    CContract *contract = Find(AnsiToWide(key.commodity().exchangeno()).c_str(),
                               AnsiToWide(key.commodity().commodityno()).c_str(),
                               AnsiToWide(key.contractno1()).c_str());
    ++quotes;
    if (contract != nullptr) contract->NotifyQuote(pushed);
  }
  void OnQuoteKline(SOUI::EventArgs *e) {
    KlinePush bar = SOUI::sobj_cast<EventQuoteKline>(e)->m_kline;
    ++klines;
    if (CContract *contract = Find(bar.m_exchangeNo, bar.m_commodityNo, bar.m_contractNo)) contract->NotifyKline(bar);
  }
  void OnQuoteDetail(SOUI::EventArgs *e) {
    quote::QuoteFilledData fill = SOUI::sobj_cast<EventQuoteDetail>(e)->m_detail;
    ++details;
    CContract *contract = Find(AnsiToWide(fill.exchangeno()).c_str(), AnsiToWide(fill.commodityno()).c_str(),
                               AnsiToWide(fill.contractno()).c_str());
    if (contract != nullptr) contract->NotifyDetail(fill);
  }
  void OnConnected(SOUI::EventArgs *) { ++connected; }
  void OnDisconnected(SOUI::EventArgs *) { ++disconnected; }
  void OnDelay(SOUI::EventArgs *e) { delays.push_back(SOUI::sobj_cast<EventQuoteDelay>(e)->m_text.str()); }

  EVENT_MAP_BEGIN()
    EVENT_HANDLER(EventQuote::EventID, OnQuote)
    EVENT_HANDLER(EventQuoteKline::EventID, OnQuoteKline)
    EVENT_HANDLER(EventQuoteDetail::EventID, OnQuoteDetail)
    EVENT_HANDLER(EventQuoteFrontConnected::EventID, OnConnected)
    EVENT_HANDLER(EventQuotFrontDisconnected::EventID, OnDisconnected)
    EVENT_HANDLER(EventQuoteDelay::EventID, OnDelay)
  EVENT_MAP_END()

  quote::StkDataRq m_pushed;
  int quotes = 0, klines = 0, details = 0;
  int connected = 0, disconnected = 0;
  std::vector<std::wstring> delays;
};

// The quote-session events, declared on the notify centre as start-up does.
inline void AddQuoteSessionEvents(SOUI::SNotifyCenter &center) {
  center.addEvent(EventQuoteFrontConnected::EventID, EventQuoteFrontConnected::GetClassName());
  center.addEvent(EventQuotFrontDisconnected::EventID, EventQuotFrontDisconnected::GetClassName());
  center.addEvent(EventQuote::EventID, EventQuote::GetClassName());
  center.addEvent(EventQuoteKline::EventID, EventQuoteKline::GetClassName());
  center.addEvent(EventQuoteDetail::EventID, EventQuoteDetail::GetClassName());
  center.addEvent(EventQuoteDelay::EventID, EventQuoteDelay::GetClassName());
}
