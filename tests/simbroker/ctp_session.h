// A session of one test account straight to the simulated broker's CTP
// front through ZELTradeApi, as a second terminal of the account has: it
// logs in and subscribes (the day's pushes the subscription resumes are
// heard, then forgotten), places market orders, and queries the account's
// positions. It hears every order and fill of the account, whoever placed
// them. Failures are test failures.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "zeltradeapi/trader_fixture.h"

class CtpSession {
 public:
  // An order push as the session heard it.
  using Pushed = CThostFtdcOrderField;

  // Signs `account` (password "123456") in on `front`, "tcp://host:port".
  CtpSession(const std::string &front, const std::string &account) {
    m_api = CThostFtdcTraderApi::CreateFtdcTraderApi("");
    m_api->RegisterSpi(&m_spi);
    m_api->Init();
    std::string address = front;
    m_api->RegisterFront(address.data());
    EXPECT_TRUE(m_spi.WaitForCount("OnFrontConnected", 1));
    CThostFtdcReqAuthenticateField authenticate{};
    SetText(authenticate.BrokerID, "888");
    m_api->ReqAuthenticate(&authenticate, 1);
    EXPECT_TRUE(m_spi.WaitForCount("OnRspAuthenticate", 1));
    CThostFtdcReqUserLoginField login{};
    SetText(login.BrokerID, "888");
    SetText(login.UserID, account);
    SetText(login.Password, "123456");
    m_api->ReqUserLogin(&login, 2);
    EXPECT_TRUE(m_spi.WaitForCount("OnRspUserLogin", 1));
    // A query sent after the subscription is answered after the pushes it
    // resumed.
    m_api->SubscribePrivateTopic(THOST_TERT_RESUME);
    CThostFtdcQryTradingAccountField funds{};
    EXPECT_EQ(m_api->ReqQryTradingAccount(&funds, 3), 0);
    EXPECT_TRUE(m_spi.WaitForCount("OnRspQryTradingAccount", 1));
    m_spi.Forget();
  }
  ~CtpSession() { m_api->Release(); }
  CtpSession(const CtpSession &) = delete;
  CtpSession &operator=(const CtpSession &) = delete;

  // Sends a market order of `lots` of `instrument` ('0' buy or '1' sell;
  // '0' open or '1' close) with `orderRef`, and waits until it is filled.
  void Trade(const std::string &instrument, char direction, char offset, int lots, const std::string &orderRef) {
    CThostFtdcInputOrderField order{};
    SetText(order.InstrumentID, instrument);
    SetText(order.OrderRef, orderRef);
    order.OrderPriceType = '1';
    order.Direction = direction;
    order.CombOffsetFlag[0] = offset;
    order.VolumeTotalOriginal = lots;
    order.TimeCondition = '3';
    ASSERT_EQ(m_api->ReqOrderInsert(&order, 4), 0);
    ASSERT_TRUE(WaitHeard([&](const Pushed &o) { return orderRef == o.OrderRef && o.OrderStatus == '0'; }));
  }

  // Whether an order push the session heard satisfies `match`.
  bool Heard(const std::function<bool(const Pushed &)> &match) const {
    for (const SpiCall &c : m_spi.calls()) {
      if (c.name != "OnRtnOrder") continue;
      Pushed order{};
      std::memcpy(&order, c.field.data(), std::min(c.field.size(), sizeof order));
      if (match(order)) return true;
    }
    return false;
  }
  bool WaitHeard(const std::function<bool(const Pushed &)> &match,
                 std::chrono::milliseconds timeout = std::chrono::seconds(20)) const {
    return m_spi.WaitFor([&] { return Heard(match); }, timeout);
  }

  // The account's open lots by PosiDirection ('2' long, '3' short).
  std::map<int, int> Positions() {
    // The answers of this query are those after the ones already recorded.
    const size_t before = m_spi.Count("OnRspQryInvestorPosition");
    CThostFtdcQryInvestorPositionField query{};
    EXPECT_EQ(m_api->ReqQryInvestorPosition(&query, 5), 0);
    auto answers = [&] {
      std::vector<SpiCall> out;
      size_t seen = 0;
      for (const SpiCall &c : m_spi.calls())
        if (c.name == "OnRspQryInvestorPosition" && ++seen > before) out.push_back(c);
      return out;
    };
    EXPECT_TRUE(m_spi.WaitFor([&] {
      const std::vector<SpiCall> a = answers();
      return !a.empty() && a.back().last;
    }));
    std::map<int, int> lots;
    for (const SpiCall &c : answers()) {
      if (!c.hasField) continue;
      CThostFtdcInvestorPositionField position{};
      std::memcpy(&position, c.field.data(), std::min(c.field.size(), sizeof position));
      if (position.Position > 0) lots[position.PosiDirection] += position.Position;
    }
    return lots;
  }

  CThostFtdcTraderApi *Api() { return m_api; }
  RecordingSpi &Spi() { return m_spi; }

 private:
  template <size_t N>
  static void SetText(char (&member)[N], const std::string &text) {
    std::memset(member, 0, N);
    std::memcpy(member, text.data(), std::min(text.size(), N - 1));
  }

  RecordingSpi m_spi;
  CThostFtdcTraderApi *m_api = nullptr;
};
