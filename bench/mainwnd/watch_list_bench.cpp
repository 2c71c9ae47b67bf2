// The watch list on the UI thread: LoadFavourites over a local table of 500
// rows, every one found in a market tree of 20,000 contracts, into the quote
// board (target: under 5 ms).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Utils/DBManager.h"
#include "Window/MainDlg.h"
#include "main_window_bench_scene.h"
#include "soui/controls/SButtonCtrls.h"
#include "soui/controls/SListView.h"

namespace {

constexpr int kWatchedRows = 500;

// 500 contracts spread over the bench's exchanges and commodities, a tenth
// of them as their commodity's main-contract entry.
void FillWatchList() {
  DBBegin();
  for (int i = 0; i < kWatchedRows; ++i) {
    COptionalRecord row;
    row.m_exchangeNo = L"EX" + std::to_wstring(1 + i % kBenchExchanges);
    row.m_commodityNo = L"c" + std::to_wstring(1 + i % kBenchCommoditiesPerExchange);
    row.m_commodityType = 'F';
    row.m_contractNo = row.m_commodityNo + std::to_wstring(2400 + i % kBenchContractsPerCommodity);
    row.m_isMain = i % 10 == 0 ? 1 : 0;
    DBInsertOptional(row);
  }
  DBCommit();
}

void BM_LoadFavourites(benchmark::State &state) {
  MainWindowBenchScene scene("norvik-watch-list-bench");
  if (!scene.Ready()) {
    state.SkipWithError("no scratch database");
    return;
  }
  FillBenchCodeTables();
  FillWatchList();
  scene.StartApplication();
  auto window = MainWindowBenchScene::OpenMainWindow();
  auto *tab = window->FindChildByName2<SOUI::SCheckableBase>(L"rdo_custom");
  auto *board = window->FindChildByName2<SOUI::SMCListView>(L"mclv_quotation");
  if (tab == nullptr || board == nullptr) {
    state.SkipWithError("no favourites tab or board");
    return;
  }
  tab->SetCheckState(TRUE);
  for (auto _ : state) window->LoadFavourites();
  if (board->GetMcAdapter()->getCount() != kWatchedRows) state.SkipWithError("rows missing");
  window->DestroyWindow();
}
BENCHMARK(BM_LoadFavourites)->Unit(benchmark::kMillisecond);

}  // namespace
