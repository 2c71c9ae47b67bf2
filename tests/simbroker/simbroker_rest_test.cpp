// The broker's environment and market-data services in process, on
// ephemeral ports, through Norvik's own REST request builders.
#include "Broker.h"
#include "MarketDataService.h"
#include "Replies.h"

#include "Utils/HttpEntity.h"
#include "Utils/HttpRequestDispatch.h"
#include "Utils/HttpRequestId.h"
#include "Utils/HttpTransport.h"

#include "support/http_peer_test.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <set>

namespace {

using nlohmann::json;

class SimBrokerRestTest : public HttpPeerTest {
 protected:
  static void SetUpTestSuite() {
    HttpPeerTest::SetUpTestSuite();
    s_state = new ScratchFolder("norvik-simbroker-test");
    simbroker::BrokerOptions options;
    options.environmentPort = options.tradePort = options.marketDataPort = 0;
    options.seed = 11;
    simbroker::BrokerKeys keys;
    std::string error;
    ASSERT_TRUE(simbroker::LoadOrCreateKeys(s_state->Path() + "keys", &keys, &error)) << error;
    s_broker = new simbroker::Broker(options, keys);
  }
  static void TearDownTestSuite() {
    delete s_broker;
    delete s_state;
    HttpPeerTest::TearDownTestSuite();
  }

  void SetUp() override {
    UseServices({s_broker->EnvironmentUrl(), "", s_broker->MarketDataUrl(), ""}, s_broker->Keys().appId,
                s_broker->Keys().publicPem);
  }

  // The reply to one request through the request builders, parsed.
  static json Call(int id, const std::vector<std::wstring> &params = {}) {
    CTemplateHttpEntity entity;
    void (CTemplateHttpEntity::*setters[])(const wchar_t *) = {
        &CTemplateHttpEntity::SetParam1, &CTemplateHttpEntity::SetParam2, &CTemplateHttpEntity::SetParam3,
        &CTemplateHttpEntity::SetParam4, &CTemplateHttpEntity::SetParam5};
    for (size_t i = 0; i < params.size() && i < 5; ++i) (entity.*setters[i])(params[i].c_str());
    std::unique_ptr<HttpResult> result(CallRequest(id, &entity));
    if (result == nullptr || result->Body == nullptr) return json();
    return json::parse(result->Body, nullptr, false);
  }

  static ScratchFolder *s_state;
  static simbroker::Broker *s_broker;
};

ScratchFolder *SimBrokerRestTest::s_state = nullptr;
simbroker::Broker *SimBrokerRestTest::s_broker = nullptr;

TEST_F(SimBrokerRestTest, EnvironmentPointsAtTheLocalServers) {
  const json info = Call(BrokerInfoV1, {L"8888", L"1", L"65"});
  ASSERT_EQ(info.value("code", -1), 0) << info;
  const json &data = info["data"];
  EXPECT_EQ(data["TradeUrl"], "http://127.0.0.1");
  for (const char *key : {"BrokerId", "TradeUrl", "TradePort", "QuoteUrl", "QuotePort", "RiskUrl"}) {
    EXPECT_TRUE(data[key].is_string()) << key;
  }
  const json quotes = Call(QuoteAddr, {L"65"});
  ASSERT_EQ(quotes.value("code", -1), 0) << quotes;
  ASSERT_EQ(quotes["data"].size(), 1u);
  EXPECT_EQ(quotes["data"][0]["QuoteHost"], "127.0.0.1");
  EXPECT_TRUE(quotes["data"][0]["QuotePort"].is_number_integer());
}

TEST_F(SimBrokerRestTest, TheMarketLoadsAsTheStartUpScreenReadsIt) {
  const json updated = Call(UpdateTime);
  ASSERT_EQ(updated.value("code", -1), 0) << updated;
  EXPECT_EQ(updated["data"], simbroker::kCatalogueTime);

  const json exchanges = Call(AllExchange);
  ASSERT_EQ(exchanges.value("code", -1), 0) << exchanges;
  ASSERT_GE(exchanges["data"].size(), 3u);
  size_t contracts = 0;
  for (const json &exchange : exchanges["data"]) {
    for (const char *key : {"Id", "UpdataStatus", "OrderNum"}) EXPECT_TRUE(exchange[key].is_number_integer()) << key;
    const std::string no = exchange["ExchangeNo"];
    EXPECT_FALSE(exchange["ExchangeName"].get<std::string>().empty());
    const json list = Call(ExchangeContract, {std::wstring(no.begin(), no.end())});
    ASSERT_EQ(list.value("code", -1), 0) << list;
    ASSERT_FALSE(list["data"].empty()) << no;
    for (const json &commodity : list["data"]) {
      EXPECT_EQ(commodity["ExchangeNo"], no);
      EXPECT_EQ(commodity["CommodityType"], 'F');
      EXPECT_TRUE(commodity["CommodityTickSize"].is_number());
      const json sessions = json::parse(commodity["TradeTime"].get<std::string>());
      ASSERT_TRUE(sessions.is_array());
      EXPECT_TRUE(sessions[0]["Start"].is_string());
      std::set<int> ids;
      for (const json &contract : commodity["Contracts"]) {
        ids.insert(contract["Id"].get<int>());
        EXPECT_TRUE(contract["PreClose"].is_number_integer());
        EXPECT_EQ(contract["ContractCode"], commodity["CommodityNo"].get<std::string>() + contract["ContractNo"].get<std::string>());
        ++contracts;
      }
      EXPECT_EQ(ids.count(commodity["MfContract"].get<int>()), 1u) << "the main contract is one of its contracts";
    }
  }
  EXPECT_GE(contracts, 10u);
}

TEST_F(SimBrokerRestTest, KLinesOfEveryPeriodComeNewestFirst) {
  struct Case {
    int id;
    std::vector<std::wstring> params;
  };
  const Case cases[] = {
      {KlineData, {L"SHFE,F,cu,0000", L"0", L"0", L"500"}},      {KlineData, {L"SHFE,F,cu,0000", L"1", L"0", L"500"}},
      {KlineData, {L"DCE,F,m,0000", L"5", L"0", L"500"}},        {KlineData, {L"CZCE,F,SR,0000", L"6", L"0", L"500"}},
      {KlineData, {L"CFFEX,F,IF,0000", L"7", L"0", L"500"}},     {KlineCustom, {L"SHFE,F,au,0000", L"2", L"0", L"500", L"2"}},
      {KlineCustom, {L"SHFE,F,rb,0000", L"3", L"0", L"100", L"3"}}, {KlineCustom, {L"SHFE,F,rb,0000", L"1", L"0", L"20", L"5"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.params[0].begin(), c.params[0].end()) + " " + std::to_string(c.id));
    const json reply = Call(c.id, c.params);
    ASSERT_EQ(reply.value("code", -1), 0) << reply;
    const json &rows = reply["data"];
    ASSERT_FALSE(rows.empty());
    EXPECT_LE(rows.size(), 500u);
    std::string previous = "9999";
    for (const json &row : rows) {
      int y, mo, d, h, mi, s;
      ASSERT_EQ(sscanf(row["date"].get<std::string>().c_str(), "%d-%d-%d", &y, &mo, &d), 3);
      ASSERT_EQ(sscanf(row["time"].get<std::string>().c_str(), "%d:%d:%d", &h, &mi, &s), 3);
      const std::string when = row["date"].get<std::string>() + " " + row["time"].get<std::string>();
      EXPECT_LT(when, previous);
      previous = when;
      for (const char *key : {"open", "high", "low", "close", "volume", "amount"}) {
        ASSERT_TRUE(row[key].is_string()) << key;
      }
      EXPECT_LE(std::stod(row["low"].get<std::string>()), std::stod(row["high"].get<std::string>()));
    }
  }
  const json minutes = Call(KlineTime, {L"SHFE,F,cu,0000", L"0"});
  ASSERT_EQ(minutes.value("code", -1), 0) << minutes;
  EXPECT_TRUE(minutes["data"].is_array());
}

TEST_F(SimBrokerRestTest, BadRequestsGetErrorReplies) {
  EXPECT_EQ(Call(KlineData, {L"SHFE,F,cu,9999", L"0", L"0", L"500"}).value("code", -1), simbroker::kUnknownContract);
  EXPECT_EQ(Call(KlineTime, {L"nonsense", L"0"}).value("code", -1), simbroker::kUnknownContract);
  EXPECT_EQ(Call(KlineData, {L"SHFE,F,cu,0000", L"99", L"0", L"500"}).value("code", -1), simbroker::kBadRequest);
  EXPECT_EQ(Call(ExchangeContract, {L"NOPE"}).value("code", -1), simbroker::kUnknownContract);
  // An envelope sealed for another application, or a body sealed with
  // another key, does not verify.
  SetEnvelopeAppId("someone-else");
  EXPECT_EQ(Call(AllExchange).value("code", -1), simbroker::kBadEnvelope);
  UseServices({s_broker->EnvironmentUrl(), "", s_broker->MarketDataUrl(), ""}, s_broker->Keys().appId);
  EXPECT_EQ(Call(KlineTime, {L"SHFE,F,cu,0000", L"0"}).value("code", -1), simbroker::kBadEnvelope);
  // Bodies that are no envelope at all, and paths it does not serve.
  EXPECT_EQ(json::parse(CurlPost(s_broker->MarketDataUrl() + "/v1/user/all/exchange", "", "{]"), nullptr, false)
                .value("code", -1),
            simbroker::kBadEnvelope);
  EXPECT_EQ(json::parse(CurlPost(s_broker->EnvironmentUrl() + "/v1/software/qry/quoteaddr", "", "[1"), nullptr,
                        false)
                .value("code", -1),
            simbroker::kBadRequest);
  EXPECT_EQ(CurlPost(s_broker->MarketDataUrl() + "/v1/no/such/path", "", "{}"), "");
}

}  // namespace
