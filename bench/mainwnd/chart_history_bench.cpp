// The UI thread's time per chart history reply, from its arrival at the main
// window (UM_HTTP_RESPONSE) to the chart's setter: a first page of 500 K-line
// bars into the K-line window, and 1,000 time-sharing points into the
// time-sharing window (targets: under 2 ms each).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "Common/MarketModel.h"
#include "Utils/HttpRequestId.h"
#include "Utils/HttpResult.h"
#include "Window/MainDlg.h"
#include "chart/ActiveQuoteView.h"
#include "chart/QuoteView.h"
#include "controls/ChartWindowRegistry.h"
#include "controls/FSViewWnd.h"
#include "controls/KlViewWnd.h"
#include "main_window_bench_scene.h"
#include "quote/market_fixture.h"
#include "support/posted_requests.h"

namespace {

// The main window with one contract on both charts of its quote view.
struct ChartScene {
  explicit ChartScene(const char *name) : scene(name) {
    if (!scene.Ready()) return;
    DBInsertExchange(ExchangeRow(1, L"SHFE", 1));
    DBInsertCategory(CategoryRow(10, L"SHFE", L"cu", 101, 1));
    DBInsertContract(ContractRow(101, 10, L"2501"));
    scene.StartApplication();
    window = std::make_unique<CMainDlg>();
    window->Create(nullptr, 0, 0, 0, 0);
    window->SendMessage(WM_INITDIALOG, reinterpret_cast<WPARAM>(window->GetHwnd()), 0);
    CContract *contract = FindContract(L"SHFE", L"cu", L"2501");
    if (ActiveQuoteView == nullptr || contract == nullptr) return;
    kl = ActiveQuoteView->FindChildByName2<SOUI::SKlViewWnd>(L"spr_klview");
    fs = ActiveQuoteView->FindChildByName2<SOUI::SFSViewWnd>(L"spr_fsview");
    if (kl != nullptr) kl->SetContract(contract->m_info, 1);
    if (fs != nullptr) fs->SetContract(contract->m_info);
  }
  ~ChartScene() {
    if (window) window->DestroyWindow();
  }
  // Hands `body` to the window as the REST worker's reply to `requestId`.
  void Deliver(int requestId, const std::string &body, int target) {
    auto *reply = new HttpResult(body.c_str());
    reply->Value = target;
    reply->SetText(0, std::to_wstring(target).c_str());
    window->SendMessage(UM_HTTP_RESPONSE, static_cast<WPARAM>(requestId), reinterpret_cast<LPARAM>(reply));
  }

  MainWindowBenchScene scene;
  PostedRequests requests;  // the charts' own requests go nowhere
  std::unique_ptr<CMainDlg> window;
  SOUI::SKlViewWnd *kl = nullptr;
  SOUI::SFSViewWnd *fs = nullptr;
};

// `count` rows one minute apart from 09:00 on, as the market-data service
// writes them.
std::string Rows(int count) {
  std::string body = R"({"code":0,"msg":"","data":[)";
  for (int i = 0; i < count; ++i) {
    const int day = 1 + i / 1440;
    const int hour = i / 60 % 24;
    const int minute = i % 60;
    char row[256];
    std::snprintf(row, sizeof(row),
                  R"(%s{"date":"2026-12-%02d","time":"%02d:%02d:00","open":"70010.0","high":"70050.0",)"
                  R"("low":"69990.0","close":"70020.0","volume":"%d","amount":"%d"})",
                  i == 0 ? "" : ",", day, hour, minute, 100 + i, 300000 + i);
    body += row;
  }
  return body + "]}";
}

void BM_KlineFirstPage(benchmark::State &state) {
  ChartScene chart("norvik-kline-reply-bench");
  if (chart.kl == nullptr) {
    state.SkipWithError("no K-line window");
    return;
  }
  const std::string body = Rows(500);
  const int target = ChartWindowIdOf(chart.kl);
  for (auto _ : state) chart.Deliver(KlineData, body, target);
  if (chart.kl->GetBarSeries().Bars().size() != 500) state.SkipWithError("the bars did not arrive");
}
BENCHMARK(BM_KlineFirstPage)->Unit(benchmark::kMillisecond);

void BM_TimeSharingPoints(benchmark::State &state) {
  ChartScene chart("norvik-fs-reply-bench");
  if (chart.fs == nullptr) {
    state.SkipWithError("no time-sharing window");
    return;
  }
  const std::string body = Rows(1000);
  const int target = ChartWindowIdOf(chart.fs);
  for (auto _ : state) chart.Deliver(KlineTime, body, target);
  if (chart.fs->GetPoints().size() != 1000) state.SkipWithError("the points did not arrive");
}
BENCHMARK(BM_TimeSharingPoints)->Unit(benchmark::kMillisecond);

}  // namespace
