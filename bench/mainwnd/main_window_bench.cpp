// The main window's start: construction (which loads the market tree from
// the local database) to the end of OnInitDialog, with 20,000 contracts in
// the tree (target: under 300 ms).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Common/MarketModel.h"
#include "Utils/DBManager.h"
#include "Window/MainDlg.h"
#include "main_window_bench_scene.h"

namespace {

constexpr int kExchanges = 4;
constexpr int kCommoditiesPerExchange = 50;
constexpr int kContractsPerCommodity = 100;

// The code tables of 4 exchanges x 50 commodities x 100 contracts.
void FillCodeTables() {
  DBBegin();
  int64_t contractId = 1;
  for (int e = 1; e <= kExchanges; ++e) {
    CExchangeRecord exchange;
    exchange.m_id = e;
    exchange.m_exchangeNo = L"EX" + std::to_wstring(e);
    exchange.m_exchangeName = L"交易所" + std::to_wstring(e);
    exchange.m_orderNum = e;
    DBInsertExchange(exchange);
    for (int c = 1; c <= kCommoditiesPerExchange; ++c) {
      CCategoryRecord commodity;
      commodity.m_id = e * 1000 + c;
      commodity.m_commodityId = commodity.m_id;
      commodity.m_exchangeNo = exchange.m_exchangeNo;
      commodity.m_commodityType = 'F';
      commodity.m_commodityNo = L"c" + std::to_wstring(c);
      commodity.m_commodityName = L"品种" + std::to_wstring(c);
      commodity.m_tickSize = 1;
      commodity.m_orderNum = c;
      DBInsertCategory(commodity);
      for (int k = 0; k < kContractsPerCommodity; ++k, ++contractId) {
        CContractRecord contract;
        contract.m_id = contractId;
        contract.m_commodity = commodity.m_id;
        contract.m_contractNo = std::to_wstring(2400 + k);
        contract.m_contractCode = commodity.m_commodityNo + contract.m_contractNo;
        contract.m_contractName = commodity.m_commodityName + contract.m_contractNo;
        DBInsertContract(contract);
      }
    }
  }
  DBCommit();
}

void BM_OpenMainWindow(benchmark::State &state) {
  MainWindowBenchScene scene("norvik-main-bench");
  if (!scene.Ready()) {
    state.SkipWithError("no scratch database");
    return;
  }
  FillCodeTables();
  scene.StartApplication();

  for (auto _ : state) {
    auto window = MainWindowBenchScene::OpenMainWindow();
    state.PauseTiming();
    if (MarketTree.empty()) state.SkipWithError("the market tree is empty");
    window->DestroyWindow();
    window.reset();
    MainWindowBenchScene::DestroyPopups();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenMainWindow)->Unit(benchmark::kMillisecond);

}  // namespace
