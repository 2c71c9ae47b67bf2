// The road of one quote on one core: a gzip push as the quote server sends
// it is decoded by the quote session (as on its network thread), crosses the
// notify centre, and the main window's handler finds the contract among
// 1,000 and hands the quote to the views that follow it.
#include <benchmark/benchmark.h>
#include <soui/SMessageLoop.h>
#include <soui/SNotifyCenter.h>

#include <memory>
#include <string>
#include <vector>

#include "Common/QuotePush.h"
#include "Common/QuoteTCPApi.h"
#include "Common/QuoteNotify.h"
#include "main_window_harness.h"
#include "quote_test_support.h"
#include "support/private_runtime_folder.h"

namespace {

constexpr int kCommodities = 10;
constexpr int kContractsPerCommodity = 100;  // 1,000 contracts
constexpr int kViewsPerContract = 100;

// A view that compares each quote with the previous one, as a quote row does.
class QuoteRowView : public CQuoteNotify {
 public:
  void OnQuote(const quote::StkDataRq &q, const quote::StkDataRq &previous) override {
    m_direction += q.qlastprice() > previous.qlastprice() ? 1 : -1;
  }
  long m_direction = 0;
};

std::wstring CommodityNo(int c) { return L"c" + std::to_wstring(c); }
std::wstring ContractNo(int k) { return std::to_wstring(2101 + k); }

// One gzip push per contract, with five price levels on each side.
std::vector<std::string> MakePushes(double last) {
  std::vector<std::string> pushes;
  for (int c = 0; c < kCommodities; ++c) {
    for (int k = 0; k < kContractsPerCommodity; ++k) {
      quote::StkDataRq q;
      auto *commodity = q.mutable_contract()->mutable_commodity();
      commodity->set_exchangeno("SHFE");
      commodity->set_commoditytype("F");
      commodity->set_commodityno("c" + std::to_string(c));
      q.mutable_contract()->set_contractno1(std::to_string(2101 + k));
      q.set_currencyno("CNY");
      q.set_datetimestamp("2021-01-04 09:30:01.500");
      q.set_qlastprice(last + k);
      q.set_qopeningprice(last - 20);
      q.set_qhighprice(last + 50);
      q.set_qlowprice(last - 50);
      q.set_qpreclosingprice(last - 10);
      q.set_qpresettleprice(last - 12);
      q.set_qtotalqty(123456);
      q.set_qtotalturnover(8.75e9);
      q.set_qpositionqty(654321);
      q.set_qlastqty(12);
      q.set_qchangevalue(10);
      q.set_qchangerate(0.0014);
      for (int level = 0; level < 5; ++level) {
        auto *bid = q.add_applebuy();
        bid->set_price(last - 10 * (level + 1));
        bid->set_volume(10 + level);
        auto *ask = q.add_applesell();
        ask->set_price(last + 10 * (level + 1));
        ask->set_volume(20 + level);
      }
      pushes.push_back(Gzip(q.SerializeAsString()));
    }
  }
  return pushes;
}

void BM_DecodeQuotePush(benchmark::State &state) {
  std::vector<std::string> pushes = MakePushes(71000);
  size_t i = 0;
  quote::StkDataRq q;
  for (auto _ : state) {
    const std::string &push = pushes[i++ % pushes.size()];
    benchmark::DoNotOptimize(DecodeQuotePush(push.data(), static_cast<int>(push.size()), q));
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["push_bytes"] = static_cast<double>(pushes[0].size());
}
BENCHMARK(BM_DecodeQuotePush);

// The tree of 1,000 contracts with its views, and the main window's stand-in.
struct Market {
  Market() {
    AddQuoteSessionEvents(center);
    for (int c = 0; c < kCommodities; ++c) {
      for (int k = 0; k < kContractsPerCommodity; ++k) {
        CContract *contract = AddToTree(ContractInfo(c * kContractsPerCommodity + k + 1, L"SHFE", 'F',
                                                     CommodityNo(c).c_str(), ContractNo(k).c_str()));
        for (int v = 0; v < kViewsPerContract; ++v) {
          views.push_back(std::make_unique<QuoteRowView>());
          contract->AddQuoteSubscriber(views.back().get());
        }
      }
    }
  }
  ~Market() {
    views.clear();  // views leave before the tree
    MarketTree.clear();
  }
  PrivateRuntimeFolder runtimeFolder;  // the notify centre's window socket
  SOUI::SNotifyCenter center;
  MainWindowHarness mainWindow;
  std::vector<std::unique_ptr<QuoteRowView>> views;
};

// Decoding, the event and the main window's handling without the notify
// centre's queue between them: what the quote road costs apart from the
// kit's cross-thread hand-over.
void BM_QuotePushToViewsWithoutQueue(benchmark::State &state) {
  Market market;
  std::vector<std::string> rounds[2] = {MakePushes(71000), MakePushes(71005)};
  int round = 0;
  for (auto _ : state) {
    for (const std::string &push : rounds[round]) {
      auto *e = new EventQuote(nullptr);
      if (DecodeQuotePush(push.data(), static_cast<int>(push.size()), e->m_quote)) market.mainWindow._HandleEvent(e);
      e->Release();
    }
    round ^= 1;
  }
  state.SetItemsProcessed(state.iterations() * kCommodities * kContractsPerCommodity);
  state.counters["views_per_push"] = kViewsPerContract;
}
BENCHMARK(BM_QuotePushToViewsWithoutQueue)->Unit(benchmark::kMillisecond);

void BM_QuotePushToViews(benchmark::State &state) {
  Market market;
  CQuoteTCPApi session;  // no client: pushes are handed to it directly
  // Alternate two rounds so that every view sees its price move.
  std::vector<std::string> rounds[2] = {MakePushes(71000), MakePushes(71005)};
  int round = 0;
  for (auto _ : state) {
    for (const std::string &push : rounds[round]) {
      session.OnRecv(16, 0, push.data(), static_cast<int>(push.size()), 0);
    }
    SOUI::SMessageLoop::PumpMessages();
    round ^= 1;
  }
  if (market.mainWindow.quotes != static_cast<int>(state.iterations()) * kCommodities * kContractsPerCommodity) {
    state.SkipWithError("a push did not reach the main window");
  }
  state.SetItemsProcessed(state.iterations() * kCommodities * kContractsPerCommodity);
  state.counters["views_per_push"] = kViewsPerContract;
}
BENCHMARK(BM_QuotePushToViews)->Unit(benchmark::kMillisecond);

}  // namespace
