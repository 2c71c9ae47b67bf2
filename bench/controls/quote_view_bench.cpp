// The quote view filling its board with one exchange of 1,000 contracts (ten
// commodities of 100, each with a main contract): the rows built from the
// market tree and the board told of them, alternating with a small exchange
// so every fill is a real one. The rows in sight are filled and painted
// outside the timing (the board adapter's own benchmark measures that).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Common/MarketModel.h"
#include "Common/QuoteTCPApi.h"
#include "Norvik/WidgetClasses.h"
#include "chart/IdxConfig.h"
#include "chart/QuoteView.h"
#include "namedXmlID.h"
#include "soui/SApplication.h"
#include "soui/SHostWnd.h"
#include "soui/SResProvider.h"
#include "soui/STrace.h"
#include "soui/controls/BasicControls.h"
#include "soui/controls/ListControlsReg.h"
#include "support/private_runtime_folder.h"

using namespace SOUI;

namespace {

PrivateRuntimeFolder g_runtimeFolder;

constexpr int kCommodities = 10;
constexpr int kContractsPerCommodity = 100;

void AddExchange(const wchar_t *no, int commodities, int contracts) {
  CExchangeInfo exchange;
  exchange.m_exchangeNo = no;
  exchange.m_exchangeName = no;
  CExchangeNode &node = MarketTree.try_emplace(no, exchange).first->second;
  for (int c = 0; c < commodities; ++c) {
    CCommodityInfo commodity;
    commodity.m_exchange = exchange;
    commodity.m_commodityType = 'F';
    commodity.m_commodityNo = (L"c" + std::to_wstring(c)).c_str();
    commodity.m_commodityName = (L"品种" + std::to_wstring(c)).c_str();
    commodity.m_orderNum = c % 3;
    commodity.m_tickSize = 1;
    CCommodityNode &commodityNode = node.m_commodities.try_emplace(commodity.m_commodityNo, commodity).first->second;
    for (int k = 0; k < contracts; ++k) {
      CContractInfo info;
      info.m_contractId = c * 1000 + k;
      info.m_commodity = commodity;
      info.m_contractNo = std::to_wstring(2100 + k).c_str();
      info.m_contractCode = commodity.m_commodityNo + info.m_contractNo;
      info.m_contractName = commodity.m_commodityName + info.m_contractNo;
      info.m_isMain = k == 5;
      commodityNode.m_contracts.try_emplace(info.m_contractNo, CContract(info));
    }
  }
}

void BM_FillExchangeOf1000Contracts(benchmark::State &state) {
  SHostWnd::SetDefaultBackend(kHostOffscreen);
  SApplication app;
  RegisterBasicControls(app);
  RegisterListControls(app);
  RegisterWidgetClasses(app);
  IObjRef *obj = nullptr;
  CreateResProvider(RES_PE, &obj);
  auto *provider = static_cast<IResProvider *>(obj);
  provider->Init(0, 0);
  app.InitXmlNamedID(namedXmlID, namedXmlID_COUNT, TRUE);
  app.AddResProvider(provider, L"uidef:xml_init");
  provider->Release();
  CQuoteTCPApi session;
  CIdxConfig config;
  // The quote session's traces of every subscription would cost more than
  // the board.
  const TraceSink traces = SetTraceSink([](const wchar_t *) {});

  MarketTree.clear();
  AddExchange(L"BIG", kCommodities, kContractsPerCommodity);
  AddExchange(L"SMALL", 1, 1);
  {
    auto host = std::make_unique<SHostWnd>();
    host->Create(nullptr, 0, 0, 1366, 768);
    host->ShowWindow(SW_SHOW);
    host->CreateChildren(
        L"<quoteview name=\"quote_view\" pos=\"0,0,-0,-0\"><include src=\"LAYOUT:LAYOUT_QUOTE_VIEW\"/></quoteview>");
    host->UpdateChildrenPosition();
    auto *view = host->FindChildByName2<SQuoteView>(L"quote_view");
    if (view == nullptr) {
      state.SkipWithError("no quote view");
    } else {
      for (auto _ : state) {
        view->FillExchange(L"BIG", SStringW());
        state.PauseTiming();
        host->UpdateWindow();
        view->FillExchange(L"SMALL", SStringW());
        host->UpdateWindow();
        state.ResumeTiming();
      }
    }
  }  // the board's cells leave their contracts before the tree goes
  MarketTree.clear();
  SetTraceSink(traces);
}
BENCHMARK(BM_FillExchangeOf1000Contracts)->Unit(benchmark::kMillisecond);

}  // namespace
