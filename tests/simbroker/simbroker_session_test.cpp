// Norvik's quote and trade sessions (over QXTradeApi) against the broker in
// process: the quote server's moving quotes, K-line and tick-detail pushes,
// and the trade push server's order, fill, position, fund and floating
// profit pushes agreeing with the back-end's query replies.
#include <glog/logging.h>
#include <gtest/gtest.h>
#include <soui/SMessageLoop.h>
#include <soui/SNotifyCenter.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "Common/QuoteTCPApi.h"
#include "Common/TradeTCPApi.h"
#include "Utils/Encoding.h"
#include "Utils/UserInfo.h"
#include "Window/Adapter/DealDetailMcAdapter.h"
#include "Window/Adapter/OrderTime.h"
#include "Window/ChartHistory.h"
#include "broker_fixture.h"
#include "support/private_runtime_folder.h"
#include "support/time_scale.h"

namespace {

using simbroker_test::json;

// The notify centre's window opens this process's session socket.
PrivateRuntimeFolder g_runtimeFolder;

constexpr DWORD kWaitMs = 20000;

// Keeps the program-log lines the sessions write.
class LogLines : public google::LogSink {
 public:
  LogLines() { google::AddLogSink(this); }
  ~LogLines() override { google::RemoveLogSink(this); }
  using google::LogSink::send;
  void send(google::LogSeverity, const char *, const char *, int, const google::LogMessageTime &, const char *message,
            size_t length) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lines.emplace_back(message, length);
  }
  bool Has(const std::string &line) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const std::string &l : m_lines) {
      if (l == line) return true;
    }
    return false;
  }

 private:
  std::mutex m_mutex;
  std::vector<std::string> m_lines;
};

// Plays the main window: keeps a copy of every session event it is handed.
struct Recorder {
  bool OnEvent(SOUI::EventArgs *e) {
    if (auto *q = SOUI::sobj_cast<EventQuote>(e)) quotes.push_back(q->m_quote);
    if (auto *k = SOUI::sobj_cast<EventQuoteKline>(e)) klines.push_back(k->m_kline);
    if (auto *d = SOUI::sobj_cast<EventQuoteDetail>(e)) details.push_back(d->m_detail);
    if (auto *l = SOUI::sobj_cast<EventLogin>(e)) logins.push_back({l->m_success, l->m_message.str()});
    if (auto *o = SOUI::sobj_cast<EventOrderUpdate>(e)) orders.push_back(o->m_order);
    if (SOUI::sobj_cast<EventTradeUpdate>(e) != nullptr) ++fills;
    if (auto *p = SOUI::sobj_cast<EventPositionUpdate>(e)) positions.push_back(p->m_position);
    if (auto *f = SOUI::sobj_cast<EventPositionFloat>(e)) floats.push_back(f->m_positionFloat);
    if (SOUI::sobj_cast<EventFundUpdate>(e) != nullptr) ++funds;
    return true;
  }
  // The last push of the order, or null.
  const OrderPush *LastOrder(const std::wstring &id) const {
    for (auto it = orders.rbegin(); it != orders.rend(); ++it) {
      if (it->OrderId.str() == id) return &*it;
    }
    return nullptr;
  }

  std::vector<quote::StkDataRq> quotes;
  std::vector<KlinePush> klines;
  std::vector<quote::QuoteFilledData> details;
  std::vector<std::pair<bool, std::wstring>> logins;
  std::vector<OrderPush> orders;
  std::vector<PositionPush> positions;
  std::vector<PositionFloat> floats;
  int fills = 0;
  int funds = 0;
};

CContractInfo Contract(const simbroker::Market &market, const char *key) {
  const simbroker::Contract &c = *market.Find(key);
  const simbroker::Commodity &m = market.CommodityOf(c);
  CContractInfo info;
  info.m_contractId = c.id;  // the sessions count subscribers by id
  info.m_commodity.m_exchange.m_exchangeNo = Utf8ToWide(m.exchangeNo).c_str();
  info.m_commodity.m_commodityType = m.type;
  info.m_commodity.m_commodityNo = Utf8ToWide(m.no).c_str();
  info.m_contractNo = Utf8ToWide(c.no).c_str();
  return info;
}

SOUI::SStringW Wide(const std::string &text) { return SOUI::SStringW(Utf8ToWide(text).c_str()); }

class SimBrokerSessionTest : public simbroker_test::BrokerTest {
 protected:
  // The client library reads its settings once, at the process's first
  // client: the broker's quote token, scaled timing, no public name servers.
  static void SetUpTestSuite() {
    BrokerTest::SetUpTestSuite();
    SetQXTradeApiTimeScale();
    setenv("QXTRADEAPI_RESOLVERS", "", 1);
    setenv("QXTRADEAPI_QUOTE_TOKEN", s_broker->Keys().quoteToken.c_str(), 1);
  }

  SimBrokerSessionTest() {
    for (int id : {int(EventQuoteFrontConnected::EventID), int(EventQuotFrontDisconnected::EventID),
                   int(EventQuote::EventID), int(EventQuoteKline::EventID), int(EventQuoteDetail::EventID),
                   int(EventQuoteDelay::EventID)}) {
      center.addEvent(id, nullptr);
    }
    for (int id = EventFrontConnected::EventID; id <= EventDelay::EventID; ++id) center.addEvent(id, nullptr);
    center.RegisterEventMap(SOUI::MemberFunctionSlot<Recorder, SOUI::EventArgs>(&Recorder::OnEvent, &recorder));
  }

  bool PumpUntil(const std::function<bool()> &done) { return SOUI::SMessageLoop::PumpUntil(done, kWaitMs); }

  // Logs `account` in through the REST back-end and the trade session, and
  // waits for the funds the subscription brings.
  std::wstring LogInTrade(const std::wstring &account) {
    int code = -1;
    const std::wstring token = Login(account, L"123456", &code);
    EXPECT_EQ(code, 0);
    CUserInfo::GetInstance()->SetToken(token.c_str());
    const size_t logins = recorder.logins.size();
    const int funds = recorder.funds;
    trade.CreateApi();
    trade.Connect(Wide(s_broker->PushAddress()));
    EXPECT_TRUE(PumpUntil([&] { return recorder.logins.size() > logins && recorder.funds > funds; }));
    EXPECT_TRUE(recorder.logins.back().first);
    return token;
  }

  SOUI::SNotifyCenter center;
  Recorder recorder;
  LogLines log;
  CQuoteTCPApi quotes;
  CTradeTCPApi trade;
};

TEST_F(SimBrokerSessionTest, SubscribedContractsGetMovingQuotesKLinesAndTickDetails) {
  const CContractInfo cu = Contract(s_broker->GetMarket(), "SHFE,F,cu,0000");
  CContractInfo unknown = cu;
  unknown.m_contractId = 9999;
  unknown.m_contractNo = L"9999";
  quotes.CreateApi();
  quotes.SubscribeQuote(cu);  // before the link is up: sent after the authentication
  quotes.SubscribeKline(cu, 0);
  quotes.SubscribeDetail(cu);
  quotes.Connect(Wide(s_broker->QuoteAddress()));

  std::set<double> lastPrices;
  ASSERT_TRUE(PumpUntil([&] {
    for (const quote::StkDataRq &q : recorder.quotes) lastPrices.insert(q.qlastprice());
    return lastPrices.size() >= 3 && recorder.klines.size() >= 2 && !recorder.details.empty();
  })) << recorder.quotes.size() << " quotes, " << recorder.klines.size() << " bars";

  const quote::StkDataRq &q = recorder.quotes.back();
  EXPECT_EQ(q.contract().commodity().exchangeno(), "SHFE");
  EXPECT_EQ(q.contract().commodity().commodityno(), "cu");
  EXPECT_EQ(Wide(q.contract().contractno1()), cu.m_contractNo);
  EXPECT_GE(q.qlastprice(), q.qlimitdownprice());
  EXPECT_LE(q.qlastprice(), q.qlimitupprice());
  EXPECT_GE(q.qhighprice(), q.qlastprice());
  EXPECT_LE(q.qlowprice(), q.qlastprice());
  ASSERT_EQ(q.applebuy_size(), 5);
  EXPECT_LT(q.applebuy(0).price(), q.applesell(0).price());

  const KlinePush &bar = recorder.klines.back();
  EXPECT_EQ(bar.m_exchangeNo, L"SHFE");
  EXPECT_EQ(bar.m_commodityType, L"F");
  EXPECT_EQ(bar.m_commodityNo, L"cu");
  EXPECT_EQ(bar.m_contractNo, cu.m_contractNo);
  EXPECT_EQ(bar.m_period, 0);
  EXPECT_EQ(bar.m_time % 60, 0);
  EXPECT_LE(bar.m_low, bar.m_close);
  EXPECT_GE(bar.m_high, bar.m_close);
  EXPECT_EQ(recorder.details.back().contractno(), q.contract().contractno1());
  EXPECT_GT(recorder.details.back().lastprice(), 0);

  // Feedback texts are logged; an unknown contract is answered, not pushed.
  EXPECT_TRUE(log.Has(WideToAnsi(L"行情订阅反馈:订阅成功:SHFE,F,cu,") + WideToAnsi(cu.m_contractNo.c_str())));
  quotes.SubscribeQuote(unknown);
  ASSERT_TRUE(PumpUntil([&] { return log.Has(WideToAnsi(L"行情订阅反馈:合约不存在:SHFE,F,cu,9999")); }));

  // After the withdrawal only the K-lines and details go on.
  quotes.UnsubscribeQuote(cu);
  const std::string withdrawn = WideToAnsi(L"行情订阅反馈:取消订阅成功:SHFE,F,cu,") + WideToAnsi(cu.m_contractNo.c_str());
  ASSERT_TRUE(PumpUntil([&] { return log.Has(withdrawn); }));
  // Events reach the UI thread in the order they arrived: a few bars on,
  // every quote sent before the withdrawal has been delivered.
  size_t bars = recorder.klines.size();
  ASSERT_TRUE(PumpUntil([&] { return recorder.klines.size() >= bars + 3; }));
  const size_t quoteCount = recorder.quotes.size();
  bars = recorder.klines.size();
  ASSERT_TRUE(PumpUntil([&] { return recorder.klines.size() >= bars + 2; }));
  EXPECT_EQ(recorder.quotes.size(), quoteCount);
}

// The lots each position number holds after `pushes`: its last push's.
std::map<std::wstring, int> HeldLots(const std::vector<PositionPush> &pushes) {
  std::map<std::wstring, int> held;
  for (const PositionPush &p : pushes) held[p.PositionNo.c_str()] = p.PositionQty;
  return held;
}

int TotalLots(const std::map<std::wstring, int> &held) {
  int lots = 0;
  for (const auto &[no, qty] : held) lots += qty;
  return lots;
}

TEST_F(SimBrokerSessionTest, AFilledOrderIsPushedAsOrderFillPositionAndFundsThatTheQueriesConfirm) {
  const std::wstring token = LogInTrade(L"sim001");
  EXPECT_NEAR(CUserInfo::GetInstance()->GetTermInitial(), Query(FundQuery, token)["data"]["TermInitial"].get<double>(),
              0.005);

  const std::wstring contract = MainContract("SHFE,F,cu,0000");
  const json placed = Order(token, L"cu", L"SHFE", contract.c_str(), 'B', '2', 150000, 5);  // marketable
  ASSERT_EQ(placed.value("code", -1), 0) << placed;
  const std::wstring id = Utf8ToWide(placed["data"]["OrderId"].get<std::string>());
  ASSERT_TRUE(PumpUntil([&] {
    const OrderPush *order = recorder.LastOrder(id);
    // The last fill's position push follows its order and fill pushes.
    return order != nullptr && order->OrderState == simbroker::kFilled && TotalLots(HeldLots(recorder.positions)) == 5 &&
           !recorder.floats.empty();
  }));

  // Two lots a simulated minute: the order fills in parts, and each part is
  // pushed with its matched quantity.
  std::vector<int> matched;
  for (const OrderPush &o : recorder.orders) {
    if (o.OrderId.str() == id) matched.push_back(o.MatchQty);
  }
  EXPECT_EQ(matched.back(), 5);
  EXPECT_GE(matched.size(), 3u);
  EXPECT_GE(recorder.fills, 3);
  const OrderPush &order = *recorder.LastOrder(id);
  EXPECT_EQ(order.ContractName.str().substr(0, 2), L"沪铜");
  EXPECT_EQ(order.OrderSide, 'B');
  EXPECT_EQ(order.OrderPrice, 150000);

  // Each fill opened a position of its own.
  const std::map<std::wstring, int> held = HeldLots(recorder.positions);
  EXPECT_EQ(held.size(), static_cast<size_t>(recorder.fills));
  EXPECT_EQ(recorder.positions.back().Side, 'B');
  const PositionFloat &floating = recorder.floats.back();
  EXPECT_EQ(held.count(floating.PositionNo.c_str()), 1u);
  EXPECT_EQ(floating.AccountNo, L"sim001");

  // The queries agree with the pushes.
  const json positions = Query(UserPosition, token);
  std::map<std::wstring, int> queried;
  for (const json &p : positions["data"]) queried[Utf8ToWide(p["PositionNo"].get<std::string>())] = p["PositionQty"];
  EXPECT_EQ(queried, held) << positions;
  EXPECT_EQ(Query(TodayFill, token)["data"].size(), static_cast<size_t>(recorder.fills));
  const int fundPushes = recorder.funds;
  ASSERT_TRUE(PumpUntil([&] { return recorder.funds > fundPushes; }));  // one after the last fill
  const json fund = Query(FundQuery, token)["data"];
  CUserInfo *user = CUserInfo::GetInstance();
  EXPECT_EQ(user->GetFee(), fund["Fee"].get<double>());
  EXPECT_EQ(user->GetOccupyDeposit(), fund["OccupyDeposit"].get<double>());
  EXPECT_EQ(user->GetFrozenDeposit(), 0.0);
  EXPECT_GT(user->GetOccupyDeposit(), 0.0);
}

TEST_F(SimBrokerSessionTest, ARestingOrderIsPushedQueuedThenCancelled) {
  const std::wstring token = LogInTrade(L"sim002");
  const std::wstring contract = MainContract("DCE,F,m,0000");
  const json placed = Order(token, L"m", L"DCE", contract.c_str(), 'B', '2', 1, 1);  // far below the market
  ASSERT_EQ(placed.value("code", -1), 0) << placed;
  const std::wstring id = Utf8ToWide(placed["data"]["OrderId"].get<std::string>());
  ASSERT_TRUE(PumpUntil([&] { return recorder.LastOrder(id) != nullptr; }));
  EXPECT_EQ(recorder.LastOrder(id)->OrderState, simbroker::kQueued);
  // The funds follow the order push: its margin is frozen.
  EXPECT_TRUE(PumpUntil([] { return CUserInfo::GetInstance()->GetFrozenDeposit() > 0; }));

  ASSERT_EQ(Query(OrderCancel, token, {id}).value("code", -1), 0);
  ASSERT_TRUE(PumpUntil([&] { return recorder.LastOrder(id)->OrderState == simbroker::kCancelled; }));
  EXPECT_EQ(recorder.LastOrder(id)->MatchQty, 0);
}

TEST_F(SimBrokerSessionTest, AStaleTokenIsRefusedWithTheReason) {
  CUserInfo::GetInstance()->SetToken(L"stale-token");
  trade.CreateApi();
  trade.Connect(Wide(s_broker->PushAddress()));
  ASSERT_TRUE(PumpUntil([&] { return !recorder.logins.empty(); }));
  EXPECT_FALSE(recorder.logins.back().first);
  EXPECT_EQ(recorder.logins.back().second, L"令牌无效或已过期");
  EXPECT_FALSE(trade.IsLoggedIn());
}

}  // namespace

namespace {

bool ReadsAsTime(const SOUI::SStringW &text) { return OrderTimeKey(text) != kInvalidOrderTime; }
bool ReadsAsTime(const std::string &text) { return ReadsAsTime(Wide(text)); }

// A query reply's "data" as the program's chart readers take it.
rapidjson::Document DataOf(const json &reply) {
  rapidjson::Document data;
  data.Parse(reply["data"].dump().c_str());
  return data;
}

// Every time and date the broker sends, pushed or replied, read by the reader
// of the program that shows it: none is left unread.
TEST_F(SimBrokerSessionTest, EveryTimeItSendsReadsWithTheProgramsReaders) {
  const CContractInfo cu = Contract(s_broker->GetMarket(), "SHFE,F,cu,0000");
  quotes.CreateApi();
  quotes.SubscribeQuote(cu);
  quotes.SubscribeKline(cu, 0);
  quotes.SubscribeDetail(cu);
  quotes.Connect(Wide(s_broker->QuoteAddress()));
  const std::wstring token = LogInTrade(L"sim002");
  const std::wstring contract = MainContract("SHFE,F,cu,0000");
  const json placed = Order(token, L"cu", L"SHFE", contract.c_str(), 'B', '2', 150000, 1);  // marketable
  ASSERT_EQ(placed.value("code", -1), 0) << placed;
  const std::wstring id = Utf8ToWide(placed["data"]["OrderId"].get<std::string>());
  ASSERT_TRUE(PumpUntil([&] {
    const OrderPush *order = recorder.LastOrder(id);
    return order != nullptr && order->OrderState == simbroker::kFilled && !recorder.positions.empty() &&
           !recorder.floats.empty() && recorder.details.size() >= 3 && !recorder.quotes.empty() &&
           !recorder.klines.empty();
  }));

  // The quote server's pushes.
  for (const quote::StkDataRq &q : recorder.quotes) EXPECT_TRUE(ReadsAsTime(q.datetimestamp())) << q.datetimestamp();
  for (const quote::QuoteFilledData &d : recorder.details) {
    EXPECT_NE(TickFillTimeText(Wide(d.updatetime())), L"--:--:--") << d.updatetime();
    EXPECT_GE(d.openinterestdeltaforward(), 1u);  // a nature the tick list names
    EXPECT_LE(d.openinterestdeltaforward(), 5u);
    EXPECT_GE(d.orderforward(), 1u);  // a buyer's or a seller's fill
    EXPECT_LE(d.orderforward(), 2u);
  }
  const std::string shown = WideToUtf8(TickFillTimeText(Wide(recorder.details.back().updatetime())).c_str());
  EXPECT_EQ(recorder.details.back().updatetime().substr(11, 8), shown);
  for (const KlinePush &bar : recorder.klines) {
    EXPECT_EQ(bar.m_time % 60, 0);
    EXPECT_LE(bar.m_time, s_broker->Now() + 60) << "stamped by the end of the minute under way";
  }

  // The trade push server's.
  for (const OrderPush &o : recorder.orders) {
    EXPECT_TRUE(ReadsAsTime(o.CreateTime)) << o.CreateTime.str();
    EXPECT_TRUE(ReadsAsTime(o.UpdateTime)) << o.UpdateTime.str();
  }
  for (const PositionPush &p : recorder.positions) EXPECT_TRUE(ReadsAsTime(p.CreateTime)) << p.CreateTime.str();
  for (const PositionFloat &f : recorder.floats) EXPECT_TRUE(ReadsAsTime(f.UpdateTime)) << f.UpdateTime.str();

  // The back-end's replies: today's lists and the history.
  struct Field {
    int request;
    const char *name;
  };
  const Field today[] = {{TodayOrder, "CreateTime"}, {TodayFill, "MatchTime"}, {UserPosition, "TradeTime"},
                         {UserPosition, "CreateTime"}};
  for (const Field &f : today) {
    const json rows = Query(f.request, token)["data"];
    ASSERT_FALSE(rows.empty()) << f.name;
    for (const json &row : rows) EXPECT_TRUE(ReadsAsTime(row.value(f.name, ""))) << f.name << " " << row;
  }
  const time_t now = s_broker->Now();
  char from[16], to[16];
  tm local{};
  const time_t monthAgo = now - 30 * 86400;
  localtime_r(&monthAgo, &local);
  strftime(from, sizeof from, "%Y-%m-%d", &local);
  localtime_r(&now, &local);
  strftime(to, sizeof to, "%Y-%m-%d", &local);
  const Field history[] = {{HistoryFill, "MatchTime"},     {HistoryClose, "CloseMatchTime"},
                           {HistoryClose, "CreateTime"},   {HistoryPosition, "TradeTime"},
                           {HistoryPosition, "CreateTime"}};
  for (const Field &f : history) {
    const json rows = Query(f.request, token, {Wide(from).c_str(), Wide(to).c_str()})["data"];
    ASSERT_FALSE(rows.empty()) << f.name;
    for (const json &row : rows) EXPECT_TRUE(ReadsAsTime(row.value(f.name, ""))) << f.name << " " << row;
  }

  // The market-data service's bars and minutes, every row read by the chart.
  for (int kType = 0; kType <= 7; ++kType) {
    const json reply = Call(KlineData, {L"SHFE,F,cu,0000", std::to_wstring(kType), L"0", L"500"});
    ASSERT_FALSE(reply["data"].empty()) << kType;
    EXPECT_EQ(ReadKlineBars(DataOf(reply)).size(), reply["data"].size()) << "KType " << kType;
  }
  const json minutes = Call(KlineTime, {L"SHFE,F,cu,0000", L"0"});
  EXPECT_EQ(ReadTimeSharePoints(DataOf(minutes)).size(), minutes["data"].size());
}

}  // namespace
