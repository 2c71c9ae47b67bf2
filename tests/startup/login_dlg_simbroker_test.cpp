// The start-up screen against the local simulated broker: its environment
// and market-data services fill the code tables with the broker's market
// and name its quote server, which the quote session then logs into.
#include "login_dlg_fixture.h"

#include "Broker.h"
#include "MarketDataService.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Strings = std::vector<std::wstring>;

TEST_F(LoginDlgTest, TheSimulatedBrokersCodeTablesAreStoredAndItsQuoteServerConnects) {
  ScratchFolder state("norvik-startup-simbroker");
  simbroker::BrokerKeys keys;
  std::string error;
  ASSERT_TRUE(simbroker::LoadOrCreateKeys(state.Path() + "keys", &keys, &error)) << error;
  keys.quoteToken = kQuoteToken;  // the token this program's quote session sends
  simbroker::BrokerOptions options;
  options.environmentPort = options.tradePort = options.pushPort = options.quotePort = options.marketDataPort =
      options.ctpPort = options.updatePort = options.managementPort = 0;
  simbroker::Broker broker(options, keys);
  HttpPeerTest::UseServices({broker.EnvironmentUrl(), broker.TradeUrl(), broker.MarketDataUrl(), ""}, keys.appId,
                            keys.publicPem);

  RecordingLoginDlg dlg;
  // The screen ends by itself once the broker's quote server has accepted
  // the session; a screen that never gets there is ended by the test.
  SOUI::SHostDialog::SetModalHook([&](SOUI::SHostDialog *) {
    if (!SOUI::SMessageLoop::PumpUntil(Shows(dlg, L"行情服务器连接成功"), 20000)) dlg.EndDialog(-1);
  });
  EXPECT_EQ(dlg.DoModal(), 1);
  SOUI::SHostDialog::SetModalHook(nullptr);

  const simbroker::Market &market = broker.GetMarket();
  Strings expected = {L"同步市场信息中...", L"交易所信息加载完成,开始更新码表..."};
  for (const simbroker::Exchange &exchange : market.Exchanges()) {
    expected.push_back(L"正在更新" + Utf8ToWide(exchange.no) + L"...");
  }
  expected.insert(expected.end(),
                  {L"同步市场信息完成", L"正在获取行情地址...", L"开始连接行情服务...", L"行情服务器连接成功"});
  EXPECT_EQ(dlg.statuses, expected);

  EXPECT_EQ(CountRows("EXCHANGE"), static_cast<int>(market.Exchanges().size()));
  EXPECT_EQ(CountRows("CATEGORY"), static_cast<int>(market.Commodities().size()));
  EXPECT_EQ(CountRows("CONTRACT"), static_cast<int>(market.Contracts().size()));
  std::wstring last;
  DBSelectLastUpdateTime(last);
  EXPECT_EQ(last, Utf8ToWide(simbroker::kCatalogueTime));

  // The broker numbers its commodities apart from their rows, as a real back
  // end does: every contract the market tree lists under a commodity is
  // found with that commodity by each joined lookup too.
  size_t listed = 0;
  for (const simbroker::Exchange &exchange : market.Exchanges()) {
    std::vector<CCategoryRecord> commodities;
    DBSelectCategoriesOfExchange(Utf8ToWide(exchange.no), commodities);
    for (const CCategoryRecord &commodity : commodities) {
      EXPECT_NE(commodity.m_commodityId, commodity.m_id);
      std::vector<CContractRecord> contracts;
      DBSelectContractsOfCommodity(commodity.m_id, contracts);
      EXPECT_FALSE(contracts.empty()) << WideToUtf8(commodity.m_commodityNo);
      for (const CContractRecord &contract : contracts) {
        SCOPED_TRACE(WideToUtf8(contract.m_contractCode));
        ++listed;
        CContractInfoRecord info;
        ASSERT_TRUE(DBSelectContractInfoById(contract.m_id, info));
        EXPECT_EQ(info.m_commodityNo, commodity.m_commodityNo);
        EXPECT_EQ(info.m_exchangeNo, commodity.m_exchangeNo);
        EXPECT_EQ(info.m_contractCode, contract.m_contractCode);
        CContractDetailRecord byId, byCode;
        ASSERT_TRUE(DBSelectContractDetailById(contract.m_id, byId));
        EXPECT_EQ(byId.m_commodityNo, commodity.m_commodityNo);
        ASSERT_TRUE(DBSelectContractDetailByCode(contract.m_contractCode, byCode));
        EXPECT_EQ(byCode.m_commodityNo, commodity.m_commodityNo);
        EXPECT_EQ(byCode.m_contractNo, contract.m_contractNo);
      }
    }
  }
  EXPECT_EQ(listed, market.Contracts().size());
  std::vector<CContractRecord> found;
  DBSearchContracts(Utf8ToWide(market.Contracts().front().code), found);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].m_exchangeNo, Utf8ToWide(market.CommodityOf(market.Contracts().front()).exchangeNo));
}

}  // namespace
