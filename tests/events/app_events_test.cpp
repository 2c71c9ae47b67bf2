// The application events: the shared vocabulary of ids and names, the payload
// each starts with, and the crossing from a worker thread to the UI thread.
#include <gtest/gtest.h>
#include <soui/SMessageLoop.h>
#include <soui/SNotifyCenter.h>
#include <soui/TAutoEventMapReg.h>
#include <soui/EventMap.h>

#include <atomic>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Common/AppEvents.h"
#include "support/private_runtime_folder.h"

namespace {

// The notify centre's window opens this process's session socket.
PrivateRuntimeFolder g_runtimeFolder;

// One expected event: its id, its name and a factory for it. Each call of make builds a fresh
// event whose first reference belongs to the caller, who must give it back with Release.
struct EventRow {
  int id;
  std::wstring name;
  std::function<SOUI::EventArgs *()> make;  // a new event with no sender
};

// Fills a row for event class T. T appears only inside the lambda's body, so classes of different
// types fit in one vector. T must be constructible from a null sender and convert to
// SOUI::EventArgs *.
template <class T>
EventRow Row(int id, const wchar_t *name) {
  return {id, name, [] { return new T(nullptr); }};
}

// The expected table, built on the first call and shared by later ones. Ids and names are written
// out because neither can be derived: the ids have gaps (10000035 is followed by 10000051), and a
// name need not resemble its class, as with EventDownLoadUpdate and on_log_roll. An event class
// without a row here is not checked by the table test.
const std::vector<EventRow> &AllEvents() {
  static const std::vector<EventRow> rows = {
      Row<EventLButtonDBClick>(10000002, L"on_mouse_lbutton_dbclick"),
      Row<EventHorScrollBegin>(10000003, L"on_hor_scroll_begin"),
      Row<EventAddToChoice>(10000004, L"on_add_to_choice"),
      Row<EventDelToChoice>(10000005, L"on_del_to_choice"),
      Row<EventSpinButtonUp>(10000006, L"on_spin_button_up"),
      Row<EventSpinButtonDown>(10000007, L"on_spin_button_down"),
      Row<EventKCycle>(10000008, L"on_kcycle"),
      Row<EventViewWndGetData>(10000009, L"on_view_select_change"),
      Row<EventViewWndTrade>(10000010, L"on_view_trade"),
      Row<EventFsWndGetData>(10000011, L"on_fs_getdata"),
      Row<EventKlWndGetData>(10000012, L"on_kl_getdata"),
      Row<EventFSView>(10000013, L"on_show_fs"),
      Row<EventKLView>(10000014, L"on_show_kl"),
      Row<EventDrawOrder>(10000015, L"on_draw_order"),
      Row<EventDrawOrderUpdate>(10000016, L"on_draw_order_update"),
      Row<EventDrawOrderAtt>(10000017, L"on_draw_order_att"),
      Row<EventDrawOrderFail>(10000018, L"on_draw_order_fail"),
      Row<EventDrawOrderDelete>(10000019, L"on_draw_order_delete"),
      Row<EventDrawOrderDeleteAll>(10000020, L"on_draw_order_delete_all"),
      Row<EventConDBClick>(10000021, L"on_con_dbclick"),
      Row<EventConDel>(10000022, L"on_con_del"),
      Row<EventAnyPeriod>(10000023, L"on_any_period"),
      Row<EventKPeriodReset>(10000024, L"on_kperiod_reset"),
      Row<EventIdxUpdate>(10000025, L"on_idx_update"),
      Row<EventFrontConnected>(10000026, L"on_event_front_connected"),
      Row<EventFrontDisconnected>(10000027, L"on_event_front_disconnected"),
      Row<EventLogin>(10000028, L"on_event_login"),
      Row<EventLogout>(10000029, L"on_event_logout"),
      Row<EventFundUpdate>(10000030, L"on_event_fund_update"),
      Row<EventOrderUpdate>(10000031, L"on_event_order_update"),
      Row<EventTradeUpdate>(10000032, L"on_event_trade_update"),
      Row<EventPositionUpdate>(10000033, L"on_event_position_update"),
      Row<EventPositionFloat>(10000034, L"on_event_position_float"),
      Row<EventDelay>(10000035, L"on_event_delay"),
      Row<EventAccountST>(10000051, L"on_event_accountst"),
      Row<EventPosition>(10000052, L"on_event_mposition"),
      Row<EventOrder>(10000053, L"on_event_morder"),
      Row<EventTrade>(10000054, L"on_event_mtrade"),
      Row<EventQuoteFrontConnected>(10000056, L"on_event_quote_connected"),
      Row<EventQuotFrontDisconnected>(10000057, L"on_event_quote_disconnected"),
      Row<EventQuote>(10000058, L"on_event_quote"),
      Row<EventQuoteKline>(10000059, L"on_event_quote_kline"),
      Row<EventQuoteDetail>(10000060, L"on_event_quote_detail"),
      Row<EventQuoteDelay>(10000061, L"on_event_quote_delay"),
      Row<EventOrderDbClick>(10000063, L"on_event_order_dbclick"),
      Row<EventDownLoadUpdate>(10009990, L"on_log_roll"),
  };
  return rows;
}

// Builds one event per row and compares what it says about itself with the row. Ids and names are
// also gathered in sets, which shows after the loop that no two rows share either.
TEST(AppEventsTest, EveryClassHasItsFixedIdAndName) {
  std::set<int> ids;
  std::set<std::wstring> names;
  for (const EventRow &row : AllEvents()) {
    // Adds the row's name to a failure message, since the expectations below are the same lines
    // for all rows.
    SCOPED_TRACE(row.name);
    SOUI::EventArgs *e = row.make();
    EXPECT_EQ(e->GetID(), row.id);
    EXPECT_EQ(std::wstring(e->GetName()), row.name);
    EXPECT_EQ(std::wstring(e->GetObjectClass()), row.name);
    EXPECT_TRUE(e->IsClass(row.name.c_str()));
    EXPECT_TRUE(e->IsClass(L"eventargs"));  // the kit's base answers for itself
    // Guards against an IsClass that says yes to everything, which the two checks above would not
    // notice.
    EXPECT_FALSE(e->IsClass(L"on_event_none"));
    // Nothing fired from a network thread has a sender.
    EXPECT_EQ(e->sender, nullptr);
    EXPECT_EQ(e->idFrom, 0);
    EXPECT_EQ(e->nameFrom, nullptr);
    // Gives back the reference that make handed out; e must not be used after this.
    e->Release();
    ids.insert(row.id);
    names.insert(row.name);
  }
  // A set drops duplicates, so two rows with the same id would leave it one smaller than the
  // table.
  EXPECT_EQ(ids.size(), AllEvents().size());
  EXPECT_EQ(names.size(), AllEvents().size());
  EXPECT_EQ(std::wstring(kEventHttpRequestName), L"on_event_http_request");
  // The HTTP request event has constants but no row, so its id is checked separately for a clash
  // with the table's ids.
  EXPECT_EQ(ids.count(kEventHttpRequestId), 0u);
}

// sobj_cast must yield null for a sibling class and not just for an unrelated object, because
// handlers receive a plain EventArgs and rely on the cast to find the payload. The event is a
// local variable, so it is not released.
TEST(AppEventsTest, ClassTestsTellTheEventsApart) {
  EventQuote quote(nullptr);
  EXPECT_NE(SOUI::sobj_cast<EventQuote>(&quote), nullptr);
  EXPECT_EQ(SOUI::sobj_cast<EventQuoteKline>(&quote), nullptr);
  EXPECT_EQ(SOUI::sobj_cast<EventQuoteDetail>(&quote), nullptr);
}

// True when the addresses rise in the order given: the members lie in that
// order in the object.
template <class... M>
bool InOrder(const M &...members) {
  // The members arrive by reference, so these are addresses inside the caller's object and not of
  // copies. The braces keep the argument order.
  std::vector<const void *> at = {static_cast<const void *>(&members)...};
  for (size_t i = 1; i < at.size(); ++i) {
    // Compares each address with the one before it, strictly, so passing the same member twice
    // fails. Gaps are accepted: padding or an unlisted member between two listed ones goes
    // unnoticed.
    if (!(static_cast<const char *>(at[i - 1]) < static_cast<const char *>(at[i]))) return false;
  }
  return true;
}

// Checks the starting values and the declaration order of the payload members. Swapping two
// members in a payload struct would still compile wherever they are used by name, but it fails
// here.
TEST(AppEventsTest, PayloadsStartEmptyWithTheirMembersInOrder) {
  EventAddToChoice add(nullptr);
  EXPECT_TRUE(add.m_exchangeNo.IsEmpty() && add.m_commodityNo.IsEmpty() && add.m_contractCode.IsEmpty());
  EXPECT_EQ(add.m_commodityType, 0);
  EXPECT_EQ(add.m_isMain, 0);
  EXPECT_TRUE(InOrder(add.m_exchangeNo, add.m_commodityNo, add.m_commodityType, add.m_contractCode, add.m_isMain));

  EventKlWndGetData kl(nullptr);
  EXPECT_TRUE(kl.m_exchangeNo.IsEmpty() && kl.m_commodityNo.IsEmpty() && kl.m_contractNo.IsEmpty());
  EXPECT_EQ(kl.m_period, 0);
  EXPECT_FALSE(kl.m_isMain);
  EXPECT_TRUE(InOrder(kl.m_exchangeNo, kl.m_commodityNo, kl.m_commodityType, kl.m_contractNo, kl.m_period, kl.m_isMain));

  EventDrawOrderAtt att(nullptr);
  EXPECT_TRUE(att.m_contractKey.IsEmpty());
  EXPECT_EQ(att.m_price, 0);
  EXPECT_FALSE(att.m_triggered);
  EXPECT_TRUE(InOrder(att.m_drawOrderId, att.m_contractKey, att.m_hands, att.m_orderType, att.m_priceMethod,
                      att.m_price, att.m_currentPrice, att.m_direction, att.m_triggered));

  EventDrawOrder order(nullptr);
  EXPECT_TRUE(InOrder(order.m_contractKey, order.m_hands, order.m_orderType, order.m_priceMethod, order.m_price));

  EventLogin login(nullptr);
  EXPECT_FALSE(login.m_success);
  EXPECT_TRUE(login.m_message.IsEmpty());
  EXPECT_TRUE(InOrder(login.m_success, login.m_message));

  EventDownLoadUpdate download(nullptr);
  EXPECT_TRUE(download.m_path.IsEmpty());
  EXPECT_EQ(download.m_total, 0);
  EXPECT_TRUE(InOrder(download.m_path, download.m_state, download.m_total, download.m_received));

  EventViewWndGetData view(nullptr);
  EXPECT_EQ(view.m_contract.m_contractId, 0);
  EXPECT_TRUE(view.m_contract.m_contractNo.IsEmpty());
  EXPECT_FALSE(view.m_contract.m_isMain);

  EventQuote quote(nullptr);
  // A protobuf message with nothing set serialises to zero bytes, so this single check covers all
  // the fields of the quote.
  EXPECT_EQ(quote.m_quote.ByteSizeLong(), 0u);
  EventQuoteDetail detail(nullptr);
  EXPECT_EQ(detail.m_detail.ByteSizeLong(), 0u);
  EventQuoteKline kline(nullptr);
  EXPECT_TRUE(kline.m_kline.m_exchangeNo.IsEmpty());
  EXPECT_EQ(kline.m_kline.m_time, 0);
}

// Does the same for the larger records that are nested in the update events. The references below
// point into the events, so the addresses compared are those of the members in place.
TEST(AppEventsTest, PushRecordsStartEmptyWithTheirMembersInOrder) {
  EventOrderUpdate order(nullptr);
  const OrderPush &o = order.m_order;
  EXPECT_TRUE(o.OrderId.IsEmpty() && o.ErrorText.IsEmpty() && o.UpdateTime.IsEmpty());
  EXPECT_EQ(o.OrderPrice, 0);
  EXPECT_EQ(o.RequestID, 0);
  EXPECT_TRUE(InOrder(o.OrderId, o.ExchangeNo, o.CommodityType, o.CommodityNo, o.ContractNo, o.ContractName,
                      o.OrderType, o.OrderOpType, o.TimeInForce, o.ExpireTime, o.OrderSide, o.PositionEffect,
                      o.OrderPrice, o.StopPrice, o.OrderQty, o.MatchQty, o.TradeCurrency, o.OrderState, o.ErrorCode,
                      o.ErrorText, o.CreateTime, o.OrderLocalID, o.OrderRef, o.RequestID, o.OrderSource,
                      o.ContractSize, o.CommodityTickSize, o.UpdateTime));

  EventPositionUpdate position(nullptr);
  const PositionPush &p = position.m_position;
  EXPECT_TRUE(p.PositionNo.IsEmpty());
  EXPECT_EQ(p.MarkPositionFloat, 0);
  EXPECT_TRUE(InOrder(p.PositionNo, p.ExchangeNo, p.CommodityType, p.CommodityNo, p.ContractNo, p.ContractName,
                      p.Side, p.PositionPrice, p.PositionQty, p.AvailableQty, p.CalculatePrice, p.PositionFloat,
                      p.CreateTime, p.TradeCurrency, p.ContractSize, p.CommodityTickSize, p.Deposit, p.PreClose,
                      p.MarkPositionFloat));

  EventPositionFloat floating(nullptr);
  const PositionFloat &f = floating.m_positionFloat;
  EXPECT_EQ(f.AccountId, 0);
  EXPECT_TRUE(f.UpdateTime.IsEmpty());
  EXPECT_TRUE(InOrder(f.AccountId, f.AccountNo, f.UserName, f.PositionId, f.PositionNo, f.CalculatePrice,
                      f.PositionProfit, f.UpdateTime, f.PreClose, f.MarkPositionFloat));
}

// An EventQuote that counts its destruction.
std::atomic<int> g_quotesDestroyed{0};
// Overrides nothing but the destructor, so it keeps the id and class name of EventQuote and is
// routed and cast like one. The counter is atomic because the last reference may be dropped on
// either thread.
class CountedQuote : public EventQuote {
 public:
  CountedQuote() : EventQuote(nullptr) {}
  ~CountedQuote() override { ++g_quotesDestroyed; }
};

// Plays the main window: its event map takes the notify centre's quotes.
class QuoteHandler : public SOUI::TAutoEventMapReg<QuoteHandler> {
 public:
  // Copies what the test needs out of the event, because the event may be gone once the handler
  // returns. It also notes how many quotes had been destroyed by then, which shows whether this
  // one was still alive.
  void OnQuote(SOUI::EventArgs *e) {
    auto *quote = SOUI::sobj_cast<EventQuote>(e);
    threads.push_back(std::this_thread::get_id());
    lastPrices.push_back(quote->m_quote.qlastprice());
    contracts.push_back(quote->m_quote.contract().contractno1());
    destroyedBefore.push_back(g_quotesDestroyed.load());
  }

  EVENT_MAP_BEGIN()
    EVENT_HANDLER(EventQuote::EventID, OnQuote)
  EVENT_MAP_END()

  std::vector<std::thread::id> threads;
  // The vectors run in parallel: index i in each belongs to the i-th delivery.
  std::vector<double> lastPrices;
  std::vector<std::string> contracts;
  std::vector<int> destroyedBefore;
};

// Follows one quote from a worker thread through the centre's queue to the handler and on to its
// destruction. The handler is declared after the centre, so it is destroyed before it.
TEST(AppEventsTest, AnAsyncEventFromAWorkerIsDeliveredOnceOnTheUiThreadWithItsPayloadAndThenReleased) {
  SOUI::SNotifyCenter center;
  center.addEvent(EventQuote::EventID, EventQuote::GetClassName());
  QuoteHandler handler;
  // The counter is global, so a repeated run in the same process would otherwise start at 1.
  g_quotesDestroyed = 0;

  std::thread worker([&] {
    auto *e = new CountedQuote;
    e->m_quote.set_qlastprice(71230.5);
    e->m_quote.mutable_contract()->set_contractno1("2101");
    e->m_quote.add_applebuy()->set_price(71230);
    // The payload is complete before this call, since from here on the event is shared with the UI
    // thread.
    center.FireEventAsync(e);
    e->Release();  // the centre holds its own reference now
  });
  // After the join the worker's own Release has run, so a count of 0 means that the centre's
  // reference alone keeps the quote alive. This thread has not pumped messages yet, so nothing can
  // have been delivered.
  worker.join();
  EXPECT_EQ(g_quotesDestroyed.load(), 0);  // not yet delivered: still held

  // Waits up to 10 seconds for the destruction rather than the delivery, as it is the last step
  // and implies that the handler is done.
  ASSERT_TRUE(SOUI::SMessageLoop::PumpUntil([&] { return g_quotesDestroyed.load() == 1; }, 10000));
  // Pumps once more so that a second delivery, if one were queued, would show in the count below.
  SOUI::SMessageLoop::PumpMessages();
  // Must be an ASSERT, as the lines below read element 0.
  ASSERT_EQ(handler.threads.size(), 1u);
  EXPECT_EQ(handler.threads[0], std::this_thread::get_id());
  // 71230.5 has an exact binary form, so comparing doubles for equality is sound here.
  EXPECT_EQ(handler.lastPrices[0], 71230.5);
  EXPECT_EQ(handler.contracts[0], "2101");
  EXPECT_EQ(handler.destroyedBefore[0], 0);  // alive while handled
  EXPECT_EQ(g_quotesDestroyed.load(), 1);
}

}  // namespace
