/*
 * Sends request ids through CallRequest and checks what arrives at four local peers, one for each
 * service, and what the HttpResult brings back. Factories build filled entities, and kCases pairs
 * each id it lists with a factory, a service, a path and the exact body expected there. Trade and
 * market data bodies travel in an encrypted envelope that the peers open, while environment and
 * management bodies travel plain. The peers record requests, and OnlyRequest searches all of them,
 * so a test that sends several must clear the records in between.
 */
#include "Utils/Encoding.h"
#include "Utils/HttpRequestDispatch.h"
#include "Utils/HttpSettings.h"

#include "http/LogCapture.h"
#include "support/http_peer_test.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using peers::HttpPeer;
using peers::PeerReply;
using peers::RecordedRequest;

// Given to both the peers and the client settings, so that the two sides agree when an envelope is
// opened.
constexpr char kAppId[] = "NorvikTestApp-0123456789:+/ x.";
constexpr wchar_t kToken[] = L"tok-1";

// The values index m_peers, and kServiceCount gives its size, so it has to stay last.
enum Service { kEnvironment, kTrade, kMarketData, kManagement, kServiceCount };

// Every parameter text the posters may send, chosen so that each conversion
// shows: P1 starts with a number and holds a quote and Chinese, P3 has a
// leading blank and a fraction, P4 a sign and trailing letters.
std::unique_ptr<CHttpHttpEntity> MakeTemplate() {
  auto e = std::make_unique<CTemplateHttpEntity>();
  // Where a body wants a number, the leading digits count and the rest is dropped: parameters 1 to
  // 5 read as 5, 12, 3, -7 and 0.
  e->SetParam1(L"5 中\"x");
  e->SetParam2(L"12");
  e->SetParam3(L" 3.5");
  e->SetParam4(L"-7abc");
  e->SetParam5(L"0");
  e->SetParam6(L"10.0.0.1");
  e->SetToken(kToken);
  // Sent in no body; it comes back as the Value of a KlineCustomMore reply.
  e->Tag = 42;
  return e;
}

// Leaves the time in force, expiry and stop price at their defaults, which kOrderBody nevertheless
// expects to be sent.
std::unique_ptr<CHttpHttpEntity> MakeOrder() {
  auto e = std::make_unique<COrderHttpEntity>();
  e->SetExchangeNo(L"SHFE");
  // Character fields travel as their codes: 'F' becomes 70, '2' becomes 50, 'B' becomes 66 and 'O'
  // becomes 79.
  e->SetCommodityType('F');
  e->SetCommodityNo(L"cu");
  e->SetContractNo(L"2101");
  e->SetOrderType('2');
  e->SetOrderSide('B');
  e->SetOrderPrice(12);
  e->SetOrderQty(3);
  e->SetPositionEffect('O');
  // Not part of the order body; the DrawOrderNew reply returns it as Text[1].
  e->SetDrawOrderId(8);
  e->SetToken(kToken);
  return e;
}

std::unique_ptr<CHttpHttpEntity> MakeCondition() {
  auto e = std::make_unique<CTJDHttpEntity>();
  // 4294967296 + 77 gives the 4294967373 that the condition update and delete bodies expect; an id
  // cut to 32 bits would show as 77.
  e->SetId((int64_t{1} << 32) + 77);  // the server's ids outgrow 32 bits
  e->SetExchangeNo(L"DCE");
  e->SetCommodityType('F');
  e->SetCommodityNo(L"m");
  e->SetContractNo(L"2105");
  e->SetOrderType('1');
  // A plain number here, sent as 1, unlike the order type above, whose '1' is sent as 49.
  e->SetTimeInForce(1);
  e->SetOrderSide('S');
  e->SetOrderPrice(3000);
  e->SetOrderQty(4);
  e->SetPositionEffect('C');
  e->SetPriceType(2);
  e->SetConditionType(3);
  e->SetConditionPrice(2999.5);
  e->SetToken(kToken);
  return e;
}

// A template, so that the four rule entities can share one contract through setters of the same
// names.
template <typename Rule>
void FillRule(Rule *e) {
  e->SetExchangeNo(L"SHFE");
  e->SetCommodityType('F');
  e->SetCommodityNo(L"cu");
  e->SetContractNo(L"2101");
  e->SetMatchSide('S');
  e->SetToken(kToken);
}

template <typename Rule>
void FillRuleValues(Rule *e) {
  e->SetOrderQty(2);
  e->SetCloseType(1);
  e->SetStopWin(4400.5);
  e->SetStopLoss(4000);
  e->SetFloatLoss(0.25);
  // Sent by the modify request only; the set request gets an entity with the same state and leaves
  // it out.
  e->SetState(9);
}

std::unique_ptr<CHttpHttpEntity> MakePL() {
  auto e = std::make_unique<CPLHttpEntity>();
  FillRule(e.get());
  return e;
}

std::unique_ptr<CHttpHttpEntity> MakeSPL() {
  auto e = std::make_unique<CSPLHttpEntity>();
  FillRule(e.get());
  FillRuleValues(e.get());
  return e;
}

std::unique_ptr<CHttpHttpEntity> MakeUPL() {
  auto e = std::make_unique<CUPLHttpEntity>();
  // 1099511627776 + 5 gives the 1099511627781 expected in the body and in the reply's description.
  e->SetRecordId((int64_t{1} << 40) + 5);
  FillRule(e.get());
  FillRuleValues(e.get());
  return e;
}

std::unique_ptr<CHttpHttpEntity> MakeOPL() {
  auto e = std::make_unique<COPLHttpEntity>();
  e->SetRecordId((int64_t{1} << 40) + 6);
  FillRule(e.get());
  // The default is true, so only an explicit false shows that the entity's value reaches the body.
  e->SetEnable(false);
  return e;
}

// Ids 3 and 7 must work with a null entity, because they need neither parameters nor a token.
std::unique_ptr<CHttpHttpEntity> MakeNone() { return nullptr; }

struct Case {
  int id;
  // A function instead of an entity, so that each row builds a fresh one just before its call.
  std::unique_ptr<CHttpHttpEntity> (*make)();
  Service service;
  const char *path;
  // Most entities of the false rows hold a token as well, so false checks that it is withheld and
  // not merely unset.
  bool token;
  const char *body;  // the body as the service reads it (after opening the envelope)
};

// Parameter 1 as it looks inside JSON: the quote is escaped and the Chinese character stays plain
// UTF-8. A macro, because it has to join the string literals next to it.
#define P1 "5 中\\\"x"

// Bodies are compared as text, so member order and number format count: a price of 12 must appear
// as 12.0, a quantity of 3 as 3.
const char kOrderBody[] =
    R"({"ExchangeNo":"SHFE","CommodityType":70,"CommodityNo":"cu","ContractNo":"2101","OrderType":50,)"
    R"("TimeInForce":48,"ExpireTime":"","OrderSide":66,"OrderPrice":12.0,"StopPrice":0.0,"OrderQty":3,)"
    R"("PositionEffect":79})";
// The same order entity gives this shorter body for both the reverse and the lock request.
const char kReverseBody[] =
    R"({"ExchangeNo":"SHFE","CommodityType":70,"CommodityNo":"cu","ContractNo":"2101","OrderSide":66,)"
    R"("OrderPrice":12.0,"OrderQty":3})";
// Parameter 3, " 3.5", becomes the number 3 and parameter 5, "0", becomes false, while parameter 4
// stays text with its trailing letters.
const char kOptionKeys[] = R"("ExchangeNo":")" P1 R"(","CommodityNo":"12","CommodityType":3,"ContractNo":"-7abc","IsMain":false)";
#define RULE_KEYS R"("ExchangeNo":"SHFE","CommodityType":70,"CommodityNo":"cu","ContractNo":"2101","MatchSide":83)"
#define RULE_VALUES R"("OrderQty":2,"CloseType":1,"StopWin":4400.5,"StopLoss":4000.0,"FloatLoss":0.25)"
#define CONDITION_VALUES                                                                           \
  R"("OrderType":49,"TimeInForce":1,"OrderSide":83,"OrderPrice":3000.0,"OrderQty":4,)" \
  R"("PositionEffect":67,"PriceType":2,"ConditionType":3,"ConditionPrice":2999.5)"
// Brings its own closing brace, so rows that use it supply only the opening one.
#define PERIOD R"("StartTime":")" P1 R"(","EndTime":"12"})"

// Must stand before kCases, which stores c_str() pointers: objects of one source file are
// initialised in order of definition, and these strings keep their buffers for the whole run.
const std::string kOptionBody = std::string("{") + kOptionKeys + "}";
// Deletion wraps the same keys in a list of one element.
const std::string kOptionDelBody = std::string(R"({"Options":[{)") + kOptionKeys + "}]}";

// Several ids share a path and body, such as 9 to 13 with 22 and 23, and still get rows of their
// own because each id is dispatched separately. Rows with an empty body and a token still need an
// entity, since the token is read from it. Id 4 has no row.
const Case kCases[] = {
    {0, MakeTemplate, kEnvironment, "/v1/software/qry/quoteaddr", false, R"({"PlatAttr":5})"},
    {1, MakeTemplate, kEnvironment, "/v1/environmental/get/brokerinfo", false, R"({"BrokerId":")" P1 R"("})"},
    {2, MakeTemplate, kEnvironment, "/v1/environmental/get/brokerinfo/v1", false,
     R"({"BrokerId":")" P1 R"(","EnvironmentalType":12,"PlatAttr":3})"},
    {3, MakeNone, kTrade, "/v1/verifycode/new", false, ""},
    {5, MakeTemplate, kTrade, "/v1/user/login", false,
     R"({"Account":")" P1 R"(","Password":"12","Captcha":"-7abc","CaptchaId":" 3.5","Platform":1,)"
     R"("Mac":"0","Ip":"10.0.0.1"})"},
    {6, MakeTemplate, kTrade, "/v1/user/pass/update", true,
     R"({"Account":")" P1 R"(","UsedPass":"12","NewPass":" 3.5","ConfirmPass":"-7abc","Platform":1})"},
    {7, MakeNone, kMarketData, "/v1/user/all/exchange", false, ""},
    {8, MakeTemplate, kMarketData, "/v1/user/exchange/contract", false, R"({"ExchangeCode":")" P1 R"("})"},
    {9, MakeOrder, kTrade, "/v1/order/new", true, kOrderBody},
    {10, MakeOrder, kTrade, "/v1/order/new", true, kOrderBody},
    {11, MakeOrder, kTrade, "/v1/order/new", true, kOrderBody},
    {12, MakeOrder, kTrade, "/v1/order/new", true, kOrderBody},
    {13, MakeOrder, kTrade, "/v1/order/new", true, kOrderBody},
    {14, MakeTemplate, kTrade, "/v1/order/today/order", true, ""},
    {15, MakeTemplate, kTrade, "/v1/order/today/cancel", true, ""},
    {16, MakeTemplate, kTrade, "/v1/order/user/position", true, ""},
    {17, MakeTemplate, kTrade, "/v1/user/option/query", true, ""},
    {18, MakeTemplate, kTrade, "/v1/user/option/add", true, kOptionBody.c_str()},
    {19, MakeTemplate, kTrade, "/v1/user/option/add", true, kOptionBody.c_str()},
    {20, MakeTemplate, kTrade, "/v1/user/option/del", true, kOptionDelBody.c_str()},
    {21, MakeTemplate, kTrade, "/v1/fee/fund/query", true, R"({"Currency":"JB"})"},
    {22, MakeOrder, kTrade, "/v1/order/new", true, kOrderBody},
    {23, MakeOrder, kTrade, "/v1/order/new", true, kOrderBody},
    {24, MakeOrder, kTrade, "/v1/order/reverse", true, kReverseBody},
    {25, MakeOrder, kTrade, "/v1/order/lock", true, kReverseBody},
    {26, MakeTemplate, kTrade, "/v1/order/cancel", true, R"({"OrderId":")" P1 R"("})"},
    {27, MakeTemplate, kTrade, "/v1/order/cancel", true, R"({"OrderId":")" P1 R"("})"},
    {28, MakeTemplate, kTrade, "/v1/order/today/fill", true, ""},
    {29, MakeTemplate, kMarketData, "/v1/kline/time", false, R"({"Key":")" P1 R"("})"},
    {30, MakeTemplate, kMarketData, "/v1/kline/data", false,
     R"({"Key":")" P1 R"(","KType":12,"UnixTime":3,"Count":-7})"},
    {31, MakeTemplate, kMarketData, "/v1/kline/data", false,
     R"({"Key":")" P1 R"(","KType":12,"UnixTime":3,"Count":-7})"},
    {32, MakeTemplate, kMarketData, "/v1/kline/custom", false,
     R"({"Key":")" P1 R"(","Period":12,"UnixTime":3,"Count":-7,"Flag":0})"},
    {33, MakeTemplate, kMarketData, "/v1/kline/custom", false,
     R"({"Key":")" P1 R"(","Period":12,"UnixTime":3,"Count":-7,"Flag":0})"},
    {34, MakePL, kTrade, "/v1/order/query/stopWinLoss", true, "{" RULE_KEYS "}"},
    {35, MakeSPL, kTrade, "/v1/order/set/stopWinLoss", true, "{" RULE_KEYS "," RULE_VALUES "}"},
    {36, MakeUPL, kTrade, "/v1/order/mod/stopWinLoss", true,
     R"({"RecordId":1099511627781,)" RULE_KEYS "," RULE_VALUES R"(,"State":9})"},
    {37, MakeOPL, kTrade, "/v1/order/modify/stopWinLoss", true,
     R"({"RecordId":1099511627782,)" RULE_KEYS R"(,"Enable":false})"},
    {38, MakeOPL, kTrade, "/v1/order/del/stopWinLoss", true, R"({"RecordId":1099511627782,)" RULE_KEYS "}"},
    {39, MakeTemplate, kTrade, "/v1/fee/fund/statemen", true, R"({"Currency":"JB",)" PERIOD},
    {40, MakeTemplate, kTrade, "/v1/order/history/fill", true, "{" PERIOD},
    {41, MakeTemplate, kTrade, "/v1/fee/cash/qry", true, "{" PERIOD},
    {42, MakeTemplate, kTrade, "/v1/fee/fund/statemen", true, R"({"Currency":"JB",)" PERIOD},
    {43, MakeTemplate, kTrade, "/v1/order/history/fill", true, "{" PERIOD},
    {44, MakeTemplate, kTrade, "/v1/order/history/close", true, "{" PERIOD},
    {45, MakeTemplate, kTrade, "/v1/order/history/position", true, "{" PERIOD},
    {46, MakeTemplate, kTrade, "/v1/user/contract/margin", true,
     R"({"ExchangeNo":")" P1 R"(","CommodityType":12,"CommodityNo":" 3.5","ContractNo":"-7abc"})"},
    {47, MakeTemplate, kMarketData, "/v1/user/updatetime", true, ""},
    {48, MakeTemplate, kTrade, "/v1/order/update", true, R"({"OrderId":")" P1 R"(","NewPrice":12.0})"},
    {49, MakeCondition, kTrade, "/v1/order/condition/add", true,
     R"({"ExchangeNo":"DCE","CommodityType":70,"CommodityNo":"m","ContractNo":"2105",)" CONDITION_VALUES "}"},
    {50, MakeCondition, kTrade, "/v1/order/condition/update", true, R"({"Id":4294967373,)" CONDITION_VALUES "}"},
    {51, MakeCondition, kTrade, "/v1/order/condition/del", true, R"({"Id":4294967373})"},
    {52, MakeTemplate, kTrade, "/v1/order/condition/qry", true, ""},
    {53, MakeTemplate, kManagement, "/v1/software/get/update", false, R"({"Platform":5})"},
};

class EndpointsTest : public HttpPeerTest {
 protected:
  void SetUp() override {
    for (auto &peer : m_peers) peer = std::make_unique<HttpPeer>(EnvelopeOptions(kAppId));
    // Addresses go in as environment, trade, market data, management; swapping two would send
    // requests to the wrong peer and fail the service check.
    UseServices({m_peers[kEnvironment]->BaseUrl(), m_peers[kTrade]->BaseUrl(), m_peers[kMarketData]->BaseUrl(),
                 m_peers[kManagement]->BaseUrl()},
                kAppId);
  }

  // The one request that reached any peer; fails the test unless exactly one
  // did, at `service`.
  RecordedRequest OnlyRequest(Service service) {
    RecordedRequest found;
    int count = 0;
    // Looks at all peers, because a misdirected request is recorded only where it arrived. With
    // several requests the last one scanned is returned, with none an empty record.
    for (int s = 0; s < kServiceCount; ++s) {
      for (const RecordedRequest &r : m_peers[s]->Requests()) {
        ++count;
        EXPECT_EQ(s, service) << r.path;
        found = r;
      }
    }
    // EXPECT and not ASSERT, because ASSERT can only be used in functions that return void.
    EXPECT_EQ(count, 1);
    return found;
  }

  void ClearRequests() {
    for (auto &peer : m_peers) peer->ClearRequests();
  }

  std::unique_ptr<HttpPeer> m_peers[kServiceCount];
};

TEST_F(EndpointsTest, EveryIdPostsItsBodyToItsService) {
  for (const Case &c : kCases) {
    SCOPED_TRACE("request id " + std::to_string(c.id));
    ClearRequests();
    PeerReply reply;
    // The id inside the reply makes each one different, so a body kept from an earlier row would
    // not match.
    reply.body = R"({"code":0,"msg":"ok","data":{"id":)" + std::to_string(c.id) + "}}";
    m_peers[c.service]->Script(c.path, reply);
    std::unique_ptr<CHttpHttpEntity> entity = c.make();
    // CallRequest returns a raw pointer that the caller owns; the entity stays with the test.
    std::unique_ptr<HttpResult> result(CallRequest(c.id, entity.get()));
    ASSERT_NE(result, nullptr);
    // This id rewrites the reply by adding the asked contract, which has a test of its own.
    if (c.id != StopWinLossQuery) {
      EXPECT_STREQ(result->Body, reply.body.c_str());
    }

    RecordedRequest r = OnlyRequest(c.service);
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, c.path);
    bool hasToken = false;
    // This call also fills hasToken, so it has to come before the check of the flag.
    EXPECT_EQ(r.Header("Authorization", &hasToken), c.token ? "tok-1" : "");
    EXPECT_EQ(hasToken, c.token);
    if (c.service == kEnvironment || c.service == kManagement) {
      EXPECT_EQ(r.body, c.body);
      EXPECT_EQ(r.Header("Content-Type"), c.service == kManagement ? "application/json;charset=UTF-8"
                                                                    : "application/x-www-form-urlencoded");
    } else {
      ASSERT_TRUE(r.envelope.ok) << r.envelope.error;
      EXPECT_EQ(r.envelope.body, c.body);
      // Four members carry the signature; a non-empty body adds the IV, the cipher text, its tag
      // and the encrypted key, which makes eight.
      EXPECT_EQ(r.envelope.members.size(), std::string(c.body).empty() ? 4u : 8u);
    }
  }
}

TEST_F(EndpointsTest, RepliesCarryTheExtrasOfTheirIds) {
  std::unique_ptr<CHttpHttpEntity> order = MakeOrder();
  // Serial numbers depend on how many entities the process has built before, so the expected text
  // takes the number from the entity.
  const int serial = order->GetId();
  std::unique_ptr<HttpResult> result(CallRequest(DrawOrderNew, order.get()));
  ASSERT_NE(result, nullptr);
  // The commodity type appears as a letter here, the other character fields as codes, and the
  // price has ten decimals.
  EXPECT_EQ(std::wstring(result->Text[0]),
            L"HTTP 请求id:" + std::to_wstring(serial) +
                L" SHFE.F.cu.2101 OrderType:50 OrderSide:66 OrderPrice:12.0000000000 OrderQty:3 PositionEffect:79");
  EXPECT_STREQ(result->Text[1], L"8");
  EXPECT_STREQ(result->Text[2], L"");
  EXPECT_EQ(result->Value, 0);

  std::unique_ptr<CHttpHttpEntity> tmpl = MakeTemplate();
  result.reset(CallRequest(OrderCancel, tmpl.get()));
  EXPECT_EQ(std::wstring(result->Text[0]), L"HTTP 请求id:" + std::to_wstring(tmpl->GetId()) + L" OrderId:5 中\"x");
  result.reset(CallRequest(ExchangeContract, tmpl.get()));
  EXPECT_STREQ(result->Text[0], L"5 中\"x");
  result.reset(CallRequest(KlineTime, tmpl.get()));
  // This is parameter 2, which the request body does not contain: the reply hands it back to the
  // caller.
  EXPECT_STREQ(result->Text[0], L"12");
  result.reset(CallRequest(KlineCustomMore, tmpl.get()));
  EXPECT_EQ(result->Value, 42);

  std::unique_ptr<CHttpHttpEntity> spl = MakeSPL();
  result.reset(CallRequest(StopWinLossSet, spl.get()));
  EXPECT_EQ(std::wstring(result->Text[0]), L"HTTP 请求id:" + std::to_wstring(spl->GetId()) +
                                               L" SHFE.F.cu.2101 MatchSide:83 OrderQty:2 CloseType:1 "
                                               L"StopWin:4400.5000000000 StopLoss:4000.0000000000 "
                                               L"FloatLoss:0.2500000000");
  std::unique_ptr<CHttpHttpEntity> upl = MakeUPL();
  result.reset(CallRequest(StopWinLossMod, upl.get()));
  // The same description as for setting a rule, with the record id in front and the state at the
  // end.
  EXPECT_EQ(std::wstring(result->Text[0]), L"HTTP 请求id:" + std::to_wstring(upl->GetId()) +
                                               L" RecordId:1099511627781 SHFE.F.cu.2101 MatchSide:83 OrderQty:2 CloseType:1 "
                                               L"StopWin:4400.5000000000 StopLoss:4000.0000000000 "
                                               L"FloatLoss:0.2500000000 State:9");
  std::unique_ptr<CHttpHttpEntity> opl = MakeOPL();
  result.reset(CallRequest(StopWinLossEnable, opl.get()));
  EXPECT_EQ(std::wstring(result->Text[0]), L"HTTP 请求id:" + std::to_wstring(opl->GetId()) +
                                               L" RecordId:1099511627782 SHFE.F.cu.2101 MatchSide:83 Enable:false");
}

TEST_F(EndpointsTest, DeleteRepliesCarryTheWholeRecordId) {
  const struct {
    int64_t recordId;
    const wchar_t *text;
  } cases[] = {
      {0, L"0"},
      {6, L"6"},
      {(int64_t{1} << 40) + 6, L"1099511627782"},
      {(int64_t{1} << 32) + 7, L"4294967303"},  // low 32 bits alone would read 7
      {INT64_MAX, L"9223372036854775807"},
      {-2, L"-2"},
  };
  for (const auto &c : cases) {
    // Lives on the stack, so CallRequest must neither free it nor keep it beyond the call.
    COPLHttpEntity rule;
    rule.SetRecordId(c.recordId);
    std::unique_ptr<HttpResult> result(CallRequest(StopWinLossDel, &rule));
    ASSERT_NE(result, nullptr);
    EXPECT_STREQ(result->Text[0], c.text) << c.recordId;
  }
}

TEST_F(EndpointsTest, LongDescriptionIsCutAt255Characters) {
  auto order = std::make_unique<COrderHttpEntity>();
  order->SetCommodityType('F');
  order->SetContractNo(std::wstring(400, L'9').c_str());
  std::unique_ptr<HttpResult> result(CallRequest(OrderNew, order.get()));
  ASSERT_NE(result, nullptr);
  // The contract number alone has 400 characters and the text before it is short, so the cut falls
  // inside the number.
  EXPECT_EQ(std::wcslen(result->Text[0]), 255u);
}

TEST_F(EndpointsTest, StopWinLossQueryAddsTheAskedContract) {
  // The keys are in alphabetical order, unlike in the request body for the same contract.
  const char kSrc[] =
      R"("src":{"CommodityNo":"cu","CommodityType":70,"ContractNo":"2101","ExchangeNo":"SHFE","MatchSide":83})";
  PeerReply reply;
  // The members go in as msg, data, code and come back as code, data, msg, src, so callers cannot
  // rely on the service's own order or on identical text.
  reply.body = R"({"msg":"成功","data":[],"code":0})";
  m_peers[kTrade]->Script("/v1/order/query/stopWinLoss", reply);
  std::unique_ptr<CHttpHttpEntity> pl = MakePL();
  std::unique_ptr<HttpResult> result(CallRequest(StopWinLossQuery, pl.get()));
  EXPECT_EQ(std::string(result->Body), std::string(R"({"code":0,"data":[],"msg":"成功",)") + kSrc + "}");

  reply.status = 500;
  m_peers[kTrade]->Script("/v1/order/query/stopWinLoss", reply);
  result.reset(CallRequest(StopWinLossQuery, pl.get()));
  // After an HTTP failure the caller still learns which contract was asked about, as src stands
  // alone in the object.
  EXPECT_EQ(std::string(result->Body), std::string("{") + kSrc + "}");

  // A successful reply that is no JSON, or is JSON but no object, has no place for src; the result
  // exists with an empty body.
  for (const char *bad : {"not json", "[1,2]"}) {
    reply.status = 200;
    reply.body = bad;
    m_peers[kTrade]->Script("/v1/order/query/stopWinLoss", reply);
    result.reset(CallRequest(StopWinLossQuery, pl.get()));
    ASSERT_NE(result, nullptr);
    EXPECT_STREQ(result->Body, "");
  }
}

TEST_F(EndpointsTest, WatchListSendsIsMainAsTruthOfItsNumber) {
  // Anything but zero counts as true: -3 does, and "2abc" reads as 2. The zero case is covered by
  // kOptionBody.
  for (const wchar_t *p5 : {L"1", L"-3", L"2abc"}) {
    ClearRequests();
    auto e = std::make_unique<CTemplateHttpEntity>();
    e->SetParam5(p5);
    std::unique_ptr<HttpResult> result(CallRequest(OptionUpload, e.get()));
    RecordedRequest r = OnlyRequest(kTrade);
    EXPECT_NE(r.envelope.body.find(R"("IsMain":true)"), std::string::npos) << r.envelope.body;
  }
}

TEST_F(EndpointsTest, NoRequestWithoutAUsableEntityOrForUnknownIds) {
  std::unique_ptr<CHttpHttpEntity> tmpl = MakeTemplate();
  std::unique_ptr<CHttpHttpEntity> order = MakeOrder();
  // The highest id in kCases is 53, so this and -1 lie just outside the range.
  EXPECT_EQ(CallRequest(54, tmpl.get()), nullptr);
  EXPECT_EQ(CallRequest(-1, tmpl.get()), nullptr);
  // These ids read fields from the entity, so null stops them before anything is sent, unlike ids
  // 3 and 7.
  EXPECT_EQ(CallRequest(OrderNew, nullptr), nullptr);
  EXPECT_EQ(CallRequest(UserLogin, nullptr), nullptr);
  EXPECT_EQ(CallRequest(OrderNew, tmpl.get()), nullptr);  // the wrong class of entity
  EXPECT_EQ(CallRequest(UserLogin, order.get()), nullptr);
  for (auto &peer : m_peers) EXPECT_TRUE(peer->Requests().empty());
}

TEST_F(EndpointsTest, CaptchaIdFetchesThePictureIntoAFile) {
  ScratchFolder scratch("norvik-endpoints-test");
  // The scratch path ends in a slash, which is cut off so that the expected path below has no
  // double one.
  const std::string folder = scratch.Path().substr(0, scratch.Path().size() - 1);
  setenv("TMPDIR", folder.c_str(), 1);
  PeerReply picture;
  picture.body = "PNG";
  m_peers[kTrade]->SetDefaultReply(picture);
  std::unique_ptr<CHttpHttpEntity> tmpl = MakeTemplate();
  std::unique_ptr<HttpResult> result(CallRequest(VerifyCodeGet, tmpl.get()));
  // Cleared before the first ASSERT, which would leave the test early and keep TMPDIR set for
  // later ones.
  unsetenv("TMPDIR");
  ASSERT_NE(result, nullptr);
  const std::string path =
      folder + "/norvik-" + std::to_string(getuid()) + "/zel-" + std::to_string(getpid()) + ".png";
  // For this id the body holds the path of the saved file, not the picture bytes.
  EXPECT_EQ(std::string(result->Body), path);
  RecordedRequest r = OnlyRequest(kTrade);
  EXPECT_EQ(r.method, "GET");
  // Parameter 1 serves as the captcha id and arrives whole, with its blank and quote, once the
  // peer has decoded the path.
  EXPECT_EQ(r.path, "/v1/verifycode/get/5 中\"x.png");
}

TEST_F(EndpointsTest, EmptyTokenLeavesTheAuthorizationLineEmpty) {
  // The builder formats "Authorization:" with nothing after the colon;
  // libcurl does not send a header line without a value, so none arrives.
  auto e = std::make_unique<CTemplateHttpEntity>();
  std::unique_ptr<HttpResult> result(CallRequest(UpdateTime, e.get()));
  ASSERT_NE(result, nullptr);
  RecordedRequest r = OnlyRequest(kMarketData);
  bool found = true;
  r.Header("Authorization", &found);
  EXPECT_FALSE(found);
  EXPECT_TRUE(r.envelope.ok) << r.envelope.error;
}

TEST_F(EndpointsTest, FailedCallGivesAnEmptyBody) {
  PeerReply failure;
  failure.status = 500;
  m_peers[kTrade]->SetDefaultReply(failure);
  std::unique_ptr<CHttpHttpEntity> order = MakeOrder();
  // Created before the call, so that it sees what the call logs.
  LogCapture log;
  std::unique_ptr<HttpResult> result(CallRequest(OrderNew, order.get()));
  ASSERT_NE(result, nullptr);
  EXPECT_STREQ(result->Body, "");
  // Exactly one, so a failure that is reported twice also fails the test.
  EXPECT_EQ(log.CountErrors("返回码:500"), 1);
  // Without a trade address the request goes nowhere and fails the same way.
  SetTradeUrlSource(nullptr);
  result.reset(CallRequest(OrderNew, order.get()));
  EXPECT_STREQ(result->Body, "");
}

}  // namespace
