// The broker's CTP-protocol front through ZELTradeApi, as the follow
// manager uses it: authenticate, log in, insert and cancel orders, and hear
// the account's order and trade pushes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "Broker.h"
#include "Replies.h"
#include "start_broker.h"
#include "support/scratch_folder.h"
#include "zeltradeapi/trader_fixture.h"

namespace {

template <typename Field>
Field FieldOf(const SpiCall &call) {
  Field field{};
  EXPECT_EQ(call.field.size(), sizeof(Field));
  std::memcpy(&field, call.field.data(), std::min(call.field.size(), sizeof(Field)));
  return field;
}

template <size_t N>
void SetText(char (&member)[N], const std::string &text) {
  std::memset(member, 0, N);
  std::memcpy(member, text.data(), std::min(text.size(), N - 1));
}

class CtpFrontTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_state = new ScratchFolder("norvik-simbroker-ctp-test");
    s_broker = StartBroker(s_state->Path() + "keys", 5, 1);
    ASSERT_NE(s_broker, nullptr);
  }
  static void TearDownTestSuite() {
    delete s_broker;
    delete s_state;
  }

  void TearDown() override {
    if (m_api != nullptr) m_api->Release();
  }

  void Connect() {
    m_api = CThostFtdcTraderApi::CreateFtdcTraderApi("");
    m_api->RegisterSpi(&m_spi);
    m_api->Init();
    std::string address = s_broker->CtpAddress();
    m_api->RegisterFront(address.data());
    ASSERT_TRUE(m_spi.WaitForCount("OnFrontConnected", 1));
  }
  // The last answer of `callback` once there are `count` of them.
  SpiCall Wait(const std::string &callback, size_t count = 1) {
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
    const size_t before = m_spi.Count("OnRspUserLogin");
    EXPECT_EQ(m_api->ReqUserLogin(&request, 2), 0);
    return Wait("OnRspUserLogin", before + 1);
  }
  void LogIn(const std::string &account = "sim001") {
    Connect();
    Authenticate();
    ASSERT_EQ(Login(account, "123456").info.ErrorID, 0);
  }
  static const simbroker::Contract &AContract() { return s_broker->GetMarket().Contracts().front(); }
  // A price on the contract's tick grid at `share` of the market price.
  static double PriceAt(double share) {
    const simbroker::Contract &c = AContract();
    const double tick = s_broker->GetMarket().CommodityOf(c).tickSize;
    return std::round(s_broker->GetMarket().PriceAt(c, s_broker->Now()) * share / tick) * tick;
  }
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
  std::memcpy(action.OrderSysID, resting.OrderSysID, sizeof(action.OrderSysID));
  action.ActionFlag = '0';
  ASSERT_EQ(m_api->ReqOrderAction(&action, 4), 0);
  const SpiCall answer = Wait("OnRspOrderAction");
  EXPECT_EQ(answer.info.ErrorID, 0);
  const auto cancelled = FieldOf<CThostFtdcOrderField>(Wait("OnRtnOrder", 2));
  EXPECT_EQ(cancelled.OrderStatus, '5');
  EXPECT_STREQ(cancelled.OrderSysID, resting.OrderSysID);
  EXPECT_STREQ(cancelled.OrderRef, "7");

  // Once cancelled it cannot be cancelled again.
  ASSERT_EQ(m_api->ReqOrderAction(&action, 5), 0);
  EXPECT_EQ(Wait("OnRspOrderAction", 2).info.ErrorID, simbroker::kUnknownOrder);
  EXPECT_EQ(m_spi.Count("OnRtnTrade"), 0u);
}

TEST_F(CtpFrontTest, BadOrdersGetTheBrokersErrors) {
  LogIn();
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
    const SpiCall answer = Wait("OnRspOrderInsert", ++n);
    EXPECT_EQ(answer.info.ErrorID, c.error) << c.name;
    EXPECT_FALSE(answer.hasField) << c.name;
  }
  EXPECT_EQ(m_spi.Count("OnRtnOrder"), 0u);
}

// The follow manager's queries; sim002 trades nowhere else in this suite.
TEST_F(CtpFrontTest, QueriesGiveTodaysOrdersTradesAndPositions) {
  LogIn("sim002");
  // Nothing yet: one last answer with the error and no structure.
  CThostFtdcQryOrderField orders{};
  ASSERT_EQ(m_api->ReqQryOrder(&orders, 11), 0);
  SpiCall answer = Wait("OnRspQryOrder");
  EXPECT_EQ(answer.info.ErrorID, simbroker::kNoRecords);
  EXPECT_TRUE(answer.last);
  EXPECT_FALSE(answer.hasField);

  CThostFtdcInputOrderField order = Order(AContract().code, '1', 0, 2, "5");
  ASSERT_EQ(m_api->ReqOrderInsert(&order, 12), 0);
  ASSERT_TRUE(m_spi.WaitForCount("OnRtnTrade", 1));
  order = Order(AContract().code, '2', PriceAt(0.5), 1, "6");
  ASSERT_EQ(m_api->ReqOrderInsert(&order, 13), 0);
  ASSERT_TRUE(m_spi.WaitForCount("OnRtnOrder", 2));

  ASSERT_EQ(m_api->ReqQryOrder(&orders, 14), 0);
  ASSERT_TRUE(m_spi.WaitFor([&] {
    return m_spi.calls().back().name == "OnRspQryOrder" && m_spi.calls().back().last;
  }));
  std::vector<CThostFtdcOrderField> rows;
  for (const SpiCall &c : m_spi.calls()) {
    if (c.name == "OnRspQryOrder" && c.requestId == 14) rows.push_back(FieldOf<CThostFtdcOrderField>(c));
  }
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
  EXPECT_EQ(position.Position, 2);
  EXPECT_GT(position.UseMargin, 0);
}

}  // namespace
