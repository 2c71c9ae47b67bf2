// The UI thread's time per trade-list reply: a positions reply of 500
// positions through the main window's dispatcher (parse, regroup, both
// lists, the 500 stop-rule queries, the charts' lines; target: under 10 ms)
// and a fills reply of 5,000 fills read and sorted newest first, alone and
// on its way into the fills list, and as the settlement sheet's fills
// reply into its list (target: under 20 ms each).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Utils/HttpRequestId.h"
#include "Utils/HttpResult.h"
#include "Utils/HttpService.h"
#include "Utils/JsonDocument.h"
#include "Window/Adapter/PositionList.h"
#include "Window/MainDlg.h"
#include "Window/TradeListRows.h"
#include "main_window_bench_scene.h"
#include "soui/controls/SListView.h"
#include "support/posted_requests.h"

namespace {

// "2026-12-16 h:m:s" for the i-th of a day's fills, in a scattered order.
std::string FillTime(int i) {
  const int second = (i * 7919) % (6 * 3600);
  return "2026-12-16 " + std::to_string(9 + second / 3600) + ":" + std::to_string(second / 60 % 60) + ":" +
         std::to_string(second % 60);
}

std::string FillsReply(int count) {
  std::string body = R"({"code":0,"msg":"","data":[)";
  for (int i = 0; i < count; ++i) {
    if (i > 0) body += ',';
    body += R"({"MatchTime":")" + FillTime(i) +
            R"(","ContractNo":"2501","CommodityNo":"cu","MatchSide":66,"PositionEffect":79,"MatchPrice":71230.0,)"
            R"("MatchQty":1,"ContractName":"沪铜2501","MatchNo":"M)" +
            std::to_string(i) + R"(","OrderId":"O-1","FeeValue":2.5})";
  }
  return body + "]}";
}

// 250 contracts, a long and a short in each: 500 grouped rows.
std::string PositionsReply(int count) {
  std::string body = R"({"code":0,"msg":"","data":[)";
  for (int i = 0; i < count; ++i) {
    if (i > 0) body += ',';
    body += R"({"PositionNo":"P)" + std::to_string(i) + R"(","ExchangeNo":"SHFE","CommodityType":70,)"
            R"("CommodityNo":"cu","ContractNo":")" + std::to_string(2400 + i / 2) + R"(","MatchSide":)" +
            (i % 2 == 0 ? "66" : "83") +
            R"(,"CommodityTickSize":10.0,"ContractSize":5,"ContractName":"沪铜","ContractCode":"cu",)"
            R"("PositionPrice":71000.0,"PositionQty":2,"PositionEffect":79,"PreClose":70000.0,"TradeCurrency":"CNY",)"
            R"("MarginValue":100.0,"FeeValue":1.0,"PositionProfit":0.0,"TradeTime":"2026-12-16 9:00:00",)"
            R"("CreateTime":"2026-12-16 9:00:00"})";
  }
  return body + "]}";
}

void BM_FillsReply(benchmark::State &state) {
  const std::string body = FillsReply(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    rapidjson::Document reply;
    ParseJson(body.c_str(), reply);
    const auto rows = ReadFillRows(reply);
    benchmark::DoNotOptimize(rows.data());
  }
}
BENCHMARK(BM_FillsReply)->Arg(5000)->Unit(benchmark::kMillisecond);

// The same reply on its whole road through the main window's dispatcher,
// into a fills list's adapter and its notification: today's fills (28), or
// the settlement sheet's fills (43), which are read key by key.
void BM_FillsReplyToList(benchmark::State &state, int requestId, const wchar_t *listName) {
  MainWindowBenchScene scene("norvik-fills-bench");
  if (!scene.Ready()) {
    state.SkipWithError("no scratch database");
    return;
  }
  scene.StartApplication();
  auto window = MainWindowBenchScene::OpenMainWindow();
  const std::string body = FillsReply(static_cast<int>(state.range(0)));
  for (auto _ : state)
    window->SendMessage(UM_HTTP_RESPONSE, requestId, reinterpret_cast<LPARAM>(new HttpResult(body.c_str())));
  auto *list = window->FindChildByName2<SOUI::SMCListView>(listName);
  if (list == nullptr || list->GetMcAdapter()->getCount() != state.range(0)) state.SkipWithError("rows missing");
  window->DestroyWindow();
}
BENCHMARK_CAPTURE(BM_FillsReplyToList, today, TodayFill, L"mclv_deal")->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FillsReplyToList, settlement, SettleHistoryFill, L"mclv_jsd_hisdeal")
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond);

void BM_PositionsReply(benchmark::State &state) {
  MainWindowBenchScene scene("norvik-lists-bench");
  if (!scene.Ready()) {
    state.SkipWithError("no scratch database");
    return;
  }
  scene.StartApplication();
  PostedRequests requests;  // the stop-rule queries are kept, not sent
  auto window = MainWindowBenchScene::OpenMainWindow();
  const std::string body = PositionsReply(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    window->SendMessage(UM_HTTP_RESPONSE, UserPosition, reinterpret_cast<LPARAM>(new HttpResult(body.c_str())));
    state.PauseTiming();
    if (requests.Take().size() != static_cast<size_t>(state.range(0))) state.SkipWithError("queries missing");
    state.ResumeTiming();
  }
  window->DestroyWindow();
  PositionList.clear();
}
BENCHMARK(BM_PositionsReply)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
