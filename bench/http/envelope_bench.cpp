// The cost of one request envelope: the order body of "/v1/order/new"
// enciphered, authenticated, its key enciphered with a 2048-bit RSA key, and
// the time signature. Target: well under 300 microseconds per order.
#include "Utils/HttpEnvelope.h"
#include "Utils/HttpSettings.h"

#include "peers/http/TestPki.h"

#include <benchmark/benchmark.h>

namespace {

const char kOrderBody[] =
    R"({"ExchangeNo":"SHFE","CommodityType":70,"CommodityNo":"cu","ContractNo":"2101","OrderType":50,)"
    R"("TimeInForce":48,"ExpireTime":"","OrderSide":66,"OrderPrice":68250.0,"StopPrice":0.0,"OrderQty":3,)"
    R"("PositionEffect":79})";

void SetUpKeys() {
  static bool done = false;
  if (done) return;
  SetEnvelopeAppId("NorvikBenchApp-0123456789:+/ x.");
  SetEnvelopePublicKey(peers::MakeRsaKeyPair().publicPem);
  done = true;
}

void BM_WrapOrderEnvelope(benchmark::State &state) {
  SetUpKeys();
  for (auto _ : state) benchmark::DoNotOptimize(WrapRequestEnvelope(kOrderBody, "/v1/order/new"));
}
BENCHMARK(BM_WrapOrderEnvelope)->Unit(benchmark::kMicrosecond);

void BM_WrapEmptyEnvelope(benchmark::State &state) {
  SetUpKeys();
  for (auto _ : state) benchmark::DoNotOptimize(WrapRequestEnvelope("", "/v1/order/today/order"));
}
BENCHMARK(BM_WrapEmptyEnvelope)->Unit(benchmark::kMicrosecond);

void BM_RsaEncryptKey(benchmark::State &state) {
  SetUpKeys();
  const std::string pem = GetEnvelopePublicKey();
  const std::string key = RandomText(32);
  for (auto _ : state) benchmark::DoNotOptimize(RsaEncryptToHex(pem, key));
}
BENCHMARK(BM_RsaEncryptKey)->Unit(benchmark::kMicrosecond);

}  // namespace
