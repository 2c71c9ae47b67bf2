// The broker in process for a test suite, on ephemeral ports with its keys in
// a scratch folder, and Norvik's REST request builders pointed at it, with
// the few calls the tests make: login, order, queries.
#pragma once

#include "Broker.h"
#include "start_broker.h"

#include "Utils/HttpEntity.h"
#include "Utils/HttpRequestDispatch.h"
#include "Utils/HttpRequestId.h"

#include "support/http_peer_test.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace simbroker_test {

using nlohmann::json;

class BrokerTest : public HttpPeerTest {
 protected:
  static void SetUpTestSuite() {
    HttpPeerTest::SetUpTestSuite();
    s_state = new ScratchFolder("norvik-simbroker-test");
    // A simulated minute a second from 13:30, when every contract trades
    // for an hour and a half on end: resting orders fill within seconds.
    s_broker = StartBroker(s_state->Path() + "keys", 11, 60, 13 * 60 + 30);
    ASSERT_NE(s_broker, nullptr);
  }
  static void TearDownTestSuite() {
    delete s_broker;
    delete s_state;
    HttpPeerTest::TearDownTestSuite();
  }

  void SetUp() override {
    UseServices({s_broker->EnvironmentUrl(), s_broker->TradeUrl(), s_broker->MarketDataUrl(), ""},
                s_broker->Keys().appId, s_broker->Keys().publicPem);
  }

  // Logs in through a fresh captcha, answered with what its picture shows
  // unless `captcha` is given; the token, or empty with the reply's code in
  // `*code`.
  static std::wstring Login(const std::wstring &account, const std::wstring &password, int *code,
                            const wchar_t *captcha = nullptr) {
    const json id = Call(VerifyCodeNew);
    const std::string captchaId = id.value("data", "");
    const std::string shown = s_broker->CaptchaCode(captchaId);
    const json reply = Call(UserLogin, {account, password, std::wstring(captchaId.begin(), captchaId.end()),
                                        captcha != nullptr ? captcha : std::wstring(shown.begin(), shown.end()),
                                        L"00-11-22-33-44-55", L"127.0.0.1"});
    *code = reply.value("code", -1);
    if (*code != 0) return L"";
    const std::string token = reply["data"]["Token"];
    return std::wstring(token.begin(), token.end());
  }

  static json Order(const std::wstring &token, const wchar_t *commodity, const wchar_t *exchange,
                    const wchar_t *contract, char side, char type, double price, int qty, char effect = 'O',
                    int request = OrderNew) {
    COrderHttpEntity order;
    order.SetExchangeNo(exchange);
    order.SetCommodityType('F');
    order.SetCommodityNo(commodity);
    order.SetContractNo(contract);
    order.SetOrderType(type);
    order.SetOrderSide(side);
    order.SetOrderPrice(price);
    order.SetOrderQty(qty);
    order.SetPositionEffect(effect);
    order.SetToken(token.c_str());
    std::unique_ptr<HttpResult> result(CallRequest(request, &order));
    return result != nullptr && result->Body != nullptr ? json::parse(result->Body, nullptr, false) : json();
  }

  // A query that takes only the token.
  static json Query(int id, const std::wstring &token, const std::vector<std::wstring> &params = {}) {
    CTemplateHttpEntity entity;
    SetParams(entity, params);
    entity.SetToken(token.c_str());
    std::unique_ptr<HttpResult> result(CallRequest(id, &entity));
    return result != nullptr && result->Body != nullptr ? json::parse(result->Body, nullptr, false) : json();
  }

  // Queries `id` until `done` holds of its reply (bounded); the last reply.
  template <class Pred>
  static json QueryUntil(int id, const std::wstring &token, Pred done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    json reply = Query(id, token);
    while (!done(reply) && std::chrono::steady_clock::now() < deadline) reply = Query(id, token);
    return reply;
  }

  // The contract number of the commodity's main contract.
  static std::wstring MainContract(const char *key) {
    const std::string no = s_broker->GetMarket().Find(key)->no;
    return std::wstring(no.begin(), no.end());
  }

  // Param1 to Param5 of the entity, in order.
  static void SetParams(CTemplateHttpEntity &entity, const std::vector<std::wstring> &params) {
    using Setter = void (*)(CTemplateHttpEntity &, const wchar_t *);
    static constexpr Setter kSetters[] = {
        [](CTemplateHttpEntity &e, const wchar_t *v) { e.SetParam1(v); },
        [](CTemplateHttpEntity &e, const wchar_t *v) { e.SetParam2(v); },
        [](CTemplateHttpEntity &e, const wchar_t *v) { e.SetParam3(v); },
        [](CTemplateHttpEntity &e, const wchar_t *v) { e.SetParam4(v); },
        [](CTemplateHttpEntity &e, const wchar_t *v) { e.SetParam5(v); },
    };
    for (size_t i = 0; i < params.size() && i < std::size(kSetters); ++i) kSetters[i](entity, params[i].c_str());
  }

  // The reply to one request through the request builders, parsed.
  static json Call(int id, const std::vector<std::wstring> &params = {}) {
    CTemplateHttpEntity entity;
    SetParams(entity, params);
    std::unique_ptr<HttpResult> result(CallRequest(id, &entity));
    if (result == nullptr || result->Body == nullptr) return json();
    return json::parse(result->Body, nullptr, false);
  }

  static inline ScratchFolder *s_state = nullptr;
  static inline simbroker::Broker *s_broker = nullptr;
};

}  // namespace simbroker_test
