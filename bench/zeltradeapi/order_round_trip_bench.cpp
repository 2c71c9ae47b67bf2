// The round trip an order takes on one machine: ReqOrderInsert to the front
// over loopback, and the front's order push back through OnRtnOrder.
// Reports the median and the 99th percentile in microseconds.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "ThostFtdcTraderApi.h"
#include "ThostFtdcUserApiProto.pb.h"
#include "peers/CtpFrontPeer.h"

namespace {

using peers::CtpFrontPeer;

// The callbacks arrive while the benchmark thread spins on the counter, hence the atomics. The
// release increment pairs with the acquire loads in the loop.
class CountingSpi : public CThostFtdcTraderSpi {
 public:
  void OnFrontConnected() override { m_connected = true; }
  void OnRtnOrder(CThostFtdcOrderField *) override { m_orders.fetch_add(1, std::memory_order_release); }
  std::atomic<bool> m_connected{false};
  std::atomic<long> m_orders{0};
};

void BM_OrderInsertRoundTrip(benchmark::State &state) {
  CtpFrontPeer front;
  // The front accepts every order at once and pushes its state back.
  front.SetPackageHandler([](CtpFrontPeer &peer, const CtpFrontPeer::Received &p) {
    // Other packages pass through here unanswered; only an order insert sets off a push.
    if (p.header.command != kCtpReqOrderInsert) return;
    echoStruct::CThostFtdcInputOrderField in;
    in.ParseFromString(p.body);
    echoStruct::CThostFtdcOrderField order;
    order.set_brokerid(in.brokerid());
    order.set_instrumentid(in.instrumentid());
    // The order is put together from the request's own fields, so the push carries the reference
    // and price that were sent.
    order.set_orderref(in.orderref());
    order.set_direction(in.direction());
    order.set_limitprice(in.limitprice());
    order.set_volumetotaloriginal(in.volumetotaloriginal());
    order.set_orderstatus('3');
    peer.SendFromHandler(p, CtpFrontPeer::Encode(kCtpRtnOrder, 0, order));
  });

  CountingSpi spi;
  CThostFtdcTraderApi *api = CThostFtdcTraderApi::CreateFtdcTraderApi("");
  api->RegisterSpi(&spi);
  api->Init();
  std::string address = front.Address();
  api->RegisterFront(address.data());
  // No order is sent before the connection is reported. If it does not come, the run is skipped
  // and the api released while spi still exists.
  if (!front.WaitFor([&] { return spi.m_connected.load(); })) {
    state.SkipWithError("no connection to the front");
    api->Release();
    return;
  }

  // Value-initialised, so every field not set below is zero and every text empty.
  CThostFtdcInputOrderField order{};
  std::strcpy(order.BrokerID, "888");
  std::strcpy(order.InvestorID, "10001");
  std::strcpy(order.InstrumentID, "rb2410");
  std::strcpy(order.ExchangeID, "SHFE");
  std::strcpy(order.CombOffsetFlag, "0");
  order.OrderPriceType = '2';
  order.Direction = '0';
  order.LimitPrice = 3561.0;
  order.VolumeTotalOriginal = 1;
  order.TimeCondition = '3';

  std::vector<double> micros;
  int requestId = 0;
  for (auto _ : state) {
    // Read before sending: a push that arrives very quickly then still shows as a change from this
    // value.
    const long before = spi.m_orders.load(std::memory_order_acquire);
    // Each order gets a reference of its own, counting up from "1".
    std::snprintf(order.OrderRef, sizeof(order.OrderRef), "%d", ++requestId);
    const auto start = std::chrono::steady_clock::now();
    api->ReqOrderInsert(&order, requestId);
    // Spins instead of sleeping, so no thread wake-up is added to the measured time. It ends only
    // when the push arrives, and therefore just one order is under way at a time.
    while (spi.m_orders.load(std::memory_order_acquire) == before) {
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    // The manual time covers only sending and waiting, not the formatting of the reference or the
    // bookkeeping. It is given in seconds, while micros holds the same value times 1e6: 0.00005 s
    // becomes 50.
    state.SetIterationTime(took.count());
    micros.push_back(took.count() * 1e6);
  }
  api->Release();

  // The percentiles are picked by position, so the samples must be sorted first. With 20,000 of
  // them the median is at index 10,000 and the 99th percentile at index 19,800.
  std::sort(micros.begin(), micros.end());
  if (!micros.empty()) {
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
  }
}
// The fixed count makes the percentiles comparable between runs and leaves 200 samples from the
// 99th percentile upwards.
BENCHMARK(BM_OrderInsertRoundTrip)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20000);

}  // namespace
