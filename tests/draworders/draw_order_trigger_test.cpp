// The quote-tick trigger on its whole road: ticks handed to the manager as
// the main window's quote handler does, the fired orders sent through the
// process's REST service to a trading back-end peer on 127.0.0.1, and the
// replies collected by a window that plays the main window's part (delete
// the row of the id carried back, RemoveOrder).
#include "Common/MarketModel.h"
#include "Utils/DBManager.h"
#include "Utils/DBStatement.h"
#include "Utils/DrawOrderManager.h"
#include "Utils/Encoding.h"
#include "Utils/HttpRequestId.h"
#include "Utils/HttpService.h"
#include "Utils/UserInfo.h"

#include "http/LogCapture.h"
#include "http/ReplyWindow.h"
#include "support/http_peer_test.h"
#include "support/market_contract.h"
#include "support/private_runtime_folder.h"
#include "support/scratch_database.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <list>
#include <string>
#include <vector>

namespace {

// Draw orders and ticks are fed to the manager, and each order that reaches the scripted back-end
// is read from its HTTP body and paired with the id its reply brings to the window. Replies arrive
// asynchronously, so the tests pump until the expected one is there before they compare. The
// manager, market tree and user are process-wide; the fixture fills them before each test and
// empties them afterwards. The tables cover when a line fires and at what price, and the later
// tests cover rearming, ids above 32 bits and the log trace.
PrivateRuntimeFolder g_runtimeFolder;

const char kApp[] = "NorvikDrawOrderApp";
const wchar_t kRb[] = L"SHFE.F.rb.2105";  // tick 0.2
const wchar_t kCu[] = L"SHFE.F.cu.2107";  // tick 0.5
// No order in the tables has this id, so a reply carrying it marks the end of a run.
const int64_t kSentinelId = 999;

// Direction 1 fires at or above the price and 0 at or below it. Types 1 to 4 are buy open, sell
// open, buy close and sell close. Methods 1 to 4 take the line's price, the counter price, the
// over price and the market price. The defaults therefore give a buy open at the line's price.
CDrawOrderRecord Line(int64_t id, double price, int32_t direction, int32_t type = 1, int32_t method = 1,
                      const wchar_t *key = kRb) {
  CDrawOrderRecord record;
  record.m_id = id;
  record.m_contractKey = key;
  record.m_hands = 2;
  record.m_type = type;
  record.m_method = method;
  record.m_price = price;
  record.m_direction = direction;
  return record;
}

// The record is taken by value, so a table row can alter the hands of a fresh line inside its
// initializer.
CDrawOrderRecord WithHands(CDrawOrderRecord record, int32_t hands) {
  record.m_hands = hands;
  return record;
}

// One tick: last price and the best bid and ask (0: that side is empty).
struct Tick {
  double last;
  double bid = 0;
  double ask = 0;
  const char *commodity = "rb";
  const char *contract = "2105";
};

// The exchange, type, commodity and contract parts must together match an order's key: the
// defaults correspond to SHFE.F.rb.2105.
quote::StkDataRq Quote(const Tick &tick) {
  quote::StkDataRq q;
  quote::CommodityInfo *commodity = q.mutable_contract()->mutable_commodity();
  commodity->set_exchangeno("SHFE");
  commodity->set_commoditytype("F");
  commodity->set_commodityno(tick.commodity);
  q.mutable_contract()->set_contractno1(tick.contract);
  q.set_qlastprice(tick.last);
  // A zero price adds no entry at all, so the manager meets an empty side of the book rather than
  // a level priced 0.
  if (tick.bid > 0) q.add_applebuy()->set_price(tick.bid);
  if (tick.ask > 0) q.add_applesell()->set_price(tick.ask);
  return q;
}

// What the back-end saw of one order, with the id its reply carried back.
struct Sent {
  int64_t id;
  char side;
  char effect;
  double price;
  char type;
  // Prices are compared exactly, so a sent price that was not rounded cleanly to its tick counts
  // as a difference.
  bool operator==(const Sent &o) const {
    return id == o.id && side == o.side && effect == o.effect && price == o.price && type == o.type;
  }
};

// Lets a failed comparison print orders readably, for example {1 BO 4000 2}.
std::ostream &operator<<(std::ostream &out, const Sent &s) {
  return out << "{" << s.id << " " << s.side << s.effect << " " << s.price << " " << s.type << "}";
}

class DrawOrderTriggerTest : public HttpPeerTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_database.Opened());
    m_backEnd.Script("/v1/order/new", peers::PeerReply{200, R"({"code":0,"msg":"ok","data":{}})", {}});
    UseServices({"", m_backEnd.BaseUrl(), "", ""}, kApp);
    ASSERT_EQ(StartHttpService(), 1);
    // The tick sizes registered here decide which line prices are valid, how a market price is
    // rounded and how far an over price goes beyond the book.
    AddMarketContract(L"SHFE", 'F', L"rb", L"2105", 0.2);
    AddMarketContract(L"SHFE", 'F', L"cu", L"2107", 0.5);
    CUserInfo::GetInstance()->SetAccount(L"trader01");
    CUserInfo::GetInstance()->SetToken(L"tok-secret-77");
    m_manager.SetTarget(m_window.Handle());
  }
  void TearDown() override {
    // The service stops first. The peer and the reply window are fixture members that live on past
    // this method, so both ends still exist for anything under way.
    StopHttpService();
    m_manager.Clear();
    // The manager outlives the window, so it must not keep the handle.
    m_manager.SetTarget(nullptr);
    MarketTree.clear();
    CUserInfo::GetInstance()->Reset();
    HttpPeerTest::TearDown();
  }

  // Hands the ticks to the manager, then proves by a sentinel order on
  // another contract (sent after them, the service keeps posting order)
  // that everything they sent has arrived; returns what they sent.
  std::vector<Sent> Run(const std::vector<Tick> &ticks) {
    m_backEnd.ClearRequests();
    m_window.replies.clear();
    for (const Tick &tick : ticks) m_manager.OnQuote(Quote(tick));
    // The list is copied, which keeps each triggered flag, and then put back after the sentinel
    // has fired. A line that fired in this run therefore stays fired for the next one; assigning
    // the records instead would lose the flag.
    const std::list<CDrawOrderRecord> kept = m_manager.GetOrders();
    m_manager.Clear();
    // The rising line at 1 fires on the tick at 5, and 1 is a whole multiple of the contract's 0.5
    // tick, so the sentinel is certain to be sent.
    m_manager.AddOrder(Line(kSentinelId, 1, 1, 1, 1, kCu));
    m_manager.OnQuote(Quote({5, 0, 0, "cu", "2107"}));
    m_manager.Clear();
    for (const CDrawOrderRecord &order : kept) m_manager.AddOrder(order);

    EXPECT_TRUE(PumpUntil([&] {
      return !m_window.replies.empty() && m_window.replies.back().reply != nullptr &&
             std::wstring(m_window.replies.back().reply->Text[1]) == std::to_wstring(kSentinelId);
    }));
    const std::vector<peers::RecordedRequest> requests = m_backEnd.Requests();
    std::vector<Sent> sent;
    // The last reply is the sentinel's and is left out. Reply i belongs to request i because
    // posting order is kept, and the second bound avoids reading past the requests when the counts
    // differ.
    for (size_t i = 0; i + 1 < m_window.replies.size() && i < requests.size(); ++i) {
      EXPECT_EQ(m_window.replies[i].requestId, DrawOrderNew);
      const nlohmann::json body = nlohmann::json::parse(requests[i].envelope.body);
      // The id comes from the reply, the rest from the request body, where side, effect and type
      // travel as character codes: 66 is 'B'.
      sent.push_back(Sent{std::stoll(std::wstring(m_window.replies[i].reply->Text[1])),
                          static_cast<char>(body["OrderSide"].get<int>()),
                          static_cast<char>(body["PositionEffect"].get<int>()), body["OrderPrice"].get<double>(),
                          static_cast<char>(body["OrderType"].get<int>())});
    }
    // Both counts include the sentinel, so this holds only if each request was answered exactly
    // once.
    EXPECT_EQ(m_window.replies.size(), requests.size());
    return sent;
  }

  ScratchDatabase m_database;
  peers::HttpPeer m_backEnd{EnvelopeOptions(kApp)};
  ReplyWindow m_window;
  DrawOrderManager &m_manager = *DrawOrderManager::GetInstance();
};

// Buying at the over price adds one tick to the ask, 4000.2 + 0.2 = 4000.4, and selling takes one
// tick off the bid, 10.5 - 0.5 = 10.0. A counter price is the ask for a buy and the bid for a
// sell. A market order rounds the last price, 4000.23 to 4000.2, and has type '1' instead of '2'.
// A line at 4000.3 is no multiple of 0.2, so it is refused at its own price but accepted at the
// counter price.
TEST_F(DrawOrderTriggerTest, LinesFireByDirectionTypeAndMethod) {
  struct Case {
    const char *name;
    std::vector<CDrawOrderRecord> orders;
    // Ticks are handed over in sequence, so a case can show an order waiting: with no ask on the
    // first tick the line stays armed, and the second sends it at 4000.4.
    std::vector<Tick> ticks;
    std::vector<Sent> sent;
  } cases[] = {
      {"rising line fires at equality", {Line(1, 4000, 1)}, {{4000}}, {{1, 'B', 'O', 4000, '2'}}},
      {"rising line waits below", {Line(1, 4000, 1)}, {{3999.8}}, {}},
      {"falling line fires below", {Line(1, 4000, 0, 2)}, {{3999.8}}, {{1, 'S', 'O', 4000, '2'}}},
      {"falling line fires at equality", {Line(1, 4000, 0, 2)}, {{4000}}, {{1, 'S', 'O', 4000, '2'}}},
      {"falling line waits above", {Line(1, 4000, 0)}, {{4000.2}}, {}},
      {"two lines on one tick, in list order",
       {Line(5, 3990, 1, 3), Line(4, 4000, 1, 1, 2)},
       {{4001, 4000.8, 4001.2}},
       {{5, 'B', 'C', 3990, '2'}, {4, 'B', 'O', 4001.2, '2'}}},
      {"another contract's tick", {Line(1, 4000, 1)}, {{4100, 0, 0, "cu", "2107"}}, {}},
      {"empty list", {}, {{4100}}, {}},
      {"a line price between ticks is not sent", {Line(1, 4000.3, 1)}, {{4000.4}}, {}},
      {"hands out of range are not sent", {WithHands(Line(1, 4000, 1), 0), WithHands(Line(2, 4000, 1), 10000001)},
       {{4000.4}}, {}},
      {"a counter price is sent whatever the line's price", {Line(1, 4000.3, 1, 1, 2)}, {{4000.4, 4000.2, 4000.6}},
       {{1, 'B', 'O', 4000.6, '2'}}},
      {"market sends the rounded last price", {Line(1, 4000, 1, 1, 4)}, {{4000.23}}, {{1, 'B', 'O', 4000.2, '1'}}},
      {"sell close over price below the bid", {Line(1, 10, 1, 4, 3, kCu)}, {{10.5, 10.5, 11, "cu", "2107"}},
       {{1, 'S', 'C', 10.0, '2'}}},
      {"buy over price above the ask", {Line(1, 4000, 1, 3, 3)}, {{4000, 3999.8, 4000.2}},
       {{1, 'B', 'C', 4000.4, '2'}}},
      {"sell counter price at the bid", {Line(1, 4000, 1, 2, 2)}, {{4000, 3999.8, 4000.2}},
       {{1, 'S', 'O', 3999.8, '2'}}},
      {"counter price waits for its side of the book", {Line(1, 4000, 1, 1, 2)},
       {{4000, 3999.8, 0}, {4000, 3999.8, 4000.4}}, {{1, 'B', 'O', 4000.4, '2'}}},
      {"fired once only", {Line(1, 4000, 1)}, {{4000}, {4000.2}, {3999}, {4001}}, {{1, 'B', 'O', 4000, '2'}}},
      {"damaged type or method never fires",
       {Line(1, 4000, 1, 7, 1), Line(2, 4000, 1, 1, 0), Line(3, 4000, 1, 0, 5), Line(4, 4000, 2)},
       {{4001}},
       {}},
      {"no trade yet tests nothing", {Line(1, 4000, 0)}, {{0, 3999, 4001}, {-1}}, {}},
      {"contract missing from the market tree", {Line(1, 4000, 1, 1, 1, L"SHFE.F.rb.2199")},
       {{4001, 0, 0, "rb", "2199"}}, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Cases reuse the same ids, so records left from the previous case, some already fired, must
    // go first.
    m_manager.Clear();
    for (const CDrawOrderRecord &order : c.orders) m_manager.AddOrder(order);
    EXPECT_EQ(Run(c.ticks), c.sent);
  }
}

TEST_F(DrawOrderTriggerTest, AFiredLineIsArmedAgainOnlyByClearOrReload) {
  CUserInfo::GetInstance()->SetUserId((int64_t{1} << 32) + 9);
  CDrawOrderRecord row = Line(0, 4000, 1);
  ASSERT_TRUE(DBInsertDrawOrder(CUserInfo::GetInstance()->GetUserId(), row));
  m_manager.ReloadFromDb();
  EXPECT_EQ(Run({{4000}}), (std::vector<Sent>{{row.m_id, 'B', 'O', 4000, '2'}}));
  // The line moves to 4000.4 and the next tick is 4001, so it would fire if it were armed; the
  // empty result shows that an update keeps the fired state.
  CDrawOrderRecord moved = row;
  moved.m_price = 4000.4;
  m_manager.UpdateOrder(moved);
  EXPECT_EQ(Run({{4001}}), std::vector<Sent>{});

  m_manager.ReloadFromDb();  // the next login: the row is armed again
  // The price is 4000 again, not 4000.4, because the update changed only the list in memory and
  // the reload reads the stored row.
  EXPECT_EQ(Run({{4001}}), (std::vector<Sent>{{row.m_id, 'B', 'O', 4000, '2'}}));

  m_manager.Clear();
  // The local row was never marked as fired, since the manager works on its own copy, so adding it
  // gives an armed line.
  m_manager.AddOrder(row);
  EXPECT_EQ(Run({{4001}}), (std::vector<Sent>{{row.m_id, 'B', 'O', 4000, '2'}}));
}

TEST_F(DrawOrderTriggerTest, TheOrderCarriesItsContractAndTheIdComesBackWhole) {
  const int64_t account = (int64_t{1} << 32) + 3;
  CUserInfo::GetInstance()->SetUserId(account);
  CDrawOrderRecord row = Line(0, 4000, 1, 1, 1);
  // Three hands differ from the helper's two, so the quantity checked in the body must come from
  // this record.
  row.m_hands = 3;
  ASSERT_TRUE(DBInsertDrawOrder(account, row));
  // A second row whose id is above 2^32: it must come back whole.
  CDrawOrderRecord big = row;
  ASSERT_TRUE(DBInsertDrawOrder(account, big));
  const int64_t bigId = (int64_t{1} << 32) + 17;
  DBStatement renumber(L"update DRAW_ORDER set ID = ? where ID = ?;");
  // The insert has put the generated id into the record, which is how the row is found here. The
  // renumbering has to come before the reload, or the list would hold the small id.
  ASSERT_TRUE(renumber.BindInt64(1, bigId).BindInt64(2, big.m_id).Execute());
  m_manager.ReloadFromDb();

  m_backEnd.ClearRequests();
  m_manager.OnQuote(Quote({4000.2}));
  // There is no sentinel in this test, so it waits for the exact number of replies; the indexed
  // checks below rely on both being present.
  ASSERT_TRUE(PumpUntil([&] { return m_window.replies.size() == 2; }));

  // The main window's part: the reply names the draw order, whose row and
  // record go.
  std::vector<int64_t> answered;
  for (const ReceivedReply &reply : m_window.replies) {
    ASSERT_NE(reply.reply, nullptr);
    EXPECT_EQ(reply.requestId, DrawOrderNew);
    // The second id is 4294967313, which needs a 64-bit conversion.
    const int64_t id = std::stoll(std::wstring(reply.reply->Text[1]));
    answered.push_back(id);
    DBDeleteDrawOrder(id);
    m_manager.RemoveOrder(id);
  }
  EXPECT_EQ(answered.size(), 2u);
  EXPECT_EQ(answered[0], row.m_id);
  EXPECT_EQ(answered[1], bigId);
  EXPECT_TRUE(m_manager.GetOrders().empty());
  std::vector<CDrawOrderRecord> left;
  // An empty result shows that both rows were deleted under their full ids, the large one
  // included.
  DBSelectDrawOrdersOfAccount(account, left);
  EXPECT_TRUE(left.empty());

  const std::vector<peers::RecordedRequest> requests = m_backEnd.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].path, "/v1/order/new");
  EXPECT_EQ(requests[0].Header("Authorization"), "tok-secret-77");
  ASSERT_TRUE(requests[0].envelope.ok) << requests[0].envelope.error;
  const nlohmann::json body = nlohmann::json::parse(requests[0].envelope.body);
  EXPECT_EQ(body["ExchangeNo"], "SHFE");
  EXPECT_EQ(body["CommodityType"], 'F');
  EXPECT_EQ(body["CommodityNo"], "rb");
  EXPECT_EQ(body["ContractNo"], "2105");
  EXPECT_EQ(body["OrderQty"], 3);
  // The draw order's id stays on the client side with the request and returns with the reply, so
  // the back-end does not receive it.
  EXPECT_FALSE(body.contains("DrawOrderId"));
}

// The four cases take one pricing method each, and both directions and all four order types occur.
// The third gives 4000.4 as the ask 4000.2 plus one tick of 0.2; the second sells, so its counter
// price is the bid, 3999.6.
TEST_F(DrawOrderTriggerTest, EachFiringIsTracedInElevenLinesWithoutTheToken) {
  struct Case {
    CDrawOrderRecord order;
    Tick tick;
    std::vector<std::wstring> middle;  // lines 5 to 9
  } cases[] = {
      {Line(21, 4000, 1, 1, 1), {4000.2},
       {L"最新价>=4000.0下单", L"买 开仓", L"画线价:4000.0", L"跳价:0.2", L"订单类型:2"}},
      {Line(22, 4000, 0, 4, 2), {3999.8, 3999.6, 4000.0},
       {L"最新价<=4000.0下单", L"卖 平仓", L"对手价:3999.6 买价:3999.6 卖价:4000.0", L"跳价:0.2", L"订单类型:2"}},
      {Line(23, 4000, 1, 3, 3), {4000, 3999.8, 4000.2},
       {L"最新价>=4000.0下单", L"买 平仓", L"超价:4000.4 买价:3999.8 卖价:4000.2", L"跳价:0.2", L"订单类型:2"}},
      {Line(24, 4000, 1, 2, 4), {4000.4},
       {L"最新价>=4000.0下单", L"卖 开仓", L"市价:4000.4", L"跳价:0.2", L"订单类型:1"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.order.m_id);
    m_manager.Clear();
    m_manager.AddOrder(c.order);
    // A new capture for each case keeps the previous firing's lines out of the comparison.
    LogCapture log;
    // Building an entity uses up a serial, so if this temporary gets 41 the fired order gets 42.
    // Nothing else may build one before the tick is handed over.
    const int nextSerial = COrderHttpEntity().GetId() + 1;
    m_manager.OnQuote(Quote(c.tick));
    // The trace is written on this thread before the order is queued, so
    // its eleven lines stand together.
    std::vector<std::wstring> lines;
    for (const LogCapture::Line &line : log.Lines()) {
      // This check stands before the filter below, so it covers each captured line and not just
      // the eleven of the trace.
      EXPECT_EQ(line.text.find("tok-secret-77"), std::string::npos);
      const std::wstring text = AnsiToWide(line.text);
      // Lines before the opening banner are skipped; from there on eleven are kept, and later
      // output of the service does not matter.
      if (lines.empty() && text.find(L"[订单提交数据]") == std::wstring::npos) continue;
      if (lines.size() < 11) lines.push_back(text);
    }
    // Four opening lines, the five of the case and two closing ones make up the eleven.
    std::vector<std::wstring> expected = {L"***************画线下单条件触发操作[订单提交数据]***************",
                                          L"操作账号:trader01", L"画线下单id:" + std::to_wstring(c.order.m_id),
                                          L"合约:SHFE.F.rb.2105"};
    expected.insert(expected.end(), c.middle.begin(), c.middle.end());
    expected.push_back(L"HTTP请求id:" + std::to_wstring(nextSerial));
    expected.push_back(L"***************画线下单触发操作[订单提交完成]***************");
    EXPECT_EQ(lines, expected);
    // Waiting for the reply before clearing keeps it from turning up during the next case.
    ASSERT_TRUE(PumpUntil([&] { return !m_window.replies.empty(); }));
    m_window.replies.clear();
  }
}

}  // namespace
