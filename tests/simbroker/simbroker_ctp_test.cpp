// The broker's CTP-protocol front through ZELTradeApi, as the follow
// manager uses it: authenticate, log in, insert and cancel orders, hear the
// account's order and trade pushes, and query the account and the market.
#include <gtest/gtest.h>
#include <win32/codepage_string.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "AccountTerms.h"
#include "Broker.h"
#include "Window/MAccounts/AccountRows.h"
#include "Replies.h"
#include "peers/RelayPeer.h"
#include "start_broker.h"
#include "support/scratch_folder.h"
#include "zeltradeapi/trader_fixture.h"

namespace {

// Turns the bytes recorded for a call back into the CTP structure they came from. A size that
// differs from the structure's fails the test, but the copy is bounded by the smaller of the two
// and the rest stays zero, so a wrong type or an answer without a structure gives a failed check
// and not an overrun.
template <typename Field>
Field FieldOf(const SpiCall &call) {
  Field field{};
  EXPECT_EQ(call.field.size(), sizeof(Field));
  std::memcpy(&field, call.field.data(), std::min(call.field.size(), sizeof(Field)));
  return field;
}

// Clears the whole member first, then copies at most N - 1 characters, so the text ends in a zero
// whatever its length. Longer text is cut without notice: a member of 4 given "abcdef" holds
// "abc".
template <size_t N>
void SetText(char (&member)[N], const std::string &text) {
  std::memset(member, 0, N);
  std::memcpy(member, text.data(), std::min(text.size(), N - 1));
}

// Subscribes a logged-in session's private topic and returns once the
// pushes of the day it resumes have come: the answer of a query sent after
// the subscription follows them.
void SubscribeAndSettle(CThostFtdcTraderApi *api, RecordingSpi &spi) {
  api->SubscribePrivateTopic(THOST_TERT_RESUME);
  // The answers already recorded are counted before the query goes out, so the wait below is for
  // this query's answer and not for an earlier one. The ASSERTs here leave just this function,
  // which is why tests call it inside ASSERT_NO_FATAL_FAILURE.
  const size_t answers = spi.Count("OnRspQryTradingAccount");
  CThostFtdcQryTradingAccountField query{};
  ASSERT_EQ(api->ReqQryTradingAccount(&query, 999), 0);
  ASSERT_TRUE(spi.WaitForCount("OnRspQryTradingAccount", answers + 1));
}

// One broker serves the whole suite, while each test has its own API object and recorder. What a
// test does to an account (orders, fills, positions, password) is therefore still there for the
// next one, so tests compare counts before and after, pick an account or contract others leave
// alone, or undo their change.
class CtpFrontTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_state = new ScratchFolder("norvik-simbroker-ctp-test");
    // The clock is started at 1, where the day's-end test below uses 60 for a simulated minute a
    // second, so the market hardly moves while a test here runs.
    s_broker = StartBroker(s_state->Path() + "keys", 5, 1);
    ASSERT_NE(s_broker, nullptr);
  }
  static void TearDownTestSuite() {
    // The broker goes before the folder that holds its keys.
    delete s_broker;
    delete s_state;
  }

  // The release comes before the fixture's members are destroyed, since the library calls into
  // m_spi until then. The pointer is still null when a test stopped before Connect.
  void TearDown() override {
    if (m_api != nullptr) m_api->Release();
  }

  // To the broker's front, or to `front` when given.
  void Connect(std::string front = std::string()) {
    m_api = CThostFtdcTraderApi::CreateFtdcTraderApi("");
    m_api->RegisterSpi(&m_spi);
    m_api->Init();
    // RegisterFront takes a pointer to writable characters, so the address needs a string of its
    // own that lives through the call.
    std::string address = front.empty() ? s_broker->CtpAddress() : front;
    m_api->RegisterFront(address.data());
    ASSERT_TRUE(m_spi.WaitForCount("OnFrontConnected", 1));
  }
  // Every answer of `callback` to request `requestId`, once the last came.
  std::vector<SpiCall> Answers(const std::string &callback, int requestId) {
    // Collects the matching answers afresh at each call, because more of them may have been
    // recorded since; the wait and the return below both use it.
    auto answers = [&] {
      std::vector<SpiCall> out;
      for (const SpiCall &c : m_spi.calls()) {
        // The request id tells apart several queries that answer through the same callback. A test
        // that uses Answers must not send one id twice for a callback: the first query's closing
        // answer would end the second one's wait at once.
        if (c.name == callback && c.requestId == requestId) out.push_back(c);
      }
      return out;
    };
    EXPECT_TRUE(m_spi.WaitFor([&] {
      const std::vector<SpiCall> a = answers();
      return !a.empty() && a.back().last;
    })) << callback;
    return answers();
  }
  // The last answer of `callback` once there are `count` of them.
  SpiCall Wait(const std::string &callback, size_t count = 1) {
    // The count runs from the last Forget, not from this call. To wait for one more answer a
    // caller passes the number it had before sending plus one. On a timeout the check fails
    // without stopping the test, and what is returned is the newest recorded call of that name, or
    // an empty one.
    EXPECT_TRUE(m_spi.WaitForCount(callback, count)) << callback;
    SpiCall last;
    for (const SpiCall &c : m_spi.calls()) {
      if (c.name == callback) last = c;
    }
    return last;
  }
  void Authenticate() {
    CThostFtdcReqAuthenticateField request{};
    SetText(request.BrokerID, "888");
    m_api->ReqAuthenticate(&request, 1);
    const SpiCall answer = Wait("OnRspAuthenticate");
    ASSERT_TRUE(answer.hasInfo);
    ASSERT_EQ(answer.info.ErrorID, 0);
  }
  // The login's answer: error id 0 on success.
  SpiCall Login(const std::string &account, const std::string &password) {
    CThostFtdcReqUserLoginField request{};
    SetText(request.BrokerID, "888");
    SetText(request.UserID, account);
    SetText(request.Password, password);
    // Every login here uses request id 2, so the new answer is recognised by the count and not by
    // its id. That lets a test log in several times on one connection and read each result in
    // turn.
    const size_t before = m_spi.Count("OnRspUserLogin");
    EXPECT_EQ(m_api->ReqUserLogin(&request, 2), 0);
    return Wait("OnRspUserLogin", before + 1);
  }
  // Logs in and subscribes; the calls recorded start after the pushes of
  // the day the subscription resumed, and m_login holds the login's answer.
  void LogIn(const std::string &account = "sim001", const std::string &front = std::string()) {
    Connect(front);
    Authenticate();
    const SpiCall answer = Login(account, "123456");
    ASSERT_EQ(answer.info.ErrorID, 0);
    m_login = FieldOf<CThostFtdcRspUserLoginField>(answer);
    ASSERT_NO_FATAL_FAILURE(SubscribeAndSettle(m_api, m_spi));
    // Clears the connection and login calls as well as the pushes. A later wait for one
    // OnFrontConnected is thus a wait for a reconnect, and the first OnRtnOrder belongs to the
    // test's own order, or to another session of the account.
    m_spi.Forget();
  }
  // The market's first contract, which most tests trade. The catalogue test also relies on its
  // belonging to the first exchange and to commodity cu.
  static const simbroker::Contract &AContract() { return s_broker->GetMarket().Contracts().front(); }
  // A price on the contract's tick grid at `share` of the market price.
  static double PriceAt(double share) {
    const simbroker::Contract &c = AContract();
    const double tick = s_broker->GetMarket().CommodityOf(c).tickSize;
    // Rounds to a whole number of ticks, as the broker refuses a price between two ticks. With a
    // market price of 70010, a share of 0.5 and a tick of 10, 35005 is 3500.5 ticks, which rounds
    // to 3501 and gives 35010.
    return std::round(s_broker->GetMarket().PriceAt(c, s_broker->Now()) * share / tick) * tick;
  }
  // A buy to open, good for the day, unless the caller changes the fields afterwards. Price type
  // '1' is a market order, for which callers mostly pass a price of 0, and '2' a limit order at
  // `price`. The fields not set here, broker and investor among them, stay zero.
  CThostFtdcInputOrderField Order(const std::string &instrument, char priceType, double price, int qty,
                                  const std::string &ref) {
    CThostFtdcInputOrderField order{};
    SetText(order.InstrumentID, instrument);
    SetText(order.OrderRef, ref);
    order.OrderPriceType = priceType;
    order.Direction = '0';
    order.CombOffsetFlag[0] = '0';
    order.LimitPrice = price;
    order.VolumeTotalOriginal = qty;
    order.TimeCondition = '3';
    return order;
  }

  static ScratchFolder *s_state;
  static simbroker::Broker *s_broker;
  RecordingSpi m_spi;
  CThostFtdcTraderApi *m_api = nullptr;
  CThostFtdcRspUserLoginField m_login{};
};

ScratchFolder *CtpFrontTest::s_state = nullptr;
simbroker::Broker *CtpFrontTest::s_broker = nullptr;

TEST_F(CtpFrontTest, LoginChecksTheAuthenticationAndThePassword) {
  Connect();
  // Before the authentication no login is taken, not even a right one.
  SpiCall answer = Login("sim001", "123456");
  EXPECT_EQ(answer.info.ErrorID, simbroker::kNotLoggedIn);
  EXPECT_FALSE(answer.hasField);
  Authenticate();
  // An unknown account gets the same error as a wrong password. Neither failure ends the
  // connection or the authentication, so the right login after them succeeds without a new
  // Authenticate.
  EXPECT_EQ(Login("sim001", "wrong").info.ErrorID, simbroker::kWrongPassword);
  EXPECT_EQ(Login("nobody", "123456").info.ErrorID, simbroker::kWrongPassword);
  answer = Login("sim001", "123456");
  ASSERT_EQ(answer.info.ErrorID, 0);
  const auto login = FieldOf<CThostFtdcRspUserLoginField>(answer);
  EXPECT_STREQ(login.UserID, "sim001");
  EXPECT_EQ(std::strlen(login.TradingDay), 8u);
  EXPECT_EQ(answer.requestId, 2);
}

TEST_F(CtpFrontTest, RequestsBeforeTheLoginAreRefused) {
  Connect();
  Authenticate();
  // Authenticated but not logged in: the order is well formed, so the missing login is what the
  // refusal is about. It comes back through the order's own callback with the order's request id.
  CThostFtdcInputOrderField order = Order(AContract().code, '1', 0, 1, "1");
  ASSERT_EQ(m_api->ReqOrderInsert(&order, 7), 0);
  const SpiCall answer = Wait("OnRspOrderInsert");
  EXPECT_EQ(answer.info.ErrorID, simbroker::kNotLoggedIn);
  EXPECT_EQ(answer.requestId, 7);
  EXPECT_EQ(m_spi.Count("OnRtnOrder"), 0u);
}

TEST_F(CtpFrontTest, AMarketOrderFillsWithItsOrderAndTradePushes) {
  LogIn();
  CThostFtdcInputOrderField order = Order(AContract().code, '1', 0, 1, "42");
  ASSERT_EQ(m_api->ReqOrderInsert(&order, 9), 0);
  const SpiCall answer = Wait("OnRspOrderInsert");
  ASSERT_EQ(answer.info.ErrorID, 0);
  EXPECT_STREQ(FieldOf<CThostFtdcInputOrderField>(answer).OrderRef, "42");

  // One lot fills as soon as it is taken, so the push read here already reports the order as all
  // traded, with nothing queueing before it.
  const auto pushed = FieldOf<CThostFtdcOrderField>(Wait("OnRtnOrder"));
  EXPECT_STREQ(pushed.InstrumentID, AContract().code.c_str());
  EXPECT_STREQ(pushed.OrderRef, "42");
  EXPECT_STREQ(pushed.InvestorID, "sim001");
  EXPECT_EQ(pushed.OrderStatus, '0');  // all traded
  EXPECT_EQ(pushed.Direction, '0');
  EXPECT_EQ(pushed.CombOffsetFlag[0], '0');
  EXPECT_EQ(pushed.VolumeTotalOriginal, 1);
  EXPECT_EQ(pushed.VolumeTraded, 1);
  EXPECT_NE(pushed.OrderSysID[0], '\0');

  const auto trade = FieldOf<CThostFtdcTradeField>(Wait("OnRtnTrade"));
  EXPECT_STREQ(trade.InstrumentID, AContract().code.c_str());
  // The system number is what joins a trade to its order across the two kinds of push; the
  // reference is the sender's own text and can repeat.
  EXPECT_STREQ(trade.OrderSysID, pushed.OrderSysID);
  EXPECT_STREQ(trade.OrderRef, "42");
  EXPECT_EQ(trade.Volume, 1);
  EXPECT_GT(trade.Price, 0);
  EXPECT_EQ(trade.OffsetFlag, '0');
  EXPECT_EQ(std::strlen(trade.TradeDate), 8u);
}

TEST_F(CtpFrontTest, ARestingOrderIsCancelled) {
  LogIn();
  // Half the market price: it rests.
  CThostFtdcInputOrderField order = Order(AContract().code, '2', PriceAt(0.5), 1, "7");
  ASSERT_EQ(m_api->ReqOrderInsert(&order, 3), 0);
  const auto resting = FieldOf<CThostFtdcOrderField>(Wait("OnRtnOrder"));
  ASSERT_EQ(resting.OrderStatus, '3');  // queueing, nothing traded
  EXPECT_EQ(resting.VolumeTotal, 1);

  CThostFtdcInputOrderActionField action{};
  // The order to cancel is named by its system number alone. The member is copied whole, padding
  // included, so the number goes back exactly as the broker gave it.
  std::memcpy(action.OrderSysID, resting.OrderSysID, sizeof(action.OrderSysID));
  action.ActionFlag = '0';
  ASSERT_EQ(m_api->ReqOrderAction(&action, 4), 0);
  const SpiCall answer = Wait("OnRspOrderAction");
  EXPECT_EQ(answer.info.ErrorID, 0);
  // The first push reported the order resting, so the second is the one that reports it cancelled
  // ('5').
  const auto cancelled = FieldOf<CThostFtdcOrderField>(Wait("OnRtnOrder", 2));
  EXPECT_EQ(cancelled.OrderStatus, '5');
  EXPECT_STREQ(cancelled.OrderSysID, resting.OrderSysID);
  EXPECT_STREQ(cancelled.OrderRef, "7");

  // Once cancelled it cannot be cancelled again.
  ASSERT_EQ(m_api->ReqOrderAction(&action, 5), 0);
  // A finished order is answered like one the broker never had. The count of 2 skips the answer to
  // the first cancel.
  EXPECT_EQ(Wait("OnRspOrderAction", 2).info.ErrorID, simbroker::kUnknownOrder);
  EXPECT_EQ(m_spi.Count("OnRtnTrade"), 0u);
}

TEST_F(CtpFrontTest, BadOrdersGetTheBrokersErrors) {
  LogIn();
  // Each case is meant to break one rule and keep the others. The off-grid price adds 0.0001 to a
  // price on the grid, and the order beyond the funds is on the grid, for a listed contract, and
  // fails through its 1000 lots.
  struct Case {
    const char *name;
    std::string instrument;
    char priceType;
    double price;
    int qty;
    int error;
  } cases[] = {
      {"unknown contract", "xx9999", '1', 0, 1, simbroker::kUnknownContract},
      {"no quantity", AContract().code, '1', 0, 0, simbroker::kBadOrder},
      {"price off the tick grid", AContract().code, '2', PriceAt(0.9) + 0.0001, 1, simbroker::kBadOrder},
      {"beyond the funds", AContract().code, '2', PriceAt(1.0), 1000, simbroker::kInsufficientFunds},
  };
  size_t n = 0;
  for (const Case &c : cases) {
    CThostFtdcInputOrderField order = Order(c.instrument, c.priceType, c.price, c.qty, "1");
    ASSERT_EQ(m_api->ReqOrderInsert(&order, 1), 0);
    // All cases share request id 1, so the running count picks out each one's answer.
    const SpiCall answer = Wait("OnRspOrderInsert", ++n);
    EXPECT_EQ(answer.info.ErrorID, c.error) << c.name;
    EXPECT_FALSE(answer.hasField) << c.name;
  }
  // A refused order leaves no trace in the account's pushes; the four refusals above have all
  // arrived by the time this is read.
  EXPECT_EQ(m_spi.Count("OnRtnOrder"), 0u);
}

// The follow manager's queries; sim002 trades nowhere else in this suite.
TEST_F(CtpFrontTest, QueriesGiveTodaysOrdersTradesAndPositions) {
  // The first check needs an account without a single order today. The resumption test further
  // down trades on sim002 too, so this test has to come before it.
  LogIn("sim002");
  // Nothing yet: one last answer with the error and no structure.
  CThostFtdcQryOrderField orders{};
  ASSERT_EQ(m_api->ReqQryOrder(&orders, 11), 0);
  SpiCall answer = Wait("OnRspQryOrder");
  EXPECT_EQ(answer.info.ErrorID, simbroker::kNoRecords);
  EXPECT_TRUE(answer.last);
  EXPECT_FALSE(answer.hasField);

  // Two lots is the most the book fills of an order in one minute, so the order is done at once
  // with a single trade. A larger quantity would leave it partly filled and change the counts
  // below.
  CThostFtdcInputOrderField order = Order(AContract().code, '1', 0, 2, "5");
  ASSERT_EQ(m_api->ReqOrderInsert(&order, 12), 0);
  ASSERT_TRUE(m_spi.WaitForCount("OnRtnTrade", 1));
  order = Order(AContract().code, '2', PriceAt(0.5), 1, "6");
  ASSERT_EQ(m_api->ReqOrderInsert(&order, 13), 0);
  // One push for the filled order and one for the resting order. Waiting for both before the query
  // makes sure it finds two rows, in the order they were placed.
  ASSERT_TRUE(m_spi.WaitForCount("OnRtnOrder", 2));

  ASSERT_EQ(m_api->ReqQryOrder(&orders, 14), 0);
  std::vector<CThostFtdcOrderField> rows;
  // The answers are picked by id 14, because the empty answer to query 11 is still among the
  // recorded calls and has no structure to read.
  for (const SpiCall &c : Answers("OnRspQryOrder", 14)) rows.push_back(FieldOf<CThostFtdcOrderField>(c));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].OrderStatus, '0');
  EXPECT_EQ(rows[0].VolumeTraded, 2);
  EXPECT_STREQ(rows[0].OrderRef, "5");
  EXPECT_EQ(rows[1].OrderStatus, '3');
  EXPECT_STREQ(rows[1].OrderRef, "6");

  CThostFtdcQryTradeField trades{};
  ASSERT_EQ(m_api->ReqQryTrade(&trades, 15), 0);
  answer = Wait("OnRspQryTrade");
  ASSERT_EQ(answer.info.ErrorID, 0);
  EXPECT_TRUE(answer.last);
  const auto trade = FieldOf<CThostFtdcTradeField>(answer);
  EXPECT_EQ(trade.Volume, 2);
  EXPECT_STREQ(trade.OrderSysID, rows[0].OrderSysID);

  CThostFtdcQryInvestorPositionField positions{};
  ASSERT_EQ(m_api->ReqQryInvestorPosition(&positions, 16), 0);
  answer = Wait("OnRspQryInvestorPosition");
  ASSERT_EQ(answer.info.ErrorID, 0);
  EXPECT_TRUE(answer.last);
  const auto position = FieldOf<CThostFtdcInvestorPositionField>(answer);
  EXPECT_STREQ(position.InstrumentID, AContract().code.c_str());
  EXPECT_STREQ(position.InvestorID, "sim002");
  EXPECT_EQ(position.PosiDirection, '2');  // long
  // The resting order for one lot adds nothing to the position: 2 lots filled, 2 lots held.
  EXPECT_EQ(position.Position, 2);
  EXPECT_GT(position.UseMargin, 0);
}

// The names the library hands over: UTF-8 on the wire, the system code
// page (936 here) in the structure.
std::string Gbk(const std::string &utf8) { return WideToMultiByte(936, MultiByteToWide(CP_UTF8, utf8)); }

// What the follow manager asks right after the login (every exchange, every
// product, then each exchange's instruments), and the rates, each with and
// without its filter.
TEST_F(CtpFrontTest, CatalogueAndRateQueriesAnswerTheMarketWithinTheirFilters) {
  LogIn();
  const simbroker::Market &market = s_broker->GetMarket();
  const std::string code = AContract().code;
  size_t shfeContracts = 0;
  // The comparison counts as 1 or 0, so the sum is the number of contracts listed on SHFE. The
  // expected counts come from the market itself and follow it when its lists change.
  for (const simbroker::Contract &c : market.Contracts()) shfeContracts += market.CommodityOf(c).exchangeNo == "SHFE";
  using Send = std::function<int(CThostFtdcTraderApi *, int)>;
  // This and the four builders below take the filter and return a function that sends the query
  // under a given request id, so one table can hold queries of different types. The filter is
  // captured by value, because the returned function runs after the builder's argument is gone.
  auto exchange = [](const std::string &id) -> Send {
    return [id](CThostFtdcTraderApi *api, int n) {
      CThostFtdcQryExchangeField q{};
      SetText(q.ExchangeID, id);
      return api->ReqQryExchange(&q, n);
    };
  };
  auto product = [](const std::string &id, char productClass) -> Send {
    return [id, productClass](CThostFtdcTraderApi *api, int n) {
      CThostFtdcQryProductField q{};
      SetText(q.ProductID, id);
      // Class 0 sets no filter, '1' asks for futures and '2' for options. The market lists
      // futures, so '1' finds every product and '2' none.
      q.ProductClass = productClass;
      return api->ReqQryProduct(&q, n);
    };
  };
  auto instrument = [](const std::string &instrumentId, const std::string &exchangeId,
                       const std::string &productId) -> Send {
    return [=](CThostFtdcTraderApi *api, int n) {
      CThostFtdcQryInstrumentField q{};
      SetText(q.InstrumentID, instrumentId);
      SetText(q.ExchangeID, exchangeId);
      SetText(q.ProductID, productId);
      return api->ReqQryInstrument(&q, n);
    };
  };
  auto margin = [](const std::string &id) -> Send {
    return [id](CThostFtdcTraderApi *api, int n) {
      CThostFtdcQryInstrumentMarginRateField q{};
      SetText(q.InstrumentID, id);
      q.HedgeFlag = '1';
      return api->ReqQryInstrumentMarginRate(&q, n);
    };
  };
  auto commission = [](const std::string &id) -> Send {
    return [id](CThostFtdcTraderApi *api, int n) {
      CThostFtdcQryInstrumentCommissionRateField q{};
      SetText(q.InstrumentID, id);
      return api->ReqQryInstrumentCommissionRate(&q, n);
    };
  };
  struct Case {
    const char *name;
    Send send;
    const char *callback;
    size_t answers;  // 0: one refusal, nothing found
  } cases[] = {
      {"every exchange", exchange(""), "OnRspQryExchange", market.Exchanges().size()},
      {"one exchange", exchange("DCE"), "OnRspQryExchange", 1},
      {"an unknown exchange", exchange("NOPE"), "OnRspQryExchange", 0},
      {"every product", product("", 0), "OnRspQryProduct", market.Commodities().size()},
      {"one product", product("cu", 0), "OnRspQryProduct", 1},
      {"futures", product("", '1'), "OnRspQryProduct", market.Commodities().size()},
      {"options", product("", '2'), "OnRspQryProduct", 0},
      {"every instrument", instrument("", "", ""), "OnRspQryInstrument", market.Contracts().size()},
      {"an exchange's instruments", instrument("", "SHFE", ""), "OnRspQryInstrument", shfeContracts},
      {"a product's instruments", instrument("", "", "cu"), "OnRspQryInstrument", 2},
      {"one instrument", instrument(code, "", ""), "OnRspQryInstrument", 1},
      {"an instrument of another exchange", instrument(code, "DCE", ""), "OnRspQryInstrument", 0},
      {"every margin rate", margin(""), "OnRspQryInstrumentMarginRate", market.Contracts().size()},
      {"one margin rate", margin(code), "OnRspQryInstrumentMarginRate", 1},
      {"one commission rate", commission(code), "OnRspQryInstrumentCommissionRate", 1},
      {"an unknown instrument's rate", commission("xx9999"), "OnRspQryInstrumentCommissionRate", 0},
  };
  // The sixteen cases use ids 101 to 116, clear of the 201 to 205 sent further down, so that
  // Answers never mixes two queries.
  int requestId = 100;
  for (const Case &c : cases) {
    ASSERT_EQ(c.send(m_api, ++requestId), 0) << c.name;
    const std::vector<SpiCall> answers = Answers(c.callback, requestId);
    // A query that finds nothing still gets one closing answer, with the error and no structure.
    // Without it a caller could not tell an empty result from a slow one.
    if (c.answers == 0) {
      ASSERT_EQ(answers.size(), 1u) << c.name;
      EXPECT_EQ(answers[0].info.ErrorID, simbroker::kNoRecords) << c.name;
      EXPECT_FALSE(answers[0].hasField) << c.name;
      continue;
    }
    EXPECT_EQ(answers.size(), c.answers) << c.name;
    for (const SpiCall &a : answers) {
      EXPECT_EQ(a.info.ErrorID, 0) << c.name;
      EXPECT_TRUE(a.hasField) << c.name;
    }
  }

  // What each answer holds, for the first exchange, commodity and contract.
  const simbroker::Exchange &shfe = market.Exchanges().front();
  const simbroker::Commodity &cu = market.CommodityOf(AContract());
  // The builder makes the query and the second pair of brackets sends it, under an id no case has
  // used.
  ASSERT_EQ(exchange(shfe.no)(m_api, 201), 0);
  // With at(0), a missing answer raises an exception, which ends the test, where an index would
  // read past the end.
  const auto e = FieldOf<CThostFtdcExchangeField>(Answers("OnRspQryExchange", 201).at(0));
  EXPECT_STREQ(e.ExchangeID, shfe.no.c_str());
  EXPECT_EQ(std::string(e.ExchangeName), Gbk(shfe.name));

  ASSERT_EQ(product(cu.no, 0)(m_api, 202), 0);
  const auto p = FieldOf<CThostFtdcProductField>(Answers("OnRspQryProduct", 202).at(0));
  EXPECT_STREQ(p.ProductID, cu.no.c_str());
  EXPECT_EQ(std::string(p.ProductName), Gbk(cu.name));
  EXPECT_STREQ(p.ExchangeID, cu.exchangeNo.c_str());
  EXPECT_EQ(p.ProductClass, '1');
  EXPECT_EQ(p.VolumeMultiple, cu.contractSize);
  EXPECT_EQ(p.PriceTick, cu.tickSize);

  ASSERT_EQ(instrument(code, "", "")(m_api, 203), 0);
  const auto i = FieldOf<CThostFtdcInstrumentField>(Answers("OnRspQryInstrument", 203).at(0));
  EXPECT_STREQ(i.InstrumentID, code.c_str());
  EXPECT_EQ(std::string(i.InstrumentName), Gbk(AContract().name));
  EXPECT_STREQ(i.ProductID, cu.no.c_str());
  EXPECT_STREQ(i.ExchangeID, cu.exchangeNo.c_str());
  EXPECT_EQ(i.VolumeMultiple, cu.contractSize);
  EXPECT_EQ(i.PriceTick, cu.tickSize);
  // The contract number is the last two digits of the year and then the month: 2025 and 3 give 25
  // * 100 + 3 = 2503, the number "2503".
  EXPECT_EQ(i.DeliveryYear % 100 * 100 + i.DeliveryMonth, std::stoi(AContract().no));
  EXPECT_EQ(i.IsTrading, 1);
  EXPECT_EQ(i.LongMarginRatio, simbroker::kMarginRate);

  ASSERT_EQ(margin(code)(m_api, 204), 0);
  const auto m = FieldOf<CThostFtdcInstrumentMarginRateField>(Answers("OnRspQryInstrumentMarginRate", 204).at(0));
  EXPECT_STREQ(m.InstrumentID, code.c_str());
  EXPECT_STREQ(m.InvestorID, "sim001");
  EXPECT_EQ(m.LongMarginRatioByMoney, simbroker::kMarginRate);
  EXPECT_EQ(m.ShortMarginRatioByMoney, simbroker::kMarginRate);

  ASSERT_EQ(commission(code)(m_api, 205), 0);
  const auto f =
      FieldOf<CThostFtdcInstrumentCommissionRateField>(Answers("OnRspQryInstrumentCommissionRate", 205).at(0));
  // The fee is a fixed amount a lot, so it stands in the by-volume rates, while the by-money rate
  // is zero. The margin above is the reverse, a share of the contract's value.
  EXPECT_EQ(f.OpenRatioByVolume, simbroker::kFeePerLot);
  EXPECT_EQ(f.CloseRatioByVolume, simbroker::kFeePerLot);
  EXPECT_EQ(f.OpenRatioByMoney, 0);
}

TEST_F(CtpFrontTest, DepthQueryAnswersOneInstrumentsBook) {
  LogIn();
  // Unlike the catalogue queries, this one takes an empty instrument as an unknown contract and
  // not as a request for them all, and refuses with kUnknownContract where those give kNoRecords.
  struct Case {
    const char *name;
    std::string instrument;
    int error;
  } cases[] = {
      {"a listed contract", AContract().code, 0},
      {"an unknown contract", "xx9999", simbroker::kUnknownContract},
      {"no contract", "", simbroker::kUnknownContract},
  };
  int requestId = 300;
  for (const Case &c : cases) {
    CThostFtdcQryDepthMarketDataField query{};
    SetText(query.InstrumentID, c.instrument);
    ASSERT_EQ(m_api->ReqQryDepthMarketData(&query, ++requestId), 0);
    const std::vector<SpiCall> answers = Answers("OnRspQryDepthMarketData", requestId);
    ASSERT_EQ(answers.size(), 1u) << c.name;
    EXPECT_EQ(answers[0].info.ErrorID, c.error) << c.name;
    EXPECT_EQ(answers[0].hasField, c.error == 0) << c.name;
  }
  // Sends nothing new: id 301 was the listed contract, the first case above, and its answer is
  // still recorded.
  const auto d = FieldOf<CThostFtdcDepthMarketDataField>(Answers("OnRspQryDepthMarketData", 301).at(0));
  const double tick = s_broker->GetMarket().CommodityOf(AContract()).tickSize;
  EXPECT_STREQ(d.InstrumentID, AContract().code.c_str());
  EXPECT_GT(d.LastPrice, 0);
  // The four checks form one chain: lower limit, day's low, last price, day's high, upper limit,
  // each at most the next.
  EXPECT_LE(d.LowerLimitPrice, d.LowestPrice);
  EXPECT_LE(d.LowestPrice, d.LastPrice);
  EXPECT_LE(d.LastPrice, d.HighestPrice);
  EXPECT_LE(d.HighestPrice, d.UpperLimitPrice);
  // The last price is the best ask and the best bid lies one tick below it, with a tick between
  // levels. At a last price of 70000 and a tick of 10, the first bid is 69990 and the fifth 69950.
  EXPECT_DOUBLE_EQ(d.BidPrice1, d.LastPrice - tick);
  EXPECT_DOUBLE_EQ(d.AskPrice1, d.LastPrice);
  EXPECT_DOUBLE_EQ(d.BidPrice5, d.LastPrice - 5 * tick);
  EXPECT_GT(d.BidVolume1, 0);
  EXPECT_GT(d.AskVolume5, 0);
  EXPECT_EQ(std::strlen(d.TradingDay), 8u);
  EXPECT_EQ(std::strlen(d.UpdateTime), 8u);
}

// A contract no other test trades, so the account's other positions stay
// out of the details.
TEST_F(CtpFrontTest, TradingAccountAndPositionDetailsFollowTheBook) {
  LogIn();
  const simbroker::Contract &contract = s_broker->GetMarket().Contracts().at(2);
  auto account = [&](int requestId) {
    CThostFtdcQryTradingAccountField query{};
    EXPECT_EQ(m_api->ReqQryTradingAccount(&query, requestId), 0);
    const std::vector<SpiCall> answers = Answers("OnRspQryTradingAccount", requestId);
    EXPECT_EQ(answers.size(), 1u);
    return FieldOf<CThostFtdcTradingAccountField>(answers.at(0));
  };
  // When nothing is held, the single answer carries no structure; it is skipped, so the result is
  // an empty list.
  auto details = [&](int requestId) {
    CThostFtdcQryInvestorPositionDetailField query{};
    SetText(query.InstrumentID, contract.code);
    EXPECT_EQ(m_api->ReqQryInvestorPositionDetail(&query, requestId), 0);
    std::vector<SpiCall> answers = Answers("OnRspQryInvestorPositionDetail", requestId);
    std::vector<CThostFtdcInvestorPositionDetailField> out;
    for (const SpiCall &a : answers) {
      if (a.hasField) out.push_back(FieldOf<CThostFtdcInvestorPositionDetailField>(a));
    }
    return out;
  };
  // Sends a market order and returns once it is accepted and a further trade push has come, so the
  // account and details queried next include it. The wait is for one trade, which fits quantities
  // the book fills at once. The request id doubles as the order's reference.
  auto trade = [&](char direction, char offset, int qty, int requestId) {
    const size_t trades = m_spi.Count("OnRtnTrade");
    const size_t answers = m_spi.Count("OnRspOrderInsert");
    CThostFtdcInputOrderField order = Order(contract.code, '1', 0, qty, std::to_string(requestId));
    order.Direction = direction;
    order.CombOffsetFlag[0] = offset;
    ASSERT_EQ(m_api->ReqOrderInsert(&order, requestId), 0);
    ASSERT_EQ(Wait("OnRspOrderInsert", answers + 1).info.ErrorID, 0);
    ASSERT_TRUE(m_spi.WaitForCount("OnRtnTrade", trades + 1));
  };

  const auto before = account(401);
  EXPECT_STREQ(before.AccountID, "sim001");
  // The account begins where its history's last settlement left it.
  EXPECT_GT(before.PreBalance, 0);
  // The balance is the last settlement's balance plus closed and open profit less fees. It is
  // compared within a small margin because adding the doubles in another order can change the last
  // digits.
  EXPECT_NEAR(before.Balance, before.PreBalance + before.CloseProfit + before.PositionProfit - before.Commission, 1e-6);
  EXPECT_STREQ(before.CurrencyID, "CNY");
  // Nothing held in the contract yet.
  CThostFtdcQryInvestorPositionDetailField query{};
  SetText(query.InstrumentID, contract.code);
  ASSERT_EQ(m_api->ReqQryInvestorPositionDetail(&query, 402), 0);
  EXPECT_EQ(Answers("OnRspQryInvestorPositionDetail", 402).at(0).info.ErrorID, simbroker::kNoRecords);

  // Two opening trades, then a close of one lot: the oldest lots go first.
  trade('0', '0', 2, 403);
  trade('0', '0', 1, 404);
  trade('1', '1', 1, 405);
  const std::vector<CThostFtdcInvestorPositionDetailField> held = details(406);
  // The 2 lots of the first trade lose one to the close and the second trade keeps its single lot,
  // so two entries of one lot remain. Had the newest lots gone first, there would be one entry of
  // 2.
  ASSERT_EQ(held.size(), 2u);
  EXPECT_EQ(held[0].Volume, 1);
  EXPECT_EQ(held[1].Volume, 1);
  EXPECT_STRNE(held[0].TradeID, held[1].TradeID);
  for (const auto &h : held) {
    EXPECT_STREQ(h.InstrumentID, contract.code.c_str());
    EXPECT_EQ(h.Direction, '0');
    EXPECT_GT(h.OpenPrice, 0);
    // Each entry here holds one lot, so no lot count appears in the product. The margin is taken
    // at the opening price, not at the current one.
    EXPECT_DOUBLE_EQ(h.Margin, h.OpenPrice * s_broker->GetMarket().CommodityOf(contract).contractSize *
                                   simbroker::kMarginRate);
  }

  // Three trades' fees, and the books balance.
  const auto after = account(407);
  // Fees are charged by the lot, on opening and closing alike: 2 + 1 + 1 makes 4.
  EXPECT_DOUBLE_EQ(after.Commission - before.Commission, 4 * simbroker::kFeePerLot);
  EXPECT_GT(after.CurrMargin, before.CurrMargin);
  EXPECT_NEAR(after.Balance, after.PreBalance + after.CloseProfit + after.PositionProfit - after.Commission, 1e-6);
  EXPECT_NEAR(after.Available, after.Balance - after.CurrMargin - after.FrozenMargin, 1e-6);
}

// sim002 gets its password back at the end, for the tests after this one.
TEST_F(CtpFrontTest, PasswordUpdateNeedsTheCurrentPasswordOfTheSessionsAccount) {
  LogIn("sim002");
  auto update = [&](const std::string &user, const std::string &old, const std::string &fresh) {
    CThostFtdcUserPasswordUpdateField request{};
    SetText(request.BrokerID, "888");
    SetText(request.UserID, user);
    SetText(request.OldPassword, old);
    SetText(request.NewPassword, fresh);
    const size_t before = m_spi.Count("OnRspUserPasswordUpdate");
    EXPECT_EQ(m_api->ReqUserPasswordUpdate(&request, 20), 0);
    // Every update uses id 20, so the new answer is found by counting.
    return Wait("OnRspUserPasswordUpdate", before + 1);
  };
  // The three refusals come first, while "123456" is still the current password; the last case
  // changes it. The second case gives sim001's right password and is refused all the same, because
  // the session belongs to sim002.
  struct Case {
    const char *name;
    std::string user, old, fresh;
    int error;
  } cases[] = {
      {"a wrong current password", "sim002", "654321", "abcdef", simbroker::kWrongPassword},
      {"another account", "sim001", "123456", "abcdef", simbroker::kWrongPassword},
      {"a new password too short", "sim002", "123456", "abc", simbroker::kBadRequest},
      {"the current password and a new one", "sim002", "123456", "abcdef", 0},
  };
  for (const Case &c : cases) {
    const SpiCall answer = update(c.user, c.old, c.fresh);
    EXPECT_EQ(answer.info.ErrorID, c.error) << c.name;
    EXPECT_EQ(answer.hasField, c.error == 0) << c.name;
    EXPECT_EQ(answer.requestId, 20) << c.name;
    if (!answer.hasField) continue;
    const auto changed = FieldOf<CThostFtdcUserPasswordUpdateField>(answer);
    EXPECT_STREQ(changed.UserID, "sim002");
    EXPECT_STREQ(changed.OldPassword, "") << "no password is sent back";
    EXPECT_STREQ(changed.NewPassword, "");
  }

  // A new session logs in with the new password only; sim001 kept its own.
  RecordingSpi spi;
  CThostFtdcTraderApi *second = CThostFtdcTraderApi::CreateFtdcTraderApi("");
  second->RegisterSpi(&spi);
  second->Init();
  std::string address = s_broker->CtpAddress();
  second->RegisterFront(address.data());
  ASSERT_TRUE(spi.WaitForCount("OnFrontConnected", 1));
  CThostFtdcReqAuthenticateField authenticate{};
  second->ReqAuthenticate(&authenticate, 1);
  ASSERT_TRUE(spi.WaitForCount("OnRspAuthenticate", 1));
  // Inside this test the name hides the fixture's Login function, which works on m_api and not on
  // the second session.
  struct Login {
    const char *account, *password;
    int error;
  } logins[] = {{"sim002", "123456", simbroker::kWrongPassword},
                {"sim002", "abcdef", 0},
                {"sim001", "123456", 0}};
  size_t n = 0;
  for (const Login &l : logins) {
    CThostFtdcReqUserLoginField request{};
    SetText(request.UserID, l.account);
    SetText(request.Password, l.password);
    ASSERT_EQ(second->ReqUserLogin(&request, 2), 0);
    ASSERT_TRUE(spi.WaitForCount("OnRspUserLogin", ++n));
    // This session has not subscribed its private topic, so the newest recorded call is taken to
    // be the login's answer.
    EXPECT_EQ(spi.calls().back().info.ErrorID, l.error) << l.account << " " << l.password;
  }
  second->Release();

  EXPECT_EQ(update("sim002", "abcdef", "123456").info.ErrorID, 0);
}

}  // namespace

namespace {

// A second session of its own, logged in to `account`.
struct SecondSession {
  // Goes through the same steps as the fixture's LogIn but needs no fixture, and keeps the
  // recorded calls: tests read the resumed pushes from spi afterwards. The checks are EXPECTs
  // because gtest's ASSERTs return from the function and cannot be used in a constructor.
  explicit SecondSession(const std::string &address, const std::string &account) {
    api = CThostFtdcTraderApi::CreateFtdcTraderApi("");
    api->RegisterSpi(&spi);
    api->Init();
    std::string front = address;
    api->RegisterFront(front.data());
    EXPECT_TRUE(spi.WaitForCount("OnFrontConnected", 1));
    CThostFtdcReqAuthenticateField authenticate{};
    api->ReqAuthenticate(&authenticate, 1);
    EXPECT_TRUE(spi.WaitForCount("OnRspAuthenticate", 1));
    CThostFtdcReqUserLoginField request{};
    SetText(request.UserID, account);
    SetText(request.Password, "123456");
    api->ReqUserLogin(&request, 2);
    EXPECT_TRUE(spi.WaitForCount("OnRspUserLogin", 1));
    for (const SpiCall &c : spi.calls()) {
      if (c.name == "OnRspUserLogin") login = FieldOf<CThostFtdcRspUserLoginField>(c);
    }
    SubscribeAndSettle(api, spi);
  }
  ~SecondSession() { api->Release(); }

  RecordingSpi spi;
  CThostFtdcTraderApi *api = nullptr;
  CThostFtdcRspUserLoginField login{};
};

// The order pushes a session heard of the order with `ref` from `session`.
std::vector<CThostFtdcOrderField> OrdersOf(const RecordingSpi &spi, int session, const char *ref) {
  std::vector<CThostFtdcOrderField> out;
  for (const SpiCall &c : spi.calls()) {
    if (c.name != "OnRtnOrder") continue;
    const auto order = FieldOf<CThostFtdcOrderField>(c);
    if (order.SessionID == session && std::strcmp(order.OrderRef, ref) == 0) out.push_back(order);
  }
  return out;
}

// Two sessions of one account hear every order of it, each order with the
// front, session and reference of the session that placed it, its time
// condition, and the limit price it was sent with.
TEST_F(CtpFrontTest, EachOrderCarriesTheIdentityOfTheSessionThatPlacedIt) {
  LogIn("sim001");
  const CThostFtdcRspUserLoginField first = m_login;
  SecondSession second(s_broker->CtpAddress(), "sim001");
  // Both sessions connect to the same front, so the session number is what separates them. It must
  // not be zero either, or it would look like a field left unset.
  EXPECT_EQ(second.login.FrontID, first.FrontID);
  ASSERT_NE(second.login.SessionID, first.SessionID);
  ASSERT_NE(first.SessionID, 0);

  // The same reference from both sessions: a market order sent with a
  // limit price and "immediate or cancel", and a resting limit order.
  CThostFtdcInputOrderField market = Order(AContract().code, '1', 1234, 1, "11");
  market.TimeCondition = '1';
  ASSERT_EQ(m_api->ReqOrderInsert(&market, 30), 0);
  CThostFtdcInputOrderField resting = Order(AContract().code, '2', PriceAt(0.5), 1, "11");
  ASSERT_EQ(second.api->ReqOrderInsert(&resting, 31), 0);

  // Both recorders are checked, since each session should hear its own order and the other's with
  // the same identity.
  for (const RecordingSpi *spi : {&m_spi, &second.spi}) {
    ASSERT_TRUE(spi->WaitFor([&] {
      return !OrdersOf(*spi, first.SessionID, "11").empty() && !OrdersOf(*spi, second.login.SessionID, "11").empty();
    }));
    const CThostFtdcOrderField mine = OrdersOf(*spi, first.SessionID, "11").back();
    EXPECT_EQ(mine.FrontID, first.FrontID);
    // The order is pushed back with the price type, time condition and limit price it was sent
    // with, although a market order makes no use of the 1234.
    EXPECT_EQ(mine.OrderPriceType, '1');
    EXPECT_EQ(mine.TimeCondition, '1');
    EXPECT_EQ(mine.LimitPrice, 1234) << "the price it was sent with, not the fill's";
    const CThostFtdcOrderField theirs = OrdersOf(*spi, second.login.SessionID, "11").back();
    EXPECT_EQ(theirs.FrontID, second.login.FrontID);
    EXPECT_EQ(theirs.TimeCondition, '3');
    EXPECT_EQ(theirs.LimitPrice, PriceAt(0.5));
    EXPECT_STRNE(mine.OrderSysID, theirs.OrderSysID);
    // The program's reader of the follower lists takes the insert time.
    EXPECT_NE(FollowLocalTime(mine.InsertDate, mine.InsertTime), 0) << mine.InsertDate << " " << mine.InsertTime;
  }
  // The fill carries the reference, and its time reads as the order's does.
  ASSERT_TRUE(m_spi.WaitForCount("OnRtnTrade", 1));
  CThostFtdcTradeField trade{};
  // The resting order at half the market price does not trade, so the trade found here is the
  // market order's.
  for (const SpiCall &c : m_spi.calls()) {
    if (c.name == "OnRtnTrade") trade = FieldOf<CThostFtdcTradeField>(c);
  }
  EXPECT_STREQ(trade.OrderRef, "11");
  EXPECT_NE(FollowLocalTime(trade.TradeDate, trade.TradeTime), 0) << trade.TradeDate << " " << trade.TradeTime;
  EXPECT_GT(trade.Price, 0);
  EXPECT_NE(trade.Price, 1234);
}

// The order and trade pushes a session heard, in order, each as a line of
// what identifies it and the state it reports.
std::vector<std::string> PushesOf(const RecordingSpi &spi) {
  std::vector<std::string> out;
  for (const SpiCall &c : spi.calls()) {
    if (c.name == "OnRtnOrder") {
      const auto order = FieldOf<CThostFtdcOrderField>(c);
      // The leading std::string makes every + an append. OrderStatus therefore joins as its
      // character, '0' for all traded, while VolumeTraded is a number and needs to_string.
      out.push_back(std::string("order ") + order.OrderSysID + " ref " + order.OrderRef + " status " +
                    order.OrderStatus + " traded " + std::to_string(order.VolumeTraded));
    } else if (c.name == "OnRtnTrade") {
      const auto trade = FieldOf<CThostFtdcTradeField>(c);
      out.push_back(std::string("trade ") + trade.TradeID + " of " + trade.OrderSysID + " ref " + trade.OrderRef);
    }
  }
  return out;
}

// Whether the session heard the fill of the order it sent with `ref`.
bool HeardTradeOf(const RecordingSpi &spi, const std::string &ref) {
  for (const std::string &push : PushesOf(spi)) {
    // The space and "ref" before the reference keep a short one from matching the end of a longer
    // one: "ref 11" does not end in " ref 1". Order lines are left out by the prefix.
    if (push.rfind("trade ", 0) == 0 && push.size() > ref.size() && push.ends_with(" ref " + ref)) return true;
  }
  return false;
}

uint16_t PortOf(const std::string &address) {
  return static_cast<uint16_t>(std::stoi(address.substr(address.rfind(':') + 1)));
}

// A session whose link went down while its order filled learns of the fill
// when it has logged in again: its subscription resumes the account's
// pushes of the day, in order, before the new ones, the same pushes a
// session that never lost its link heard.
TEST_F(CtpFrontTest, ASubscriptionResumesTheDaysPushesBeforeNewOnes) {
  // Shortens evpp's timers to a hundredth during this test, so the library's wait before it
  // reconnects takes little time.
  ScopedTimeScale reconnectSoon(evpp::SetTimeScale, 0.01);
  // The tested session goes through this relay, which lets the test hold back or cut its link
  // while the broker keeps running.
  peers::RelayPeer link(PortOf(s_broker->CtpAddress()));
  ASSERT_NO_FATAL_FAILURE(LogIn("sim002", link.Address()));
  // Connected straight to the broker, the watcher hears what the relay withholds. Its recorder is
  // not cleared, so it holds the account's whole day and is the measure for the resumed session.
  SecondSession watcher(s_broker->CtpAddress(), "sim002");

  auto buyOne = [&](const std::string &ref, int requestId) {
    CThostFtdcInputOrderField order = Order(AContract().code, '1', 0, 1, ref);
    ASSERT_EQ(m_api->ReqOrderInsert(&order, requestId), 0);
  };
  ASSERT_NO_FATAL_FAILURE(buyOne("r1", 51));
  ASSERT_TRUE(m_spi.WaitFor([&] { return HeardTradeOf(m_spi, "r1"); }));

  // The link stops bringing anything back, the order fills, the link drops.
  link.DropFromServer(true);
  // Only the way back is stopped, so the order still reaches the broker and fills. The watcher's
  // push proves the fill happened before the link is cut.
  ASSERT_NO_FATAL_FAILURE(buyOne("r2", 52));
  ASSERT_TRUE(watcher.spi.WaitFor([&] { return HeardTradeOf(watcher.spi, "r2"); }));
  // The cut comes before the relay passes data again; the other way round, pushes of r2 could
  // still arrive over the old connection and the test would show nothing about resumption.
  link.Cut();
  link.DropFromServer(false);
  EXPECT_FALSE(HeardTradeOf(m_spi, "r2"));

  // The library reconnects by itself; the session signs in again.
  ASSERT_TRUE(m_spi.WaitForCount("OnFrontConnected", 1));  // counted since LogIn
  // Clears the answers of the first login, since Authenticate is content with one recorded answer
  // and would otherwise take the old one. It also drops the r1 pushes heard live, so that what is
  // compared below is what the subscription resumed.
  m_spi.Forget();
  Authenticate();
  ASSERT_EQ(Login("sim002", "123456").info.ErrorID, 0);
  ASSERT_NO_FATAL_FAILURE(SubscribeAndSettle(m_api, m_spi));
  EXPECT_TRUE(HeardTradeOf(m_spi, "r2")) << "the fill during the cut was not resumed";
  // Comparing the whole lists checks the content, the order and that nothing came twice.
  EXPECT_EQ(PushesOf(m_spi), PushesOf(watcher.spi));

  // New pushes follow the resumed ones, once each.
  ASSERT_NO_FATAL_FAILURE(buyOne("r3", 53));
  ASSERT_TRUE(m_spi.WaitFor([&] { return HeardTradeOf(m_spi, "r3"); }));
  // The two sessions receive their pushes independently, so the watcher may be a push behind; the
  // lists are compared once they are equally long.
  ASSERT_TRUE(watcher.spi.WaitFor([&] { return PushesOf(watcher.spi).size() == PushesOf(m_spi).size(); }));
  EXPECT_EQ(PushesOf(m_spi), PushesOf(watcher.spi));
}

// The day's pushes reach a session once: logging in again on the same
// connection does not send them a second time.
TEST_F(CtpFrontTest, ASecondLoginOnTheConnectionDoesNotReplayTheDay) {
  LogIn("sim001");
  CThostFtdcInputOrderField order = Order(AContract().code, '1', 0, 1, "once");
  ASSERT_EQ(m_api->ReqOrderInsert(&order, 61), 0);
  ASSERT_TRUE(m_spi.WaitFor([&] { return HeardTradeOf(m_spi, "once"); }));
  // The fill was heard live before this login. The settling below subscribes once more on the same
  // connection, so the count that follows covers a repeat by either step.
  ASSERT_EQ(Login("sim001", "123456").info.ErrorID, 0);
  // Answered after whatever the login sent.
  ASSERT_NO_FATAL_FAILURE(SubscribeAndSettle(m_api, m_spi));
  const std::vector<std::string> pushes = PushesOf(m_spi);
  EXPECT_EQ(std::count_if(pushes.begin(), pushes.end(),
                          [](const std::string &push) { return push.rfind("trade ", 0) == 0 && push.ends_with(" ref once"); }),
            1)
      << ::testing::PrintToString(pushes);
}

// The pushes kept for resumption are the trading day's: a session that
// subscribes after the day ended hears nothing of the day before.
TEST(CtpFrontDayTest, TheDayBeforeIsNotResumed) {
  // This test has a broker of its own because its day must end, which would disturb the shared
  // one. The folder is declared first and the sessions last, so they are destroyed in reverse: the
  // sessions, the broker, then its keys.
  ScratchFolder state("norvik-simbroker-ctp-day-test");
  // Five simulated minutes before the close, a simulated minute a second:
  // time enough for the day's part under a loaded machine.
  std::unique_ptr<simbroker::Broker> broker(StartBroker(state.Path() + "keys", 5, 60, 14 * 60 + 55));
  ASSERT_NE(broker, nullptr);
  const simbroker::Contract &contract = broker->GetMarket().Contracts().front();
  SecondSession today(broker->CtpAddress(), "sim001");
  CThostFtdcInputOrderField order{};
  SetText(order.InstrumentID, contract.code);
  SetText(order.OrderRef, "1");
  order.OrderPriceType = '1';
  order.Direction = '0';
  order.CombOffsetFlag[0] = '0';
  order.VolumeTotalOriginal = 1;
  order.TimeCondition = '3';
  ASSERT_EQ(today.api->ReqOrderInsert(&order, 1), 0);
  ASSERT_TRUE(today.spi.WaitFor([&] { return HeardTradeOf(today.spi, "1"); }));
  SecondSession again(broker->CtpAddress(), "sim001");
  // Shows that a new session does get the fill while the day lasts. Without this, the empty list
  // at the end could also mean that nothing is ever resumed.
  EXPECT_TRUE(HeardTradeOf(again.spi, "1")) << "the day's fill is resumed while the day lasts";

  const time_t dayEnd = simbroker::TradingDayEnd(broker->Now());
  // Looks every 50 ms and gives up after about 20 seconds. The five simulated minutes last about
  // five real seconds, and the loop runs until the clock is past the day's end, not just at it.
  for (int waited = 0; broker->Now() <= dayEnd && waited < 20000; waited += 50) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_GT(broker->Now(), dayEnd);
  SecondSession tomorrow(broker->CtpAddress(), "sim001");
  // The session was settled in its constructor, so pushes of the old day would have been recorded
  // by now; the empty list is not a matter of reading too early.
  EXPECT_EQ(PushesOf(tomorrow.spi), std::vector<std::string>());
}

}  // namespace
