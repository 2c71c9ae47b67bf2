// The time-sharing chart with a day of 1,400 minutes: one whole frame at
// 1920x1080 (frame and time axis, price pane, volume pane and crosshair
// overlay), and SetMinuteData of the day with its index rebuild and gap fill.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "Common/MarketModel.h"
#include "Common/QuoteTCPApi.h"
#include "Norvik/WidgetClasses.h"
#include "controls/FSViewWnd.h"
#include "soui/SApplication.h"
#include "soui/SHostWnd.h"
#include "soui/SMessageLoop.h"
#include "soui/SResProvider.h"
#include "soui/controls/BasicControls.h"
#include "soui/controls/ListControlsReg.h"
#include "support/private_runtime_folder.h"

using namespace SOUI;

namespace {

PrivateRuntimeFolder g_runtimeFolder;

// One session from 00:00 to 23:20: 1,400 minutes.
constexpr wchar_t kLongDay[] = LR"([{"Start":"00:00","End":"23:20"}])";

// Norvik's resources and widget classes, a host of the given size holding
// the chart, showing a contract whose day has `minutes` points.
class ChartBench {
 public:
  ChartBench(int width, int height) {
    SHostWnd::SetDefaultBackend(kHostOffscreen);
    RegisterBasicControls(m_app);
    RegisterListControls(m_app);
    RegisterWidgetClasses(m_app);
    IObjRef *obj = nullptr;
    CreateResProvider(RES_PE, &obj);
    auto *provider = static_cast<IResProvider *>(obj);
    provider->Init(0, 0);
    m_app.AddResProvider(provider, L"uidef:xml_init");
    provider->Release();

    m_info.m_contractNo = L"2701";
    m_info.m_commodity.m_commodityNo = L"rb";
    m_info.m_commodity.m_exchange.m_exchangeNo = L"SHFE";
    m_info.m_commodity.m_tickSize = 1;
    m_info.m_commodity.m_tradeTime = kLongDay;
    quote::StkDataRq snapshot;
    snapshot.set_qlastprice(3500);
    snapshot.set_qpresettleprice(3500);
    snapshot.set_datetimestamp("2026-12-16 23:20:00");
    MarketTree.clear();
    CExchangeNode &exchange = MarketTree.try_emplace(L"SHFE", m_info.m_commodity.m_exchange).first->second;
    CCommodityNode &commodity = exchange.m_commodities.try_emplace(L"rb", m_info.m_commodity).first->second;
    commodity.m_contracts.try_emplace(L"2701", m_info).first->second.m_snapshot = snapshot;

    m_host = std::make_unique<SHostWnd>();
    m_host->Create(nullptr, 0, 0, width, height);
    m_host->ShowWindow(SW_SHOW);
    m_host->CreateChildren(L"<include src=\"LAYOUT:CHART_FS_VIEW\"/>");
    m_host->UpdateChildrenPosition();
    m_chart = m_host->FindChildByName2<SFSViewWnd>(L"spr_fsview");
    m_chart->SetContract(m_info);
    for (const auto &[minute, slot] : m_chart->MinuteIndex().Slots()) {
      const double i = static_cast<double>(m_day.size());
      m_day.insert({3500 + std::round(30 * std::sin(i / 60) + 8 * std::sin(i / 7)), 20 + std::fmod(i * 37, 90), minute});
    }
  }
  // The chart leaves its contract before the market tree goes.
  ~ChartBench() {
    m_host.reset();
    MarketTree.clear();
  }

  SApplication m_app;
  CQuoteTCPApi m_session;
  std::unique_ptr<SHostWnd> m_host;
  CContractInfo m_info;
  CFsPointSet m_day;
  SFSViewWnd *m_chart = nullptr;
};

void BM_PaintWholeChart(benchmark::State &state) {
  ChartBench bench(1920, 1080);
  bench.m_chart->SetMinuteData(bench.m_day);
  // The crosshair on, over the middle of the price pane.
  const CRect pane = bench.m_chart->GetPricePaneRect();
  bench.m_host->PostMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(960, pane.top + 200));
  bench.m_host->PostMessage(WM_MOUSEMOVE, 0, MAKELPARAM(960, pane.top + 200));
  SMessageLoop::PumpMessages();
  if (bench.m_chart->MinuteIndex().Size() != 1400) state.SkipWithError("the day does not have 1,400 minutes");
  for (auto _ : state) {
    bench.m_chart->Invalidate();
    bench.m_host->UpdateWindow();
  }
  state.SetLabel("one frame, 1,400 minutes, 1920x1080");
}
BENCHMARK(BM_PaintWholeChart)->Unit(benchmark::kMillisecond);

void BM_SetMinuteData(benchmark::State &state) {
  ChartBench bench(1920, 1080);
  for (auto _ : state) bench.m_chart->SetMinuteData(bench.m_day);
  state.SetLabel("1,400 minutes with the index rebuild");
}
BENCHMARK(BM_SetMinuteData)->Unit(benchmark::kMillisecond);

}  // namespace
