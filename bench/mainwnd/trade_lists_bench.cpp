// The UI thread's time per trade-list reply: a positions reply of 500
// positions through the main window's dispatcher (parse, regroup, both
// lists, the 500 stop-rule queries, the charts' lines; target: under 10 ms)
// and a fills reply of 5,000 fills read and sorted newest first (target:
// under 20 ms).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Common/MarketModel.h"
#include "Common/QuoteTCPApi.h"
#include "chart/IdxConfig.h"
#include "Utils/DBManager.h"
#include "Utils/DrawOrderManager.h"
#include "Utils/HttpRequestId.h"
#include "Utils/HttpResult.h"
#include "Utils/HttpService.h"
#include "Utils/ProgramPath.h"
#include "Window/Adapter/PositionList.h"
#include "Window/ContOperate/OrderTipsDlg.h"
#include "Window/DrawDlg.h"
#include "Window/DrawOrderDlg.h"
#include "Window/MainDlg.h"
#include "Window/PLTipsDlg.h"
#include "Window/TradeListRows.h"
#include "soui/SApplication.h"
#include "soui/SNotifyCenter.h"
#include "support/norvik_application.h"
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
    const auto rows = ReadFillRows(nlohmann::json::parse(body));
    benchmark::DoNotOptimize(rows.data());
  }
}
BENCHMARK(BM_FillsReply)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_PositionsReply(benchmark::State &state) {
  std::string pattern = (std::filesystem::temp_directory_path() / "norvik-lists-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    state.SkipWithError("no scratch folder");
    return;
  }
  OverrideProgramFilePath(std::filesystem::path(pattern + "/Norvik").wstring());
  if (DBOpen() != 1) {
    state.SkipWithError("no database");
    return;
  }
  {
    SOUI::SApplication app;
    SetUpNorvikApplication(app);
    SOUI::SNotifyCenter center;
    CQuoteTCPApi quoteSession;  // without a connection: subscriptions go nowhere
    CIdxConfig indicators;      // the K-line window reads the indicator parameters
    PostedRequests requests;  // the stop-rule queries are kept, not sent
    auto window = std::make_unique<CMainDlg>();
    window->Create(nullptr, 0, 0, 0, 0);
    window->SendMessage(WM_INITDIALOG, reinterpret_cast<WPARAM>(window->GetHwnd()), 0);
    const std::string body = PositionsReply(static_cast<int>(state.range(0)));
    for (auto _ : state) {
      window->SendMessage(UM_HTTP_RESPONSE, UserPosition, reinterpret_cast<LPARAM>(new HttpResult(body.c_str())));
      state.PauseTiming();
      if (requests.Take().size() != static_cast<size_t>(state.range(0))) state.SkipWithError("queries missing");
      state.ResumeTiming();
    }
    window->DestroyWindow();
    window.reset();
    for (SOUI::SHostWnd *popup : {static_cast<SOUI::SHostWnd *>(COrderTipsDlg::GetInstance()),
                                  static_cast<SOUI::SHostWnd *>(CDrawDlg::GetInstance()),
                                  static_cast<SOUI::SHostWnd *>(CDrawOrderDlg::GetInstance()),
                                  static_cast<SOUI::SHostWnd *>(CPLTipsDlg::GetInstance())})
      popup->DestroyWindow();
  }
  PositionList.clear();
  DrawOrderManager::GetInstance()->SetTarget(nullptr);
  MarketTree.clear();
  DBClose();
  OverrideProgramFilePath(L"");
  std::filesystem::remove_all(pattern);
}
BENCHMARK(BM_PositionsReply)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
