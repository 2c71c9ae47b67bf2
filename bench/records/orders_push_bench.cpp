// One order push into an orders list of 5,000 orders: UpsertOrder with its
// search by order id, its sort newest first and its notification, as the
// main window runs it for every order push. Each push updates a known order
// with a later time, so the list keeps its size and the order moves to the
// top as in a busy session. Goal: under 2 ms per push.
#include <benchmark/benchmark.h>

#include "Window/Adapter/OrdersMcAdapter.h"

using namespace SOUI;

namespace {

constexpr int kOrders = 5000;

class NullObserver : public TObjRefImpl<ILvDataSetObserver> {
 public:
  void onChanged() override {}
  void onInvalidated() override {}
};

SStringW TimeText(int seconds) {
  SStringW text;
  text.Format(L"2026-12-16 %02d:%02d:%02d", 8 + seconds / 3600 % 16, seconds / 60 % 60, seconds % 60);
  return text;
}

COrderRow Order(int id, int seconds) {
  COrderRow row;
  row.OrderId.Format(L"%d", id);
  row.CreateTime = TimeText(seconds);
  row.CommodityNo = L"cu";
  row.ContractNo = L"2101";
  row.OrderSide = 'B';
  row.OrderState = '1';
  return row;
}

void BM_OrderPush(benchmark::State &state) {
  auto *adapter = new COrdersMcAdapter(nullptr);
  auto *observer = new NullObserver();
  adapter->registerDataSetObserver(observer);
  std::vector<COrderRow> rows;
  for (int i = kOrders - 1; i >= 0; --i) rows.push_back(Order(i, i));
  adapter->AddRow(rows);
  int pushes = 0;
  for (auto _ : state) {
    // Known orders in turn, each later than every order before it.
    adapter->UpsertOrder(Order(pushes % kOrders, kOrders + pushes));
    ++pushes;
  }
  benchmark::DoNotOptimize(adapter->getCount());
  adapter->Release();
  observer->Release();
}
BENCHMARK(BM_OrderPush)->Unit(benchmark::kMicrosecond);

}  // namespace
