// The UI thread's time per trade and quote push: an order push against
// 2,000 rows in each order list (both upserts or an upsert and a removal,
// and the tip; target: under 1 ms), and quote pushes through the notify
// centre to 100 views watching the contract, counted per second (goal:
// 200,000).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Common/AppEvents.h"
#include "Common/MarketModel.h"
#include "Common/QuoteNotify.h"
#include "Window/Adapter/OrdersMcAdapter.h"
#include "Window/MainDlg.h"
#include "main_window_bench_scene.h"
#include "quote/market_fixture.h"
#include "soui/SMessageLoop.h"
#include "soui/controls/SListView.h"
#include "support/posted_requests.h"

namespace {

COrderRow OrderRow(int i) {
  COrderRow row;
  row.OrderId = (L"O-" + std::to_wstring(i)).c_str();
  row.ExchangeNo = L"SHFE";
  row.CommodityNo = L"cu";
  row.ContractNo = L"2501";
  row.OrderState = '1';
  row.CreateTime = (L"2026-12-16 9:" + std::to_wstring(i / 60 % 60) + L":" + std::to_wstring(i % 60)).c_str();
  return row;
}

// The window with the one contract the quote pushes name.
struct PushScene {
  explicit PushScene(const char *name) : scene(name) {
    if (!scene.Ready()) return;
    DBInsertExchange(ExchangeRow(1, L"SHFE", 1));
    DBInsertCategory(CategoryRow(10, L"SHFE", L"cu", 101, 1));
    DBInsertContract(ContractRow(101, 10, L"2501"));
    scene.StartApplication();
    window = std::make_unique<CMainDlg>();
    window->Create(nullptr, 0, 0, 0, 0);
    window->SendMessage(WM_INITDIALOG, reinterpret_cast<WPARAM>(window->GetHwnd()), 0);
  }
  ~PushScene() {
    if (window) window->DestroyWindow();
  }
  COrdersMcAdapter *OrderList(const wchar_t *name) {
    auto *list = window->FindChildByName2<SOUI::SMCListView>(name);
    return list != nullptr ? dynamic_cast<COrdersMcAdapter *>(list->GetMcAdapter()) : nullptr;
  }

  MainWindowBenchScene scene;
  PostedRequests requests;
  std::unique_ptr<CMainDlg> window;
};

void BM_OrderPush(benchmark::State &state) {
  PushScene push("norvik-order-push-bench");
  COrdersMcAdapter *today = push.window ? push.OrderList(L"mclv_myorder") : nullptr;
  COrdersMcAdapter *cancellable = push.window ? push.OrderList(L"mclv_mycancelorder") : nullptr;
  if (today == nullptr || cancellable == nullptr) {
    state.SkipWithError("no order lists");
    return;
  }
  std::vector<COrderRow> rows;
  for (int i = 0; i < 2000; ++i) rows.push_back(OrderRow(i));
  today->AddRow(rows);
  cancellable->AddRow(rows);
  // A queued order is upserted in both lists, a filled one leaves the
  // cancellable list; they alternate, so the lists keep their size.
  int i = 0;
  for (auto _ : state) {
    EventOrderUpdate event(nullptr);
    event.m_order.OrderId = (L"O-" + std::to_wstring(i % 2000)).c_str();
    event.m_order.ExchangeNo = L"SHFE";
    event.m_order.CommodityNo = L"cu";
    event.m_order.ContractNo = L"2501";
    event.m_order.OrderState = i % 2 == 0 ? '3' : 'C';
    event.m_order.CreateTime = L"2026-12-16 10:00:00";
    push.window->_HandleEvent(&event);
    ++i;
  }
}
BENCHMARK(BM_OrderPush)->Unit(benchmark::kMicrosecond);

// A view that only counts.
class CountingView : public CQuoteNotify {
 public:
  ~CountingView() { ClearQuoteContract(); }
  void OnQuote(const quote::StkDataRq &, const quote::StkDataRq &) override { ++quotes; }
  long quotes = 0;
};

void BM_QuotePushes(benchmark::State &state) {
  PushScene push("norvik-quote-push-bench");
  CContract *contract = push.window ? FindContract(L"SHFE", L"cu", L"2501") : nullptr;
  if (contract == nullptr) {
    state.SkipWithError("no contract");
    return;
  }
  SOUI::SNotifyCenter::getSingleton().addEvent(EventQuote::EventID, EventQuote::GetClassName());
  std::vector<std::unique_ptr<CountingView>> views(100);
  for (auto &view : views) {
    view = std::make_unique<CountingView>();
    view->SetQuoteContract(contract);
  }
  const int batch = static_cast<int>(state.range(0));
  double last = 70000;
  for (auto _ : state) {
    for (int i = 0; i < batch; ++i) {
      auto *event = new EventQuote(nullptr);
      quote::CommodityInfo *commodity = event->m_quote.mutable_contract()->mutable_commodity();
      commodity->set_exchangeno("SHFE");
      commodity->set_commoditytype("F");
      commodity->set_commodityno("cu");
      event->m_quote.mutable_contract()->set_contractno1("2501");
      event->m_quote.set_qlastprice(last += 10);
      SOUI::SNotifyCenter::getSingleton().FireEventAsync(event);
      event->Release();
    }
    SOUI::SMessageLoop::PumpMessages();
  }
  state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_QuotePushes)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
