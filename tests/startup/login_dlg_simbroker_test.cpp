// The start-up screen against the local simulated broker: its environment
// and market-data services fill the code tables with the broker's market
// and name its quote server.
#include "login_dlg_fixture.h"

#include "Broker.h"
#include "MarketDataService.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Strings = std::vector<std::wstring>;

TEST_F(LoginDlgTest, TheSimulatedBrokersCodeTablesAreStoredAndItsQuoteServerIsChosen) {
  ScratchFolder state("norvik-startup-simbroker");
  simbroker::BrokerKeys keys;
  std::string error;
  ASSERT_TRUE(simbroker::LoadOrCreateKeys(state.Path() + "keys", &keys, &error)) << error;
  simbroker::BrokerOptions options;
  options.environmentPort = options.tradePort = options.marketDataPort = 0;
  simbroker::Broker broker(options, keys);
  HttpPeerTest::UseServices({broker.EnvironmentUrl(), broker.TradeUrl(), broker.MarketDataUrl(), ""}, keys.appId,
                            keys.publicPem);

  RecordingLoginDlg dlg;
  // Ended by the close button, or by the broker's quote server once it answers.
  RunAndClose(dlg, Shows(dlg, L"开始连接行情服务..."));

  const simbroker::Market &market = broker.GetMarket();
  Strings expected = {L"同步市场信息中...", L"交易所信息加载完成,开始更新码表..."};
  for (const simbroker::Exchange &exchange : market.Exchanges()) {
    expected.push_back(L"正在更新" + Utf8ToWide(exchange.no) + L"...");
  }
  expected.insert(expected.end(), {L"同步市场信息完成", L"正在获取行情地址...", L"开始连接行情服务..."});
  ASSERT_GE(dlg.statuses.size(), expected.size());
  EXPECT_EQ(Strings(dlg.statuses.begin(), dlg.statuses.begin() + expected.size()), expected);

  EXPECT_EQ(CountRows("EXCHANGE"), static_cast<int>(market.Exchanges().size()));
  EXPECT_EQ(CountRows("CATEGORY"), static_cast<int>(market.Commodities().size()));
  EXPECT_EQ(CountRows("CONTRACT"), static_cast<int>(market.Contracts().size()));
  std::wstring last;
  DBSelectLastUpdateTime(last);
  EXPECT_EQ(last, Utf8ToWide(simbroker::kCatalogueTime));
  const simbroker::Contract &first = market.Contracts().front();
  CContractInfoRecord info;
  ASSERT_TRUE(DBSelectContractInfoById(first.id, info));
  EXPECT_EQ(info.m_contractCode, Utf8ToWide(first.code));
  EXPECT_EQ(info.m_exchangeNo, Utf8ToWide(market.CommodityOf(first).exchangeNo));
}

}  // namespace
